// The polygons traced around a joined area's region (the outer outline
// first, then the holes), drawn for crisp outlines on paper.
#pragma once
#include "platform/cached_array.h"
#include "platform/linked_list.h"
#include "platform/win_types.h"
#include <vector>

class OUTLINE_POLYGON : public LIST_LINK {
public:
    OUTLINE_POLYGON(const POINT *pts, int count) : points(pts, pts + count) {}
    explicit OUTLINE_POLYGON(std::vector<POINT> pts) : points(std::move(pts)) {}
    ~OUTLINE_POLYGON() = default;

    int Count() const { return static_cast<int>(points.size()); }
    bool HasVertex(LONG x, LONG y) const;

    std::vector<POINT> points; // the last point repeats the first
};

class OUTLINE_POLYGON_LIST : public LINKED_LIST {
public:
    ~OUTLINE_POLYGON_LIST() override { DeleteAll(); }
    OUTLINE_POLYGON *const *GetArray() { return array.Get(*this); }
    void DeleteAll();
    // Drops polygons of fewer than 4 points, the inner points of straight
    // runs and regular stair steps.
    void Tidy();

private:
    CACHED_ARRAY<OUTLINE_POLYGON> array;
};

// The thinning of one polygon, exposed for tests: points inside straight
// horizontal or vertical runs go, then regular stair steps are flattened.
std::vector<POINT> DropStraightRuns(const std::vector<POINT> &pts);
std::vector<POINT> FlattenStairs(const std::vector<POINT> &pts);
