/*
 * Keeps drawn pixels in a memory bitmap and, in a region beside it, which of them still count.
 * Prepare answers the part of a paint that must be drawn; pixels drawn on the window enter through
 * TakeFrom and leave through CopyTo. Subtracting the extent's corner from a scrolled coordinate
 * gives the bitmap position, subtracting the scroll gives the window position. The valid region
 * stays inside the extent.
 */
#include "canvas_picture.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

Region RectRegion(const RECT &rect)
{
    Region region;
    region.CreateRectRgnIndirect(&rect);
    return region;
}

Region Combined(const Region &a, const Region &b, int mode)
{
    Region result;
    result.CombineRgn(&a, &b, mode);
    return result;
}

// Shared edges count as contained. The empty extent of a new picture holds no real window, so the
// first Prepare always goes on to Cover.
bool Contains(const RECT &outer, const RECT &inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Blits go between device pixels: the context's mapping is put aside meanwhile.
class DeviceUnits {
public:
    explicit DeviceUnits(DeviceContext &dc) : dc(dc), saved(dc.SaveDC())
    {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
    }
    ~DeviceUnits() { dc.RestoreDC(saved); }
    DeviceUnits(const DeviceUnits &) = delete;
    DeviceUnits &operator=(const DeviceUnits &) = delete;

private:
    DeviceContext &dc;
    int saved;
};

} // namespace

CANVAS_PICTURE::CANVAS_PICTURE()
{
    memory.CreateCompatibleDC(nullptr);
    valid.CreateRectRgn(0, 0, 0, 0);
}

void CANVAS_PICTURE::MarkStale(const RECT &area)
{
    valid = Combined(valid, RectRegion(area), RGN_DIFF);
}

void CANVAS_PICTURE::MarkAllStale()
{
    valid.SetRectRgn(0, 0, 0, 0);
}

void CANVAS_PICTURE::Discard()
{
    MarkAllStale();
    hasState = false;
}

Region CANVAS_PICTURE::Prepare(const STATE &state, const RECT &shown, const Region &paint)
{
    // Only the validity is dropped on a new state; the bitmap and its extent stay and are drawn
    // over.
    if (!hasState || !(state == drawnIn)) {
        MarkAllStale();
        drawnIn = state;
        hasState = true;
    }
    // Cover can shrink the valid region, so it must run before the subtraction below.
    if (!Contains(extent, shown))
        Cover(shown);
    return Combined(paint, valid, RGN_DIFF);
}

// The bitmap is made anew at each move: the old one is the source of the
// common part and goes afterwards.
void CANVAS_PICTURE::Cover(const RECT &shown)
{
    // A window 0,0 to 800,600 has margins of 200 and 150, giving a bitmap of 1200 by 900 from
    // -200,-150.
    const int marginX = (shown.right - shown.left) / 4, marginY = (shown.bottom - shown.top) / 4;
    const RECT wanted{shown.left - marginX, shown.top - marginY, shown.right + marginX, shown.bottom + marginY};
    Bitmap next;
    // With nothing covered and nothing valid, Prepare asks for the whole paint region to be drawn.
    if (!next.CreateCompatibleBitmap(&memory, wanted.right - wanted.left, wanted.bottom - wanted.top)) {
        extent = {};
        MarkAllStale();
        return;
    }
    RECT common{};
    if (IntersectRect(&common, &extent, &wanted)) {
        DeviceContext copy;
        copy.CreateCompatibleDC(&memory);
        copy.SelectObject(&next);
        copy.BitBlt(common.left - wanted.left, common.top - wanted.top, common.right - common.left,
                    common.bottom - common.top, &memory, common.left - extent.left, common.top - extent.top, SRCCOPY);
    }
    // Validity is kept in scrolled coordinates, so it needs clipping but no shifting.
    valid = Combined(valid, RectRegion(wanted), RGN_AND);
    pixels.Adopt(next.Data());
    memory.SelectObject(&pixels);
    extent = wanted;
}

void CANVAS_PICTURE::CopyTo(DeviceContext &dc, const Region &region, POINT scroll)
{
    if (region.Rects().empty())
        return;
    const DeviceUnits units(dc);
    for (const RECT &r : region.Rects())
        dc.BitBlt(r.left - scroll.x, r.top - scroll.y, r.right - r.left, r.bottom - r.top, &memory,
                  r.left - extent.left, r.top - extent.top, SRCCOPY);
}

void CANVAS_PICTURE::TakeFrom(DeviceContext &dc, const Region &region, POINT scroll)
{
    if (region.Rects().empty())
        return;
    const DeviceUnits units(dc);
    for (const RECT &r : region.Rects())
        memory.BitBlt(r.left - extent.left, r.top - extent.top, r.right - r.left, r.bottom - r.top, &dc,
                      r.left - scroll.x, r.top - scroll.y, SRCCOPY);
    // Pixels outside the extent never reached the bitmap and must not become valid.
    valid = Combined(valid, Combined(region, RectRegion(extent), RGN_AND), RGN_OR);
}
