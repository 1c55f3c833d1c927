// Sections: operands and conversions, operators, the function table,
// EvaluateFormula. Unknown functions and names give #NAME?, a reference lost
// by a deletion #REF!, a division by zero #DIV/0!, a text where a number
// is needed #VALUE!; an error in an argument passes through.
#include "outside/workbook/formula_eval.h"
#include "outside/workbook/number_format.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// An evaluated argument: a value, or a block of cells not yet read.
struct Operand {
    bool isRange = false;
    uint32_t sheet = 0;
    CellRange range;
    CellValue value;
};

struct Context {
    FormulaEnv &env;
    uint32_t ownSheet;
    int nameDepth = 0;
};

Operand Eval(const FormulaNode &n, Context &ctx);

CellValue Err(ErrorCode e) { return CellValue::Error(e); }

CellValue Scalar(const Operand &op, Context &ctx)
{
    if (!op.isRange)
        return op.value;
    if (op.range.r1 == op.range.r2 && op.range.c1 == op.range.c2)
        return ctx.env.CellAt(op.sheet, op.range.r1, op.range.c1);
    return Err(ErrorCode::VALUE);
}

// Number of a value; false with err set when it has none.
bool ToNumber(const CellValue &v, double &out, CellValue &err)
{
    switch (v.kind) {
    case ValueKind::EMPTY: out = 0; return true;
    case ValueKind::NUMBER:
    case ValueKind::LOGICAL: out = v.number; return true;
    case ValueKind::TEXT:
        if (ParseNumberText(v.text, out) || ParseDateText(v.text, out))
            return true;
        err = Err(ErrorCode::VALUE);
        return false;
    case ValueKind::ERROR: err = v; return false;
    }
    return false;
}

bool ToText(const CellValue &v, std::string &out, CellValue &err)
{
    if (v.IsError()) {
        err = v;
        return false;
    }
    out = ValueText(v);
    return true;
}

bool ToBool(const CellValue &v, bool &out, CellValue &err)
{
    switch (v.kind) {
    case ValueKind::EMPTY: out = false; return true;
    case ValueKind::NUMBER:
    case ValueKind::LOGICAL: out = v.number != 0; return true;
    case ValueKind::TEXT:
        if (strcasecmp(v.text.c_str(), "TRUE") == 0 || strcasecmp(v.text.c_str(), "FALSE") == 0) {
            out = strcasecmp(v.text.c_str(), "TRUE") == 0;
            return true;
        }
        err = Err(ErrorCode::VALUE);
        return false;
    case ValueKind::ERROR: err = v; return false;
    }
    return false;
}

CellValue NumberResult(double v)
{
    return std::isfinite(v) ? CellValue::Number(v) : Err(ErrorCode::NUM);
}

// Order of values of different kinds: numbers, texts, logicals.
int KindRank(const CellValue &v)
{
    return v.kind == ValueKind::TEXT ? 1 : v.kind == ValueKind::LOGICAL ? 2 : 0;
}

