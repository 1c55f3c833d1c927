// Sections of this file: date arithmetic, reading typed numbers and dates,
// numeric format sections, date format sections, FormatValue.
#include "outside/workbook/number_format.h"
#include "outside/workbook/numeric_section.h"
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0 for March,
    // 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 itself era is 4 and doe 135080, which gives 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int &y, int &m, int &d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term keeps the final day of the 400
    // years in year 399 instead of starting a year 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get it back here.
    y = static_cast<int>(static_cast<long>(yoe) + era * 400 + (m <= 2));
}

// Shifts between days since 1970 and serials. It makes 1899-12-30 serial 0 and 1900-01-01 serial
// 2.
constexpr long SERIAL_EPOCH = 25569; // serial of 1970-01-01

// Indexed by month - 1. Both reading and formatting take the first three letters as the short
// name.
const char *const MONTHS[] = {"January", "February", "March", "April", "May", "June", "July",
                              "August", "September", "October", "November", "December"};
// Sunday must stay first, as FormatDate computes its index with Sunday as 0.
const char *const DAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Trimmed(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Takes at most maxDigits digits and leaves the rest at i, so "12345" read with 4 gives 1234 and
// stops at the 5, which the caller then refuses. The callers' limits of 2 and 4 also keep out from
// overflowing.
bool ReadInt(const std::string &s, size_t &i, int &out, size_t maxDigits)
{
    size_t n = 0;
    out = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < maxDigits) {
        out = out * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    return n > 0;
}

int MonthFromName(const std::string &s, size_t &i)
{
    // The first three letters tell all months apart. The full name is taken if it is there,
    // otherwise just the three, so in "Sept-" the "t" is left over and the caller refuses the
    // date.
    for (int m = 0; m < 12; ++m)
        if (strncasecmp(s.c_str() + i, MONTHS[m], 3) == 0) {
            i += 3;
            const size_t full = std::strlen(MONTHS[m]);
            if (strncasecmp(s.c_str() + i - 3, MONTHS[m], full) == 0)
                i += full - 3;
            return m + 1;
        }
    return 0;
}

// Goes by the digits typed, not by the value: "05" is 2005, while "0005" stays 5 and is later
// refused by ValidDate.
int FullYear(int y, size_t digits)
{
    return digits <= 2 ? TwoDigitYear(y) : y;
}

bool ValidDate(int y, int m, int d)
{
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    int yy, mm, dd;
    // Converts there and back to catch days the month doesn't have: 2023-02-30 comes back as March
    // 2. Year needn't be compared, since the two-digit days read here can't move a date by twelve
    // months.
    CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)), yy, mm, dd);
    return mm == m && dd == d;
}

void SkipBlanks(const std::string &s, size_t &i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
}

// "h:mm", "h:mm:ss", either with " AM" or " PM", or "h AM", from i to the
// end of s: the fraction of the day and the format the typing implies.
bool ReadTimeOfDay(const std::string &s, size_t i, double &fraction, std::string &implied)
{
    int h, m = 0, sec = 0;
    if (!ReadInt(s, i, h, 2))
        return false;
    const bool minutes = i < s.size() && s[i] == ':';
    // The index moves past the colon only when one was found, because && skips the right side
    // otherwise.
    if (minutes && !ReadInt(s, ++i, m, 2))
        return false;
    const bool seconds = minutes && i < s.size() && s[i] == ':';
    if (seconds && !ReadInt(s, ++i, sec, 2))
        return false;
    SkipBlanks(s, i);
    // Compared with the whole rest of the text, so nothing may follow the AM or PM.
    const bool pm = strcasecmp(s.c_str() + i, "PM") == 0;
    const bool ampm = pm || strcasecmp(s.c_str() + i, "AM") == 0;
    if (ampm)
        i += 2;
    // A bare hour such as "7" is refused unless AM or PM follows; otherwise plain numbers would
    // pass as times.
    if (i != s.size() || !(minutes || ampm) || h > (ampm ? 12 : 23) || m > 59 || sec > 59)
        return false;
    // 12 AM becomes hour 0 and 12 PM stays 12. "6:30 PM" is 18:30, or 66600 / 86400 = 0.7708 of a
    // day.
    if (ampm)
        h = h % 12 + (pm ? 12 : 0);
    fraction = (h * 3600 + m * 60 + sec) / 86400.0;
    implied = std::string(seconds ? "h:mm:ss" : "h:mm") + (ampm ? " AM/PM" : "");
    return true;
}

} // namespace

