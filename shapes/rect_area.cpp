/*
 * Gives elements held in a rectangle their drawing, hit tests, storage and scaling. Draw is the
 * shared path: it calls the virtual DrawFigure, which rounded rectangles and ellipses replace, and
 * adds the grips of a selected element. DrawGrips and HitTestGrip both take their squares from
 * GripCorner, so drawn and hit positions agree. ScaleIntoRect reads g_scaleX and g_scaleY, which
 * must be set before it runs.
 */
#include "rect_area.h"
#include "shape_globals.h"
#include "platform/archive.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

constexpr int GRIP_SIZE = 12;
constexpr int INSIDE_HIT = 10000;

RECT Normalised(const RECT &r)
{
    RECT n = r;
    NormalizeRect(&n);
    return n;
}

// Integer division cuts toward zero: 17 becomes 12, -17 becomes -12, and -5 to 5 all become 0.
LONG SnapValue(LONG v) { return (v / 6) * 6; }

// The one-pixel window of a point, for hit tests that need only its pixel.
RECT PixelAt(POINT pt)
{
    // Adding 1 to INT32_MAX would overflow, so at that limit the window is left empty instead.
    const LONG right = pt.x < INT32_MAX ? pt.x + 1 : pt.x;
    const LONG bottom = pt.y < INT32_MAX ? pt.y + 1 : pt.y;
    return RECT{pt.x, pt.y, right, bottom};
}

} // namespace

// ---- RECT_AREA -----------------------------------------------------------

void RECT_AREA::Draw(DeviceContext &dc)
{
    DrawFigure(dc);
    if (selected)
        DrawGrips(dc);
}

