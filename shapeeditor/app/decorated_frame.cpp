/*
 * Builds the main frame's toolbars and status bar and keeps their menu checks and the position
 * pane up to date. OnCreate makes the bars in a fixed order, because each toolbar is docked by the
 * rectangle of the one before it. Later, commands toggle a bar, update handlers read its
 * visibility back, and WMU_SHOW_POSITION brings coordinates for the pane.
 */
#include "decorated_frame.h"
#include "gorva_messages.h"
#include "resources/gorva/resource_ids.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_messages.h"
#include "platform/win_math.h"
#include <cstdio>
#include <iterator>

namespace {

// The order here is the order of the panes. OnShowPosition finds its pane by id, so it does not
// depend on the index.
constexpr UINT INDICATORS[] = {ID_SEPARATOR, IDS_POSITION_PANE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                               ID_INDICATOR_SCRL};
constexpr DWORD BAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

} // namespace

KV_IMPLEMENT_DYNCREATE(DECORATED_FRAME, MdiFrame)

KV_BEGIN_MESSAGE_MAP(DECORATED_FRAME, MdiFrame)
    MapWm<WM_CREATE>(&DECORATED_FRAME::OnCreate),
    MapCommand(ID_VIEW_DRAW_TOOLS, &DECORATED_FRAME::OnToggleDrawTools),
    MapCommand(ID_VIEW_AREA_OPERATIONS, &DECORATED_FRAME::OnToggleAreaOperations),
    MapUpdate(ID_VIEW_DRAW_TOOLS, &DECORATED_FRAME::OnUpdateDrawTools),
    MapUpdate(ID_VIEW_AREA_OPERATIONS, &DECORATED_FRAME::OnUpdateAreaOperations),
    MapUpdate(IDS_POSITION_PANE, &DECORATED_FRAME::OnUpdatePositionPane),
    MapMessage(WMU_SHOW_POSITION, &DECORATED_FRAME::OnShowPosition),
KV_END_MESSAGE_MAP()

BOOL DECORATED_FRAME::PreCreateWindow(CREATESTRUCT &cs)
{
    // Either an unset or a zero width replaces the whole placement, height and position included.
    // On a 1920 by 1080 screen the frame becomes 1440 by 810, at 67,67, since both offsets come
    // from the screen height.
    if (cs.cx == CW_USEDEFAULT || cs.cx == 0) {
        cs.cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        cs.cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        cs.x = cs.y = GetSystemMetrics(SM_CYSCREEN) / 16;
    }
    return MdiFrame::PreCreateWindow(cs);
}

int DECORATED_FRAME::OnCreate(CREATESTRUCT *cs)
{
    // The base frame must exist before bars can be created in it; returning -1 from here makes
    // window creation fail.
    if (MdiFrame::OnCreate(cs) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    RECT row{};
    if (!CreateBar(standardBar, AFX_IDW_TOOLBAR, IDR_MAINFRAME, IDS_STANDARD_BAR, nullptr))
        return -1;
    // The rectangle is taken after CreateBar has laid the frame out, so it is the bar's docked
    // place and can guide the next bar.
    standardBar.GetWindowRect(&row);
    if (!CreateBar(areaBar, AREA_OPERATIONS_BAR, IDR_AREA_OPERATIONS, IDS_AREA_OPERATIONS_BAR, &row))
        return -1;
    areaBar.GetWindowRect(&row);
    if (!CreateBar(drawBar, DRAW_TOOLS_BAR, IDR_DRAW_TOOLS, IDS_DRAW_TOOLS_BAR, &row))
        return -1;
    if (!statusBar.Create(this) || !statusBar.SetIndicators(INDICATORS, static_cast<int>(std::size(INDICATORS))))
        return -1;
    return 0;
}

BOOL DECORATED_FRAME::CreateBar(ToolBar &bar, UINT id, UINT resource, UINT caption, RECT *after)
{
    if (!bar.CreateEx(this, TBSTYLE_FLAT, BAR_STYLE | CBRS_BORDER_BOTTOM, RECT{}, id) || !bar.LoadToolBar(resource))
        return FALSE;
    bar.SetWindowText(LoadResourceString(caption).c_str());
    bar.EnableDocking(CBRS_ALIGN_ANY);
    if (after) {
        RECT place = *after;
        // Shifted one pixel right of the previous bar, so that docking puts this bar after it in
        // the same row. The copy leaves the caller's rectangle alone.
        OffsetRect(&place, 1, 0);
        DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP, &place);
    } else {
        DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    }
    // Layout is settled now because OnCreate reads this bar's window rectangle straight
    // afterwards.
    RecalcLayout();
    return TRUE;
}

void DECORATED_FRAME::ToggleBar(ToolBar &bar)
{
    ShowControlBar(&bar, !bar.IsVisible(), FALSE);
    RecalcLayout();
}

void DECORATED_FRAME::OnToggleDrawTools()
{
    ToggleBar(drawBar);
}

void DECORATED_FRAME::OnToggleAreaOperations()
{
    ToggleBar(areaBar);
}

void DECORATED_FRAME::OnUpdateDrawTools(CmdUI *cmdUI)
{
    cmdUI->SetCheck(drawBar.IsVisible());
}

void DECORATED_FRAME::OnUpdateAreaOperations(CmdUI *cmdUI)
{
    cmdUI->SetCheck(areaBar.IsVisible());
}

void DECORATED_FRAME::OnUpdatePositionPane(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
}

LRESULT DECORATED_FRAME::OnShowPosition(WPARAM, LPARAM lParam)
{
    // The message can come when the status bar has no window; -1 then makes it a no-op, as does a
    // missing pane.
    const int pane = statusBar.GetSafeHwnd() ? statusBar.CommandToIndex(IDS_POSITION_PANE) : -1;
    if (pane < 0)
        return 0;
    // A zero lParam leaves this blank, which clears the position shown before.
    char text[40] = " ";
    if (lParam) {
        // lParam points to two ints, x then y, which the sender must keep valid during the call;
        // 12 and 34 show as " 12,34".
        const int *xy = reinterpret_cast<const int *>(lParam);
        std::snprintf(text, sizeof text, " %d,%d", xy[0], xy[1]);
    }
    statusBar.SetPaneText(pane, text);
    // Repaints at once, so the numbers keep up with the mouse instead of waiting for the next
    // paint message.
    statusBar.UpdateWindow();
    return 0;
}
