/*
 * Turns cell values into text and error texts back into codes, and rounds doubles to the 15
 * significant digits a cell shows. ValueText takes whole values and hands numbers to
 * GeneralNumberText and errors to ErrorText, which reads the same table as ErrorFromText so that
 * both directions agree. CompareNumbers puts both sides through Clean before it orders them.
 */
#include "outside/workbook/cell_value.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
struct ErrorName {
    ErrorCode code;
    const char *text;
};
constexpr ErrorName ERROR_NAMES[] = {
    {ErrorCode::VALUE, "#VALUE!"}, {ErrorCode::REF, "#REF!"}, {ErrorCode::DIV0, "#DIV/0!"},
    {ErrorCode::NAME, "#NAME?"},   {ErrorCode::NUM, "#NUM!"}, {ErrorCode::NA, "#N/A"},
};
} // namespace

double Clean(double v)
{
    // Zero and non-finite values skip the round trip through text, so infinities and the sign of a
    // zero come back unchanged.
    if (!std::isfinite(v) || v == 0)
        return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

int CompareNumbers(double a, double b)
{
    if (a == b)
        return 0;
    a = Clean(a);
    b = Clean(b);
    return a < b ? -1 : a > b ? 1 : 0;
}

const char *ErrorText(ErrorCode e)
{
    for (const ErrorName &n : ERROR_NAMES)
        if (n.code == e)
            return n.text;
    return "";
}

ErrorCode ErrorFromText(const std::string &text)
{
    // Case is ignored, so "#n/a" gives NA as well.
    for (const ErrorName &n : ERROR_NAMES)
        if (strcasecmp(text.c_str(), n.text) == 0)
            return n.code;
    return ErrorCode::NONE;
}

std::string GeneralNumberText(double n)
{
    if (n == 0 || !std::isfinite(n))
        return "0";
    char buf[64];
    const double a = std::fabs(n);
    // Both forms carry 15 significant digits: %.14E prints one before the point and 14 after it.
    // 1e15 first becomes "1.00000000000000E+15" and, once zeros and point are trimmed below,
    // "1E+15".
    if (a >= 1e15 || a < 1e-9)
        std::snprintf(buf, sizeof buf, "%.14E", n);
    else
        std::snprintf(buf, sizeof buf, "%.15g", n);
    std::string s = buf;
    const size_t small = s.find('e'); // "1e-07" reads "1E-07", as the exponent form above
    if (small != std::string::npos)
        s[small] = 'E';
    // Trim the mantissa of the exponent form ("1.50000000000000E+20" -> "1.5E+20").
    const size_t e = s.find('E');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0')
                mant.pop_back();
            if (!mant.empty() && mant.back() == '.')
                mant.pop_back();
        }
        s = mant + s.substr(e);
    }
    return s;
}

std::string ValueText(const CellValue &v)
{
    switch (v.kind) {
    case ValueKind::NUMBER: return GeneralNumberText(v.number);
    case ValueKind::TEXT: return v.text;
    case ValueKind::LOGICAL: return v.number != 0 ? "TRUE" : "FALSE";
    case ValueKind::ERROR: return ErrorText(v.error);
    case ValueKind::EMPTY: break;
    }
    return "";
}