int Compare(CellValue a, CellValue b)
{
    if (a.IsEmpty())
        a = b.kind == ValueKind::TEXT ? CellValue::Text("") : b.kind == ValueKind::LOGICAL ? CellValue::Logical(false) : CellValue::Number(0);
    if (b.IsEmpty())
        b = a.kind == ValueKind::TEXT ? CellValue::Text("") : a.kind == ValueKind::LOGICAL ? CellValue::Logical(false) : CellValue::Number(0);
    if (KindRank(a) != KindRank(b))
        return KindRank(a) < KindRank(b) ? -1 : 1;
    if (a.kind == ValueKind::TEXT) {
        const int c = strcasecmp(a.text.c_str(), b.text.c_str());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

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
    switch (op[0]) {
    case '+': return NumberResult(x + y);
    case '-': return NumberResult(x - y);
    case '*': return NumberResult(x * y);
    case '/': return y == 0 ? Err(ErrorCode::DIV0) : NumberResult(x / y);
    case '^': return NumberResult(std::pow(x, y));
    }
    return Err(ErrorCode::VALUE);
}

// ---- the function table ----

using Args = std::vector<Operand>;
using Function = CellValue (*)(const Args &, Context &);

// Walks the values of the arguments: cells of ranges (empty ones skipped)
// with inRange set, direct values with inRange clear. f returns false to stop.
template <typename F>
void EachValue(const Args &args, Context &ctx, F &&f)
{
    bool go = true;
    for (const Operand &op : args) {
        if (!go)
            return;
        if (op.isRange)
            ctx.env.ForEachValue(op.sheet, op.range, [&](const CellValue &v) {
                if (go)
                    go = f(v, true);
            });
        else
            go = f(op.value, false);
    }
}

// SUM, AVERAGE, MIN, MAX: numbers of ranges, and direct arguments converted.
template <typename Fold>
CellValue Aggregate(const Args &args, Context &ctx, Fold &&fold, int &count)
{
    CellValue err;
    count = 0;
    EachValue(args, ctx, [&](const CellValue &v, bool inRange) {
        double x;
        if (v.IsError()) {
            err = v;
            return false;
        }
        if (inRange && v.kind != ValueKind::NUMBER)
            return true;
        if (!ToNumber(v, x, err))
            return false;
        fold(x);
        ++count;
        return true;
    });
    return err;
}

CellValue FnSum(const Args &a, Context &c)
{
    double s = 0;
    int n;
    const CellValue err = Aggregate(a, c, [&](double x) { s += x; }, n);
    return err.IsError() ? err : NumberResult(s);
}
CellValue FnAverage(const Args &a, Context &c)
{
    double s = 0;
    int n;
    const CellValue err = Aggregate(a, c, [&](double x) { s += x; }, n);
    return err.IsError() ? err : n == 0 ? Err(ErrorCode::DIV0) : NumberResult(s / n);
}
CellValue FnMin(const Args &a, Context &c)
{
    double m = HUGE_VAL;
    int n;
    const CellValue err = Aggregate(a, c, [&](double x) { m = std::min(m, x); }, n);
    return err.IsError() ? err : CellValue::Number(n ? m : 0);
}
CellValue FnMax(const Args &a, Context &c)
{
    double m = -HUGE_VAL;
    int n;
    const CellValue err = Aggregate(a, c, [&](double x) { m = std::max(m, x); }, n);
    return err.IsError() ? err : CellValue::Number(n ? m : 0);
}
CellValue FnCount(const Args &a, Context &c)
{
    int n = 0;
    EachValue(a, c, [&](const CellValue &v, bool) {
        n += v.kind == ValueKind::NUMBER;
        return true;
    });
    return CellValue::Number(n);
}
CellValue FnCountA(const Args &a, Context &c)
{
    int n = 0;
    EachValue(a, c, [&](const CellValue &v, bool) {
        n += !v.IsEmpty();
        return true;
    });
    return CellValue::Number(n);
}

// AND, OR: logicals and numbers of ranges (texts skipped), direct ones converted.
CellValue Logic(const Args &a, Context &c, bool isAnd)
{
    CellValue err;
    bool result = isAnd, any = false;
    EachValue(a, c, [&](const CellValue &v, bool inRange) {
        if (inRange && v.kind == ValueKind::TEXT)
            return true;
        bool b;
        if (!ToBool(v, b, err))
            return false;
        any = true;
        result = isAnd ? (result && b) : (result || b);
        return true;
    });
    if (err.IsError())
        return err;
    return any ? CellValue::Logical(result) : Err(ErrorCode::VALUE);
}
CellValue FnAnd(const Args &a, Context &c) { return Logic(a, c, true); }
CellValue FnOr(const Args &a, Context &c) { return Logic(a, c, false); }

CellValue FnNot(const Args &a, Context &c)
{
    CellValue err;
    bool b;
    return ToBool(Scalar(a[0], c), b, err) ? CellValue::Logical(!b) : err;
}
CellValue FnTrue(const Args &, Context &) { return CellValue::Logical(true); }
CellValue FnFalse(const Args &, Context &) { return CellValue::Logical(false); }

CellValue FnIsNumber(const Args &a, Context &c) { return CellValue::Logical(Scalar(a[0], c).kind == ValueKind::NUMBER); }
CellValue FnIsText(const Args &a, Context &c) { return CellValue::Logical(Scalar(a[0], c).kind == ValueKind::TEXT); }
CellValue FnIsBlank(const Args &a, Context &c) { return CellValue::Logical(Scalar(a[0], c).IsEmpty()); }
CellValue FnIsError(const Args &a, Context &c) { return CellValue::Logical(Scalar(a[0], c).IsError()); }

// The numbers of the arguments, or the first error.
bool Numbers(const Args &a, Context &c, double *out, CellValue &err)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!ToNumber(Scalar(a[i], c), out[i], err))
            return false;
    return true;
}

