// Date & Time. Dates are serial day numbers counted from 30 Dec 1899 (day
// 0); the fraction is the time of day. TODAY and NOW read the clock.
#include "outside/workbook/formula_functions.h"
#include "outside/workbook/number_format.h"
#include <cmath>
#include <ctime>

namespace {

constexpr double LAST_SERIAL = 2958465; // 31 Dec 9999

// Argument i as a date serial: a number from 0 up, or a text that reads as one.
bool SerialArg(const Args &a, EvalContext &c, size_t i, double &out, CellValue &err)
{
    if (!NumberArg(a, c, i, 0, out, err))
        return false;
    if (out < 0 || out > LAST_SERIAL) {
        err = Err(ErrorCode::NUM);
        return false;
    }
    return true;
}

// The serial of year, month, day; months and days past their ends carry
// over. -1 for a year far outside the serials.
double CarriedDate(double year, double month, double day)
{
    const double months = year * 12 + month - 1;
    const double y = std::floor(months / 12);
    if (y < 0 || y > 20000) // far outside the serials; the caller refuses it
        return -1;
    const int m = static_cast<int>(months - y * 12) + 1;
    return DateSerial(static_cast<int>(y), m, 1) + day - 1;
}

CellValue FnDate(const Args &a, EvalContext &c)
{
    double x[3];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    double year = std::trunc(x[0]);
    if (year >= 0 && year < 1900)
        year += 1900;
    if (year < 0 || year > 9999)
        return Err(ErrorCode::NUM);
    const double serial = CarriedDate(year, std::trunc(x[1]), std::trunc(x[2]));
    return serial < 0 || serial > LAST_SERIAL ? Err(ErrorCode::NUM) : CellValue::Number(serial);
}

// YEAR, MONTH, DAY of a serial: part 0, 1, 2.
CellValue DatePart(const Args &a, EvalContext &c, int part)
{
    double serial;
    CellValue err;
    if (!SerialArg(a, c, 0, serial, err))
        return err;
    int y, m, d;
    SerialToDate(serial, y, m, d);
    return CellValue::Number(part == 0 ? y : part == 1 ? m : d);
}
CellValue FnYear(const Args &a, EvalContext &c) { return DatePart(a, c, 0); }
CellValue FnMonth(const Args &a, EvalContext &c) { return DatePart(a, c, 1); }
CellValue FnDay(const Args &a, EvalContext &c) { return DatePart(a, c, 2); }

// HOUR, MINUTE, SECOND of the fraction of a serial, to the nearest second.
CellValue TimePart(const Args &a, EvalContext &c, int part)
{
    double serial;
    CellValue err;
    if (!SerialArg(a, c, 0, serial, err))
        return err;
    const long seconds = std::lround((serial - std::floor(serial)) * 86400) % 86400;
    return CellValue::Number(static_cast<double>(part == 0 ? seconds / 3600 : part == 1 ? seconds / 60 % 60 : seconds % 60));
}
CellValue FnHour(const Args &a, EvalContext &c) { return TimePart(a, c, 0); }
CellValue FnMinute(const Args &a, EvalContext &c) { return TimePart(a, c, 1); }
CellValue FnSecond(const Args &a, EvalContext &c) { return TimePart(a, c, 2); }

CellValue FnTime(const Args &a, EvalContext &c)
{
    double x[3];
    CellValue err;
    if (!Numbers(a, c, x, err))
        return err;
    const double seconds = std::trunc(x[0]) * 3600 + std::trunc(x[1]) * 60 + std::trunc(x[2]);
    if (seconds < 0 || seconds > 32767.0 * 3600)
        return Err(ErrorCode::NUM);
    return CellValue::Number(std::fmod(seconds, 86400) / 86400);
}

CellValue FnTimeValue(const Args &a, EvalContext &c)
{
    const CellValue v = Scalar(a[0], c);
    if (v.IsError())
        return v;
    double x;
    if (v.kind != ValueKind::TEXT)
        return Err(ErrorCode::VALUE);
    if (ParseTimeText(v.text, x))
        return CellValue::Number(x);
    if (ParseDateText(v.text, x))
        return CellValue::Number(x - std::floor(x));
    return Err(ErrorCode::VALUE);
}
CellValue FnDateValue(const Args &a, EvalContext &c)
{
    const CellValue v = Scalar(a[0], c);
    if (v.IsError())
        return v;
    double serial;
    if (v.kind != ValueKind::TEXT || !ParseDateText(v.text, serial))
        return Err(ErrorCode::VALUE);
    return CellValue::Number(std::floor(serial));
}

// The local time now as a serial.
double Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}
CellValue FnNow(const Args &, EvalContext &) { return CellValue::Number(Now()); }
CellValue FnToday(const Args &, EvalContext &) { return CellValue::Number(std::floor(Now())); }

