// The point list of connection-line routes and their candidates, and of
// drag feedback. It owns its points.
#pragma once
#include "platform/linked_list.h"
#include "platform/win_types.h"
#include <cstddef>
#include <cstdint>

class DeviceContext;

struct ROUTE_POINT : LIST_LINK {
    ROUTE_POINT(int px = 0, int py = 0) : x(px), y(py) {}
    // Routing makes and drops route points by the hundred thousand: they
    // come from a pool of their own (fixed_pool.h).
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);
    int x, y;     // canvas units
    int mark = 0; // used by the clean-up walks
};

// Not an OBJ_LIST: its elements are route points, not diagram items.
class POINT_LIST : public LINKED_LIST {
public:
    static constexpr uint8_t CROSSES_BOX = 0x01; // bit 0 of the flag byte

    POINT_LIST() = default;
    ~POINT_LIST() override;

    ROUTE_POINT *AddPoint(int x, int y); // appends a new point
    ROUTE_POINT *Head() const { return static_cast<ROUTE_POINT *>(GetHead()); }

    void OffsetAll(int dx, int dy);
    // Deletes every point and resets the crossing flag.
    void RemoveAll();
    // Takes the other list's crossing flag and appends copies of its points.
    void CopyFrom(const POINT_LIST &other);
    // Deletes each point equal to the point before it.
    void RemoveRepeatedPoints();
    // Deletes a leading point at (0, 0) and each point equal to the one
    // before it; with simplify also the collinear middle points.
    void RemoveDuplicates(bool simplify);
    // Deletes the middle point of every three on one vertical leg, then of
    // every three on one horizontal leg.
    void RemoveCollinear();
    double Length() const;
    int CompareLength(const POINT_LIST &other) const; // -1, 0 or 1
    // Appends a copy of the route to keep: the one not crossing a box when
    // exactly one crosses, else the shorter, the first on a tie.
    void KeepShorter(const POINT_LIST &a, const POINT_LIST &b);
    // Dotted black outline: mode 2 one Bezier through the first four
    // points, 1 a closed polyline, other modes an open polyline.
    void Draw(DeviceContext &dc, int mode);

    uint8_t flags = 0;

private:
    void DeleteMarked();
    // Marks the middle of every three points on one leg; returns how many.
    int MarkMiddles(bool vertical);
};
