// Math & Trig: sums, products, rounding, powers, logarithms and angles.
#include "outside/workbook/formula_functions.h"
#include <cmath>
#include <random>

namespace {

// A function of one number; a result that is not finite is #NUM!.
CellValue Math1(const Args &a, EvalContext &c, double (*f)(double))
{
    double x;
    CellValue err;
    // f runs only when the argument reads as a number, so the functions passed in never see a
    // failed read; the error from NumberArg goes back unchanged. x is unset in that case and must
    // not be used.
    return NumberArg(a, c, 0, 0, x, err) ? NumberResult(f(x)) : err;
}

// Math1 takes a plain function pointer, so the lambda here and in its siblings cannot capture
// anything. A function that needs a second argument reads its own, as FnAtan2 and FnLog do.
CellValue FnAbs(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::fabs(x); }); }
CellValue FnAcos(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::acos(x); }); }
CellValue FnAcosh(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::acosh(x); }); }
CellValue FnAsin(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::asin(x); }); }
CellValue FnAsinh(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::asinh(x); }); }
CellValue FnAtan(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::atan(x); }); }
CellValue FnAtanh(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::atanh(x); }); }
CellValue FnCos(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::cos(x); }); }
CellValue FnCosh(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::cosh(x); }); }
// A large argument overflows to infinity, which Math1 reports as #NUM!: EXP(710) is already past
// the range of a double.
CellValue FnExp(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::exp(x); }); }
// Rounds toward minus infinity, so INT(-2.5) is -3.
CellValue FnInt(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::floor(x); }); }
// Zero and negative numbers are mapped to NAN, which is not finite and therefore ends as #NUM!.
// FnLog10 and FnSqrt use the same device, but a square root accepts 0.
CellValue FnLn(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return x > 0 ? std::log(x) : NAN; }); }
CellValue FnLog10(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return x > 0 ? std::log10(x) : NAN; }); }
CellValue FnSign(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }); }
CellValue FnSin(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::sin(x); }); }
CellValue FnSinh(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::sinh(x); }); }
CellValue FnSqrt(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return x >= 0 ? std::sqrt(x) : NAN; }); }
CellValue FnTan(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::tan(x); }); }
CellValue FnTanh(const Args &a, EvalContext &c) { return Math1(a, c, [](double x) { return std::tanh(x); }); }
CellValue FnEven(const Args &a, EvalContext &c)
{
    // Works on the magnitude and puts the sign back last, so negative numbers move away from zero
    // too. For -3 the half is 1.5, its ceiling 2, doubled 4, giving -4.
    return Math1(a, c, [](double x) { return std::copysign(std::ceil(Clean(std::fabs(x)) / 2) * 2, x); });
}
CellValue FnOdd(const Args &a, EvalContext &c)
{
    return Math1(a, c, [](double x) {
        // Rounds the magnitude up to a whole number first; an even result then takes one more
        // step. So 1.5 becomes 2 and then 3, and -2 becomes -3.
        const double up = std::ceil(Clean(std::fabs(x)));
        // Zero is even, so it becomes 1. Its sign is forced to plus because copysign would
        // otherwise carry over the sign of a negative zero.
        return std::copysign(std::fmod(up, 2) == 1 ? up : up + 1, x == 0 ? 1 : x);
    });
}
CellValue FnFact(const Args &a, EvalContext &c)
{
    // tgamma(n + 1) equals n!, and the fraction is dropped first: 5.9 gives tgamma(6), which is
    // 120. From 171 on the result overflows a double and becomes #NUM!.
    return Math1(a, c, [](double x) { return x < 0 ? NAN : std::tgamma(std::floor(x) + 1); });
}
CellValue FnPi(const Args &, EvalContext &) { return CellValue::Number(M_PI); }
CellValue FnRand(const Args &, EvalContext &)
{
    // One engine serves all calls and is seeded once, on the first call. Making a new one per call
    // would ask random_device for a seed each time.
    static std::mt19937_64 engine{std::random_device{}()};
    // The distribution includes 0 and excludes 1.
    return CellValue::Number(std::uniform_real_distribution<double>(0, 1)(engine));
}

CellValue FnAtan2(const Args &a, EvalContext &c)
{
    double x[2];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    // The formula gives x first and y second, while std::atan2 wants y first, hence the swapped
    // indexes: arguments 0 and 1 give half of pi. The origin needs its own test because std::atan2
    // returns a number there instead of failing.
    return x[0] == 0 && x[1] == 0 ? Err(ErrorCode::DIV0) : NumberResult(std::atan2(x[1], x[0]));
}
CellValue FnLog(const Args &a, EvalContext &c)
{
    double x, base;
    CellValue err;
    // The base is 10 when the second argument is left out.
    if (!NumberArg(a, c, 0, 0, x, err) || !NumberArg(a, c, 1, 10, base, err))
        return err;
    // This test comes before the one for base 1, so a number of 0 with base 1 is #NUM! and not
    // #DIV/0!.
    if (x <= 0 || base <= 0)
        return Err(ErrorCode::NUM);
    // The logarithm of 1 is 0, so base 1 would divide by zero. Otherwise the quotient changes the
    // base: for 8 and 2 it is 3.
    return base == 1 ? Err(ErrorCode::DIV0) : NumberResult(std::log(x) / std::log(base));
}
CellValue FnMod(const Args &a, EvalContext &c)
{
    double x[2];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    if (x[1] == 0)
        return Err(ErrorCode::DIV0);
    // Because floor rounds down and not toward zero, the result takes the sign of the divisor: -3
    // and 2 give -3 - 2 * -2 = 1, while 3 and -2 give -1. The quotient goes through Clean before
    // floor because binary division can land just under a whole number: 0.3 / 0.1 is slightly less
    // than 3, and a bare floor would make it 2.
    return NumberResult(x[0] - x[1] * std::floor(Clean(x[0] / x[1])));
}

