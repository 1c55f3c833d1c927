/*
 * Geometry shared by the sized items. Two conventions for x, y, width and height meet here:
 * GetCenter and GetRect read them by kind and SetItemRect writes them back, so the grips and the
 * intersection tests work on plain rectangles whatever the kind. Tests for drawing or selecting
 * use either GetRect or the possibly wider GetBoundingRect, and both are virtual. The segment test
 * is a free function, so that it also serves rectangles that belong to no item.
 */
#include "sized_item.h"
#include "box.h"
#include "connection_line.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdint>

POINT SIZED_ITEM::GetCenter() const
{
    if (IsCentreBased(kind))
        return {x, y};
    return {x + width / 2, y + height / 2};
}

RECT SIZED_ITEM::GetRect() const
{
    if (IsCentreBased(kind))
        return {x - width, y - height, x + width, y + height};
    return {x, y, x + width, y + height};
}

void SIZED_ITEM::OffsetBy(int dx, int dy)
{
    x += dx;
    y += dy;
}

// Grips lie wholly outside the rectangle. For a rectangle 100, 100, 200, 150, grip 0 is 95, 95,
// 100, 100 and grip 2 starts at 200, 150. Another number gives an empty rectangle, which no point
// hits.
RECT SIZED_ITEM::GripRect(int grip) const
{
    const RECT r = GetRect();
    const POINT c = GetCenter();
    POINT corner{};
    switch (grip) {
    case 0: corner = {r.left - 5, r.top - 5}; break;
    case 1: corner = {r.right, r.top - 5}; break;
    case 2: corner = {r.right, r.bottom}; break;
    case 3: corner = {r.left - 5, r.bottom}; break;
    case 4: corner = {c.x - 2, r.top - 5}; break;
    case 5: corner = {r.right, c.y - 2}; break;
    case 6: corner = {c.x - 2, r.bottom}; break;
    case 7: corner = {r.left - 5, c.y - 2}; break;
    default: return {};
    }
    return {corner.x, corner.y, corner.x + 5, corner.y + 5};
}

void SIZED_ITEM::DrawGrips(DeviceContext &dc) const
{
    // Titles and free objects with text get white grips, all other items black ones.
    const bool light = kind == ITEM_TITLE || (kind == ITEM_FREE_OBJECT && GetText());
    Brush brush(light ? RGB(255, 255, 255) : RGB(0, 0, 0));
    Brush *previous = dc.SelectObject(&brush);
    for (int grip = 0; grip < 8; ++grip) {
        const RECT square = GripRect(grip);
        dc.Rectangle(&square);
    }
    // The dotted frame inverts what it crosses: around a drawn figure it
    // lies just outside, so that it does not wipe out the figure's border.
    RECT r = GetRect();
    if (kind == ITEM_FREE_OBJECT && !GetText())
        InflateRect(&r, 1, 1);
    dc.DrawFocusRect(&r);
    // The brush is a local, so the context gets its previous one back before the brush is
    // destroyed.
    dc.SelectObject(previous);
}

int SIZED_ITEM::HitTestGrip(POINT pt) const
{
    const RECT bounds = GetBoundingRect();
    // Grips reach 5 units beyond the rectangle, so a point farther out is rejected without trying
    // them.
    RECT near = bounds;
    InflateRect(&near, 5, 5);
    if (!PtInRect(&near, pt))
        return -1;
    // Inside the bounding rectangle the answer is 10000 before any grip is tried; a grip number
    // therefore always means a point outside it.
    if (PtInRect(&bounds, pt))
        return 10000;
    for (int grip = 0; grip < 8; ++grip) {
        const RECT square = GripRect(grip);
        if (PtInRect(&square, pt))
            return grip;
    }
    return -1;
}

bool SIZED_ITEM::IntersectsRect(const RECT &rect) const
{
    const RECT own = GetRect();
    RECT common;
    return IntersectRect(&common, &own, &rect) != FALSE;
}

bool SIZED_ITEM::HitTest(POINT pt) const
{
    const BOX *box = dynamic_cast<const BOX *>(this);
    // A hidden box can't be hit, not even at its attachment mark.
    if (kind == ITEM_BOX && box && !box->attributes.IsVisible())
        return false;
    const RECT r = GetRect();
    if (PtInRect(&r, pt))
        return true;
    if (box && box->HasAttachments())
        return box->HitTestAttachmentMark(pt);
    return false;
}

