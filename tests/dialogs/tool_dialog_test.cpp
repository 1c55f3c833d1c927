// The tool-window framework driven by messages: where a window opens and
// what it records, collapsing, the modified state with Apply and Close,
// Escape and Enter in a page, and the values bound by id ranges.
#include "dialog_fixture.h"
#include "test_ids.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/obj_property_base.h"
#include "dialogs/tab_dialog.h"
#include "document/wmu_messages.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/pre_translate.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/system_metrics.h"
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr int TEST_TOOL_ID = 344; // one of the ids whose position is kept

struct PAGE_VALUES {
    int32_t radio = 1;
    int32_t check = 0;
    int32_t length = 48;  // canvas units: half an inch
    int32_t stepped = 96; // "10,600,2,pic"
    int32_t plain = 3;    // "1,8,1"
};

class TestPage : public OBJ_PROPERTY_BASE {
public:
    TestPage(Window *parent, PAGE_VALUES &v) : OBJ_PROPERTY_BASE(IDD_TEST_PAGE, parent)
    {
        BindValue(RADIO_SLOT, &v.radio);
        BindValue(CHECK_SLOT, &v.check);
        BindValue(SPINNER_SLOT, &v.length);
        BindValue(SPINNER_SLOT + 1, &v.stepped);
        BindValue(SPINNER_SLOT + 2, &v.plain);
    }
};

class TestTool : public TAB_DIALOG {
public:
    TestTool()
    {
        toolId = TEST_TOOL_ID;
        pageCount = 2;
    }
    void CreatePages() override
    {
        for (int i = 0; i < 2; ++i) {
            auto page = std::make_unique<TestPage>(this, values[i]);
            if (page->Create(IDD_TEST_PAGE, this))
                pages[static_cast<size_t>(i)] = std::move(page);
            if (!imageTabs)
                tabControl.InsertItem(i, i == 0 ? "One" : "Two");
        }
        if (imageTabs) {
            tabImages.Create(26, 20, ILC_COLOR32, 2, 0);
            for (DWORD pixel : {0x00FF0000u, 0x000000FFu}) {
                Bitmap picture;
                picture.CreateBitmap(26, 20, 1, 32, std::vector<DWORD>(26 * 20, pixel).data());
                ImageList_Add(tabImages.GetSafeHandle(), &picture, nullptr);
            }
            InsertImageTabs(2);
        }
    }
    HIMAGELIST Images() const { return tabImages.GetSafeHandle(); }
    TabCtrl &Tabs() { return tabControl; }
    static inline bool imageTabs = false;
    void Apply() override
    {
        TAB_DIALOG::Apply();
        ++applied;
    }
    TestPage *Page(int i) const { return static_cast<TestPage *>(GetPage(i)); }
    PAGE_VALUES values[2];
    int applied = 0;
};

// A window built to open collapsed.
class CollapsedTool : public TOOL_DIALOG {
public:
    CollapsedTool() : TOOL_DIALOG(0) {}
    int GetToolId() override { return 339; }
};

