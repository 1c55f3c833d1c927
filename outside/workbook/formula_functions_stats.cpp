// Statistical: averages, counts, extremes and spreads.
#include "outside/workbook/formula_functions.h"
#include <algorithm>
#include <cmath>

namespace {

// Divides by the count of the numbers collected, not by the count of arguments or cells: 2, 4 and
// 9 give 15 / 3 = 5. With none collected it returns #DIV/0! without dividing.
CellValue FnAverage(const Args &a, EvalContext &c)
{
    std::vector<double> xs;
    const CellValue err = CollectNumbers(a, c, xs);
    if (err.IsError())
        return err;
    double s = 0;
    for (double x : xs)
        s += x;
    return xs.empty() ? Err(ErrorCode::DIV0) : NumberResult(s / static_cast<double>(xs.size()));
}

// MIN and MAX of no numbers are 0.
CellValue Extreme(const Args &a, EvalContext &c, bool max)
{
    std::vector<double> xs;
    const CellValue err = CollectNumbers(a, c, xs);
    if (err.IsError())
        return err;
    // Also protects the next step: on an empty vector max_element and min_element return end(),
    // which must not be dereferenced.
    if (xs.empty())
        return CellValue::Number(0);
    return CellValue::Number(max ? *std::max_element(xs.begin(), xs.end()) : *std::min_element(xs.begin(), xs.end()));
}
CellValue FnMin(const Args &a, EvalContext &c) { return Extreme(a, c, false); }
CellValue FnMax(const Args &a, EvalContext &c) { return Extreme(a, c, true); }

CellValue FnCount(const Args &a, EvalContext &c)
{
    int n = 0;
    EachValue(a, c, [&](const CellValue &v, bool inRange) {
        double x;
        CellValue err;
        // In a range only true number cells count. A value typed directly as an argument also
        // counts when ToNumber can convert it, so a text such as "5" adds 1 there but nothing from
        // a cell. Errors are skipped and do not fail the count; x and err are scratch.
        n += v.kind == ValueKind::NUMBER || (!inRange && !v.IsError() && ToNumber(v, x, err));
        return true;
    });
    return CellValue::Number(n);
}
CellValue FnCountA(const Args &a, EvalContext &c)
{
    int n = 0;
    EachValue(a, c, [&](const CellValue &v, bool) {
        // Counts whatever is not empty, without looking at its kind.
        n += !v.IsEmpty();
        return true;
    });
    return CellValue::Number(n);
}

// VAR, VARP, STDEV, STDEVP: sample (n - 1) or population (n) variance.
CellValue Variance(const Args &a, EvalContext &c, bool sample, bool root)
{
    std::vector<double> xs;
    const CellValue err = CollectNumbers(a, c, xs);
    if (err.IsError())
        return err;
    const double n = static_cast<double>(xs.size());
    // The minimum of two numbers for a sample, or one for a population, keeps the divisor below
    // from being 0.
    if (n < (sample ? 2 : 1))
        return Err(ErrorCode::DIV0);
    double mean = 0;
    for (double x : xs)
        mean += x;
    mean /= n;
    // The second pass needs the finished mean. For 2, 4, 4, 4, 5, 5, 7, 9 the mean is 5 and ss is
    // 32, so VARP is 32 / 8 = 4, STDEVP is 2 and VAR is 32 / 7.
    double ss = 0;
    for (double x : xs)
        ss += (x - mean) * (x - mean);
    const double v = ss / (sample ? n - 1 : n);
    return NumberResult(root ? std::sqrt(v) : v);
}
// The two flags are sample, then root; these four wrappers cover each combination.
CellValue FnVar(const Args &a, EvalContext &c) { return Variance(a, c, true, false); }
CellValue FnVarP(const Args &a, EvalContext &c) { return Variance(a, c, false, false); }
CellValue FnStDev(const Args &a, EvalContext &c) { return Variance(a, c, true, true); }
CellValue FnStDevP(const Args &a, EvalContext &c) { return Variance(a, c, false, true); }

CellValue FnCountIf(const Args &a, EvalContext &c)
{
    if (!a[0].isRange)
        return Err(ErrorCode::VALUE);
    const CellValue crit = Scalar(a[1], c);
    if (crit.IsError())
        return crit;
    const Criterion criterion(crit);
    ValueGrid cells;
    CellValue err;
    if (!ReadGrid(a[0], c, cells, err))
        return err;
    // Error cells do not stop the count as they can in SUMIF; they are put to the criterion like
    // the rest.
    return CellValue::Number(static_cast<double>(
        std::count_if(cells.cells.begin(), cells.cells.end(), [&](const CellValue &v) { return criterion.Matches(v); })));
}

} // namespace

// The last two fields are the fewest and most arguments. COUNTIF reads a[0] and a[1] unchecked and
// so relies on its minimum of 2.
void AddStatisticalFunctions(FunctionTable &t)
{
    constexpr int MANY = 30;
    t["AVERAGE"] = {FnAverage, nullptr, 1, MANY};
    t["COUNT"] = {FnCount, nullptr, 1, MANY};
    t["COUNTA"] = {FnCountA, nullptr, 1, MANY};
    t["COUNTIF"] = {FnCountIf, nullptr, 2, 2};
    t["MAX"] = {FnMax, nullptr, 1, MANY};
    t["MIN"] = {FnMin, nullptr, 1, MANY};
    t["STDEV"] = {FnStDev, nullptr, 1, MANY};
    t["STDEVP"] = {FnStDevP, nullptr, 1, MANY};
    t["VAR"] = {FnVar, nullptr, 1, MANY};
    t["VARP"] = {FnVarP, nullptr, 1, MANY};
}
