/*
 * Draws a scrolling palette of cluster buttons and turns a press on one into the start of a drag.
 * The bar paints and hit-tests the rows from firstRow on, while the page owns the bar, scrolls it
 * and relays its messages. WMU_PALETTE_DRAG_START goes from the bar to the page and on to the
 * page's parent; WMU_PALETTE_DRAG_END comes back through the page and releases the pressed button.
 * The selection outlasts the drag until the palette scrolls, so the page can still answer
 * WMU_GET_SELECTION.
 */
#include "cluster_palette_page.h"
#include "document/wmu_messages.h"
#include "platform/gdi/brush.h"
#include "platform/ui/cursors.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/resources.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(CLUSTER_PALETTE_BAR, Window)
KV_IMPLEMENT_DYNAMIC(CLUSTER_PALETTE_PAGE, Dialog)

KV_BEGIN_MESSAGE_MAP(CLUSTER_PALETTE_BAR, Window)
    MapWm<WM_PAINT>(&CLUSTER_PALETTE_BAR::OnPaint),
    MapWm<WM_LBUTTONDOWN>(&CLUSTER_PALETTE_BAR::OnLButtonDown),
    MapWm<WM_RBUTTONDOWN>(&CLUSTER_PALETTE_BAR::OnRButtonDown),
    MapMessage(WMU_PALETTE_DRAG_END, &CLUSTER_PALETTE_BAR::OnDragEnd),
    MapMessage(WM_ENABLE, &CLUSTER_PALETTE_BAR::OnEnable),
KV_END_MESSAGE_MAP()

KV_BEGIN_MESSAGE_MAP(CLUSTER_PALETTE_PAGE, Dialog)
    MapWm<WM_VSCROLL>(&CLUSTER_PALETTE_PAGE::OnVScroll),
    MapMessage(WMU_GET_SELECTION, &CLUSTER_PALETTE_PAGE::OnGetSelection),
    MapMessage(WMU_PALETTE_DRAG_START, &CLUSTER_PALETTE_PAGE::OnDragStart),
    MapMessage(WMU_PALETTE_DRAG_END, &CLUSTER_PALETTE_PAGE::OnDragEnd),
    MapNotifyRange(TTN_NEEDTEXT, 0, 0xFFFF, &CLUSTER_PALETTE_PAGE::OnToolTip),
KV_END_MESSAGE_MAP()

namespace {

constexpr COLORREF MASK_GREY = RGB(192, 192, 192);
constexpr UINT IDS_DROP_ON_BOX = 240; // "Drop on top of box to connect"
constexpr COLORREF DISABLED_GREY = RGB(212, 212, 212);

struct FAMILY {
    // The ranges are half-open: endId 2212 of the default family is the firstId of the case
    // family.
    UINT firstId, endId, bitmap;
};

FAMILY FamilyOf(int32_t family)
{
    switch (family) {
    case CLUSTER_PALETTE_BAR::FAMILY_CASE: return {2212, 2226, 261};
    case CLUSTER_PALETTE_BAR::FAMILY_TREE: return {2226, 2235, 262};
    default: return {2200, 2212, 260};
    }
}

} // namespace

CLUSTER_PALETTE_BAR::CLUSTER_PALETTE_BAR(int32_t family) : family(family)
{
    const FAMILY f = FamilyOf(family);
    firstId = f.firstId;
    endId = f.endId;
    bitmapId = f.bitmap;
}

BOOL CLUSTER_PALETTE_BAR::CreateBar(const RECT &rect, Window *parent)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, BAR_ID))
        return FALSE;
    images.Create(bitmapId, BUTTON_SIZE, 0, MASK_GREY);
    return TRUE;
}

UINT CLUSTER_PALETTE_BAR::TipOf(int index) const
{
    switch (family) {
    case FAMILY_IF:
        if (index == 2)
            return 1009;
        // Buttons share tips: here index 5 gives 1007 and index 9 gives 1008.
        return index == 1 || index >= 8 ? 1008 : 1007;
    case FAMILY_CASE:
        return index == 1 ? 1012 : index == 2 ? 1013 : index == 3 ? 1011 : 1010;
    default:
        return index == 1 ? 1016 : index == 2 ? 1015 : 1014;
    }
}

