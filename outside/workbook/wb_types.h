// Basic types of the workbook component: sheet limits, cell ranges and the
// error the component raises when an operation cannot be carried out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

constexpr int WB_MAX_ROW = 65536; // rows per sheet, counted from 1
constexpr int WB_MAX_COL = 256;   // columns per sheet, counted from 1
constexpr int WB_MAX_SHEETS = 256;
constexpr size_t WB_MAX_OBJECTS = 4096; // objects per sheet

// Raised by every operation that fails: bad arguments, a cell past the sheet
// limits, a formula that does not parse, a file or block that cannot be read.
class WorkbookError : public std::runtime_error {
public:
    explicit WorkbookError(const std::string &what) : std::runtime_error(what) {}
};

// A block of cells r1..r2, c1..c2 (inclusive, 1-based, r1 <= r2, c1 <= c2).
struct CellRange {
    int r1 = 1;
    int c1 = 1;
    int r2 = 1;
    int c2 = 1;
    int Rows() const { return r2 - r1 + 1; }
    int Cols() const { return c2 - c1 + 1; }
    bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool WholeRows() const { return c1 == 1 && c2 == WB_MAX_COL; }
    bool WholeCols() const { return r1 == 1 && r2 == WB_MAX_ROW; }
    friend bool operator==(const CellRange &, const CellRange &) = default;
};

inline bool ValidCell(int r, int c) { return r >= 1 && r <= WB_MAX_ROW && c >= 1 && c <= WB_MAX_COL; }

// Throws unless (r, c) lies on the sheet.
void CheckCell(int r, int c);
// Normalises a range given by the callers' convention (-1 for both rows means
// whole columns, -1 for both columns whole rows; corners in any order) and
// throws when it leaves the sheet.
CellRange MakeRange(int r1, int c1, int r2, int c2);
