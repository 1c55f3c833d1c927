/*
 * Exercises the registry calls against hive files in a temporary folder, checking return codes as
 * well as the text left on disk. The fixture points KV_CONFIG_DIR at that folder and resets the
 * registry state, so the next call starts from the files. A typical test creates keys, sets
 * values, closes the handles, resets, then opens the same paths again to see what survived.
 * Handles taken before a reset are not used after it. Derived fixtures add hives that start out
 * damaged and writes that are made to fail.
 */
#include "common/test_util.h"
#include "platform/registry.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A REG_SZ size counts its terminating zero, so "abc" gives 4 bytes by default and 3 with withZero
// false. The string_view carries its own length, so zeros inside the text are kept.
Bytes BytesOf(std::string_view text, bool withZero = true)
{
    Bytes bytes(text.begin(), text.end());
    if (withZero)
        bytes.push_back(0);
    return bytes;
}

std::string TextOf(const std::string &path)
{
    const auto bytes = kvtest::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The order of directory_iterator is unspecified; sorting lets callers compare whole lists and
// index the result.
std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test has its own configuration folder and starts as a fresh process.
class RegistryTest : public testing::Test {
protected:
    // The variable has to be set before the reset, so that whatever is loaded afterwards comes
    // from this test's folder.
    void SetUp() override
    {
        ::setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
        ResetRegistryState();
    }
    // Resets while the variable still names this test's folder, which itself is removed only
    // later, with the fixture's members.
    void TearDown() override
    {
        ResetRegistryState();
        ::unsetenv("KV_CONFIG_DIR");
    }

    // The caller must close the returned handle. A failure is recorded but does not stop the test,
    // and the result may then be null. The root may also be an open key, which makes the path
    // relative to it.
    HKEY Create(const char *path, HKEY root = HKEY_CURRENT_USER)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    // Read access is the default, so a test that deletes or sets through the handle has to ask for
    // more.
    HKEY Open(const char *path, REGSAM access = KEY_READ, HKEY root = HKEY_CURRENT_USER)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(root, path, 0, access, &key), ERROR_SUCCESS) << path;
        return key;
    }
    // A failed ASSERT leaves only this function; the calling test carries on. For empty data the
    // pointer may be null, with a size of 0.
    static void Set(HKEY key, const char *name, DWORD type, const Bytes &data)
    {
        ASSERT_EQ(RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    }
    // Asks for the size first, then reads into a buffer of exactly that size. Returns false, with
    // data unchanged, if the value does not exist.
    static bool Query(HKEY key, const char *name, DWORD &type, Bytes &data)
    {
        DWORD size = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        // The filler makes bytes that the second call reports but does not write show up in the
        // caller's comparison.
        data.assign(size, 0xCC);
        return RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS && size == data.size();
    }

    std::string UserHive() const { return config.File("user.reg"); }

    kvtest::TempFolder config;
};

struct StoredValue {
    const char *name;
    DWORD type;
    Bytes data;
};

// Every kind of value the programs store, and the awkward ones.
const std::vector<StoredValue> &SampleValues()
{
    // The awkward entries are a REG_SZ without its zero, bytes above 0x7F, a REG_DWORD of two
    // bytes, an empty name and empty data. Each must come back with its exact type and length, not
    // a repaired form. "Multi" becomes a, 0, b, 0, 0: four bytes from the view and one added zero.
    static const std::vector<StoredValue> values = {
        {"UserName", REG_SZ, BytesOf("Ann Smith")},
        {"Quoted", REG_SZ, BytesOf("C:\\dir \"x\"")},
        {"Letters", REG_SZ, BytesOf("Caf\xE9 \x80")},
        {"Unterminated", REG_SZ, BytesOf("abc", false)},
        {"Empty", REG_SZ, BytesOf("")},
        {"", REG_SZ, BytesOf("default value")},
        {"ZoomLevel", REG_DWORD, {0x0A, 0, 0, 0}},
        {"AllOnes", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"ShortDword", REG_DWORD, {1, 2}},
        {"Font", REG_BINARY, [] {
             // Since 37 is odd, the 60 products stay distinct modulo 256 (i = 7 gives 259, stored
             // as 3), so a lost or swapped byte is noticed.
             Bytes b(60);
             for (size_t i = 0; i < b.size(); ++i)
                 b[i] = static_cast<BYTE>(i * 37);
             return b;
         }()},
        {"NoBytes", REG_BINARY, {}},
        {"Nothing", REG_NONE, {7}},
        {"Multi", 7, BytesOf(std::string_view("a\0b\0", 4))},
    };
    return values;
}

