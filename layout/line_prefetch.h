// What the walks over a list's lines fetch of a line ahead of its turn
// (PrefetchedPairWalk): the objects the visit reads beside the line itself.
#pragma once
#include "model/box.h"
#include "model/connection_line.h"
#include "model/prefetched_pair_walk.h"

namespace layout {

// The point array, for walks that read the route.
inline void FetchPoints(const CONNECTION_LINE *line)
{
    PrefetchAt(line->points.data());
}

// What the layout reads of a box lies in its first 128 bytes (place and
// size, node, attributes, text stamp); boxes do not start on a cache line,
// so those bytes may touch three lines.
inline void FetchBox(const BOX *box)
{
    if (!box)
        return;
    const char *at = reinterpret_cast<const char *>(box);
    PrefetchAt(at);
    PrefetchAt(at + 64);
    PrefetchAt(at + 127);
}

// The route and both boxes, for walks that route the line again.
inline void FetchBoxesAndPoints(const CONNECTION_LINE *line)
{
    FetchBox(line->GetFromBox());
    FetchBox(line->GetToBox());
    PrefetchAt(line->points.data());
}

// The tree nodes of both boxes, once the boxes are in the cache: what the
// layout reads of a node fills its first cache line.
inline void FetchNodes(const CONNECTION_LINE *line)
{
    if (const BOX *from = line->GetFromBox())
        PrefetchAt(from->treeNode);
    if (const BOX *to = line->GetToBox())
        PrefetchAt(to->treeNode);
}

// The route and the label, for the walk that places the labels.
inline void FetchLabelAndPoints(const CONNECTION_LINE *line)
{
    PrefetchAt(line->GetLabel());
    PrefetchAt(line->points.data());
}

// A label's placement also asks its list for the lines at the line's ends:
// the boxes, then (once they are in the cache) their entries in the index.
inline void FetchLabelPointsAndBoxes(const CONNECTION_LINE *line)
{
    FetchLabelAndPoints(line);
    if (line->GetLabel()) {
        FetchBox(line->GetFromBox());
        FetchBox(line->GetToBox());
    }
}

} // namespace layout
