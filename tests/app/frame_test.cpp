// The main frame: its bars and menus, the switch between the diagram and the
// analysis bars, the Spelling item without a spell checker, and the bars'
// visibility kept across a restart made in analysis mode.
#include "app_fixture.h"
#include "app/decorated_frame.h"
#include "document/wmu_messages.h"
#include "platform/ui/menu.h"
#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

namespace {

DECORATED_FRAME *FrameOf(DIAGRAM_APP &app)
{
    // The cast gives null when the main window is missing or of another type, so a test can assert
    // on the result before using it.
    return dynamic_cast<DECORATED_FRAME *>(app.GetMainWnd());
}

// Asks the frame by message, as other windows would, and the frame writes the bar's address
// through the LPARAM. False means hidden or unknown alike: an id without a bar leaves the pointer
// null.
bool Visible(DECORATED_FRAME *frame, UINT id)
{
    ControlBar *bar = nullptr;
    frame->SendMessage(WMU_GET_CONTROL_BAR, id, reinterpret_cast<LPARAM>(&bar));
    return bar && bar->IsVisible();
}

TEST_F(AppTest, FrameHasItsBarsMenusAndTitle)
{
    auto app = Start();
    DECORATED_FRAME *frame = FrameOf(*app);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kestrova");
    ASSERT_NE(frame->GetMenu(), nullptr);
    EXPECT_EQ(frame->GetMenu()->GetMenuItemCount(), 3); // menu 128 while no document is open
    // Both eight-item menus are already loaded here, although the frame still shows the three-item
    // one.
    EXPECT_EQ(frame->diagramMenu.GetMenuItemCount(), 8);
    EXPECT_EQ(frame->analysisMenu.GetMenuItemCount(), 8);

    for (UINT id : {59392u, 59397u, 59399u, 59396u, 59398u, 59401u, 59403u, 59393u})
        EXPECT_TRUE(Visible(frame, id)) << id;
    // 59404 and 59406 belong to analysis mode, and the mode switch brings them up.
    for (UINT id : {59402u, 59400u, 59404u, 59406u, 59405u})
        EXPECT_FALSE(Visible(frame, id)) << id;

    MAIN_TOOLBAR &standard = frame->mainToolbar;
    EXPECT_EQ(standard.CommandToIndex(MAIN_TOOLBAR::ZOOM_BOX_ID), standard.zoomIndex);
    // CommandToIndex is negative for a button that is not on the bar. Of this pair, diagram mode
    // shows 33006 and analysis mode 33007.
    EXPECT_GE(standard.CommandToIndex(33006), 0);
    EXPECT_LT(standard.CommandToIndex(33007), 0);
    EXPECT_EQ(standard.zoomBox.GetCount(), 8);
    // The alignment buttons ride behind the Smart Tools buttons for the drop-down.
    EXPECT_EQ(frame->smartToolsBar.ToolBar::GetButtonCount(), frame->smartToolsBar.resourceButtonCount);
    EXPECT_EQ(frame->smartToolsBar.fullButtons.size(), frame->smartToolsBar.resourceButtonCount + 6u);
    EXPECT_EQ(frame->smartToolsBar.CommandWithData(DECORATED_FRAME::ALIGN_SUB_BAR), 32871);

    // The program's own icon (its blue ground), not the toolkit's.
    for (const QIcon &icon : {frame->Widget()->windowIcon(), QGuiApplication::windowIcon()}) {
        const QImage image = icon.pixmap(QSize(64, 64)).toImage();
        // Stops here on an icon without an image, as reading a pixel of a null image is not valid.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(QColor(image.pixel(4, 32)), QColor(0x1f, 0x3f, 0x73));
    }
    Exit(app);
}

TEST_F(AppTest, ModeSwitchSwapsBarGroupsAndTheModeButton)
{
    auto app = Start();
    DECORATED_FRAME *frame = FrameOf(*app);
    ASSERT_NE(frame, nullptr);
    // Hidden before the switch, so that the way back has to restore each bar's own state; showing
    // the whole group again would fail the check of 59401 below.
    frame->ShowControlBar(&frame->boxBar, FALSE, FALSE); // the user hides one diagram bar

    // The LPARAM carries the mode, 1 for analysis and 0 for diagrams. SendMessage returns only
    // after the frame has handled it, so the bars can be checked at once.
    frame->SendMessage(WMU_ANALYSIS_MODE, 0, 1);
    for (UINT id : {59397u, 59399u, 59396u, 59398u, 59401u, 59403u})
        EXPECT_FALSE(Visible(frame, id)) << id;
    EXPECT_TRUE(Visible(frame, 59404));
    EXPECT_TRUE(Visible(frame, 59406));
    EXPECT_GE(frame->mainToolbar.CommandToIndex(33007), 0);
    EXPECT_LT(frame->mainToolbar.CommandToIndex(33006), 0);

    frame->SendMessage(WMU_ANALYSIS_MODE, 0, 0);
    EXPECT_TRUE(Visible(frame, 59397));
    EXPECT_FALSE(Visible(frame, 59401)); // stays as the user left it
    EXPECT_FALSE(Visible(frame, 59404));
    EXPECT_GE(frame->mainToolbar.CommandToIndex(33006), 0);
    Exit(app);
}

TEST_F(AppTest, ClosedInAnalysisModeReopensWithTheDiagramBars)
{
    auto app = Start();
    // The diagram bars are hidden by the mode at this point, not by the user. If exit stored that
    // plain visibility, the next start would come up without them.
    FrameOf(*app)->SendMessage(WMU_ANALYSIS_MODE, 0, 1);
    Exit(app);

    app = Start();
    DECORATED_FRAME *frame = FrameOf(*app);
    for (UINT id : {59397u, 59399u, 59396u, 59398u, 59401u, 59403u})
        EXPECT_TRUE(Visible(frame, id)) << id;
    EXPECT_FALSE(Visible(frame, 59404));
    Exit(app);
}

TEST_F(AppTest, SpellingItemGoesWithoutASpellChecker)
{
    auto app = Start();
    // Set after the start, so the menu is still whole when its entries are counted; they go only
    // when the popup is about to open.
    app->settings.spellCheckerPresent = 0;
    DECORATED_FRAME *frame = FrameOf(*app);
    Menu *tools = frame->diagramMenu.GetSubMenu(5);
    const int before = tools->GetMenuItemCount();
    // Stands for opening the menu: WPARAM is its handle, LPARAM its zero-based position in the
    // bar.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools->GetSafeHmenu()), 5);
    ASSERT_EQ(tools->GetMenuItemCount(), before - 2);
    EXPECT_EQ(tools->GetMenuItemID(0), 33005u);
    // A removal by position alone would take two more entries here: from 10 to 8, then to 6
    // instead of staying at 8.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(tools->GetSafeHmenu()), 5);
    EXPECT_EQ(tools->GetMenuItemCount(), before - 2); // nothing more goes the next time
    Exit(app);
}

TEST_F(AppTest, FrameAnswersItsPrivateMessages)
{
    auto app = Start();
    DECORATED_FRAME *frame = FrameOf(*app);
    // Starts as a non-null address, so the null found afterwards proves that the frame wrote the
    // answer.
    void *document = frame;
    EXPECT_EQ(frame->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document)), 1);
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(frame->SendMessage(WMU_GET_ACTIVE_DOCUMENT), 1); // a null pointer is ignored
    frame->SendMessage(WMU_SHOW_ZOOM, 150);
    std::string zoom;
    frame->mainToolbar.zoomBox.GetWindowText(zoom);
    EXPECT_EQ(zoom, "150%");
    ControlBar *bar = nullptr;
    frame->SendMessage(WMU_GET_CONTROL_BAR, 12345, reinterpret_cast<LPARAM>(&bar));
    EXPECT_EQ(bar, nullptr);
    Exit(app);
}

} // namespace
