// Text: pieces of texts, searching, replacing, case, and numbers as text.
// Texts are Windows-1252 bytes: one character is one byte.
#include "outside/workbook/formula_functions.h"
#include "outside/workbook/number_format.h"
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// An optional count or position at index i (default def), never negative.
bool CountArg(const Args &a, EvalContext &c, size_t i, double def, size_t &out, CellValue &err)
{
    double x;
    if (!NumberArg(a, c, i, def, x, err))
        return false;
    // Tested before the fraction is dropped, so -0.5 is refused and does not become 0.
    if (x < 0) {
        err = Err(ErrorCode::VALUE);
        return false;
    }
    // The cap comes before the cast because converting a double too large for size_t is undefined.
    // The cast drops the fraction: 2.9 becomes 2.
    out = static_cast<size_t>(std::min(x, 1e9));
    return true;
}

CellValue FnLen(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    return TextArg(a, c, 0, t, err) ? CellValue::Number(static_cast<double>(t.size())) : err;
}
CellValue FnLeft(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    size_t n;
    if (!TextArg(a, c, 0, t, err) || !CountArg(a, c, 1, 1, n, err))
        return err;
    // A count beyond the end is harmless, since substr stops at the end of the text.
    return CellValue::Text(t.substr(0, n));
}
CellValue FnRight(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    size_t n;
    if (!TextArg(a, c, 0, t, err) || !CountArg(a, c, 1, 1, n, err))
        return err;
    // The comparison must come first: the sizes are unsigned, so t.size() - n would wrap around
    // for a larger n. For "abc" and 2 the piece starts at index 1, giving "bc".
    return CellValue::Text(n >= t.size() ? t : t.substr(t.size() - n));
}
CellValue FnMid(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    size_t start, n;
    if (!TextArg(a, c, 0, t, err) || !CountArg(a, c, 1, 1, start, err) || !CountArg(a, c, 2, 0, n, err))
        return err;
    // Positions count from 1. A start of 0.5 has already become 0 in CountArg and is refused here
    // too.
    if (start < 1)
        return Err(ErrorCode::VALUE);
    // substr throws when its start lies past the end, so that case yields an empty text instead.
    // For "abcdef", 3 and 2 it takes two characters from index 2, "cd".
    return CellValue::Text(start > t.size() ? "" : t.substr(start - 1, n));
}

// Maps byte by byte through a C library function, so what happens to bytes above 127 depends on
// the C locale in force.
CellValue CaseMap(const Args &a, EvalContext &c, int (*f)(int))
{
    std::string t;
    CellValue err;
    if (!TextArg(a, c, 0, t, err))
        return err;
    for (char &ch : t)
        ch = static_cast<char>(f(static_cast<unsigned char>(ch)));
    return CellValue::Text(t);
}
CellValue FnUpper(const Args &a, EvalContext &c) { return CaseMap(a, c, ::toupper); }
CellValue FnLower(const Args &a, EvalContext &c) { return CaseMap(a, c, ::tolower); }
CellValue FnProper(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    if (!TextArg(a, c, 0, t, err))
        return err;
    bool afterLetter = false;
    for (char &ch : t) {
        const unsigned char u = static_cast<unsigned char>(ch);
        ch = static_cast<char>(afterLetter ? std::tolower(u) : std::toupper(u));
        // Looks at the original byte to decide the case of the next one. Any non-letter starts a
        // new word, so "it's 2nd" becomes "It'S 2Nd".
        afterLetter = std::isalpha(u) != 0;
    }
    return CellValue::Text(t);
}

CellValue FnTrim(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    if (!TextArg(a, c, 0, t, err))
        return err;
    std::string out;
    for (char ch : t) {
        // Drops a space at the start or after another space, so each inner run shrinks to one.
        // Only the space character counts, not tabs or other blanks.
        if (ch == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += ch;
    }
    // The loop lets through the first space of a trailing run, so at most one is left to remove: "
    // a   b " becomes "a b".
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return CellValue::Text(out);
}
CellValue FnClean(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    if (!TextArg(a, c, 0, t, err))
        return err;
    // Without the cast, bytes above 127 would be negative where char is signed and would be
    // removed along with the control characters.
    std::erase_if(t, [](char ch) { return static_cast<unsigned char>(ch) < 32; });
    return CellValue::Text(t);
}

CellValue FnConcatenate(const Args &a, EvalContext &c)
{
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        std::string t;
        CellValue err;
        if (!TextArg(a, c, i, t, err))
            return err;
        out += t;
    }
    // Joined text can outgrow its inputs, so it goes out through TextResult, as in REPLACE and
    // SUBSTITUTE, and not through CellValue::Text.
    return TextResult(out);
}

