/*
 * Stores a sheet's cells in one ordered map, keyed so that a row's cells lie side by side, and its
 * rows and columns that differ from the default in two more. Beside the cells runs a count per
 * column of those with content, which answers the last used column without a walk over the cells.
 * SetContent and Erase keep that count in step; code that changes content through a reference or
 * MutableCells must call RecountColumns afterwards.
 */
#include "outside/workbook/sheet.h"

const Cell *Sheet::Find(int row, int col) const
{
    const auto it = cells.find(Key(row, col));
    return it == cells.end() ? nullptr : &it->second;
}

Cell *Sheet::Find(int row, int col)
{
    const auto it = cells.find(Key(row, col));
    return it == cells.end() ? nullptr : &it->second;
}

Cell &Sheet::Touch(int row, int col)
{
    const auto [it, added] = cells.try_emplace(Key(row, col));
    if (added)
        it->second.format = FormatAt(row, col);
    return it->second;
}

void Sheet::Erase(int row, int col)
{
    const auto it = cells.find(Key(row, col));
    if (it == cells.end())
        return;
    // Must precede the erase, which destroys the cell being tested. A cell that only carries a
    // format was never counted.
    if (it->second.HasContent())
        --colContent[col];
    cells.erase(it);
}

void Sheet::SetContent(int row, int col, CellValue value, FormulaPtr formula)
{
    Cell &cell = Touch(row, col);
    const bool had = cell.HasContent();
    cell.value = std::move(value);
    cell.formula = std::move(formula);
    // Adds 1, 0 or -1: replacing one constant by another leaves the count alone.
    colContent[col] += static_cast<int>(cell.HasContent()) - static_cast<int>(had);
}

void Sheet::RecountColumns()
{
    for (int &n : colContent)
        n = 0;
    for (const auto &[key, cell] : cells)
        if (cell.HasContent())
            ++colContent[KeyCol(key)];
}

int Sheet::LastUsedRow() const
{
    // Keys grow with the row first, so the first cell with content from the end is in the last
    // used row. Cells with only a format are passed over.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        if (it->second.HasContent())
            return KeyRow(it->first);
    return 0;
}

int Sheet::LastUsedCol() const
{
    for (int c = WB_MAX_COL; c >= 1; --c)
        if (colContent[c] > 0)
            return c;
    return 0;
}

const LineInfo *Sheet::Row(int row) const
{
    const auto it = rows.find(row);
    return it == rows.end() ? nullptr : &it->second;
}

const LineInfo *Sheet::Col(int col) const
{
    const auto it = cols.find(col);
    return it == cols.end() ? nullptr : &it->second;
}

uint32_t Sheet::FormatAt(int row, int col) const
{
    if (const Cell *cell = Find(row, col))
        return cell->format;
    if (const LineInfo *r = Row(row); r && r->format != NO_FORMAT)
        return r->format;
    if (const LineInfo *c = Col(col); c && c->format != NO_FORMAT)
        return c->format;
    return 0;
}

int Sheet::ColWidth(int col) const
{
    const LineInfo *c = Col(col);
    // A size of 0 is a real width; only a negative one means the default.
    return c && c->size >= 0 ? c->size : defaultColWidth;
}

int Sheet::RowHeight(int row) const
{
    const LineInfo *r = Row(row);
    return r && r->size >= 0 ? r->size : defaultRowHeight;
}

void Sheet::PruneLines()
{
    std::erase_if(rows, [](const auto &entry) { return entry.second.IsDefault(); });
    std::erase_if(cols, [](const auto &entry) { return entry.second.IsDefault(); });
}
