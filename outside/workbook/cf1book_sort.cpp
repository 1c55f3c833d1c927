// CF1Book: sorting a range by rows or by columns on key columns (rows).
// Order: numbers, then texts (ignoring letter case), logicals, errors;
// empty keys always last. Equal keys keep their order.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/cell_block.h"
#include "outside/workbook/formula_adjust.h"
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Gives each kind its place in the sort order; the lower rank comes first when kinds differ.
int Rank(const CellValue &v)
{
    switch (v.kind) {
    case ValueKind::NUMBER: return 0;
    case ValueKind::TEXT: return 1;
    case ValueKind::LOGICAL: return 2;
    case ValueKind::ERROR: return 3;
    case ValueKind::EMPTY: break;
    }
    return 4;
}

// <0, 0, >0 for ascending order; empties are handled by the caller.
int CompareKey(const CellValue &a, const CellValue &b)
{
    // Different kinds are never compared by value, so any number sorts before any text.
    if (Rank(a) != Rank(b))
        return Rank(a) - Rank(b);
    if (a.kind == ValueKind::TEXT)
        return strcasecmp(a.text.c_str(), b.text.c_str());
    if (a.kind == ValueKind::ERROR)
        return static_cast<int>(a.error) - static_cast<int>(b.error);
    // Logicals come through here too and are compared by their number field.
    return CompareNumbers(a.number, b.number);
}

} // namespace

void CF1Book::Sort(int r1, int c1, int r2, int c2, bool byRows, int key1, int key2, int key3)
{
    std::vector<int> keys;
    for (int k : {key1, key2, key3}) {
        // The first 0 ends the list, so keys 2, 0, 3 sort by 2 alone.
        if (k == 0)
            break;
        keys.push_back(k);
    }
    SortByKeys(r1, c1, r2, c2, byRows, keys);
}

void CF1Book::SortByKeys(int r1, int c1, int r2, int c2, bool byRows, const std::vector<int> &keys)
{
    const CellRange range = MakeRange(r1, c1, r2, c2);
    // Keys are row or column numbers of the sheet, not offsets in the range, and a negative key
    // sorts in descending order. Sorting columns 2 to 4 by rows accepts 2 to 4 and -2 to -4. A bad
    // key throws before any cell moves.
    const int lo = byRows ? range.c1 : range.r1, hi = byRows ? range.c2 : range.r2;
    for (int k : keys)
        if (k == 0 || std::abs(k) < lo || std::abs(k) > hi)
            throw WorkbookError("sort key " + std::to_string(k) + " lies outside the range");
    const int first = byRows ? range.r1 : range.c1;
    const int count = byRows ? range.Rows() : range.Cols();
    const int index = model.data.current;

    // The key values of every line, read once.
    std::vector<std::vector<CellValue>> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int k : keys) {
            const int line = first + i, key = std::abs(k);
            values[static_cast<size_t>(i)].push_back(byRows ? model.ValueAt(index, line, key) : model.ValueAt(index, key, line));
        }
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const CellValue &va = values[static_cast<size_t>(a)][k], &vb = values[static_cast<size_t>(b)][k];
            // Empties are settled before the sign of the key is applied. That keeps them last in
            // descending order as well.
            if (va.IsEmpty() != vb.IsEmpty())
                return vb.IsEmpty();
            const int c = CompareKey(va, vb) * (keys[k] < 0 ? -1 : 1);
            if (c != 0)
                return c < 0;
        }
        // Equal on every key: the stable sort then leaves both lines in their old order, and with
        // no keys at all nothing moves.
        return false;
    });

    // Move the cells line by line; formulas move like copies.
    Sheet &sheet = Cur();
    const CellBlock before = TakeBlock(model, index, range);
    std::vector<int> newPlace(static_cast<size_t>(count));
    // Turns the result round: order tells which old line comes to a place, newPlace where an old
    // line goes. Keys 30, 10, 20 give order 1, 2, 0 and newPlace 2, 0, 1.
    for (int i = 0; i < count; ++i)
        newPlace[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    // Every old cell must go first, since a moved line may have gaps where another line had cells.
    // The contents are held in before by now.
    ForEachCellIn(sheet, range, [&](uint32_t key, const Cell &) { model.EraseCell(index, Sheet::KeyRow(key), Sheet::KeyCol(key)); });
    for (const CopiedCell &cc : before.cells) {
        const int oldOffset = byRows ? cc.dr : cc.dc;
        // The distance this line moves: in the example above the first line goes from 0 to 2, so
        // delta is 2.
        const int delta = newPlace[static_cast<size_t>(oldOffset)] - oldOffset;
        const int r = range.r1 + cc.dr + (byRows ? delta : 0), c = range.c1 + cc.dc + (byRows ? 0 : delta);
        Cell &cell = sheet.Touch(r, c);
        // The format is set even for cells without formula or value, so formatted blanks move with
        // their line.
        cell.format = model.data.formats.Intern(cc.format);
        if (cc.formula)
            model.SetFormula(index, r, c,
                             std::make_shared<const FormulaNode>(ShiftFormula(*cc.formula, byRows ? delta : 0, byRows ? 0 : delta)));
        else if (!cc.value.IsEmpty())
            model.SetConstant(index, r, c, cc.value);
    }
    Touch();
}
