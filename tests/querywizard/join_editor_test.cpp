// Step 3 of the wizard on two tables with an automatic join between their
// CustId fields, against a SQLite data source: the join-kind toolbar, the
// join editor's scrolling and its autoscroll ticks, and the placing by
// joins that places nothing.
#include "querywizard/database_open.h"
#include "querywizard/field_join.h"
#include "querywizard/join_layout_manager.h"
#include "querywizard/kelm_settings.h"
#include "querywizard/later_steps.h"
#include "querywizard/string_table.h"
#include "querywizard/table_select.h"
#include "querywizard/table_wnd.h"
#include "odbc_fixture.h"
#include "qw_test_util.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_messages.h"
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Exercises the relationships step with real windows, messages and a SQLite source of two empty
// tables. SetUp turns on automatic joins, opens the source, drags both tables into the selection
// and stops at page index 2 with one join present. Tests then send toolbar commands, scroll codes
// and timer ticks, and compare the table windows' corners before and after. Join and Corners read
// the page anew on each call, so their results reflect the latest message.
class JoinEditorStep : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwShop", "shop.db");
        std::string failed;
        ASSERT_TRUE(odbc->Execute("QwShop",
                                  {"CREATE TABLE Customers (CustId INTEGER, Name TEXT)",
                                   "CREATE TABLE Orders (OrderId INTEGER, CustId INTEGER)"},
                                  failed))
            << failed;
        // Has to come before the tables are added: the setting is what makes the wizard join them
        // on CustId by itself.
        WriteAutoJoin(1);
        query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, nullptr, 0);
        ASSERT_TRUE(query->Create());
        ChooseShop();
        for (const char *table : {"Customers", "Orders"})
            AddTable(table);
        Press(ID_WIZNEXT);
        // With two tables Next stops at the relationships step, index 2, which a single table
        // would skip.
        ASSERT_EQ(query->GetActiveIndex(), 2);
        page = dynamic_cast<CJoinsPage *>(query->GetActivePage());
        ASSERT_NE(page, nullptr);
        // Join() takes the front of the join list without looking, so the tests rely on this
        // check.
        ASSERT_EQ(page->GetRules()->GetJoinCount(), 1u);
    }

    void Press(UINT button) { query->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

    void ChooseShop()
    {
        ListCtrl &sources = query->GetDataSourceStep().GetList();
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        find.psz = "QwShop";
        const int item = sources.FindItem(&find);
        ASSERT_GE(item, 0);
        sources.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Press(ID_WIZNEXT);
        ASSERT_EQ(query->GetActiveIndex(), 1);
    }

    // Drags the table from the tree onto the list of selected fields.
    void AddTable(const char *name)
    {
        CDatabaseTreeCtrl &tree = query->GetTableSelectStep().GetTree();
        HTREEITEM item = tree.GetRootItem();
        // Ends at the table or, when the name is absent, at a null item that the next check
        // reports.
        while (item && tree.GetItemText(item) != name)
            item = tree.GetNextSiblingItem(item);
        ASSERT_NE(item, nullptr) << name;
        RECT text;
        // TRUE asks for the rectangle of the text alone, so the drag starts on the label and not
        // on empty space in the row.
        ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
        NMTREEVIEW notice;
        notice.hdr.hwndFrom = tree.GetSafeHwnd();
        notice.hdr.idFrom = IDC_TABLE_TREE;
        notice.hdr.code = TVN_BEGINDRAG;
        notice.itemNew.hItem = item;
        notice.ptDrag = POINT{text.left + 1, text.top + 1};
        // The notice makes the page begin the drag; the mouse messages that follow complete it.
        query->GetTableSelectStep().SendMessage(WM_NOTIFY, IDC_TABLE_TREE, reinterpret_cast<LPARAM>(&notice));
        Window &list = query->GetTableSelectStep().GetList();
        RECT rect;
        list.GetWindowRect(&rect);
        POINT over{(rect.left + rect.right) / 2 + 1, (rect.top + rect.bottom) / 2 + 1};
        // The tree receives the mouse messages during the drag, so the target in the list is given
        // in the tree's coordinates, even though it lies outside the tree.
        tree.ScreenToClient(&over);
        tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
        // Letting go of the button over the list is what drops the table.
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    }

    // Looked up on each call rather than kept, so a test sees the join in force after a change of
    // kind.
    CFieldJoin *Join() const { return page->GetRules()->EffectiveJoins().front(); }
    CJoinEditor &Editor() const { return page->GetEditor(); }

    // The table windows' top-left corners in the editor's client area.
    std::vector<POINT> Corners() const
    {
        std::vector<POINT> corners;
        for (const char *name : {"Customers", "Orders"}) {
            RECT r{};
            // Window rectangles are in screen coordinates; converted to the editor's client area
            // they change only when the table windows move within it.
            Editor().FindTableWnd(name)->GetWindowRect(&r);
            Editor().ScreenToClient(&r);
            corners.push_back(POINT{r.left, r.top});
        }
        return corners;
    }
    // Takes its own copy, so the starting corners stay as they were for later comparisons.
    static std::vector<POINT> Moved(std::vector<POINT> corners, int dx, int dy)
    {
        for (POINT &p : corners)
            p = POINT{p.x + dx, p.y + dy};
        return corners;
    }

    std::unique_ptr<qwtest::OdbcFixture> odbc;
    qwtest::MessageRecorder messages;
    std::unique_ptr<CDatabaseOpen> query;
    CJoinsPage *page = nullptr;
};

