// The rows of worksheet and table sources, for the outline reading they
// share with text (outline_source.h): each row's first filled cell, by its
// column. False when the file cannot be read as that kind of source.
#pragma once
#include "outline_source.h"
#include <string>
#include <vector>

// What a worksheet or table source gives: its rows, and a note for the log
// of what was left out (data past the limits), or of why the source could
// not be read.
struct SHEET_READING {
    std::vector<SOURCE_ROW> rows;
    std::string note;
};

// The first worksheet of an .xls workbook (libfreexl).
bool ReadXlsRows(const std::string &path, SHEET_READING &reading);
// The first worksheet of an .xlsx workbook (chart sheets are passed over).
bool ReadXlsxRows(const std::string &path, SHEET_READING &reading);
// The first sheet of a Lotus worksheet (.wk1 and the later .wk? files,
// libwps).
bool ReadLotusRows(const std::string &path, SHEET_READING &reading);
// The records of a dBASE table (shapelib), fields as columns, texts from
// the table's code page; deleted records are left out.
bool ReadDbaseRows(const std::string &path, SHEET_READING &reading);
