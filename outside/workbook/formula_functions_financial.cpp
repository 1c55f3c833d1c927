// Financial: annuities (PV, FV, PMT, IPMT, PPMT, NPER, RATE), cash flows
// (NPV, IRR, MIRR) and depreciation (SLN, SYD, DB, DDB, VDB). Money paid
// out is negative; type 1 means payments at the start of each period.
#include "outside/workbook/formula_functions.h"
#include <cmath>

namespace {

// The numbers of arguments first..first+count-1, optional ones taking def.
bool NumberArgs(const Args &a, EvalContext &c, double *out, size_t count, const double *def, CellValue &err)
{
    // Reads arguments 0 to count-1 in order and stops at the first one that fails, with err set
    // and the rest of out unfilled, so callers must return before using out. A null def makes 0
    // the default everywhere.
    for (size_t i = 0; i < count; ++i)
        if (!NumberArg(a, c, i, def ? def[i] : 0, out[i], err))
            return false;
    return true;
}

// Solves pv * g + pmt * (1 + rate * type) * (g - 1) / rate + fv = 0 for fv, where g is the growth
// over nper periods. With rate 0.1, nper 2, pmt -100 and pv 0, g is 1.21 and the result 210. type
// must be exactly 0 or 1, as it scales the extra period of growth.
double Fv(double rate, double nper, double pmt, double pv, double type)
{
    // Without interest the general formula would be 0 / 0, so the payments are simply summed.
    if (rate == 0)
        return -(pv + pmt * nper);
    const double g = std::pow(1 + rate, nper);
    return -(pv * g + pmt * (1 + rate * type) * (g - 1) / rate);
}

// The equation of Fv solved for pmt: rate 0.1, nper 2, pv 0 and fv 210 give -100. nper must not be
// 0, which callers rule out first.
double Pmt(double rate, double nper, double pv, double fv, double type)
{
    if (rate == 0)
        return -(pv + fv) / nper;
    const double g = std::pow(1 + rate, nper);
    return -(rate * (pv * g + fv)) / ((1 + rate * type) * (g - 1));
}

// Interest is the rate times the balance before the payment, and Fv gives that balance with its
// sign already turned. For rate 0.1, nper 2 and pv 1000 the payment is -576.19; period 1 bears
// -100, and period 2 bears 0.1 * -523.81 = -52.38. With payments at the start, the first bears no
// interest, and a later one bears that of the period just ended, hence per - 2 periods and one
// more payment taken off.
double Ipmt(double rate, double per, double nper, double pv, double fv, double type)
{
    const double pmt = Pmt(rate, nper, pv, fv, type);
    double interest;
    if (per == 1)
        interest = type != 0 ? 0 : -pv;
    else
        interest = type != 0 ? Fv(rate, per - 2, pmt, pv, 1) - pmt : Fv(rate, per - 1, pmt, pv, 0);
    return interest * rate;
}

CellValue FnPv(const Args &a, EvalContext &c)
{
    double x[5];
    CellValue err;
    if (!NumberArgs(a, c, x, 5, nullptr, err))
        return err;
    // Any nonzero type counts as 1, here and in the other annuity functions.
    const double rate = x[0], nper = x[1], pmt = x[2], fv = x[3], type = x[4] != 0;
    if (rate == 0)
        return NumberResult(-(fv + pmt * nper));
    const double g = std::pow(1 + rate, nper);
    // The final value and the payments are valued at the end, then divided by g to bring them back
    // to the start: rate 0.1, nper 2 and pmt -100 give 210 / 1.21 = 173.55.
    return NumberResult(-(fv + pmt * (1 + rate * type) * (g - 1) / rate) / g);
}
CellValue FnFv(const Args &a, EvalContext &c)
{
    double x[5];
    CellValue err;
    if (!NumberArgs(a, c, x, 5, nullptr, err))
        return err;
    return NumberResult(Fv(x[0], x[1], x[2], x[3], x[4] != 0));
}
CellValue FnPmt(const Args &a, EvalContext &c)
{
    double x[5];
    CellValue err;
    if (!NumberArgs(a, c, x, 5, nullptr, err))
        return err;
    // Pmt would divide by zero for no periods at either kind of rate, since g - 1 is then 0 too.
    if (x[1] == 0)
        return Err(ErrorCode::NUM);
    return NumberResult(Pmt(x[0], x[1], x[2], x[3], x[4] != 0));
}
// IPMT and PPMT: the interest and the principal part of payment per.
CellValue PaymentPart(const Args &a, EvalContext &c, bool interest)
{
    double x[6];
    CellValue err;
    if (!NumberArgs(a, c, x, 6, nullptr, err))
        return err;
    const double rate = x[0], per = x[1], nper = x[2], pv = x[3], fv = x[4], type = x[5] != 0;
    if (per < 1 || per > nper || nper == 0)
        return Err(ErrorCode::NUM);
    const double i = Ipmt(rate, per, nper, pv, fv, type);
    // The principal is what the interest leaves of the payment, so IPMT and PPMT of one period add
    // up to PMT.
    return NumberResult(interest ? i : Pmt(rate, nper, pv, fv, type) - i);
}
CellValue FnIpmt(const Args &a, EvalContext &c) { return PaymentPart(a, c, true); }
CellValue FnPpmt(const Args &a, EvalContext &c) { return PaymentPart(a, c, false); }

CellValue FnNper(const Args &a, EvalContext &c)
{
    double x[5];
    CellValue err;
    if (!NumberArgs(a, c, x, 5, nullptr, err))
        return err;
    const double rate = x[0], pmt = x[1], pv = x[2], fv = x[3], type = x[4] != 0;
    if (rate == 0)
        return pmt == 0 ? Err(ErrorCode::NUM) : NumberResult(-(pv + fv) / pmt);
    // The annuity equation rearranged so that (1 + rate) ^ nper = num / den. With rate 0.1, pmt
    // -576.19 and pv 1000 this is -576.19 / -476.19 = 1.21, which is 2 periods.
    const double num = pmt * (1 + rate * type) - fv * rate, den = pv * rate + pmt * (1 + rate * type);
    // Both logarithms need positive arguments. den is 0 when the payments just match the interest,
    // so the balance never moves.
    if (den == 0 || num / den <= 0 || rate <= -1)
        return Err(ErrorCode::NUM);
    return NumberResult(std::log(num / den) / std::log(1 + rate));
}

// RATE: Newton's method on the annuity equation from the guess.
CellValue FnRate(const Args &a, EvalContext &c)
{
    double x[6];
    // Only the guess has a default other than 0.
    const double def[6] = {0, 0, 0, 0, 0, 0.1};
    CellValue err;
    if (!NumberArgs(a, c, x, 6, def, err))
        return err;
    const double nper = x[0], pmt = x[1], pv = x[2], fv = x[3], type = x[4] != 0;
    if (nper <= 0)
        return Err(ErrorCode::NUM);
    // The left side of the annuity equation, which is zero at the rate sought.
    const auto f = [&](double r) {
        // Near zero (g - 1) / r loses its digits and ends as 0 / 0, so its limit nper is used
        // instead.
        if (std::fabs(r) < 1e-12)
            return pv + pmt * nper + fv;
        const double g = std::pow(1 + r, nper);
        return pv * g + pmt * (1 + r * type) * (g - 1) / r + fv;
    };
    double r = x[5];
    for (int i = 0; i < 100; ++i) {
        // The slope is a central difference. Its step grows with r beyond 1, as a fixed one would
        // vanish in rounding against a large rate.
        const double h = 1e-7 * std::max(1.0, std::fabs(r));
        const double y = f(r), slope = (f(r + h) - f(r - h)) / (2 * h);
        // A flat or overflowing curve gives no usable next step, so the search ends in NUM.
        if (!std::isfinite(y) || !std::isfinite(slope) || slope == 0)
            break;
        const double next = r - y / slope;
        if (std::fabs(next - r) < 1e-10)
            return NumberResult(next);
        r = next;
        // At -100% or below, 1 + r is no longer a positive base for the power.
        if (r <= -1)
            break;
    }
    return Err(ErrorCode::NUM);
}

// Present value at rate of flows at the ends of periods 1, 2, ...
double PresentValue(double rate, const std::vector<double> &flows)
{
    // g grows before it divides, so even the first flow is discounted by one period: 110 and 121
    // at 0.1 give 100 + 100. No flows give 0.
    double s = 0, g = 1;
    for (double f : flows) {
        g *= 1 + rate;
        s += f / g;
    }
    return s;
}

CellValue FnNpv(const Args &a, EvalContext &c)
{
    double rate;
    CellValue err;
    if (!NumberArg(a, c, 0, 0, rate, err))
        return err;
    // Every discount factor would be zero.
    if (rate == -1)
        return Err(ErrorCode::DIV0);
    std::vector<double> flows;
    err = CollectNumbers(Args(a.begin() + 1, a.end()), c, flows);
    return err.IsError() ? err : NumberResult(PresentValue(rate, flows));
}

CellValue FnIrr(const Args &a, EvalContext &c)
{
    std::vector<double> flows;
    // The flows come from the first argument alone; their order sets their periods.
    CellValue err = CollectNumbers({a[0]}, c, flows);
    double r;
    if (err.IsError() || !NumberArg(a, c, 1, 0.1, r, err))
        return err;
    // Flows of one sign cannot cancel out at any rate above -100%, so there is no root to look
    // for. An empty list is refused here as well.
    bool positive = false, negative = false;
    for (double f : flows) {
        positive |= f > 0;
        negative |= f < 0;
    }
    if (!positive || !negative)
        return Err(ErrorCode::NUM);
    for (int i = 0; i < 100 && r > -1; ++i) {
        // Unlike PresentValue, the first flow is not discounted. The slope is exact: the term flow
        // / (1 + r)^k has the derivative -k * flow / (1 + r)^(k + 1), so g must still hold the
        // k-th power when it is used and grows last.
        double y = 0, slope = 0, g = 1;
        for (size_t k = 0; k < flows.size(); ++k) {
            y += flows[k] / g;
            slope -= static_cast<double>(k) * flows[k] / (g * (1 + r));
            g *= 1 + r;
        }
        if (slope == 0 || !std::isfinite(y))
            break;
        const double next = r - y / slope;
        if (std::fabs(next - r) < 1e-10)
            return NumberResult(next);
        r = next;
    }
    return Err(ErrorCode::NUM);
}

CellValue FnMirr(const Args &a, EvalContext &c)
{
    std::vector<double> flows;
    CellValue err = CollectNumbers({a[0]}, c, flows);
    double finance, reinvest;
    if (err.IsError() || !NumberArg(a, c, 1, 0, finance, err) || !NumberArg(a, c, 2, 0, reinvest, err))
        return err;
    const double n = static_cast<double>(flows.size());
    std::vector<double> in(flows.size()), out(flows.size());
    // Each flow keeps its place, with a 0 in the other list, so that both lists are discounted
    // over the right periods.
    for (size_t k = 0; k < flows.size(); ++k)
        (flows[k] > 0 ? in : out)[k] = flows[k];
    // Gains are carried forward to the last flow, outlays back to the first. PresentValue
    // discounts one period too many for the latter, which the factor 1 + finance undoes.
    const double gained = PresentValue(reinvest, in) * std::pow(1 + reinvest, n);
    const double spent = PresentValue(finance, out) * (1 + finance);
    if (gained == 0 || spent == 0 || n < 2)
        return Err(ErrorCode::DIV0);
    // n flows span n - 1 periods, and spent is negative, hence the minus. Flows -100, 60, 60 at
    // 0.1 for both rates give 126 / 100, whose square root less 1 is 0.1225.
    return NumberResult(std::pow(-gained / spent, 1 / (n - 1)) - 1);
}

CellValue FnSln(const Args &a, EvalContext &c)
{
    double x[3];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    return x[2] == 0 ? Err(ErrorCode::DIV0) : NumberResult((x[0] - x[1]) / x[2]);
}
CellValue FnSyd(const Args &a, EvalContext &c)
{
    double x[4];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    const double cost = x[0], salvage = x[1], life = x[2], per = x[3];
    if (life <= 0 || per <= 0 || per > life)
        return Err(ErrorCode::NUM);
    // Period per weighs life - per + 1 out of the sum 1 + 2 + ... + life. Cost 1000, salvage 100
    // and life 3 give 450, 300 and 150.
    return NumberResult((cost - salvage) * (life - per + 1) * 2 / (life * (life + 1)));
}

// DB: fixed-declining balance at a rate rounded to three places; the
// first year counts month months, a last part-year the rest.
CellValue FnDb(const Args &a, EvalContext &c)
{
    double x[5];
    const double def[5] = {0, 0, 0, 0, 12};
    CellValue err;
    if (!NumberArgs(a, c, x, 5, def, err))
        return err;
    const double cost = x[0], salvage = x[1], life = std::trunc(x[2]), period = std::trunc(x[3]), month = std::trunc(x[4]);
    // A period after the end of life exists only when the first year was a partial one.
    if (cost < 0 || salvage < 0 || life <= 0 || month < 1 || month > 12 || period < 1 || period > life + (month < 12 ? 1 : 0))
        return Err(ErrorCode::NUM);
    // Returned early because the rate divides by cost.
    if (cost == 0)
        return CellValue::Number(0);
    const double rate = RoundTo(1 - std::pow(salvage / cost, 1 / life), 3, 0);
    const double first = cost * rate * month / 12;
    if (period == 1)
        return NumberResult(first);
    // After the first period the value left falls by the rate each period,
    // so that any period is worked out at once, however long the life.
    const double before = (cost - first) * std::pow(1 - rate, period - 2);
    // Cost 1000, salvage 100, life 3 and month 6 give the rate 0.536 and first 268. Period 2 takes
    // 732 * 0.536 = 392.35, and period 4 only the remaining 6 / 12 of its amount, 42.24.
    return NumberResult(before * rate * (period == life + 1 ? (12 - month) / 12 : 1));
}

// Declining balance of period (from 1) at factor / life a period, never
// taking the book value below salvage.
double DecliningPeriod(double cost, double salvage, double life, double period, double factor)
{
    double rate = factor / life, before;
    // A rate of 1 or more writes everything off in period 1, so later periods start from 0.
    if (rate >= 1) {
        rate = 1;
        before = period == 1 ? cost : 0;
    } else {
        before = cost * std::pow(1 - rate, period - 1);
    }
    const double after = cost * std::pow(1 - rate, period);
    // The period that would cross salvage takes only what is left above it. Cost 1000, salvage 100
    // and a rate of 0.5 give 500, 250, 125 and then 25 rather than 62.5. Later periods start below
    // salvage and come out negative, which the next line turns into 0.
    const double dep = after < salvage ? before - salvage : before - after;
    return dep < 0 ? 0 : dep;
}

CellValue FnDdb(const Args &a, EvalContext &c)
{
    double x[5];
    const double def[5] = {0, 0, 0, 0, 2};
    CellValue err;
    if (!NumberArgs(a, c, x, 5, def, err))
        return err;
    const double cost = x[0], salvage = x[1], life = x[2], period = x[3], factor = x[4];
    if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || period > life || factor <= 0 || salvage > cost)
        return Err(ErrorCode::NUM);
    return NumberResult(DecliningPeriod(cost, salvage, life, period, factor));
}