UINT CLUSTER_PALETTE_BAR::TipAt(POINT screen) const
{
    // The point is a copy, so converting it leaves the caller's screen position alone.
    ScreenToClient(&screen);
    const int index = HitTest(screen);
    return index < 0 ? IDS_DROP_ON_BOX : TipOf(index);
}

void CLUSTER_PALETTE_BAR::ShowRows(int row)
{
    // The row is taken as it comes; OnVScroll clamps it before calling.
    firstRow = row;
    selection = -1; // the buttons are plain push buttons: none stays checked
    Invalidate(TRUE);
}

int CLUSTER_PALETTE_BAR::HitTest(POINT point) const
{
    // Negative points go first, since integer division rounds toward zero and would put them on
    // the first row or column. The limit on the right keeps a point beyond the last column from
    // counting as a button of the next row.
    if (point.x < 0 || point.y < 0 || point.x >= COLUMNS * BUTTON_SIZE)
        return -1;
    const int shown = (point.y / BUTTON_SIZE) * COLUMNS + point.x / BUTTON_SIZE;
    // With two columns and firstRow 1, the left button of the second visible row has shown 2 and
    // index 4.
    const int index = firstRow * COLUMNS + shown;
    // The first test drops points below the visible rows, the second drops empty places after the
    // last button.
    return shown < VISIBLE_COUNT && index < GetButtonCount() ? index : -1;
}

void CLUSTER_PALETTE_BAR::OnPaint()
{
    PaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    const bool enabled = IsWindowEnabled();
    dc.FillSolidRect(&client, enabled ? MASK_GREY : DISABLED_GREY);
    const int first = firstRow * COLUMNS;
    const int end = std::min(GetButtonCount(), first + VISIBLE_COUNT);
    for (int i = first; i < end; ++i) {
        // Places count from the first visible button, while the image is drawn by its index in the
        // whole palette.
        const int x = ((i - first) % COLUMNS) * BUTTON_SIZE, y = ((i - first) / COLUMNS) * BUTTON_SIZE;
        const int sunk = i == pressed ? 1 : 0;
        images.Draw(&dc, i, POINT{x + sunk, y + sunk}, enabled ? ILD_TRANSPARENT : ILD_BLEND50);
        if (i == pressed) {
            Brush frame(RGB(64, 64, 64));
            const RECT r{x, y, x + BUTTON_SIZE, y + BUTTON_SIZE};
            dc.FrameRect(&r, &frame);
        }
    }
}

// The press arms the drag; the page passes it on to the Diagrammer.
void CLUSTER_PALETTE_BAR::OnLButtonDown(UINT, POINT point)
{
    const int index = HitTest(point);
    if (index < 0 || !IsWindowEnabled())
        return;
    selection = index;
    pressed = index;
    Invalidate(TRUE);
    // Posted, so this handler returns before the drag starts. The image list travels as an address
    // and must still exist when the message is handled.
    if (Window *parent = GetParent())
        parent->PostMessage(WMU_PALETTE_DRAG_START, WPARAM(index), reinterpret_cast<LPARAM>(GetImageList()));
}

// A right-button drag starts as a left-button one.
void CLUSTER_PALETTE_BAR::OnRButtonDown(UINT flags, POINT point)
{
    OnLButtonDown(flags, point);
}

LRESULT CLUSTER_PALETTE_BAR::OnDragEnd(WPARAM, LPARAM)
{
    // Only the pressed look ends here; the selection stays for WMU_GET_SELECTION.
    pressed = -1;
    Invalidate(TRUE);
    return 1;
}

LRESULT CLUSTER_PALETTE_BAR::OnEnable(WPARAM, LPARAM)
{
    Invalidate(TRUE);
    return 0;
}

CLUSTER_PALETTE_PAGE::CLUSTER_PALETTE_PAGE(Window *parent, int32_t family) : Dialog(IDD, parent), bar(family) {}

