// Sections: the function table, conversions of values, arguments, blocks of
// cells, criteria and wildcards.
#include "outside/workbook/formula_functions.h"
#include "outside/workbook/number_format.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

// The table is built on the first call and shared, unchanged, by all later ones. Iterators and
// references into it therefore stay valid for the rest of the run.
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

// An empty value counts as 0, and logicals hold their truth in number, so TRUE gives 1. An error
// is handed on as it is, while text that does not parse becomes #VALUE!. Use out only when the
// result is true.
bool ToNumber(const CellValue &v, double &out, CellValue &err)
{
    switch (v.kind) {
    case ValueKind::EMPTY: out = 0; return true;
    case ValueKind::NUMBER:
    case ValueKind::LOGICAL: out = v.number; return true;
    case ValueKind::TEXT:
        if (ParseTypedNumber(v.text, out))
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
        // Only these two words count as truths; text such as "1" gives #VALUE!, although the
        // number 1 is true.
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
    // The test for 0 turns a negative zero into a plain one, since -0.0 == 0 holds.
    return std::isfinite(v) ? CellValue::Number(v == 0 ? 0 : v) : Err(ErrorCode::NUM);
}

CellValue TextResult(std::string t)
{
    return t.size() > MAX_TEXT ? Err(ErrorCode::VALUE) : CellValue::Text(std::move(t));
}

namespace {
// Gives the order of kinds for Compare. Whatever is neither text nor logical ranks with the
// numbers, errors included, so callers should deal with errors first.
int KindRank(const CellValue &v)
{
    return v.kind == ValueKind::TEXT ? 1 : v.kind == ValueKind::LOGICAL ? 2 : 0;
}
} // namespace

int Compare(CellValue a, CellValue b)
{
    // An empty side takes the zero value of the other side's kind, so it equals 0, "" and FALSE
    // alike. When both are empty, a becomes 0 first and b then follows it.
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
    return CompareNumbers(a.number, b.number);
}

// Works on the magnitude and restores the sign at the end, which makes the modes symmetric about
// zero: -2.5 at 0 digits in mode 0 gives floor(3.0) and so -3. Negative digits round left of the
// point: 1250 at -2 scales to 12.5, becomes 13 and returns 1300.
double RoundTo(double x, double digits, int mode)
{
    digits = std::trunc(digits);
    // A double carries about 15 significant decimal digits, so x is returned unchanged beyond
    // that.
    if (digits > 15)
        return x;
    // Returns before the power of ten can shrink to zero, which would make the division below
    // fail.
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
    // The default serves only an argument beyond the end of the list. One that is present but
    // blank is converted instead, and gives 0.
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

// out must have room for a.size() numbers; on failure the ones before the failing argument have
// already been written.
bool Numbers(const Args &a, EvalContext &c, double *out, CellValue &err)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!ToNumber(Scalar(a[i], c), out[i], err))
            return false;
    return true;
}

