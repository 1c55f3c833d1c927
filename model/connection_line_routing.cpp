// Rerouting a line whose boxes moved: the routing pass's step for one
// line, the start-shift and end-shift that moves of a box call, and the
// choices between candidate routes around the boxes in the way. The routes
// are built by LINE_ROUTER; a route made by RouteAroundTo carries its
// crossing flag.
#include "box.h"
#include "box_list.h"
#include "box_node.h"
#include "connection_line.h"
#include "line_router.h"
#include "point_list.h"
#include "diagram_model.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

POINT CentreOf(const BOX *box)
{
    return {box->x, box->y};
}

POINT Moved(POINT p, SIZE d)
{
    return {p.x + d.cx, p.y + d.cy};
}

bool IsConstructHead(const BOX *box)
{
    return box->attributes.constructType == BOX_IF || box->attributes.constructType == BOX_CASE;
}

bool Crossing(const POINT_LIST &route)
{
    return route.flags & POINT_LIST::CROSSES_BOX;
}

// The first of two routes when it is not longer than the second.
const POINT_LIST &NotLonger(const POINT_LIST &first, const POINT_LIST &second)
{
    return first.CompareLength(second) <= 0 ? first : second;
}

// The choice after a move of one end, between the route around from the
// box centres (E), the route that keeps the line's start (P) and a third
// that keeps more of it (R): a crossing-free R first, then whichever of P
// and E crosses less; without crossings, P or E when the line climbs
// (climbs), else the shorter of R and P.
const POINT_LIST &ChooseKept(const POINT_LIST &e, const POINT_LIST &p, const POINT_LIST &r, bool climbs)
{
    if (Crossing(p) || Crossing(r)) {
        if (!Crossing(r))
            return r;
        if (Crossing(p))
            return Crossing(e) ? p : e;
        return NotLonger(p, e);
    }
    if (climbs)
        return Crossing(e) || p.CompareLength(e) <= 0 ? p : e;
    return NotLonger(r, p);
}

// A route that crosses no box wins; else the shorter, the preferred one
// on a tie.
const POINT_LIST &ChooseFree(const POINT_LIST &other, const POINT_LIST &preferred)
{
    if (Crossing(other) != Crossing(preferred))
        return Crossing(other) ? preferred : other;
    return NotLonger(preferred, other);
}

} // namespace

// The line's geometry from a finished route, without repeated points.
static void Store(CONNECTION_LINE &line, POINT_LIST &route)
{
    route.RemoveRepeatedPoints();
    line.SetPoints(route, LINE_RIGHT_ANGLED);
}

// The points before the first one at the bend (the first point alone when
// the bend is no longer on the line), the start of a route that keeps them.
static void AddPointsBefore(const CONNECTION_LINE &line, const LINE_ROUTER &router, POINT_LIST &route, POINT bend)
{
    const auto at = std::find(line.points.begin(), line.points.end(), bend);
    const auto end = at != line.points.end() ? at : line.points.begin() + 1;
    for (auto p = line.points.begin(); p != end; ++p)
        router.Add(route, *p);
}

// The points after the first one at the bend (the last point when the bend
// is not on the line).
static void AddPointsAfter(const CONNECTION_LINE &line, const LINE_ROUTER &router, POINT_LIST &route, POINT bend)
{
    const auto at = std::find(line.points.begin(), line.points.end(), bend);
    const auto begin = at != line.points.end() ? at + 1 : line.points.end() - 1;
    for (auto p = begin; p != line.points.end(); ++p)
        router.Add(route, *p);
}

void CONNECTION_LINE::Reroute()
{
    if (!fromBox || !toBox)
        return;
    if (!attrs.HasPassMark()) {
        // A line into the box after a construct that now runs through a box.
        if (!IsConstructHead(fromBox) || !toBox->TestParentKind())
            return;
        DIAGRAM_MODEL *diagram = GetDiagram();
        if (diagram && diagram->PolylineHitsBoxes(*this))
            RerouteToContinuation(0, 0);
        return;
    }
    if (points.empty() || attrs.IsManualRoute())
        return;
    // control[0] and control[3] hold where the ends were when last routed.
    const SIZE fromMove{fromBox->x - control[0].x, fromBox->y - control[0].y};
    const SIZE toMove{toBox->x - control[3].x, toBox->y - control[3].y};
    if (fromMove == SIZE{} && toMove == SIZE{}) {
        attrs.SetPassMark(false);
        return;
    }
    // A start fitted to its box's shape without recorded bends has nothing
    // to route through: it is routed as any other line.
    if (HasRecordedBends()) {
        if (fromMove == SIZE{} || toMove == SIZE{}) {
            if (fromMove != SIZE{})
                RerouteViaBends();
            if (toMove != SIZE{})
                RerouteAround(toMove.cx, toMove.cy);
        } else if (fromMove == toMove || fromBox->laneRow >= 0) {
            OffsetBy(fromMove.cx, fromMove.cy);
        } else {
            attrs.SetStartFitted(false);
            RerouteAround(fromMove.cx, fromMove.cy);
            attrs.SetStartFitted(true);
        }
        return;
    }
    if (!IsConstructHead(fromBox) && toBox->TestParentKind())
        RerouteToContinuation(fromMove.cx, fromMove.cy);
    else
        RerouteAround(fromMove.cx, fromMove.cy);
}

