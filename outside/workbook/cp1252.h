// Windows-1252, the code page of the text the model keeps, to and from UTF-8
// for the libraries that take UTF-8 (spreadsheet files, ODBC results).
#pragma once
#include <string>
#include <vector>

std::string Cp1252ToUtf8(const std::string &text);
// Characters outside the code page become '?'; with unkept, each of them
// (and U+FFFD for bytes that are no UTF-8) is added there once, so that a
// reader can refuse or name them rather than keep the '?' unseen.
std::string Utf8ToCp1252(const std::string &text, std::vector<char32_t> *unkept = nullptr);
// "U+6771 U+4EAC": characters named by their code points, for messages in
// the code page, which cannot show them.
std::string CodePointNames(const std::vector<char32_t> &characters);
