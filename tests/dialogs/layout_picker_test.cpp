// The cluster layout picker page: one family's buttons, one pressed at a
// time, the choice the window asks for, and a box's layout shown.
#include "dialog_fixture.h"
#include "test_ids.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/layout_picker_page.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/ui/dialog.h"

namespace {

// The window holding the page: it counts the page's change reports.
class Holder : public Dialog {
public:
    Holder() : Dialog(IDD_TEST_HOLDER) {}
    LRESULT OnPageModified(WPARAM, LPARAM)
    {
        ++changes;
        return 1;
    }
    int changes = 0;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(Holder, Dialog)
    MapMessage(WMU_PAGE_MODIFIED, &Holder::OnPageModified),
KV_END_MESSAGE_MAP()

class LayoutPickerTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(holder.Create(IDD_TEST_HOLDER, &frame));
    }
    void TearDown() override
    {
        pages.clear();
        holder.DestroyWindow();
        DialogTest::TearDown();
    }
    LAYOUT_PICKER_PAGE &Page(int32_t family)
    {
        pages.push_back(std::make_unique<LAYOUT_PICKER_PAGE>(IDD_TEST_PICKER, &holder, family));
        EXPECT_TRUE(pages.back()->Create(IDD_TEST_PICKER, &holder));
        return *pages.back();
    }
    static int32_t Chosen(LAYOUT_PICKER_PAGE &page, int32_t before = -99)
    {
        int32_t layout = before;
        page.SendMessage(WMU_GET_LAYOUT_CHOICE, 0, reinterpret_cast<LPARAM>(&layout));
        return layout;
    }
    static std::vector<UINT> Pressed(LAYOUT_BUTTON_BAR &bar)
    {
        std::vector<UINT> pressed;
        for (UINT id = bar.GetFirstId(); id < bar.GetEndId(); ++id)
            if (bar.IsButtonChecked(id))
                pressed.push_back(id);
        return pressed;
    }

    Holder holder;
    std::vector<std::unique_ptr<LAYOUT_PICKER_PAGE>> pages;
};

TEST_F(LayoutPickerTest, EachFamilyHasItsButtonsAndPictures)
{
    struct Case {
        int32_t family;
        UINT first, end;
    } cases[] = {{LAYOUT_BUTTON_BAR::FAMILY_TREE, 2200, 2209},
                 {LAYOUT_BUTTON_BAR::FAMILY_IF, 2209, 2221},
                 {LAYOUT_BUTTON_BAR::FAMILY_CASE, 2221, 2233}};
    for (const Case &c : cases) {
        LAYOUT_BUTTON_BAR &bar = Page(c.family).GetBar();
        EXPECT_EQ(bar.GetFirstId(), c.first);
        EXPECT_EQ(bar.GetEndId(), c.end);
        EXPECT_EQ(bar.GetButtonCount(), int(c.end - c.first));
        EXPECT_EQ(bar.GetImageCount(), int(c.end - c.first)) << "one picture a button";
        EXPECT_EQ(bar.GetDlgCtrlID(), 700);
    }
}

// Layout 9 is the first If layout: the Tree page has no button for it.
TEST_F(LayoutPickerTest, SelectLayoutTakesOnlyTheFamilysLayouts)
{
    LAYOUT_PICKER_PAGE &page = Page(LAYOUT_BUTTON_BAR::FAMILY_TREE);
    page.SelectLayout(9);
    EXPECT_TRUE(Pressed(page.GetBar()).empty());
    EXPECT_EQ(Chosen(page), -99) << "no choice leaves the answer alone";
    page.SelectLayout(8);
    EXPECT_EQ(Pressed(page.GetBar()), std::vector<UINT>{2208});
    EXPECT_EQ(Chosen(page), 8);
}

// Showing a box presses its layout when the box heads a construct of the
// family and releases every button otherwise; the choice stays.
TEST_F(LayoutPickerTest, ShowingABoxPressesItsLayoutWithoutChoosingIt)
{
    LAYOUT_PICKER_PAGE &page = Page(LAYOUT_BUTTON_BAR::FAMILY_TREE);
    page.SelectLayout(2);
    BOX ifBox("If");
    ifBox.attributes.constructType = BOX_IF;
    ifBox.attributes.SetClusterKind(12);
    page.SendMessage(WMU_SHOW_BOX_LAYOUT, 0, reinterpret_cast<LPARAM>(&ifBox));
    EXPECT_TRUE(Pressed(page.GetBar()).empty());
    BOX treeBox("Tree");
    treeBox.attributes.constructType = BOX_TREE;
    treeBox.attributes.SetClusterKind(5);
    page.SendMessage(WMU_SHOW_BOX_LAYOUT, 0, reinterpret_cast<LPARAM>(&treeBox));
    EXPECT_EQ(Pressed(page.GetBar()), std::vector<UINT>{2205});
    EXPECT_EQ(Chosen(page), 2);
    page.GetBar().EnableBar(FALSE);
    page.SendMessage(WMU_SHOW_BOX_LAYOUT, 0, reinterpret_cast<LPARAM>(&treeBox));
    EXPECT_TRUE(Pressed(page.GetBar()).empty()) << "a disabled bar shows nothing";
}

// A click presses the clicked button alone, makes it the choice and tells
// the window (the bar's grandparent) that something changed.
TEST_F(LayoutPickerTest, AClickChoosesTheClickedLayout)
{
    LAYOUT_PICKER_PAGE &page = Page(LAYOUT_BUTTON_BAR::FAMILY_CASE);
    page.SelectLayout(21);
    LAYOUT_BUTTON_BAR &bar = page.GetBar();
    bar.Clicked(2230);
    Pump();
    EXPECT_EQ(Pressed(bar), std::vector<UINT>{2230});
    EXPECT_EQ(Chosen(page), 30);
    EXPECT_EQ(holder.changes, 1);
    bar.Clicked(2230); // pressed again, it stays the one pressed
    EXPECT_EQ(Pressed(bar), std::vector<UINT>{2230});
}

} // namespace
