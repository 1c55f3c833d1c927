// Evaluation of formula trees. The evaluator reads other cells' current
// values through a FormulaEnv; the recalculation puts the cells in an order
// in which every cell's inputs are computed before it.
#pragma once
#include "outside/workbook/formula_node.h"
#include <functional>
#include <string>
#include <vector>

class FormulaEnv {
public:
    virtual ~FormulaEnv() = default;
    virtual CellValue CellAt(uint32_t sheet, int row, int col) = 0;
    // Calls f for every cell of the range that is not empty, row by row.
    virtual void ForEachCell(uint32_t sheet, const CellRange &range,
                             const std::function<void(int row, int col, const CellValue &)> &f) = 0;
    void ForEachValue(uint32_t sheet, const CellRange &range, const std::function<void(const CellValue &)> &f)
    {
        ForEachCell(sheet, range, [&](int, int, const CellValue &v) { f(v); });
    }
    // The id of the sheet of that name (any letter case), 0 when none.
    virtual uint32_t SheetIdByName(const std::string &name) = 0;
    // The expression of a defined name, or null; its references name their sheets.
    virtual const FormulaNode *DefinedName(const std::string &name) = 0;
};

// row and col name the formula's own cell (ROW() and COLUMN() read them).
CellValue EvaluateFormula(const FormulaNode &node, uint32_t ownSheet, FormulaEnv &env, int row = 0, int col = 0);
// True when the formula calls a function whose value can change without any
// cell it names changing (TODAY, NOW, RAND, INDIRECT, OFFSET).
bool IsVolatileFormula(const FormulaNode &node);

// True when the formula calls a function that does not evaluate here (one
// of a newer program, "_xlfn.CONCAT"): it would give #NAME?.
bool CallsUnknownFunction(const FormulaNode &node);

// The names of the functions that evaluate, in alphabetical order.
std::vector<std::string> FunctionNames();
