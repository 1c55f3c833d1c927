// What the layout asks of a tree node: its construct role and the children
// it treats apart (branches, the continuation).
#pragma once
#include "model/box.h"
#include "model/box_node.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace layout {

inline bool IsIfHead(const BOX_NODE *node)
{
    return node && node->box && node->box->attributes.constructType == BOX_IF;
}

inline bool IsIfOrCaseHead(const BOX_NODE *node)
{
    return node && node->box &&
           (node->box->attributes.constructType == BOX_IF || node->box->attributes.constructType == BOX_CASE);
}

inline bool IsBranchChild(const BOX_NODE *node)
{
    return node && node->box && node->box->attributes.IsBranchChild();
}

inline bool IsVisibleBox(const BOX_NODE *node)
{
    return node && node->box && node->box->attributes.IsVisible();
}

// The first non-branch child of an If or Case head: the box after the
// construct.
inline BOX_NODE *Continuation(const BOX_NODE *head)
{
    return head ? head->FirstChildOfBranch(0) : nullptr;
}

// The cluster kind the layout uses: values above 32 act as 0.
inline int ClusterKind(const BOX_NODE *node)
{
    return node && node->box ? node->box->attributes.GetLayoutClusterKind() : 0;
}

// The nesting depth of the tree below the root, by a walk that changes
// nothing.
inline int NestingHeight(const BOX_NODE &root)
{
    int height = 0;
    std::vector<std::pair<const BOX_NODE *, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        height = std::max(height, depth);
        for (const BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
            pending.push_back({child, depth + 1});
    }
    return height;
}

} // namespace layout