double DateSerial(int year, int month, int day)
{
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               SERIAL_EPOCH);
}

void SerialToDate(double serial, int &year, int &month, int &day)
{
    // Rounds down, so the time of day is dropped: 25569.75 is still 1970-01-01. The serial must
    // fit a long, which FormatDate makes sure of before calling.
    CivilFromDays(static_cast<long>(std::floor(serial)) - SERIAL_EPOCH, year, month, day);
}

// Peels off brackets or sign, then "$", then "%", and leaves the rest to strtod. The order is
// fixed: "-$5" is read, "$-5" is not. The outputs are written only on success, and a plain number
// implies an empty format.
bool ParseNumberText(const std::string &input, double &value, std::string *impliedFormat)
{
    std::string s = Trimmed(input);
    std::string implied;
    bool negative = s.size() > 2 && s.front() == '(' && s.back() == ')'; // "(100)" is -100
    if (negative)
        s = s.substr(1, s.size() - 2);
    else if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    if (!s.empty() && s[0] == '$') {
        implied = "$#,##0.00";
        s.erase(0, 1);
    }
    bool percent = false;
    if (!s.empty() && s.back() == '%') {
        percent = true;
        implied = "0%";
        s.pop_back();
    }
    std::string digits;
    bool grouped = false;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only commas after a digit and before the decimal point are dropped: "1,234.5" becomes
        // "1234.5". Any other comma stays in and makes the conversion fail.
        if (s[i] == ',' && i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])) && digits.find('.') == std::string::npos)
            grouped = true;
        else
            digits += s[i];
    }
    // strtod would also take "inf", "nan" or a second sign, so the first character has to be a
    // digit or a point.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.'))
        return false;
    char *end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    // Leftover characters refuse the text, which is how "3/4/25" passes on to the date reader. A
    // number too large for a double comes back infinite and is refused as well.
    if (end != digits.c_str() + digits.size() || !std::isfinite(v))
        return false;
    value = (negative ? -v : v) / (percent ? 100.0 : 1.0);
    if (grouped && implied.empty())
        implied = "#,##0";
    if (impliedFormat)
        *impliedFormat = implied;
    return true;
}

bool ParseDateText(const std::string &input, double &serial, std::string *impliedFormat)
{
    const std::string s = Trimmed(input);
    size_t i = 0;
    int a, b, c, y, m, d;
    std::string fmt;
    if (!ReadInt(s, i, a, 4) || i >= s.size())
        return false;
    // The digits read so far tell the forms apart: four before a "-" are a year, one or two are a
    // day or month.
    if (s[i] == '/' && i <= 2) {                         // m/d/y
        ++i;
        if (!ReadInt(s, i, b, 2) || i >= s.size() || s[i] != '/')
            return false;
        ++i;
        // Remembered to count the year's digits, which decide both the century and the implied
        // format.
        const size_t start = i;
        if (!ReadInt(s, i, c, 4))
            return false;
        m = a, d = b, y = FullYear(c, i - start);
        fmt = i - start > 2 ? "m/d/yyyy" : "m/d/yy";
    } else if (s[i] == '-' && i == 4) {                  // yyyy-mm-dd
        ++i;
        if (!ReadInt(s, i, b, 2) || i >= s.size() || s[i] != '-')
            return false;
        ++i;
        if (!ReadInt(s, i, c, 2))
            return false;
        y = a, m = b, d = c;
        fmt = "m/d/yyyy";
    } else if (s[i] == '-' && i <= 2) {                  // d-mmm-yy
        ++i;
        m = MonthFromName(s, i);
        if (m == 0 || i >= s.size() || s[i] != '-')
            return false;
        ++i;
        const size_t start = i;
        if (!ReadInt(s, i, c, 4))
            return false;
        d = a, y = FullYear(c, i - start);
        fmt = "d-mmm-yy";
    } else {
        return false;
    }
    double fraction = 0;
    std::string timeFormat;
    // After the date comes either the end or a blank and a time, so a fifth year digit is refused
    // here.
    if (i < s.size() && s[i] != ' ')
        return false;
    SkipBlanks(s, i);
    if (!ValidDate(y, m, d) || (i < s.size() && !ReadTimeOfDay(s, i, fraction, timeFormat)))
        return false;
    // Midnight keeps the plain date format. "3/15/24 6:00" gives 45366.25 and this one.
    if (fraction > 0)
        fmt = "m/d/yy h:mm";
    serial = DateSerial(y, m, d) + fraction;
    if (impliedFormat)
        *impliedFormat = fmt;
    return true;
}

