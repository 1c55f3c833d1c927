// CF1Book: clear, delete and insert, fill, range copies, fitting.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/text_measurer.h"
#include "outside/workbook/cell_block.h"
#include "outside/workbook/formula_adjust.h"
#include "outside/workbook/workbook_clipboard.h"
#include <algorithm>

// ---- clear ----

void CF1Book::EditClear(int type)
{
    // Only the first range of a multiple selection is cleared, and FirstSelection throws when
    // nothing is selected.
    const CellRange r = FirstSelection();
    ClearRange(r.r1, r.c1, r.r2, r.c2, type);
}

void CF1Book::ClearRange(int r1, int c1, int r2, int c2, int type)
{
    // The type is checked before anything changes, so an unknown one leaves the sheet as it was.
    if (type != WB_CLEAR_ALL && type != WB_CLEAR_FORMATS && type != WB_CLEAR_CONTENTS)
        throw WorkbookError("unknown clear type " + std::to_string(type));
    const CellRange range = MakeRange(r1, c1, r2, c2);
    const int index = model.data.current;
    Sheet &sheet = Cur();
    // The callback may erase the very cell it was handed, so this walk depends on ForEachCellIn
    // allowing that. It passes only cells that exist, which keeps clearing whole columns cheap.
    ForEachCellIn(sheet, range, [&](uint32_t key, Cell &cell) {
        const int r = Sheet::KeyRow(key), c = Sheet::KeyCol(key);
        if (type == WB_CLEAR_ALL) {
            // The cell is gone after this call, so the return keeps the code below from using the
            // dead reference.
            model.EraseCell(index, r, c);
            return;
        }
        if (type == WB_CLEAR_FORMATS)
            cell.format = 0;
        else
            model.ClearContent(index, r, c);
    });
    // Whole rows and columns also carry a format on the line itself. Without this step their empty
    // positions would go on showing the old format after the cells were cleared.
    if (type != WB_CLEAR_CONTENTS && (range.WholeCols() || range.WholeRows())) {
        if (range.WholeCols())
            for (int c = range.c1; c <= range.c2; ++c)
                sheet.TouchCol(c).format = NO_FORMAT;
        if (range.WholeRows())
            for (int r = range.r1; r <= range.r2; ++r)
                sheet.TouchRow(r).format = NO_FORMAT;
        // TouchCol and TouchRow were called for every line of the range, so the line maps are
        // pruned once the formats are reset.
        sheet.PruneLines();
    }
    Touch();
}

// ---- delete and insert ----

void CF1Book::EditDelete(int shift)
{
    const CellRange r = FirstSelection();
    DeleteRange(r.r1, r.c1, r.r2, r.c2, shift);
}

void CF1Book::DeleteRange(int r1, int c1, int r2, int c2, int shift)
{
    // Deleting and inserting share ShiftLines; the last argument tells them apart.
    ShiftLines(MakeRange(r1, c1, r2, c2), shift, false);
}

void CF1Book::EditInsert(int shift)
{
    const CellRange r = FirstSelection();
    InsertRange(r.r1, r.c1, r.r2, r.c2, shift);
}

void CF1Book::InsertRange(int r1, int c1, int r2, int c2, int shift)
{
    ShiftLines(MakeRange(r1, c1, r2, c2), shift, true);
}

// Turns a range and a shift kind into one ShiftCells call. The sign of the count carries the
// direction: deleting rows 3 to 5 gives at 3 and count -3, inserting there gives count 3. The
// vertical and horizontal kinds move only the band the range covers, while the rows and columns
// kinds use the full width or height and so move whole lines.
void CF1Book::ShiftLines(const CellRange &range, int shift, bool insert)
{
    switch (shift) {
    case WB_SHIFT_VERTICAL:
        ShiftCells(model.data.current, true, range.r1, insert ? range.Rows() : -range.Rows(), range.c1, range.c2);
        break;
    case WB_SHIFT_HORIZONTAL:
        ShiftCells(model.data.current, false, range.c1, insert ? range.Cols() : -range.Cols(), range.r1, range.r2);
        break;
    case WB_SHIFT_ROWS:
        ShiftCells(model.data.current, true, range.r1, insert ? range.Rows() : -range.Rows(), 1, WB_MAX_COL);
        break;
    case WB_SHIFT_COLS:
        ShiftCells(model.data.current, false, range.c1, insert ? range.Cols() : -range.Cols(), 1, WB_MAX_ROW);
        break;
    default: throw WorkbookError("unknown shift " + std::to_string(shift));
    }
    Touch();
}

namespace {

// Moves line numbers of a row or column map: inserted (count > 0) or deleted.
void ShiftLineInfo(std::map<int, LineInfo> &lines, int at, int count, int limit)
{
    // A second map is filled so that a moved line can't overwrite one that has not been visited
    // yet.
    std::map<int, LineInfo> moved;
    for (auto &[line, info] : lines) {
        if (line < at)
            moved[line] = std::move(info);
        else if (count < 0 && line < at - count)
            continue;
        else if (line + count <= limit)
            moved[line + count] = std::move(info);
    }
    lines = std::move(moved);
}

// Moves manual page breaks (each before its line) with inserted or deleted
// lines; a break on a deleted line goes with it.
void ShiftBreaks(std::set<int> &breaks, int at, int count, int limit)
{
    std::set<int> moved;
    for (const int line : breaks) {
        if (line < at)
            moved.insert(line);
        else if (count < 0 && line < at - count)
            continue;
        else if (line + count <= limit && line + count > 1)
            moved.insert(line + count);
    }
    breaks = std::move(moved);
}

} // namespace

