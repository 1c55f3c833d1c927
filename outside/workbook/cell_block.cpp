/*
 * Copies a rectangle of cells into a free-standing block and writes such a block into a sheet of
 * the same or another book. Taking stores values, formulas and whole formats with offsets from the
 * first cell, so the target may overlap the source. Putting empties the target, then writes each
 * cell through the book so that the engine hears of it.
 */
#include "outside/workbook/cell_block.h"
#include "outside/workbook/formula_adjust.h"

namespace {

// Sheet names of the book a block came from, for printing its formulas.
class TakenSheets : public SheetNameResolver {
public:
    explicit TakenSheets(const std::map<uint32_t, std::string> &names) : names(names) {}
    uint32_t SheetIdByName(const std::string &) const override { return 0; }
    std::string SheetNameById(uint32_t id) const override
    {
        const auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    }

private:
    const std::map<uint32_t, std::string> &names;
};

// Sheet ids mean the same only within one book, and only while each recorded sheet still exists
// under its old name.
bool SameSheets(const BookModel &book, const CellBlock &block)
{
    if (block.origin != &book)
        return false;
    for (const auto &[id, name] : block.sheetNames)
        if (book.SheetNameById(id) != name)
            return false;
    return true;
}

} // namespace

CellBlock TakeBlock(BookModel &book, int sheetIndex, const CellRange &range)
{
    book.Recalculate();
    CellBlock block;
    block.rows = range.Rows();
    block.cols = range.Cols();
    block.srcRow = range.r1;
    block.srcCol = range.c1;
    block.origin = &book;
    for (const Sheet &s : book.data.sheets)
        block.sheetNames[s.id] = s.name;
    Sheet &sheet = book.SheetAt(sheetIndex);
    ForEachCellIn(sheet, range, [&](uint32_t key, const Cell &cell) {
        block.cells.push_back(CopiedCell{Sheet::KeyRow(key) - range.r1, Sheet::KeyCol(key) - range.c1, cell.value,
                                         cell.formula, book.data.formats.At(cell.format)});
    });
    return block;
}

void PutBlock(BookModel &book, int sheetIndex, int row, int col, const CellBlock &block)
{
    if (block.rows < 1 || block.cols < 1)
        return;
    const CellRange target{row, col, row + block.rows - 1, col + block.cols - 1};
    // Both corners are checked before anything is erased, so a block that does not fit leaves the
    // sheet untouched.
    CheckCell(target.r1, target.c1);
    CheckCell(target.r2, target.c2);
    Sheet &sheet = book.SheetAt(sheetIndex);
    ForEachCellIn(sheet, target, [&](uint32_t key, const Cell &) { book.EraseCell(sheetIndex, Sheet::KeyRow(key), Sheet::KeyCol(key)); });
    const bool sameBook = SameSheets(book, block);
    const TakenSheets taken(block.sheetNames);
    for (const CopiedCell &cc : block.cells) {
        const int r = row + cc.dr, c = col + cc.dc;
        Cell &cell = sheet.Touch(r, c);
        cell.format = book.data.formats.Intern(cc.format);
        if (cc.formula) {
            // The offsets cancel out, so every formula shifts equally: a block taken at row 2 and
            // put at row 5 shifts by 3 rows.
            FormulaNode moved = ShiftFormula(*cc.formula, r - (block.srcRow + cc.dr), c - (block.srcCol + cc.dc));
            if (!sameBook)
                moved = book.ParseText(PrintFormula(moved, taken));
            book.SetFormula(sheetIndex, r, c, std::make_shared<const FormulaNode>(std::move(moved)));
        } else if (!cc.value.IsEmpty()) {
            book.SetConstant(sheetIndex, r, c, cc.value);
        }
    }
}
