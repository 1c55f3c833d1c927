// Geometry of a connection line: its points as point lists, the default
// curve between its boxes, the ends clipped to the box rectangles, the
// route of a goto connection and the curve points near its ends.
#include "bezier.h"
#include "box.h"
#include "connection_line.h"
#include "connection_list.h"
#include "point_list.h"
#include "diagram_model.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <tuple>

// Keeps two shapes per line: the control array for slanted and curved lines, the points vector for
// right-angled and polygon ones; the line type decides which is read or written. Changing either
// shape here also drops the label's lines. Goto routing gathers the box sides used by the end
// segments of other lines into one byte, picks a free side at each box and places the two bends
// from those sides. Y grows downward, so a smaller y means the top side.
static int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// The type is passed in rather than read from the line, so a caller can ask for another shape's
// points, as DrawGrips does for polygons. An unknown type leaves the list empty, since it is
// cleared first.
void GetConnectionPoints(const CONNECTION_LINE &line, POINT_LIST &list, int type)
{
    list.RemoveAll();
    switch (type) {
    case LINE_RIGHT_ANGLED:
    case LINE_POLYGON:
        for (const POINT &p : line.points)
            list.AddPoint(p.x, p.y);
        break;
    case LINE_SLANTED:
        list.AddPoint(line.control[0].x, line.control[0].y);
        list.AddPoint(line.control[3].x, line.control[3].y);
        break;
    case LINE_CURVED:
        for (const POINT &p : line.control)
            list.AddPoint(p.x, p.y);
        break;
    default:
        break;
    }
}

// For a curve only the two ends count, so the curve may bulge out of the result;
// InvalidateOnCanvas widens it by the inner control points. Right and bottom are the largest
// coordinates themselves, so a level line gives a height of 0.
RECT GetConnectionBounds(const CONNECTION_LINE &line)
{
    // The span below only refers to this array, which therefore has to live as long as the span.
    const POINT ends[2] = {line.control[0], line.control[3]};
    const std::span<const POINT> pts = line.attrs.LineType() == LINE_CURVED ? std::span<const POINT>(ends) : std::span<const POINT>(line.points);
    if (pts.empty())
        return {};
    RECT r{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
    for (const POINT &p : pts) {
        r.left = std::min<LONG>(r.left, p.x);
        r.top = std::min<LONG>(r.top, p.y);
        r.right = std::max<LONG>(r.right, p.x);
        r.bottom = std::max<LONG>(r.bottom, p.y);
    }
    NormalizeRect(&r);
    return r;
}

void CONNECTION_LINE::SetPoints(const POINT_LIST &list, int type)
{
    // A right-angled route goes straight into the line's points, whose room
    // is kept from the route before.
    if (type == LINE_RIGHT_ANGLED || (type == LINE_POLYGON && kind == ITEM_TOOL_LINE)) {
        points.clear();
        for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list))
            points.push_back({p->x, p->y});
        DropLabelLines();
        return;
    }
    // Collected first so that the count is known before control is touched: a list too short for
    // its type, or a polygon for a line that is not a tool line, leaves the line and its label as
    // they were.
    std::vector<POINT> given;
    for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list))
        given.push_back({p->x, p->y});
    // The second point goes to control[3], matching the two entries GetConnectionPoints lists for
    // a slanted line.
    if (type == LINE_SLANTED && given.size() >= 2)
        std::tie(control[0], control[3]) = std::tie(given[0], given[1]);
    else if (type == LINE_CURVED && given.size() >= 4)
        std::copy(given.begin(), given.begin() + 4, control);
    else
        return;
    DropLabelLines();
}

// The handles sit at 40 % and 60 % of the way between the box centres,
// pushed sideways by half the perpendicular offset.
void CONNECTION_LINE::SetDefaultCurve()
{
    if (!fromBox || !toBox)
        return;
    const int a = fromBox->x, b = fromBox->y, c = toBox->x, d = toBox->y;
    control[0] = {a, b};
    control[3] = {c, d};
    const double dx = double(a) - c, dy = double(b) - d;
    const double dist = std::trunc(std::sqrt(dy * dy + dx * dx));
    // Slope of the perpendicular to the line between the centres; level boxes take 0 here to avoid
    // dividing by zero.
    const double slope = b != d ? -dx / dy : 0.0;
    const double h = std::trunc(dist / (4 * std::trunc(std::sqrt(slope * slope + 1))));
    // Near-level boxes have a perpendicular too steep for slope * h, so a quarter of the distance
    // is used. From (0,0) to (100,0), h and k are both 25, the halves 12 and the sign -1, giving
    // handles at (52,12) and (72,12).
    const double k = std::abs(b - d) >= 3 ? std::trunc(slope * h) : std::trunc(dist / 4);
    // Boxes exactly above one another give 0, so their handles stay on the straight line.
    const int sign = Sign(a - c);
    const int hx = static_cast<int>(h) / 2 * sign, ky = static_cast<int>(k) / 2 * sign;
    control[1] = {static_cast<LONG>(0.6f * float(a) + 0.4f * float(c)) - hx,
                  static_cast<LONG>(0.6f * float(b) + 0.4f * float(d)) - ky};
    control[2] = {static_cast<LONG>(0.4f * float(a) + 0.6f * float(c)) - hx,
                  static_cast<LONG>(0.4f * float(b) + 0.6f * float(d)) - ky};
    DropLabelLines();
}

