// Sections of this file: decimal digits, the tokens of a section, filling
// placeholders, the fixed, scientific and fraction layouts, and
// FormatNumericSection, which picks the layout.
#include "outside/workbook/numeric_section.h"
#include "outside/workbook/cell_value.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Digits are kept without trailing zeros, so an all-zero string ends up empty, and empty is the
// form IsZero tests for.
void TrimTrailingZeros(std::string &digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

// Prints |v| with 15 significant digits and picks the text apart. The binary noise is gone before
// RoundAt looks at a digit: 1.005 prints as 1.00500000000000e+00 and becomes digits "1005" with
// exponent 0. Zero, infinity and NaN come back with empty digits.
DecimalDigits DecimalDigits::Of(double v)
{
    DecimalDigits d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", v); // "d.dddddddddddddde+XX"
    const char *e = std::strchr(buf, 'e');
    d.digits.assign(1, buf[0]);
    d.digits.append(buf + 2, static_cast<size_t>(e - buf - 2));
    d.exponent = std::atoi(e + 1);
    TrimTrailingZeros(d.digits);
    return d;
}

// keep is how many significant digits survive. For 1.005 to 2 places, exponent 0 gives keep 3; the
// dropped digit is 5, so "100" becomes "101", which is 1.01. With nothing beyond keep the digits
// are already short enough.
void DecimalDigits::RoundAt(int decimals)
{
    const long keep = long(exponent) + 1 + decimals;
    if (digits.empty() || keep >= long(digits.size()))
        return;
    // A negative keep means that the first digit lies to the right of the first dropped place, so
    // the value is under half a unit and goes to zero: 0.04 to 0 places has keep -1. A keep of 0
    // can still round up: 0.5 becomes 1.
    const bool up = keep >= 0 && digits[size_t(keep)] >= '5';
    digits.resize(size_t(std::max(keep, 0L)));
    if (up) {
        // A 9 that is rounded up turns into 0 and carries to the left. Trailing zeros are not
        // stored, so it is simply removed: "199" becomes "2". When only nines were left, the carry
        // makes a new first digit one power higher: 9.99 to 1 place becomes "1" with exponent 1.
        while (!digits.empty() && digits.back() == '9')
            digits.pop_back();
        if (digits.empty()) {
            digits.assign(1, '1');
            ++exponent;
        } else {
            ++digits.back();
        }
    }
    TrimTrailingZeros(digits);
    if (digits.empty())
        exponent = 0;
}

// Puts back the zeros that trimming took away: 1200 is held as "12" with exponent 3 and comes out
// as "1200".
std::string DecimalDigits::IntegerDigits() const
{
    if (digits.empty() || exponent < 0)
        return {};
    std::string s = digits.substr(0, std::min(digits.size(), size_t(exponent) + 1));
    s.resize(size_t(exponent) + 1, '0');
    return s;
}

// Cuts off without rounding, so RoundAt has to run first. The result has count characters, with
// zeros before the first digit and after the last: 0.05 is "5" with exponent -2, and two places
// give "05".
std::string DecimalDigits::FractionDigits(int count) const
{
    std::string s(size_t(std::max(count, 0)), '0');
    for (long j = 0; j < count; ++j) {
        const long i = long(exponent) + 1 + j;
        if (i >= long(digits.size()))
            break;
        if (i >= 0)
            s[size_t(j)] = digits[size_t(i)];
    }
    return s;
}

// The caller must pass an i inside f. A quote or bracket that is not closed runs to the end of the
// format. Bracketed text and "*c" are consumed without adding to out.
bool FormatLiteral(const std::string &f, size_t &i, std::string &out)
{
    const char ch = f[i];
    if (ch == '"') {
        const size_t end = f.find('"', i + 1);
        out += f.substr(i + 1, (end == std::string::npos ? f.size() : end) - i - 1);
        i = end == std::string::npos ? f.size() : end + 1;
        return true;
    }
    // As the last character of the format these have nothing to act on; the function then returns
    // false and Tokenize shows the character itself.
    if ((ch == '\\' || ch == '_' || ch == '*') && i + 1 < f.size()) {
        if (ch == '\\')
            out += f[i + 1];
        else if (ch == '_')
            out += ' ';
        i += 2;
        return true;
    }
    if (ch == '[') {
        const size_t end = f.find(']', i);
        i = end == std::string::npos ? f.size() : end + 1;
        return true;
    }
    return false;
}

namespace {

enum class Part { LITERAL, DIGIT, POINT, COMMA, PERCENT, EXPONENT, SLASH, GENERAL };

struct Token {
    Part part;
    std::string text; // the characters of the format ("0", "E+", "General", a literal's text)
};

using Tokens = std::vector<Token>;
using Indexes = std::vector<size_t>;

// Each placeholder becomes a token of its own, so that a layout can fill it by index. Digits 1 to
// 9 are no placeholders and become one-character literals, which is how the 8 of "?/8" is
// recognised later as a written denominator.
Tokens Tokenize(const std::string &f)
{
    Tokens out;
    for (size_t i = 0; i < f.size();) {
        std::string literal;
        // Literals are tried first, so that a quoted or escaped "0" is not taken for a
        // placeholder. One that shows nothing, such as [Red], leaves no token, and the tokens
        // around it become neighbours for the tests the layouts make.
        if (FormatLiteral(f, i, literal)) {
            if (!literal.empty())
                out.push_back({Part::LITERAL, literal});
            continue;
        }
        const char ch = f[i];
        Part part = Part::LITERAL;
        size_t n = 1;
        if (ch == '0' || ch == '#' || ch == '?')
            part = Part::DIGIT;
        else if (ch == '.')
            part = Part::POINT;
        else if (ch == ',')
            part = Part::COMMA;
        else if (ch == '%')
            part = Part::PERCENT;
        else if (ch == '/')
            part = Part::SLASH;
        else if ((ch == 'E' || ch == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-'))
            part = Part::EXPONENT, n = 2;
        else if (strncasecmp(f.c_str() + i, "General", 7) == 0)
            part = Part::GENERAL, n = 7;
        out.push_back({part, f.substr(i, n)});
        i += n;
    }
    return out;
}

// What each token shows before a layout fills the placeholders.
std::vector<std::string> LiteralTexts(const Tokens &t, double v)
{
    std::vector<std::string> shown;
    for (const Token &token : t)
        shown.push_back(token.part == Part::DIGIT     ? std::string()
                        : token.part == Part::GENERAL ? GeneralNumberText(std::fabs(v))
                                                      : token.text);
    return shown;
}

std::string Join(const std::vector<std::string> &parts)
{
    std::string out;
    for (const std::string &p : parts)
        out += p;
    return out;
}

// What a placeholder shows where no digit falls: "0" a zero, "?" a blank.
std::string Pad(const Token &placeholder)
{
    return placeholder.text == "0" ? "0" : placeholder.text == "?" ? " " : "";
}

// Integer digits into placeholders from the right; the first one takes the rest.
void FillInteger(const std::string &digits, const Tokens &t, const Indexes &ph, std::vector<std::string> &shown)
{
    // left counts the digits not placed yet. "12" in "000" gives "0", "1", "2"; "12345" in "00"
    // gives "1234" and "5". Without placeholders nothing is written, and the caller has to place
    // the digits itself.
    size_t left = digits.size();
    for (size_t k = ph.size(); k-- > 0;) {
        std::string &s = shown[ph[k]];
        if (left == 0)
            s = Pad(t[ph[k]]);
        else if (k == 0)
            s = digits.substr(0, left), left = 0;
        else
            s = std::string(1, digits[--left]);
    }
}

// Places after the point from the left; trailing zeros under "#" and "?" drop.
void FillDecimals(const std::string &digits, const Tokens &t, const Indexes &ph, std::vector<std::string> &shown)
{
    // digits must hold at least one character per placeholder. Going from the right, a zero is
    // dropped only while no digit after it is shown: 1.5 in "0.0##" gives 1.5, but the zero of
    // 1.205 stays in "0.###".
    bool trailing = true;
    for (size_t k = ph.size(); k-- > 0;) {
        trailing = trailing && digits[k] == '0' && t[ph[k]].text != "0";
        shown[ph[k]] = trailing ? Pad(t[ph[k]]) : std::string(1, digits[k]);
    }
}

// Thousands separators among the integer digits, counted from the right.
void GroupThousands(const Indexes &ph, std::vector<std::string> &shown)
{
    // count runs on across placeholders, because the first one may hold many digits. A separator
    // belongs to the text on its left: 1234567 in "#,##0" leaves "1234" in the first placeholder,
    // which becomes "1,234," and joins with "567". Blanks and empty texts are not counted.
    int count = 0;
    for (size_t k = ph.size(); k-- > 0;) {
        const std::string &s = shown[ph[k]];
        std::string reversed;
        for (size_t j = s.size(); j-- > 0;) {
            if (std::isdigit(static_cast<unsigned char>(s[j]))) {
                if (count > 0 && count % 3 == 0)
                    reversed += ',';
                ++count;
            }
            reversed += s[j];
        }
        shown[ph[k]].assign(reversed.rbegin(), reversed.rend());
    }
}

bool Has(const Tokens &t, size_t from, size_t to, Part part)
{
    for (size_t i = from; i < to && i < t.size(); ++i)
        if (t[i].part == part)
            return true;
    return false;
}

// The digits of |v| with the section's percent signs applied.
DecimalDigits Scaled(double v, const Tokens &t, int thousands)
{
    // Shifts the exponent instead of multiplying the double, so scaling brings in no new binary
    // error: 0.07 with one percent sign goes from exponent -2 to 0 and reads 7. The caps of 400
    // bound the shift for a format with very many signs.
    DecimalDigits d = DecimalDigits::Of(v);
    int percents = 0;
    for (const Token &token : t)
        percents += token.part == Part::PERCENT;
    if (!d.IsZero())
        d.exponent += 2 * std::min(percents, 400) - 3 * std::min(thousands, 400);
    return d;
}

// "#,##0.00", "0%", "0.0,," (each trailing comma divides by 1,000).
NumericText Fixed(double v, const Tokens &t)
{
    // Expects at least one digit placeholder, which FormatNumericSection checks. One pass sorts
    // the tokens, then the value is scaled, rounded and filled in. The separators come last, since
    // they are put among digits already placed.
    std::vector<std::string> shown = LiteralTexts(t, v);
    Indexes intPh, decPh;
    size_t point = t.size();
    int thousands = 0;
    bool grouping = false, seenDigit = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const Part part = t[i].part;
        // point stays at t.size() until a point is met, so the placeholders before it count as
        // integer places. seenDigit also makes t[i - 1] below a valid index.
        if (part == Part::DIGIT)
            (point < i ? decPh : intPh).push_back(i), seenDigit = true;
        else if (part == Part::POINT && point == t.size())
            point = i;
        else if (part == Part::COMMA && seenDigit) {
            // After a digit placeholder a comma is an instruction and its own text is not shown.
            // In "0.0,," both commas add to thousands, the exponent drops by 6, and 2500000 shows
            // as 2.5.
            shown[i].clear();
            if (point > i && Has(t, i + 1, point, Part::DIGIT))
                grouping = true;
            else if (t[i - 1].part == Part::DIGIT || t[i - 1].part == Part::COMMA)
                ++thousands;
        }
    }
    // Scaling has to come before rounding: 0.126 in "0%" becomes 12.6 and then 13, while rounding
    // first would leave 0.
    DecimalDigits d = Scaled(v, t, thousands);
    d.RoundAt(int(std::min<size_t>(decPh.size(), 1000)));
    const std::string whole = d.IntegerDigits();
    FillInteger(whole, t, intPh, shown);
    FillDecimals(d.FractionDigits(int(decPh.size())), t, decPh, shown);
    if (grouping)
        GroupThousands(intPh, shown);
    // Without integer places, as in ".00", the integer digits go in front of the point: 12.5 shows
    // as 12.50. The index is valid because the placeholders that do exist stand after a point.
    if (intPh.empty())
        shown[point] = whole + shown[point];
    // When no digit would show, a 0 is put in: 0 in "#" shows "0", and in "#.##" it shows "0.". A
    // blank from an integer "?" counts as shown, so such a format is left as it is.
    const bool blank = std::all_of(decPh.begin(), decPh.end(), [&](size_t i) { return shown[i].find_first_not_of(' ') == std::string::npos; });
    if (whole.empty() && blank && std::all_of(intPh.begin(), intPh.end(), [&](size_t i) { return shown[i].empty(); })) {
        std::string &first = intPh.empty() ? shown[point] : shown[intPh.back()];
        first = "0" + first;
    }
    return {Join(shown), !d.IsZero()};
}

// Rounds towards minus infinity for b > 0, where the plain division rounds towards zero: -4 by 3
// gives -2. Scientific needs this to keep at least one integer digit for small values.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// "0.00E+00", "##0.0E+0" (the exponent a multiple of the integer places).
NumericText Scientific(double v, const Tokens &t, size_t exp)
{
    // Placeholders after the exponent token take the exponent's digits, those before it the digits
    // of the mantissa.
    std::vector<std::string> shown = LiteralTexts(t, v);
    Indexes intPh, decPh, expPh;
    size_t point = t.size();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].part == Part::DIGIT)
            (i > exp ? expPh : point < i ? decPh : intPh).push_back(i);
        else if (t[i].part == Part::POINT && i < exp && point == t.size())
            point = i;
        else if (t[i].part == Part::COMMA && i < exp)
            shown[i].clear();
    }
    DecimalDigits d = Scaled(v, t, 0);
    const int step = std::max(1, int(std::min<size_t>(intPh.size(), 100)));
    int e10 = 0;
    if (!d.IsZero()) {
        // e10 is the greatest multiple of step not above the exponent. In "##0.0E+0" step is 3:
        // 12345 has exponent 4, so e10 is 3 and it shows 12.3E+3; 0.00012 has exponent -4, so e10
        // is -6 and it shows 120.0E-6. Without integer places the mantissa is kept below 1.
        e10 = intPh.empty() ? d.exponent + 1 : FloorDiv(d.exponent, step) * step;
        d.exponent -= e10;
        d.RoundAt(int(std::min<size_t>(decPh.size(), 1000)));
        const int carry = intPh.empty() ? 1 : step; // rounding up may make one place more
        // 999.96 in "##0.0E+0" rounds to 1000.0, one place too many, so it becomes 1.0E+3.
        // Rounding up that far leaves the single digit 1, so no second rounding is needed.
        if (d.exponent >= (intPh.empty() ? 0 : step))
            e10 += carry, d.exponent -= carry;
    }
    FillInteger(d.IntegerDigits(), t, intPh, shown);
    FillDecimals(d.FractionDigits(int(decPh.size())), t, decPh, shown);
    // "E+" shows either sign, "E-" only a minus.
    shown[exp] = t[exp].text.substr(0, 1) + (e10 < 0 ? "-" : t[exp].text[1] == '+' ? "+" : "");
    const std::string expDigits = std::to_string(std::abs(e10));
    // Without placeholders the exponent's digits follow the sign directly, and the FillInteger
    // call below has nothing to fill.
    if (expPh.empty())
        shown[exp] += expDigits;
    FillInteger(expDigits, t, expPh, shown);
    return {Join(shown), !d.IsZero()};
}

