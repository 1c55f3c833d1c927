// The rows of worksheet and table sources, for the outline reading they
// share with text (outline_source.h): each row's first filled cell, by its
// column. False when the file cannot be read as that kind of source.
#pragma once
#include "outline_source.h"
#include <string>
#include <vector>

// The first worksheet of an .xls workbook (libfreexl).
bool ReadXlsRows(const std::string &path, std::vector<SOURCE_ROW> &rows);
// The first worksheet of an .xlsx workbook.
bool ReadXlsxRows(const std::string &path, std::vector<SOURCE_ROW> &rows);
// The first sheet of a Lotus worksheet (.wk1 and the later .wk? files,
// libwps).
bool ReadLotusRows(const std::string &path, std::vector<SOURCE_ROW> &rows);
// The records of a dBASE table (shapelib), fields as columns; deleted
// records are left out.
bool ReadDbaseRows(const std::string &path, std::vector<SOURCE_ROW> &rows);
