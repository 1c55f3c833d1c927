// What the workbook targets ask of a book they read: every cell's value,
// formula and formatted text on every sheet, a recalculation, the text of
// the used range, a row inserted and a column deleted (references move),
// an undo state taken back, and the block the book writes, which must read
// back and write the same bytes.
#pragma once
#include "outside/workbook/cf1book.h"
#include "outside/workbook/workbook_clipboard.h"
#include "outside/workbook/wb_types.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kvfuzz {

inline void AskEveryCell(CF1Book &book)
{
    for (int sheet = 1; sheet <= book.SheetCount(); ++sheet) {
        book.SetCurrentSheet(sheet);
        const auto &cells = book.Model().data.sheets[size_t(sheet - 1)].Cells();
        std::vector<std::pair<int, int>> keys;
        for (const auto &[key, cell] : cells)
            keys.push_back({Sheet::KeyRow(key), Sheet::KeyCol(key)});
        for (const auto &[row, col] : keys) {
            book.Text(row, col);
            book.Formula(row, col);
            book.FormattedText(row, col);
            book.Entry(row, col);
        }
        // The used range as text, as a copy of it gives, when it is of a
        // size a copy makes (one far cell makes the range the whole sheet).
        const int lastRow = book.LastUsedRow(), lastCol = book.LastUsedCol();
        if (lastRow > 0 && lastCol > 0 && int64_t{lastRow} * lastCol <= 100000)
            WorkbookClipboard::RangeAsText(book, CellRange{1, 1, lastRow, lastCol});
    }
}

inline void CheckBlockRoundTrip(CF1Book &book)
{
    const std::vector<uint8_t> block = book.WriteToBlock();
    CF1Book again;
    try {
        again.ReadFromBlock(block.data(), block.size());
    } catch (const WorkbookError &error) {
        std::fprintf(stderr, "a block the workbook wrote does not read back: %s\n", error.what());
        std::abort();
    }
    if (again.WriteToBlock() != block) {
        std::fprintf(stderr, "a block read back does not write the same bytes\n");
        std::abort();
    }
}

inline void ExerciseBook(CF1Book &book)
{
    book.Recalc();
    AskEveryCell(book);
    CheckBlockRoundTrip(book);
    book.SetCurrentSheet(1);
    book.SaveUndoState();
    try {
        book.InsertRange(2, -1, 2, -1, WB_SHIFT_ROWS);
        book.DeleteRange(-1, 1, -1, 1, WB_SHIFT_COLS);
    } catch (const WorkbookError &) {
    }
    AskEveryCell(book);
    book.RestoreUndoState();
}

} // namespace kvfuzz
