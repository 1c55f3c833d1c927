// The spinners' units: canvas units (96 per inch) shown in inches,
// centimetres and points and read back; the range text.
#include "dialogs/spin_units.h"
#include <gtest/gtest.h>
#include <clocale>

namespace {

std::string Shown(int32_t canvas, int32_t unit, const char *unitText)
{
    return FormatShownValue(ToShownUnit(canvas, unit), unit, unitText);
}

TEST(SpinUnits, ShowsCanvasUnitsInEachUnit)
{
    struct Case {
        int32_t canvas;
        int32_t unit;
        const char *shown;
    } cases[] = {
        {144, SPIN_INCHES, "1.50\""}, {144, SPIN_CENTIMETRES, "3.81cm"}, {144, SPIN_POINTS, "108pt"},
        {23, SPIN_INCHES, "0.24\""},  {13, SPIN_CENTIMETRES, "0.34cm"},  {2, SPIN_POINTS, "2pt"},
        {7, SPIN_PLAIN, "7"},
    };
    for (const Case &c : cases) {
        const char *text = c.unit == SPIN_INCHES ? "\"" : c.unit == SPIN_CENTIMETRES ? "cm" : c.unit == SPIN_POINTS ? "pt" : "";
        EXPECT_EQ(Shown(c.canvas, c.unit, text), c.shown) << c.canvas << " in unit " << c.unit;
    }
}

// A typed value is stored rounded to canvas units, halves up; what is shown
// of a stored value reads back as the same value in every unit.
TEST(SpinUnits, TypedValuesRoundTrip)
{
    struct Case {
        const char *typed;
        int32_t unit;
        int32_t canvas;
    } cases[] = {
        {"1.5", SPIN_CENTIMETRES, 57}, {"0.24\"", SPIN_INCHES, 23}, {"108pt", SPIN_POINTS, 144},
        {"12", SPIN_POINTS, 16},       {"  2.54cm", SPIN_CENTIMETRES, 96}, {"0.005", SPIN_INCHES, 0},
        {"5.5", SPIN_PLAIN, 6},        {"abc", SPIN_INCHES, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToCanvasUnits(ParseShownValue(c.typed), c.unit), c.canvas) << c.typed;

    // Two decimals of an inch or a centimetre are finer than a canvas unit.
    // (Points show whole numbers: a spinner keeps the value of a text the
    // user did not edit.)
    for (int32_t unit : {SPIN_INCHES, SPIN_CENTIMETRES})
        for (int32_t canvas = 1; canvas <= 600; ++canvas) {
            const std::string text = Shown(canvas, unit, "");
            ASSERT_EQ(ToCanvasUnits(ParseShownValue(text), unit), canvas) << text;
        }
}

// The texts do not depend on the user's locale.
TEST(SpinUnits, TextsUseAFullStopInEveryLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(Shown(144, SPIN_INCHES, "\""), "1.50\"");
    EXPECT_DOUBLE_EQ(ParseShownValue("1.25cm"), 1.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SpinUnits, RangeTexts)
{
    struct Case {
        const char *text;
        bool ok, length;
        int32_t lower, upper;
        double step;
    } cases[] = {
        {"1,8,1", true, false, 1, 8, 1},      {"10,600,2,pic", true, true, 10, 600, 2},
        {"2,13,1,pic", true, true, 2, 13, 1}, {"8,1", true, false, 1, 8, 1},
        {"0,5", true, false, 0, 5, 1},        {"5", false, false, 0, 100, 1},
    };
    for (const Case &c : cases) {
        const SPIN_RANGE r = ParseSpinRange(c.text, 0, 100);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.length, c.length) << c.text;
        EXPECT_EQ(r.lower, c.lower) << c.text;
        EXPECT_EQ(r.upper, c.upper) << c.text;
        EXPECT_DOUBLE_EQ(r.step, c.step) << c.text;
    }
    EXPECT_DOUBLE_EQ(ShownLimit(100, SPIN_INCHES), 1.04);
    EXPECT_DOUBLE_EQ(ShownStep(2, SPIN_INCHES), 0.02);
    EXPECT_DOUBLE_EQ(ShownStep(2, SPIN_POINTS), 2);
}

} // namespace
