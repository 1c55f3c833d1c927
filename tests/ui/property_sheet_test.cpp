// Property sheets: pages made when first shown, leaving a page only when it
// validates, Apply while a page is modified, OK applying the pages made.
#include "platform/ui/controls.h"
#include "platform/ui/property_sheet.h"
#include "sample_ids.h"
#include <gtest/gtest.h>

namespace {

// Drives a sheet of two pages and checks which calls reach them and in what order. LoggedPage
// writes an entry to a log shared by both pages whenever it is activated, asked to leave or
// applied, and its mayLeave flag decides whether the sheet may move on. The log is held by
// reference, so it has to be declared before the pages and outlive them.
class LoggedPage : public PropertyPage {
public:
    LoggedPage(std::string name, std::vector<std::string> &log) : PropertyPage(IDD_PAGE), name(std::move(name)), log(log) {}
    BOOL OnSetActive() override { log.push_back(name + " active"); return TRUE; }
    BOOL OnKillActive() override
    {
        log.push_back(name + " leave");
        return mayLeave;
    }
    BOOL OnApply() override
    {
        log.push_back(name + " apply");
        return PropertyPage::OnApply();
    }
    std::string name;
    std::vector<std::string> &log;
    BOOL mayLeave = TRUE;
};

TEST(PropertySheetTest, PagesAreMadeWhenShownAndAppliedOnOk)
{
    std::vector<std::string> log;
    LoggedPage first("first", log), second("second", log);
    PropertySheet sheet("Settings");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
    EXPECT_TRUE(IsWindow(first.GetSafeHwnd()));
    EXPECT_FALSE(second.GetSafeHwnd()); // not shown yet

    first.mayLeave = FALSE;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    first.mayLeave = TRUE;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);

    Window *apply = sheet.GetDlgItem(ID_APPLY_NOW);
    EXPECT_FALSE(apply->IsWindowEnabled());
    second.SetModified();
    EXPECT_TRUE(apply->IsWindowEnabled());

    log.clear();
    sheet.SendMessage(WM_COMMAND, IDOK);
    // The log was cleared just before, so this is all that OK causes: the active page alone is
    // asked to leave, then both pages apply in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"second leave", "first apply", "second apply"}));
    EXPECT_FALSE(sheet.IsWindowVisible());
    sheet.DestroyWindow();
}

} // namespace
