// Page Layout Properties: the pages' fields go into the document's layout
// and from there through file section 15 unchanged; OK with nothing changed
// changes nothing; a header switched on pages anew, and without a printable
// area the page stays; the Options page keeps
// the requested grid within the diagram's; without a document the pages
// are disabled.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/page_layout_dlg.h"
#include "model/archive_bytes.h"

using namespace kvtest;

namespace {

// Each test creates the dialog modeless over the frame, works its page controls by message and
// calls ApplyToLayout in the place of OK. That call returns whether anything changed, and
// pageSizeChanged tells separately whether the page size did. The results are then read from the
// document: its settings, page breaks, modified flag and undo steps. The dialog is given only the
// frame, so frame.document has to be set, or cleared, before the dialog is constructed.
class PageLayoutDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(document.OnNewDocument());
        TypeDiagram(document);
        // Filling the diagram may have set the flag; from here on a modified document means that
        // the dialog modified it.
        document.SetModifiedFlag(FALSE);
        frame.document = &document;
    }
    void TearDown() override
    {
        // The document is a member of this fixture and is destroyed before the base class's
        // members, so the frame's pointer to it is cleared first.
        frame.document = nullptr;
        DialogTest::TearDown();
    }
    // Returns a copy, so settings taken before a change can be compared with those after it.
    PAGE_LAYOUT_SETTINGS Settings() const
    {
        PAGE_LAYOUT_SETTINGS s;
        document.model.pageLayout.GetSettings(s);
        return s;
    }
    static void Click(Window &page, int id, bool checked)
    {
        // CheckDlgButton changes the button without notifying its parent, so the BN_CLICKED that a
        // real click would cause is sent by hand.
        page.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static void Choose(Window &page, int first, int last, int id)
    {
        // Checks id and unchecks the rest of first to last, so the range has to cover the whole
        // radio group.
        page.CheckRadioButton(first, last, id);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    VANTO_DOC document;
};

TEST_F(PageLayoutDlgTest, FieldsReachTheLayoutAndSurviveItsFileSection)
{
    PAGE_LAYOUT_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
    Pump();
    Window &options = *dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_OPTIONS);
    Window &connectors = *dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_CONNECTORS);
    Window &border = *dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_BORDER);
    Window &header = *dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_HEADER_BAND);
    Window &footer = *dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_FOOTER_BAND);
    Click(options, 242, false);                     // Print Empty Pages
    Click(options, 243, true);                      // Background Color
    Choose(connectors, 200, 202, 202);              // Large
    // No change report follows the spinner's new value here: ApplyToLayout is expected to pick it
    // up all the same.
    border.SendDlgItemMessage(260, WMU_SPINNER_SET, 3);
    Choose(header, 200, 202, 201);                  // First Page
    Click(header, 245, false);                      // File Name
    header.SetDlgItemText(1000, "Quarterly review");
    Click(footer, 241, false);                      // Page Maps
    ASSERT_TRUE(dialog.ApplyToLayout());
    EXPECT_TRUE(document.IsModified());

    const PAGE_LAYOUT_SETTINGS s = Settings();
    EXPECT_EQ(s.scaling.printEmptyPages, 0);
    EXPECT_EQ(s.scaling.printBackground, 1);
    // The choice is stored counted from the group's first button: 202 - 200 = 2.
    EXPECT_EQ(s.connectors.size, 2);
    EXPECT_EQ(s.border.width, 3);
    EXPECT_EQ(s.header.location, PAGE_LOCATION_FIRST);
    EXPECT_EQ(s.header.showFileName, 0);
    // Not touched above: switching off the file name must leave its neighbour on.
    EXPECT_EQ(s.header.showUserName, 1);
    EXPECT_EQ(s.header.description, "Quarterly review");
    EXPECT_EQ(s.footer.flags & PAGE_HEADER::PAGE_MAPS, 0);

    DIAGRAM_MODEL again;
    // The section is read into a second model, so a field that was not written cannot pass by
    // still holding its old value.
    const Bytes bytes = Stored([&](Archive &ar) { document.model.pageLayout.Write(ar); });
    Loaded(bytes, [&](Archive &ar) { again.pageLayout.Read(ar); });
    PAGE_LAYOUT_SETTINGS read;
    again.pageLayout.GetSettings(read);
    EXPECT_TRUE(read == s);
    dialog.DestroyWindow();
}

