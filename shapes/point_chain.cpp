/*
 * Draws, shifts and thins a linked chain of points. Draw first copies the nodes into a vector
 * because PolyBezier needs them in one block; the other methods change or delete nodes in place.
 */
#include "point_chain.h"
#include "platform/gdi/device_context.h"
#include <vector>

void POINT_CHAIN::Draw(DeviceContext &dc, int mode) const
{
    std::vector<POINT> points;
    for (POINT_NODE *node : Elements<POINT_NODE>(*this))
        points.push_back({node->x, node->y});
    if (mode == 2) {
        // Exactly four points go on, so nodes past the fourth are dropped.
        points.resize(4);
        dc.PolyBezier(points.data(), 4);
        return;
    }
    if (points.empty())
        return;
    dc.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        dc.LineTo(points[i].x, points[i].y);
    if (mode == 1)
        dc.LineTo(points[0].x, points[0].y);
}

void POINT_CHAIN::OffsetAll(int dx, int dy)
{
    for (POINT_NODE *node : Elements<POINT_NODE>(*this)) {
        node->x += dx;
        node->y += dy;
    }
}

void POINT_CHAIN::RemoveRepeats()
{
    for (LIST_LINK *link = GetHead(); link;) {
        auto *node = static_cast<POINT_NODE *>(link);
        auto *next = static_cast<POINT_NODE *>(node->GetNext());
        if (next && next->x == node->x && next->y == node->y) {
            // Read before the delete, since the link goes away with the node.
            link = next->GetNext();
            delete next;
        } else {
            link = next;
        }
    }
}

void POINT_CHAIN::DeleteAll()
{
    while (LIST_LINK *head = GetHead())
        delete static_cast<POINT_NODE *>(head);
}
