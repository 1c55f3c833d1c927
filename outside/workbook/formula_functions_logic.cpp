// Logical (AND, OR, NOT, TRUE, FALSE; IF is evaluated with the calls, as it
// takes one branch only) and Information (the IS functions, TYPE, N, NA).
#include "outside/workbook/formula_functions.h"

namespace {

// AND, OR: logicals and numbers of ranges (texts skipped), direct ones converted.
CellValue Logic(const Args &a, EvalContext &c, bool isAnd)
{
    CellValue err;
    // The starting value is the one that changes nothing, TRUE for AND and FALSE for OR; any
    // records whether a value was used at all.
    bool result = isAnd, any = false;
    EachValue(a, c, [&](const CellValue &v, bool inRange) {
        // Skipped before any is set, so a range holding only texts counts as having no values. A
        // text given directly goes on to ToBool.
        if (inRange && v.kind == ValueKind::TEXT)
            return true;
        bool b;
        // A value that does not convert leaves its error in err, which takes precedence over the
        // result below.
        if (!ToBool(v, b, err))
            return false;
        any = true;
        // A decided result does not end the walk, so a value further on that fails to convert
        // still turns the answer into an error.
        result = isAnd ? (result && b) : (result || b);
        return true;
    });
    if (err.IsError())
        return err;
    // With nothing to combine, the starting value must not pass for an answer.
    return any ? CellValue::Logical(result) : Err(ErrorCode::VALUE);
}
CellValue FnAnd(const Args &a, EvalContext &c) { return Logic(a, c, true); }
CellValue FnOr(const Args &a, EvalContext &c) { return Logic(a, c, false); }
CellValue FnNot(const Args &a, EvalContext &c)
{
    CellValue err;
    bool b;
    // On failure ToBool has filled err, which becomes the result.
    return ToBool(Scalar(a[0], c), b, err) ? CellValue::Logical(!b) : err;
}
CellValue FnTrue(const Args &, EvalContext &) { return CellValue::Logical(true); }
CellValue FnFalse(const Args &, EvalContext &) { return CellValue::Logical(false); }

// Hands the value to test even when it is an error, rather than passing the error on, so the IS
// functions built on it answer with a logical. test is a plain function pointer, so the lambdas
// cannot capture anything.
CellValue Is(const Args &a, EvalContext &c, bool (*test)(const CellValue &))
{
    return CellValue::Logical(test(Scalar(a[0], c)));
}
CellValue FnIsBlank(const Args &a, EvalContext &c) { return Is(a, c, [](const CellValue &v) { return v.IsEmpty(); }); }
CellValue FnIsError(const Args &a, EvalContext &c) { return Is(a, c, [](const CellValue &v) { return v.IsError(); }); }
// ISERR and ISNA split the errors between them: NA belongs to ISNA alone, while ISERROR accepts
// both groups.
CellValue FnIsErr(const Args &a, EvalContext &c)
{
    return Is(a, c, [](const CellValue &v) { return v.IsError() && v.error != ErrorCode::NA; });
}
CellValue FnIsNa(const Args &a, EvalContext &c)
{
    return Is(a, c, [](const CellValue &v) { return v.IsError() && v.error == ErrorCode::NA; });
}
CellValue FnIsLogical(const Args &a, EvalContext &c) { return Is(a, c, [](const CellValue &v) { return v.kind == ValueKind::LOGICAL; }); }
CellValue FnIsNumber(const Args &a, EvalContext &c) { return Is(a, c, [](const CellValue &v) { return v.kind == ValueKind::NUMBER; }); }
CellValue FnIsText(const Args &a, EvalContext &c) { return Is(a, c, [](const CellValue &v) { return v.kind == ValueKind::TEXT; }); }
// The exact opposite of ISTEXT, so empty cells and errors give TRUE too.
CellValue FnIsNonText(const Args &a, EvalContext &c) { return Is(a, c, [](const CellValue &v) { return v.kind != ValueKind::TEXT; }); }
// Looks at the argument itself and not at its value, so the content of the cells plays no part.
CellValue FnIsRef(const Args &a, EvalContext &) { return CellValue::Logical(a[0].isRange); }

CellValue FnErrorType(const Args &a, EvalContext &c)
{
    const CellValue v = Scalar(a[0], c);
    // No error to number is itself answered with NA, so a formula can tell it from the codes 2 to
    // 7.
    if (!v.IsError())
        return Err(ErrorCode::NA);
    switch (v.error) {
    case ErrorCode::DIV0: return CellValue::Number(2);
    case ErrorCode::VALUE: return CellValue::Number(3);
    case ErrorCode::REF: return CellValue::Number(4);
    case ErrorCode::NAME: return CellValue::Number(5);
    case ErrorCode::NUM: return CellValue::Number(6);
    case ErrorCode::NA: return CellValue::Number(7);
    // Carries no number and falls through to the NA below.
    case ErrorCode::NONE: break;
    }
    return Err(ErrorCode::NA);
}

// N: numbers stay, TRUE is 1, anything else 0; errors pass. A block gives its first cell.
CellValue FnN(const Args &a, EvalContext &c)
{
    // The arguments are const, so a copy is narrowed to its top left cell: B2:D9 becomes B2:B2.
    // This must come before Scalar, which is to see one cell only.
    Operand first = a[0];
    first.range.r2 = first.range.r1;
    first.range.c2 = first.range.c1;
    const CellValue v = Scalar(first, c);
    if (v.IsError())
        return v;
    // A logical keeps its 1 or 0 in number too, so both kinds are read from the same field.
    return CellValue::Number(v.kind == ValueKind::NUMBER || v.kind == ValueKind::LOGICAL ? v.number : 0);
}
CellValue FnNa(const Args &, EvalContext &) { return Err(ErrorCode::NA); }

// TYPE: 1 number (and empty), 2 text, 4 logical, 16 error, 64 a block of cells.
CellValue FnType(const Args &a, EvalContext &c)
{
    // Tested before a single value is asked for, since the answer depends on the shape alone. A
    // range of one cell goes on and is judged by its content.
    if (a[0].isRange && (a[0].range.Rows() > 1 || a[0].range.Cols() > 1))
        return CellValue::Number(64);
    // An error is not passed on here but reported as type 16.
    const CellValue v = Scalar(a[0], c);
    switch (v.kind) {
    case ValueKind::TEXT: return CellValue::Number(2);
    case ValueKind::LOGICAL: return CellValue::Number(4);
    case ValueKind::ERROR: return CellValue::Number(16);
    // Empty cells share the answer of numbers, after the switch.
    case ValueKind::EMPTY:
    case ValueKind::NUMBER: break;
    }
    return CellValue::Number(1);
}

} // namespace

