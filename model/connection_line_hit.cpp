// Hit tests of a connection line at the canvas zoom: segments, polylines,
// curves and polygons, the grips, and the tests against rectangles and
// other items.
#include "bezier.h"
#include "canvas_link.h"
#include "connection_line.h"
#include "line_label.h"
#include "diagram_model.h"
#include "platform/gdi/region.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

namespace {

// The larger coordinate difference.
int64_t Chebyshev(POINT a, POINT b)
{
    return std::max(std::llabs(int64_t(a.x) - b.x), std::llabs(int64_t(a.y) - b.y));
}

// Within tol of the segment: by the distance from its line and the
// projection onto it; a segment shorter than tol by its end coordinates.
bool HitsSegment(POINT p1, POINT p2, POINT q, int tol)
{
    const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
    const double length2 = dx * dx + dy * dy, tol2 = double(tol) * tol;
    if (length2 >= tol2) {
        const double cross = (double(q.y) - p2.y) * (double(q.x) - p1.x) - (double(q.x) - p2.x) * (double(q.y) - p1.y);
        const double dot = dx * (double(q.x) - p1.x) + dy * (double(q.y) - p1.y);
        return cross * cross / length2 < tol2 && -tol <= dot && dot < length2 + tol;
    }
    return (std::abs(q.x - p1.x) < tol || std::abs(q.x - p2.x) < tol) &&
           (std::abs(q.y - p1.y) < tol || std::abs(q.y - p2.y) < tol);
}

// While the curve stands still a step never falls below MIN_STEP, so the
// walk cannot stall short of its end; and it stops after a number of steps
// well above what a curve of its control polygon's length takes (about one
// and a half per unit).
constexpr double MIN_STEP = 1e-4;

int MaxCurveSteps(const POINT *c)
{
    double length = 0;
    for (int i = 0; i < 3; ++i)
        length += double(Chebyshev(c[i], c[i + 1]));
    return static_cast<int>(std::min(10000 + 4 * length, 1e8));
}

// Walks the curve in steps that keep successive points less than 4 units
// apart (the larger coordinate difference), testing each point reached.
// A curve whose four points coincide is that point.
bool HitsCurve(const POINT *c, POINT q, int tol)
{
    if (Chebyshev(q, c[0]) < tol)
        return true;
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3])
        return false;
    double t = 0.01, step = 0.01, growth = 2;
    POINT last = c[0];
    bool stillBefore = false;
    const int maxSteps = MaxCurveSteps(c);
    for (int i = 0; i < maxSteps && t <= 1; ++i) {
        const POINT b = BezierPoint(c, t);
        const int64_t moved = Chebyshev(b, last);
        if (moved >= 4) {
            step /= growth;
            t -= step;
        } else if (moved > 0) {
            if (Chebyshev(q, b) < tol)
                return true;
            last = b;
            growth = 2;
            t += step;
        } else {
            if (stillBefore)
                growth *= 0.9;
            step = std::max(step * growth, MIN_STEP);
            t += step;
        }
        stillBefore = moved == 0;
    }
    return false;
}

bool InPolygon(const std::vector<POINT> &points, POINT q)
{
    if (points.size() < 3)
        return false;
    Region region;
    region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    return region.PtInRegion(q.x, q.y);
}

// The grip box: from 2 before to 2 after the point, right and bottom out.
bool OnGrip(POINT grip, POINT q)
{
    const RECT r{grip.x - 2, grip.y - 2, grip.x + 2, grip.y + 2};
    return PtInRect(&r, q);
}

bool SegmentMeetsRect(POINT p1, POINT p2, const RECT &rect)
{
    const SIZED_ITEM probe(ITEM_NONE, rect.left, rect.top, RectWidth(rect), RectHeight(rect));
    return probe.IntersectsSegment(p1, p2);
}

bool IsPolygonToolLine(const DIAGRAM_ITEM *item)
{
    const auto *line = dynamic_cast<const CONNECTION_LINE *>(item);
    return line && line->kind == ITEM_TOOL_LINE && line->attrs.LineType() == LINE_POLYGON;
}

} // namespace

int CONNECTION_LINE::Tolerance() const
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    return HitTolerance(diagram && diagram->canvas ? diagram->canvas->GetZoom() : 100);
}

int CONNECTION_LINE::HitSegmentIndex(POINT pt) const
{
    const int tol = Tolerance();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (HitsSegment(points[i], points[i + 1], pt, tol))
            return static_cast<int>(i);
    return -1;
}

bool CONNECTION_LINE::HitTest(POINT pt) const
{
    if (label && label->HitTest(pt))
        return true;
    switch (attrs.LineType()) {
    case LINE_SLANTED: return HitsSegment(control[0], control[3], pt, Tolerance());
    case LINE_CURVED: return HitsCurve(control, pt, Tolerance());
    case LINE_POLYGON: return InPolygon(points, pt);
    default: return HitSegmentIndex(pt) >= 0;
    }
}

int CONNECTION_LINE::HitTestGrip(POINT pt) const
{
    const int type = attrs.LineType();
    if (kind != ITEM_TOOL_LINE && (type == LINE_SLANTED || type == LINE_CURVED)) {
        for (int i = 0; i < 4; ++i)
            if ((type == LINE_CURVED || i == 0 || i == 3) && OnGrip(control[i], pt))
                return i;
        return -1;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (OnGrip(points[i], pt))
            return static_cast<int>(i);
    if (kind != ITEM_TOOL_LINE)
        return -1;
    if (type == LINE_CURVED) {
        for (int i = 0; i < 4; ++i)
            if (OnGrip(control[i], pt))
                return i;
        return HitsCurve(control, pt, Tolerance()) ? -2 : -1;
    }
    const bool body = type == LINE_POLYGON ? InPolygon(points, pt) : HitSegmentIndex(pt) >= 0;
    return body ? -2 : -1;
}

bool CONNECTION_LINE::IntersectsRect(const RECT &rect) const
{
    const int type = attrs.LineType();
    if (type == LINE_SLANTED || type == LINE_CURVED)
        return SegmentMeetsRect(control[0], control[3], rect);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (SegmentMeetsRect(points[i], points[i + 1], rect))
            return true;
    return false;
}

bool CONNECTION_LINE::EndPoints(POINT &first, POINT &last) const
{
    const int type = attrs.LineType();
    if (type == LINE_SLANTED || type == LINE_CURVED) {
        first = control[0];
        last = control[3];
        return true;
    }
    if (points.empty())
        return false;
    first = points.front();
    last = points.back();
    return true;
}

bool CONNECTION_LINE::Touches(const DIAGRAM_ITEM *item) const
{
    if (!item)
        return false;
    if (IsPolygonToolLine(this)) {
        const RECT own = GetConnectionBounds(*this);
        if (!item->IsSized())
            return item->IntersectsRect(own);
        const RECT other = static_cast<const SIZED_ITEM *>(item)->GetBoundingRect();
        RECT common;
        return IntersectRect(&common, &own, &other) != FALSE;
    }
    POINT first{}, last{};
    const bool ends = EndPoints(first, last);
    if (item->IsSized()) {
        const auto *sized = static_cast<const SIZED_ITEM *>(item);
        return IntersectsRect(sized->GetBoundingRect()) || (ends && (sized->HitTest(first) || sized->HitTest(last)));
    }
    if (IsPolygonToolLine(item)) {
        const RECT r = GetConnectionBounds(*static_cast<const CONNECTION_LINE *>(item));
        return IntersectsRect(r) || (ends && (PtInRect(&r, first) || PtInRect(&r, last)));
    }
    return false;
}
