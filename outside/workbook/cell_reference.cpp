/*
 * Converts between cell positions and their text, such as row 3, column 28 and "AB3". Parsing
 * trims spaces, splits off the sheet name and reads one or two ends, where 0 marks a row or column
 * that was not given. Missing parts are then filled in for whole rows or columns before the limits
 * are checked, and text that does not fit raises WorkbookError.
 */
#include "outside/workbook/cell_reference.h"
#include <cctype>

// Letters count from 1 with no zero digit, hence the col - 1 in each round. For 28, 27 % 26 gives
// B and 27 / 26 leaves 1, which gives A: "AB". A column below 1 gives an empty string.
std::string ColumnLetters(int col)
{
    std::string s;
    while (col > 0) {
        const int d = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + d));
        col = (col - 1) / 26;
    }
    return s;
}

std::string CellText(int row, int col, bool absolute)
{
    // Appended piece by piece: "const char * + std::string" trips a false
    // -Wrestrict warning of this compiler.
    std::string s = absolute ? "$" : "";
    s += ColumnLetters(col);
    s += absolute ? "$" : "";
    s += std::to_string(row);
    return s;
}

std::string RangeText(const CellRange &r, bool absolute)
{
    const std::string d = absolute ? "$" : "";
    // Tested before whole rows, so a range that is both prints as columns.
    if (r.WholeCols())
        return d + ColumnLetters(r.c1) + ":" + d + ColumnLetters(r.c2);
    if (r.WholeRows())
        return d + std::to_string(r.r1) + ":" + d + std::to_string(r.r2);
    std::string s = CellText(r.r1, r.c1, absolute);
    if (r.r1 != r.r2 || r.c1 != r.c2)
    {
        s += ':';
        s += CellText(r.r2, r.c2, absolute);
    }
    return s;
}

std::string SheetPrefix(const std::string &sheetName)
{
    bool plain = !sheetName.empty() && !std::isdigit(static_cast<unsigned char>(sheetName[0]));
    for (char ch : sheetName)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            plain = false;
    if (plain)
        return sheetName;
    // Quotes inside the name are doubled, so It's becomes 'It''s'. The "!" is left to the caller.
    std::string q = "'";
    for (char ch : sheetName) {
        q += ch;
        if (ch == '\'')
            q += '\'';
    }
    return q + "'";
}

namespace {

// One end of a range: a column, a row or both, each optionally absolute.
struct RefEnd {
    int row = 0;
    int col = 0;
};

// Reads one end from position i and moves i past it. The limits of 3 letters and 7 digits keep the
// numbers small; what exceeds them stays unread and makes the caller's end-of-text check fail.
bool ReadEnd(std::string_view t, size_t &i, RefEnd &end)
{
    if (i < t.size() && t[i] == '$')
        ++i;
    int col = 0;
    size_t letters = 0;
    while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i])) && letters < 3) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(t[i])) - 'A' + 1);
        ++i;
        ++letters;
    }
    if (letters > 0 && i < t.size() && t[i] == '$')
        ++i;
    long row = 0;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && digits < 7) {
        row = row * 10 + (t[i] - '0');
        ++i;
        ++digits;
    }
    if (letters == 0 && digits == 0)
        return false;
    end.col = letters ? col : 0;
    end.row = digits ? static_cast<int>(row) : 0;
    return true;
}

} // namespace

ParsedRange ParseRangeText(std::string_view text)
{
    ParsedRange out;
    const auto fail = [&]() -> ParsedRange {
        throw WorkbookError("not a cell reference: \"" + std::string(text) + "\"");
    };
    std::string_view t = text;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    // The last "!" is the separator, so a sheet name may contain one itself.
    const size_t bang = t.rfind('!');
    if (bang != std::string_view::npos) {
        std::string_view s = t.substr(0, bang);
        if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
            for (size_t k = 1; k + 1 < s.size(); ++k) {
                out.sheet += s[k];
                if (s[k] == '\'' && k + 2 < s.size() && s[k + 1] == '\'')
                    ++k;
            }
        } else {
            out.sheet = std::string(s);
        }
        if (out.sheet.empty())
            return fail();
        t = t.substr(bang + 1);
    }
    size_t i = 0;
    RefEnd a, b;
    if (!ReadEnd(t, i, a))
        return fail();
    // Without a colon both ends are equal, so "B2" is one cell, "A" the whole column and "5" the
    // whole row.
    b = a;
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!ReadEnd(t, i, b))
            return fail();
    }
    if (i != t.size())
        return fail();
    // A mixed pair such as "A:B5" matches neither case and goes to the check below with its row
    // still 0.
    if (a.col == 0 && b.col == 0) {        // whole rows
        a.col = 1;
        b.col = WB_MAX_COL;
    } else if (a.row == 0 && b.row == 0) { // whole columns
        a.row = 1;
        b.row = WB_MAX_ROW;
    }
    if (!ValidCell(a.row, a.col) || !ValidCell(b.row, b.col))
        return fail();
    out.range = MakeRange(a.row, a.col, b.row, b.col);
    return out;
}
