// Follows the boundary of a region pixel by pixel into a closed polygon,
// starting at the leftmost point of its lowest row (of every row, upward,
// when it looks for holes).
#pragma once
#include "platform/win_types.h"
#include <vector>

class Region;
class OUTLINE_POLYGON_LIST;

class REGION_TRACER {
public:
    // An outline never holds more points than this, the closing one included;
    // a longer boundary is closed early.
    static constexpr int CAPACITY = 32000;

    // singleRow: look for the start in the bottom row only. skip: start
    // points must not be vertices of these polygons (the first, the outer
    // outline, excepted).
    REGION_TRACER(const Region &rgn, bool singleRow, const OUTLINE_POLYGON_LIST *skip = nullptr)
        : region(rgn), singleRowFlag(singleRow), skipList(skip) {}

    // True when a start point was found and the outline traced into Points().
    bool Trace();
    bool FindStart(POINT *start) const;
    // Moves the probe around the last outline point to the next one; false
    // when no neighbour lies in the region.
    bool Step(POINT *next);

    const std::vector<POINT> &Points() const { return points; }
    int Count() const { return static_cast<int>(points.size()); }

private:
    bool Skipped(LONG x, LONG y) const;

    const Region &region;
    bool singleRowFlag;
    const OUTLINE_POLYGON_LIST *skipList;
    std::vector<POINT> points;
    LONG probeX = 0;
    LONG probeY = 0;
    int direction = 2;
};
