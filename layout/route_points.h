// The points of one standard route, built in place (a route adds a handful)
// and then stored as the line's right-angled points, without a linked point
// list made and dropped for every line of every layout.
#pragma once
#include "platform/win_types.h"
#include <array>
#include <cstddef>
#include <vector>

class CONNECTION_LINE;

class ROUTE_POINTS {
public:
    void Add(int x, int y)
    {
        if (count < first.size())
            first[count] = {x, y};
        else
            more.push_back({x, y});
        ++count;
    }
    // The points become the line's points, each point at the place of the
    // point before it left out (as POINT_LIST::RemoveRepeatedPoints leaves
    // it out); withoutOrigin leaves out a first point at (0, 0) too (as
    // POINT_LIST::RemoveDuplicates(false) does).
    void StoreIn(CONNECTION_LINE &line, bool withoutOrigin = false) const;

private:
    POINT At(size_t i) const { return i < first.size() ? first[i] : more[i - first.size()]; }

    std::array<POINT, 16> first;
    std::vector<POINT> more; // past the first sixteen
    size_t count = 0;
};