TEST_F(PageLayoutDlgTest, OkWithNothingChangedChangesNothing)
{
    // The proposal of the title as description is a change: start with one.
    PAGE_LAYOUT_SETTINGS s = Settings();
    s.header.description = s.footer.description = "Orders";
    // This goes straight to the layout and not through the dialog, and the document has to count
    // as unmodified afterwards for the last check to hold.
    document.model.pageLayout.SetSettings(s);
    PAGE_LAYOUT_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
    Pump();
    EXPECT_FALSE(dialog.ApplyToLayout());
    EXPECT_EQ(dialog.pageSizeChanged, 0);
    EXPECT_FALSE(document.IsModified());
    dialog.DestroyWindow();
}

TEST_F(PageLayoutDlgTest, HeaderSwitchedOnShrinksThePage)
{
    PAGE_LAYOUT_SETTINGS s = Settings();
    s.header.flags = 0;
    // A negative lfHeight is the character height in pixels; at 96 dots per inch 16 x 72 / 96
    // gives 12 points. Fixing it keeps the header's height from depending on a default font.
    s.header.font.lfHeight = -16; // 12 points
    document.model.pageLayout.SetSettings(s);
    // Recomputed after the header is switched off, so that the size taken next is that of a page
    // without one.
    document.model.pageLayout.UpdatePageSize();
    const SIZE before = document.model.pageLayout.GetPageSize();
    // The page breaks hold their own copy of the height. Starting it at the old value means that a
    // smaller one later can only come from the dialog.
    document.model.pageBreaks.pageHeight = before.cy;
    PAGE_LAYOUT_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
    Pump();
    Click(*dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_HEADER_BAND), 240, true);
    ASSERT_TRUE(dialog.ApplyToLayout());
    EXPECT_EQ(dialog.pageSizeChanged, 1);
    EXPECT_LT(document.model.pageBreaks.pageHeight, before.cy);
    EXPECT_EQ(document.model.pageBreaks.pageHeight, document.model.pageLayout.GetPageSize().cy);
    dialog.DestroyWindow();
}

// A file may keep no printable area: a change then leaves the diagram its
// page, never one of no or negative height.
TEST_F(PageLayoutDlgTest, WithoutAPrintableAreaThePageStays)
{
    PAGE_LAYOUT &layout = document.model.pageLayout;
    layout.SetPrintableSize({0, 0});
    const SIZE before = layout.GetPageSize();
    PAGE_LAYOUT_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
    Pump();
    // The new border width is a real change, so ApplyToLayout returns true even though the page
    // size stays.
    dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_BORDER)->SendDlgItemMessage(260, WMU_SPINNER_SET, 3);
    ASSERT_TRUE(dialog.ApplyToLayout());
    EXPECT_EQ(dialog.pageSizeChanged, 0);
    EXPECT_EQ(layout.GetPageSize(), before);
    EXPECT_GT(before.cy, 0);
    dialog.DestroyWindow();
}

