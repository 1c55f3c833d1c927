// Workbook files other than our own: tab-separated text in and out, HTML
// tables out, .xls in (libfreexl), .xlsx out (libxlsxwriter). Writers put
// the new file in place only when it is complete.
#pragma once
#include "outside/workbook/book_model.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CF1Book;

constexpr size_t WB_MAX_FILE_SIZE = 256u << 20; // larger files are refused

std::vector<uint8_t> ReadWholeFile(const std::string &path);
// Writes through a temporary file beside the target, renamed over it at the end.
void ReplaceFile(const std::string &path, const std::function<void(const std::string &tempPath)> &write);

// A book of one sheet "Sheet1" holding the text's lines and tab-separated fields as typed entries.
void ReadTextFile(CF1Book &into, const std::string &path);
void WriteTextFile(CF1Book &book, const std::string &path, const CellRange &range);
void WriteHtmlFile(CF1Book &book, const std::string &path, const CellRange &range);
void ReadXlsFile(CF1Book &into, const std::string &path);
void WriteXlsxFile(CF1Book &book, const std::string &path);
