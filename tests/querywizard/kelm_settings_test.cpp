// The library's settings in a private registry hive.
#include "querywizard/kelm_settings.h"
#include "common/test_util.h"
#include "platform/registry.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Runs the settings functions against a temporary folder named by KV_CONFIG_DIR, so each test
// starts without stored values. Registry state and scramble key are also held in the process, so
// the fixture drops both after it sets the folder and again before it puts the old one back. The
// path test at the end needs none of this.
class Settings : public testing::Test {
protected:
    void SetUp() override
    {
        const char *current = std::getenv("KV_CONFIG_DIR");
        // Copied at once, because setenv may invalidate the pointer getenv gave.
        oldFolder = current ? current : "";
        setenv("KV_CONFIG_DIR", folder.Path().c_str(), 1);
        ResetRegistryState();
        ForgetScrambleKey();
    }
    void TearDown() override
    {
        ResetRegistryState();
        ForgetScrambleKey();
        setenv("KV_CONFIG_DIR", oldFolder.c_str(), 1);
    }
    kvtest::TempFolder folder;
    std::string oldFolder;
};

TEST_F(Settings, FlagsDefaultToOneAndKeepOneDigit)
{
    EXPECT_EQ(ReadAutoJoin(), 1);
    EXPECT_EQ(ReadSortFields(), 1);
    WriteAutoJoin(0);
    // The digit is kept as it is, not reduced to 0 or 1.
    WriteSortFields(7);
    EXPECT_EQ(ReadAutoJoin(), 0);
    EXPECT_EQ(ReadSortFields(), 7);
    WriteAutoJoin(12); // does not fit the one-digit buffer: the default counts
    EXPECT_EQ(ReadAutoJoin(), 1);

    // The values live where the other programs' settings do.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\KELM\\KELM for Windows\\8.0\\ODBC", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char value[8] = {};
    DWORD size = sizeof value;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Sort Fields", nullptr, &type, reinterpret_cast<BYTE *>(value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(value, "7");
    RegCloseKey(key);
}

TEST_F(Settings, ProfileTextsAnswerTheirDefaults)
{
    char buffer[4] = "xyz";
    EXPECT_EQ(GetProfileStr("ODBC", "Missing", buffer, sizeof buffer, "abcdef"), buffer);
    EXPECT_STREQ(buffer, "abc"); // cut to the buffer and terminated
    // Without a default there is nothing to copy, and the answer is nullptr instead of the buffer.
    EXPECT_EQ(GetProfileStr("ODBC", "Missing", buffer, sizeof buffer, nullptr), nullptr);
    EXPECT_FALSE(WriteKELMProfileStr("ODBC", "Empty", ""));
    EXPECT_FALSE(WriteKELMProfileStr("ODBC", "", "1"));
}

TEST_F(Settings, ScrambleKeyIsMadeOnceAndKept)
{
    const std::string key = GetScrambleKey();
    EXPECT_EQ(key.size(), 79u);
    for (const char c : key)
        EXPECT_TRUE(c > ' ' && c <= '~');
    ForgetScrambleKey();
    // Both held copies are gone now, so an equal key can only come from the file.
    ResetRegistryState(); // a new process reads the stored key
    ASSERT_TRUE(WriteKELMProfileStr("ODBC", "Other", "x")); // loads the hive from its file
    EXPECT_EQ(GetScrambleKey(), key);

    // A key already stored is used as it is, even with 15 characters instead of 79.
    ASSERT_TRUE(WriteKELMProfileStr("ODBC", "Scramble Key", "shared-site-key"));
    ForgetScrambleKey();
    EXPECT_EQ(GetScrambleKey(), "shared-site-key");
}

TEST(LibraryPath, IsTheModulesFolder)
{
    char folder[4096];
    ASSERT_NE(GetKELMPath(folder, sizeof folder), nullptr);
    const std::string path = folder;
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.back(), '/');
    // A path that does not fit is refused, not cut as profile texts are.
    char tiny[4];
    EXPECT_EQ(GetKELMPath(tiny, sizeof tiny), nullptr);
    EXPECT_EQ(GetKELMPath(nullptr, 10), nullptr);
}

} // namespace