// Inserts (count > 0) or deletes lines of a sheet within a band of the other
// axis, and moves every reference to the moved cells in the whole book.
void CF1Book::ShiftCells(int sheetIndex, bool rows, int at, int count, int bandLo, int bandHi)
{
    // The work goes in a fixed order: refuse an insertion that doesn't fit, rebuild the cell map,
    // move what belongs to whole lines, then adjust formulas and names in every sheet.
    Sheet &sheet = model.SheetAt(sheetIndex);
    const int limit = rows ? WB_MAX_ROW : WB_MAX_COL;
    // These two let the same code serve rows and columns: lineOf gives the position along the axis
    // that moves, bandOf the position across it.
    const auto lineOf = [rows](uint32_t key) { return rows ? Sheet::KeyRow(key) : Sheet::KeyCol(key); };
    const auto bandOf = [rows](uint32_t key) { return rows ? Sheet::KeyCol(key) : Sheet::KeyRow(key); };
    auto &cells = sheet.MutableCells();
    // This pass runs before any change, so a refused insertion leaves the book untouched. Only
    // cells with content block it; cells that hold just a format may fall off the edge.
    if (count > 0)
        for (const auto &[key, cell] : cells)
            if (bandOf(key) >= bandLo && bandOf(key) <= bandHi && lineOf(key) + count > limit && cell.HasContent())
                throw WorkbookError("the insertion would push cells off the sheet");
    // Keys change as cells move, so the map is built anew instead of being edited while it is
    // walked.
    std::map<uint32_t, Cell> moved;
    for (auto &[key, cell] : cells) {
        const int line = lineOf(key), band = bandOf(key);
        // Cells outside the band or before the change keep their key.
        if (band < bandLo || band > bandHi || line < at) {
            moved.emplace(key, std::move(cell));
            continue;
        }
        // Drops the deleted cells, and on insertion the format-only cells that would pass the
        // edge. Deleting 2 rows at 5 gives at - count = 7, so rows 5 and 6 go and row 7 moves to
        // 5.
        if ((count < 0 && line < at - count) || line + count > limit)
            continue;
        const int newLine = line + count;
        moved.emplace(rows ? Sheet::Key(newLine, band) : Sheet::Key(band, newLine), std::move(cell));
    }
    cells = std::move(moved);
    // Sizes, breaks and objects belong to the sheet's full lines. They move only when the band
    // spans the whole other axis, because a partial shift leaves the rest of each line where it
    // was. A vertical shift of a range over all columns counts as whole too.
    const bool wholeLines = bandLo == 1 && bandHi == (rows ? WB_MAX_COL : WB_MAX_ROW);
    if (wholeLines) {
        ShiftLineInfo(rows ? sheet.RowInfo() : sheet.ColInfo(), at, count, limit);
        ShiftBreaks(rows ? sheet.rowBreaks : sheet.colBreaks, at, count, limit);
        ShiftObjects(sheet.objects, rows, at, count);
    }

    // Describes the change by sheet id, not index, together with the band, so that AdjustFormula
    // can tell which references are affected.
    const LineShift shift{sheet.id, rows, at, count, bandLo, bandHi};
    for (Sheet &s : model.data.sheets)
        for (auto &[key, cell] : s.MutableCells())
            if (cell.formula) {
                // Formula trees are held as shared constants, so a copy is adjusted and swapped in
                // only when something in it changed. Other holders of the old tree keep seeing it
                // unaltered.
                FormulaNode f = *cell.formula;
                if (AdjustFormula(f, s.id, shift))
                    cell.formula = std::make_shared<const FormulaNode>(std::move(f));
            }
    // Names may refer to the moved cells as well. They belong to no sheet, so 0 is passed where
    // cell formulas pass their own sheet's id.
    for (auto &[upper, name] : model.data.names)
        if (name.expr) {
            FormulaNode f = *name.expr;
            if (AdjustFormula(f, 0, shift))
                name.expr = std::make_shared<const FormulaNode>(std::move(f));
        }
    model.StructureChanged();
}

// ---- fill ----

void CF1Book::FillDown()
{
    // The top row is taken once, before any writing, and put on each row below it. A selection of
    // one row copies nothing.
    const CellRange r = FirstSelection();
    const CellBlock top = TakeBlock(model, model.data.current, CellRange{r.r1, r.c1, r.r1, r.c2});
    for (int row = r.r1 + 1; row <= r.r2; ++row)
        PutBlock(model, model.data.current, row, r.c1, top);
    Touch();
}