// CEILING and FLOOR: multiples of a significance of the same sign.
CellValue ToMultiple(const Args &a, EvalContext &c, bool up)
{
    double x[2];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    // The order of these tests decides the result. A number of 0 gives 0 whatever the
    // significance, and a significance of 0 gives 0 for CEILING but falls through to #DIV/0! for
    // FLOOR.
    if (x[0] == 0 || (x[1] == 0 && up))
        return CellValue::Number(0);
    if (x[1] == 0)
        return Err(ErrorCode::DIV0);
    // Only a positive number with a negative significance is refused; a negative number with a
    // positive significance goes on to the division.
    if (x[0] > 0 && x[1] < 0)
        return Err(ErrorCode::NUM);
    const double q = Clean(x[0] / x[1]);
    // Rounding acts on the quotient, so the direction depends on the signs. For -2.5 and -2 the
    // quotient is 1.25, and up gives 2 * -2 = -4, away from zero; for -2.5 and 2 it is -1.25, and
    // up gives -1 * 2 = -2.
    return NumberResult((up ? std::ceil(q) : std::floor(q)) * x[1]);
}
CellValue FnCeiling(const Args &a, EvalContext &c) { return ToMultiple(a, c, true); }
CellValue FnFloor(const Args &a, EvalContext &c) { return ToMultiple(a, c, false); }

// Shared by ROUND, ROUNDUP, ROUNDDOWN and TRUNC; mode is handed to RoundTo as it is. The default
// of 0 digits matters only to TRUNC, the one entry in the table that may omit the second argument.
CellValue Rounding(const Args &a, EvalContext &c, int mode)
{
    double x, digits;
    CellValue err;
    if (!NumberArg(a, c, 0, 0, x, err) || !NumberArg(a, c, 1, 0, digits, err))
        return err;
    return NumberResult(RoundTo(x, digits, mode));
}
CellValue FnRound(const Args &a, EvalContext &c) { return Rounding(a, c, 0); }
CellValue FnRoundUp(const Args &a, EvalContext &c) { return Rounding(a, c, 1); }
CellValue FnRoundDown(const Args &a, EvalContext &c) { return Rounding(a, c, -1); }

// SUM, SUMSQ, PRODUCT: the numbers as SUM reads them, folded from start.
CellValue Fold(const Args &a, EvalContext &c, double start, double (*step)(double, double))
{
    std::vector<double> xs;
    const CellValue err = CollectNumbers(a, c, xs);
    if (err.IsError())
        return err;
    // The step functions see the running value first and the new number second: PRODUCT of 2, 3
    // and 4 goes 1, 2, 6, 24.
    double acc = start;
    for (double x : xs)
        acc = step(acc, x);
    // With no numbers the result is 0 and not start, which matters for PRODUCT, whose start is 1.
    return NumberResult(xs.empty() ? 0 : acc);
}
CellValue FnSum(const Args &a, EvalContext &c) { return Fold(a, c, 0, [](double s, double x) { return s + x; }); }
CellValue FnSumSq(const Args &a, EvalContext &c) { return Fold(a, c, 0, [](double s, double x) { return s + x * x; }); }
CellValue FnProduct(const Args &a, EvalContext &c) { return Fold(a, c, 1, [](double p, double x) { return p * x; }); }

// SUMIF: the cells of the sum range (the criteria range when there is
// none) beside the cells of the criteria range that meet the criterion.
CellValue FnSumIf(const Args &a, EvalContext &c)
{
    if (!a[0].isRange || (a.size() > 2 && !a[2].isRange))
        return Err(ErrorCode::VALUE);
    const CellValue crit = Scalar(a[1], c);
    if (crit.IsError())
        return crit;
    // Built once, before the grids are read, and then applied to each key cell.
    const Criterion criterion(crit);
    Operand sum = a.size() > 2 ? a[2] : a[0];
    // The sum range keeps only its top left cell and takes its size from the criteria range: with
    // five rows of criteria, a single sum cell grows to five rows. The limits stop it at the edge
    // of the sheet.
    sum.range.r2 = std::min(WB_MAX_ROW, sum.range.r1 + a[0].range.Rows() - 1);
    sum.range.c2 = std::min(WB_MAX_COL, sum.range.c1 + a[0].range.Cols() - 1);
    ValueGrid keys, values;
    CellValue err;
    if (!ReadGrid(a[0], c, keys, err) || !ReadGrid(sum, c, values, err))
        return err;
    double s = 0;
    // The loops follow values, not keys, because the limits above can leave values the smaller of
    // the two.
    for (int r = 0; r < values.rows; ++r)
        for (int col = 0; col < values.cols; ++col) {
            const CellValue &v = values.At(r, col);
            if (!criterion.Matches(keys.At(r, col)))
                continue;
            // Tested after the criterion, so an error in the sum range counts only when its key
            // cell matches.
            if (v.IsError())
                return v;
            if (v.kind == ValueKind::NUMBER)
                s += v.number;
        }
    return NumberResult(s);
}