CellValue FnValue(const Args &a, Context &c)
{
    const CellValue v = Scalar(a[0], c);
    if (v.kind == ValueKind::LOGICAL)
        return Err(ErrorCode::VALUE);
    double x;
    CellValue err;
    return ToNumber(v, x, err) ? CellValue::Number(x) : err;
}
CellValue FnInt(const Args &a, Context &c)
{
    double x[1];
    CellValue err;
    return Numbers(a, c, x, err) ? NumberResult(std::floor(x[0])) : err;
}
CellValue FnAbs(const Args &a, Context &c)
{
    double x[1];
    CellValue err;
    return Numbers(a, c, x, err) ? NumberResult(std::fabs(x[0])) : err;
}
CellValue FnRound(const Args &a, Context &c)
{
    double x[2];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    const double p = std::pow(10.0, std::trunc(x[1]));
    // Half away from zero, after removing binary noise (2.675 -> 2.68).
    const double scaled = std::stod(GeneralNumberText(std::fabs(x[0]) * p));
    return NumberResult(std::copysign(std::floor(scaled + 0.5) / p, x[0]));
}
CellValue FnMod(const Args &a, Context &c)
{
    double x[2];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    if (x[1] == 0)
        return Err(ErrorCode::DIV0);
    return NumberResult(x[0] - x[1] * std::floor(x[0] / x[1]));
}
CellValue FnDateValue(const Args &a, Context &c)
{
    const CellValue v = Scalar(a[0], c);
    if (v.IsError())
        return v;
    double serial;
    if (v.kind != ValueKind::TEXT || !ParseDateText(v.text, serial))
        return Err(ErrorCode::VALUE);
    return CellValue::Number(std::floor(serial));
}

// Texts of the arguments, or the first error.
bool Texts(const Args &a, Context &c, std::string *out, CellValue &err)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!ToText(Scalar(a[i], c), out[i], err))
            return false;
    return true;
}
// An optional count argument at index i (default def), never negative.
bool CountArg(const Args &a, Context &c, size_t i, double def, size_t &out, CellValue &err)
{
    double x = def;
    if (i < a.size() && !ToNumber(Scalar(a[i], c), x, err))
        return false;
    if (x < 0) {
        err = Err(ErrorCode::VALUE);
        return false;
    }
    out = static_cast<size_t>(std::min(x, 1e9));
    return true;
}

