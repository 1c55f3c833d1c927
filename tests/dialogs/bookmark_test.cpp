// Bookmark listings: read into the picker's tree, written from a folder of
// Internet shortcuts, and read back.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/bookmark_dlg.h"
#include "dialogs/bookmark_file.h"
#include "dialogs/favorites_exporter.h"
#include <filesystem>
#include <fstream>

namespace {

// The tree as indented lines: two blanks a level, links with " = address".
void Outline(const BOOKMARK_NODE &node, int depth, std::string &out)
{
    // Depth 0 gives no blanks, so the root's line stands at the margin; a link at depth 2 gets
    // four.
    out += std::string(static_cast<size_t>(2 * depth), ' ') + node.text;
    if (!node.folder)
        out += " = " + node.address;
    out += "\n";
    // Children follow their parent at once, in stored order, so the expected texts pin the order
    // as well as the nesting.
    for (const auto &child : node.children)
        Outline(*child, depth + 1, out);
}

// The root counts as a line of its own: every expected outline opens with the listing's title, or
// with NO_TITLE when it has none.
std::string Outline(const BOOKMARK_FILE &file)
{
    std::string out;
    Outline(file.root, 0, out);
    return out;
}

// Parent folders are made on the way, so a test can name a file in a subfolder directly. Binary
// mode keeps "\r\n" and "\n" as given, and the temporary stream closes the file before the
// function returns.
void Write(const std::string &path, const std::string &text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class BookmarkTest : public DialogTest {
protected:
    kvtest::TempFolder folder;
};

} // namespace

// The first case also pins where reading ends: the "Late" link follows the `</DL>` that closes the
// outer list and is missing from the outline. The second leaves its list unclosed and still keeps
// its link. In the third, the UTF-8 bytes C3 A9 become the single byte E9 and `&#239;` becomes EF,
// while `&#x20AC;` and `&foo` stay as written.
TEST_F(BookmarkTest, ListingReadsAsFoldersAndLinks)
{
    const struct {
        const char *what, *listing, *outline;
    } cases[] = {
        {"titled, nested",
         "<TITLE>Ann's Bookmarks</TITLE>\n<DL><p>\n<DT><H3 ADD_DATE=\"1\">Work</H3>\n<DL><p>\n"
         "<DT><A HREF=\"http://a.example/\" ADD_DATE=\"2\">Alpha</A>\n</DL><p>\n"
         "<DT><A HREF=\"http://b.example/\">Beta</A>\n</DL><p>\n<DT><A HREF=\"http://late/\">Late</A>\n",
         "Ann's Bookmarks\n  Work\n    Alpha = http://a.example/\n  Beta = http://b.example/\n"},
        {"no title line",
         "<DL><p>\n<DT><A HREF=\"http://x/\">X</A>\n", "NO_TITLE\n  X = http://x/\n"},
        {"a browser's export: UTF-8, character references, descriptions",
         "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
         "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n<DL><p>\n"
         "    <DT><H3 ADD_DATE=\"1700000000\" PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks Toolbar</H3>\n"
         "    <DL><p>\n"
         "        <DT><A HREF=\"https://a.example/s?q=1&amp;r=2\" ADD_DATE=\"1\" ICON=\"data:image/png;base64,AA\">"
         "Caf\xc3\xa9 &amp; &lt;Co&gt;</A>\n"
         "    </DL><p>\n"
         "    <DT><A HREF=\"https://b.example/\">Na&#239;ve &#x20AC; &foo</A>\n"
         "    <DD>A description\n</DL>\n",
         "Bookmarks\n  Bookmarks Toolbar\n    Caf\xe9 & <Co> = https://a.example/s?q=1&r=2\n"
         "  Na\xefve &#x20AC; &foo = https://b.example/\n"},
        {"folder name without a quote before '>'",
         "<TITLE>T</TITLE>\n<DT><H3>Odd</H3>\n<DL><p>\n<DT><A HREF=\"http://in/\">In</A>\n</DL><p>\n",
         "T\n  \n    In = http://in/\n"},
    };
    for (const auto &c : cases) {
        BOOKMARK_FILE file;
        file.Parse(c.listing);
        EXPECT_EQ(Outline(file), c.outline) << c.what;
    }
}

TEST_F(BookmarkTest, DeepNestingIsReadWithoutRecursion)
{
    std::string listing = "<TITLE>Deep</TITLE>\n";
    // No list is opened or closed between the headings, so each folder lands inside the one before
    // it, a million levels deep.
    for (int k = 0; k < 1000000; ++k)
        listing += "<DT><H3 \"F\">F</H3>\n";
    BOOKMARK_FILE file;
    file.Parse(listing);
    // One child at the root shows that the headings nested instead of becoming siblings. Outline
    // is not used here because it calls itself once per level. The tree is also destroyed at the
    // end of the test, so releasing it must cope with the same depth.
    EXPECT_EQ(file.root.children.size(), 1u);
}

// Shortcuts count whatever the case of their extension or their line endings; one without a URL
// line and a file of another type leave no entry. The subfolder comes before the link beside it
// and is named by its full path.
TEST_F(BookmarkTest, FavoritesWrittenAndReadBack)
{
    const std::string favorites = folder.File("Favorites");
    Write(favorites + "/Report.url", "[InternetShortcut]\r\nURL=http://report.example/q?a=1\r\n");
    Write(favorites + "/NoAddress.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    Write(favorites + "/notes.txt", "not a shortcut");
    Write(favorites + "/News/Daily.URL", "[InternetShortcut]\nURL=http://daily.example/\n");
    FAVORITES_EXPORTER exporter(folder.File("MSFavor.htm"));
    ASSERT_EQ(exporter.error, 0);
    exporter.Write(favorites);
    BOOKMARK_FILE file;
    // The exporter is still alive here, so Write itself must leave a complete file behind, not the
    // destructor.
    ASSERT_TRUE(file.Read(folder.File("MSFavor.htm")));
    EXPECT_EQ(Outline(file), "MSIEFavorites Links\n"
                             "  " + favorites + "/News\n"
                             "    Daily = http://daily.example/\n"
                             "  Report = http://report.example/q?a=1\n");
    // The parent folder doesn't exist, and the error is already set after construction, before any
    // Write.
    FAVORITES_EXPORTER unwritable(folder.File("no/such/folder/x.htm"));
    EXPECT_EQ(unwritable.error, 1);
}

TEST_F(BookmarkTest, PickerPutsTheSelectedAddressInTheField)
{
    Write(folder.File("bookmarks.htm"),
          "<TITLE>B</TITLE>\n<DT><H3 \"x\">Sites</H3>\n<DL><p>\n<DT><A HREF=\"http://one/\">One</A>\n</DL><p>\n");
    BOOKMARK_DLG dialog(&frame);
    dialog.SetCaption("Select Netscape Bookmark");
    // The caption and file are set before Create, which fills the tree from that file.
    dialog.SetBookmarkFile(folder.File("bookmarks.htm"));
    EXPECT_EQ(dialog.BookmarkFileExists(), 1);
    ASSERT_TRUE(dialog.Create(BOOKMARK_DLG::IDD, &frame));
    EXPECT_EQ(TextOf(&dialog), "Select Netscape Bookmark");
    // The root item stands for the listing's title, so the folder is its first child and the link
    // is one level further down.
    const HTREEITEM sites = dialog.tree.GetChildItem(dialog.tree.GetRootItem());
    dialog.tree.SelectItem(dialog.tree.GetChildItem(sites));
    EXPECT_EQ(TextOf(dialog.GetDlgItem(BOOKMARK_DLG::IDC_LOCATION)), "http://one/");
    // Moving from a link to a folder must empty the field, or the previous link's address would
    // remain as the choice.
    dialog.tree.SelectItem(sites);
    EXPECT_EQ(TextOf(dialog.GetDlgItem(BOOKMARK_DLG::IDC_LOCATION)), "");

    BOOKMARK_DLG missing(&frame);
    missing.SetBookmarkFile(folder.File("gone.htm"));
    EXPECT_EQ(missing.BookmarkFileExists(), 0);
    // A missing file doesn't stop the window from opening: the failure shows in parseError, and
    // the tree lacks even a root item.
    ASSERT_TRUE(missing.Create(BOOKMARK_DLG::IDD, &frame));
    EXPECT_EQ(missing.parseError, 1);
    EXPECT_EQ(missing.tree.GetRootItem(), nullptr);
}
