/*
 * Exercises profile settings in both of their stores, an ini file in the configuration folder and,
 * once SetRegistryKey has been called, keys of the registry. The fixture points KV_CONFIG_DIR at a
 * temporary folder and resets the registry state around each test, so the tests share nothing. A
 * typical test writes through one Profile, lets Flush or the destructor store the changes, then
 * compares the file byte for byte or reads the values through a second Profile, as a new run of
 * the program would. The parser and formatter of ini text are also checked on their own, without a
 * file.
 */
#include "common/test_util.h"
#include "platform/profile.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string TextOf(const std::string &path)
{
    const auto bytes = kvtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string &path, const std::string &text)
{
    kvtest::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        // The variable is set before the reset, so whatever the registry layer looks up afterwards
        // leads to this test's folder.
        ResetRegistryState();
    }
    void TearDown() override
    {
        // Reset while the variable still names the folder and the folder still exists; the member
        // is destroyed only after TearDown.
        ResetRegistryState();
        ::unsetenv("KV_CONFIG_DIR");
    }

    std::string IniPath() const { return config.File("dorvinviewer.ini"); }

    kvtest::TempFolder config;
};

TEST_F(ProfileTest, IniEntriesSurviveANewRunWithNamesInAnyCase)
{
    {
        Profile profile("dorvinviewer");
        // The byte C9 followed by a plain letter is not valid UTF-8, so this passes only if text
        // goes through as bytes, without conversion.
        EXPECT_TRUE(profile.WriteProfileString("UserInfo", "UserName", "Ann \xC9mile"));
        EXPECT_TRUE(profile.WriteProfileString("UserInfo", "CompanyName", "  padded  "));
        EXPECT_TRUE(profile.WriteProfileInt("Settings", "Offset", -5));
        EXPECT_TRUE(profile.Flush());
    }
    // Reading trims blanks around a value, so one that begins or ends with blanks is written in
    // double quotes. Sections stand in the order they were first written, with an empty line
    // between them.
    EXPECT_EQ(TextOf(IniPath()), "[UserInfo]\nUserName=Ann \xC9mile\nCompanyName=\"  padded  \"\n\n[Settings]\nOffset=-5\n");

    Profile profile("dorvinviewer");
    EXPECT_EQ(profile.GetProfileString("userinfo", "USERNAME", "default"), "Ann \xC9mile");
    EXPECT_EQ(profile.GetProfileString("UserInfo", "CompanyName"), "  padded  ");
    // The value comes back unsigned, so -5 returns as a large number and needs the cast to compare
    // as it was written.
    EXPECT_EQ(static_cast<int>(profile.GetProfileInt("SETTINGS", "offset", 7)), -5);
    EXPECT_EQ(profile.GetProfileString("UserInfo", "Missing", "default"), "default");
    EXPECT_EQ(profile.GetProfileInt("Nowhere", "Offset", 7), 7u);
}

TEST_F(ProfileTest, AHandWrittenFileIsReadLenientlyAndKeptWhenChanged)
{
    WriteText(IniPath(), "; written by hand\r\n"
                         "[UserInfo]\r\n"
                         "  UserName =  Ann Smith  \r\n"
                         "CompanyName='Halvern'\r\n"
                         "Empty=\r\n"
                         "Count = 12 boxes\r\n"
                         "Words = many\r\n"
                         "UserName=second, ignored\r\n"
                         "\r\n"
                         "[Recent File List]\r\n"
                         "File1=/home/ann/a.kvm\r\n");
    Profile profile("dorvinviewer");
    // The name occurs twice in the section; the first entry wins, and blanks around the name and
    // value are dropped.
    EXPECT_EQ(profile.GetProfileString("UserInfo", "UserName"), "Ann Smith");
    EXPECT_EQ(profile.GetProfileString("UserInfo", "CompanyName"), "Halvern");
    EXPECT_EQ(profile.GetProfileString("UserInfo", "Empty", "default"), "") << "an empty entry is not a missing one";
    // A number is read from the leading digits, so "12 boxes" gives 12. Text with no digits in
    // front gives the default, as the next line shows.
    EXPECT_EQ(profile.GetProfileInt("UserInfo", "Count", 0), 12u);
    EXPECT_EQ(profile.GetProfileInt("UserInfo", "Words", 3), 3u);

    EXPECT_TRUE(profile.WriteProfileString("UserInfo", "Added", "yes"));
    // A null value removes the one entry. Its section header stays, even with nothing left under
    // it.
    EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_TRUE(profile.WriteProfileString("UserInfo", "Count", "13"));
    EXPECT_TRUE(profile.Flush());
    // The rewrite normalises line ends, blanks around the equals sign and needless quotes, but
    // keeps the remark and the ignored duplicate in their places. Count changes where it stood,
    // and Added goes after the last entry of its section, before the empty line.
    EXPECT_EQ(TextOf(IniPath()), "; written by hand\n"
                                 "[UserInfo]\n"
                                 "UserName=Ann Smith\n"
                                 "CompanyName=Halvern\n"
                                 "Empty=\n"
                                 "Count=13\n"
                                 "Words=many\n"
                                 "UserName=second, ignored\n"
                                 "Added=yes\n"
                                 "\n"
                                 "[Recent File List]\n");
}

