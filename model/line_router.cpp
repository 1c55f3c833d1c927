/*
 * Finds ways for a connection line past the boxes between its ends. Hit tests gather the blocking
 * boxes into one rectangle, the slides move a lane aside to its widened edges, and the route
 * builders join the lanes into points. A free way is written straight into the POINT_LIST;
 * otherwise candidates for both sides are built on copies, and the winner replaces the list's
 * contents. A slide can stop on a lane that is still blocked, so a candidate is tested as a whole
 * before it is compared.
 */
#include "line_router.h"
#include "box.h"
#include "box_list.h"
#include "connection_line.h"
#include "point_list.h"
#include "diagram_model.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Spacings from a damaged settings record keep the searches in range.
int Spacing(int32_t value)
{
    return std::clamp<int32_t>(value, 0, 1000000);
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// Without a diagram boxes stays null and hs and vs keep their default of 23. An end without a box
// keeps a zero rectangle, which contains no point.
LINE_ROUTER::LINE_ROUTER(const CONNECTION_LINE &line)
    : from(line.GetFromBox()), to(line.GetToBox()), startFitted(line.attrs.IsStartFitted())
{
    if (DIAGRAM_MODEL *diagram = line.GetDiagram()) {
        boxes = diagram;
        hs = Spacing(diagram->settings.boxDistanceX);
        vs = Spacing(diagram->settings.boxDistanceY);
    }
    if (from)
        fromRect = from->GetBoundingRect();
    if (to)
        toRect = to->GetBoundingRect();
    startRect = (line.flags & CONNECTION_LINE::STARTS_IN_TO) ? toRect : fromRect;
}

bool LINE_ROUTER::Inside(const RECT &r, POINT p) const
{
    // PtInRect counts the left and top edges as inside, the right and bottom edges as outside: a
    // point at x 100 has left a box that spans 0 to 100.
    return PtInRect(&r, p);
}

int LINE_ROUTER::StepLimit() const
{
    return boxes ? boxes->GetArrayCount() + 1 : 1;
}

bool LINE_ROUTER::AvoidBoxes(POINT p1, POINT p2, RECT &rect, int exclude) const
{
    if (!boxes)
        return false;
    return boxes->AvoidBoxes(p1, p2, rect, (exclude & EXCLUDE_FROM) ? from : nullptr,
                             (exclude & EXCLUDE_TO) ? to : nullptr);
}

bool LINE_ROUTER::Blocked(POINT p1, POINT p2, int exclude) const
{
    RECT rect{};
    return AvoidBoxes(p1, p2, rect, exclude);
}

// Runs after the climb, which needs the true box edges. The halves are whole numbers: with a
// spacing of 23 a left edge at 100 becomes a lane at 89.
void LINE_ROUTER::Widen(RECT &r) const
{
    r.left -= hs / 2;
    r.right += hs / 2;
    r.top -= vs / 2;
    r.bottom += vs / 2;
}

// AvoidBoxes unites further boxes into rect, so y is worked out anew on each pass. With vs 23 and
// a top of 100 the first lane upwards is 89; if it meets a box whose top is 60, the next is 49.
void LINE_ROUTER::ClimbHorizontal(POINT a, POINT b, int exclude, RECT &rect, int dir) const
{
    for (int step = StepLimit(); step > 0; --step) {
        const int y = dir < 0 ? rect.top - vs / 2 : rect.bottom + vs / 2;
        const int nearX = b.x > a.x ? rect.left : rect.right;
        if (!AvoidBoxes({nearX, y}, {b.x, y}, rect, exclude))
            return;
    }
}

void LINE_ROUTER::ClimbVertical(POINT a, POINT b, int exclude, RECT &rect, int dir) const
{
    for (int step = StepLimit(); step > 0; --step) {
        const int x = dir < 0 ? rect.left - hs / 2 : rect.right + hs / 2;
        const int nearY = b.y < a.y ? rect.bottom : rect.top;
        if (!AvoidBoxes({x, nearY}, {x, b.y}, rect, exclude))
            return;
    }
}

bool LINE_ROUTER::HorizontalHit(POINT a, POINT b, int exclude, int side, RECT &rect) const
{
    rect = {};
    if (!AvoidBoxes(a, {b.x, a.y}, rect, exclude))
        return false;
    ClimbHorizontal(a, b, exclude, rect, side == SIDE_UP ? -1 : 1);
    Widen(rect);
    return true;
}

bool LINE_ROUTER::VerticalHit(POINT a, POINT b, int exclude, int side, RECT &rect) const
{
    rect = {};
    if (!AvoidBoxes(a, {a.x, b.y}, rect, exclude))
        return false;
    ClimbVertical(a, b, exclude, rect, side == SIDE_LEFT ? -1 : 1);
    Widen(rect);
    return true;
}

// Each step must leave the boxes found behind; a step that makes no
// progress (spacings of 0) ends the search where it is.
POINT LINE_ROUTER::SlideX(POINT p, int targetY, int side) const
{
    int x = p.x;
    for (int step = StepLimit(); step > 0; --step) {
        RECT hit;
        if (!VerticalHit({x, p.y}, {x, targetY}, EXCLUDE_BOTH, side, hit))
            break;
        const int next = side == SIDE_LEFT ? hit.left : hit.right;
        if (side == SIDE_LEFT ? next >= x : next <= x)
            break;
        x = next;
    }
    return {x, p.y};
}

POINT LINE_ROUTER::SlideY(POINT p, int targetX, int side) const
{
    int y = p.y;
    for (int step = StepLimit(); step > 0; --step) {
        RECT hit;
        if (!HorizontalHit({p.x, y}, {targetX, y}, EXCLUDE_BOTH, side, hit))
            break;
        const int next = side == SIDE_UP ? hit.top : hit.bottom;
        if (side == SIDE_UP ? next >= y : next <= y)
            break;
        y = next;
    }
    return {p.x, y};
}

void LINE_ROUTER::Add(POINT_LIST &route, POINT p) const
{
    // The point before p is tested, so the first point inside the to-box is still added and later
    // ones are dropped. This comes before the from-box test, so that a route that has ended is not
    // emptied and started again.
    if (const auto *last = static_cast<const ROUTE_POINT *>(route.GetTail()))
        if (to && Inside(toRect, {last->x, last->y}))
            return;
    if (from && Inside(fromRect, p))
        route.RemoveAll();
    route.AddPoint(p.x, p.y);
}

bool LINE_ROUTER::Crosses(POINT_LIST &route) const
{
    if (!boxes) {
        route.flags &= static_cast<uint8_t>(~POINT_LIST::CROSSES_BOX);
        return false;
    }
    return boxes->LineHitsBoxes(&route, from, to);
}

POINT LINE_ROUTER::Direction(POINT a, POINT b)
{
    return {Sign(b.x - a.x), Sign(b.y - a.y)};
}

// ---- candidates ---------------------------------------------------------------

void LINE_ROUTER::Add(CANDIDATE &route, POINT p) const
{
    if (!route.points.empty() && to && Inside(toRect, route.points.back()))
        return;
    if (from && Inside(fromRect, p))
        route.points.clear();
    route.points.push_back(p);
}

void LINE_ROUTER::Crosses(CANDIDATE &route) const
{
    route.crosses = boxes && boxes->LineHitsBoxes(std::span<const POINT>(route.points), from, to);
}

// Summed in order, as POINT_LIST::Length sums, so that a tie stays a tie.
static double LengthOf(const std::vector<POINT> &points)
{
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(double(points[i].x - points[i - 1].x), double(points[i].y - points[i - 1].y));
    return length;
}

LINE_ROUTER::CANDIDATE &LINE_ROUTER::Better(CANDIDATE &first, CANDIDATE &second)
{
    if (first.crosses != second.crosses)
        return first.crosses ? second : first;
    // Only a strictly shorter second wins, so callers put left before right and up before down.
    return LengthOf(second.points) < LengthOf(first.points) ? second : first;
}

void LINE_ROUTER::TakeRoute(POINT_LIST &route, const CANDIDATE &chosen)
{
    // The candidate already holds the route's earlier points from StartOf, so the list is emptied
    // first. AddPoint is called directly because Add's rule was applied while the candidate grew.
    route.RemoveAll();
    if (chosen.crosses)
        route.flags |= POINT_LIST::CROSSES_BOX;
    for (const POINT &p : chosen.points)
        route.AddPoint(p.x, p.y);
}

LINE_ROUTER::CANDIDATE LINE_ROUTER::StartOf(const POINT_LIST &route)
{
    CANDIDATE start;
    for (const ROUTE_POINT *p = route.Head(); p; p = static_cast<const ROUTE_POINT *>(p->GetNext()))
        start.points.push_back({p->x, p->y});
    return start;
}

// ---- routes -------------------------------------------------------------------

void LINE_ROUTER::RouteViaPoint(POINT_LIST &route, POINT f, POINT b) const
{
    // The plain way runs level to b.x and then straight to b. Here a leg through the to-box counts
    // as blocked, while the slides below leave out both end boxes.
    const POINT corner{b.x, f.y};
    if (!Blocked(f, corner, EXCLUDE_FROM) && !Blocked(corner, b, EXCLUDE_FROM)) {
        Add(route, f);
        Add(route, corner);
        if (f.y != b.y)
            Add(route, b);
        return;
    }
    const CANDIDATE start = StartOf(route);
    CANDIDATE candidates[2];
    // The side's value, 0 or 1, is also the candidate's index. With f (150, 0), b (150, 300), hs
    // 23 and a box from 100 to 200 both ways, left goes by x 89 and right by x 211; both are 422
    // long, so left is taken.
    for (int side : {SIDE_LEFT, SIDE_RIGHT}) {
        CANDIDATE &c = candidates[side];
        c = start;
        Add(c, f);
        const POINT s = SlideX(f, b.y, side);
        Add(c, s);
        if (s != b) {
            // This lane gives way downwards only, so b is reached from below when its own level is
            // blocked.
            const POINT u = SlideY({s.x, b.y}, b.x, SIDE_DOWN);
            Add(c, u);
            if (u != b) {
                const POINT w{b.x, u.y};
                Add(c, w);
                if (w != b)
                    Add(c, b);
            }
        }
        Crosses(c);
    }
    TakeRoute(route, Better(candidates[0], candidates[1]));
}

bool LINE_ROUTER::RouteAroundTo(POINT_LIST &route, POINT f, POINT t) const
{
    const POINT corner{t.x, f.y};
    if (!Blocked(f, corner, EXCLUDE_BOTH) && !Blocked(corner, t, EXCLUDE_BOTH)) {
        Add(route, f);
        // A fitted start may move up or down within its box to t's level. In a start box from y 0
        // to 60, f at y 20 and t at y 40 give a drop at y 40; the route ends there and t is not
        // added.
        const POINT drop{f.x, t.y};
        if (startFitted && Inside(startRect, drop)) {
            Add(route, drop);
        } else {
            Add(route, corner);
            if (!Inside(startRect, corner))
                Add(route, t);
        }
        return !Crosses(route);
    }
    const CANDIDATE start = StartOf(route);
    CANDIDATE candidates[2];
    for (int side : {SIDE_LEFT, SIDE_RIGHT}) {
        CANDIDATE &c = candidates[side];
        c = start;
        Add(c, f);
        const POINT s = SlideX(f, t.y, side);
        Add(c, s);
        if (Inside(startRect, s)) {
            Crosses(c);
            continue;
        }
        CANDIDATE variants[2] = {c, c};
        for (int v = 0; v < 2; ++v) {
            // The slide to s tested the vertical lane only as far as t.y, and a lane moved up or
            // down adds stretches beyond that, so the crossing test has to run over all the points
            // afterwards.
            DetourStep(variants[v], s, t, v == 0 ? SIDE_UP : SIDE_DOWN);
            Crosses(variants[v]);
        }
        c = std::move(Better(variants[0], variants[1]));
    }
    // The winner carries its crossing flag.
    const CANDIDATE &chosen = Better(candidates[0], candidates[1]);
    TakeRoute(route, chosen);
    return !chosen.crosses;
}

void LINE_ROUTER::DetourStep(CANDIDATE &route, POINT s, POINT t, int side) const
{
    // If the lane at t's level is free, u.y is t.y and the second point is t itself; the repeated
    // t is dropped in the to-box and adds no length elsewhere.
    const POINT u = SlideY({s.x, t.y}, t.x, side);
    Add(route, {s.x, u.y});
    Add(route, {t.x, u.y});
    Add(route, t);
}

// The corner is part of the L: a right-angled line never takes a slanted
// step.
void LINE_ROUTER::RouteL(POINT_LIST &route, POINT a, POINT b) const
{
    const POINT corner{b.x, a.y};
    if (!Blocked(a, corner, EXCLUDE_BOTH) && !Blocked(corner, b, EXCLUDE_BOTH)) {
        Add(route, a);
        Add(route, corner);
        Add(route, b);
        return;
    }
    // RouteAroundTo tests the same two legs with the same exclusions, so it goes straight on to
    // the detours.
    RouteAroundTo(route, a, b);
}