CellValue FnLen(const Args &a, Context &c)
{
    std::string t[1];
    CellValue err;
    return Texts(a, c, t, err) ? CellValue::Number(static_cast<double>(t[0].size())) : err;
}
CellValue FnLeft(const Args &a, Context &c)
{
    std::string t[1];
    CellValue err;
    size_t n;
    if (!Texts({a[0]}, c, t, err) || !CountArg(a, c, 1, 1, n, err))
        return err;
    return CellValue::Text(t[0].substr(0, n));
}
CellValue FnRight(const Args &a, Context &c)
{
    std::string t[1];
    CellValue err;
    size_t n;
    if (!Texts({a[0]}, c, t, err) || !CountArg(a, c, 1, 1, n, err))
        return err;
    return CellValue::Text(n >= t[0].size() ? t[0] : t[0].substr(t[0].size() - n));
}
CellValue FnMid(const Args &a, Context &c)
{
    std::string t[1];
    CellValue err;
    size_t start, n;
    if (!Texts({a[0]}, c, t, err) || !CountArg(a, c, 1, 1, start, err) || !CountArg(a, c, 2, 0, n, err))
        return err;
    if (start < 1)
        return Err(ErrorCode::VALUE);
    return CellValue::Text(start > t[0].size() ? "" : t[0].substr(start - 1, n));
}
CellValue CaseMap(const Args &a, Context &c, int (*f)(int))
{
    std::string t[1];
    CellValue err;
    if (!Texts(a, c, t, err))
        return err;
    for (char &ch : t[0])
        ch = static_cast<char>(f(static_cast<unsigned char>(ch)));
    return CellValue::Text(t[0]);
}
CellValue FnUpper(const Args &a, Context &c) { return CaseMap(a, c, ::toupper); }
CellValue FnLower(const Args &a, Context &c) { return CaseMap(a, c, ::tolower); }
CellValue FnTrim(const Args &a, Context &c)
{
    std::string t[1];
    CellValue err;
    if (!Texts(a, c, t, err))
        return err;
    std::string out;
    for (char ch : t[0]) {
        if (ch == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += ch;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return CellValue::Text(out);
}
CellValue FnConcatenate(const Args &a, Context &c)
{
    std::string out;
    for (const Operand &op : a) {
        std::string t;
        CellValue err;
        if (!ToText(Scalar(op, c), t, err))
            return err;
        out += t;
    }
    return CellValue::Text(out);
}

struct FunctionInfo {
    Function fn;
    int minArgs;
    int maxArgs;
};

// IF is not here: it evaluates only the branch it takes.
const std::map<std::string, FunctionInfo> &Table()
{
    static const std::map<std::string, FunctionInfo> table = {
        {"ABS", {FnAbs, 1, 1}},         {"AND", {FnAnd, 1, 30}},         {"AVERAGE", {FnAverage, 1, 30}},
        {"CONCATENATE", {FnConcatenate, 1, 30}}, {"COUNT", {FnCount, 1, 30}}, {"COUNTA", {FnCountA, 1, 30}},
        {"DATEVALUE", {FnDateValue, 1, 1}}, {"FALSE", {FnFalse, 0, 0}}, {"INT", {FnInt, 1, 1}},
        {"ISBLANK", {FnIsBlank, 1, 1}}, {"ISERROR", {FnIsError, 1, 1}}, {"ISNUMBER", {FnIsNumber, 1, 1}},
        {"ISTEXT", {FnIsText, 1, 1}},   {"LEFT", {FnLeft, 1, 2}},        {"LEN", {FnLen, 1, 1}},
        {"LOWER", {FnLower, 1, 1}},     {"MAX", {FnMax, 1, 30}},         {"MID", {FnMid, 3, 3}},
        {"MIN", {FnMin, 1, 30}},        {"MOD", {FnMod, 2, 2}},          {"NOT", {FnNot, 1, 1}},
        {"OR", {FnOr, 1, 30}},          {"RIGHT", {FnRight, 1, 2}},      {"ROUND", {FnRound, 2, 2}},
        {"SUM", {FnSum, 1, 30}},        {"TRIM", {FnTrim, 1, 1}},        {"TRUE", {FnTrue, 0, 0}},
        {"UPPER", {FnUpper, 1, 1}},     {"VALUE", {FnValue, 1, 1}},
    };
    return table;
}

Operand Value(CellValue v)
{
    Operand op;
    op.value = std::move(v);
    return op;
}

Operand Call(const FormulaNode &n, Context &ctx)
{
    if (n.text == "IF") {
        if (n.args.size() < 2 || n.args.size() > 3)
            return Value(Err(ErrorCode::VALUE));
        CellValue err;
        bool cond;
        if (!ToBool(Scalar(Eval(n.args[0], ctx), ctx), cond, err))
            return Value(err);
        if (cond)
            return Eval(n.args[1], ctx);
        return n.args.size() == 3 ? Eval(n.args[2], ctx) : Value(CellValue::Logical(false));
    }
    const auto it = Table().find(n.text);
    if (it == Table().end())
        return Value(Err(ErrorCode::NAME));
    const int count = static_cast<int>(n.args.size());
    if (count < it->second.minArgs || count > it->second.maxArgs)
        return Value(Err(ErrorCode::VALUE));
    Args args;
    args.reserve(n.args.size());
    for (const FormulaNode &arg : n.args)
        args.push_back(Eval(arg, ctx));
    return Value(it->second.fn(args, ctx));
}

Operand Eval(const FormulaNode &n, Context &ctx)
{
    switch (n.kind) {
    case NodeKind::NUMBER: return Value(CellValue::Number(n.number));
    case NodeKind::TEXT: return Value(CellValue::Text(n.text));
    case NodeKind::LOGICAL: return Value(CellValue::Logical(n.number != 0));
    case NodeKind::ERROR: return Value(Err(n.error));
    case NodeKind::REF:
    case NodeKind::RANGE: {
        Operand op;
        op.isRange = true;
        op.sheet = n.sheet ? n.sheet : ctx.ownSheet;
        const RefPart &b = n.kind == NodeKind::REF ? n.a : n.b;
        op.range = CellRange{std::min(n.a.row, b.row), std::min(n.a.col, b.col), std::max(n.a.row, b.row), std::max(n.a.col, b.col)};
        return op;
    }
    case NodeKind::NAME: {
        const FormulaNode *def = ctx.env.DefinedName(n.text);
        if (!def || ctx.nameDepth > 16)
            return Value(Err(ErrorCode::NAME));
        ++ctx.nameDepth;
        Operand op = Eval(*def, ctx);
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
            return Value(err);
        return Value(CellValue::Number(n.kind == NodeKind::PERCENT ? x / 100 : n.text == "-" ? -x : x));
    }
    case NodeKind::BINARY:
        return Value(Binary(n.text, Scalar(Eval(n.args[0], ctx), ctx), Scalar(Eval(n.args[1], ctx), ctx)));
    }
    return Value(Err(ErrorCode::VALUE));
}

} // namespace

CellValue EvaluateFormula(const FormulaNode &node, uint32_t ownSheet, FormulaEnv &env)
{
    Context ctx{env, ownSheet};
    CellValue v = Scalar(Eval(node, ctx), ctx);
    if (v.IsEmpty())
        v = CellValue::Number(0); // a formula pointing at an empty cell shows 0
    return v;
}

std::vector<std::string> FunctionNames()
{
    std::vector<std::string> names{"IF"};
    for (const auto &entry : Table())
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}
