// The date check after a value is typed on the Data Fields page: it reads
// a two-digit year by the same rule as the Data sheet.
#include "dialogs/date_correction.h"
#include "outside/workbook/cf1book.h"
#include <gtest/gtest.h>

TEST(DateCorrection, TwoDigitYearsFollowTheWorkbooksRuleAndFullYearsStand)
{
    struct Case {
        const char *format;
        const char *formatted;
        const char *corrected;
    } cases[] = {
        {"m/d/yy", "1/2/05", "1/2/2005"},
        {"m/d/yy", "1/2/29", "1/2/2029"},
        {"m/d/yy", "3/1/35", "3/1/1935"},    // as typed on the Data sheet
        {"m/d/yy", "1/2/50", "1/2/1950"},
        {"m/d/yy", "1/2/99", "1/2/1999"},
        {"m/d/yyyy", "1/2/1935", ""},        // a year shown in full stands
        {"m/d/yyyy", "1/2/2010", ""},
        {"m/d/yy h:mm", "1/2/35 10:30", "1/2/1935"},
        {"d-mmm-yy", "2-Jan-35", ""},        // no three parts
        {"m/d/yy", "1/2", ""},
        {"General", "1/2/35", ""},           // not a date format
        {"M/D/YY", "1/2/35", ""},            // formats compare exactly
    };
    for (const Case &c : cases)
        EXPECT_EQ(DATE_CORRECTION::CorrectedText(c.format, c.formatted), c.corrected) << c.format << " " << c.formatted;
}

TEST(DateCorrection, OnlyATypedTwoDigitYearIsChecked)
{
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/2/1905"), 1);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/2/05"), 0);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("3/1/35 10:30"), 0);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/2/1000"), 1);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("12.5"), 1);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("2035-01-02"), 1); // an ISO date's year is whole
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/99999999999999999999"), 1);
}

// The page's check and the Data sheet give one date for every two-digit year.
TEST(DateCorrection, AgreesWithTheDataSheetForEveryTwoDigitYear)
{
    CF1Book book;
    book.SetNumberFormat("m/d/yy");
    for (int yy = 0; yy < 100; ++yy) {
        const std::string typed = "3/1/" + std::string(yy < 10 ? "0" : "") + std::to_string(yy);
        book.SetEntry(1, 1, typed);
        const std::string corrected = DATE_CORRECTION::CorrectedText("m/d/yy", book.FormattedText(1, 1));
        book.SetFormula(1, 2, "DATEVALUE(\"" + corrected + "\")");
        EXPECT_EQ(book.Number(1, 2), book.Number(1, 1)) << typed;
    }
}