COLORREF PixelOf(const QImage &image, POINT p)
{
    // QImage and COLORREF order the colour bytes differently, so the channels are taken apart and
    // put together again.
    const QRgb rgb = image.pixel(p.x, p.y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace

// Without a selected join the kinds are disabled; the selected join's kind
// is pressed, and a button changes it. The source's outer joins decide
// which outer kinds are offered.
TEST_F(JoinEditorStep, TheToolbarShowsAndChangesTheSelectedJoinsKind)
{
    ToolBar &bar = page->GetJoinKindBar();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    for (UINT id : {IDC_INNER_JOIN, IDC_LEFT_OUTER_JOIN, IDC_RIGHT_OUTER_JOIN})
        EXPECT_FALSE(bar.IsButtonEnabled(id)) << id;
    // The command sent past the disabled button is not carried out either, and the result is zero.
    EXPECT_FALSE(page->SendMessage(WM_COMMAND, IDC_LEFT_OUTER_JOIN, 0));

    page->GetRules()->SetSelectedJoin(Join());
    CODBCSession *session = &query->GetSession();
    if (!session->HasOuterJoins())
        GTEST_SKIP() << "the driver offers no outer joins";
    const uint32_t caps = session->GetOuterJoinCapabilities();
    EXPECT_TRUE(bar.IsButtonEnabled(IDC_INNER_JOIN));
    EXPECT_TRUE(bar.IsButtonChecked(IDC_INNER_JOIN));
    // A source with full outer joins offers both the left and the right kind. The != 0 on each
    // side reduces the values to yes or no before they are compared.
    EXPECT_EQ(bar.IsButtonEnabled(IDC_LEFT_OUTER_JOIN) != 0, (caps & (OUTER_JOIN_LEFT | OUTER_JOIN_FULL)) != 0);
    EXPECT_EQ(bar.IsButtonEnabled(IDC_RIGHT_OUTER_JOIN) != 0, (caps & (OUTER_JOIN_RIGHT | OUTER_JOIN_FULL)) != 0);

    page->SendMessage(WM_COMMAND, IDC_LEFT_OUTER_JOIN, 0);
    ASSERT_EQ(page->GetRules()->GetJoinCount(), 1u);
    EXPECT_EQ(Join()->GetKind(), IDC_LEFT_OUTER_JOIN);
    // The selection must hold on to the join through the change, or the toolbar would fall back to
    // its disabled state.
    EXPECT_EQ(page->GetRules()->GetSelectedJoin(), Join());
    EXPECT_TRUE(bar.IsButtonChecked(IDC_LEFT_OUTER_JOIN));
    EXPECT_FALSE(bar.IsButtonChecked(IDC_INNER_JOIN));
    page->SendMessage(WM_COMMAND, IDC_INNER_JOIN, 0);
    EXPECT_EQ(Join()->GetKind(), IDC_INNER_JOIN);
    EXPECT_TRUE(bar.IsButtonChecked(IDC_INNER_JOIN));
    EXPECT_FALSE(bar.IsButtonChecked(IDC_LEFT_OUTER_JOIN));
}

// Scrolling moves the table windows; the position stays within 0..10000,
// and a move across the whole range in one message is told but done.
TEST_F(JoinEditorStep, ScrollingMovesTheTableWindows)
{
    RECT client{};
    Editor().GetClientRect(&client);
    const int height = client.bottom, width = client.right;
    const std::vector<POINT> start = Corners();

    Editor().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0); // already at the top
    EXPECT_EQ(Corners(), start);
    Editor().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // A line is a tenth of the client height in whole pixels: a height of 405 would give 40.
    EXPECT_EQ(Editor().GetScrollPos(SB_VERT), height / 10);
    // The content moves against the scroll position: scrolling down shifts the windows up by the
    // same amount.
    EXPECT_EQ(Corners(), Moved(start, 0, -(height / 10)));
    Editor().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(Corners(), start);
    EXPECT_TRUE(messages.texts.empty());

    Editor().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Scroll Amount out of range"});
    // The jump from 0 to 10000 is reported, yet the position and the windows both arrive there.
    EXPECT_EQ(Editor().GetScrollPos(SB_HORZ), CJoinEditor::SCROLL_RANGE);
    EXPECT_EQ(Corners(), Moved(start, -CJoinEditor::SCROLL_RANGE, 0));
    Editor().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), 0);
    // A page is the full client width, so one page left from the end gives 10000 - width.
    EXPECT_EQ(Editor().GetScrollPos(SB_HORZ), CJoinEditor::SCROLL_RANGE - width);
}

