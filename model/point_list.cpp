/*
 * Holds a line's route as a list of points it owns, and cleans, measures, compares and draws it.
 * RemoveDuplicates and RemoveCollinear work in two stages: one walk marks points and DeleteMarked
 * then removes them, so the marking walk can compare neighbours that are still there. Deleting a
 * point also takes it off its list. The crossing bit in the flags travels with a copied route, and
 * KeepShorter looks at it before it looks at length.
 */
#include "point_list.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include <cmath>
#include <initializer_list>
#include <vector>

static ROUTE_POINT *AsPoint(LIST_LINK *link)
{
    return static_cast<ROUTE_POINT *>(link);
}

static bool SamePlace(const ROUTE_POINT *a, const ROUTE_POINT *b)
{
    return a->x == b->x && a->y == b->y;
}

POINT_LIST::~POINT_LIST()
{
    RemoveAll();
}

ROUTE_POINT *POINT_LIST::AddPoint(int x, int y)
{
    auto *point = new ROUTE_POINT(x, y);
    AddTail(point);
    return point;
}

void POINT_LIST::OffsetAll(int dx, int dy)
{
    for (ROUTE_POINT *point : Elements<ROUTE_POINT>(*this)) {
        point->x += dx;
        point->y += dy;
    }
}

void POINT_LIST::RemoveAll()
{
    // Only the crossing bit is cleared; the other bits of the flag byte survive.
    flags &= static_cast<uint8_t>(~CROSSES_BOX);
    // The loop ends because a deleted point unlinks itself, which makes the next one the head.
    while (LIST_LINK *first = GetHead())
        delete AsPoint(first);
    GoTo(0);
}

void POINT_LIST::CopyFrom(const POINT_LIST &other)
{
    // The crossing bit is replaced, not combined, so it describes the list copied last even when
    // points were already here.
    flags = (flags & ~CROSSES_BOX) | (other.flags & CROSSES_BOX);
    for (const ROUTE_POINT *point : Elements<ROUTE_POINT>(other))
        AddPoint(point->x, point->y);
}

void POINT_LIST::DeleteMarked()
{
    for (ROUTE_POINT *point : Elements<ROUTE_POINT>(*this))
        if (point->mark == 1)
            delete point;
}

void POINT_LIST::RemoveRepeatedPoints()
{
    const ROUTE_POINT *before = nullptr;
    for (ROUTE_POINT *point : Elements<ROUTE_POINT>(*this)) {
        // The comparison point stays on the last one kept, so three equal points in a row shrink
        // to one and no deleted point is read.
        if (before && SamePlace(point, before)) {
            delete point;
            continue;
        }
        before = point;
    }
}

void POINT_LIST::RemoveDuplicates(bool simplify)
{
    // Starting from the origin makes a first point at (0, 0) count as a repeat: (0,0) (5,0) (5,0)
    // (5,9) becomes (5,0) (5,9).
    const ROUTE_POINT origin(0, 0);
    const ROUTE_POINT *before = &origin;
    for (ROUTE_POINT *point : Elements<ROUTE_POINT>(*this)) {
        point->mark = SamePlace(point, before) ? 1 : 0;
        before = point;
    }
    DeleteMarked();
    if (simplify)
        RemoveCollinear();
}

static bool StrictlyBetween(int v, int a, int b)
{
    return (a < v && v < b) || (b < v && v < a);
}

int POINT_LIST::MarkMiddles(bool vertical)
{
    int marked = 0;
    for (ROUTE_POINT *point : Elements<ROUTE_POINT>(*this))
        point->mark = 0;
    // The window moves one link at a time and marked points still serve as its ends: x 0, 10, 20,
    // 30 on one horizontal leg marks 10 and 20.
    for (LIST_LINK *link = GetHead(); link && link->GetNext() && link->GetNext()->GetNext(); link = link->GetNext()) {
        const ROUTE_POINT *a = AsPoint(link);
        ROUTE_POINT *b = AsPoint(link->GetNext());
        const ROUTE_POINT *c = AsPoint(link->GetNext()->GetNext());
        // Being strictly between keeps the turning point where a route doubles back: of x 0, 20,
        // 10 the 20 stays.
        const bool onLeg = vertical ? (a->x == b->x && b->x == c->x && StrictlyBetween(b->y, a->y, c->y))
                                    : (a->y == b->y && b->y == c->y && StrictlyBetween(b->x, a->x, c->x));
        if (onLeg) {
            b->mark = 1;
            ++marked;
        }
    }
    return marked;
}

void POINT_LIST::RemoveCollinear()
{
    for (bool vertical : {true, false}) {
        // Tested before each pass, because the vertical pass may leave fewer than three points.
        if (GetCount() < 3)
            return;
        if (MarkMiddles(vertical))
            DeleteMarked();
    }
}

double POINT_LIST::Length() const
{
    double length = 0;
    const ROUTE_POINT *before = nullptr;
    for (const ROUTE_POINT *point : Elements<ROUTE_POINT>(*this)) {
        if (before)
            length += std::hypot(double(point->x - before->x), double(point->y - before->y));
        before = point;
    }
    return length;
}

int POINT_LIST::CompareLength(const POINT_LIST &other) const
{
    const double mine = Length(), theirs = other.Length();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void POINT_LIST::KeepShorter(const POINT_LIST &a, const POINT_LIST &b)
{
    const bool aCrosses = a.flags & CROSSES_BOX, bCrosses = b.flags & CROSSES_BOX;
    if (aCrosses != bCrosses)
        CopyFrom(aCrosses ? b : a);
    else
        CopyFrom(b.CompareLength(a) < 0 ? b : a);
}

void POINT_LIST::Draw(DeviceContext &dc, int mode)
{
    std::vector<POINT> points;
    for (const ROUTE_POINT *point : Elements<ROUTE_POINT>(*this))
        points.push_back({point->x, point->y});
    Pen pen(PS_DOT, 0, RGB(0, 0, 0));
    Pen *previous = dc.SelectObject(&pen);
    if (mode == 2) {
        if (points.size() >= 4)
            dc.PolyBezier(points.data(), 4);
    } else if (!points.empty()) {
        if (mode == 1)
            points.push_back(points.front());
        dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
    // The old pen goes back before the local one is destroyed, since GDI must not delete an object
    // still selected.
    dc.SelectObject(previous);
}
