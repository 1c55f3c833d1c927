// Sections: the function table, conversions of values, arguments, blocks of
// cells, criteria and wildcards.
#include "outside/workbook/formula_functions.h"
#include "outside/workbook/number_format.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

const FunctionTable &Functions()
{
    static const FunctionTable table = [] {
        FunctionTable t;
        AddMathFunctions(t);
        AddStatisticalFunctions(t);
        AddTextFunctions(t);
        AddDateFunctions(t);
        AddLogicalFunctions(t);
        AddLookupFunctions(t);
        AddFinancialFunctions(t);
        return t;
    }();
    return table;
}

// ---- conversions ----

Operand ValueOperand(CellValue v)
{
    Operand op;
    op.value = std::move(v);
    return op;
}

CellValue Scalar(const Operand &op, EvalContext &ctx)
{
    if (!op.isRange)
        return op.value;
    if (op.range.r1 == op.range.r2 && op.range.c1 == op.range.c2)
        return ctx.env.CellAt(op.sheet, op.range.r1, op.range.c1);
    return Err(ErrorCode::VALUE);
}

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
    return std::isfinite(v) ? CellValue::Number(v == 0 ? 0 : v) : Err(ErrorCode::NUM);
}

namespace {
int KindRank(const CellValue &v)
{
    return v.kind == ValueKind::TEXT ? 1 : v.kind == ValueKind::LOGICAL ? 2 : 0;
}
} // namespace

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

double Clean(double v)
{
    if (!std::isfinite(v) || v == 0)
        return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

double RoundTo(double x, double digits, int mode)
{
    digits = std::trunc(digits);
    if (digits > 15)
        return x;
    if (digits < -308)
        return 0;
    const double p = std::pow(10.0, digits);
    const double scaled = Clean(std::fabs(x) * p);
    const double whole = mode == 0 ? std::floor(scaled + 0.5) : mode > 0 ? std::ceil(scaled) : std::floor(scaled);
    return std::copysign(whole / p, x);
}

// ---- arguments ----

bool NumberArg(const Args &a, EvalContext &c, size_t i, double def, double &out, CellValue &err)
{
    out = def;
    return i >= a.size() || ToNumber(Scalar(a[i], c), out, err);
}

bool TextArg(const Args &a, EvalContext &c, size_t i, std::string &out, CellValue &err)
{
    out.clear();
    return i >= a.size() || ToText(Scalar(a[i], c), out, err);
}

bool BoolArg(const Args &a, EvalContext &c, size_t i, bool def, bool &out, CellValue &err)
{
    out = def;
    return i >= a.size() || ToBool(Scalar(a[i], c), out, err);
}

bool Numbers(const Args &a, EvalContext &c, double *out, CellValue &err)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!ToNumber(Scalar(a[i], c), out[i], err))
            return false;
    return true;
}

CellValue CollectNumbers(const Args &a, EvalContext &c, std::vector<double> &out)
{
    CellValue err;
    EachValue(a, c, [&](const CellValue &v, bool inRange) {
        if (v.IsError()) {
            err = v;
            return false;
        }
        if (inRange && v.kind != ValueKind::NUMBER)
            return true;
        double x;
        if (!ToNumber(v, x, err))
            return false;
        out.push_back(x);
        return true;
    });
    return err;
}

bool ReadGrid(const Operand &op, EvalContext &ctx, ValueGrid &out, CellValue &err)
{
    if (!op.isRange) {
        out.rows = out.cols = 1;
        out.cells.assign(1, op.value);
        return true;
    }
    constexpr size_t MAX_CELLS = size_t{1} << 21;
    const size_t count = static_cast<size_t>(op.range.Rows()) * static_cast<size_t>(op.range.Cols());
    if (count > MAX_CELLS) {
        err = Err(ErrorCode::VALUE);
        return false;
    }
    out.rows = op.range.Rows();
    out.cols = op.range.Cols();
    out.cells.assign(count, CellValue{});
    ctx.env.ForEachCell(op.sheet, op.range, [&](int r, int c, const CellValue &v) {
        out.cells[static_cast<size_t>(r - op.range.r1) * static_cast<size_t>(out.cols) + static_cast<size_t>(c - op.range.c1)] = v;
    });
    return true;
}

