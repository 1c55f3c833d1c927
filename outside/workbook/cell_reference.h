// Cell references as text: "A1", "$A$1", "$A$1:$B$2", "$A:$A", "$1:$1",
// optionally after a sheet name and "!" ("Data!$D$7", "'My sheet'!A1").
#pragma once
#include "outside/workbook/wb_types.h"
#include <string>
#include <string_view>

std::string ColumnLetters(int col);             // 1 -> "A", 27 -> "AA", 256 -> "IV"
std::string CellText(int row, int col, bool absolute);
// A range as reference text; whole columns and whole rows in their short form.
std::string RangeText(const CellRange &r, bool absolute);
// A sheet name as it stands before "!": quoted when it holds anything but
// letters, digits and "_" or begins with a digit.
std::string SheetPrefix(const std::string &sheetName);

// A range reference read from text, with its sheet name when one was given.
struct ParsedRange {
    std::string sheet;      // empty when no sheet was named
    CellRange range;
};

// Reads "A1", "$A$1:$B$2", "$D:$F", "$5:$7" with an optional sheet prefix;
// throws WorkbookError on anything else.
ParsedRange ParseRangeText(std::string_view text);
