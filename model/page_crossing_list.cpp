#include "page_crossing_list.h"
#include "connection_line.h"
#include "connection_list.h"
#include "diagram_model.h"
#include <cmath>
#include <cstdlib>

BEZIER_SAMPLER::BEZIER_SAMPLER(const POINT *control)
{
    for (int i = 0; i < SEGMENTS; ++i) {
        const double t = double(i) / SEGMENTS, u = 1 - t;
        const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
        double x = 0, y = 0;
        for (int j = 0; j < 4; ++j) {
            x += w[j] * control[j].x;
            y += w[j] * control[j].y;
        }
        points.push_back({static_cast<LONG>(x), static_cast<LONG>(y)});
    }
    points.push_back(control[3]);
}

void PAGE_CROSSING_LIST::Build(int pageWidth, int pageHeight)
{
    entries.clear();
    if (!diagram || pageWidth <= 0 || pageHeight <= 0)
        return;
    for (CONNECTION_LIST *list : {&diagram->flowConnections, &diagram->gotoConnections})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list))
            if (line->attrs.PenStyle() != PS_NULL)
                AddLine(*line, pageWidth, pageHeight);
}

void PAGE_CROSSING_LIST::AddLine(const CONNECTION_LINE &line, int w, int h)
{
    std::vector<POINT> pts;
    switch (line.attrs.LineType()) {
    case LINE_SLANTED: pts = {line.control[0], line.control[3]}; break;
    case LINE_CURVED: pts = BEZIER_SAMPLER(line.control).Points(); break;
    default: pts = line.points;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        AddSegment(pts[i], pts[i + 1], line.attrs.IsVisible(), w, h);
}

namespace {

// The coordinate on the segment a-b at `at` of the other axis, truncated.
int Interpolate(int a1, int a2, int b1, int b2, int at)
{
    if (a2 == a1)
        return b1;
    return static_cast<int>(b1 + double(b2 - b1) * (at - a1) / (a2 - a1));
}

// The edge of the cell (left L, top T) through which the segment from a
// toward b leaves it, by comparing the segment's angle (y counted upward)
// with the angles to the cell's corners.
int ExitEdge(POINT a, POINT b, int L, int T, int w, int h)
{
    const double angle = std::atan2(-(double(b.y) - a.y), double(b.x) - a.x);
    const double bottomLeft = std::atan2(-(double(T) + h - a.y), double(L) - a.x);
    const double bottomRight = std::atan2(-(double(T) + h - a.y), double(L) + w - a.x);
    const double topRight = std::atan2(double(a.y) - T, double(L) + w - a.x);
    const double topLeft = std::atan2(double(a.y) - T, double(L) - a.x);
    if (angle < bottomLeft)
        return 0;
    if (angle < bottomRight)
        return 3;
    if (angle < topRight)
        return 1;
    if (angle < topLeft)
        return 2;
    return 0;
}

} // namespace

void PAGE_CROSSING_LIST::AddSegment(POINT a, POINT b, bool visible, int w, int h)
{
    if (a.x < 0 || a.y < 0 || b.x < 0 || b.y < 0)
        return;
    // Each crossing enters the next cell, so the walk needs at most one
    // step per cell between the ends; the bound guards rounding.
    const int bound = std::abs(b.x / w - a.x / w) + std::abs(b.y / h - a.y / h) + 2;
    for (int steps = 0; steps < bound && (a.x / w != b.x / w || a.y / h != b.y / h); ++steps) {
        const int L = a.x / w * w, T = a.y / h * h;
        POINT at{};
        const int edge = ExitEdge(a, b, L, T, w, h);
        switch (edge) {
        case 1: at = {L + w + 1, Interpolate(a.x, b.x, a.y, b.y, L + w)}; break;
        case 0: at = {L - 1, Interpolate(a.x, b.x, a.y, b.y, L)}; break;
        case 2: at = {Interpolate(a.y, b.y, a.x, b.x, T), T - 1}; break;
        default: at = {Interpolate(a.y, b.y, a.x, b.x, T + h), T + h + 1}; break;
        }
        entries.push_back({at, edge, visible});
        a = at;
        if (a.x < 0 || a.y < 0)
            break;
    }
}