// The nearest fraction to x (0 <= x) whose denominator is at most maxDen,
// by continued fractions; the smaller denominator on a tie.
void NearestFraction(double x, long long maxDen, long long &num, long long &den)
{
    // p1/q1 is the latest convergent and p0/q0 the one before it; each step builds the next from
    // both.
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double r = x;
    for (int step = 0; step < 64; ++step) {
        const double a = std::floor(r);
        // The next convergent would pass maxDen, so the largest step k that still fits is tried
        // and taken only if strictly nearer. For 0.3 and 9, after 1/3 comes 3/10; k = 2 gives 2/7,
        // which is nearer than 1/3. Comparing a with maxDen first keeps a huge a out of the
        // integer conversion.
        if (q1 > 0 && (a > double(maxDen) || static_cast<long long>(a) * q1 + q0 > maxDen)) {
            const long long k = (maxDen - q0) / q1;
            const long long ps = k * p1 + p0, qs = k * q1 + q0;
            if (std::fabs(x - double(ps) / double(qs)) < std::fabs(x - double(p1) / double(q1)))
                p1 = ps, q1 = qs;
            break;
        }
        const long long ai = static_cast<long long>(a);
        const long long p2 = ai * p1 + p0, q2 = ai * q1 + q0;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        // What remains is rounding noise, and its reciprocal would bring in a huge or infinite
        // term.
        if (r - a < 1e-12)
            break;
        r = 1 / (r - a);
    }
    num = p1, den = q1;
}

