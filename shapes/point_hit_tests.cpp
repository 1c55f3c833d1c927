#include "point_hit_tests.h"
#include "platform/gdi/region.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int TOLERANCE = 3;

bool Near(POINT a, POINT b)
{
    return std::max(std::llabs(int64_t{a.x} - b.x), std::llabs(int64_t{a.y} - b.y)) < TOLERANCE;
}

bool HitSegment(POINT a, POINT b, POINT p)
{
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    const int64_t f = dx * dx + dy * dy;
    if (f < TOLERANCE * TOLERANCE) {
        // A segment shorter than the tolerance is hit near its ends: both
        // coordinates are compared.
        auto close = [](int64_t u, int64_t v) { return std::llabs(u - v) < TOLERANCE; };
        return (close(p.x, a.x) || close(p.x, b.x)) && (close(p.y, a.y) || close(p.y, b.y));
    }
    const int64_t cross = (int64_t{p.y} - b.y) * (int64_t{p.x} - a.x) - (int64_t{p.y} - a.y) * (int64_t{p.x} - b.x);
    if (static_cast<double>(cross) * static_cast<double>(cross) / static_cast<double>(f) >= TOLERANCE * TOLERANCE)
        return false;
    const int64_t dot = dx * (int64_t{p.x} - a.x) + dy * (int64_t{p.y} - a.y);
    return -TOLERANCE <= dot && dot < f + TOLERANCE;
}

POINT BezierAt(const POINT *q, double t)
{
    const double s = 1.0 - t;
    const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return {static_cast<LONG>(b0 * q[0].x + b1 * q[1].x + b2 * q[2].x + b3 * q[3].x),
            static_cast<LONG>(b0 * q[0].y + b1 * q[1].y + b2 * q[2].y + b3 * q[3].y)};
}

} // namespace

bool HitSegments(const POINT *points, int count, POINT p)
{
    for (int i = 0; i + 1 < count; ++i) {
        if (HitSegment(points[i], points[i + 1], p))
            return true;
    }
    return false;
}

// Only the neighbourhood of the point decides, so the polygon is cut to a
// window round it first: one far larger than any shape (a damaged palette)
// costs no more than the window, and one inside the window is not changed.
bool HitPolygon(const POINT *points, int count, POINT p)
{
    constexpr int64_t HALF_WINDOW = 1024;
    const auto at = [](int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
    const RECT window{at(p.x - HALF_WINDOW), at(p.y - HALF_WINDOW), at(p.x + HALF_WINDOW), at(p.y + HALF_WINDOW)};
    Region region;
    return region.CreatePolygonRgn(points, count, ALTERNATE, window) && region.PtInRegion(p.x, p.y);
}

// Walks the curve with a step that adapts so that consecutive curve points
// lie less than 4 units apart.
bool HitBezier(const POINT *points, int count, POINT p)
{
    if (count < 4)
        return false;
    if (Near(p, points[0]))
        return true;
    POINT previous = points[0];
    double t = 0.01, step = 0.01;
    for (int guard = 0; t <= 1.0 && guard < 1000000; ++guard) {
        const POINT b = BezierAt(points, t);
        const int64_t d = std::max(std::llabs(int64_t{b.x} - previous.x), std::llabs(int64_t{b.y} - previous.y));
        if (d < 4) {
            t += step;
            if (d > 0) {
                if (Near(p, b))
                    return true;
                previous = b;
            } else {
                step *= 2;
            }
        } else {
            step /= 2;
            t -= step;
        }
    }
    return false;
}
