// The Diagrammer: it opens with the first document; View, Diagrammer
// closes and opens it; each tab keeps its
// count; a template dragged from a page lands on the box or the outline
// line under the mouse, and a refused target shows the no-entry cursor.
#include "canvas_fixture.h"
#include "dialogs/cluster_palette_page.h"
#include "dialogs/diagrammer_dlg.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/cursors.h"
#include "platform/ui/resources.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include <chrono>
#include <thread>

namespace {

constexpr UINT ID_DIAGRAMMER = 32794;

class DiagrammerTest : public CanvasTest {
protected:
    // The Diagrammer, left open at the last end by default, opens with the
    // first document.
    void OpenDiagrammer()
    {
        OpenSample();
        PumpWaitingMessages();
        palette = dynamic_cast<DIAGRAMMER_DLG *>(app->FindToolWindow(DIAGRAMMER_DLG::TOOL_ID));
        ASSERT_NE(palette, nullptr);
        palette->MoveWindow(1400, 0, 300, 420); // clear of the document window
        PumpWaitingMessages();
    }

    OUTLINE_ITEM *Line(const std::string &text) const
    {
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document->model.outline))
            if (text == line->GetText())
                return line;
        return nullptr;
    }

    // The screen point of the box's centre, scrolled into the canvas.
    POINT OnCanvas(const BOX *box) const
    {
        RECT client;
        canvas->GetClientRect(&client);
        const ZOOM_MAPPER &mapper = canvas->zoomMapper;
        canvas->zoomMapper.ScrollTo(mapper.ToDevice(box->x) - client.right / 2, mapper.ToDevice(box->y) - client.bottom / 2);
        const POINT scroll = canvas->GetDeviceScrollPosition();
        POINT pt{mapper.ToDevice(box->x) - scroll.x, mapper.ToDevice(box->y) - scroll.y};
        canvas->ClientToScreen(&pt);
        return pt;
    }

    POINT OnOutline(const OUTLINE_ITEM *line) const
    {
        auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
        OUTLINE_ITEM_EDIT *edit = outline->FindEditForItem(line);
        POINT pt{4, 4};
        edit->ClientToScreen(&pt);
        return pt;
    }

    // Presses the tab's first template, holds it past the arming delay and
    // moves the mouse to the screen point with the button down.
    void DragTo(int tab, POINT screen)
    {
        palette->SelectPage(tab);
        auto *page = static_cast<CLUSTER_PALETTE_PAGE *>(palette->GetPage(tab));
        page->GetBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PumpWaitingMessages(); // the page passes the press on
        PumpWaitingMessages();
        ASSERT_TRUE(palette->IsArmed());
        std::this_thread::sleep_for(std::chrono::milliseconds(DIAGRAMMER_DLG::ARM_DELAY + 20));
        SetCursorPos(screen.x, screen.y);
        POINT client = screen;
        palette->ScreenToClient(&client);
        palette->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        ASSERT_TRUE(palette->IsDragging());
    }

    void Release(POINT screen)
    {
        palette->ScreenToClient(&screen);
        palette->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(screen.x, screen.y));
        for (int i = 0; i < 4; ++i)
            PumpWaitingMessages();
    }

    DIAGRAMMER_DLG *palette = nullptr;
};

TEST_F(DiagrammerTest, ViewDiagrammerOpensAndClosesItAndEachTabKeepsItsCount)
{
    OpenDiagrammer();
    EXPECT_TRUE(palette->IsWindowVisible());
    palette->SelectPage(DIAGRAMMER_DLG::TAB_CASE);
    EXPECT_EQ(palette->currentCount, 3);
    palette->SelectPage(DIAGRAMMER_DLG::TAB_SHAPES);
    EXPECT_EQ(palette->currentCount, 1);
    char label[32] = {};
    palette->GetDlgItemText(DIAGRAMMER_DLG::IDC_COUNT_LABEL, label, sizeof label);
    EXPECT_STREQ(label, "# of boxes:");
    palette->SelectPage(DIAGRAMMER_DLG::TAB_CASE);
    palette->SetDlgItemText(1002, "7");
    palette->SelectPage(DIAGRAMMER_DLG::TAB_TREE);
    palette->SelectPage(DIAGRAMMER_DLG::TAB_CASE);
    EXPECT_EQ(palette->currentCount, 7);

    // The Case bar scrolls over rows 0 to 3 and stops at its ends.
    auto *cases = static_cast<CLUSTER_PALETTE_PAGE *>(palette->GetPage(DIAGRAMMER_DLG::TAB_CASE));
    EXPECT_EQ(cases->GetScrollLimit(), 3);
    for (int i = 0; i < 5; ++i)
        cases->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(cases->GetScrollPosition(), 3);
    cases->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(cases->GetScrollPosition(), 0);

    // The bar's tip names the button under the mouse.
    auto *ifs = static_cast<CLUSTER_PALETTE_PAGE *>(palette->GetPage(DIAGRAMMER_DLG::TAB_IF));
    palette->SelectPage(DIAGRAMMER_DLG::TAB_IF);
    POINT third{5, CLUSTER_PALETTE_BAR::BUTTON_SIZE + 5}; // row 1, left: button 2
    ifs->GetBar().ClientToScreen(&third);
    SetCursorPos(third.x, third.y);
    TOOLTIPTEXT tip;
    tip.hdr.idFrom = reinterpret_cast<UINT_PTR>(ifs->GetBar().GetSafeHwnd());
    tip.hdr.code = TTN_NEEDTEXT;
    tip.uFlags = TTF_IDISHWND;
    ifs->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_EQ(LoadResourceString(UINT(reinterpret_cast<uintptr_t>(tip.lpszText))), "Drop on top of If head to close");

    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_DIAGRAMMER);
    PumpWaitingMessages();
    EXPECT_EQ(app->FindToolWindow(DIAGRAMMER_DLG::TOOL_ID), nullptr);
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_DIAGRAMMER);
    PumpWaitingMessages();
    EXPECT_NE(app->FindToolWindow(DIAGRAMMER_DLG::TOOL_ID), nullptr);
}