// Gives "" for zero, so a caller that wants a 0 shown has to supply it.
std::string WholeDigits(double x)
{
    DecimalDigits d = DecimalDigits::Of(x);
    d.RoundAt(0);
    return d.IntegerDigits();
}

// The fraction tokens of a section: whole-number, numerator and
// denominator placeholders, and a denominator written in the format ("?/8").
struct FractionParts {
    // fixedDen stays 0 when the denominator is made of placeholders; Fraction then searches for
    // the best one.
    Indexes whole, num, den;
    long long fixedDen = 0;
};

FractionParts SplitFraction(const Tokens &t, size_t slash)
{
    FractionParts p;
    // The numerator is the unbroken run of placeholders directly left of the slash; placeholders
    // further left belong to the whole number.
    size_t start = slash;
    while (start > 0 && t[start - 1].part == Part::DIGIT)
        --start;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].part == Part::DIGIT && i < start)
            p.whole.push_back(i);
        else if (i >= start && i < slash)
            p.num.push_back(i);
    const bool fixed = t[slash + 1].part == Part::LITERAL && std::isdigit(static_cast<unsigned char>(t[slash + 1].text[0]));
    for (size_t i = slash + 1; i < t.size(); ++i) {
        const bool digit = t[i].part == Part::DIGIT || (t[i].part == Part::LITERAL && t[i].text.size() == 1 &&
                                                        std::isdigit(static_cast<unsigned char>(t[i].text[0])));
        if (!digit || (fixed && p.fixedDen > 100000000))
            break;
        p.den.push_back(i);
        // A 0 inside a written denominator is a DIGIT token, so both kinds are read here: "?/10"
        // gives 1 and then 10.
        if (fixed)
            p.fixedDen = p.fixedDen * 10 + (t[i].text[0] == '#' || t[i].text[0] == '?' ? 0 : t[i].text[0] - '0');
    }
    return p;
}

