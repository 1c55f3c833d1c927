// The start-shift and end-shift of a line whose box moved: the line is
// routed again from its new end.
// FIXME: the routing around the boxes in the way (bends kept, candidate
// routes compared) comes with the connection routing of the layout; until
// then an end that moved gets the plain right-angled join of the two box
// centres.
#include "box.h"
#include "connection_line.h"

void CONNECTION_LINE::ShiftStart(int dx, int dy)
{
    if (attrs.IsManualRoute() || points.empty())
        return;
    flags &= static_cast<uint8_t>(~STARTS_IN_TO);
    for (size_t i = 0; i < points.size() && i < 2; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    RerouteAround(dx, dy);
}

void CONNECTION_LINE::RerouteAround(int, int)
{
    if (attrs.IsManualRoute())
        return;
    flags |= STARTS_IN_TO;
    if (points.empty() || !fromBox || !toBox)
        return;
    const POINT from{fromBox->x, fromBox->y}, to{toBox->x, toBox->y};
    points = {from};
    if (to.x != from.x && to.y != from.y)
        points.push_back({to.x, from.y});
    points.push_back(to);
    DropLabelLines();
}
