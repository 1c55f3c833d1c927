#include "odbc_connect_string.h"
#include <algorithm>

namespace {

enum class ValueRule {
    ANY,  // any text
    NAME, // a configured name: no path, no library file
    WORD, // letters and digits
};

struct AllowedKey {
    std::string_view key;
    ValueRule rule;
};

constexpr AllowedKey ALLOWED_KEYS[] = {
    {"DSN", ValueRule::NAME},       {"DRIVER", ValueRule::NAME},     {"UID", ValueRule::ANY},
    {"PWD", ValueRule::ANY},        {"DATABASE", ValueRule::ANY},    {"DBQ", ValueRule::ANY},
    {"TIMEOUT", ValueRule::WORD},   {"NOCREAT", ValueRule::WORD},    {"FKSUPPORT", ValueRule::WORD},
    {"BIGINT", ValueRule::WORD},    {"SYNCPRAGMA", ValueRule::WORD}, {"JOURNALMODE", ValueRule::WORD},
};

constexpr size_t MAX_KEY_SHOWN = 40; // a longer refused key is cut in the message

// One item of a connect string as a driver that reads braces sees it.
struct Item {
    std::string_view raw; // as written, without the ';' that ends it
    std::string_view key; // blanks trimmed
    std::string value;    // blanks trimmed, braces removed, "}}" read as '}'
    bool wellFormed = true;
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The value in braces that starts at open; at is left after its closing
// brace, or npos when there is none.
std::string ReadBraced(std::string_view text, size_t open, size_t &at)
{
    std::string value;
    for (at = open + 1; at < text.size(); ++at) {
        if (text[at] != '}') {
            value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '}') {
            value += '}';
            ++at;
        } else {
            ++at;
            return value;
        }
    }
    at = std::string_view::npos;
    return value;
}

// Reads the item that starts at at and leaves at after its ';'.
Item ReadItem(std::string_view text, size_t &at)
{
    Item item;
    const size_t start = at;
    size_t end = std::min(text.find(';', start), text.size());
    const size_t equals = text.find('=', start);
    if (equals >= end) {
        item.wellFormed = Trim(text.substr(start, end - start)).empty();
    } else {
        item.key = Trim(text.substr(start, equals - start));
        size_t valueStart = equals + 1;
        while (valueStart < text.size() && text[valueStart] == ' ')
            ++valueStart;
        if (valueStart < text.size() && text[valueStart] == '{') {
            size_t after = 0;
            item.value = ReadBraced(text, valueStart, after);
            if (after == std::string_view::npos) {
                item.wellFormed = false;
                end = text.size();
            } else {
                end = std::min(text.find(';', after), text.size());
                item.wellFormed = Trim(text.substr(after, end - after)).empty();
            }
        } else {
            item.value = Trim(text.substr(valueStart, end - valueStart));
        }
    }
    item.raw = text.substr(start, end - start);
    at = end + 1;
    return item;
}

const AllowedKey *FindAllowedKey(std::string_view key)
{
    for (const AllowedKey &allowed : ALLOWED_KEYS)
        if (EqualsIgnoringCase(allowed.key, key))
            return &allowed;
    return nullptr;
}

bool IsLibraryName(std::string_view value)
{
    std::string lower;
    for (char c : value)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    auto endsWith = [&](std::string_view tail) { return lower.size() >= tail.size() && lower.ends_with(tail); };
    return endsWith(".so") || lower.find(".so.") != std::string::npos || endsWith(".dll") || endsWith(".dylib");
}

bool FollowsRule(ValueRule rule, std::string_view value)
{
    switch (rule) {
    case ValueRule::ANY: return true;
    case ValueRule::NAME: return value.find_first_of("/\\") == std::string_view::npos && !IsLibraryName(value);
    case ValueRule::WORD:
        return std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    }
    return false;
}

// The key as a message shows it: in quotes, a long one cut.
std::string Quoted(std::string_view key)
{
    std::string quoted(1, '"');
    quoted.append(key.substr(0, MAX_KEY_SHOWN)).append(1, '"');
    return quoted;
}

// Empty when the key and value are allowed, else why not.
std::string KeyValueRefusal(std::string_view key, std::string_view value)
{
    const AllowedKey *allowed = FindAllowedKey(key);
    if (!allowed)
        return Quoted(key) + " is not allowed in a connect string (allowed: DSN, DRIVER, UID, PWD, DATABASE, DBQ, "
               "Timeout, NoCreat, FKSupport, BigInt, SyncPragma, JournalMode)";
    if (FollowsRule(allowed->rule, value))
        return {};
    if (allowed->rule == ValueRule::NAME)
        return Quoted(key) + " in a connect string must be a configured name, not a file";
    return Quoted(key) + " in a connect string takes letters and digits only";
}

// The item as a driver that does not read braces sees it: split at every
// ';'. The pieces after the first are parts of a value in braces, so the
// message does not name them (they may be part of a password).
std::string UnbracedRefusal(std::string_view raw)
{
    bool first = true;
    for (size_t at = 0; at <= raw.size(); first = false) {
        const size_t end = std::min(raw.find(';', at), raw.size());
        const std::string_view piece = raw.substr(at, end - at);
        at = end + 1;
        const size_t equals = piece.find('=');
        if (equals == std::string_view::npos)
            continue; // no key: such a piece sets nothing
        const std::string_view key = Trim(piece.substr(0, equals));
        const std::string refusal = KeyValueRefusal(key, Trim(piece.substr(equals + 1)));
        if (refusal.empty())
            continue;
        if (first)
            return Quoted(key) + " in a connect string takes no braces";
        return "a value in braces in the connect string holds an item that is not allowed (some drivers read it "
               "as an item of its own)";
    }
    return {};
}

std::string ItemRefusal(const Item &item)
{
    if (std::any_of(item.raw.begin(), item.raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "the connect string holds a control character";
    if (!item.wellFormed)
        return "the connect string is malformed (an item without \"=\", or a brace not closed)";
    if (item.key.empty() && item.raw.find('=') == std::string_view::npos)
        return {}; // an empty item
    std::string refusal = KeyValueRefusal(item.key, item.value);
    return refusal.empty() ? UnbracedRefusal(item.raw) : refusal;
}

} // namespace

bool IsConnectStringAllowed(std::string_view connect, std::string *why)
{
    for (size_t at = 0; at < connect.size();) {
        const std::string refusal = ItemRefusal(ReadItem(connect, at));
        if (!refusal.empty()) {
            if (why)
                *why = refusal;
            return false;
        }
    }
    return true;
}

std::string KeepAllowedConnectItems(std::string_view connect)
{
    std::string kept;
    for (size_t at = 0; at < connect.size();) {
        const Item item = ReadItem(connect, at);
        if (!item.key.empty() && ItemRefusal(item).empty())
            kept.append(Trim(item.raw)).append(1, ';');
    }
    return kept;
}

namespace {

// The password item of the connect string: where its value is written
// (braces included) and its value as read; false without one.
bool FindPasswordItem(std::string_view connect, size_t &begin, size_t &end, std::string &value)
{
    for (size_t at = 0; at < connect.size();) {
        const size_t start = at;
        const Item item = ReadItem(connect, at);
        if (!EqualsIgnoringCase(item.key, "PWD"))
            continue;
        begin = start + item.raw.find('=') + 1;
        end = start + item.raw.size();
        value = item.value;
        return true;
    }
    return false;
}

} // namespace

std::optional<std::string> ConnectPassword(std::string_view connect)
{
    size_t begin = 0, end = 0;
    std::string value;
    if (!FindPasswordItem(connect, begin, end, value))
        return std::nullopt;
    return value;
}

std::string WithConnectPassword(std::string_view connect, std::string_view password)
{
    size_t begin = 0, end = 0;
    std::string value;
    if (!FindPasswordItem(connect, begin, end, value))
        return std::string(connect);
    std::string written;
    if (password.find_first_of(";{}") == std::string_view::npos && Trim(password) == password) {
        written = password;
    } else {
        written = "{";
        for (char c : password)
            written.append(c == '}' ? "}}" : std::string(1, c));
        written += '}';
    }
    std::string result(connect.substr(0, begin));
    return result.append(written).append(connect.substr(end));
}