// The end p moved from the box centre to the box edge toward q: along a
// vertical segment by half the box height, then along a horizontal one by
// half its width.
static POINT ClipToBox(POINT p, POINT q, const BOX &box)
{
    const RECT r = box.GetBoundingRect();
    // At most one of the two steps moves p: after a vertical move x still equals q.x, so the
    // second adds 0. A slanted segment or p equal to q leaves p alone. With a height of 40, p
    // (100,100) and q (100,200) give (100,120).
    if (p.x == q.x)
        p.y += Sign(q.y - p.y) * (RectHeight(r) / 2);
    if (p.y == q.y)
        p.x += Sign(q.x - p.x) * (RectWidth(r) / 2);
    return p;
}

// Returns the clipped end without changing points; on false both outputs are left unset.
bool CONNECTION_LINE::ClipStartToBox(POINT &start, POINT &next) const
{
    if (points.size() < 2 || !fromBox)
        return false;
    next = points[1];
    start = ClipToBox(points[0], next, *fromBox);
    return true;
}

bool CONNECTION_LINE::ClipEndToBox(POINT &end, POINT &previous) const
{
    if (points.size() < 2 || !toBox)
        return false;
    previous = points[points.size() - 2];
    end = ClipToBox(points.back(), previous, *toBox);
    return true;
}

// ---- goto routes -------------------------------------------------------------

enum SIDE { SIDE_TOP = 0, SIDE_RIGHT = 1, SIDE_BOTTOM = 2, SIDE_LEFT = 3 };

// One bit for the side the line leaves by, or 0 without a direction. Any vertical difference wins
// over a horizontal one.
uint8_t CONNECTION_LINE::FirstSegmentSide() const
{
    if (points.size() < 2)
        return 0;
    const POINT p = points[0], q = points[1];
    if (q.y != p.y)
        return uint8_t(1u << (q.y < p.y ? SIDE_TOP : SIDE_BOTTOM));
    if (q.x != p.x)
        return uint8_t(1u << (q.x < p.x ? SIDE_LEFT : SIDE_RIGHT));
    return 0;
}

// Directions are mirrored against FirstSegmentSide, because the line arrives here: from (50,10)
// down to (50,40) it enters by the top, bit 0.
uint8_t CONNECTION_LINE::LastSegmentSide() const
{
    if (points.size() < 2)
        return 0;
    const POINT p = points[points.size() - 2], q = points.back();
    if (q.y != p.y)
        return uint8_t(1u << (q.y > p.y ? SIDE_TOP : SIDE_BOTTOM));
    if (q.x != p.x)
        return uint8_t(1u << (q.x > p.x ? SIDE_LEFT : SIDE_RIGHT));
    return 0;
}

uint8_t CONNECTION_LINE::SidesTakenAt(CONNECTION_LIST &list, const BOX *box, const CONNECTION_LINE *except)
{
    uint8_t sides = 0;
    for (CONNECTION_LINE *line : list.LinesStartingAt(box))
        if (line != except)
            sides |= line->FirstSegmentSide();
    for (CONNECTION_LINE *line : list.LinesEndingAt(box))
        if (line != except)
            sides |= line->LastSegmentSide();
    return sides;
}

uint8_t CONNECTION_LINE::GotoSidesIn(CONNECTION_LIST &list) const
{
    // Low four bits are the sides at toBox, high four those at fromBox. Top taken at toBox and
    // right at fromBox gives 0x21. Passing this keeps the line's old route from blocking its own
    // sides.
    return uint8_t(SidesTakenAt(list, toBox, this) | SidesTakenAt(list, fromBox, this) << 4);
}

// The first side of the order not in the used set (bit n for side n),
// else the first of the order.
static int ChooseSide(unsigned used, std::initializer_list<int> order)
{
    for (int side : order)
        if (!(used & (1u << side)))
            return side;
    return *order.begin();
}

