// Text rules shared by the whole library: output variable names, the
// scrambler of stored connection texts, escaping and replacing, and the few
// questions about the running system.
#pragma once
#include "platform/win_types.h"
#include <string>
#include <string_view>

// The answers of ValidateVariableName.
enum VARIABLE_NAME_RESULT {
    VARIABLE_NAME_VALID = 0,
    VARIABLE_NAME_BEGINS_WITH_HASH = 1,
    VARIABLE_NAME_BEGINS_WITH_DOLLAR = 2,
    VARIABLE_NAME_BAD_LENGTH = 3,      // below 1 or above 8 bytes
    VARIABLE_NAME_BAD_CHARACTER = 4,   // an inner character
    VARIABLE_NAME_RESERVED = 5,
    VARIABLE_NAME_BAD_FIRST = 6,
    VARIABLE_NAME_BAD_LAST = 7,
};

constexpr int MAX_VARIABLE_NAME = 8;

// Where a character stands in a name.
enum VARIABLE_NAME_POSITION { NAME_FIRST = 0, NAME_INNER = 1, NAME_LAST = 2 };

int ValidateVariableName(int length, const char *name);
BOOL IsVariableNameChar(char character, int remaining, int position);

// XORs each character with the key character at its position; characters
// at or beyond the key's length stay. Applying it twice restores the text.
// The text may hold zero bytes afterwards: keep its length.
void ScrambleText(std::string &text, std::string_view key);
// The same with the key of the user's settings.
void ScrambleText(std::string &text);

// Puts the inserted text in front of every character of the set.
void InsertBeforeEach(std::string &text, std::string_view characterSet, std::string_view inserted);

// Every occurrence of find, left to right and without overlap, replaced. The
// count of replacements and the replacement's length (0 when nothing was
// replaced) come back. An empty find replaces nothing.
std::string ReplaceAll(std::string_view find, std::string_view replacement, std::string_view text,
                       int *lastLength, int *count);

// Quote + text + quote, with every quote inside the text doubled; the text
// alone when there is no quote.
std::string QuoteIdentifier(std::string_view text, std::string_view quote);
// The text without blanks at either end.
std::string TrimBlanks(std::string_view text);

// Lower-case copy (ASCII letters only), and equality without regard to case.
std::string ToLowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

BOOL IsWindows4OrLater();
BOOL IsNonWesternCodePage();
BYTE GetSystemFontCharSet();