// On an error, out keeps the numbers gathered before it, so the caller must look at the returned
// value first.
CellValue CollectNumbers(const Args &a, EvalContext &c, std::vector<double> &out)
{
    CellValue err;
    EachValue(a, c, [&](const CellValue &v, bool inRange) {
        if (v.IsError()) {
            err = v;
            return false;
        }
        // Within a range, text and logicals are passed over even if they would convert: "3" in a
        // cell adds nothing, while "3" given directly adds 3.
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
    constexpr size_t MAX_CELLS = size_t{1} << 20;
    // Multiplied as size_t, since the cell count of a very large block could overflow an int.
    const size_t count = static_cast<size_t>(op.range.Rows()) * static_cast<size_t>(op.range.Cols());
    if (count > MAX_CELLS) {
        err = Err(ErrorCode::VALUE);
        return false;
    }
    out.rows = op.range.Rows();
    out.cols = op.range.Cols();
    // Filled with empty values first, because ForEachCell visits only cells that are not empty.
    out.cells.assign(count, CellValue{});
    ctx.env.ForEachCell(op.sheet, op.range, [&](int r, int c, const CellValue &v) {
        // Row by row from the block's corner: in B2:D4 the cell C3 lands at 1 * 3 + 1 = 4.
        out.cells[static_cast<size_t>(r - op.range.r1) * static_cast<size_t>(out.cols) + static_cast<size_t>(c - op.range.c1)] = v;
    });
    return true;
}

// ---- criteria and wildcards ----

namespace {

// The cast keeps bytes above 0x7F from reaching tolower as negative numbers, for which it is
// undefined.
char Lower(char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); }

// A pattern split at its stars: runs of characters where '?' (ANY) stands
// for any one character. Matching works run by run, so it takes time in
// proportion to text size times pattern size, whatever the stars.
constexpr int ANY = -1;
// "ab*c?" becomes the runs "ab" and "c" followed by ANY, with neither star flag set. There is at
// least one run, which is empty for "" and for "*".
struct Pattern {
    std::vector<std::vector<int>> runs; // characters (as unsigned) or ANY
    bool leadingStar = false;
    bool trailingStar = false;
};

Pattern Split(const std::string &pat)
{
    Pattern out;
    out.runs.emplace_back();
    for (size_t i = 0; i < pat.size(); ++i) {
        if (pat[i] == '*') {
            if (i == 0)
                out.leadingStar = true;
            // A new run starts only after a filled one, so several stars in a row act as one.
            if (!out.runs.back().empty())
                out.runs.emplace_back();
            continue;
        }
        // Steps past the tilde so that the next character is stored as itself: "a~*b" is one run
        // of three characters. A tilde at the very end stands for itself.
        if (pat[i] == '~' && i + 1 < pat.size())
            ++i;
        out.runs.back().push_back(pat[i] == '?' && (i == 0 || pat[i - 1] != '~') ? ANY : static_cast<unsigned char>(Lower(pat[i])));
    }
    out.trailingStar = !pat.empty() && pat.back() == '*' && (pat.size() < 2 || pat[pat.size() - 2] != '~');
    // A closing star leaves an empty run behind. It is dropped, but never the only run, since
    // WildcardFind reads the first and last.
    if (out.runs.back().empty() && out.runs.size() > 1)
        out.runs.pop_back();
    return out;
}

bool RunAt(const std::vector<int> &run, const std::string &text, size_t at)
{
    if (at + run.size() > text.size())
        return false;
    for (size_t k = 0; k < run.size(); ++k)
        if (run[k] != ANY && run[k] != static_cast<unsigned char>(Lower(text[at + k])))
            return false;
    return true;
}

// The run must end at or before limit, not merely begin there. An empty run is found at from
// itself.
size_t FindRun(const std::vector<int> &run, const std::string &text, size_t from, size_t limit)
{
    for (size_t at = from; at + run.size() <= limit; ++at)
        if (RunAt(run, text, at))
            return at;
    return std::string::npos;
}

// The later runs found one after another from cursor up to limit.
bool RestFound(const Pattern &p, size_t first, size_t last, const std::string &text, size_t cursor, size_t limit)
{
    // Taking the earliest place for each run leaves the most text for those after it, so no other
    // placement needs to be tried.
    for (size_t r = first; r < last; ++r) {
        const size_t at = FindRun(p.runs[r], text, cursor, limit);
        if (at == std::string::npos)
            return false;
        cursor = at + p.runs[r].size();
    }
    return true;
}

} // namespace

// A whole match pins the first and last runs to the ends of the text unless a star frees them,
// then looks for the others in between. "a*b*c" on "axbxc" fixes "a" at 0 and "c" at 4 and finds
// "b" at 2. A search takes the first run's earliest place and needs the rest to follow it.
size_t WildcardFind(const std::string &pattern, const std::string &text, size_t from, bool whole)
{
    const Pattern p = Split(pattern);
    const size_t n = p.runs.size();
    if (whole) {
        if (from != 0)
            return std::string::npos;
        const std::vector<int> &head = p.runs.front(), &tail = p.runs.back();
        if (n == 1 && !p.leadingStar && !p.trailingStar)
            return head.size() == text.size() && RunAt(head, text, 0) ? 0 : std::string::npos;
        size_t start = 0, end = text.size(), first = 0, last = n;
        if (!p.leadingStar) {
            if (!RunAt(head, text, 0))
                return std::string::npos;
            start = head.size();
            first = 1;
        }
        if (!p.trailingStar && last > first) {
            // The tail may not overlap the head: "ab*ba" does not match "aba", as only one
            // character is left after "ab".
            if (tail.size() > end - start || !RunAt(tail, text, end - tail.size()))
                return std::string::npos;
            end -= tail.size();
            --last;
        }
        return RestFound(p, first, last, text, start, end) ? 0 : std::string::npos;
    }
    if (from > text.size())
        return std::string::npos;
    // A leading star can take up any text, so the match begins right at from.
    if (p.leadingStar)
        return RestFound(p, 0, n, text, from, text.size()) ? from : std::string::npos;
    const size_t at = FindRun(p.runs.front(), text, from, text.size());
    if (at == std::string::npos)
        return at;
    return RestFound(p, 1, n, text, at + p.runs.front().size(), text.size()) ? at : std::string::npos;
}

// Splits the criterion once into an operator and a typed operand, so Matches need not parse it
// again for each cell. "<5" becomes "<" with the number 5, and "abc*" becomes "=" with a text.
Criterion::Criterion(const CellValue &criterion)
{
    if (criterion.kind != ValueKind::TEXT) {
        op = "=";
        operand = criterion.IsEmpty() ? CellValue::Number(0) : criterion;
        return;
    }
    const std::string &t = criterion.text;
    // The two-character operators stand first, or "<=5" would be read as "<" with the text "=5".
    // op views one of these literals, which outlive the object.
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
    else if (ParseTypedNumber(rest, x))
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
        // A text operand is a pattern that must cover all of the cell's text. Cells of other kinds
        // are not the same, so "<>abc*" matches numbers as well.
        if (operand.kind == ValueKind::TEXT)
            same = v.kind == ValueKind::TEXT && WildcardFind(operand.text, v.text, 0, true) == 0;
        else if (operand.kind == ValueKind::NUMBER && v.kind == ValueKind::TEXT) {
            // A cell holding the text "5" equals the number 5 here, though the orderings below
            // pass over it.
            double x;
            same = ParseTypedNumber(v.text, x) && CompareNumbers(x, operand.number) == 0;
        } else
            same = v.kind == operand.kind && CompareNumbers(v.number, operand.number) == 0;
        // Turns the answer round for "<>".
        return same == (op == "=");
    }
    // Orderings compare only values of the same kind.
    if (v.kind != operand.kind)
        return false;
    // Both sides are of one kind here, so Compare never has to rank kinds; for texts, stars and
    // question marks are ordinary characters in an ordering.
    const int c = Compare(v, operand);
    return op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
}
