/*
 * Draws, hit-tests, scales and stores elements made of a list of points. The mode in the list's
 * attributes picks both the GDI call and the hit test, so a change to one usually needs the other.
 * Coordinates are integers changed in place, so snapping and dividing lose remainders. An object
 * without points draws nothing, is not hit and stores an empty list.
 */
#include "line_area.h"
#include "point_hit_tests.h"
#include "platform/archive.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>
#include <vector>

namespace {

constexpr int VERTEX_GRIP = 6; // half the side of a vertex grip square
// Differs from -1 for a miss and from every vertex index, so callers of HitTestGrip can tell the
// three apart.
constexpr int FIGURE_HIT = -2;

void DrawPoints(DeviceContext &dc, const POINT *pts, int count, int mode)
{
    if (count <= 0)
        return;
    if (mode == POINTS_BEZIER) {
        dc.PolyBezier(pts, count);
    } else if (mode == POINTS_POLYGON) {
        // The same fill mode is used for polygon regions in joins, so a self-crossing polygon
        // covers the same area in both.
        dc.SetPolyFillMode(WINDING);
        dc.Polygon(pts, count);
    } else {
        dc.Polyline(pts, count);
    }
}

// Division truncates toward zero: 17 becomes 12 and -17 becomes -12.
LONG SnapValue(LONG v) { return (v / 6) * 6; }

} // namespace

AREA_OBJECT *LINE_AREA::NewCopy() const
{
    auto *copy = new LINE_AREA();
    if (points)
        copy->points = std::make_unique<AREA_POINTS>(*points);
    return copy;
}

// Without this override a polygon would be copied as a LINE_AREA of kind AREA_LINE.
AREA_OBJECT *POLYGON_AREA::NewCopy() const
{
    auto *copy = new POLYGON_AREA();
    if (points)
        copy->points = std::make_unique<AREA_POINTS>(*points);
    return copy;
}

void LINE_AREA::DrawFigure(DeviceContext &dc) const
{
    if (points)
        DrawPoints(dc, points->points.data(), points->Count(), Mode());
}

void LINE_AREA::Draw(DeviceContext &dc)
{
    DrawFigure(dc);
    if (!selected || !points)
        return;
    for (const POINT &p : points->points)
        dc.Rectangle(p.x - VERTEX_GRIP, p.y - VERTEX_GRIP, p.x + VERTEX_GRIP, p.y + VERTEX_GRIP);
}

void LINE_AREA::DrawTransformed(DeviceContext &dc, const DRAW_TRANSFORM &t)
{
    if (!points || Mode() == POINTS_BEZIER)
        return;
    std::vector<POINT> mapped;
    mapped.reserve(points->points.size());
    for (const POINT &p : points->points)
        mapped.push_back(t.Map(p.x, p.y, pivotX, pivotY));
    DrawPoints(dc, mapped.data(), static_cast<int>(mapped.size()), Mode());
}

RECT LINE_AREA::GetBounds() const
{
    // Without points these inverted values come back, with left greater than right.
    RECT r{10000, 10000, -10000, -10000};
    if (!points)
        return r;
    for (const POINT &p : points->points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

POINT LINE_AREA::GetPosition() const
{
    const RECT r = GetBounds();
    return {r.left, r.top};
}

int LINE_AREA::HitTestGrip(POINT pt) const
{
    if (!points)
        return -1;
    const auto &pts = points->points;
    // Vertices are tested first, so a grip wins over the figure beneath it. PtInRect leaves out
    // the right and bottom edges: a vertex at x 100 is hit from 94 to 105.
    for (size_t i = 0; i < pts.size(); ++i) {
        const RECT grip{pts[i].x - VERTEX_GRIP, pts[i].y - VERTEX_GRIP, pts[i].x + VERTEX_GRIP, pts[i].y + VERTEX_GRIP};
        if (PtInRect(&grip, pt))
            return static_cast<int>(i);
    }
    const int n = points->Count();
    bool hit = false;
    // A plain polyline answers only at its grips here, while ContainsPoint also tests its
    // segments.
    switch (Mode()) {
    case POINTS_BEZIER: hit = HitBezier(pts.data(), n, pt); break;
    case POINTS_SEGMENT_GRIPS: hit = HitSegments(pts.data(), n, pt); break;
    case POINTS_POLYGON: hit = HitPolygon(pts.data(), n, pt); break;
    default: break;
    }
    return hit ? FIGURE_HIT : -1;
}

BOOL LINE_AREA::ContainsPoint(POINT pt) const
{
    if (operandFlag || !points)
        return FALSE;
    const auto &pts = points->points;
    const int n = points->Count();
    switch (Mode()) {
    case POINTS_BEZIER: return HitBezier(pts.data(), n, pt);
    case POINTS_POLYGON: return HitPolygon(pts.data(), n, pt);
    default: return HitSegments(pts.data(), n, pt);
    }
}

void LINE_AREA::Load(Archive &ar)
{
    points = std::make_unique<AREA_POINTS>();
    points->Load(ar);
}

void LINE_AREA::Store(Archive &ar) const
{
    // Load always reads a point list, so an empty one is written to keep the archive in step.
    if (points)
        points->Store(ar);
    else
        AREA_POINTS().Store(ar);
}

void LINE_AREA::ScaleIntoRect(int x, int y)
{
    if (points) {
        for (POINT &p : points->points)
            p = ScalePoint(p.x, p.y, x, y);
    }
    ScalePivot(x, y);
}

void LINE_AREA::Snap()
{
    if (!points)
        return;
    for (POINT &p : points->points)
        p = {SnapValue(p.x), SnapValue(p.y)};
}

void LINE_AREA::MultiplyBy(int n)
{
    if (!points)
        return;
    for (POINT &p : points->points)
        p = n > 0 ? POINT{p.x * n, p.y * n} : POINT{p.x / 2, p.y / 2};
}

void LINE_AREA::DivideBy(int n)
{
    if (!points)
        return;
    // Truncation cannot be undone: 10 divided by 4 gives 2, and MultiplyBy(4) then makes it 8.
    for (POINT &p : points->points)
        p = n > 0 ? POINT{p.x / n, p.y / n} : POINT{p.x * 2, p.y * 2};
}
