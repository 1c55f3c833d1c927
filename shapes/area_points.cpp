/*
 * Converts an area's points between the vector kept here, the linked chain used while editing, and
 * the archive. Filling from a chain or nodes replaces the points but leaves the attributes, so the
 * caller sets the drawing mode separately.
 */
#include "area_points.h"
#include "point_chain.h"
#include "platform/archive.h"

void AREA_ATTRS::Load(Archive &ar)
{
    ar >> color >> extra[0] >> extra[1] >> extra[2] >> style >> words[0] >> words[1];
}

void AREA_ATTRS::Store(Archive &ar) const
{
    // The order and widths must match Load, since the fields carry no tags.
    ar << color << extra[0] << extra[1] << extra[2] << style << words[0] << words[1];
}

AREA_POINTS::AREA_POINTS(std::vector<POINT> pts, int mode) : points(std::move(pts))
{
    attributes.SetMode(mode);
}

void AREA_POINTS::SetCount(int n)
{
    points.clear();
    // Testing before the cast keeps a negative n from becoming a huge size.
    if (n >= 1)
        points.assign(static_cast<size_t>(n), POINT{});
}

void AREA_POINTS::SetFromChain(const POINT_CHAIN &chain)
{
    points.clear();
    for (POINT_NODE *node : Elements<POINT_NODE>(chain))
        points.push_back({node->x, node->y});
}

void AREA_POINTS::FillChain(POINT_CHAIN &chain) const
{
    chain.DeleteAll();
    for (const POINT &p : points)
        chain.AddTail(new POINT_NODE(p.x, p.y));
}

void AREA_POINTS::SetFromNodes(POINT_NODE *first, bool del)
{
    points.clear();
    for (POINT_NODE *node = first; node;) {
        points.push_back({node->x, node->y});
        // The successor is read before the node is deleted; with del, the caller's first pointer
        // is dangling afterwards.
        POINT_NODE *next = static_cast<POINT_NODE *>(node->GetNext());
        if (del)
            delete node;
        node = next;
    }
}

void AREA_POINTS::Load(Archive &ar)
{
    attributes.Load(ar);
    // Each point takes 8 bytes, two int32 values.
    const int32_t n = ar.ReadElementCount(8);
    points.assign(static_cast<size_t>(n), POINT{});
    for (POINT &p : points)
        ar >> p.x >> p.y;
}

void AREA_POINTS::Store(Archive &ar) const
{
    attributes.Store(ar);
    ar << static_cast<int32_t>(points.size());
    for (const POINT &p : points)
        ar << p.x << p.y;
}