void CF1Book::FillRight()
{
    // The same as FillDown turned sideways: the leftmost column is repeated over the columns to
    // its right.
    const CellRange r = FirstSelection();
    const CellBlock left = TakeBlock(model, model.data.current, CellRange{r.r1, r.c1, r.r2, r.c1});
    for (int col = r.c1 + 1; col <= r.c2; ++col)
        PutBlock(model, model.data.current, r.r1, col, left);
    Touch();
}

// ---- range copies ----

void CF1Book::CopyRangeFromBook(int r1, int c1, int r2, int c2, CF1Book &source, int srcR1, int srcC1)
{
    // The target range sets the size, and the source gives only a corner. A target of 3 rows by 2
    // columns with source corner 10, 4 reads rows 10 to 12 and columns 4 to 5.
    const CellRange target = MakeRange(r1, c1, r2, c2);
    const CellRange from = MakeRange(srcR1, srcC1, srcR1 + target.Rows() - 1, srcC1 + target.Cols() - 1);
    // The block is complete before the first cell is written, so the two places may overlap when
    // source is this same book.
    const CellBlock block = TakeBlock(source.model, source.model.data.current, from);
    PutBlock(model, model.data.current, target.r1, target.c1, block);
    Touch();
}

void CF1Book::CopyRangeFromSheet(int dstSheet, int r1, int c1, int r2, int c2, int srcSheet, int srcR1, int srcC1)
{
    // Both sheets are checked before any cell is read or written.
    const int dst = SheetIndexChecked(dstSheet), src = SheetIndexChecked(srcSheet);
    const CellRange target = MakeRange(r1, c1, r2, c2);
    const CellRange from = MakeRange(srcR1, srcC1, srcR1 + target.Rows() - 1, srcC1 + target.Cols() - 1);
    PutBlock(model, dst, target.r1, target.c1, TakeBlock(model, src, from));
    Touch();
}

void CF1Book::CopyAllFromBook(CF1Book &source)
{
    // The source is recalculated first so that the copied data carries current values.
    source.model.Recalculate();
    // Works on a full copy, which is then moved into this book; the source keeps its own data.
    BookData copy = source.model.data;
    model.ReplaceData(std::move(copy));
    Touch();
}

// ---- fitting ----
// FIXME: widths and heights are estimated from character counts and font
// sizes; the grid widget can measure with real font metrics.

void CF1Book::FitColWidths(int c1, int c2)
{
    const CellRange range = MakeRange(1, c1, WB_MAX_ROW, c2);
    // Indexed directly by column number, which starts at 1, hence the one extra element.
    std::vector<int> widest(WB_MAX_COL + 1, 0);
    ForEachCellIn(Cur(), range, [&](uint32_t key, const Cell &cell) {
        const int c = Sheet::KeyCol(key), r = Sheet::KeyRow(key);
        if (!cell.HasContent())
            return;
        const CellFormat &f = model.data.formats.At(cell.format);
        // Measures the text as displayed, number format included, and adds a margin: a measured
        // width of 900 asks for 1020.
        widest[c] = std::max(widest[c], TextMeasurer::Current().Width(f, FormattedText(r, c)) + 120);
    });
    // Columns without content keep their width.
    for (int c = range.c1; c <= range.c2; ++c)
        if (widest[c] > 0)
            Cur().TouchCol(c).size = std::min(widest[c], 65535);
    Touch();
}

void CF1Book::FitRowHeights(int r1, int r2)
{
    const CellRange range = MakeRange(r1, 1, r2, WB_MAX_COL);
    std::map<int, int> tallest;
    ForEachCellIn(Cur(), range, [&](uint32_t key, const Cell &cell) {
        if (!cell.HasContent())
            return;
        const CellFormat &f = model.data.formats.At(cell.format);
        // Wrapped text is measured against the present column width, so fit the columns before the
        // rows when both are wanted.
        const int width = Cur().ColWidth(Sheet::KeyCol(key));
        int &h = tallest[Sheet::KeyRow(key)];
        h = std::max(h, TextMeasurer::Current().Height(f, ValueText(cell.value), width, f.wordWrap) + 15);
    });
    for (int r = range.r1; r <= range.r2; ++r) {
        const auto it = tallest.find(r);
        // Rows without content lose a height set earlier by going back to -1. Rows that have no
        // such height are not touched, so no needless entries arise.
        if (it != tallest.end())
            Cur().TouchRow(r).size = std::min(it->second, 8192);
        else if (const LineInfo *line = Cur().Row(r); line && line->size >= 0)
            Cur().TouchRow(r).size = -1;
    }
    Cur().PruneLines();
    Touch();
}

// ---- clipboard ----

void CF1Book::EditCut() { WorkbookClipboard::Copy(*this, true); }
void CF1Book::EditCopy() { WorkbookClipboard::Copy(*this, false); }
void CF1Book::EditPaste() { WorkbookClipboard::Paste(*this); }
void CF1Book::EditPasteSpecial(int what) { WorkbookClipboard::PasteSpecial(*this, what); }
// Takes no book, so the answer is the same for every open workbook.
bool CF1Book::CanPaste() const { return WorkbookClipboard::CanPaste(); }
