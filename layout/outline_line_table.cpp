#include "outline_line_table.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/outline_list.h"

static constexpr int PREFETCH_AHEAD = 8;

// The lines' positions are filed under their boxes' numbers in the same
// pass. A stale number sends the boxes to be numbered again and the
// positions filed again, once; a box that is not in the list is kept aside.
void OUTLINE_LINE_TABLE::Build(OUTLINE_LIST &outline, std::span<BOX *const> boxList)
{
    boxes = boxList;
    entries.clear();
    entries.reserve(size_t(outline.GetCount()));
    nodesAhead.clear();
    nodesAhead.reserve(entries.capacity());
    lineOfBox.assign(boxes.size(), -1);
    others.clear();
    bool stale = false;
    int lastBoxEntry = -1; // the box line a goto line belongs to
    // The boxes lie far apart: each is asked for a few lines ahead of its
    // turn, so that the pass waits for memory once rather than per box.
    const OUTLINE_ITEM *ahead = outline.FirstLine();
    for (int i = 0; i < PREFETCH_AHEAD && ahead; ++i)
        ahead = ahead->NextLine();
    for (const OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(outline)) {
        if (ahead) {
            if (const BOX *next = ahead->GetBox()) {
                __builtin_prefetch(&next->treeNode);
                __builtin_prefetch(&next->index);
            }
            ahead = ahead->NextLine();
        }
        BOX *box = line->GetBox();
        if (box) {
            const int k = NumberIn(boxes, box);
            if (k >= 0)
                lineOfBox[size_t(k)] = int32_t(entries.size());
            else
                stale = true;
        }
        BOX_NODE *node = box ? box->treeNode : nullptr;
        if (box)
            lastBoxEntry = int(entries.size());
        else if (line->lineType == OUTLINE_GOTO && lastBoxEntry >= 0)
            if (const CONNECTION_LINE *jump = line->GetConnection();
                jump && jump->GetFromBox() == entries[size_t(lastBoxEntry)].box)
                entries[size_t(lastBoxEntry)].leavesByGoto = 1;
        entries.push_back({box, node, line->visible, line->lineType, 0});
        if (node)
            nodesAhead.push_back({node, &box->attributes});
    }
    if (stale)
        FileAgain();
}

void OUTLINE_LINE_TABLE::FileAgain()
{
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->index = int(i);
    for (size_t at = 0; at < entries.size(); ++at) {
        const BOX *box = entries[at].box;
        if (!box)
            continue;
        if (const int k = NumberIn(boxes, box); k >= 0)
            lineOfBox[size_t(k)] = int32_t(at);
        else
            others.emplace(box, int32_t(at));
    }
}

int OUTLINE_LINE_TABLE::PositionOf(const BOX_NODE *node) const
{
    const BOX *box = node ? node->box : nullptr;
    if (!box)
        return -1;
    int at = -1;
    if (const int k = NumberIn(boxes, box); k >= 0) {
        at = lineOfBox[size_t(k)];
    } else if (!others.empty()) {
        const auto found = others.find(box);
        at = found != others.end() ? found->second : -1;
    }
    return at;
}

OUTLINE_LINE_TABLE::NODES_AHEAD::NODES_AHEAD(const OUTLINE_LINE_TABLE &table) : nodes(table.nodesAhead)
{
    for (size_t i = 0; i < DISTANCE; ++i)
        Step();
}
