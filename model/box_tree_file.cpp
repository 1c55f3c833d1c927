// File section 10, the box tree: for each node with children, parents before
// children in pre-order, int32 node index (-1 for the root, else its box's
// position in the box list), int32 child count, then the children's box
// positions (int32 each); the section ends with int32 -332.
#include "box.h"
#include "box_node.h"
#include "diagram_model.h"
#include "platform/archive.h"
#include <span>
#include <vector>

namespace {

constexpr int32_t TREE_END = -332;

// A node is written when its box stands at its numbered position in the
// diagram's box list, so that each box is named once and every position
// written names a box.
bool IsWritable(const BOX_NODE *node, std::span<BOX *const> boxes)
{
    const BOX *box = node->box;
    return box && box->index >= 0 && size_t(box->index) < boxes.size() && boxes[size_t(box->index)] == box;
}

} // namespace

// The count written is that of the children written, so that a reader never
// takes the next record for child positions.
void WriteBoxTree(Archive &ar, const BOX_NODE *node)
{
    if (!node || !node->diagram)
        return;
    const std::span<BOX *const> boxes = node->diagram->Boxes();
    if (node->box ? !IsWritable(node, boxes) : !node->IsRoot())
        return;
    std::vector<const BOX_NODE *> pending{node};
    std::vector<const BOX_NODE *> children;
    while (!pending.empty()) {
        const BOX_NODE *current = pending.back();
        pending.pop_back();
        children.clear();
        for (const BOX_NODE *child = current->firstChild; child; child = child->nextSibling)
            if (IsWritable(child, boxes))
                children.push_back(child);
        if (children.empty())
            continue;
        ar << int32_t(current->box ? current->box->index : -1) << int32_t(children.size());
        for (const BOX_NODE *child : children)
            ar << int32_t(child->box->index);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

static void Refuse()
{
    throw ArchiveException(ArchiveException::badIndex);
}

// The records of one read, parents before children: undone from the last.
static void DropNodes(std::vector<BOX_NODE *> &created)
{
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        BOX_NODE *node = *it;
        if (node->box) {
            node->box->treeNode = nullptr;
            node->box = nullptr;
        }
        delete node;
    }
    created.clear();
}

// Reads the records; false when a -332 inside a record ended the section.
static bool ReadRecord(Archive &ar, int32_t index, std::span<BOX *const> boxes, BOX_NODE *&current,
                       std::vector<BOX_NODE *> &created)
{
    const auto n = static_cast<int32_t>(boxes.size());
    if (index >= 0 && index < n) {
        current = boxes[size_t(index)]->treeNode;
        if (!current)
            Refuse(); // a box that no record before named
    } else if (index != -1) {
        Refuse();
    }
    int32_t count = 0;
    ar >> count;
    if (count == TREE_END)
        return false;
    if (count < 0 || count > n)
        Refuse();
    for (int32_t i = 0; i < count; ++i) {
        int32_t child = 0;
        ar >> child;
        if (child == TREE_END)
            return false;
        if (child < 0 || child >= n || boxes[size_t(child)]->treeNode)
            Refuse(); // outside the list, or named twice
        created.push_back(new BOX_NODE(boxes[size_t(child)]));
        current->LinkChild(created.back());
    }
    return true;
}

void DIAGRAM_MODEL::ReadBoxTree(Archive &ar)
{
    Renumber();
    const std::span<BOX *const> boxes = Boxes();
    if (boxes.empty())
        return;
    std::vector<BOX_NODE *> created;
    try {
        BOX_NODE *current = &treeRoot;
        int32_t index = 0;
        ar >> index;
        while (index != TREE_END && ReadRecord(ar, index, boxes, current, created))
            ar >> index;
    } catch (...) {
        DropNodes(created);
        throw;
    }
    treeRoot.AssignLevels(treeRoot.flowLevel);
}
