// The shell utilities, by table.
#include "app/shell_utils.h"
#include "app_fixture.h"
#include "common/test_util.h"
#include <gtest/gtest.h>

namespace {

// The argument is rewritten in place: "a.b.txt" becomes ".txt", taken from the last dot, and the
// call returns true. With nothing but blanks after the dot, or no dot, it returns false and leaves
// the bare name.
TEST(ShellUtilsTest, ExtractExtension)
{
    const struct {
        std::string text, result;
        bool found;
    } cases[] = {
        {"plan.kvm", ".kvm", true},
        {"a.b.txt", ".txt", true},
        {"notes.", "notes", false},
        {"notes.  ", "notes", false},
        {"plan.kvm  ", ".kvm", true},
        {"readme", "readme", false},
    };
    for (const auto &c : cases) {
        // A copy, since the table is const and the call overwrites its argument.
        std::string text = c.text;
        EXPECT_EQ(ExtractExtension(text), c.found) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(ShellUtilsTest, ReplaceExtensionStaysInTheFileName)
{
    // The new extension is lower-cased. In the next two paths the only dot is in a folder name, so
    // the extension is appended rather than cut in at "my.docs", with either kind of slash.
    EXPECT_EQ(ReplaceExtension("/home/me/plan.KVM", ".HTML"), "/home/me/plan.html");
    EXPECT_EQ(ReplaceExtension("/home/my.docs/plan", ".HTML"), "/home/my.docs/plan.html");
    EXPECT_EQ(ReplaceExtension("C:\\my.docs\\plan", ".Txt"), "C:\\my.docs\\plan.txt");
}

TEST(ShellUtilsTest, LocalPathsAndAddresses)
{
    const struct {
        const char *text;
        bool local;
    } cases[] = {
        {"/home/me/plan.kvm", true},
        {"http://example.com/a", false},
        {"  HTTPS://example.com", false},
        {"mailto://ann@example.com", false},
        {"www.example.com", false},
        {"Ftp.example.com/file", false},
        {"/srv/www.example/plan.kvm", true}, // a folder named like an address is still local
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsLocalPath(c.text), c.local) << c.text;
}

TEST(ShellUtilsTest, FilesAndFolders)
{
    kvtest::TempFolder folder;
    kvtest::WriteBytes(folder.File("a.txt"), {1});
    EXPECT_TRUE(FileExists(folder.File("a.txt")));
    // A folder passes as existing too, so a true result does not prove a regular file.
    EXPECT_TRUE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.File("b.txt")));
    // Only the folder part is tested; the file itself is absent here.
    EXPECT_TRUE(FolderOfPathExists(folder.File("b.txt")));
    EXPECT_FALSE(FolderOfPathExists(folder.File("none/b.txt")));
    EXPECT_TRUE(IsDriveRoot("/"));
    EXPECT_FALSE(IsDriveRoot(folder.Path()));
    DeleteFileQuietly(folder.File("a.txt"));
    // The second call finds the file already gone and must pass without complaint.
    DeleteFileQuietly(folder.File("a.txt"));
    EXPECT_FALSE(FileExists(folder.File("a.txt")));
}

TEST_F(AppTest, ShellErrorsShowTheirMessage)
{
    ShowShellError(2, "Launch");
    ShowShellError(31, "Launch");
    // A code without a text of its own still shows a box, with the general message.
    ShowShellError(77, "Launch");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "The specified file was not found.");
    EXPECT_EQ(boxes[0].caption, "Launch");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(boxes[1].text.substr(0, 31), "This file does not have a progr");
    EXPECT_EQ(boxes[2].text, "Unknown error return code.");
}

TEST(ShellUtilsTest, TemplateInsertKinds)
{
    // The range runs past both ends of the accepted kinds, so -1 and 9 must be refused like the
    // gaps between them.
    for (int kind = -1; kind <= 9; ++kind)
        EXPECT_EQ(IsTemplateInsertKind(kind), kind == 0 || kind == 2 || kind == 6 || kind == 8) << kind;
}

} // namespace
