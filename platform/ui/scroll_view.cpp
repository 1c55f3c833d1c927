/*
 * Scrolls a view over content larger than its window. SetScrollSizes turns the logical sizes into
 * device pixels, and UpdateBars sets up the bars from them and from the window's size. The
 * position is kept by the bars themselves, in device pixels, and read back whenever it is needed.
 * Bar messages pass through OnScroll to OnScrollBy, as the wheel does directly, and there the
 * target is clamped, the bars are set and the window's contents are shifted. OnPrepareDC then
 * draws from the same position.
 */
#include "scroll_view.h"
#include "plain_widget.h"
#include "window_state.h"
#include "../gdi/device_context.h"
#include "../win_math.h"
#include <climits>

KV_IMPLEMENT_DYNAMIC(ScrollView, View)

KV_BEGIN_MESSAGE_MAP(ScrollView, View)
    MapWm<WM_SIZE>(&ScrollView::OnSize),
    MapWm<WM_HSCROLL>(&ScrollView::OnHScroll),
    MapWm<WM_VSCROLL>(&ScrollView::OnVScroll),
    MapWm<WM_MOUSEWHEEL>(&ScrollView::OnMouseWheel),
KV_END_MESSAGE_MAP()

const SIZE ScrollView::sizeDefault{0, 0};

namespace {

// Matches none of the scroll codes in OnScroll, so that direction keeps its current position.
constexpr UINT NO_SCROLL = 0xFF;

// Lengths of a mapping mode in device pixels.
SIZE ToDevice(int mapMode, SIZE size)
{
    DeviceContext dc;
    dc.SetMapMode(mapMode);
    dc.LPtoDP(&size);
    return size;
}

} // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

BOOL ScrollView::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return View::PreCreateWindow(cs);
}

void ScrollView::SetScrollSizes(int newMapMode, SIZE total, const SIZE &page, const SIZE &line)
{
    mapMode = newMapMode;
    totalLogical = total;
    totalDevice = ToDevice(mapMode, total);
    // Only a size with both parts zero asks for the default.
    pageDefault = page.cx == 0 && page.cy == 0;
    lineDefault = line.cx == 0 && line.cy == 0;
    pageDevice = pageDefault ? SIZE{totalDevice.cx / 10, totalDevice.cy / 10} : ToDevice(mapMode, page);
    // Worked out before UpdateBars replaces a default page. A total height of 2000 pixels gives a
    // page of 200 and a line of 20; the page then becomes nine tenths of the client height, while
    // the line stays 20.
    lineDevice = lineDefault ? SIZE{pageDevice.cx / 10, pageDevice.cy / 10} : ToDevice(mapMode, line);
    // Before the window exists the sizes are only stored; OnSize applies them later.
    if (GetSafeHwnd())
        UpdateBars();
}

void ScrollView::GetDeviceScrollSizes(int &outMapMode, SIZE &total, SIZE &page, SIZE &line) const
{
    outMapMode = mapMode;
    total = totalDevice;
    page = pageDevice;
    line = lineDevice;
}

POINT ScrollView::GetDeviceScrollPosition() const
{
    return POINT{GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)};
}

POINT ScrollView::GetScrollPosition() const
{
    POINT point = GetDeviceScrollPosition();
    // In MM_TEXT a logical unit is one pixel, so no conversion is needed.
    if (mapMode != MM_TEXT) {
        DeviceContext dc;
        dc.SetMapMode(mapMode);
        dc.DPtoLP(&point);
    }
    return point;
}

void ScrollView::ScrollToPosition(POINT logical)
{
    if (mapMode != MM_TEXT) {
        DeviceContext dc;
        dc.SetMapMode(mapMode);
        dc.LPtoDP(&logical);
    }
    ScrollToDevicePosition(logical);
}

void ScrollView::ScrollToDevicePosition(POINT device)
{
    const POINT old = GetDeviceScrollPosition();
    const int x = std::clamp<int>(device.x, 0, GetScrollLimit(SB_HORZ));
    const int y = std::clamp<int>(device.y, 0, GetScrollLimit(SB_VERT));
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    // The position is read back so that the contents move by exactly what the bars accepted: going
    // from 100 down to 130 shifts them by -30.
    const POINT now = GetDeviceScrollPosition();
    if (now.x != old.x || now.y != old.y)
        ScrollWindow(old.x - now.x, old.y - now.y);
}

