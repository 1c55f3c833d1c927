// The cells, sheet names and defined names of an .xlsx workbook (an Office
// Open XML package: a zip container read with libgsf, its parts with
// libxml2). Text stays UTF-8 here; the callers convert it. Used by the
// workbook component and by the older-format converter, which needs only the
// cells, so this has no part of the component's model.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct XLSX_CELL {
    // ENTRY: a text to take as the user's typing (a date or time).
    enum KIND : uint8_t { NUMBER, TEXT, LOGICAL, ERROR, ENTRY };
    int row = 1; // 1-based
    int col = 1;
    KIND kind = TEXT;
    std::string value;   // the number, text, "0"/"1" or error text as stored
    std::string formula; // without "=", empty for a constant
    // A shared formula's group (its first cell holds the formula, the others
    // only the group: theirs is the first one's copied to them); -1 none.
    int sharedGroup = -1;
};

struct XLSX_SHEET {
    std::string name;
    std::vector<XLSX_CELL> cells; // in the order of the file (rows, then columns)
    bool chart = false;           // a chart sheet, which holds no cells
};

struct XLSX_NAME {
    std::string name;
    std::string reference; // as stored, without "="
};

struct XLSX_BOOK {
    std::vector<XLSX_SHEET> sheets;
    std::vector<XLSX_NAME> names;
};

class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const std::string &what) : std::runtime_error(what) {}
};

// Whether the bytes begin like a zip container.
bool LooksLikeZip(const uint8_t *bytes, size_t size);
// Reads the whole workbook; cells past maxRow or maxCol, more than maxSheets
// sheets, or parts that together unpack to more than maxBytes (or cells
// whose copies of shared strings take more) make it fail.
// Throws XlsxError saying why.
XLSX_BOOK ReadXlsxPackage(const std::string &path, int maxRow, int maxCol, int maxSheets, uint64_t maxBytes);
