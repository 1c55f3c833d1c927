/*
 * Checks variable names, scrambles text and does the library's small string work, byte by byte and
 * without the locale's case rules. Name checking runs each byte through one ordered character
 * table, then looks at the whole name. The functions that insert, replace or quote build a
 * separate result, so text they have added is never examined again. Scrambling works in place and
 * takes the user's key from the settings unless the caller passes one.
 */
#include "kelm_text.h"
#include "kelm_settings.h"
#include "platform/code_page.h"
#include <cstring>

namespace {

// The allowed single-byte characters: the first 55 may begin a name, the
// first 66 may end it, all 67 may stand inside.
constexpr std::string_view NAME_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz@#$_0123456789.";
// The table's order carries the rule: 52 letters and @#$ make 55, the underscore and ten digits
// make 66, and the period comes last. Moving a character changes where it is allowed.
constexpr size_t FIRST_CHARACTERS = 55;
constexpr size_t LAST_CHARACTERS = 66;

constexpr const char *RESERVED_WORDS[] = {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE",
                                          "LT",  "NE",  "NOT", "OR", "TO", "WITH"};

// Bytes outside A to Z pass unchanged, so accented letters that differ in case compare as
// different.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

BOOL IsVariableNameChar(char character, int remaining, int position)
{
    const BYTE byte = static_cast<BYTE>(character);
    // Bytes from 0x80 up pass at every position without a look at the table.
    if (byte & 0x80 || (remaining > 1 && IsDBCSLeadByte(byte)))
        return TRUE;
    const size_t allowed = position == NAME_FIRST ? FIRST_CHARACTERS
                           : position == NAME_LAST ? LAST_CHARACTERS
                                                   : NAME_CHARACTERS.size();
    const size_t at = NAME_CHARACTERS.find(character);
    return at != std::string_view::npos && at < allowed;
}

int ValidateVariableName(int length, const char *name)
{
    if (!name || length < 1 || length > MAX_VARIABLE_NAME)
        return VARIABLE_NAME_BAD_LENGTH;
    for (int i = 0; i < length; ++i) {
        // A name of one character is tested as a first character only. "a.b" passes, while "ab."
        // fails on its last.
        const int position = i == 0 ? NAME_FIRST : i == length - 1 ? NAME_LAST : NAME_INNER;
        if (!IsVariableNameChar(name[i], length - i, position))
            return position == NAME_FIRST ? VARIABLE_NAME_BAD_FIRST
                   : position == NAME_LAST ? VARIABLE_NAME_BAD_LAST
                                           : VARIABLE_NAME_BAD_CHARACTER;
    }
    // # and $ pass the character test as first characters, so they get their own answers here, and
    // only once all the other characters have passed.
    if (name[0] == '#')
        return VARIABLE_NAME_BEGINS_WITH_HASH;
    if (name[0] == '$')
        return VARIABLE_NAME_BEGINS_WITH_DOLLAR;
    const std::string_view whole(name, static_cast<size_t>(length));
    // Only the whole name counts, in either case: "by" is reserved, "byte" is not.
    for (const char *word : RESERVED_WORDS)
        if (EqualsNoCase(whole, word))
            return VARIABLE_NAME_RESERVED;
    return VARIABLE_NAME_VALID;
}

void ScrambleText(std::string &text, std::string_view key)
{
    // With key character '!' (0x21), 'a' (0x61) becomes '@' (0x40), and a second pass turns it
    // back.
    for (size_t i = 0; i < text.size() && i < key.size(); ++i)
        text[i] = static_cast<char>(text[i] ^ key[i]);
}

// The first use may create the user's key and store it.
void ScrambleText(std::string &text) { ScrambleText(text, GetScrambleKey()); }

void InsertBeforeEach(std::string &text, std::string_view characterSet, std::string_view inserted)
{
    if (characterSet.empty())
        return;
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (characterSet.find(c) != std::string_view::npos)
            out.append(inserted);
        out += c;
    }
    text = std::move(out);
}

std::string ReplaceAll(std::string_view find, std::string_view replacement, std::string_view text,
                       int *lastLength, int *count)
{
    std::string out;
    int replaced = 0;
    size_t from = 0;
    if (!find.empty()) {
        // The search resumes behind each match in the source: "aa" replaced by "b" in "aaa" gives
        // "ba" with a count of 1.
        for (size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
            out.append(text.substr(from, at - from));
            out.append(replacement);
            from = at + find.size();
            ++replaced;
        }
    }
    // After a match at the very end, from equals the text's size and this adds nothing.
    out.append(text.substr(from));
    if (count)
        *count = replaced;
    if (lastLength)
        *lastLength = replaced ? static_cast<int>(replacement.size()) : 0;
    return out;
}

std::string TrimBlanks(std::string_view text)
{
    // Only spaces and tabs count as blanks; line ends stay.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string QuoteIdentifier(std::string_view text, std::string_view quote)
{
    if (quote.empty())
        return std::string(text);
    std::string out(quote);
    for (size_t i = 0; i < text.size();) {
        // The quote is matched as a unit, whatever its length: with " as the quote, a"b becomes
        // "a""b".
        if (text.substr(i, quote.size()) == quote) {
            out.append(quote).append(quote);
            i += quote.size();
        } else {
            out += text[i++];
        }
    }
    out.append(quote);
    return out;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = LowerAscii(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

BOOL IsWindows4OrLater() { return TRUE; }
// 1252 is the Windows code page for Western European text.
BOOL IsNonWesternCodePage() { return GetACP() != 1252; }
BYTE GetSystemFontCharSet() { return ANSI_CHARSET; }
