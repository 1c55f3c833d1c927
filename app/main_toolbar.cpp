/*
 * Builds the toolbar with a zoom box laid over one of its separators and passes zoom messages
 * between that box and the window the bar serves. zoomIndex follows the separator: creation picks
 * it by resource and corrects it for a removed button, and later layouts look it up again by
 * command. Only one of the two mode buttons is on the bar at a time, so a swap fetches the other
 * from the full button list.
 */
#include "main_toolbar.h"
#include "document/wmu_messages.h"
#include "resources/dorvin/resource_ids.h"
#include "settings/app_settings.h"
#include "platform/ui/frame_wnd.h"
#include <algorithm>

namespace {

constexpr UINT ID_SPELLING = 32834;
constexpr UINT ID_TO_ANALYSIS = 33006;
constexpr UINT ID_TO_FLOW_CHART = 33007;
constexpr int ZOOM_BOX_WIDTH = 50;
// The widest percentage the box shows; it shows it whole even where the
// toolkit's drop button is wider than the system's.
constexpr const char *WIDEST_ZOOM = "200%";
constexpr BYTE ZOOM_BOX_STATE = 32;
// The viewer's bar: Open, Print and Preview, then the zoom box.
[[maybe_unused]] constexpr int VIEWER_ZOOM_INDEX = 5;

} // namespace

KV_BEGIN_MESSAGE_MAP(MAIN_TOOLBAR, CUSTOM_TOOLBAR)
    MapMessage(WMU_SET_ZOOM, &MAIN_TOOLBAR::OnSetZoom),
    MapMessage(WMU_SHOW_ZOOM, &MAIN_TOOLBAR::OnShowZoom),
KV_END_MESSAGE_MAP()

BOOL MAIN_TOOLBAR::Create(FrameWnd *frame, UINT resourceId)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!CreateEx(frame, TBSTYLE_FLAT | CCS_ADJUSTABLE, style, RECT{}, BAR_ID) || !LoadToolBar(resourceId))
        return FALSE;
#ifdef KV_VIEWER
    zoomIndex = VIEWER_ZOOM_INDEX;
#else
    zoomIndex = resourceId == IDR_INPLACE_STANDARD ? 13 : 14;
#endif
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    // Without current settings the spelling button stays.
    if (settings && settings->spellCheckerPresent != 1) {
        const int spelling = CommandToIndex(ID_SPELLING);
        if (spelling >= 0) {
            DeleteButton(spelling);
            // The separator lies after the deleted button, so its index drops by one, from 14 to
            // 13.
            --zoomIndex;
        }
    }
    // Created outside the client area and not yet visible; it is shown once the separator has its
    // id and width.
    const RECT offBar{-ZOOM_BOX_WIDTH, -150, 0, 0};
    if (!zoomBox.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, offBar, this, ZOOM_BOX_ID))
        return FALSE;
    zoomBox.Fill();
    SetButtonInfo(zoomIndex, ZOOM_BOX_ID, TBBS_SEPARATOR, std::max(ZOOM_BOX_WIDTH, zoomBox.GetFittingWidth(WIDEST_ZOOM)));
    SetState(ZOOM_BOX_ID, ZOOM_BOX_STATE);
    zoomBox.ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void MAIN_TOOLBAR::InitButtons()
{
    CUSTOM_TOOLBAR::InitButtons();
    const int index = CommandToIndex(ID_TO_FLOW_CHART);
    if (index >= 0)
        DeleteButton(index);
}

void MAIN_TOOLBAR::SwapModeButton(BOOL analysis)
{
    const UINT showing = analysis ? ID_TO_ANALYSIS : ID_TO_FLOW_CHART;
    const UINT wanted = analysis ? ID_TO_FLOW_CHART : ID_TO_ANALYSIS;
    const int at = CommandToIndex(showing);
    const int record = IndexOfCommand(wanted);
    // Checked before anything is deleted, so the bar never loses a button it cannot replace. A
    // second call for the same mode ends here too, as the button to be replaced is already gone.
    if (at < 0 || record < 0)
        return;
    DeleteButton(at);
    InsertButton(at, &fullButtons[static_cast<size_t>(record)]);
}

SIZE MAIN_TOOLBAR::CalcDynamicLayout(int length, DWORD mode)
{
    SIZE size = CUSTOM_TOOLBAR::CalcDynamicLayout(length, mode);
    if (IsWindow(zoomBox.GetSafeHwnd())) {
        // Customizing may have shifted the separator since the last layout.
        zoomIndex = CommandToIndex(ZOOM_BOX_ID);
        if (ToolBar::GetButtonCount() == 1 && (mode & LM_VERTDOCK))
            size.cy += 7;
    }
    return size;
}

void MAIN_TOOLBAR::OnQueryDelete(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTOOLBAR *>(header);
    // iItem is a button index, not a command. A zero result refuses the deletion.
    if (GetItemID(info->iItem) == ZOOM_BOX_ID) {
        *result = 0;
        if (FrameWnd *frame = GetDockingFrame())
            frame->RecalcLayout();
        return;
    }
    CUSTOM_TOOLBAR::OnQueryDelete(header, result);
}

LRESULT MAIN_TOOLBAR::OnSetZoom(WPARAM wParam, LPARAM lParam)
{
    Window *target = GetOwner() ? GetOwner() : GetParent();
    return target ? target->SendMessage(WMU_SET_ZOOM, wParam, lParam) : 0;
}

LRESULT MAIN_TOOLBAR::OnShowZoom(WPARAM wParam, LPARAM)
{
    zoomBox.ShowZoom(static_cast<int>(wParam));
    return 1;
}