// A diagram on 4 x 3 pages: 6 across shows 4; with proportions kept, 2
// across makes ceiling(2 x 3 / 4) = 2 down.
TEST_F(PageLayoutDlgTest, OptionsKeepTheGridWithinTheDiagrams)
{
    document.model.pageBreaks.pagesAcross = 4;
    document.model.pageBreaks.pagesDown = 3;
    PAGE_LAYOUT_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
    Pump();
    // The cast is needed to read across and down, which the plain page type returned by GetPage
    // does not offer.
    auto &options = *dynamic_cast<PAGE_LAYOUT_OPTIONS_PAGE *>(dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_OPTIONS));
    EXPECT_EQ(options.across, 4);
    EXPECT_EQ(options.down, 3);
    EXPECT_TRUE(options.GetDlgItem(250)->GetStyle() & ES_READONLY); // scaling is off
    Click(options, 240, true);
    EXPECT_FALSE(options.GetDlgItem(250)->GetStyle() & ES_READONLY);
    options.SendDlgItemMessage(260, WMU_SPINNER_SET, 6);
    // The page's fields are read right after this, before any Apply, so the page has to be told of
    // the new value now.
    options.SendMessage(WMU_SPINNER_CHANGED, 260, 0);
    EXPECT_EQ(options.across, 4);
    Click(options, 241, true);
    options.SendDlgItemMessage(260, WMU_SPINNER_SET, 2);
    options.SendMessage(WMU_SPINNER_CHANGED, 260, 0);
    EXPECT_EQ(options.across, 2);
    EXPECT_EQ(options.down, 2);
    ASSERT_TRUE(dialog.ApplyToLayout());
    // Both check boxes, 240 and 241, are on by now, and each accounts for one of the two low bits:
    // 1 + 2 = 3.
    EXPECT_EQ(Settings().scaling.flags, 3);
    EXPECT_EQ(Settings().scaling.pagesAcross, 2);
    EXPECT_EQ(Settings().scaling.pagesDown, 2);
    dialog.DestroyWindow();
}

// Every Page Layout change is one undo step that gives the layout back as
// it was: the header's description as much as the page's border.
TEST_F(PageLayoutDlgTest, UndoTakesBackEachChange)
{
    const PAGE_LAYOUT_SETTINGS before = Settings();
    const int pageHeight = document.model.pageBreaks.pageHeight;
    const struct {
        const char *what;
        int page, control;
    } cases[] = {{"header description", PAGE_LAYOUT_DLG::PAGE_HEADER_BAND, 1000},
                 {"border width", PAGE_LAYOUT_DLG::PAGE_BORDER, 260}};
    // Both cases share one document. Each ends with an undo back to the first settings, so the
    // second starts where the first did; the step count is taken anew each time.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int steps = document.undoSteps.GetCount();
        PAGE_LAYOUT_DLG dialog(&frame);
        ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
        Pump();
        Window &page = *dialog.GetPage(c.page);
        if (c.control == 1000)
            page.SetDlgItemText(c.control, "Quarterly review");
        else
            page.SendDlgItemMessage(c.control, WMU_SPINNER_SET, 3);
        ASSERT_TRUE(dialog.ApplyToLayout());
        dialog.DestroyWindow();
        // Without this guard a change that never reached the layout would let the comparison after
        // the undo pass for nothing.
        ASSERT_FALSE(Settings() == before);
        EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
        document.OnEditUndo();
        EXPECT_TRUE(Settings() == before);
        // The page height lies in the page breaks, outside the settings, so the undo is checked
        // there as well.
        EXPECT_EQ(document.model.pageBreaks.pageHeight, pageHeight);
    }
}

TEST_F(PageLayoutDlgTest, WithoutADocumentThePagesAreDisabledAndOkDoesNothing)
{
    // Only the frame's pointer is cleared; the fixture's document lives on, but the dialog has no
    // way to reach it.
    frame.document = nullptr;
    PAGE_LAYOUT_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PAGE_LAYOUT_DLG::IDD, &frame));
    Pump();
    EXPECT_FALSE(dialog.GetPage(PAGE_LAYOUT_DLG::PAGE_BORDER)->GetDlgItem(250)->IsWindowEnabled());
    EXPECT_FALSE(dialog.ApplyToLayout());
    dialog.DestroyWindow();
}

} // namespace