// The depreciation of periods 0..upto of VDB: declining balance, switching
// to straight line over the remaining life once that gives more (unless
// noSwitch); a part of a period takes its share of that period.
double VdbUpTo(double cost, double salvage, double life, double factor, bool noSwitch, double upto)
{
    double book = cost, total = 0, straight = 0;
    bool switched = false;
    // Periods count from 1, and a started one is included: upto 2.5 runs p = 1, 2, 3, while upto 0
    // runs none.
    for (double p = 1; p < upto + 1; ++p) {
        double dep;
        if (switched) {
            dep = straight;
        } else {
            // For cost 1000, salvage 0, life 5 and factor 2 this gives 400, 240 and 144. In period
            // 4 it gives 86.4, less than the 216 left spread over 2 periods, so 108 is taken from
            // then on.
            dep = std::min(book * factor / life, std::max(book - salvage, 0.0));
            const double remaining = life - p + 1;
            if (!noSwitch && remaining > 0 && (book - salvage) / remaining > dep) {
                switched = true;
                straight = (book - salvage) / remaining;
                dep = straight;
            }
        }
        // Only the last period can be partial, so taking its full amount off book below affects no
        // later one.
        total += dep * std::min(1.0, upto - (p - 1));
        book -= dep;
    }
    return total;
}