void CONNECTION_LINE::ShiftStart(int dx, int dy)
{
    if (attrs.IsManualRoute() || points.empty())
        return;
    if (HasRecordedBends()) {
        flags &= static_cast<uint8_t>(~STARTS_IN_TO);
        RerouteViaBends();
        return;
    }
    for (size_t i = 0; i < points.size() && i < 2; ++i)
        points[i] = Moved(points[i], {dx, dy});
    // The start already stands where the from-box now is.
    RerouteAround(0, 0);
}

void CONNECTION_LINE::RerouteAround(int dx, int dy)
{
    if (attrs.IsManualRoute())
        return;
    flags |= STARTS_IN_TO;
    if (points.empty() || !fromBox || !toBox)
        return;
    if (HasRecordedBends()) {
        RerouteKeepingBends();
        return;
    }
    if (fromBox == toBox) {
        RouteSelfLoop();
        return;
    }
    const POINT f = CentreOf(fromBox), t = CentreOf(toBox);
    RECT common;
    const RECT fr = fromBox->GetBoundingRect(), tr = toBox->GetBoundingRect();
    if (IntersectRect(&common, &fr, &tr)) {
        points = {f, t};
        DropLabelLines();
        return;
    }
    const LINE_ROUTER router(*this);
    POINT_LIST a, b;
    router.RouteAroundTo(a, f, t);
    // The second route starts at the old start, moved, and keeps its first
    // segment when that still heads the way the to-box lies; a branch child
    // takes the route from the centre twice. A route from the centre is
    // the first one again: the router gives the same route for the same
    // ends, so the choice is between a route and itself.
    const POINT p0 = Moved(points[0], {dx, dy});
    const POINT p1 = points.size() > 1 ? Moved(points[1], {dx, dy}) : p0;
    const bool keepsStart = !toBox->attributes.IsBranchChild() && points.size() > 1 &&
                            LINE_ROUTER::Direction(p0, p1).y == LINE_ROUTER::Direction(p0, t).y;
    if (!keepsStart && (toBox->attributes.IsBranchChild() || p0 == f)) {
        Store(*this, a);
        return;
    }
    if (keepsStart) {
        router.Add(b, p0);
        router.RouteAroundTo(b, p1, t);
    } else {
        router.RouteAroundTo(b, p0, t);
    }
    POINT_LIST route;
    route.CopyFrom(ChooseFree(a, b));
    Store(*this, route);
}

void CONNECTION_LINE::RerouteViaBends()
{
    flags &= static_cast<uint8_t>(~STARTS_IN_TO);
    if (points.empty() || !fromBox || !toBox)
        return;
    const LINE_ROUTER router(*this);
    POINT_LIST viaA, viaB;
    for (auto [route, bend] : {std::pair{&viaA, bendA}, std::pair{&viaB, bendB}}) {
        router.RouteViaPoint(*route, CentreOf(fromBox), bend);
        AddPointsAfter(*this, router, *route, bend);
        route->RemoveRepeatedPoints();
        router.Crosses(*route);
    }
    POINT_LIST route;
    route.CopyFrom(ChooseFree(viaB, viaA));
    Store(*this, route);
}

void CONNECTION_LINE::RerouteKeepingBends()
{
    if (points.empty() || !fromBox || !toBox)
        return;
    const LINE_ROUTER router(*this);
    const POINT t = CentreOf(toBox);
    POINT_LIST e, p, r;
    router.RouteAroundTo(e, CentreOf(fromBox), t);
    AddPointsBefore(*this, router, p, bendA);
    router.RouteAroundTo(p, bendA, t);
    AddPointsBefore(*this, router, r, bendB);
    router.RouteAroundTo(r, bendB, t);
    POINT_LIST route;
    route.CopyFrom(ChooseKept(e, p, r, t.y < bendA.y));
    Store(*this, route);
}

void CONNECTION_LINE::RerouteToContinuation(int dx, int dy)
{
    flags |= STARTS_IN_TO;
    if (points.empty() || !fromBox || !toBox)
        return;
    const LINE_ROUTER router(*this);
    const POINT t = CentreOf(toBox);
    // The to-box's own move since the line was last routed.
    const SIZE toMove = control[3] == POINT{-1, -1} ? SIZE{} : SIZE{t.x - control[3].x, t.y - control[3].y};
    const POINT p0 = Moved(points[0], {dx, dy});
    const POINT p1 = points.size() > 1 ? Moved(points[1], {dx, dy}) : p0;
    const bool keepsStart =
        points.size() > 1 && LINE_ROUTER::Direction(p0, p1).y == LINE_ROUTER::Direction(p0, t).y;
    const POINT start = keepsStart ? p1 : p0;
    const POINT approach = Moved(points[points.size() > 1 ? points.size() - 2 : 0], toMove);

    POINT_LIST e, p, s;
    router.RouteAroundTo(e, CentreOf(fromBox), t);
    router.Add(p, p0);
    router.RouteAroundTo(p, start, t);
    router.Add(s, p0);
    router.RouteL(s, start, approach);
    router.Add(s, t);
    router.Crosses(s);
    POINT_LIST route;
    route.CopyFrom(ChooseKept(e, p, s, approach.y < start.y));
    Store(*this, route);
}

// The loop above the box's top left corner.
void CONNECTION_LINE::RouteSelfLoop()
{
    if (!fromBox)
        return;
    const LINE_ROUTER router(*this);
    const RECT r = fromBox->GetBoundingRect();
    const POINT c = CentreOf(fromBox);
    const int left = r.left - router.hs / 2 - 1, top = r.top - router.vs / 2 - 1;
    points = {c, {left, c.y}, {left, top}, {c.x, top}, c};
    DropLabelLines();
}
