// The date check after a value is typed on the Data Fields page.
#include "dialogs/date_correction.h"
#include <gtest/gtest.h>

TEST(DateCorrection, TwoDigitYearsUpTo50AreThisCenturyAndFullYearsStand)
{
    struct Case {
        const char *format;
        const char *formatted;
        const char *corrected;
    } cases[] = {
        {"m/d/yy", "1/2/05", "1/2/2005"},
        {"m/d/yy", "1/2/35", "1/2/2035"},    // the spreadsheet read 1935
        {"m/d/yy", "1/2/50", "1/2/2050"},
        {"m/d/yy", "1/2/51", ""},            // its own reading stands
        {"m/d/yyyy", "1/2/1935", "1/2/2035"},
        {"m/d/yyyy", "1/2/2010", ""},
        {"m/d/yy h:mm", "1/2/35 10:30", "1/2/2035"},
        {"d-mmm-yy", "2-Jan-35", ""},        // no three parts
        {"m/d/yy", "1/2", ""},
        {"General", "1/2/35", ""},           // not a date format
        {"M/D/YY", "1/2/35", ""},            // formats compare exactly
    };
    for (const Case &c : cases)
        EXPECT_EQ(DATE_CORRECTION::CorrectedText(c.format, c.formatted), c.corrected) << c.format << " " << c.formatted;
}

TEST(DateCorrection, AYearAbove1000IsComplete)
{
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/2/1905"), 1);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/2/05"), 0);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/2/1000"), 0);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("12.5"), 0);
    EXPECT_EQ(DATE_CORRECTION::YearComplete("1/99999999999999999999"), 1);
}
