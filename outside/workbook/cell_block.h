// A block of cells taken out of a sheet with their values, formulas and
// formats, to be put down elsewhere: in the same sheet, another sheet or
// another book. Formulas move like copies: their relative references follow
// the new place; references to other sheets are matched by sheet name.
#pragma once
#include "outside/workbook/book_model.h"
#include <map>
#include <string>
#include <vector>

struct CopiedCell {
    int dr = 0;                  // offset from the block's first cell
    int dc = 0;
    CellValue value;
    FormulaPtr formula;
    CellFormat format;
};

struct CellBlock {
    int rows = 0;
    int cols = 0;
    int srcRow = 1;              // where the block was taken
    int srcCol = 1;
    const BookModel *origin = nullptr;
    std::map<uint32_t, std::string> sheetNames; // the origin's sheets when taken
    std::vector<CopiedCell> cells;              // only cells that exist
};

// Takes the cells of the range (existing cells only, so whole columns stay cheap).
CellBlock TakeBlock(BookModel &book, int sheetIndex, const CellRange &range);
// Puts the block with its first cell at (row, col): the target area is
// emptied first, then every taken cell is written. Throws when the block
// would reach past the sheet.
void PutBlock(BookModel &book, int sheetIndex, int row, int col, const CellBlock &block);
// Calls f(key, cell) for every existing cell of the range, in row order.
template <typename F>
void ForEachCellIn(Sheet &sheet, const CellRange &range, F &&f)
{
    auto &cells = sheet.MutableCells();
    std::vector<uint32_t> keys;
    for (auto it = cells.lower_bound(Sheet::Key(range.r1, 1)); it != cells.end() && it->first <= Sheet::Key(range.r2, WB_MAX_COL); ++it) {
        const int c = Sheet::KeyCol(it->first);
        if (c >= range.c1 && c <= range.c2)
            keys.push_back(it->first);
    }
    for (uint32_t key : keys)
        if (Cell *cell = sheet.Find(Sheet::KeyRow(key), Sheet::KeyCol(key)))
            f(key, *cell);
}