// Each tick of the autoscroll timer scrolls by the codes the dragging
// field list left: a tenth of the width to the right, nothing vertically.
TEST_F(JoinEditorStep, AutoscrollTicksScrollByTheDragsCodes)
{
    RECT client{};
    Editor().GetClientRect(&client);
    const std::vector<POINT> start = Corners();
    // The first code is the horizontal one; SB_LINEDOWN has the same value as SB_LINERIGHT.
    // SB_ENDSCROLL moves nothing.
    Editor().SetAutoScrollCodes(SB_LINEDOWN, SB_ENDSCROLL);
    // The ticks are sent by hand, so the test needs no running timer and no waiting.
    Editor().SendMessage(WM_TIMER, CJoinEditor::AUTOSCROLL_TIMER, 0);
    Editor().SendMessage(WM_TIMER, CJoinEditor::AUTOSCROLL_TIMER, 0);
    // Each tick rounds by itself: at a width of 405 two ticks give 2 * 40 = 80, not 81.
    EXPECT_EQ(Corners(), Moved(start, -2 * (client.right / 10), 0));
    EXPECT_EQ(Editor().GetScrollPos(SB_VERT), 0);
}

TEST_F(JoinEditorStep, ArrangingByJoinsPlacesNothing)
{
    const std::vector<POINT> start = Corners();
    // Moves one window off its place first, so that an arrangement which did place something would
    // show in the corners.
    Editor().FindTableWnd("Orders")->SetWindowPos(nullptr, 300, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const std::vector<POINT> moved = Corners();
    EXPECT_EQ(CJoinLayoutManager::ArrangeByJoins(*page->GetRules()), 0);
    EXPECT_EQ(Corners(), moved);
    Editor().ArrangeTables();
    // The editor's own arranging does bring back the places the tables had when the step opened.
    EXPECT_EQ(Corners(), start);
}

// Through the bitmap or straight onto the window, the lines come out the
// same and follow the table windows after a scroll; the background is the
// window colour.
TEST_F(JoinEditorStep, JoinsAreDrawnAlikeOffScreenAndDirectly)
{
    page->GetRules()->SetSelectedJoin(Join());
    // Scrolled both ways before drawing, so a line still drawn at its unscrolled place would miss
    // the pixel tested below.
    Editor().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    Editor().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    JoinLine line;
    ASSERT_TRUE(Editor().LineOf(*Join(), line));
    RECT client{};
    Editor().GetClientRect(&client);
    std::vector<QImage> images;
    for (BOOL offscreen : {TRUE, FALSE}) {
        Editor().SetOffscreen(offscreen);
        // grab renders the widget into an image, so the comparison does not depend on what a
        // screen shows.
        images.push_back(Editor().ClientWidget()->grab().toImage());
        const QImage &image = images.back();
        // Five pixels in from the left end, at that end's height, the line is expected to be
        // black; the point near the bottom right corner is plain background.
        EXPECT_EQ(PixelOf(image, POINT{line.left.x + 5, line.left.y}), RGB(0, 0, 0)) << offscreen;
        EXPECT_EQ(PixelOf(image, POINT{client.right - 2, client.bottom - 2}), GetSysColor(COLOR_WINDOW)) << offscreen;
    }
    EXPECT_TRUE(images[0] == images[1]);
}
