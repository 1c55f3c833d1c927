// Sections: operators, calls, EvaluateFormula. The functions themselves
// are in formula_functions_*.cpp, all named in one table (Functions()).
// Unknown functions and names give #NAME?, a reference lost by a deletion
// #REF!, a division by zero #DIV/0!, a text where a number is needed
// #VALUE!; an error in an argument passes through.
#include "outside/workbook/formula_eval.h"
#include "outside/workbook/formula_functions.h"
#include <algorithm>
#include <cmath>

namespace {

using Context = EvalContext;

// Declared ahead because Call and Eval call each other: a call evaluates its arguments, and those
// may be calls again.
Operand Eval(const FormulaNode &n, Context &ctx);

// Both operands arrive evaluated. When both are errors the left one is the result, and errors are
// returned before any conversion or comparison.
CellValue Binary(const std::string &op, const CellValue &a, const CellValue &b)
{
    if (a.IsError())
        return a;
    if (b.IsError())
        return b;
    CellValue err;
    if (op == "&") {
        std::string x, y;
        ToText(a, x, err);
        ToText(b, y, err);
        if (x.size() + y.size() > MAX_TEXT) // tested before the joined text is made
            return Err(ErrorCode::VALUE);
        return CellValue::Text(x + y);
    }
    if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
        const int c = Compare(a, b);
        const bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
        return CellValue::Logical(r);
    }
    double x, y;
    if (!ToNumber(a, x, err) || !ToNumber(b, y, err))
        return err;
    // One character is enough here, since the comparisons, some two characters long, have returned
    // above. Results that overflow or are undefined, such as a negative number to the power 0.5,
    // become #NUM! in NumberResult.
    switch (op[0]) {
    case '+': return NumberResult(x + y);
    case '-': return NumberResult(x - y);
    case '*': return NumberResult(x * y);
    // Tested before dividing, because the infinity would otherwise come out as #NUM!.
    case '/': return y == 0 ? Err(ErrorCode::DIV0) : NumberResult(x / y);
    case '^': return NumberResult(std::pow(x, y));
    }
    return Err(ErrorCode::VALUE);
}

Operand Call(const FormulaNode &n, Context &ctx)
{
    // IF comes before the table lookup because only the chosen branch may be evaluated; an error
    // in the other branch does not show. The branch is returned as an operand, so IF can also
    // yield a block of cells.
    if (n.text == "IF") {
        if (n.args.size() < 2 || n.args.size() > 3)
            return ValueOperand(Err(ErrorCode::VALUE));
        CellValue err;
        bool cond;
        if (!ToBool(Scalar(Eval(n.args[0], ctx), ctx), cond, err))
            return ValueOperand(err);
        if (cond)
            return Eval(n.args[1], ctx);
        return n.args.size() == 3 ? Eval(n.args[2], ctx) : ValueOperand(CellValue::Logical(false));
    }
    const auto it = Functions().find(n.text);
    if (it == Functions().end())
        return ValueOperand(Err(ErrorCode::NAME));
    const int count = static_cast<int>(n.args.size());
    // Checked before any argument is evaluated, so a function is entered only with a count within
    // its table limits and may index its required arguments without testing.
    if (count < it->second.minArgs || count > it->second.maxArgs)
        return ValueOperand(Err(ErrorCode::VALUE));
    Args args;
    args.reserve(n.args.size());
    for (const FormulaNode &arg : n.args)
        args.push_back(Eval(arg, ctx));
    // A function that can return a block is stored in ref and takes precedence; without it fn is
    // called, so a table entry must set one of the two.
    if (it->second.ref)
        return it->second.ref(args, ctx);
    return ValueOperand(it->second.fn(args, ctx));
}