void ScrollView::UpdateBars()
{
    // Showing or hiding a bar can resize the view and come back here through OnSize; the flag
    // stops that recursion.
    if (insideUpdate || !GetSafeHwnd())
        return;
    insideUpdate = true;
    auto *scrolled = dynamic_cast<ScrolledWidget *>(Widget());
    const int extent = scrolled ? scrolled->Bar(SB_VERT)->sizeHint().width() : 0;
    const QSize full = Widget()->size();
    // A bar takes room from the other direction, which may then need its bar too.
    const bool fitsV = totalDevice.cy <= full.height();
    // In a 200 by 100 window with 16-pixel bars, a total of 210 by 90 fits in height at first. The
    // horizontal bar it needs leaves 84 rows, so the vertical bar is needed too, and the client
    // area is 184 by 84.
    const bool needH = totalDevice.cx > full.width() - (fitsV ? 0 : extent);
    const bool needV = totalDevice.cy > full.height() - (needH ? extent : 0);
    const int clientWidth = std::max(0, full.width() - (needV ? extent : 0));
    const int clientHeight = std::max(0, full.height() - (needH ? extent : 0));
    const POINT old = GetDeviceScrollPosition();
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // The maximum is the last pixel, hence the minus 1. A direction that fits gets an empty range
    // and position 0.
    info.nMax = needH ? totalDevice.cx - 1 : 0;
    info.nPage = needH ? static_cast<UINT>(clientWidth) : 0;
    info.nPos = needH ? old.x : 0;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    info.nMax = needV ? totalDevice.cy - 1 : 0;
    info.nPage = needV ? static_cast<UINT>(clientHeight) : 0;
    info.nPos = needV ? old.y : 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // A tenth of the old contents stays in sight after a page step; the minimum of 1 keeps paging
    // alive in a tiny window.
    if (pageDefault)
        pageDevice = SIZE{std::max(1, clientWidth * 9 / 10), std::max(1, clientHeight * 9 / 10)};
    const POINT now = GetDeviceScrollPosition();
    // A larger window or smaller total can pull the position back, and the contents must follow.
    if (now.x != old.x || now.y != old.y)
        ScrollWindow(old.x - now.x, old.y - now.y);
    insideUpdate = false;
}

void ScrollView::OnSize(UINT, int, int)
{
    UpdateBars();
}

void ScrollView::OnPrepareDC(DeviceContext *dc, PrintInfo *info)
{
    dc->SetMapMode(mapMode);
    if (!dc->IsPrinting()) {
        const POINT position = GetDeviceScrollPosition();
        dc->SetViewportOrg(-position.x, -position.y);
    }
    View::OnPrepareDC(dc, info);
}

// Finds a target for each direction and passes on the difference. Targets may lie outside the
// range, as SB_BOTTOM's does on purpose, because OnScrollBy clamps them.
BOOL ScrollView::OnScroll(UINT scrollCode, UINT, BOOL doScroll)
{
    const POINT origin = GetDeviceScrollPosition();
    auto next = [&](UINT code, int current, int line, int page, int bar) {
        switch (code) {
        case SB_TOP: return 0;
        case SB_BOTTOM: return INT_MAX / 2;
        case SB_LINEUP: return current - line;
        case SB_LINEDOWN: return current + line;
        case SB_PAGEUP: return current - page;
        case SB_PAGEDOWN: return current + page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message carries 16 bits of the thumb's place; the bar
            // keeps all 32 as its track position.
            SCROLLINFO info;
            GetScrollInfo(bar, &info, SIF_TRACKPOS);
            return info.nTrackPos;
        }
        default: return current;
        }
    };
    const int x = next(scrollCode & 0xFF, origin.x, lineDevice.cx, pageDevice.cx, SB_HORZ);
    const int y = next((scrollCode >> 8) & 0xFF, origin.y, lineDevice.cy, pageDevice.cy, SB_VERT);
    return OnScrollBy(SIZE{x - origin.x, y - origin.y}, doScroll);
}

// FALSE means that nothing would move. With doScroll false it only tells whether scrolling is
// possible.
BOOL ScrollView::OnScrollBy(SIZE amount, BOOL doScroll)
{
    const POINT origin = GetDeviceScrollPosition();
    const int x = std::clamp<int>(origin.x + amount.cx, 0, GetScrollLimit(SB_HORZ));
    const int y = std::clamp<int>(origin.y + amount.cy, 0, GetScrollLimit(SB_VERT));
    if (x == origin.x && y == origin.y)
        return FALSE;
    if (doScroll) {
        SetScrollPos(SB_HORZ, x);
        SetScrollPos(SB_VERT, y);
        ScrollWindow(origin.x - x, origin.y - y);
    }
    return TRUE;
}

// A non-null bar is a scroll-bar control, not the view's own bar, and is left to the default
// handling. SB_LINEDOWN goes on as 0xFF01: one line across, nothing vertically.
void ScrollView::OnHScroll(UINT code, UINT position, Window *bar)
{
    if (bar) {
        Default();
        return;
    }
    OnScroll(code | (NO_SCROLL << 8), position);
}

void ScrollView::OnVScroll(UINT code, UINT position, Window *bar)
{
    if (bar) {
        Default();
        return;
    }
    OnScroll(NO_SCROLL | (code << 8), position);
}

BOOL ScrollView::OnMouseWheel(UINT, short delta, POINT)
{
    // Three lines per wheel notch, negated because turning away from the user scrolls up. A delta
    // of 120 with 20-pixel lines gives -60 pixels.
    const int lines = MulDiv(-delta, 3, WHEEL_DELTA);
    return OnScrollBy(SIZE{0, lines * std::max<LONG>(1, lineDevice.cy)});
}
