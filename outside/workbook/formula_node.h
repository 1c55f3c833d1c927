// Formulas as trees. A reference keeps the row and column it points at (not
// offsets) and which parts are absolute; "own sheet" references carry sheet
// id 0, others the id of their sheet, so renaming a sheet keeps them valid.
#pragma once
#include "outside/workbook/cell_value.h"
#include "outside/workbook/wb_types.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class NodeKind : uint8_t {
    NUMBER, TEXT, LOGICAL, ERROR, // constants (ERROR also stands for a lost reference)
    REF, RANGE,                   // a cell, a block of cells
    NAME,                         // a defined name
    FUNC,                         // a function call: name in text, arguments in args
    UNARY, BINARY, PERCENT,       // operators: op in text
    PAREN,                        // parentheses as typed, one argument
    MISSING,                      // an argument left out: "PMT(r,n,pv,,1)"
};

struct RefPart {
    int row = 1;
    int col = 1;
    bool absRow = false;
    bool absCol = false;
    friend bool operator==(const RefPart &, const RefPart &) = default;
};

struct FormulaNode {
    NodeKind kind = NodeKind::NUMBER;
    double number = 0;
    std::string text;          // TEXT value, NAME and FUNC name (upper case), operator
    ErrorCode error = ErrorCode::NONE;
    uint32_t sheet = 0;        // REF/RANGE: 0 = the formula's own sheet
    bool wholeCols = false;    // RANGE written as "$D:$D"
    bool wholeRows = false;    // RANGE written as "$5:$5"
    RefPart a, b;              // REF uses a; RANGE a..b
    std::vector<FormulaNode> args;
};

using FormulaPtr = std::shared_ptr<const FormulaNode>;

// What parsing and printing need to know of the book: sheet ids and names.
class SheetNameResolver {
public:
    virtual ~SheetNameResolver() = default;
    virtual uint32_t SheetIdByName(const std::string &name) const = 0; // 0 when unknown
    virtual std::string SheetNameById(uint32_t id) const = 0;
};

// Parses a formula (with or without a leading "="); throws WorkbookError on
// a syntax error. Unknown functions and names parse and evaluate to #NAME?,
// a reference to an unknown sheet parses as #REF!.
FormulaNode ParseFormula(const std::string &text, const SheetNameResolver &sheets);
// The formula's text without "=", function names in upper case.
std::string PrintFormula(const FormulaNode &node, const SheetNameResolver &sheets);
