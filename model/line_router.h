// The obstacle primitives with which a connection line is routed again
// around the boxes in its way: segment tests through the box list's bucket
// grid, the search for a free vertical or horizontal lane, and the
// candidate routes built from them. A router is made for one line and one
// rerouting step; it reads the line's boxes, its start-fitted bit and its
// flag-byte bit 1, and the diagram's box spacings.
//
// A route is built point by point: a point inside the from-box empties the
// route first (the route starts again there), and after a point inside the
// to-box nothing more is added.
#pragma once
#include "platform/win_types.h"
#include <vector>

class BOX;
class BOX_LIST;
class CONNECTION_LINE;
class POINT_LIST;

class LINE_ROUTER {
public:
    // Which end boxes a segment test leaves out.
    enum EXCLUDE { EXCLUDE_FROM = 1, EXCLUDE_TO = 2, EXCLUDE_BOTH = 3 };
    // Sides of a slide: 0 left, 1 right, 2 up, 3 down.
    enum SIDE { SIDE_LEFT = 0, SIDE_RIGHT = 1, SIDE_UP = 2, SIDE_DOWN = 3 };

    explicit LINE_ROUTER(const CONNECTION_LINE &line);

    // Unites into rect the boxes the segment crosses; true when it grew.
    bool AvoidBoxes(POINT p1, POINT p2, RECT &rect, int exclude) const;
    // Whether the segment crosses a box at all.
    bool Blocked(POINT p1, POINT p2, int exclude) const;
    // A horizontal segment at a's y to b's x: true when it crosses a box,
    // with the rectangle of the boxes in the way above it (side up) or below
    // it (side down). Each search is made only for the side asked.
    bool HorizontalHit(POINT a, POINT b, int exclude, int side, RECT &rect) const;
    // A vertical segment at a's x to b's y, with the rectangle left (side
    // left) or right (side right) of it.
    bool VerticalHit(POINT a, POINT b, int exclude, int side, RECT &rect) const;
    // The point at p's y whose vertical lane to the target y is free.
    POINT SlideX(POINT p, int targetY, int side) const;
    // The point at p's x whose horizontal lane to the target x is free.
    POINT SlideY(POINT p, int targetX, int side) const;

    // Appends a point by the rule above.
    void Add(POINT_LIST &route, POINT p) const;
    // Whether a segment of the route crosses a box other than the line's
    // own two; sets or resets the route's crossing flag.
    bool Crosses(POINT_LIST &route) const;
    // From f through the bend b, the free way when there is one.
    void RouteViaPoint(POINT_LIST &route, POINT f, POINT b) const;
    // From f to t around the boxes in the way; true when the route is free.
    // The route's crossing flag is set for the whole route.
    bool RouteAroundTo(POINT_LIST &route, POINT f, POINT t) const;
    // An L from a to b when both legs are free, else around.
    void RouteL(POINT_LIST &route, POINT a, POINT b) const;
    // The signs of the differences from a to b.
    static POINT Direction(POINT a, POINT b);

    int hs = 23; // the diagram's box spacings
    int vs = 23;

private:
    // A candidate route while the router weighs it: an array of points,
    // since candidates are copied and dropped by the thousand in a layout.
    struct CANDIDATE {
        std::vector<POINT> points;
        bool crosses = false;
    };
    void Add(CANDIDATE &route, POINT p) const;
    void Crosses(CANDIDATE &route) const;
    // From s over a free horizontal lane above or below to t.
    void DetourStep(CANDIDATE &route, POINT s, POINT t, int side) const;
    // The better candidate: one that crosses no box over one that does, else
    // the shorter, the first on a tie.
    static CANDIDATE &Better(CANDIDATE &first, CANDIDATE &second);
    // The route takes the candidate's points and crossing flag.
    static void TakeRoute(POINT_LIST &route, const CANDIDATE &chosen);
    static CANDIDATE StartOf(const POINT_LIST &route);

    bool Inside(const RECT &r, POINT p) const;
    // Repeats the test of a segment moved beyond the rectangle found so far
    // while it finds more boxes: upwards (dir -1) or downwards (+1) for a
    // horizontal segment, leftwards or rightwards for a vertical one.
    void ClimbHorizontal(POINT a, POINT b, int exclude, RECT &rect, int dir) const;
    void ClimbVertical(POINT a, POINT b, int exclude, RECT &rect, int dir) const;
    void Widen(RECT &r) const;
    // An upper bound of the repetitions of a search: every step takes in at
    // least one more box.
    int StepLimit() const;

    BOX_LIST *boxes = nullptr; // the diagram's boxes; none: nothing is in the way
    const BOX *from = nullptr;
    const BOX *to = nullptr;
    RECT fromRect{};
    RECT toRect{};
    RECT startRect{}; // the box in which a route may start
    bool startFitted = false;
};