class ToolDialogTest : public DialogTest {
protected:
    // A modeless test tool, listed as the program lists it.
    TestTool *Open()
    {
        auto *tool = new TestTool;
        EXPECT_TRUE(tool->Create(IDD_TEST_TOOL, &frame));
        toolWindows.Add(tool, TEST_TOOL_ID);
        Pump();
        return tool;
    }
    static RECT WindowRect(Window *window)
    {
        RECT r;
        window->GetWindowRect(&r);
        return r;
    }
    static int ClientHeight(Window *window)
    {
        RECT r;
        window->GetClientRect(&r);
        return r.bottom;
    }
    static bool IsCentred(Window *window)
    {
        const RECT r = WindowRect(window);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        return std::abs(cx - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1 &&
               std::abs(cy - GetSystemMetrics(SM_CYSCREEN) / 2) <= 1;
    }
    // A key pressed in a window, as the message loop hands it over.
    static BOOL Key(Window *window, UINT key)
    {
        MSG msg{window->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        return PreTranslate(&msg);
    }
};

// A window opens where it was last left, unless it was never moved or both
// its top corners would lie off the desktop; moves while it is being made
// are not recorded, later moves are.
TEST_F(ToolDialogTest, OpensAtItsSavedPlaceOrCentred)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    struct Case {
        const char *name;
        int x, y;
        bool centred;
    } cases[] = {
        {"never moved", -1, -1, true},
        {"on the desktop", 100, 80, false},
        {"only the top-right corner on it", -60, 40, false},
        {"off the desktop", screenWidth + 50, 40, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        positions.SetPosition(TEST_TOOL_ID, c.x, c.y);
        TestTool *tool = Open();
        if (c.centred) {
            EXPECT_TRUE(IsCentred(tool));
        } else {
            EXPECT_EQ(WindowRect(tool).left, c.x);
            EXPECT_EQ(WindowRect(tool).top, c.y);
        }
        int x = 0, y = 0;
        positions.GetPosition(TEST_TOOL_ID, x, y);
        EXPECT_EQ(x, c.x) << "nothing is recorded while the window is made";
        tool->SetWindowPos(nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        positions.GetPosition(TEST_TOOL_ID, x, y);
        EXPECT_EQ(x, 150);
        EXPECT_EQ(y, 120);
        tool->SendMessage(WM_CLOSE);
    }
}

// Minimize collapses the window to its caption, maximize gives the client
// its height back, and again.
TEST_F(ToolDialogTest, MinimizeCollapsesAndMaximizeExpands)
{
    TestTool *tool = Open();
    const RECT open = WindowRect(tool);
    const int height = ClientHeight(tool);
    ASSERT_GT(height, 100);
    for (int round = 0; round < 2; ++round) {
        tool->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        EXPECT_FALSE(tool->IsExpanded());
        EXPECT_EQ(ClientHeight(tool), 1);
        EXPECT_EQ(WindowRect(tool).top, open.top);
        EXPECT_EQ(WindowRect(tool).right - WindowRect(tool).left, open.right - open.left);
        tool->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
        EXPECT_TRUE(tool->IsExpanded());
        EXPECT_EQ(ClientHeight(tool), height);
    }

    auto *collapsed = new CollapsedTool;
    ASSERT_TRUE(collapsed->Create(IDD_TEST_TOOL, &frame));
    toolWindows.Add(collapsed, 339);
    EXPECT_FALSE(collapsed->IsExpanded());
    EXPECT_EQ(ClientHeight(collapsed), 1);
    collapsed->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_EQ(ClientHeight(collapsed), height);
}

// A click in a page offers Apply and turns Close into Cancel; Apply takes
// both back.
TEST_F(ToolDialogTest, AClickMarksTheWindowModifiedAndApplyClearsIt)
{
    TestTool *tool = Open();
    Window *apply = tool->GetDlgItem(IDC_APPLY);
    Window *cancel = tool->GetDlgItem(IDCANCEL);
    EXPECT_FALSE(apply->IsWindowEnabled());
    EXPECT_EQ(TextOf(cancel), "Close");

    tool->Page(0)->SendDlgItemMessage(IDC_CHECK_FIRST, BM_CLICK);
    Pump();
    int32_t modified = 0;
    tool->SendMessage(WMU_GET_MODIFIED, 0, reinterpret_cast<LPARAM>(&modified));
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(apply->IsWindowEnabled());
    EXPECT_EQ(TextOf(cancel), "Cancel");

    tool->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), reinterpret_cast<LPARAM>(apply->GetSafeHwnd()));
    Pump();
    EXPECT_EQ(tool->applied, 1);
    EXPECT_FALSE(apply->IsWindowEnabled());
    EXPECT_EQ(TextOf(cancel), "Close");

    // Get Default counts as a change; the tool id is asked by message.
    tool->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GET_DEFAULT, BN_CLICKED));
    EXPECT_TRUE(tool->IsModified());
    int32_t id = 0;
    tool->SendMessage(WMU_GET_TOOL_ID, 0, reinterpret_cast<LPARAM>(&id));
    EXPECT_EQ(id, TEST_TOOL_ID);
}

// Enter in a page does nothing; Escape closes the window, which leaves the
// tool-window list.
TEST_F(ToolDialogTest, EscapeInAPageClosesTheWindowEnterDoesNothing)
{
    TestTool *tool = Open();
    const HWND handle = tool->GetSafeHwnd();
    Window *edit = tool->Page(0)->GetDlgItem(250);
    EXPECT_TRUE(Key(edit, VK_RETURN));
    Pump();
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(tool->applied, 0);
    EXPECT_TRUE(Key(edit, VK_ESCAPE));
    Pump();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(toolWindows.GetCount(), 0);
}

// The page's values reach their controls by id: radio group 200, check box
// 240, spinners 260 to 262 in the order of their slots.
TEST_F(ToolDialogTest, ValuesAreBoundByTheirSlots)
{
    TestTool *tool = Open();
    TestPage *page = tool->Page(0);
    EXPECT_EQ(page->IsDlgButtonChecked(201), BST_CHECKED);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(page->GetSpinner(k)->GetDlgCtrlID(), IDC_SPINNER_FIRST + k);
    EXPECT_EQ(page->GetSpinner(3), nullptr);
    std::string text;
    page->GetDlgItemText(250, text);
    EXPECT_EQ(text, "0.50\"");

    page->SetDlgItemText(250, "0.25");
    page->SetDlgItemText(252, "7");
    EXPECT_EQ(page->SendMessage(WMU_SPINNER_COMMIT), 1);
    EXPECT_EQ(tool->values[0].length, 24);
    EXPECT_EQ(tool->values[0].plain, 7);

    page->SendDlgItemMessage(202, BM_CLICK);
    page->SaveValues();
    EXPECT_EQ(tool->values[0].radio, 2);
}

