// CUSTOM_TOOLBAR: the toolbar control's reflected notifications, the bars'
// context menu, the drop-down sub-bar and the Artist menu.
#include "custom_toolbar.h"
#include "decorated_frame.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/system_metrics.h"
#include "platform/win_math.h"

namespace {

// Answers the toolbar control's reflected notifications: it feeds the customisation dialog, saves
// or restores the layout, and opens the menus and the drop-down sub-bar. The dialog reads its
// buttons by index from fullButtons, and SaveRestoreState carries the layout between the begin,
// reset, end and drag handlers. Hovering fills the statics lastToolbar and hotRect, which
// ShowArtistMenu and the main frame's Customize command use later. A sub-bar is fetched from the
// main window by message, floated under its button and hidden again when it loses the focus.
constexpr UINT ID_CUSTOMIZE = 33035;
constexpr UINT ID_ARTIST = 32983;
constexpr UINT IDM_BARS_DIAGRAM = 192, IDM_BARS_ANALYSIS = 193, IDM_ARTIST = 179;
constexpr UINT HELP_CUSTOMIZE = 301;
constexpr UINT STANDARD_BAR_ID = 59392;
constexpr int WORK_AREA_MARGIN = 10;

// With no main window, or one of another class, the cast gives null and the diagram menu is used.
bool InAnalysisMode()
{
    const auto *frame = dynamic_cast<DECORATED_FRAME *>(::GetMainWnd());
    return frame && frame->analysisShown;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(CUSTOM_TOOLBAR, ToolBar)
    MapCommand(ID_CUSTOMIZE, &CUSTOM_TOOLBAR::OnCustomize),
    MapReflectNotify(TBN_HOTITEMCHANGE, &CUSTOM_TOOLBAR::OnHotItemChange),
    MapReflectNotify(TBN_DROPDOWN, &CUSTOM_TOOLBAR::OnDropDown),
    MapReflectNotify(TBN_GETBUTTONINFO, &CUSTOM_TOOLBAR::OnGetButtonInfo),
    MapReflectNotify(TBN_BEGINADJUST, &CUSTOM_TOOLBAR::OnBeginAdjust),
    MapReflectNotify(TBN_ENDADJUST, &CUSTOM_TOOLBAR::OnEndAdjust),
    MapReflectNotify(TBN_RESET, &CUSTOM_TOOLBAR::OnReset),
    MapReflectNotify(TBN_QUERYDELETE, &CUSTOM_TOOLBAR::OnQueryDelete),
    MapReflectNotify(TBN_QUERYINSERT, &CUSTOM_TOOLBAR::OnQueryInsert),
    MapReflectNotify(TBN_TOOLBARCHANGE, &CUSTOM_TOOLBAR::OnToolbarChange),
    MapReflectNotify(TBN_BEGINDRAG, &CUSTOM_TOOLBAR::OnBeginDrag),
    MapReflectNotify(TBN_ENDDRAG, &CUSTOM_TOOLBAR::OnEndDrag),
    MapReflectNotify(TBN_CUSTHELP, &CUSTOM_TOOLBAR::OnCustomHelp),
    MapWm<WM_CONTEXTMENU>(&CUSTOM_TOOLBAR::OnContextMenu),
    MapWm<WM_KILLFOCUS>(&CUSTOM_TOOLBAR::OnKillFocus),
KV_END_MESSAGE_MAP()

void CUSTOM_TOOLBAR::RecalcFrameLayout()
{
    if (FrameWnd *frame = GetDockingFrame())
        frame->RecalcLayout();
}

void CUSTOM_TOOLBAR::OnHotItemChange(NMHDR *header, LRESULT *result)
{
    const auto *hot = reinterpret_cast<const NMTBHOTITEM *>(header);
    const int index = CommandToIndex(static_cast<UINT>(hot->idNew));
    // A command without a button leaves hotRect as it was.
    if (index >= 0)
        GetItemRect(index, &hotRect);
    lastToolbar = this;
    *result = 0;
}

void CUSTOM_TOOLBAR::OnDropDown(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTOOLBAR *>(header);
    *result = TBDDRET_DEFAULT;
    const UINT command = static_cast<UINT>(info->iItem);
    // A non-zero dwData in the recorded entry is the id of the bar to open; the Artist test is
    // reached only without one.
    const int entry = IndexOfCommand(command);
    if (entry >= 0 && fullButtons[static_cast<size_t>(entry)].dwData != 0)
        ShowDropDownBar(command, static_cast<UINT>(fullButtons[static_cast<size_t>(entry)].dwData));
    else if (command == ID_ARTIST)
        ShowArtistMenu();
}

void CUSTOM_TOOLBAR::OnGetButtonInfo(NMHDR *header, LRESULT *result)
{
    auto *info = reinterpret_cast<NMTOOLBAR *>(header);
    *result = 0;
    // Here iItem is an index, not a command. With 12 resource buttons and 20 recorded, 0 to 11 are
    // answered and 12 gives 0, so appended sub-bar buttons are not offered.
    if (info->iItem >= 0 && info->iItem < resourceButtonCount &&
        static_cast<size_t>(info->iItem) < fullButtons.size()) {
        info->tbButton = fullButtons[static_cast<size_t>(info->iItem)];
        *result = 1;
    }
}

void CUSTOM_TOOLBAR::OnBeginAdjust(NMHDR *, LRESULT *result)
{
    // OnReset restores the last save, so this must happen before the dialog changes anything.
    SaveRestoreState(TRUE);
    *result = 1;
}

void CUSTOM_TOOLBAR::OnEndAdjust(NMHDR *, LRESULT *result)
{
    SaveRestoreState(TRUE);
    *result = 0;
}

// Back to the layout saved when the customising began.
void CUSTOM_TOOLBAR::OnReset(NMHDR *, LRESULT *result)
{
    SaveRestoreState(FALSE);
    *result = 0;
}

void CUSTOM_TOOLBAR::OnQueryDelete(NMHDR *, LRESULT *result)
{
    *result = CanCustomize();
    // The query precedes the change itself; OnToolbarChange recalculates again afterwards.
    RecalcFrameLayout();
}

void CUSTOM_TOOLBAR::OnQueryInsert(NMHDR *, LRESULT *result)
{
    *result = 1;
    RecalcFrameLayout();
}

void CUSTOM_TOOLBAR::OnToolbarChange(NMHDR *, LRESULT *result)
{
    RecalcFrameLayout();
    *result = 0;
}

void CUSTOM_TOOLBAR::OnBeginDrag(NMHDR *, LRESULT *result)
{
    *result = 1;
}

void CUSTOM_TOOLBAR::OnEndDrag(NMHDR *, LRESULT *result)
{
    // Buttons can also be dragged without the dialog, which brings no adjust notification.
    SaveRestoreState(TRUE);
    *result = 1;
}

void CUSTOM_TOOLBAR::OnCustomHelp(NMHDR *, LRESULT *result)
{
    if (App *app = GetApp())
        app->WinHelp(HELP_CUSTOMIZE, HELP_CONTEXT);
    *result = 0;
}

void CUSTOM_TOOLBAR::OnContextMenu(Window *, POINT point)
{
    // Set before the menu opens, because its Customize command goes to the main frame, which
    // passes it on to lastToolbar.
    lastToolbar = this;
    Menu menu;
    if (!menu.LoadMenu(InAnalysisMode() ? IDM_BARS_ANALYSIS : IDM_BARS_DIAGRAM))
        return;
    if (Menu *popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, ::GetMainWnd());
}

// Only the drop-down sub-bar takes the focus; losing it hides the bar.
void CUSTOM_TOOLBAR::OnKillFocus(Window *)
{
    Default();
    if (FrameWnd *frame = GetDockingFrame())
        frame->ShowControlBar(this, FALSE, FALSE);
}

RECT CUSTOM_TOOLBAR::PlaceInWorkArea(RECT rect, const RECT &work)
{
    // With a work area 1024 wide, a bar at 1000 to 1100 moves by -76 - 10 to 914 to 1014. A bar
    // ending exactly at the edge stays.
    if (rect.right > work.right)
        OffsetRect(&rect, -(rect.right - work.right) - WORK_AREA_MARGIN, 0);
    else if (rect.left < 0)
        OffsetRect(&rect, WORK_AREA_MARGIN - rect.left, 0);
    if (rect.bottom > work.bottom)
        OffsetRect(&rect, 0, -(rect.bottom - work.bottom) - WORK_AREA_MARGIN);
    else if (rect.top < 0)
        OffsetRect(&rect, 0, WORK_AREA_MARGIN - rect.top);
    return rect;
}

void CUSTOM_TOOLBAR::ShowDropDownBar(UINT command, UINT barId)
{
    Window *main = ::GetMainWnd();
    ControlBar *bar = nullptr;
    // The frame writes the pointer through lParam before SendMessage returns; an unanswered
    // message leaves it null.
    if (main)
        main->SendMessage(WMU_GET_CONTROL_BAR, barId, reinterpret_cast<LPARAM>(&bar));
    const int index = CommandToIndex(command);
    if (!bar || index < 0)
        return;
    RECT button;
    GetItemRect(index, &button);
    ClientToScreen(&button);
    RECT barRect;
    bar->GetClientRect(&barRect);
    // The client rectangle starts at 0,0, so this puts the bar's top left corner at the button's
    // bottom left, in screen coordinates.
    OffsetRect(&barRect, button.left, button.bottom);
    RECT work{};
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0))
        barRect = PlaceInWorkArea(barRect, work);
    FrameWnd *frame = GetDockingFrame();
    if (!frame)
        return;
    frame->FloatControlBar(bar, POINT{barRect.left, barRect.top});
    frame->ShowControlBar(bar, TRUE, FALSE);
    // Needed for closing: OnKillFocus hides the bar only once it has had the focus.
    bar->SetFocus();
}

void CUSTOM_TOOLBAR::ShowArtistMenu()
{
    // A copy, since ClientToScreen converts in place and hotRect must stay in client coordinates.
    RECT place = hotRect;
    ClientToScreen(&place);
    Menu menu;
    if (!menu.LoadMenu(IDM_ARTIST))
        return;
    if (Menu *popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, place.left, place.bottom, ::GetMainWnd());
}
