// Windows-1252, the code page of the text the model keeps, to and from UTF-8
// for the libraries that take UTF-8 (spreadsheet files, ODBC results).
#pragma once
#include <string>

std::string Cp1252ToUtf8(const std::string &text);
// Characters outside the code page become '?'.
std::string Utf8ToCp1252(const std::string &text);
