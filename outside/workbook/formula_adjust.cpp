/*
 * Rewrites the cell references inside formula trees. ShiftFormula returns a moved copy, while
 * AdjustFormula edits the tree in place and reports whether anything changed. Both walk the
 * arguments recursively and put a #REF! error node where a reference is lost. Rows and columns
 * share one piece of code through Line, the coordinate that moves, and Band, the one across it.
 */
#include "outside/workbook/formula_adjust.h"
#include <algorithm>

namespace {

FormulaNode LostReference()
{
    FormulaNode n;
    n.kind = NodeKind::ERROR;
    n.error = ErrorCode::REF;
    return n;
}

// An absolute part stays put, and so does an axis the reference does not use. The limits are
// tested on both axes even when only one moved.
bool ShiftPart(RefPart &p, int dRow, int dCol, bool rowUsed, bool colUsed)
{
    if (!p.absRow && rowUsed)
        p.row += dRow;
    if (!p.absCol && colUsed)
        p.col += dCol;
    return p.row >= 1 && p.row <= WB_MAX_ROW && p.col >= 1 && p.col <= WB_MAX_COL;
}

int &Line(RefPart &p, bool rows) { return rows ? p.row : p.col; }
int Band(const RefPart &p, bool rows) { return rows ? p.col : p.row; }

// One cell reference; false when it was deleted or pushed off the sheet.
bool AdjustCell(RefPart &p, const LineShift &s, bool &changed)
{
    const int band = Band(p, s.rows);
    if (band < s.bandLo || band > s.bandHi)
        return true;
    int &line = Line(p, s.rows);
    const int limit = s.rows ? WB_MAX_ROW : WB_MAX_COL;
    if (s.count > 0) {
        if (line >= s.at) {
            line += s.count;
            changed = true;
        }
        return line <= limit;
    }
    const int last = s.at - s.count - 1;
    if (line < s.at)
        return true;
    changed = true;
    if (line <= last)
        return false;
    line += s.count;
    return true;
}

// A range; false when all of it was deleted. A range only partly inside the
// band stays as it is.
bool AdjustRange(FormulaNode &n, const LineShift &s, bool &changed)
{
    const bool whole = s.rows ? n.wholeCols : n.wholeRows;
    if (whole)
        return true; // whole columns never move with row changes (and the reverse)
    const int bLo = std::min(Band(n.a, s.rows), Band(n.b, s.rows));
    const int bHi = std::max(Band(n.a, s.rows), Band(n.b, s.rows));
    if (bHi < s.bandLo || bLo > s.bandHi)
        return true;
    if (bLo < s.bandLo || bHi > s.bandHi)
        return true;
    int &lo = Line(n.a, s.rows);
    int &hi = Line(n.b, s.rows);
    // lo and hi refer into the node, so the swap puts the stored corners themselves in order; the
    // cases below rely on lo <= hi.
    if (lo > hi)
        std::swap(lo, hi);
    const int limit = s.rows ? WB_MAX_ROW : WB_MAX_COL;
    if (s.count > 0) {
        // Inserting at or above the first line moves the whole range, inserting further inside
        // only stretches it: two lines at 5 turn 3..8 into 3..10.
        if (lo >= s.at) {
            lo += s.count;
            changed = true;
        }
        if (hi >= s.at) {
            // The end is cut at the sheet's edge, so a range is lost only when its first line is
            // pushed off.
            hi = std::min(hi + s.count, limit);
            changed = true;
        }
        return lo <= limit;
    }
    const int first = s.at, last = s.at - s.count - 1, n_ = -s.count;
    if (hi < first)
        return true;
    changed = true;
    if (lo >= first && hi <= last)
        return false;
    // An end inside the deleted lines moves to the nearest surviving line. Deleting 4..6 turns
    // 2..5 into 2..3, 5..9 into 4..6 and 2..9 into 2..6.
    const int newLo = lo < first ? lo : (lo > last ? lo - n_ : first);
    const int newHi = hi > last ? hi - n_ : first - 1;
    lo = newLo;
    hi = newHi;
    return true;
}

} // namespace

FormulaNode ShiftFormula(const FormulaNode &node, int dRow, int dCol)
{
    FormulaNode n = node;
    if (n.kind == NodeKind::REF) {
        if (!ShiftPart(n.a, dRow, dCol, true, true))
            return LostReference();
    } else if (n.kind == NodeKind::RANGE) {
        // A range of whole columns has no meaningful rows, so its row numbers must not move, and
        // the same holds for the columns of whole rows.
        if (!ShiftPart(n.a, dRow, dCol, !n.wholeCols, !n.wholeRows) ||
            !ShiftPart(n.b, dRow, dCol, !n.wholeCols, !n.wholeRows))
            return LostReference();
    }
    for (FormulaNode &arg : n.args)
        arg = ShiftFormula(arg, dRow, dCol);
    return n;
}

bool AdjustFormula(FormulaNode &node, uint32_t ownSheet, const LineShift &shift)
{
    bool changed = false;
    // Sheet 0 in a node means the sheet the formula lives on.
    const uint32_t sheet = node.sheet ? node.sheet : ownSheet;
    if ((node.kind == NodeKind::REF || node.kind == NodeKind::RANGE) && sheet == shift.sheet) {
        const bool kept = node.kind == NodeKind::REF ? AdjustCell(node.a, shift, changed) : AdjustRange(node, shift, changed);
        if (!kept) {
            node = LostReference();
            return true;
        }
    }
    // The call stands on the right of |=, which does not short-circuit, so later arguments are
    // adjusted even after one has changed.
    for (FormulaNode &arg : node.args)
        changed |= AdjustFormula(arg, ownSheet, shift);
    return changed;
}

bool UsesNames(const FormulaNode &node)
{
    if (node.kind == NodeKind::NAME)
        return true;
    return std::any_of(node.args.begin(), node.args.end(), [](const FormulaNode &a) { return UsesNames(a); });
}