CellValue FnChar(const Args &a, EvalContext &c)
{
    double x;
    CellValue err;
    if (!NumberArg(a, c, 0, 0, x, err))
        return err;
    // The fraction goes before the range test, so 255.9 is accepted as 255 and 0.9 is refused as
    // 0.
    x = std::trunc(x);
    return x < 1 || x > 255 ? Err(ErrorCode::VALUE) : CellValue::Text(std::string(1, static_cast<char>(static_cast<int>(x))));
}
CellValue FnCode(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    if (!TextArg(a, c, 0, t, err))
        return err;
    // Reads the first byte as unsigned so that codes above 127 stay positive, which makes this the
    // inverse of CHAR.
    return t.empty() ? Err(ErrorCode::VALUE) : CellValue::Number(static_cast<unsigned char>(t[0]));
}
CellValue FnExact(const Args &a, EvalContext &c)
{
    std::string x, y;
    CellValue err;
    if (!TextArg(a, c, 0, x, err) || !TextArg(a, c, 1, y, err))
        return err;
    // Compares bytes, so letter case counts.
    return CellValue::Logical(x == y);
}

// FIND (letter case counts, no wildcards) and SEARCH (ignores case, wildcards).
CellValue Find(const Args &a, EvalContext &c, bool search)
{
    std::string what, in;
    CellValue err;
    size_t start;
    if (!TextArg(a, c, 0, what, err) || !TextArg(a, c, 1, in, err) || !CountArg(a, c, 2, 1, start, err))
        return err;
    // A start one past the end is allowed, so that an empty search text can be found there: in
    // "abc" from 4 the result is 4, while 5 is an error.
    if (start < 1 || start > in.size() + 1)
        return Err(ErrorCode::VALUE);
    // The start is turned from one-based to zero-based here and the hit back again below. FIND of
    // "b" in "abcb" from 3 searches from index 2, hits index 3 and returns 4.
    const size_t at = search ? WildcardFind(what, in, start - 1, false) : in.find(what, start - 1);
    return at == std::string::npos ? Err(ErrorCode::VALUE) : CellValue::Number(static_cast<double>(at + 1));
}
CellValue FnFind(const Args &a, EvalContext &c) { return Find(a, c, false); }
CellValue FnSearch(const Args &a, EvalContext &c) { return Find(a, c, true); }

CellValue FnReplace(const Args &a, EvalContext &c)
{
    std::string text, with;
    CellValue err;
    size_t start, n;
    if (!TextArg(a, c, 0, text, err) || !CountArg(a, c, 1, 1, start, err) || !CountArg(a, c, 2, 0, n, err) ||
        !TextArg(a, c, 3, with, err))
        return err;
    if (start < 1)
        return Err(ErrorCode::VALUE);
    // Both cut points are held to the length, since substr throws beyond it. A start past the end
    // therefore appends. For "abcdef", 3, 2 and "X" the pieces are "ab", "X" and "ef".
    const size_t from = std::min(start - 1, text.size());
    return TextResult(text.substr(0, from) + with + text.substr(std::min(text.size(), from + n)));
}
CellValue FnRept(const Args &a, EvalContext &c)
{
    std::string t;
    CellValue err;
    size_t n;
    if (!TextArg(a, c, 0, t, err) || !CountArg(a, c, 1, 0, n, err))
        return err;
    // Must precede the length test, which divides by t.size().
    if (t.empty())
        return CellValue::Text("");
    // Dividing the limit avoids the overflow that multiplying n by the length could cause, and
    // refuses the request before anything is built.
    if (n > MAX_TEXT / t.size())
        return Err(ErrorCode::VALUE);
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += t;
    return CellValue::Text(out);
}
CellValue FnSubstitute(const Args &a, EvalContext &c)
{
    std::string text, from, to;
    CellValue err;
    double instance = 0;
    if (!TextArg(a, c, 0, text, err) || !TextArg(a, c, 1, from, err) || !TextArg(a, c, 2, to, err) ||
        !NumberArg(a, c, 3, 0, instance, err))
        return err;
    instance = std::trunc(instance);
    // Inside the loop 0 stands for every occurrence, and only leaving the argument out may select
    // that; a given 0, or 0.5 cut to 0, is an error.
    if (a.size() > 3 && instance < 1)
        return Err(ErrorCode::VALUE);
    // An empty search text would be found at pos each time without moving pos forward, and the
    // loop would never end.
    if (from.empty())
        return CellValue::Text(text);
    std::string out;
    size_t pos = 0, found, count = 0;
    // Scans left to right without overlaps and never searches text it has put in. In "aaaa",
    // replacing "aa" by "b" gives "bb", and with instance 2 gives "aab".
    while ((found = text.find(from, pos)) != std::string::npos) {
        ++count;
        out += text.substr(pos, found - pos);
        out += instance == 0 || static_cast<double>(count) == instance ? to : from;
        pos = found + from.size();
    }
    return TextResult(out + text.substr(pos));
}

