// Rewriting the references of a formula: when it is copied to another cell
// (relative parts move with it) and when rows or columns are inserted into
// or deleted from a sheet it refers to (every part moves with its cells).
#pragma once
#include "outside/workbook/formula_node.h"

// Moves the relative parts of every reference by (dRow, dCol); a reference
// pushed off the sheet becomes #REF!.
FormulaNode ShiftFormula(const FormulaNode &node, int dRow, int dCol);

// A change of a sheet's layout: "count" lines inserted before line "at"
// (count > 0) or lines at..at-count-1 deleted (count < 0), rows when
// "rows" is set, else columns. Only the band of the other axis from bandLo
// to bandHi moves (the whole sheet for whole rows or columns).
struct LineShift {
    uint32_t sheet = 0;   // id of the changed sheet
    bool rows = true;
    int at = 1;
    int count = 0;
    int bandLo = 1;
    int bandHi = WB_MAX_COL;
};

// Applies the change to a formula that lives on sheet "ownSheet"; returns
// true when anything changed.
bool AdjustFormula(FormulaNode &node, uint32_t ownSheet, const LineShift &shift);

// Calls f(sheetId, range) for every reference of the formula, own-sheet
// references resolved to ownSheet.
template <typename F>
void ForEachReference(const FormulaNode &node, uint32_t ownSheet, F &&f)
{
    if (node.kind == NodeKind::REF || node.kind == NodeKind::RANGE) {
        const RefPart &b = node.kind == NodeKind::REF ? node.a : node.b;
        f(node.sheet ? node.sheet : ownSheet,
          CellRange{std::min(node.a.row, b.row), std::min(node.a.col, b.col), std::max(node.a.row, b.row),
                    std::max(node.a.col, b.col)});
    }
    for (const FormulaNode &arg : node.args)
        ForEachReference(arg, ownSheet, f);
}

// True when the formula names a defined name anywhere.
bool UsesNames(const FormulaNode &node);