// Blanks in place of the fraction of a whole number ("2    " for "# ?/?").
void BlankFraction(const FractionParts &p, std::vector<std::string> &shown)
{
    // Covers the literals and the slash as well, keeping their widths; a text that is empty still
    // gets one blank.
    for (size_t i = p.whole.back() + 1; i <= p.den.back(); ++i)
        shown[i] = std::string(shown[i].size() + (shown[i].empty() ? 1 : 0), ' ');
}

// "# ?/?", "?/??", "# ?/8": a whole number and a fraction, or a fraction alone.
NumericText Fraction(double v, const Tokens &t, size_t slash)
{
    std::vector<std::string> shown = LiteralTexts(t, v);
    const FractionParts p = SplitFraction(t, slash);
    double x = std::fabs(v);
    for (const Token &token : t)
        x *= token.part == Part::PERCENT ? 100 : 1;
    if (!std::isfinite(x))
        return {GeneralNumberText(v), v != 0};
    double whole = p.whole.empty() ? 0 : std::floor(x);
    const double part = x - whole;
    const long long maxDen = p.fixedDen > 0 ? p.fixedDen : static_cast<long long>(std::pow(10.0, std::min<size_t>(p.den.size(), 7))) - 1;
    long long num = 0, den = std::max(maxDen, 1LL);
    double bigNum = -1; // a numerator past exact integers: the fraction alone of a huge value
    if (part * double(den) >= 1e15)
        bigNum = std::round(part), den = 1;
    else if (p.fixedDen > 0)
        num = std::llround(part * double(den));
    else
        NearestFraction(part, den, num, den);
    // The fraction can round up to a whole: 2.99 in "# ?/?" finds 1/1 as the nearest, so it shows
    // 3 with the fraction blanked.
    if (!p.whole.empty() && num >= den)
        whole += 1, num = 0;
    const std::string wholeText = WholeDigits(whole);
    if (!p.whole.empty() && num == 0) {
        FillInteger(wholeText.empty() ? "0" : wholeText, t, p.whole, shown);
        BlankFraction(p, shown);
        return {Join(shown), whole != 0};
    }
    FillInteger(wholeText, t, p.whole, shown);
    FillInteger(bigNum >= 0 ? WholeDigits(bigNum) : std::to_string(num), t, p.num, shown);
    if (p.fixedDen == 0) {
        const std::string denText = std::to_string(den);
        for (size_t k = 0; k < p.den.size(); ++k)
            shown[p.den[k]] = k >= denText.size() ? Pad(t[p.den[k]]) : k + 1 == p.den.size() ? denText.substr(k) : denText.substr(k, 1);
    } else {
        // LiteralTexts left the DIGIT tokens empty, so the 0 of "?/10" has to be put back.
        for (size_t i : p.den)
            shown[i] = t[i].text;
    }
    return {Join(shown), whole != 0 || num != 0 || bigNum > 0};
}

} // namespace