Operand Eval(const FormulaNode &n, Context &ctx)
{
    switch (n.kind) {
    case NodeKind::NUMBER: return ValueOperand(CellValue::Number(n.number));
    case NodeKind::TEXT: return ValueOperand(CellValue::Text(n.text));
    case NodeKind::LOGICAL: return ValueOperand(CellValue::Logical(n.number != 0));
    case NodeKind::ERROR: return ValueOperand(Err(n.error));
    case NodeKind::MISSING: return ValueOperand(CellValue{}); // counts as 0, "" or FALSE
    case NodeKind::REF:
    case NodeKind::RANGE: {
        // The block is only described here, not read. Scalar or the called function fetches the
        // cells later, so a large range costs nothing until then.
        Operand op;
        op.isRange = true;
        op.sheet = n.sheet ? n.sheet : ctx.ownSheet;
        const RefPart &b = n.kind == NodeKind::REF ? n.a : n.b;
        // The corners may be stored in either order: B5:A1 becomes rows 1 to 5 and columns 1 to 2.
        op.range = CellRange{std::min(n.a.row, b.row), std::min(n.a.col, b.col), std::max(n.a.row, b.row), std::max(n.a.col, b.col)};
        return op;
    }
    case NodeKind::NAME: {
        const FormulaNode *def = ctx.env.DefinedName(n.text);
        // The depth limit ends names that are defined through themselves, which would otherwise
        // recurse without end. Seventeen nested names still evaluate, the next gives #NAME?.
        if (!def || ctx.nameDepth > 16)
            return ValueOperand(Err(ErrorCode::NAME));
        ++ctx.nameDepth;
        Operand op = Eval(*def, ctx);
        // Lowered again so that names side by side do not add up, only nested ones.
        --ctx.nameDepth;
        return op;
    }
    case NodeKind::FUNC: return Call(n, ctx);
    case NodeKind::PAREN: return Eval(n.args[0], ctx);
    case NodeKind::UNARY:
    case NodeKind::PERCENT: {
        const CellValue v = Scalar(Eval(n.args[0], ctx), ctx);
        double x;
        CellValue err;
        if (!ToNumber(v, x, err))
            return ValueOperand(err);
        // A sign other than "-" leaves the number as it is, but the operand has still been
        // converted, so text that is no number gives #VALUE! here too.
        return ValueOperand(CellValue::Number(n.kind == NodeKind::PERCENT ? x / 100 : n.text == "-" ? -x : x));
    }
    case NodeKind::BINARY:
        return ValueOperand(Binary(n.text, Scalar(Eval(n.args[0], ctx), ctx), Scalar(Eval(n.args[1], ctx), ctx)));
    }
    return ValueOperand(Err(ErrorCode::VALUE));
}

} // namespace

CellValue EvaluateFormula(const FormulaNode &node, uint32_t ownSheet, FormulaEnv &env, int row, int col)
{
    Context ctx{env, ownSheet, row, col};
    // The outermost result must be a single value: a formula that yields a block of several cells
    // gives #VALUE!.
    CellValue v = Scalar(Eval(node, ctx), ctx);
    if (v.IsEmpty())
        v = CellValue::Number(0); // a formula pointing at an empty cell shows 0
    return v;
}

std::vector<std::string> FunctionNames()
{
    std::vector<std::string> names{"IF"};
    for (const auto &entry : Functions())
        names.push_back(entry.first);
    // Needed because IF was put in front of the table's names.
    std::sort(names.begin(), names.end());
    return names;
}

bool CallsUnknownFunction(const FormulaNode &node)
{
    // IF is not in the table, so it must be excepted or each formula using it would count as
    // unknown.
    if (node.kind == NodeKind::FUNC && node.text != "IF" && Functions().find(node.text) == Functions().end())
        return true;
    return std::any_of(node.args.begin(), node.args.end(), [](const FormulaNode &a) { return CallsUnknownFunction(a); });
}

bool IsVolatileFormula(const FormulaNode &node)
{
    if (node.kind == NodeKind::FUNC) {
        const auto it = Functions().find(node.text);
        if (it != Functions().end() && it->second.isVolatile)
            return true;
    }
    return std::any_of(node.args.begin(), node.args.end(), [](const FormulaNode &a) { return IsVolatileFormula(a); });
}