bool ParseTimeText(const std::string &input, double &fraction, std::string *impliedFormat)
{
    std::string implied;
    if (!ReadTimeOfDay(Trimmed(input), 0, fraction, implied))
        return false;
    if (impliedFormat)
        *impliedFormat = implied;
    return true;
}

bool ParseTypedNumber(const std::string &text, double &value, std::string *impliedFormat)
{
    // The first reader that accepts the text wins. If all three refuse, value and impliedFormat
    // are left as they were.
    return ParseNumberText(text, value, impliedFormat) || ParseDateText(text, value, impliedFormat) ||
           ParseTimeText(text, value, impliedFormat);
}

int TwoDigitYear(int year)
{
    // The century turns at 30: 29 is 2029 and 30 is 1930.
    return year < 30 ? 2000 + year : 1900 + year;
}

namespace {

// Splits a format at ";" outside quotes.
std::vector<std::string> Sections(const std::string &format)
{
    // Starts with one section, so even an empty format yields one and FormatValue may use sec[0]
    // unchecked.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch == '"')
            quoted = !quoted;
        // An escaped character is copied together with its backslash, so "\;" doesn't split.
        // Quotes and backslashes stay in the sections for the later steps.
        if (ch == '\\' && i + 1 < format.size()) {
            out.back() += format.substr(i, 2);
            ++i;
            continue;
        }
        if (ch == ';' && !quoted)
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

// Looks for a date or time letter outside literals. FormatLiteral has to advance i whenever it
// returns true, or this loop would not end.
bool IsDateSection(const std::string &f)
{
    for (size_t i = 0; i < f.size();) {
        std::string skip;
        if (FormatLiteral(f, i, skip))
            continue;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        if (c == 'y' || c == 'd' || c == 'h' || c == 's' || c == 'm')
            return true;
        ++i;
    }
    return false;
}

std::string Two(int n)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// The serial of 10000-01-01: later dates (and values that are no number)
// show as a date too wide for its cell, as earlier ones do.
constexpr double DATE_SERIAL_END = 2958466;

std::string FormatDate(double v, const std::string &f)
{
    // Written as a negated range so that NaN, which fails every comparison, lands here too and
    // never reaches the conversion to long.
    if (!(v >= 0 && v < DATE_SERIAL_END))
        return "#####";
    int y, mo, d;
    SerialToDate(v, y, mo, d);
    long secs = std::lround((v - std::floor(v)) * 86400.0);
    // Rounding can reach a full day: 0.999999 is 86399.9 seconds and rounds to 86400. The clock
    // then shows midnight, and year, month and day come from the next serial.
    if (secs >= 86400) {
        secs = 0;
        SerialToDate(v + 1, y, mo, d);
    }
    const int h = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60), s = static_cast<int>(secs % 60);
    // Looked up before the loop, because the hour usually stands ahead of the marker and must
    // already know whether to use 12 hours.
    const bool ampm = strcasestr(f.c_str(), "AM/PM") != nullptr || strcasestr(f.c_str(), "A/P") != nullptr;
    const long dayNumber = static_cast<long>(std::floor(v)) - SERIAL_EPOCH;
    // The remainder can be negative, down to -6. Adding 11, which is 4 for Thursday plus a full
    // week, keeps it positive: serial 0 gives -5 + 11 = 6, Saturday.
    const int weekday = static_cast<int>(((dayNumber % 7) + 11) % 7); // 1970-01-01 was a Thursday
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < f.size();) {
        if (FormatLiteral(f, i, out))
            continue;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        // Length of the run of the same letter, which picks the form: "d" 5, "dd" 05, "ddd" the
        // short name, "dddd" the full one.
        size_t n = 1;
        while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c)
            ++n;
        if (c == 'y') {
            out += n >= 3 ? std::to_string(y) : Two(y % 100);
        } else if (c == 'm') {
            // "m" after an hour or before seconds means minutes.
            size_t j = i + n;
            // Finds the next letter, so "mm:ss" means minutes. In "m/d/yy h:mm" the first "m" is
            // followed by "d" and is the month; the second comes after the hour.
            while (j < f.size() && !std::isalpha(static_cast<unsigned char>(f[j])))
                ++j;
            const bool minutes = afterHour || (j < f.size() && std::tolower(static_cast<unsigned char>(f[j])) == 's');
            if (minutes)
                out += n >= 2 ? Two(mi) : std::to_string(mi);
            else if (n >= 4)
                out += MONTHS[mo - 1];
            else if (n == 3)
                out += std::string(MONTHS[mo - 1], 3);
            else
                out += n == 2 ? Two(mo) : std::to_string(mo);
            afterHour = false;
        } else if (c == 'd') {
            if (n >= 4)
                out += DAYS[weekday];
            else if (n == 3)
                out += std::string(DAYS[weekday], 3);
            else
                out += n == 2 ? Two(d) : std::to_string(d);
        } else if (c == 'h') {
            int hh = h;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (ampm)
                hh = h % 12 == 0 ? 12 : h % 12;
            out += n >= 2 ? Two(hh) : std::to_string(hh);
            afterHour = true;
        } else if (c == 's') {
            out += n >= 2 ? Two(s) : std::to_string(s);
        } else if (c == 'a' && strncasecmp(f.c_str() + i, "AM/PM", 5) == 0) {
            out += h < 12 ? "AM" : "PM";
            // The run covered only the "a"; the whole marker must be skipped, or its "m" would be
            // read as a month.
            n = 5;
        } else if (c == 'a' && strncasecmp(f.c_str() + i, "A/P", 3) == 0) {
            out += h < 12 ? "A" : "P";
            n = 3;
        } else {
            out += std::string(n, f[i]);
        }
        i += n;
    }
    return out;
}

} // namespace

