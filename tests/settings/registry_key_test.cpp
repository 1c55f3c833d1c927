/*
 * Exercises registry keys whose values are kept in text files, user.reg and machine.reg, inside a
 * temporary folder. The fixture points KV_CONFIG_DIR at that folder and resets the shared registry
 * state before and after each test, so that values do not carry over. The tests write through a
 * key object, then read back through a key or look at the hive files themselves. Closing comes
 * before a look at a file, since that is when the hive is written.
 */
#include "common/test_util.h"
#include "settings/registry_key.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char *PROGRAM_KEY = "Software\\HALVERN\\KESTROVA\\Kestrova 5.1";

std::string TextOf(const std::string &path)
{
    const auto bytes = kvtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

class RegistryKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        // Comes after the variable is set, so that state left from earlier is dropped before a key
        // is opened in the new folder.
        ResetRegistryState();
    }
    void TearDown() override
    {
        ResetRegistryState();
        ::unsetenv("KV_CONFIG_DIR");
    }

    static std::string Path(const char *subkey) { return std::string(PROGRAM_KEY) + "\\" + subkey; }

    kvtest::TempFolder config;
};

TEST_F(RegistryKeyTest, TypedValuesSurviveANewRun)
{
    LOGFONT font;
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = 1;
    std::strcpy(font.lfFaceName, "Arial");
    // Three 4-byte numbers make the 12 bytes written below; the -1 shows that a negative number
    // comes back with all its bits.
    const std::array<int32_t, 3> position = {339, -1, 250};
    {
        REGISTRY_KEY key;
        ASSERT_TRUE(key.CreateUserKey(Path("Preferences\\BoxInfo")));
        EXPECT_TRUE(key.WriteString("UserName", "Ann"));
        EXPECT_TRUE(key.WriteDword("BoxInfoBackColor", 47));
        EXPECT_TRUE(key.WriteBinary("BoxInfoFont", &font, sizeof font));
        EXPECT_TRUE(key.WriteBinary("Dialog1", position.data(), 12));
    } // the destructor closes the key, which writes the hive
    // Stands for the end of the program: the reads below must find what the file holds, not what
    // memory still had.
    ResetRegistryState();

    REGISTRY_KEY key;
    // Spelled in another case than at creation, as is the UserName value below, because lookups
    // ignore case.
    ASSERT_TRUE(key.OpenUserKey("software\\halvern\\kestrova\\KESTROVA 5.1\\preferences\\boxinfo"));
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_TRUE(key.QueryValue("username", type, size));
    EXPECT_EQ(type, REG_SZ);
    // The size counts the terminating null: three letters and one byte more.
    EXPECT_EQ(size, 4u);
    std::string text;
    EXPECT_TRUE(key.ReadString("USERNAME", text));
    EXPECT_EQ(text, "Ann");
    DWORD colour = 0;
    EXPECT_TRUE(key.ReadDword("BoxInfoBackColor", colour));
    EXPECT_EQ(colour, 47u);
    LOGFONT readFont {};
    EXPECT_TRUE(key.ReadBinary("BoxInfoFont", &readFont, sizeof readFont));
    EXPECT_EQ(std::memcmp(&readFont, &font, sizeof font), 0);
    std::array<int32_t, 3> readPosition {};
    EXPECT_TRUE(key.ReadBinary("Dialog1", readPosition.data(), 12));
    EXPECT_EQ(readPosition, position);
}