// An If template dragged onto a box on the canvas goes in after it; onto an
// outline line, after that line.
TEST_F(DiagrammerTest, AnIfDroppedOnTheCanvasAndOnTheOutline)
{
    OpenDiagrammer();
    const int boxes = Model().GetCount();
    const POINT onBox = OnCanvas(Line("Take the order")->GetBox());
    DragTo(DIAGRAMMER_DLG::TAB_IF, onBox);
    EXPECT_TRUE(palette->IsDropAllowed());
    Release(onBox);
    EXPECT_FALSE(palette->IsDragging());
    EXPECT_STREQ(Line("Take the order")->NextLine()->GetText(), "Decision?");
    EXPECT_EQ(Model().GetCount(), boxes + 3);

    const POINT onLine = OnOutline(Line("Send the invoice"));
    DragTo(DIAGRAMMER_DLG::TAB_IF, onLine);
    EXPECT_TRUE(palette->IsDropAllowed());
    Release(onLine);
    EXPECT_STREQ(Line("Send the invoice")->NextLine()->GetText(), "Decision?");
    EXPECT_EQ(Model().GetCount(), boxes + 6);
}

// In analysis mode nothing can be dragged: the pages and the count are
// disabled, and a press arms nothing.
TEST_F(DiagrammerTest, AnalysisModeDisablesThePages)
{
    OpenDiagrammer();
    document->analysisMode = true;
    palette->SendMessage(WMU_REFRESH_FROM_SELECTION);
    auto *page = static_cast<CLUSTER_PALETTE_PAGE *>(palette->GetPage(DIAGRAMMER_DLG::TAB_IF));
    EXPECT_FALSE(page->GetBar().IsWindowEnabled());
    EXPECT_FALSE(palette->GetDlgItem(DIAGRAMMER_DLG::IDC_COUNT)->IsWindowEnabled());
    page->GetBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpWaitingMessages();
    PumpWaitingMessages();
    EXPECT_FALSE(palette->IsArmed());
    document->analysisMode = false;
    palette->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_TRUE(page->GetBar().IsWindowEnabled());
}

// A quick click on an item, released before the drag shows, drops nothing.
TEST_F(DiagrammerTest, AQuickClickDropsNothing)
{
    OpenDiagrammer();
    const int boxes = Model().GetCount();
    palette->SelectPage(DIAGRAMMER_DLG::TAB_IF);
    auto *page = static_cast<CLUSTER_PALETTE_PAGE *>(palette->GetPage(DIAGRAMMER_DLG::TAB_IF));
    page->GetBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpWaitingMessages();
    PumpWaitingMessages();
    ASSERT_TRUE(palette->IsArmed());
    Release(OnCanvas(Line("Take the order")->GetBox()));
    EXPECT_FALSE(palette->IsArmed());
    EXPECT_EQ(page->GetBar().GetPressed(), -1);
    EXPECT_EQ(Model().GetCount(), boxes);
}

// The closing step of an If may land only on an If head: over a plain box
// the cursor says no and the release drops nothing.
TEST_F(DiagrammerTest, ARefusedTargetShowsNoEntryAndTakesNothing)
{
    OpenDiagrammer();
    const int boxes = Model().GetCount();
    auto *page = static_cast<CLUSTER_PALETTE_PAGE *>(palette->GetPage(DIAGRAMMER_DLG::TAB_IF));
    palette->SelectPage(DIAGRAMMER_DLG::TAB_IF);
    const POINT onBox = OnCanvas(Line("Take the order")->GetBox());
    // Button 2 of the If page closes an If.
    page->GetBar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));
    PumpWaitingMessages();
    PumpWaitingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(DIAGRAMMER_DLG::ARM_DELAY + 20));
    SetCursorPos(onBox.x, onBox.y);
    POINT client = onBox;
    palette->ScreenToClient(&client);
    palette->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    EXPECT_FALSE(palette->IsDropAllowed());
    EXPECT_EQ(palette->GetDragCursor(), LoadCursor(nullptr, IDC_NO));
    Release(onBox);
    EXPECT_EQ(Model().GetCount(), boxes);
}

} // namespace

namespace {

// Automation's SetVisible hides the open tool windows with the main window
// and shows them again with it.
TEST_F(DiagrammerTest, AutomationVisibilityTakesTheToolWindowsAlong)
{
    OpenDiagrammer();
    ASSERT_TRUE(palette->IsWindowVisible());
    document->automation.SetVisible(0);
    EXPECT_FALSE(palette->IsWindowVisible());
    EXPECT_FALSE(app->GetMainWnd()->IsWindowVisible());
    document->automation.SetVisible(1);
    EXPECT_TRUE(palette->IsWindowVisible());
    EXPECT_TRUE(app->GetMainWnd()->IsWindowVisible());
}

} // namespace
