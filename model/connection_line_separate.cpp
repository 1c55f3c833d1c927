// Lines that enter or leave one box on the same track are spread apart by
// the line spacings, as far as the box's width or height allows. The moved
// segment takes along the points that continue it straight, so that the
// line keeps its right angles.
#include "box.h"
#include "connection_line.h"
#include "connection_list.h"
#include "diagram_model.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

namespace {

struct SEGMENT {
    POINT inner; // the point away from the box
    POINT end;   // the point at the box
};

// Both segments vertical, less than hl / 2 apart and ending at one y; or
// both horizontal, less than vl / 2 apart and ending at one x.
bool Coincide(const SEGMENT &a, const SEGMENT &b, bool vertical, int hl, int vl)
{
    if (vertical)
        return b.inner.x == b.end.x && std::abs(a.end.x - b.end.x) < hl / 2 && a.end.y == b.end.y;
    return b.inner.y == b.end.y && std::abs(a.end.y - b.end.y) < vl / 2 && a.end.x == b.end.x;
}

SEGMENT LastSegment(const CONNECTION_LINE &line)
{
    return {line.points[line.points.size() - 2], line.points.back()};
}

SEGMENT FirstSegment(const CONNECTION_LINE &line)
{
    return {line.points[1], line.points[0]};
}

// Lines whose points the layout holds relative to their boxes (manual
// routes) take no part.
bool Separable(const CONNECTION_LINE &line)
{
    return line.points.size() >= 2 && !line.attrs.IsManualRoute();
}

// The total move of the line's segment at the box: hl to the right for a
// vertical one, vl down for a horizontal one, for each other line on its
// track, as long as the moved end stays inside the box.
SIZE Spread(const CONNECTION_LINE &line, const SEGMENT &own, std::span<CONNECTION_LINE *const> others,
            SEGMENT (*segmentOf)(const CONNECTION_LINE &), const BOX &box)
{
    const DIAGRAM_MODEL *diagram = line.GetDiagram();
    const int hl = diagram ? diagram->settings.lineDistanceX : DIAGRAM_SETTINGS{}.lineDistanceX;
    const int vl = diagram ? diagram->settings.lineDistanceY : DIAGRAM_SETTINGS{}.lineDistanceY;
    const bool vertical = own.inner.x == own.end.x;
    if (!vertical && own.inner.y != own.end.y)
        return {};
    const RECT r = box.GetBoundingRect();
    SIZE total{};
    for (const CONNECTION_LINE *other : others) {
        if (other == &line || !Separable(*other) || !Coincide(own, segmentOf(*other), vertical, hl, vl))
            continue;
        const SIZE next = vertical ? SIZE{total.cx + hl, 0} : SIZE{0, total.cy + vl};
        if (PtInRect(&r, {own.end.x + next.cx, own.end.y + next.cy}))
            total = next;
    }
    return total;
}

// Moves the segment at the box with the points that continue it in a
// straight line, so that the line keeps its right angles: first the point
// at the box, then its neighbours as long as they stay on the segment's
// track.
template <class It>
void MoveStraightRun(It atBox, It end, SIZE d)
{
    const bool vertical = d.cy == 0;
    const POINT track = *atBox;
    for (It p = atBox; p != end && (vertical ? p->x == track.x : p->y == track.y); ++p) {
        p->x += d.cx;
        p->y += d.cy;
    }
}

CONNECTION_LIST *ListOrOwn(CONNECTION_LIST *list, const CONNECTION_LINE &line)
{
    return list ? list : dynamic_cast<CONNECTION_LIST *>(line.GetList());
}

} // namespace

void CONNECTION_LINE::SeparateEnd(CONNECTION_LIST *list)
{
    CONNECTION_LIST *lines = ListOrOwn(list, *this);
    if (!toBox || !lines || !Separable(*this))
        return;
    const SIZE total = Spread(*this, LastSegment(*this), lines->LinesEndingAt(toBox), LastSegment, *toBox);
    if (total == SIZE{})
        return;
    MoveStraightRun(points.rbegin(), points.rend(), total);
    DropLabelLines();
}

void CONNECTION_LINE::SeparateStart(CONNECTION_LIST *list)
{
    CONNECTION_LIST *lines = ListOrOwn(list, *this);
    if (!fromBox || !lines || !Separable(*this))
        return;
    const SIZE total = Spread(*this, FirstSegment(*this), lines->LinesStartingAt(fromBox), FirstSegment, *fromBox);
    if (total == SIZE{})
        return;
    MoveStraightRun(points.begin(), points.end(), total);
    DropLabelLines();
}
