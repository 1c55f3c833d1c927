/*
 * Keeps the current tool and the vertices gathered for it, and computes the geometry that tools
 * and drags produce. ChooseTool starts a tool and Idle ends it; in between, AddVertex fills the
 * chain and moves the anchor. The rectangle and arc functions are static and touch none of this
 * state.
 */
#include "shape_tracker.h"
#include "shape_editor_ids.h"
#include <cmath>
#include <cstdlib>

void SHAPE_TRACKER::ChooseTool(UINT id)
{
    tool = id;
    mode = TRACK_TOOL;
    if (id == ID_SELECT_CURSOR)
        Idle();
}

void SHAPE_TRACKER::Idle()
{
    tool = 0;
    mode = TRACK_IDLE;
    points.DeleteAll();
}

bool SHAPE_TRACKER::IsMultiClickTool() const
{
    return tool == ID_TOOL_POLYLINE || tool == ID_TOOL_POLYGON || tool == ID_TOOL_TEXT_AREA;
}

bool SHAPE_TRACKER::IsPointTool() const
{
    return tool == ID_TOOL_LINE || tool == ID_TOOL_ARC || IsMultiClickTool();
}

bool SHAPE_TRACKER::IsRectTool() const
{
    return tool == ID_TOOL_RECTANGLE || tool == ID_TOOL_ROUND_RECT || tool == ID_TOOL_ELLIPSE ||
           tool == ID_TOOL_PICTURE;
}

POINT SHAPE_TRACKER::LastVertex() const
{
    const auto *node = static_cast<const POINT_NODE *>(points.GetHead() ? points.GetHead()->Last() : nullptr);
    // An empty chain gives (0, 0), which could also be a real vertex, so AddVertex tests the head
    // first.
    return node ? POINT{node->x, node->y} : POINT{0, 0};
}

bool SHAPE_TRACKER::AddVertex(POINT p)
{
    if (points.GetHead()) {
        const POINT v = LastVertex();
        // After (0, 0), the point (4, 4) sums to 8 and is refused, leaving the anchor alone; (5,
        // 4) sums to 9 and is kept.
        if (std::abs(p.x - v.x) + std::abs(p.y - v.y) < VERTEX_DISTANCE)
            return false;
    }
    points.AddTail(new POINT_NODE(p.x, p.y));
    anchor = p;
    return true;
}

RECT SHAPE_TRACKER::ToolRect(POINT a, POINT b)
{
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (r.right - r.left < MIN_RECT_SIZE)
        r.right = r.left + MIN_RECT_SIZE;
    if (r.bottom - r.top < MIN_RECT_SIZE)
        r.bottom = r.top + MIN_RECT_SIZE;
    return r;
}

RECT SHAPE_TRACKER::DraggedRect(RECT r)
{
    r = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    if (w < MIN_RECT_SIZE) {
        // A width of 4 is 6 short, so both sides move by 6 and the result is 16 wide.
        r.left -= MIN_RECT_SIZE - w;
        r.right += MIN_RECT_SIZE - w;
    }
    if (h < MIN_RECT_SIZE) {
        r.top -= MIN_RECT_SIZE - h;
        r.bottom += MIN_RECT_SIZE - h;
    }
    return r;
}

// From (0, 0) to (120, 0), u and v are 30; c1 is (66, 30), and c2 goes from (53, -30) to (48, -30)
// by snapping.
void SHAPE_TRACKER::ArcControlPoints(POINT a, POINT e, POINT *c1, POINT *c2)
{
    const double dx = e.x - a.x, dy = e.y - a.y;
    const LONG d = static_cast<LONG>(std::sqrt(dx * dx + dy * dy));
    LONG u, v;
    // Nearly level chords are handled apart, which keeps the divisor e.y - a.y below from being
    // zero.
    if (std::abs(a.y - e.y) < 3) {
        u = d / 4;
        v = d / 4;
    } else {
        const double m = static_cast<double>(a.x - e.x) / static_cast<double>(e.y - a.y);
        const LONG k = static_cast<LONG>(std::sqrt(m * m + 1));
        u = static_cast<LONG>(static_cast<double>(d) / (4.0 * k));
        v = static_cast<LONG>(u * m);
    }
    // The single-precision constants, widened: 120 * c7 truncates to -83.
    const double c3 = static_cast<double>(-0.3f), c7 = static_cast<double>(-0.7f);
    auto t = [](double value) { return static_cast<LONG>(value); };
    *c1 = Snap(POINT{u - t(c3 * e.x + c7 * a.x), v - t(c3 * e.y + c7 * a.y)});
    *c2 = Snap(POINT{-u - t(c7 * e.x + c3 * a.x), -v - t(c7 * e.y + c3 * a.y)});
}