CellValue FnWeekday(const Args &a, EvalContext &c)
{
    double serial, type;
    CellValue err;
    if (!SerialArg(a, c, 0, serial, err) || !NumberArg(a, c, 1, 1, type, err))
        return err;
    if (type < 1 || type >= 4)
        return Err(ErrorCode::NUM);
    const int sunday0 = static_cast<int>((static_cast<long>(std::floor(serial)) + 6) % 7); // 0 Sunday
    const int monday0 = (sunday0 + 6) % 7;
    switch (static_cast<int>(std::trunc(type))) {
    case 1: return CellValue::Number(sunday0 + 1);
    case 2: return CellValue::Number(monday0 + 1);
    case 3: return CellValue::Number(monday0);
    }
    return Err(ErrorCode::NUM);
}

bool LastOfFebruary(int y, int m, int d)
{
    int y2, m2, d2;
    SerialToDate(DateSerial(y, m, d) + 1, y2, m2, d2);
    return m == 2 && m2 == 3;
}

// DAYS360: days between two dates in a year of twelve 30-day months, by the
// US rule (the default) or the European one.
CellValue FnDays360(const Args &a, EvalContext &c)
{
    double from, to;
    bool european;
    CellValue err;
    if (!SerialArg(a, c, 0, from, err) || !SerialArg(a, c, 1, to, err) || !BoolArg(a, c, 2, false, european, err))
        return err;
    int y1, m1, d1, y2, m2, d2;
    SerialToDate(from, y1, m1, d1);
    SerialToDate(to, y2, m2, d2);
    if (european) {
        d1 = std::min(d1, 30);
        d2 = std::min(d2, 30);
    } else {
        if (d1 == 31 || LastOfFebruary(y1, m1, d1))
            d1 = 30;
        if (d2 == 31 && d1 >= 30)
            d2 = 30;
    }
    return CellValue::Number((y2 - y1) * 360.0 + (m2 - m1) * 30.0 + (d2 - d1));
}

} // namespace

void AddDateFunctions(FunctionTable &t)
{
    t["DATE"] = {FnDate, nullptr, 3, 3};
    t["DATEVALUE"] = {FnDateValue, nullptr, 1, 1};
    t["DAY"] = {FnDay, nullptr, 1, 1};
    t["DAYS360"] = {FnDays360, nullptr, 2, 3};
    t["HOUR"] = {FnHour, nullptr, 1, 1};
    t["MINUTE"] = {FnMinute, nullptr, 1, 1};
    t["MONTH"] = {FnMonth, nullptr, 1, 1};
    t["NOW"] = {FnNow, nullptr, 0, 0, true};
    t["SECOND"] = {FnSecond, nullptr, 1, 1};
    t["TIME"] = {FnTime, nullptr, 3, 3};
    t["TIMEVALUE"] = {FnTimeValue, nullptr, 1, 1};
    t["TODAY"] = {FnToday, nullptr, 0, 0, true};
    t["WEEKDAY"] = {FnWeekday, nullptr, 1, 2};
    t["YEAR"] = {FnYear, nullptr, 1, 1};
}