// Chooses the layout. The order of the tests matters: the layouts need a digit placeholder, so
// sections without one are dealt with first, and a fraction is looked for before an exponent.
NumericText FormatNumericSection(double v, const std::string &section)
{
    const Tokens t = Tokenize(section);
    size_t firstDigit = t.size();
    for (size_t i = 0; i < t.size() && firstDigit == t.size(); ++i)
        if (t[i].part == Part::DIGIT)
            firstDigit = i;
    // Plain literals show nothing of the value, so nonZero is false for them whatever v is.
    if (firstDigit == t.size()) // literals alone ("zero", "-"), or General among literals
        return {Join(LiteralTexts(t, v)), v != 0 && Has(t, 0, t.size(), Part::GENERAL)};
    // A slash makes a fraction only between a digit placeholder and a placeholder or written
    // digit; elsewhere it is shown as text. Starting after the first placeholder also keeps t[i -
    // 1] in range.
    for (size_t i = firstDigit + 1; i + 1 < t.size(); ++i) {
        const bool denominator = t[i + 1].part == Part::DIGIT ||
                                 (t[i + 1].part == Part::LITERAL && std::isdigit(static_cast<unsigned char>(t[i + 1].text[0])));
        if (t[i].part == Part::SLASH && t[i - 1].part == Part::DIGIT && denominator)
            return Fraction(v, t, i);
    }
    // An exponent token before the first placeholder does not count and shows as its own text.
    for (size_t i = firstDigit + 1; i < t.size(); ++i)
        if (t[i].part == Part::EXPONENT)
            return Scientific(v, t, i);
    return Fixed(v, t);
}