// Written out, a file reads back as it was read: a carriage return that
// its line break does not take stays part of the value or line.
TEST(IniFileText, WrittenTextReadsBackTheSame)
{
    const char *texts[] = {
        "[Data Sources]\r\nShop=Shop\r\r\r\nNote= 'quoted' \r\n",
        "; remark\r\r\n[S]\nA=\"x\"\r\n\r\r\n",
    };
    for (const char *text : texts) {
        // The first Format may tidy the text, so the source is not compared with it. Parsing and
        // formatting once more must then change nothing.
        IniFile first;
        first.Parse(text);
        const std::string written = first.Format();
        IniFile again;
        again.Parse(written);
        EXPECT_EQ(again.Format(), written) << text;
    }
    IniFile ini;
    // The line break takes one carriage return together with the line feed, and the other belongs
    // to the value. Written bare, it would be taken by the break at the next reading, so Format
    // has to keep it apart.
    ini.Parse("[Data Sources]\nShop=Shop\r\r\n");
    IniFile back;
    back.Parse(ini.Format());
    ASSERT_NE(back.Find("Data Sources", "Shop"), nullptr);
    EXPECT_EQ(*back.Find("Data Sources", "Shop"), "Shop\r");
}

TEST_F(ProfileTest, RemovesSectionsAndRefusesWhatTheFileCannotHold)
{
    Profile profile("dorvinviewer");
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "a.kvm"));
    ASSERT_TRUE(profile.WriteProfileString("Keep", "x", "1"));
    // A null entry name removes the whole section with its header, found in any letter case.
    EXPECT_TRUE(profile.WriteProfileString("recent file list", nullptr, nullptr));
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", "gone"), "gone");

    // Each of these would read back as something else: the name would end at the equals sign, the
    // leading blank would be trimmed, the line break would end the entry, and the bracket would
    // end the header early.
    EXPECT_FALSE(profile.WriteProfileString("Keep", "a=b", "1"));
    EXPECT_FALSE(profile.WriteProfileString("Keep", " padded", "1"));
    EXPECT_FALSE(profile.WriteProfileString("Keep", "y", "two\nlines"));
    EXPECT_FALSE(profile.WriteProfileString("Bad]Section", "y", "1"));
    EXPECT_TRUE(profile.Flush());
    EXPECT_EQ(TextOf(IniPath()), "[Keep]\nx=1\n");
}

TEST_F(ProfileTest, AnUnreadableFileIsKeptAsideNotReplaced)
{
    std::filesystem::create_directory(IniPath()); // something that cannot be read as a file
    {
        Profile profile("dorvinviewer");
        EXPECT_EQ(profile.GetProfileString("UserInfo", "UserName", "default"), "default");
        EXPECT_TRUE(profile.WriteProfileString("UserInfo", "UserName", "Ann"));
    }
    // Written when the profile went out of scope, so the unreadable item had been moved away by
    // then and did not block the new file.
    EXPECT_EQ(TextOf(IniPath()), "[UserInfo]\nUserName=Ann\n");
    int asideFolders = 0;
    // rfind from position 0 can match only at the start, which makes it a prefix test. The entry
    // must also be a folder, which shows that it is the original item under a new name.
    for (const auto &entry : std::filesystem::directory_iterator(config.Path()))
        asideFolders += entry.is_directory() && entry.path().filename().string().rfind("dorvinviewer.ini.damaged-", 0) == 0;
    EXPECT_EQ(asideFolders, 1);
}

TEST_F(ProfileTest, WithARegistryKeySectionsAreKeysUnderTheProgramKey)
{
    {
        Profile profile("dorvin");
        profile.SetRegistryKey("HALVERN\\KESTROVA", "Kestrova 5.1");
        EXPECT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/home/ann/a.kvm"));
        EXPECT_TRUE(profile.WriteProfileInt("-Summary", "Bars", 3));
        EXPECT_TRUE(profile.WriteProfileString("Old", "x", "1"));
        EXPECT_TRUE(profile.WriteProfileString("Old", nullptr, nullptr));
    } // flushed here
    // With a registry key set, nothing may go to an ini file as well.
    EXPECT_FALSE(std::filesystem::exists(config.File("dorvin.ini")));
    // Reset so that the reads below do not lean on state left by the block above.
    ResetRegistryState();

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\Recent File List", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char text[64];
    DWORD type = 0;
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, "File1", nullptr, &type, reinterpret_cast<BYTE *>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "/home/ann/a.kvm");
    RegCloseKey(key);
    // Removing a section deletes its key, so opening it reports a key not found rather than giving
    // an empty one.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\Old", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);

    Profile profile("dorvin");
    profile.SetRegistryKey("HALVERN\\KESTROVA", "Kestrova 5.1");
    EXPECT_EQ(profile.GetProfileInt("-summary", "BARS", 0), 3u);
    EXPECT_EQ(profile.GetProfileString("Recent File List", "file1"), "/home/ann/a.kvm");
    // The registry stores a type with each value, and a read of the other type gives the default
    // instead of converting.
    EXPECT_EQ(profile.GetProfileInt("Recent File List", "File1", 9), 9u) << "a string is not a number";
    EXPECT_EQ(profile.GetProfileString("-Summary", "Bars", "none"), "none") << "a number is not a string";
}

} // namespace