std::string FormatValue(const CellValue &value, const std::string &format)
{
    if (value.kind != ValueKind::NUMBER) {
        if (value.kind == ValueKind::TEXT) {
            const std::vector<std::string> sec = Sections(format);
            // Text is formatted only by a fourth section with an "@", whose first "@" gives way to
            // the text. Otherwise the value shows unformatted.
            if (sec.size() >= 4 && sec[3].find('@') != std::string::npos) {
                std::string out = sec[3];
                out.replace(out.find('@'), 1, value.text);
                return out;
            }
        }
        return ValueText(value);
    }
    const std::vector<std::string> sec = Sections(format);
    double v = value.number;
    std::string f = sec[0];
    // The second section shows the sign in its own way, so the value goes in as positive: -5 under
    // "0;(0)" is "(5)". With a single section v stays negative for the last line.
    if (sec.size() >= 2 && v < 0) {
        f = sec[1];
        v = -v;
    } else if (sec.size() >= 3 && v == 0) {
        f = sec[2];
    }
    if (f.empty() && sec.size() > 1) // "0;;" hides what its empty sections stand for
        return "";
    if (f.empty() || strcasecmp(f.c_str(), "General") == 0 || f == "@")
        return GeneralNumberText(v);
    if (IsDateSection(f))
        return FormatDate(v, f);
    const NumericText shown = FormatNumericSection(v, f);
    // The minus is added here only when a single section had to serve a negative value and the
    // result counts as non-zero.
    return v < 0 && sec.size() < 2 && shown.nonZero ? "-" + shown.text : shown.text;
}