// ---- criteria and wildcards ----

namespace {

char Lower(char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); }

// Does pattern[p..] match text[t..] exactly to the end of the pattern; with
// whole, also to the end of text. Sets end to where the match ends in text.
bool MatchHere(const std::string &pat, size_t p, const std::string &text, size_t t, bool whole, size_t &end)
{
    while (p < pat.size()) {
        if (pat[p] == '*') {
            while (p < pat.size() && pat[p] == '*')
                ++p;
            if (p == pat.size()) {
                end = whole ? text.size() : t;
                return true;
            }
            for (size_t k = t; k <= text.size(); ++k)
                if (MatchHere(pat, p, text, k, whole, end))
                    return true;
            return false;
        }
        if (t >= text.size())
            return false;
        if (pat[p] == '?') {
            ++p;
            ++t;
            continue;
        }
        if (pat[p] == '~' && p + 1 < pat.size())
            ++p;
        if (Lower(pat[p]) != Lower(text[t]))
            return false;
        ++p;
        ++t;
    }
    end = t;
    return !whole || t == text.size();
}

} // namespace

size_t WildcardFind(const std::string &pattern, const std::string &text, size_t from, bool whole)
{
    size_t end;
    if (whole)
        return from == 0 && MatchHere(pattern, 0, text, 0, true, end) ? 0 : std::string::npos;
    for (size_t t = from; t <= text.size(); ++t)
        if (MatchHere(pattern, 0, text, t, false, end))
            return t;
    return std::string::npos;
}

Criterion::Criterion(const CellValue &criterion)
{
    if (criterion.kind != ValueKind::TEXT) {
        op = "=";
        operand = criterion.IsEmpty() ? CellValue::Number(0) : criterion;
        return;
    }
    const std::string &t = criterion.text;
    for (const char *o : {"<=", ">=", "<>", "=", "<", ">"})
        if (t.rfind(o, 0) == 0) {
            op = o;
            break;
        }
    const std::string rest = t.substr(op.size());
    if (op.empty())
        op = "=";
    double x;
    if (rest.empty())
        operand = CellValue{};
    else if (ParseNumberText(rest, x) || ParseDateText(rest, x))
        operand = CellValue::Number(x);
    else if (strcasecmp(rest.c_str(), "TRUE") == 0 || strcasecmp(rest.c_str(), "FALSE") == 0)
        operand = CellValue::Logical(strcasecmp(rest.c_str(), "TRUE") == 0);
    else if (ErrorFromText(rest) != ErrorCode::NONE)
        operand = Err(ErrorFromText(rest));
    else
        operand = CellValue::Text(rest);
}

bool Criterion::Matches(const CellValue &v) const
{
    if (operand.IsEmpty()) // "=" or "" match empty cells, "<>" the others
        return op == "<>" ? !v.IsEmpty() : v.IsEmpty() || (v.kind == ValueKind::TEXT && v.text.empty());
    if (operand.IsError())
        return (v.IsError() && v.error == operand.error) == (op == "=");
    if (op == "=" || op == "<>") {
        bool same;
        if (operand.kind == ValueKind::TEXT)
            same = v.kind == ValueKind::TEXT && WildcardFind(operand.text, v.text, 0, true) == 0;
        else if (operand.kind == ValueKind::NUMBER && v.kind == ValueKind::TEXT) {
            double x;
            same = (ParseNumberText(v.text, x) || ParseDateText(v.text, x)) && x == operand.number;
        } else
            same = v.kind == operand.kind && v.number == operand.number;
        return same == (op == "=");
    }
    // Orderings compare only values of the same kind.
    if (v.kind != operand.kind)
        return false;
    const int c = Compare(v, operand);
    return op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
}