CellValue FnVdb(const Args &a, EvalContext &c)
{
    double x[6];
    const double def[6] = {0, 0, 0, 0, 0, 2};
    bool noSwitch;
    CellValue err;
    if (!NumberArgs(a, c, x, 6, def, err) || !BoolArg(a, c, 6, false, noSwitch, err))
        return err;
    const double cost = x[0], salvage = x[1], life = x[2], start = x[3], end = x[4], factor = x[5];
    // As end cannot pass life, the cap on life also bounds the loop in VdbUpTo.
    if (cost < 0 || salvage < 0 || life <= 0 || start < 0 || end < start || end > life || factor <= 0 || life > 1e6)
        return Err(ErrorCode::NUM);
    // The switch depends on the period and not on upto, so both totals follow the same schedule
    // and their difference is the depreciation between start and end, fractions included.
    return NumberResult(VdbUpTo(cost, salvage, life, factor, noSwitch, end) - VdbUpTo(cost, salvage, life, factor, noSwitch, start));
}

} // namespace

// Each entry holds the function and its smallest and largest argument count. Arguments between the
// two may be absent and then take the defaults given above.
void AddFinancialFunctions(FunctionTable &t)
{
    t["DB"] = {FnDb, nullptr, 4, 5};
    t["DDB"] = {FnDdb, nullptr, 4, 5};
    t["FV"] = {FnFv, nullptr, 3, 5};
    t["IPMT"] = {FnIpmt, nullptr, 4, 6};
    t["IRR"] = {FnIrr, nullptr, 1, 2};
    t["MIRR"] = {FnMirr, nullptr, 3, 3};
    t["NPER"] = {FnNper, nullptr, 3, 5};
    t["NPV"] = {FnNpv, nullptr, 2, 30};
    t["PMT"] = {FnPmt, nullptr, 3, 5};
    t["PPMT"] = {FnPpmt, nullptr, 4, 6};
    t["PV"] = {FnPv, nullptr, 3, 5};
    t["RATE"] = {FnRate, nullptr, 3, 6};
    t["SLN"] = {FnSln, nullptr, 3, 3};
    t["SYD"] = {FnSyd, nullptr, 4, 4};
    t["VDB"] = {FnVdb, nullptr, 5, 7};
}
