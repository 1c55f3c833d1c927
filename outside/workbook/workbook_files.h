// Workbook files other than our own: tab-separated text in and out, HTML
// tables out, .xls in (libfreexl), .xlsx in (xlsx_package.h) and out
// (libxlsxwriter). Writers put the new file in place only when it is
// complete.
#pragma once
#include "outside/workbook/book_model.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CF1Book;

constexpr size_t WB_MAX_FILE_SIZE = 256u << 20; // larger files are refused

std::vector<uint8_t> ReadWholeFile(const std::string &path);
// Puts the bytes in place of the file at path once they are all written,
// keeping the old file's permissions (platform/file_replace.h).
void ReplaceFile(const std::string &path, std::string_view bytes);

// A book of one sheet "Sheet1" holding the text's lines and tab-separated fields as typed entries.
void ReadTextFile(CF1Book &into, const std::string &path);
void WriteTextFile(CF1Book &book, const std::string &path, const CellRange &range);
void WriteHtmlFile(CF1Book &book, const std::string &path, const CellRange &range);
void ReadXlsFile(CF1Book &into, const std::string &path);
// Every sheet with its values and formulas, and the defined names.
void ReadXlsxFile(CF1Book &into, const std::string &path);
void WriteXlsxFile(CF1Book &book, const std::string &path);
