#include "sql_statement_check.h"
#include <cctype>

namespace {

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Whether the word INTO, in any case, begins at i: SELECT ... INTO writes a table.
bool IsIntoAt(std::string_view sql, size_t i)
{
    if ((i > 0 && IsWordCharacter(sql[i - 1])) || sql.size() - i < 4)
        return false;
    for (size_t k = 0; k < 4; ++k)
        if (std::toupper(static_cast<unsigned char>(sql[i + k])) != "INTO"[k])
            return false;
    return i + 4 == sql.size() || !IsWordCharacter(sql[i + 4]);
}

// Whether the text after its SELECT holds no statement separator, no
// comment and no INTO outside quoted runs. With backslashEscapes a backslash in a
// quoted run takes the next character into it, as some drivers read it.
bool HasOneStatement(std::string_view sql, bool backslashEscapes)
{
    char quote = 0; // the closing character of the quoted run we are in
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (backslashEscapes && c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == ';' || (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
            (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') || IsIntoAt(sql, i))
            return false;
        quote = SqlClosingQuote(c);
    }
    return quote == 0;
}

} // namespace

char SqlClosingQuote(char c)
{
    switch (c) {
    case '\'': case '"': case '`': return c;
    case '[': return ']';
    default: return 0;
    }
}

// The statement must be one SELECT whether or not the driver reads
// backslashes as escapes in quoted runs: either reading could be the one
// that runs it.
bool IsSingleSelect(std::string_view sql)
{
    const size_t at = sql.find_first_not_of(" \t\r\n\f");
    if (at == std::string_view::npos || sql.size() - at < 6)
        return false;
    for (size_t i = 0; i < 6; ++i)
        if (std::toupper(static_cast<unsigned char>(sql[at + i])) != "SELECT"[i])
            return false;
    const std::string_view statement = sql.substr(at);
    return HasOneStatement(statement, false) && HasOneStatement(statement, true);
}
