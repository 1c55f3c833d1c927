// The preferences a first run starts from.
#include "platform/config_files.h"
#include "settings/preferences.h"
#include <gtest/gtest.h>

// Printed headers and footers name who printed from the start: the account's
// own name, and no company until the user gives one.
TEST(PreferencesTest, AFirstRunNamesTheAccountAndNoCompany)
{
    const PREFERENCES preferences;
    ASSERT_FALSE(GetAccountFullName().empty());
    EXPECT_EQ(preferences.general.userName, GetAccountFullName());
    EXPECT_EQ(preferences.general.companyName, "");
}
