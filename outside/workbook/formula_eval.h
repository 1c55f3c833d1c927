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
    // Calls f for every cell of the range that is not empty.
    virtual void ForEachValue(uint32_t sheet, const CellRange &range, const std::function<void(const CellValue &)> &f) = 0;
    // The expression of a defined name, or null; its references name their sheets.
    virtual const FormulaNode *DefinedName(const std::string &name) = 0;
};

CellValue EvaluateFormula(const FormulaNode &node, uint32_t ownSheet, FormulaEnv &env);

// The names of the functions that evaluate, in alphabetical order.
std::vector<std::string> FunctionNames();