bool SIZED_ITEM::Touches(const DIAGRAM_ITEM *other) const
{
    if (!other)
        return false;
    // The cast relies on IsSized being true for SIZED_ITEM classes only.
    if (other->IsSized())
        return IntersectsRect(static_cast<const SIZED_ITEM *>(other)->GetBoundingRect());
    // A drawing-tool polygon is tested by its own rectangle.
    const auto *line = dynamic_cast<const CONNECTION_LINE *>(other);
    if (line && line->kind == ITEM_TOOL_LINE && line->attrs.LineType() == LINE_POLYGON) {
        const RECT own = GetRect(), lineRect = GetConnectionBounds(*line);
        RECT common;
        return IntersectRect(&common, &own, &lineRect) != FALSE;
    }
    // Other items know their own shape, so the test is handed over to them with this item's
    // rectangle.
    return other->IntersectsRect(GetRect());
}

// Whether the crossing of the segment's line with an edge, at `value`
// truncated toward zero, lies within both the segment's extent and the edge.
// A nearly flat or steep segment crosses far beyond an int: kept at its ends.
static bool CrossesAt(float value, int low, int high, int edgeLow, int edgeHigh)
{
    // The clamp runs in double, which holds INT32_MAX exactly, and comes before the cast because
    // converting a value outside the int range is undefined.
    const int at = value != value ? 0 : static_cast<int>(std::clamp<double>(value, INT32_MIN, INT32_MAX));
    return at >= low && at <= high && at >= edgeLow && at <= edgeHigh;
}

bool SIZED_ITEM::IntersectsSegment(POINT p1, POINT p2) const
{
    return RectIntersectsSegment(GetBoundingRect(), p1, p2);
}

bool RectIntersectsSegment(const RECT &r, POINT p1, POINT p2)
{
    if (PtInRect(&r, p1) || PtInRect(&r, p2))
        return true;
    const int xmin = std::min(p1.x, p2.x), xmax = std::max(p1.x, p2.x);
    const int ymin = std::min(p1.y, p2.y), ymax = std::max(p1.y, p2.y);
    // Both ends are outside by now; a segment whose extent misses the rectangle can't cross it.
    // The two special cases below rely on this overlap.
    if (r.bottom < ymin || ymax < r.top || r.right < xmin || xmax < r.left)
        return false;
    // Vertical and horizontal segments are settled here, since the slope below would be zero or a
    // division by zero.
    if (xmin == xmax)
        return (r.top >= ymin && r.top <= ymax) || (r.bottom >= ymin && r.bottom <= ymax);
    if (ymin == ymax)
        return (r.left >= xmin && r.left <= xmax) || (r.right >= xmin && r.right <= xmax);
    // Change of x per unit of y. From 0, 0 to 10, 20 it is 0.5, so a top edge at 4 is crossed at x
    // = 2, a hit if the edge spans 2.
    const float s = static_cast<float>(p1.x - p2.x) / static_cast<float>(p1.y - p2.y);
    if (CrossesAt(p1.x + (r.top - p1.y) * s, xmin, xmax, r.left, r.right))
        return true;
    if (CrossesAt(p1.x + (r.bottom - p1.y) * s, xmin, xmax, r.left, r.right))
        return true;
    if (CrossesAt(p1.y + (r.left - p1.x) / s, ymin, ymax, r.top, r.bottom))
        return true;
    return CrossesAt(p1.y + (r.right - p1.x) / s, ymin, ymax, r.top, r.bottom);
}

void SetItemRect(SIZED_ITEM *item, const RECT &rect)
{
    if (!item)
        return;
    if (IsCentreBased(item->kind)) {
        // The halves come first because the centre is computed from them. Left 10 and right 21
        // give width 5 and x 15, which GetRect returns as 10 to 20: an odd size loses one unit.
        item->width = (rect.right - rect.left) / 2;
        item->height = (rect.bottom - rect.top) / 2;
        item->x = rect.left + item->width;
        item->y = rect.top + item->height;
    } else {
        item->x = rect.left;
        item->y = rect.top;
        item->width = rect.right - rect.left;
        item->height = rect.bottom - rect.top;
    }
}
