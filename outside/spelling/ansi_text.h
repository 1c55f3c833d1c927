// Windows-1252 letters for the spelling engine: which bytes make words,
// their case, and conversion to and from other encodings through iconv.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ansi_text {

bool IsLetter(unsigned char c);
bool IsDigit(unsigned char c);
bool IsUpper(unsigned char c);
bool IsLower(unsigned char c);
std::string Lower(std::string_view word);
std::string Upper(std::string_view word);
// The first letter upper case, the rest lower case.
std::string Capitalized(std::string_view word);

// The bytes as the encoding (an iconv name) holds them; nothing when a
// character has no place in it.
std::optional<std::string> Convert(std::string_view bytes, const char *from, const char *to);
inline std::optional<std::string> ToUtf8(std::string_view ansi) { return Convert(ansi, "CP1252", "UTF-8"); }
inline std::optional<std::string> FromUtf8(std::string_view utf8) { return Convert(utf8, "UTF-8", "CP1252"); }

} // namespace ansi_text
