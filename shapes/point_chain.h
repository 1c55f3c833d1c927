// The chain of points the shape editor collects while a figure is drawn,
// before they move into an AREA_POINTS.
#pragma once
#include "platform/linked_list.h"
#include "platform/win_types.h"

class DeviceContext;

struct POINT_NODE : LIST_LINK {
    POINT_NODE(LONG px, LONG py) : x(px), y(py) {}
    ~POINT_NODE() = default;
    LONG x;
    LONG y;
};

class POINT_CHAIN : public LINKED_LIST {
public:
    ~POINT_CHAIN() override { DeleteAll(); }

    // Mode 2: one Bezier through the first four nodes (missing nodes count
    // as (0, 0)); otherwise a polyline through the nodes, closed for mode 1.
    void Draw(DeviceContext &dc, int mode) const;
    void OffsetAll(int dx, int dy);
    // Every node whose successor has the same x and y loses that successor;
    // the walk goes on after the removed node.
    void RemoveRepeats();
    void DeleteAll();
};
