#include "route_points.h"
#include "model/connection_line.h"

void ROUTE_POINTS::StoreIn(CONNECTION_LINE &line, bool withoutOrigin) const
{
    line.points.clear();
    POINT before{};
    bool compare = withoutOrigin; // with the origin as the point before the first
    for (size_t i = 0; i < count; ++i) {
        const POINT p = At(i);
        if (!compare || p != before)
            line.points.push_back(p);
        before = p;
        compare = true;
    }
    line.DropLabelLines();
}
