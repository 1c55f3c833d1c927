// Number formats and typed values, checked against values worked out by
// hand: the rounding a spreadsheet shows, scientific, fraction and
// literal-only sections, and times, years and bracketed negatives typed.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/number_format.h"
#include <gtest/gtest.h>

namespace {

// One row of the tables below: a number, the format applied to it, and the exact text expected,
// including any padding spaces.
struct Shown {
    double value;
    const char *format;
    const char *text;
};

class FormatShows : public testing::TestWithParam<Shown> {};

// Calls the formatter directly, without a book, so a failure here lies in the formatting and not
// in how cells store or recalculate values.
TEST_P(FormatShows, TheTextWorkedOutByHand)
{
    EXPECT_EQ(FormatValue(CellValue::Number(GetParam().value), GetParam().format), GetParam().text)
        << GetParam().value << " with " << GetParam().format;
}

// Half away from zero, after the value is taken to 15 significant digits
// (1.005, 2.675 and 9.995 lie just below their halves in binary).
INSTANTIATE_TEST_SUITE_P(Rounding, FormatShows, testing::Values(
    Shown{2.5, "0", "3"}, Shown{-2.5, "0", "-3"}, Shown{0.5, "0", "1"}, Shown{1.5, "0", "2"},
    Shown{0.125, "0.00", "0.13"}, Shown{1.005, "0.00", "1.01"}, Shown{2.675, "0.00", "2.68"},
    Shown{9.995, "0.00", "10.00"}, Shown{999.95, "0.0", "1000.0"}, Shown{12.5, "#,##0", "13"},
    Shown{1234.5, "#,##0", "1,235"}, Shown{0.005, "0%", "1%"}, Shown{0.00005, "0.00%", "0.01%"},
    Shown{0.12345, "0.0%", "12.3%"}, Shown{-0.4, "0", "0"}, Shown{0.4, "#", "0"},
    Shown{1e20, "0", "100000000000000000000"}, Shown{1234567, "#,##0,", "1,235"}, Shown{1234567, "0.0,,", "1.2"},
    Shown{0.5, "#.##", ".5"}, Shown{12, "0000", "0012"}, Shown{5551234, "000-0000", "555-1234"},
    Shown{1234, "0,000.00", "1,234.00"}, Shown{5, "\"$\"0.00", "$5.00"}));

// Rounding can carry into the exponent: 9.999 becomes 10.00 and is shown as 1.00E+01. Three places
// before the point, as in ##0.0E+0, keep the exponent a multiple of 3, so 12345 is 12.3E+3. E-
// writes a sign only for negative exponents, hence 1.2E4.
INSTANTIATE_TEST_SUITE_P(Scientific, FormatShows, testing::Values(
    Shown{12345, "0.00E+00", "1.23E+04"}, Shown{-1234.5, "0.0E+0", "-1.2E+3"}, Shown{0.00012345, "0.00E+00", "1.23E-04"},
    Shown{0, "0.00E+00", "0.00E+00"}, Shown{9.999, "0.00E+00", "1.00E+01"}, Shown{12345, "##0.0E+0", "12.3E+3"},
    Shown{0.012345, "##0.0E+0", "12.3E-3"}, Shown{12345, "0.0E-0", "1.2E4"}, Shown{0.5, "0E+00", "5E-01"}));

// The nearest fraction within the digits allowed wins: for .14159265, 14/99 is closer than 1/7. A
// fixed denominator is not reduced, so 0.3 in eighths is 2.4, shown as 2/8. Unused ? places become
// spaces, which keeps columns aligned: 3 is followed by four. The backslash in ?\?/ stops the
// compiler from reading a trigraph and is not part of the format.
INSTANTIATE_TEST_SUITE_P(Fractions, FormatShows, testing::Values(
    Shown{2.5, "# ?/?", "2 1/2"}, Shown{-2.5, "# ?/?", "-2 1/2"}, Shown{0.75, "# ?/?", " 3/4"},
    Shown{3, "# ?/?", "3    "}, Shown{3.14159265, "# ?\?/??", "3 14/99"}, Shown{2.5, "?/?", "5/2"},
    Shown{0.3, "# ?/8", " 2/8"}, Shown{1.99, "# ?/?", "2    "}, Shown{0.333, "# ?\?/??", "  1/3 "}));

// Sections: negative, zero and literal-only ones show as written.
INSTANTIATE_TEST_SUITE_P(Sections, FormatShows, testing::Values(
    Shown{0, "0;-0;\"zero\"", "zero"}, Shown{5, "0;-0;\"zero\"", "5"}, Shown{-5, "0;-0;\"zero\"", "-5"},
    Shown{0, "#,##0;(#,##0);-", "-"}, Shown{-1234.5, "#,##0;(#,##0);-", "(1,235)"},
    Shown{1234.5, "#,##0;(#,##0);-", "1,235"}, Shown{-5, "0;;", ""}, Shown{5, "General\" units\"", "5 units"},
    Shown{1e-7, "General", "1E-07"}, Shown{0.00001, "General", "1E-05"}, Shown{1.5e-5, "", "1.5E-05"},
    Shown{0.0001, "General", "0.0001"}));

// The value and the implied number format matter only when reads is true. An empty implied format
// means that the text suggests none, as with "(100)".
struct Typed {
    const char *text;
    bool reads;
    double value;
    const char *implied;
};

class TypedValue : public testing::TestWithParam<Typed> {};

TEST_P(TypedValue, ReadsAsWorkedOutByHand)
{
    double value = 0;
    std::string implied;
    // ASSERT stops the case here if the parser's verdict is wrong, so the value and format are
    // never compared after such a mismatch.
    ASSERT_EQ(ParseTypedNumber(GetParam().text, value, &implied), GetParam().reads) << GetParam().text;
    if (GetParam().reads) {
        EXPECT_DOUBLE_EQ(value, GetParam().value) << GetParam().text;
        EXPECT_EQ(implied, GetParam().implied) << GetParam().text;
    }
}

// A time is a fraction of a day: 13:30 is 810 of 1440 minutes, or 0.5625, and 0:30:15 is 1815 of
// 86400 seconds. A date adds its whole days in front. 12 AM is 0, while hours of 24, minutes of 60
// and a 24-hour time with PM are refused.
INSTANTIATE_TEST_SUITE_P(Times, TypedValue, testing::Values(
    Typed{"13:30", true, 0.5625, "h:mm"}, Typed{"0:30", true, 30 / 1440.0, "h:mm"},
    Typed{"6:00 PM", true, 0.75, "h:mm AM/PM"}, Typed{"6 pm", true, 0.75, "h:mm AM/PM"},
    Typed{"12:00 AM", true, 0, "h:mm AM/PM"}, Typed{"12:30 PM", true, 750 / 1440.0, "h:mm AM/PM"},
    Typed{"0:30:15", true, 1815 / 86400.0, "h:mm:ss"}, Typed{"1/2/2005 6:00 PM", true, 38354.75, "m/d/yy h:mm"},
    Typed{"24:00", false, 0, ""}, Typed{"13:00 PM", false, 0, ""}, Typed{"12:60", false, 0, ""},
    Typed{":30", false, 0, ""}, Typed{"6:", false, 0, ""}, Typed{"6 o'clock", false, 0, ""}));

// Brackets negate the number, so a sign inside them is refused. The year 35 is read as 1935 and 29
// as 2029. Typed in full, 2035 lies 36525 days after 1935, and the implied format then keeps four
// year digits.
INSTANTIATE_TEST_SUITE_P(NumbersAndYears, TypedValue, testing::Values(
    Typed{"(100)", true, -100, ""}, Typed{"($1,234.50)", true, -1234.5, "$#,##0.00"}, Typed{"(-1)", false, 0, ""},
    Typed{"()", false, 0, ""}, Typed{"3/1/35", true, 12844, "m/d/yy"}, Typed{"3/1/29", true, 47178, "m/d/yy"},
    Typed{"1-Mar-35", true, 12844, "d-mmm-yy"}, Typed{"3/1/2035", true, 49369, "m/d/yyyy"}));

// Checks both sides of the turn, 29 and 30, and both ends of the range.
TEST(TwoDigitYear, TheCenturyTurnsAt30)
{
    EXPECT_EQ(TwoDigitYear(0), 2000);
    EXPECT_EQ(TwoDigitYear(29), 2029);
    EXPECT_EQ(TwoDigitYear(30), 1930);
    EXPECT_EQ(TwoDigitYear(99), 1999);
}

// Formulas read texts with the same parser and format with the same rounding.
TEST(NumberFormat, FormulasReadAndShowAsCellsDo)
{
    // Quotes inside a formula's string are doubled, so the zero section reaches the formatter as
    // "zero" in single quotation marks.
    const struct {
        const char *formula;
        const char *value;
    } cases[] = {
        {"TEXT(2.5,\"0\")", "3"}, {"TEXT(0.125,\"0.00\")", "0.13"}, {"ROUND(2.5,0)", "3"}, {"FIXED(2.5,0)", "3"},
        {"TEXT(12345,\"0.00E+00\")", "1.23E+04"}, {"TEXT(0,\"0;-0;\"\"zero\"\"\")", "zero"},
        {"TEXT(2.5,\"# ?/?\")", "2 1/2"}, {"VALUE(\"(100)\")", "-100"}, {"HOUR(\"14:30\")", "14"},
        {"VALUE(\"12:00\")*2", "1"}, {"TIMEVALUE(\"6:00 PM\")", "0.75"}, {"\"13:30\"+0", "0.5625"},
        {"COUNTIF(A1:A2,\"0:30\")", "1"}, {"DATEVALUE(\"3/1/35\")", "12844"}, {"\"\"&0.0000001", "1E-07"},
    };
    CF1Book b;
    // COUNTIF needs this cell: the typed time is stored as 30/1440, and the criterion "0:30" must
    // parse to the same number to count it.
    b.SetEntry(1, 1, "0:30");
    for (const auto &c : cases) {
        // C1 is reused for every case and lies outside A1:A2, so the formula never counts itself.
        b.SetFormula(1, 3, c.formula);
        EXPECT_EQ(b.Text(1, 3), c.value) << c.formula;
    }
}

// A time typed alone is a number shown as it was typed, and its entry
// types it again; a cell 2.5 formatted "0" shows 3.
TEST(NumberFormat, TypedTimesAreNumbersThatTypeAgain)
{
    CF1Book b;
    for (const char *typed : {"0:30", "6:00 PM", "13:30:15"}) {
        // Clearing the cell and resetting its format keeps one pass from affecting the next.
        // Otherwise a time format left behind could decide how the following text is shown.
        b.SetEntry(1, 1, "");
        b.SetNumberFormat("General");
        b.SetEntry(1, 1, typed);
        EXPECT_EQ(b.CellType(1, 1), WB_TYPE_NUMBER) << typed;
        // Matches only if the entry also set the implied format, since 0:30 under General would
        // show as a long decimal.
        EXPECT_EQ(b.FormattedText(1, 1), typed);
        const double value = b.Number(1, 1);
        // Feeds the cell's own entry text back in, as editing without a change would, and the
        // number must survive.
        b.SetEntry(1, 1, b.Entry(1, 1));
        EXPECT_DOUBLE_EQ(b.Number(1, 1), value) << b.Entry(1, 1);
    }
    b.SetNumber(2, 1, 2.5);
    // SetNumberFormat acts on the selection, so A2 has to be selected first.
    b.Select(2, 1, 2, 1);
    b.SetNumberFormat("0");
    EXPECT_EQ(b.FormattedText(2, 1), "3");
}

} // namespace