// The counts matter to the code above: functions with a minimum of 1 read a[0] without looking at
// the size, and those with 0 and 0 ignore their arguments.
void AddLogicalFunctions(FunctionTable &t)
{
    t["AND"] = {FnAnd, nullptr, 1, 30};
    t["ERROR.TYPE"] = {FnErrorType, nullptr, 1, 1};
    t["FALSE"] = {FnFalse, nullptr, 0, 0};
    t["ISBLANK"] = {FnIsBlank, nullptr, 1, 1};
    t["ISERR"] = {FnIsErr, nullptr, 1, 1};
    t["ISERROR"] = {FnIsError, nullptr, 1, 1};
    t["ISLOGICAL"] = {FnIsLogical, nullptr, 1, 1};
    t["ISNA"] = {FnIsNa, nullptr, 1, 1};
    t["ISNONTEXT"] = {FnIsNonText, nullptr, 1, 1};
    t["ISNUMBER"] = {FnIsNumber, nullptr, 1, 1};
    t["ISREF"] = {FnIsRef, nullptr, 1, 1};
    t["ISTEXT"] = {FnIsText, nullptr, 1, 1};
    t["N"] = {FnN, nullptr, 1, 1};
    t["NA"] = {FnNa, nullptr, 0, 0};
    t["NOT"] = {FnNot, nullptr, 1, 1};
    t["OR"] = {FnOr, nullptr, 1, 30};
    t["TRUE"] = {FnTrue, nullptr, 0, 0};
    t["TYPE"] = {FnType, nullptr, 1, 1};
}
