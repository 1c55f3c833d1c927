// The Find and Replace sheet over a document: one sheet at a time, Find
// Next and the end of a search, Replace enabled only on a hit, Replace All
// as one undo step, histories in the lists, and the place kept for the run.
#include "dialog_fixture.h"
#include "common/outline_text.h"
#include "dialogs/find_replace_sheet.h"
#include "document/find_options.h"
#include "model/box.h"
#include "model/diagram_title.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"

namespace {

class FindSheetTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        DIAGRAM_MODEL &model = document.model;
        model.titles.AddTail(new DIAGRAM_TITLE("Orders"));
        kvtest::FillOutline(model.outline, "Orders\n  Take the order\n  Check the stock\n  Send it\n");
        model.outline.BuildTree();
        model.Rebuild(0);
        frame.document = &document;
        GetFindOptions() = FIND_OPTIONS();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }
    // Types into the page's controls and presses the button.
    static void Press(VT_FindPage &page, UINT button, const char *find, const char *replace = nullptr)
    {
        page.SetDlgItemText(VT_FindPage::IDC_FIND_TEXT, find);
        if (replace)
            page.SetDlgItemText(VT_FindPage::IDC_REPLACE_TEXT, replace);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }
    static bool Enabled(VT_FindPage &page, UINT id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
    std::string BoxText(int i) { return document.model.Boxes()[size_t(i)]->GetText(); }

    VANTO_DOC document;
};

TEST_F(FindSheetTest, FindsThroughTheTextsAndReportsTheEnd)
{
    VT_FindReplaceSheet *sheet = VT_FindReplaceSheet::Open(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(TextOf(sheet), "Find and Replace");
    EXPECT_EQ(VT_FindReplaceSheet::Open(1), nullptr); // one sheet at a time
    VT_FindPage &page = sheet->findPage;

    Press(page, VT_FindPage::IDC_FIND_NEXT, "THE");
    int position = 0, index = 0;
    document.GetFindContext().GetSearchPosition(position, index);
    EXPECT_EQ(index, 1); // "Take the order", after the title
    EXPECT_EQ(position, 5);
    EXPECT_TRUE(document.GetFindContext().IsFound());
    EXPECT_TRUE(boxes.empty());

    // Match Case: nothing else holds "THE"; the search ends not found.
    page.CheckDlgButton(VT_FindPage::IDC_MATCH_CASE, BST_CHECKED);
    Press(page, VT_FindPage::IDC_FIND_NEXT, "THE");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Kestrova has finished searching the document.\nThe search item was not found.");

    // The texts typed are kept, most recent first, with no repeats.
    Press(page, VT_FindPage::IDC_FIND_NEXT, "stock");
    auto *list = static_cast<ComboBox *>(page.GetDlgItem(VT_FindPage::IDC_FIND_TEXT));
    ASSERT_EQ(list->GetCount(), 2);
    std::string first;
    list->GetLBText(0, first);
    EXPECT_EQ(first, "stock");

    sheet->DestroyWindow();
    EXPECT_FALSE(GetFindOptions().findSheetOpen);
    EXPECT_TRUE(IsSavedRect(GetFindOptions().findSheetRect));
}

TEST_F(FindSheetTest, ReplaceAllIsOneStepAndEndsAsAFinishedSearch)
{
    VT_FindReplaceSheet *sheet = VT_FindReplaceSheet::Open(1);
    ASSERT_NE(sheet, nullptr);
    VT_FindPage &page = sheet->replacePage;
    ASSERT_TRUE(page.GetSafeHwnd());
    EXPECT_FALSE(Enabled(page, VT_FindPage::IDC_REPLACE));

    Press(page, VT_FindPage::IDC_FIND_NEXT, "the", "a");
    EXPECT_TRUE(Enabled(page, VT_FindPage::IDC_REPLACE));
    EXPECT_TRUE(Enabled(page, VT_FindPage::IDC_REPLACE_ALL));

    const int steps = document.undoSteps.GetCount();
    Press(page, VT_FindPage::IDC_REPLACE_ALL, "the", "a");
    EXPECT_EQ(BoxText(0), "Take a order");
    EXPECT_EQ(BoxText(1), "Check a stock");
    EXPECT_EQ(document.undoSteps.GetCount(), steps + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Kestrova has finished searching the document.\n2 replacements.");
    EXPECT_EQ(icons[0], UINT(MB_ICONINFORMATION));
    EXPECT_FALSE(Enabled(page, VT_FindPage::IDC_REPLACE));
    EXPECT_TRUE(document.IsModified());

    document.OnEditUndo();
    EXPECT_EQ(BoxText(0), "Take the order");
    EXPECT_EQ(BoxText(1), "Check the stock");
    sheet->DestroyWindow();
}

// Replace All needs only a text to find: it is offered as soon as one is
// typed, and finds the first hit itself.
TEST_F(FindSheetTest, ReplaceAllWorksWithoutAFindNextFirst)
{
    VT_FindReplaceSheet *sheet = VT_FindReplaceSheet::Open(1);
    ASSERT_NE(sheet, nullptr);
    VT_FindPage &page = sheet->replacePage;
    EXPECT_FALSE(Enabled(page, VT_FindPage::IDC_REPLACE_ALL));
    Window *field = page.GetDlgItem(VT_FindPage::IDC_FIND_TEXT);
    ASSERT_NE(field, nullptr);
    field->SetWindowText("stock");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(VT_FindPage::IDC_FIND_TEXT, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(field->GetSafeHwnd()));
    EXPECT_TRUE(Enabled(page, VT_FindPage::IDC_REPLACE_ALL));
    EXPECT_FALSE(Enabled(page, VT_FindPage::IDC_REPLACE));

    Press(page, VT_FindPage::IDC_REPLACE_ALL, "stock", "order");
    EXPECT_EQ(BoxText(1), "Check the order");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Kestrova has finished searching the document.\n1 replacement.");

    boxes.clear();
    Press(page, VT_FindPage::IDC_REPLACE_ALL, "nowhere", "x");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Kestrova has finished searching the document.\nThe search item was not found.");
    sheet->DestroyWindow();
}

} // namespace

// The text to find is typed as soon as the sheet opens: the keyboard is in
// the Find What box, not on the tabs.
TEST_F(FindSheetTest, OpensWithTheKeyboardInFindWhat)
{
    for (int start : {0, 1}) {
        VT_FindReplaceSheet *sheet = VT_FindReplaceSheet::Open(start);
        ASSERT_NE(sheet, nullptr);
        VT_FindPage &page = start == 0 ? sheet->findPage : sheet->replacePage;
        Window *findText = page.GetDlgItem(VT_FindPage::IDC_FIND_TEXT);
        Window *focus = Window::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == findText || findText->IsChild(focus)) << start;
        sheet->DestroyWindow();
    }
}