CellValue FnT(const Args &a, EvalContext &c)
{
    const CellValue v = Scalar(a[0], c);
    // Errors pass through; any other value that is not text becomes an empty text.
    return v.IsError() ? v : CellValue::Text(v.kind == ValueKind::TEXT ? v.text : "");
}
CellValue FnValue(const Args &a, EvalContext &c)
{
    const CellValue v = Scalar(a[0], c);
    // Logicals are turned away before ToNumber gets to see them.
    if (v.kind == ValueKind::LOGICAL)
        return Err(ErrorCode::VALUE);
    double x;
    CellValue err;
    return ToNumber(v, x, err) ? CellValue::Number(x) : err;
}

CellValue FnText(const Args &a, EvalContext &c)
{
    const CellValue v = Scalar(a[0], c);
    std::string format;
    CellValue err;
    if (v.IsError())
        return v;
    if (!TextArg(a, c, 1, format, err))
        return err;
    double x;
    // Only text may fail the conversion and still be returned; for other kinds the next test
    // returns the error.
    if (v.kind == ValueKind::TEXT && !ToNumber(v, x, err))
        return v; // a text that is no number stays as it is
    if (!ToNumber(v, x, err))
        return err;
    return CellValue::Text(FormatValue(CellValue::Number(x), format));
}

// "#,##0.00" with the given count of decimals (none when it is 0 or less).
std::string Pattern(const char *whole, double decimals)
{
    std::string f = whole;
    if (decimals > 0) {
        f += '.';
        // At most 15 zeros are written, so a request for 20 decimals shows 15.
        f.append(static_cast<size_t>(std::min(decimals, 15.0)), '0');
    }
    return f;
}

// DOLLAR and FIXED: the number rounded to decimals, as text.
CellValue NumberText(const Args &a, EvalContext &c, bool dollar)
{
    double x, decimals;
    bool noCommas = false;
    CellValue err;
    // DOLLAR skips the third argument altogether, so noCommas stays false and its thousands are
    // always grouped.
    if (!NumberArg(a, c, 0, 0, x, err) || !NumberArg(a, c, 1, 2, decimals, err) || (!dollar && !BoolArg(a, c, 2, false, noCommas, err)))
        return err;
    decimals = std::trunc(decimals);
    if (decimals > 127)
        return Err(ErrorCode::VALUE);
    // Rounding before formatting is what makes negative decimals work, as the pattern has no way
    // to express them: 1234.5 with -2 becomes 1200 and shows as "1,200".
    const double rounded = RoundTo(x, decimals, 0);
    // Only the magnitude is formatted; the sign is added below from the rounded number, not from
    // x. So -0.001 with 2 decimals shows no minus, and -1234.5 gives "($1,234.50)" in DOLLAR and
    // "-1,234.50" in FIXED.
    std::string text = FormatValue(CellValue::Number(std::fabs(rounded)), Pattern(noCommas ? "0" : "#,##0", decimals));
    if (dollar)
        text = (rounded < 0 ? std::string("($") : std::string("$")).append(text).append(rounded < 0 ? ")" : "");
    else if (rounded < 0)
        text.insert(text.begin(), '-');
    return CellValue::Text(text);
}
CellValue FnDollar(const Args &a, EvalContext &c) { return NumberText(a, c, true); }
CellValue FnFixed(const Args &a, EvalContext &c) { return NumberText(a, c, false); }

} // namespace

// The last two fields are the fewest and most arguments. The optional ones match the defaults in
// the functions: one character for LEFT and RIGHT, position 1 for FIND and SEARCH, 2 decimals for
// DOLLAR and FIXED.
void AddTextFunctions(FunctionTable &t)
{
    t["CHAR"] = {FnChar, nullptr, 1, 1};
    t["CLEAN"] = {FnClean, nullptr, 1, 1};
    t["CODE"] = {FnCode, nullptr, 1, 1};
    t["CONCATENATE"] = {FnConcatenate, nullptr, 1, 30};
    t["DOLLAR"] = {FnDollar, nullptr, 1, 2};
    t["EXACT"] = {FnExact, nullptr, 2, 2};
    t["FIND"] = {FnFind, nullptr, 2, 3};
    t["FIXED"] = {FnFixed, nullptr, 1, 3};
    t["LEFT"] = {FnLeft, nullptr, 1, 2};
    t["LEN"] = {FnLen, nullptr, 1, 1};
    t["LOWER"] = {FnLower, nullptr, 1, 1};
    t["MID"] = {FnMid, nullptr, 3, 3};
    t["PROPER"] = {FnProper, nullptr, 1, 1};
    t["REPLACE"] = {FnReplace, nullptr, 4, 4};
    t["REPT"] = {FnRept, nullptr, 2, 2};
    t["RIGHT"] = {FnRight, nullptr, 1, 2};
    t["SEARCH"] = {FnSearch, nullptr, 2, 3};
    t["SUBSTITUTE"] = {FnSubstitute, nullptr, 3, 4};
    t["T"] = {FnT, nullptr, 1, 1};
    t["TEXT"] = {FnText, nullptr, 2, 2};
    t["TRIM"] = {FnTrim, nullptr, 1, 1};
    t["UPPER"] = {FnUpper, nullptr, 1, 1};
    t["VALUE"] = {FnValue, nullptr, 1, 1};
}