void RECT_AREA::DrawFigure(DeviceContext &dc) const
{
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

// Squares 0 to 3 touch the corners clockwise from the top left, 4 to 7 the edge middles clockwise
// from the top. For {0, 0, 100, 50}, square 5 starts at (100, 19). The rectangle must be
// normalised, or the squares would land inside it.
POINT RECT_AREA::GripCorner(const RECT &n, int i)
{
    const LONG midX = (n.left + n.right) / 2 - GRIP_SIZE / 2;
    const LONG midY = (n.top + n.bottom) / 2 - GRIP_SIZE / 2;
    switch (i) {
    case 0: return {n.left - GRIP_SIZE, n.top - GRIP_SIZE};
    case 1: return {n.right, n.top - GRIP_SIZE};
    case 2: return {n.right, n.bottom};
    case 3: return {n.left - GRIP_SIZE, n.bottom};
    case 4: return {midX, n.top - GRIP_SIZE};
    case 5: return {n.right, midY};
    case 6: return {midX, n.bottom};
    default: return {n.left - GRIP_SIZE, midY};
    }
}

void RECT_AREA::DrawGrips(DeviceContext &dc)
{
    const RECT n = Normalised(rect);
    for (int i = 0; i < 8; ++i) {
        const POINT c = GripCorner(n, i);
        dc.Rectangle(c.x, c.y, c.x + GRIP_SIZE, c.y + GRIP_SIZE);
    }
    dc.DrawFocusRect(&n);
}

// Returns INSIDE_HIT within the rectangle, 0 to 7 for a grip and -1 for a miss. On a narrow
// rectangle the grips overlap, and the lower index wins.
int RECT_AREA::HitTestGrip(POINT pt) const
{
    const RECT n = Normalised(rect);
    if (PtInRect(&n, pt))
        return INSIDE_HIT;
    for (int i = 0; i < 8; ++i) {
        const POINT c = GripCorner(n, i);
        const RECT grip{c.x, c.y, c.x + GRIP_SIZE, c.y + GRIP_SIZE};
        if (PtInRect(&grip, pt))
            return i;
    }
    return -1;
}

BOOL RECT_AREA::ContainsPoint(POINT pt) const
{
    return !operandFlag && PtInRect(&rect, pt);
}

void RECT_AREA::Offset(int dx, int dy)
{
    OffsetRect(&rect, dx, dy);
}

// Body, 16 bytes: int32 left, top, right, bottom.
void RECT_AREA::LoadRect(Archive &ar)
{
    ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}

void RECT_AREA::StoreRect(Archive &ar) const
{
    ar << rect.left << rect.top << rect.right << rect.bottom;
}

void RECT_AREA::Load(Archive &ar) { LoadRect(ar); }
void RECT_AREA::Store(Archive &ar) const { StoreRect(ar); }

void RECT_AREA::ScaleIntoRect(int x, int y)
{
    // The subtraction is done in double because a LONG difference could overflow. Both sizes are
    // taken before rect is overwritten below.
    const LONG w = TruncScaled((static_cast<double>(rect.right) - rect.left) * g_scaleX);
    const LONG h = TruncScaled((static_cast<double>(rect.bottom) - rect.top) * g_scaleY);
    const POINT topLeft = ScalePoint(rect.left, rect.top, x, y);
    rect = {topLeft.x, topLeft.y, OffsetScaled(topLeft.x, w), OffsetScaled(topLeft.y, h)};
    ScalePivot(x, y);
}

void RECT_AREA::Snap()
{
    // The size is snapped separately from the corner, so it depends only on the old size: left 5
    // and right 12 give width 6 and the new edges 0 and 6.
    const LONG w = SnapValue(rect.right - rect.left);
    const LONG h = SnapValue(rect.bottom - rect.top);
    rect.left = SnapValue(rect.left);
    rect.top = SnapValue(rect.top);
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
}

void RECT_AREA::MultiplyBy(int n)
{
    rect = {rect.left * n, rect.top * n, rect.right * n, rect.bottom * n};
}

void RECT_AREA::DivideBy(int n)
{
    if (n == 0) // nothing sensible to divide by: the rectangle stays
        return;
    // Undoes MultiplyBy(n) exactly when no product overflowed; other values are cut toward zero,
    // so 17 / 6 gives 2.
    rect = {rect.left / n, rect.top / n, rect.right / n, rect.bottom / n};
}

// ---- ROUND_RECT_AREA -----------------------------------------------------

int ROUND_RECT_AREA::CornerDiameter() const
{
    return std::min(rect.right - rect.left, rect.bottom - rect.top) / 4;
}

void ROUND_RECT_AREA::DrawFigure(DeviceContext &dc) const
{
    const int w = CornerDiameter();
    dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, w, w);
}

BOOL ROUND_RECT_AREA::ContainsPoint(POINT pt) const
{
    if (operandFlag)
        return FALSE;
    // Only the point's own pixel is made, so a huge area costs no more than a small one.
    Region region;
    // The same diameter as in DrawFigure, so the hit shape follows the drawn one. If the region
    // cannot be created, the point counts as missed.
    const int w = CornerDiameter();
    return region.CreateRoundRectRgn(rect.left, rect.top, rect.right, rect.bottom, w, w, PixelAt(pt)) &&
           region.PtInRegion(pt.x, pt.y);
}

// ---- ELLIPSE_AREA --------------------------------------------------------

void ELLIPSE_AREA::DrawFigure(DeviceContext &dc) const
{
    dc.Ellipse(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL ELLIPSE_AREA::ContainsPoint(POINT pt) const
{
    if (operandFlag)
        return FALSE;
    Region region;
    return region.CreateEllipticRgn(rect.left, rect.top, rect.right, rect.bottom, PixelAt(pt)) &&
           region.PtInRegion(pt.x, pt.y);
}

void ELLIPSE_AREA::DrawTransformed(DeviceContext &dc, const DRAW_TRANSFORM &t)
{
    // Only the centre is mapped; the radius comes from the stored width. {0, 0, 40, 20} maps (20,
    // 10) and draws with radius 20.
    const POINT c = t.Map((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, pivotX, pivotY);
    const LONG r = (rect.right - rect.left) / 2;
    dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
}