// A value that is missing, of another type or of an unfitting size is not
// read, and the caller's default stays.
TEST_F(RegistryKeyTest, MistypedOrMisfittingValuesLeaveTheDefault)
{
    REGISTRY_KEY key;
    ASSERT_TRUE(key.CreateUserKey(Path("Preferences\\General")));
    ASSERT_TRUE(key.WriteString("Units", "1"));
    const BYTE shortDword[2] = {1, 0};
    ASSERT_TRUE(key.WriteValue("SpellDiagOutline", shortDword, REG_DWORD, 2));
    // 65537 is 0x10001, so a read cut to 16 bits would give 1 and fail the last check.
    ASSERT_TRUE(key.WriteDword("ShowStartupDialog", 65537));
    const std::array<BYTE, 61> longFont {};
    ASSERT_TRUE(key.WriteBinary("LongFont", longFont.data(), 61));
    const BYTE shortFont[3] = {9, 9, 9};
    ASSERT_TRUE(key.WriteBinary("ShortFont", shortFont, 3));

    DWORD number = 77;
    EXPECT_FALSE(key.ReadDword("Units", number));
    EXPECT_FALSE(key.ReadDword("SpellDiagOutline", number));
    EXPECT_FALSE(key.ReadDword("Missing", number));
    EXPECT_EQ(number, 77u);
    std::string text = "default";
    EXPECT_FALSE(key.ReadString("ShowStartupDialog", text));
    EXPECT_FALSE(key.ReadString("Missing", text));
    EXPECT_EQ(text, "default");

    std::array<BYTE, 60> buffer;
    buffer.fill(0xEE);
    EXPECT_FALSE(key.ReadBinary("LongFont", buffer.data(), 60)) << "never written past the buffer";
    EXPECT_FALSE(key.ReadBinary("Units", buffer.data(), 60));
    EXPECT_EQ(buffer[0], 0xEE);
    // A DWORD of two bytes was refused above, but a binary value shorter than the buffer is
    // accepted: bytes 0 to 2 become 9 and byte 3 keeps the fill.
    EXPECT_TRUE(key.ReadBinary("ShortFont", buffer.data(), 60));
    EXPECT_EQ(buffer[2], 9);
    EXPECT_EQ(buffer[3], 0xEE) << "a shorter value fills only its own length";

    EXPECT_TRUE(key.ReadDword("ShowStartupDialog", number));
    EXPECT_EQ(number, 65537u);
}

TEST_F(RegistryKeyTest, WithoutAnOpenKeyEverythingAnswersZero)
{
    REGISTRY_KEY key;
    EXPECT_FALSE(key.OpenUserKey(Path("NotThere")));
    DWORD type = 0;
    DWORD number = 5;
    std::string text;
    BYTE byte = 0;
    EXPECT_FALSE(key.QueryValue("x", type, number));
    EXPECT_FALSE(key.ReadString("x", text));
    EXPECT_FALSE(key.ReadDword("x", number));
    EXPECT_FALSE(key.ReadBinary("x", &byte, 1));
    EXPECT_FALSE(key.WriteString("x", "y"));
    EXPECT_FALSE(key.WriteDword("x", 1));
    EXPECT_FALSE(key.WriteBinary("x", &byte, 1));
    // Closing without an open key must not create the hive either, so it comes before the file
    // check.
    key.Close();
    EXPECT_FALSE(std::filesystem::exists(config.File("user.reg"))) << "opening a missing key creates nothing";
}

TEST_F(RegistryKeyTest, OpeningAnotherKeyClosesAndWritesTheFirst)
{
    REGISTRY_KEY key;
    ASSERT_TRUE(key.CreateUserKey(Path("SpellCheck")));
    ASSERT_TRUE(key.WriteString("UserLexPath", "/opt/kestrova"));
    // The same subkey path under the other root. The object holds one key at a time, so this
    // closes the user key, and user.reg is checked before any explicit Close.
    ASSERT_TRUE(key.CreateMachineKey(Path("SpellCheck")));
    EXPECT_NE(TextOf(config.File("user.reg")).find("\"UserLexPath\"=\"/opt/kestrova\""), std::string::npos);
    ASSERT_TRUE(key.WriteString("MainLexPath", "/opt/kestrova"));
    key.Close();
    EXPECT_NE(TextOf(config.File("machine.reg")).find("\"MainLexPath\""), std::string::npos);
    EXPECT_EQ(TextOf(config.File("user.reg")).find("MainLexPath"), std::string::npos);
}

} // namespace
