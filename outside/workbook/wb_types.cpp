/*
 * Checks cells against the sheet limits and puts a range's corners in order.
 */
#include "outside/workbook/wb_types.h"
#include <algorithm>

void CheckCell(int r, int c)
{
    if (!ValidCell(r, c))
        throw WorkbookError("cell (" + std::to_string(r) + ", " + std::to_string(c) + ") lies outside the sheet");
}

CellRange MakeRange(int r1, int c1, int r2, int c2)
{
    // A -1 counts only in both ends of a pair; a lone one fails CheckCell below.
    if (r1 == -1 && r2 == -1) {
        r1 = 1;
        r2 = WB_MAX_ROW;
    }
    if (c1 == -1 && c2 == -1) {
        c1 = 1;
        c2 = WB_MAX_COL;
    }
    CheckCell(r1, c1);
    CheckCell(r2, c2);
    return CellRange{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
}