TEST_F(RegistryTest, ValuesOfEveryTypeSurviveAReloadWithNamesInAnyCase)
{
    HKEY key = Create("Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\Preferences");
    for (const StoredValue &value : SampleValues())
        Set(key, value.name, value.type, value.data);
    // Closing the handle is what puts the changes on disk here; the file is read straight
    // afterwards without a flush.
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    const std::string written = TextOf(UserHive());
    // The loop variable is unsigned because a signed char of 0x80 or more would be negative and
    // pass the comparison.
    for (unsigned char c : written)
        ASSERT_LT(c, 0x80) << "the hive file stays ASCII";
    // The stored bytes 0A 00 00 00 are little-endian, so the file shows them as the number
    // 0000000a.
    EXPECT_NE(written.find("\"ZoomLevel\"=dword:0000000a\n"), std::string::npos) << written;
    // Backslashes and quotes inside text are each written with a backslash in front.
    EXPECT_NE(written.find("\"Quoted\"=\"C:\\\\dir \\\"x\\\"\"\n"), std::string::npos) << written;

    ResetRegistryState();
    key = Open("SOFTWARE\\halvern\\Kestrova\\KESTROVA 5.1\\preferences");
    for (const StoredValue &value : SampleValues()) {
        std::string upper = value.name;
        for (char &c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        DWORD type = 0;
        Bytes data;
        ASSERT_TRUE(Query(key, upper.c_str(), type, data)) << value.name;
        EXPECT_EQ(type, value.type) << value.name;
        EXPECT_EQ(data, value.data) << value.name;
    }
    RegCloseKey(key);

    // Writing the reloaded hive again gives the same file.
    key = Create("Software\\Other");
    // Adding and then deleting a key gives the flush a change to write, yet leaves the contents as
    // they were.
    RegCloseKey(key);
    key = Open("Software", KEY_ALL_ACCESS);
    ASSERT_EQ(RegDeleteKey(key, "Other"), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Equality also shows that looking names up in another case has not renamed or reordered
    // anything.
    EXPECT_EQ(TextOf(UserHive()), written);
}

TEST_F(RegistryTest, NamesKeepTheCaseTheyWereFirstWrittenWith)
{
    HKEY key = Create("Software\\MyApp");
    Set(key, "Name", REG_SZ, BytesOf("one"));
    // This replaces the value set above instead of adding a second one; the data becomes "two"
    // while the name stays "Name".
    Set(key, "NAME", REG_SZ, BytesOf("two"));
    RegCloseKey(key);
    HKEY again = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\myapp\\Sub", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    // Only Sub is new. The existing parents are matched regardless of case and keep their
    // spelling.
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(again);
    ResetRegistryState();

    key = Open("software");
    char name[64];
    DWORD size = sizeof name;
    ASSERT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "MyApp");
    RegCloseKey(key);
    key = Open("Software\\MyApp");
    // The size is the buffer's capacity on the way in and the name's length on the way out, so it
    // is set again before reuse.
    size = sizeof name;
    DWORD type = 0;
    BYTE data[16];
    DWORD dataSize = sizeof data;
    ASSERT_EQ(RegEnumValue(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Name");
    EXPECT_STREQ(reinterpret_cast<char *>(data), "two");
    // No item at index 1 proves that "Name" and "NAME" are one value.
    EXPECT_EQ(RegEnumValue(key, 1, name, &size, nullptr, &type, data, &dataSize), ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, QueryFollowsTheBufferSizeRules)
{
    HKEY key = Create("Software\\Sizes");
    Set(key, "Text", REG_SZ, BytesOf("abc"));
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueEx(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u) << "REG_SZ sizes count the terminating zero";

    char buffer[8] = "zzzzzzz";
    // One byte less than "abc" needs with its zero. The call must fail, report 4 and leave the
    // buffer alone.
    size = 3;
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "zzzzzzz") << "nothing is written past a short buffer";
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(buffer, "abc");

    // A buffer without a size is refused, since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE *>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS) << "the type alone";
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumeratesInNameOrderAndReportsShortBuffers)
{
    HKEY key = Create("Software\\Export Options");
    // Created out of order, as are the values below, so the enumeration cannot pass by returning
    // creation order.
    for (const char *name : {"png", "BMP", "Jpeg"})
        RegCloseKey(Create(name, key));
    Set(key, "b", REG_DWORD, {1, 0, 0, 0});
    Set(key, "A", REG_BINARY, {1, 2, 3});

    std::vector<std::string> names;
    char name[64];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        const LONG result = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // Leaving the test on an unexpected error also keeps this loop, which ends only on
        // ERROR_NO_MORE_ITEMS, from running forever.
        ASSERT_EQ(result, ERROR_SUCCESS);
        // A name's reported length leaves out the terminating zero, unlike the size of REG_SZ
        // data.
        EXPECT_EQ(size, std::strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string> {"BMP", "Jpeg", "png"}));

    DWORD size = 3; // "BMP" needs 4 with its zero
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    DWORD type = 0;
    BYTE data[2];
    DWORD dataSize = sizeof data;
    size = sizeof name;
    // The name fits but the 3 data bytes do not fit in 2. The name is still delivered, along with
    // the size needed.
    EXPECT_EQ(RegEnumValue(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_STREQ(name, "A");
    EXPECT_EQ(dataSize, 3u);
    size = sizeof name;
    dataSize = sizeof data;
    // Null data and size pointers ask for the name and type alone.
    ASSERT_EQ(RegEnumValue(key, 1, name, &size, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(type, REG_DWORD);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingValuesAndKeys)
{
    HKEY key = Create("Software\\App\\Leaf");
    Set(key, "Keep", REG_SZ, BytesOf("k"));
    Set(key, "Drop", REG_SZ, BytesOf("d"));
    EXPECT_EQ(RegDeleteValue(key, "DROP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "Drop"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    HKEY app = Open("Software\\App", KEY_ALL_ACCESS);
    HKEY software = Open("Software", KEY_ALL_ACCESS);
    EXPECT_EQ(RegDeleteKey(software, "App"), ERROR_ACCESS_DENIED) << "a key with subkeys stays";
    EXPECT_EQ(RegDeleteKey(app, "Missing"), ERROR_FILE_NOT_FOUND);
    // Held open across the deletion below to check what an existing handle does once its key is
    // gone.
    HKEY leaf = Open("Software\\App\\Leaf");
    ASSERT_EQ(RegDeleteKey(app, "leaf"), ERROR_SUCCESS);
    DWORD size = 0;
    // A handle to a deleted key gets its own error, distinct from a missing value, and can still
    // be closed.
    EXPECT_EQ(RegQueryValueEx(leaf, "Keep", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(leaf), ERROR_SUCCESS);
    RegCloseKey(app);
    RegCloseKey(software);

    ResetRegistryState();
    // Starts non-null so that the check below proves a failed open sets the handle to null.
    HKEY gone = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\App\\Leaf", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gone, nullptr);
    // Deleting the leaf must not take its parent along; Open records a failure if it did.
    RegCloseKey(Open("Software\\App"));
}

TEST_F(RegistryTest, HandlesAccessAndHives)
{
    HKEY key = Create("Software\\Access");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle must be recognised as such, both by a second close and by a later call.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);

    HKEY readOnly = Open("Software\\Access", KEY_READ);
    const DWORD one = 1;
    EXPECT_EQ(RegSetValueEx(readOnly, "x", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&one), 4), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKey(readOnly, "Sub", &sub), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    // A leading backslash, an empty path component and a control character are refused before a
    // key is made.
    for (const char *bad : {"\\Leading", "a\\\\b", "tab\there"})
        EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, bad, &sub), ERROR_INVALID_PARAMETER) << bad;

    // The classes root is there but empty and unchangeable.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Some.Class\\CLSID", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "Anything", &sub), ERROR_ACCESS_DENIED);

    // The local machine has its own file.
    HKEY machine = Create("SOFTWARE\\HALVERN\\Kestrova\\Kestrova 5.1\\Export Options\\PNG", HKEY_LOCAL_MACHINE);
    Set(machine, "Extension", REG_SZ, BytesOf("png"));
    RegCloseKey(machine);
    EXPECT_NE(TextOf(config.File("machine.reg")).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\HALVERN\\Kestrova\\Kestrova 5.1\\Export Options\\PNG]\n\"Extension\"=\"png\"\n"),
              std::string::npos);
    EXPECT_EQ(TextOf(UserHive()).find("Export Options"), std::string::npos);
}

// A damaged hive: the file is kept aside untouched, what parsed is used.
struct DamagedHive {
    // Names the test case once its spaces are replaced.
    const char *what;
    // Hive text placed between two good keys; it may span several lines.
    const char *damage;
};

class DamagedHiveTest : public RegistryTest, public testing::WithParamInterface<DamagedHive> {};

TEST_P(DamagedHiveTest, IsKeptAsideAndWhatParsedIsUsed)
{
    // The damage follows the Good section, so a "Bad" value wrongly accepted from a single line
    // would appear in that key. The After section shows that reading goes on past the damage.
    const std::string original = std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Good]\n\"Kept\"=dword:00000007\n") +
                                 GetParam().damage + "\n[HKEY_CURRENT_USER\\Software\\After]\n\"Also\"=\"yes\"\n";
    // Written before the first registry call, because the hive is loaded only when it is needed.
    kvtest::WriteBytes(UserHive(), Bytes(original.begin(), original.end()));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Good", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes data;
    ASSERT_TRUE(Query(key, "Kept", type, data));
    EXPECT_EQ(data, (Bytes {7, 0, 0, 0}));
    EXPECT_FALSE(Query(key, "Bad", type, data));
    RegCloseKey(key);
    RegCloseKey(Open("Software\\After"));

    const auto files = FilesIn(config.Path());
    // One file means the hive was moved, not copied, and that merely reading keys wrote no new
    // one.
    ASSERT_EQ(files.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(files[0].rfind("user.reg.damaged-", 0), 0u) << files[0];
    EXPECT_EQ(TextOf(config.File(files[0])), original);

    // The next flush writes a clean hive of what was read; the next run reads it without complaint.
    key = Create("Software\\New");
    RegCloseKey(key);
    ResetRegistryState();
    RegCloseKey(Open("Software\\Good"));
    RegCloseKey(Open("Software\\After"));
    // The damaged file and the new user.reg. A third file would mean the rewritten hive was itself
    // judged damaged.
    EXPECT_EQ(FilesIn(config.Path()).size(), 2u);
}

// The out-of-range dword has nine hex digits, one above the largest 32-bit value, FFFFFFFF. The
// escape case puts a backslash and the letter n into the file, not a line break.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedHiveTest,
                         testing::Values(DamagedHive {"garbage line", "this is not a registry line"},
                                         DamagedHive {"bad hex byte", "\"Bad\"=hex:01,zz,03"},
                                         DamagedHive {"odd hex digits", "\"Bad\"=hex:1,02"},
                                         DamagedHive {"dword out of range", "\"Bad\"=dword:100000000"},
                                         DamagedHive {"unterminated text", "\"Bad\"=\"open"},
                                         DamagedHive {"unknown escape", "\"Bad\"=\"a\\nb\""},
                                         DamagedHive {"key of another hive", "[HKEY_LOCAL_MACHINE\\X]\n\"Bad\"=\"x\""}),
                         [](const auto &info) {
                             // Test names may not contain spaces, so "bad hex byte" becomes
                             // "bad_hex_byte".
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(RegistryTest, AHiveWithoutItsHeaderIsKeptAsideWithoutReplacingAnEarlierOne)
{
    // Without the header the key is still read from the first text; the empty file counts as
    // damaged too but yields no key.
    for (const std::string &contents : {std::string("[HKEY_CURRENT_USER\\A]\n"), std::string()}) {
        kvtest::WriteBytes(UserHive(), Bytes(contents.begin(), contents.end()));
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key), contents.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
        RegCloseKey(key);
        ResetRegistryState();
    }
    // Two damaged files within one second get two names: neither replaces the other.
    const auto files = FilesIn(config.Path());
    ASSERT_EQ(files.size(), 2u);
    // One kept file has text and the other is empty, so differing contents show that both
    // survived.
    EXPECT_NE(TextOf(config.File(files[0])), TextOf(config.File(files[1])));
}

TEST_F(RegistryTest, ChangesAreWrittenAtExitAsALastResort)
{
    // The block runs in a child process that neither closes nor flushes. The parent does not share
    // the child's memory, so the query below can find the value only through the hive file.
    EXPECT_EXIT(
        {
            const DWORD value = 42;
            RegSetValueEx(HKEY_CURRENT_USER, "Unflushed", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), 4);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    DWORD type = 0;
    Bytes data;
    ASSERT_TRUE(Query(HKEY_CURRENT_USER, "Unflushed", type, data));
    EXPECT_EQ(data, (Bytes {42, 0, 0, 0}));
}

TEST_F(RegistryTest, AnotherWritersChangesAreKeptWhenFlushing)
{
    // This key is pending in memory before the other file appears, so a flush that wrote only its
    // own view would lose Theirs.
    HKEY mine = Create("Software\\Mine");
    // Another program (or the query library's own copy of this layer) writes meanwhile.
    const std::string theirs = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Theirs]\n\"AutoJoin\"=\"0\"\n";
    const std::string temp = config.File("other.tmp");
    kvtest::WriteBytes(temp, Bytes(theirs.begin(), theirs.end()));
    // Renaming within one folder puts the complete file in place in a single step.
    std::filesystem::rename(temp, UserHive());
    Set(mine, "Zoom", REG_DWORD, {50, 0, 0, 0});
    RegCloseKey(mine);

    ResetRegistryState();
    DWORD type = 0;
    Bytes data;
    HKEY key = Open("Software\\Theirs");
    EXPECT_TRUE(Query(key, "AutoJoin", type, data));
    RegCloseKey(key);
    key = Open("Software\\Mine");
    EXPECT_TRUE(Query(key, "Zoom", type, data));
    RegCloseKey(key);
}

// A failed write leaves the old hive as it was and no stray files behind.
class FailedWriteTest : public RegistryTest {
protected:
    // Leaves a hive on disk and a larger change in memory. The second handle stays open because
    // closing it would write the change; oldText must be read before that change is made.
    void WriteOldHive()
    {
        HKEY key = Create("Software\\Old");
        Set(key, "Value", REG_SZ, BytesOf("old"));
        RegCloseKey(key);
        oldText = TextOf(UserHive());
        key = Create("Software\\Old");
        Bytes big(200000, 0xAB);
        Set(key, "Big", REG_BINARY, big);
        pending = key;
    }
    void ExpectOldHiveIntact()
    {
        EXPECT_EQ(TextOf(UserHive()), oldText);
        // A leftover temporary file would show up as a second name.
        EXPECT_EQ(FilesIn(config.Path()), (std::vector<std::string> {"user.reg"}));
    }

    std::string oldText;
    // Each test closes this once writing works again.
    HKEY pending = nullptr;
};

TEST_F(FailedWriteTest, InAReadOnlyFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder modes";
    WriteOldHive();
    // Existing files stay readable, but no new file can be created in the folder. The mode is
    // restored before the checks, which also lets the folder be cleaned up.
    ASSERT_EQ(::chmod(config.Path().c_str(), 0500), 0);
    EXPECT_EQ(RegFlushKey(pending), ERROR_ACCESS_DENIED);
    ::chmod(config.Path().c_str(), 0700);
    ExpectOldHiveIntact();
    RegCloseKey(pending);
}

TEST_F(FailedWriteTest, WhenTheNewFileCannotBeCompleted)
{
    WriteOldHive();
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 4096; // the new hive needs far more
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. When ignored, the
    // write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const LONG result = RegFlushKey(pending);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // Checked only after the limit and handler are back, so neither affects what follows.
    EXPECT_EQ(result, ERROR_WRITE_FAULT);
    ExpectOldHiveIntact();
    EXPECT_EQ(RegFlushKey(pending), ERROR_SUCCESS) << "the change is still there to be written";
    RegCloseKey(pending);
}

} // namespace
