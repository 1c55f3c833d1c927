/*
 * Hands out small numbers that stand for passwords and counts the users of each, through two maps
 * that must change together: number to password and count, and password to number.
 */
#include "password_table.h"
#include <map>
#include <unordered_map>

namespace {

constexpr uint16_t MAX_TOKEN = 32767;

struct Entry {
    std::string password;
    int users = 0;
};

struct PasswordTable {
    std::map<uint16_t, Entry> byToken;
    std::unordered_map<std::string, uint16_t> byPassword;
};

PasswordTable &Table()
{
    static PasswordTable table;
    return table;
}

} // namespace

void StartPasswordTable() { Table(); }

uint16_t RegisterPassword(const std::string &password)
{
    PasswordTable &table = Table();
    if (const auto found = table.byPassword.find(password); found != table.byPassword.end()) {
        ++table.byToken[found->second].users;
        return found->second;
    }
    // The smallest free number.
    uint16_t token = 1;
    // The map is ordered by token, so the first gap is the smallest free number: with 1, 2 and 4
    // in use, the loop stops at 4 with token 3.
    for (const auto &[used, entry] : table.byToken) {
        if (used != token)
            break;
        ++token;
    }
    if (token > MAX_TOKEN)
        return 0;
    table.byToken[token] = Entry {password, 1};
    table.byPassword[password] = token;
    return token;
}

void ReleasePassword(uint16_t token)
{
    PasswordTable &table = Table();
    const auto found = table.byToken.find(token);
    // An unknown token is ignored, and so is 0, which is never stored.
    if (found == table.byToken.end() || --found->second.users > 0)
        return;
    table.byPassword.erase(found->second.password);
    table.byToken.erase(found);
}

bool IsPasswordTokenInUse(uint16_t token) { return Table().byToken.count(token) != 0; }
