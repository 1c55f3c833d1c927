// Reordering the outline by where a client placed the boxes: for every node
// of the box tree, its children's outline blocks (each child's line and the
// deeper lines after it) are put in the order of their boxes' saved x. The
// tree is built from the outline, so the next tree keeps that order.
// Only children whose lines are neighbours of one level trade places (the
// branches of an If, the children of a Tree head), never a branch and the
// step that follows the branches; across a diagram that runs sideways the
// order across the flow is the saved y.
#include "diagram_model.h"
#include "model/box.h"
#include "model/box_node.h"
#include "outline_item.h"
#include "outline_list.h"
#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

namespace {

struct CHILD_BLOCK {
    OUTLINE_ITEM *first = nullptr;
    OUTLINE_ITEM *last = nullptr;
    bool placed = false; // the child's box has a saved position
    int32_t x = 0;
};

// The child's line and every deeper line after it.
CHILD_BLOCK BlockFrom(OUTLINE_ITEM *line)
{
    CHILD_BLOCK block{line, line};
    for (OUTLINE_ITEM *next = line->NextLine(); next && next->level > line->level; next = next->NextLine())
        block.last = next;
    return block;
}

// The saved place across the flow of the node's box, when it has one.
bool SavedAcross(const BOX_NODE &node, const std::vector<POINT> &saved, bool sideways, int32_t &x)
{
    const int index = node.box ? node.box->index : -1;
    if (index < 0 || size_t(index) >= saved.size() || saved[size_t(index)].x == INT32_MIN)
        return false;
    x = sideways ? saved[size_t(index)].y : saved[size_t(index)].x;
    return true;
}

// Puts a run of neighbouring blocks in the order of their saved places;
// false when nothing moved.
bool ReorderBlocks(OUTLINE_LIST &outline, const std::vector<CHILD_BLOCK> &blocks)
{
    std::vector<CHILD_BLOCK> placed;
    for (const CHILD_BLOCK &block : blocks)
        if (block.placed)
            placed.push_back(block);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const CHILD_BLOCK &a, const CHILD_BLOCK &b) { return a.x < b.x; });
    std::vector<CHILD_BLOCK> order;
    size_t next = 0;
    for (const CHILD_BLOCK &block : blocks)
        order.push_back(block.placed ? placed[next++] : block);
    bool moved = false;
    for (size_t i = 0; i < blocks.size(); ++i)
        moved = moved || order[i].first != blocks[i].first;
    if (!moved)
        return false;
    OUTLINE_ITEM *anchor = blocks.front().first->PrevLine();
    std::vector<OUTLINE_ITEM *> lines;
    for (const CHILD_BLOCK &block : order)
        for (OUTLINE_ITEM *line = block.first;; line = line->NextLine()) {
            lines.push_back(line);
            if (line == block.last)
                break;
        }
    for (OUTLINE_ITEM *line : lines)
        outline.Remove(line);
    for (OUTLINE_ITEM *line : lines) {
        if (anchor) {
            outline.Seek(anchor);
            outline.InsertAtCursor(line, false);
        } else {
            outline.AddHead(line);
        }
        anchor = line;
    }
    return true;
}

} // namespace

// Children whose boxes have no saved position keep their places; the others
// are sorted (stably) into the places they held.
bool OUTLINE_LIST::SortChildrenBySavedX(const std::vector<POINT> &saved)
{
    if (!diagram)
        return false;
    std::unordered_map<const BOX_NODE *, OUTLINE_ITEM *> lineOfNode;
    for (OUTLINE_ITEM *line = FirstLine(); line; line = line->NextLine())
        if (BOX_NODE *node = line->GetBoxNode())
            lineOfNode.emplace(node, line);
    const bool sideways = diagram->settings.orientation == 1 || diagram->settings.orientation == 3;
    bool changed = false;
    BOX_NODE &root = diagram->treeRoot;
    for (BOX_NODE *node = &root; node; node = root.NextInSubtree(node)) {
        if (!node->firstChild || !node->firstChild->nextSibling)
            continue;
        std::vector<CHILD_BLOCK> run;
        for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling) {
            const auto found = lineOfNode.find(child);
            if (found == lineOfNode.end()) {
                changed = ReorderBlocks(*this, run) || changed;
                run.clear();
                continue;
            }
            CHILD_BLOCK block = BlockFrom(found->second);
            block.placed = SavedAcross(*child, saved, sideways, block.x);
            if (!run.empty() && (block.first->level != run.back().first->level ||
                                 run.back().last->NextLine() != block.first)) {
                changed = ReorderBlocks(*this, run) || changed;
                run.clear();
            }
            run.push_back(block);
        }
        changed = ReorderBlocks(*this, run) || changed;
    }
    if (changed)
        needsRebuild = 1;
    return changed;
}