// Typed values out of range are refused with a message and never stored;
// the arrows step by the unit's step and never past a limit; only digits
// and the full stop can be typed.
TEST_F(ToolDialogTest, SpinnersRefuseStepAndFilter)
{
    TestTool *tool = Open();
    TestPage *page = tool->Page(0);
    page->SetDlgItemText(250, "5");
    EXPECT_EQ(page->SendMessage(WMU_SPINNER_COMMIT), 0);
    EXPECT_EQ(tool->values[0].length, 48);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The value must be between 0.01\" and 1.04\".");
    std::string text;
    page->GetDlgItemText(250, text);
    EXPECT_EQ(text, "0.50\"");
    page->SetDlgItemText(252, "9");
    EXPECT_EQ(page->SendMessage(WMU_SPINNER_COMMIT), 0);
    EXPECT_EQ(boxes.back(), "The number must be between 1 and 8.");
    EXPECT_EQ(tool->values[0].plain, 3);

    // Leaving the field commits it; leaving it for Cancel drops what was typed.
    tool->ShowWindow(SW_SHOW);
    Window *edit = page->GetDlgItem(250);
    page->SetDlgItemText(250, "7");
    edit->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(page->GetDlgItem(251)->GetSafeHwnd()));
    EXPECT_EQ(boxes.size(), 3u);
    page->SetDlgItemText(250, "7");
    edit->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(tool->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
    EXPECT_EQ(boxes.size(), 3u);
    page->GetDlgItemText(250, text);
    EXPECT_EQ(text, "0.50\"");
    page->SetDlgItemText(250, "0.75");
    edit->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(page->GetDlgItem(251)->GetSafeHwnd()));
    EXPECT_EQ(tool->values[0].length, 72);

    page->GetSpinner(1)->Step(+1); // "10,600,2,pic": 0.02 inch a click
    page->GetDlgItemText(251, text);
    EXPECT_EQ(text, "1.02\"");
    EXPECT_EQ(tool->values[0].stepped, 98);
    for (int i = 0; i < 6; ++i)
        page->GetSpinner(2)->Step(+1);
    EXPECT_EQ(tool->values[0].plain, 8) << "no step past the upper limit";

    page->SetDlgItemText(250, "");
    for (const char *typed : {"a", "1", ",", ".", "5", "x"}) {
        const Qt::Key key = static_cast<Qt::Key>(QChar(typed[0]).toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(typed));
        QApplication::sendEvent(edit->Widget(), &press);
    }
    page->GetDlgItemText(250, text);
    EXPECT_EQ(text, "1.5");
}

// A new preferred unit shows every length again in it; a plain number stays.
TEST_F(ToolDialogTest, LengthsFollowThePreferredUnit)
{
    TestTool *tool = Open();
    settings.GetPreferences().general.units = SPIN_CENTIMETRES;
    tool->SendMessage(WMU_PREFERENCES_CHANGED);
    std::string text;
    tool->Page(1)->GetDlgItemText(250, text);
    EXPECT_EQ(text, "1.27cm");
    tool->Page(1)->GetDlgItemText(252, text);
    EXPECT_EQ(text, "3");

    settings.GetPreferences().general.units = SPIN_POINTS;
    tool->SendMessage(WMU_PREFERENCES_CHANGED);
    tool->Page(0)->GetSpinner(1)->Step(+1); // 72pt and 2 more
    tool->Page(0)->GetDlgItemText(251, text);
    EXPECT_EQ(text, "74pt");
    EXPECT_EQ(tool->values[0].stepped, 99);
}

TEST_F(ToolDialogTest, TheActiveDocumentsModeIsAsked)
{
    EXPECT_EQ(GetActiveAnalysisMode(), -1);
    VANTO_DOC document;
    frame.document = &document;
    EXPECT_EQ(GetActiveAnalysisMode(), 0);
    document.analysisMode = 1;
    EXPECT_EQ(GetActiveAnalysisMode(), 1);
    frame.document = nullptr;
}

// Image tabs show the window's pictures and no text.
TEST_F(ToolDialogTest, ImageTabsShowTheWindowsPictures)
{
    TestTool::imageTabs = true;
    TestTool *tool = Open();
    TestTool::imageTabs = false;
    TabCtrl &tabs = tool->Tabs();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetImageList(), tool->Images());
    for (int i = 0; i < 2; ++i) {
        char text[16] = "x";
        TCITEM item;
        item.mask = TCIF_IMAGE | TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ASSERT_TRUE(tabs.GetItem(i, &item));
        EXPECT_EQ(item.iImage, i);
        EXPECT_STREQ(text, "");
    }
    tool->DestroyWindow();
}

// A page's controls show as tooltip the string their context help id names;
// a control without one shows none.
TEST_F(ToolDialogTest, ControlsShowTheTooltipTheirHelpIdNames)
{
    OBJ_PROPERTY_BASE page(IDD_TEST_TIPS, &frame);
    ASSERT_TRUE(page.Create(IDD_TEST_TIPS, &frame));
    page.ShowWindow(SW_SHOW);
    const auto tipOver = [&](int id) {
        QWidget *control = page.GetDlgItem(id)->Widget();
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &event);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(page.GetDlgItem(240)->GetWindowContextHelpId(), 0x20000u + IDS_TEST_TIP);
    EXPECT_EQ(tipOver(241), "");
    EXPECT_EQ(tipOver(240), "Shows the grid");
    QToolTip::hideText();
    page.DestroyWindow();
}

} // namespace
