// Device context: the clip region, kept in device units as banded
// rectangles, and the visibility tests against it.
#include "device_context.h"
#include "bitmap_data.h"
#include "gdi_to_qt.h"
#include "painter_backend.h"
#include "region.h"

namespace {

// Goes by the number of banded rectangles, so an L shape, which takes two, is already
// COMPLEXREGION.
int Complexity(const QRegion &region)
{
    const int count = region.rectCount();
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

// The clip changes in this file all go through here. The counter is shared by all contexts, so
// each call gets a serial no other call had, starting at 1. Clipped with no rectangles means
// nothing is visible, which differs from not clipped.
void DeviceContext::SetClip(bool clipped, std::vector<RECT> rects)
{
    static uint64_t lastSerial = 0;
    state.clipped = clipped;
    state.clip = std::move(rects);
    state.clipSerial = ++lastSerial;
}

// A memory context is as large as its selected bitmap, which must exist. Otherwise the surface's
// bounds count, and the device's pixel size stands in when there is no surface or its bounds are
// null.
RECT DeviceContext::SurfaceRect() const
{
    if (memory)
        return ToRECT(state.bitmap.value->image.rect());
    if (surface && !surface->Bounds().isNull())
        return ToRECT(surface->Bounds());
    return {0, 0, caps.pixelsX, caps.pixelsY};
}

// What can be drawn on: the surface, within the clip.
static QRegion Visible(const QRect &surfaceRect, bool clipped, const std::vector<RECT> &clip)
{
    return clipped ? ToQRegion(clip) & surfaceRect : QRegion(surfaceRect);
}

// The region is taken in device units, without the mapping that IntersectClipRect applies. Null
// removes the clip, while an empty region hides everything and returns NULLREGION.
int DeviceContext::SelectClipRgn(const Region *region)
{
    if (!region) {
        SetClip(false, {});
        return SIMPLEREGION;
    }
    const QRegion clip = ToQRegion(region->Rects());
    SetClip(true, ToRects(clip));
    return Complexity(clip);
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    const QRect rect = ToQRect(ToDeviceRect(left, top, right, bottom));
    // Without a clip the surface is the starting region, so the new clip never reaches past it: on
    // a 100 by 100 surface, device columns 50 to 200 leave 50 to 100.
    const QRegion current = state.clipped ? ToQRegion(state.clip) : QRegion(ToQRect(SurfaceRect()));
    const QRegion clip = current & rect;
    SetClip(true, ToRects(clip));
    return Complexity(clip);
}

int DeviceContext::IntersectClipRect(const RECT *rect)
{
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom)
{
    const QRect rect = ToQRect(ToDeviceRect(left, top, right, bottom));
    // Subtraction needs a finite region to start from. Cutting a hole out of the middle of the
    // surface leaves four rectangles: one above, one below and one on each side.
    const QRegion current = state.clipped ? ToQRegion(state.clip) : QRegion(ToQRect(SurfaceRect()));
    const QRegion clip = current - rect;
    SetClip(true, ToRects(clip));
    return Complexity(clip);
}

int DeviceContext::ExcludeClipRect(const RECT *rect)
{
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

// Returns 0 and leaves the region untouched when there is no clip; an empty clip still returns 1.
// The rectangles stay in device units.
int DeviceContext::GetClipRgn(Region *region) const
{
    if (!state.clipped || !region)
        return 0;
    region->SetRects(state.clip);
    return 1;
}

int DeviceContext::GetClipBox(RECT *rect) const
{
    const QRegion visible = Visible(ToQRect(SurfaceRect()), state.clipped, state.clip);
    RECT box = visible.isEmpty() ? RECT{} : ToRECT(visible.boundingRect());
    // A mapping with a reversed axis swaps the edges, so they are put back in order below.
    DPtoLP(&box);
    *rect = {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
             std::max(box.top, box.bottom)};
    return Complexity(visible);
}

// GetClipBox alone would answer with the device's size when there is nothing to draw on; this
// fails instead and leaves rect unchanged.
BOOL DeviceContext::GetVisibleBox(RECT *rect) const
{
    if (!surface && !memory)
        return FALSE;
    GetClipBox(rect);
    return TRUE;
}

// Leaves the clip out, so the source crop in Blit depends only on which pixels exist.
BOOL DeviceContext::GetSurfaceBox(RECT *rect) const
{
    if (!surface && !memory)
        return FALSE;
    RECT box = SurfaceRect();
    DPtoLP(&box);
    *rect = {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
             std::max(box.top, box.bottom)};
    return TRUE;
}

// One shared pixel is enough; a rectangle that is empty in device units is never visible.
BOOL DeviceContext::RectVisible(const RECT *rect) const
{
    const QRect device = ToQRect(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom));
    return !device.isEmpty() && Visible(ToQRect(SurfaceRect()), state.clipped, state.clip).intersects(device);
}

BOOL DeviceContext::PtVisible(int x, int y) const
{
    const POINT p = ToDevice(x, y);
    return Visible(ToQRect(SurfaceRect()), state.clipped, state.clip).contains(QPoint(p.x, p.y));
}