// Centred across the Diagrammer's page area, at its top.
void CLUSTER_PALETTE_PAGE::PlaceInTabArea()
{
    Window *parent = GetParent();
    Window *frame = parent ? parent->GetDlgItem(IDC_PAGE_AREA) : nullptr;
    if (!frame)
        return;
    RECT area, own;
    frame->GetWindowRect(&area);
    parent->ScreenToClient(&area);
    GetWindowRect(&own);
    // An area from 10 to 210 and a page 120 wide give 10 + (200 - 120) / 2 = 50.
    const int left = area.left + ((area.right - area.left) - (own.right - own.left)) / 2;
    SetWindowPos(nullptr, left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CLUSTER_PALETTE_PAGE::GetScrollLimit() const
{
    // The rows, rounded up, less the four in view: 9 buttons make 5 rows and a limit of 1. Eight
    // buttons or fewer give 0, so the palette does not scroll.
    return std::max(0, (bar.GetButtonCount() + 1) / 2 - 4);
}

// The bar takes the placeholder's place at four rows of two buttons, the
// scroll bar stands at its right.
BOOL CLUSTER_PALETTE_PAGE::OnInitDialog()
{
    Dialog::OnInitDialog();
    PlaceInTabArea();
    RECT place{0, 0, 0, 0};
    // The placeholder only lends its position; without it the bar stands at the page's top left
    // corner.
    if (Window *placeholder = GetDlgItem(IDC_PLACE)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->ShowWindow(SW_HIDE);
    }
    const int width = CLUSTER_PALETTE_BAR::COLUMNS * CLUSTER_PALETTE_BAR::BUTTON_SIZE;
    const int rows = CLUSTER_PALETTE_BAR::VISIBLE_COUNT / CLUSTER_PALETTE_BAR::COLUMNS;
    const int height = rows * CLUSTER_PALETTE_BAR::BUTTON_SIZE;
    const RECT barRect{place.left, place.top, place.left + width, place.top + height};
    bar.CreateBar(barRect, this);
    EnableToolTips(TRUE);
    if (scroll.SubclassDlgItem(IDC_SCROLL, this)) {
        scroll.MoveWindow(barRect.right + 2, barRect.top, 16, height);
        scroll.SetScrollRange(0, GetScrollLimit());
        scroll.SetScrollPos(0);
    }
    return TRUE;
}

void CLUSTER_PALETTE_PAGE::OnVScroll(UINT code, UINT thumb, Window *)
{
    int next = position;
    switch (code) {
    case SB_LINEUP:
    // A page step moves one row, the same as a line step.
    case SB_PAGEUP: --next; break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: ++next; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = int(thumb); break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = GetScrollLimit(); break;
    // Other codes, such as SB_ENDSCROLL, move nothing.
    default: return;
    }
    next = std::clamp(next, 0, GetScrollLimit());
    if (scroll.GetSafeHwnd())
        scroll.SetScrollPos(next);
    // Tracking the thumb can repeat a position. Stopping here spares a repaint and keeps the
    // selection, which ShowRows would clear.
    if (next == position)
        return;
    position = next;
    bar.ShowRows(position);
}

LRESULT CLUSTER_PALETTE_PAGE::OnGetSelection(WPARAM, LPARAM lParam)
{
    // Without a selection the caller's value stays as it was, so it must be set beforehand; the
    // result is 1 either way.
    if (auto *out = reinterpret_cast<int32_t *>(lParam); out && bar.GetSelection() != -1)
        *out = bar.GetSelection();
    return 1;
}

LRESULT CLUSTER_PALETTE_PAGE::OnDragStart(WPARAM wParam, LPARAM lParam)
{
    if (Window *parent = GetParent())
        parent->PostMessage(WMU_PALETTE_DRAG_START, wParam, lParam);
    return 1;
}

LRESULT CLUSTER_PALETTE_PAGE::OnDragEnd(WPARAM wParam, LPARAM lParam)
{
    // Sent, not posted, so the button is released by the time this returns.
    bar.SendMessage(WMU_PALETTE_DRAG_END, wParam, lParam);
    return 1;
}

// The bar's tip names the button under the mouse.
void CLUSTER_PALETTE_PAGE::OnToolTip(UINT, NMHDR *header, LRESULT *result)
{
    auto *request = reinterpret_cast<TOOLTIPTEXT *>(header);
    *result = FALSE;
    // Only with TTF_IDISHWND does idFrom hold a window handle that can be compared with the bar's.
    if (!request || !(request->uFlags & TTF_IDISHWND))
        return;
    if (reinterpret_cast<HWND>(request->hdr.idFrom) != bar.GetSafeHwnd())
        return;
    POINT at{};
    // The request carries no mouse position, so the present one is read.
    GetCursorPos(&at);
    // TipAt gives a string id, not an address; the id travels in the pointer field.
    request->lpszText = reinterpret_cast<char *>(uintptr_t(bar.TipAt(at)));
    *result = TRUE;
}