// SUMPRODUCT: blocks of one size multiplied cell by cell; non-numbers count 0.
CellValue FnSumProduct(const Args &a, EvalContext &c)
{
    std::vector<ValueGrid> grids(a.size());
    CellValue err;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!ReadGrid(a[i], c, grids[i], err))
            return err;
        // Rows and columns are compared separately because equal cell counts are not enough: 2 by
        // 3 and 3 by 2 both hold six cells but do not line up.
        if (grids[i].rows != grids[0].rows || grids[i].cols != grids[0].cols)
            return Err(ErrorCode::VALUE);
    }
    double s = 0;
    // With equal shapes, index k is the same position in every grid. Blocks 1, 2, 3 and 4, 5, 6
    // give 4 + 10 + 18 = 32.
    for (size_t k = 0; k < grids[0].cells.size(); ++k) {
        double p = 1;
        for (const ValueGrid &g : grids) {
            const CellValue &v = g.cells[k];
            // A product that is already 0 does not end the loop, so an error in a later block is
            // still returned.
            if (v.IsError())
                return v;
            p *= v.kind == ValueKind::NUMBER ? v.number : 0;
        }
        s += p;
    }
    return NumberResult(s);
}

} // namespace

// Each entry holds the function, a null second field, and the fewest and most arguments. The
// functions index arguments up to that minimum without checking the size, so lowering a minimum
// here means changing the function as well.
void AddMathFunctions(FunctionTable &t)
{
    constexpr int MANY = 30;
    t["ABS"] = {FnAbs, nullptr, 1, 1};
    t["ACOS"] = {FnAcos, nullptr, 1, 1};
    t["ACOSH"] = {FnAcosh, nullptr, 1, 1};
    t["ASIN"] = {FnAsin, nullptr, 1, 1};
    t["ASINH"] = {FnAsinh, nullptr, 1, 1};
    t["ATAN"] = {FnAtan, nullptr, 1, 1};
    t["ATAN2"] = {FnAtan2, nullptr, 2, 2};
    t["ATANH"] = {FnAtanh, nullptr, 1, 1};
    t["CEILING"] = {FnCeiling, nullptr, 2, 2};
    t["COS"] = {FnCos, nullptr, 1, 1};
    t["COSH"] = {FnCosh, nullptr, 1, 1};
    t["EVEN"] = {FnEven, nullptr, 1, 1};
    t["EXP"] = {FnExp, nullptr, 1, 1};
    t["FACT"] = {FnFact, nullptr, 1, 1};
    t["FLOOR"] = {FnFloor, nullptr, 2, 2};
    t["INT"] = {FnInt, nullptr, 1, 1};
    t["LN"] = {FnLn, nullptr, 1, 1};
    t["LOG"] = {FnLog, nullptr, 1, 2};
    t["LOG10"] = {FnLog10, nullptr, 1, 1};
    t["MOD"] = {FnMod, nullptr, 2, 2};
    t["ODD"] = {FnOdd, nullptr, 1, 1};
    t["PI"] = {FnPi, nullptr, 0, 0};
    t["PRODUCT"] = {FnProduct, nullptr, 1, MANY};
    // The only entry in this table that sets the fifth field; RAND is also the only function here
    // whose result differs between calls with the same arguments.
    t["RAND"] = {FnRand, nullptr, 0, 0, true};
    t["ROUND"] = {FnRound, nullptr, 2, 2};
    t["ROUNDDOWN"] = {FnRoundDown, nullptr, 2, 2};
    t["ROUNDUP"] = {FnRoundUp, nullptr, 2, 2};
    t["SIGN"] = {FnSign, nullptr, 1, 1};
    t["SIN"] = {FnSin, nullptr, 1, 1};
    t["SINH"] = {FnSinh, nullptr, 1, 1};
    t["SQRT"] = {FnSqrt, nullptr, 1, 1};
    t["SUM"] = {FnSum, nullptr, 1, MANY};
    t["SUMIF"] = {FnSumIf, nullptr, 2, 3};
    t["SUMPRODUCT"] = {FnSumProduct, nullptr, 1, MANY};
    t["SUMSQ"] = {FnSumSq, nullptr, 1, MANY};
    t["TAN"] = {FnTan, nullptr, 1, 1};
    t["TANH"] = {FnTanh, nullptr, 1, 1};
    // Shares FnRoundDown with ROUNDDOWN but may omit the digits, which then default to 0.
    t["TRUNC"] = {FnRoundDown, nullptr, 1, 2};
}