// Uses the full box size plus half the box distance, measured from the centre, so the bend lies
// clear of the edge: width 80 and distance 23 give 11 + 80 = 91.
POINT CONNECTION_LINE::SideOffset(int side, const BOX &box, int d1, int d2)
{
    switch (side) {
    case SIDE_TOP: return {0, -(d2 / 2 + box.height)};
    case SIDE_RIGHT: return {d1 / 2 + box.width, 0};
    case SIDE_BOTTOM: return {0, d2 / 2 + box.height};
    default: return {-(d1 / 2 + box.width), 0};
    }
}

void CONNECTION_LINE::RouteGoto()
{
    auto *own = dynamic_cast<CONNECTION_LIST *>(GetList());
    if (!own || !fromBox || !toBox || attrs.IsManualRoute())
        return;
    DIAGRAM_MODEL *diagram = GetDiagram();
    RouteGoto(GotoSidesIn(diagram ? diagram->flowConnections : *own));
}

void CONNECTION_LINE::RouteGoto(uint8_t flowSides)
{
    auto *own = dynamic_cast<CONNECTION_LIST *>(GetList());
    if (!own || !fromBox || !toBox || attrs.IsManualRoute())
        return;
    SetDefaultCurve();
    DIAGRAM_MODEL *diagram = GetDiagram();
    const unsigned used = flowSides | GotoSidesIn(*own);
    const unsigned atTo = used & 0xF, atFrom = used >> 4;
    ResetRoute();
    const POINT from{fromBox->x, fromBox->y}, to{toBox->x, toBox->y};
    // Both bends start on their centres and are shifted at the end; boxes with the same centre
    // return early with this four-point route.
    points = {from, from, to, to};
    DropLabelLines();
    const int sx = Sign(to.x - from.x), sy = Sign(to.y - from.y);
    int fromSide, toSide;
    if (std::abs(to.x - from.x) < std::abs(to.y - from.y)) {
        if (sy == 0)
            return;
        fromSide = sy > 0 ? ChooseSide(atFrom, {1, 2, 3, 0}) : ChooseSide(atFrom, {3, 0, 1, 2});
        toSide = sy > 0 ? ChooseSide(atTo, {1, 0, 3, 2}) : ChooseSide(atTo, {3, 2, 1, 0});
    } else {
        if (sx == 0)
            return;
        // The facing sides come first. From (100,100) to (300,150) with free sides, width 80 and
        // distance 23, the bends land at (191,100) and (209,150).
        fromSide = sx > 0 ? ChooseSide(atFrom, {1, 0, 2, 3}) : ChooseSide(atFrom, {3, 2, 0, 1});
        toSide = sx > 0 ? ChooseSide(atTo, {3, 0, 2, 1}) : ChooseSide(atTo, {1, 2, 0, 3});
    }
    const int d1 = diagram ? diagram->settings.boxDistanceX : 23;
    const int d2 = diagram ? diagram->settings.boxDistanceY : 23;
    const POINT a = SideOffset(fromSide, *fromBox, d1, d2), b = SideOffset(toSide, *toBox, d1, d2);
    points[1] = {points[1].x + a.x, points[1].y + a.y};
    points[2] = {points[2].x + b.x, points[2].y + b.y};
}

// ---- curve points near the ends ---------------------------------------------

// Walks t from near the end until B(t) lies 8 to 16 units (the larger
// coordinate difference) from the end point; at most ten steps.
static POINT CurvePointNear(const POINT *c, bool atStart)
{
    const POINT end = atStart ? c[0] : c[3];
    const double away = atStart ? 1 : -1; // the direction away from the end
    double t = atStart ? 0.05 : 0.95, step = 0.05;
    POINT b{};
    for (int i = 0; i < 10; ++i) {
        b = BezierPoint(c, t);
        const int distance = std::max(std::abs(b.x - end.x), std::abs(b.y - end.y));
        // Too near moves t on by the step; too far halves the step and moves back, so 30 units at
        // t = 0.05 leads to t = 0.025.
        if (distance <= 16) {
            if (distance >= 8)
                break;
            t += away * step;
        } else {
            step = std::max(step / 2, 0.001);
            t -= away * step;
        }
    }
    // The last point computed, even if outside the band: a curve staying under 8 units away ends
    // at t = 0.5, its middle parameter.
    return b;
}

POINT CONNECTION_LINE::CurvePointNearStart() const
{
    return CurvePointNear(control, true);
}

POINT CONNECTION_LINE::CurvePointNearEnd() const
{
    return CurvePointNear(control, false);
}
