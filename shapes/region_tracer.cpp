#include "region_tracer.h"
#include "outline_polygon.h"
#include "platform/gdi/region.h"

bool REGION_TRACER::Trace()
{
    points.clear();
    POINT start;
    if (!FindStart(&start))
        return false;
    points.reserve(256);
    points.push_back(start);
    probeX = start.x - 1;
    probeY = start.y;
    direction = 2;
    POINT next;
    while (Count() < CAPACITY - 1 && Step(&next) && !(next == start))
        points.push_back(next);
    points.push_back(start);
    return true;
}

bool REGION_TRACER::Skipped(LONG x, LONG y) const
{
    if (!skipList)
        return false;
    bool first = true;
    for (LIST_LINK *link = skipList->GetHead(); link; link = link->GetNext()) {
        if (!first && static_cast<OUTLINE_POLYGON *>(link)->HasVertex(x, y))
            return true;
        first = false;
    }
    return false;
}

// Rows from the bottom of the bounding box upward, each from left to right:
// the first region point that is no skipped vertex. The region's banded
// rectangles give the inside runs of each row directly.
bool REGION_TRACER::FindStart(POINT *start) const
{
    RECT box;
    if (region.GetRgnBox(&box) == ERROR || box.right <= box.left || box.bottom <= box.top)
        return false;
    const std::vector<RECT> &rects = region.Rects();
    const LONG lowest = singleRowFlag ? box.bottom - 1 : box.top;
    for (LONG y = box.bottom - 1; y >= lowest; --y) {
        for (const RECT &r : rects) {
            if (r.top > y)
                break;
            if (y >= r.bottom)
                continue;
            for (LONG x = r.left; x < r.right; ++x) {
                if (!Skipped(x, y)) {
                    *start = {x, y};
                    return true;
                }
            }
        }
    }
    return false;
}

// Directions 1 to 8: 1 and 2 down, 3 and 4 right, 5 and 6 up, 7 and 8 left.
bool REGION_TRACER::Step(POINT *next)
{
    int d = direction;
    bool inside = false;
    for (int i = 0; i < 7 && !inside; ++i) {
        switch (d) {
        case 1: case 2: ++probeY; break;
        case 3: case 4: ++probeX; break;
        case 5: case 6: --probeY; break;
        default: --probeX; break;
        }
        d = d == 8 ? 1 : d + 1;
        inside = region.PtInRegion(probeX, probeY);
    }
    if (!inside)
        return false;
    *next = {probeX, probeY};
    // Back off by the last move, so the probe lies outside again.
    switch (d) {
    case 1: case 8: ++probeX; d = 6; break;
    case 2: case 3: --probeY; d = 8; break;
    case 4: case 5: --probeX; d = 2; break;
    default: ++probeY; d = 4; break;
    }
    direction = d;
    return true;
}
