// What the layout asks of a tree node: its construct role and the children
// it treats apart (branches, the continuation).
#pragma once
#include "model/box.h"
#include "model/box_node.h"
#include "model/tree_prefetch.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace layout {

// What a node's box is, as the layout keeps it in the node
// (BOX_NODE::layoutRoles). AssignAllLevels takes it for every node of the
// tree when a run starts, and CreateConnections when it is called without a
// run. The layout changes none of what it copies (the construct type, the
// branch and assistant flags) and makes no nodes, so within the run every
// node's copy is current; the queries below read nothing else of the box.
enum NODE_ROLE : uint8_t {
    ROLE_BOXED = 0x01,     // the node has a box
    ROLE_BRANCH = 0x02,    // the box has the branch flag
    ROLE_IF = 0x04,
    ROLE_CASE = 0x08,
    ROLE_TREE = 0x10,      // a Tree box
    ROLE_ASSISTANT = 0x20, // a Tree box with the assistant flag
};

inline uint8_t RolesOf(const BOX *box)
{
    if (!box)
        return 0;
    const ITEM_ATTRIBUTES &a = box->attributes;
    uint8_t roles = ROLE_BOXED;
    if (a.IsBranchChild())
        roles |= ROLE_BRANCH;
    if (a.constructType == BOX_IF)
        roles |= ROLE_IF;
    if (a.constructType == BOX_CASE)
        roles |= ROLE_CASE;
    if (a.constructType == BOX_TREE)
        roles |= a.IsAssistant() ? ROLE_TREE | ROLE_ASSISTANT : ROLE_TREE;
    return roles;
}

inline void TakeRoles(BOX_NODE &node)
{
    node.layoutRoles = RolesOf(node.box);
}

inline bool HasRole(const BOX_NODE *node, uint8_t roles)
{
    return node && (node->layoutRoles & roles);
}

inline bool IsIfHead(const BOX_NODE *node)
{
    return HasRole(node, ROLE_IF);
}

inline bool IsIfOrCaseHead(const BOX_NODE *node)
{
    return HasRole(node, ROLE_IF | ROLE_CASE);
}

inline bool IsBranchChild(const BOX_NODE *node)
{
    return HasRole(node, ROLE_BRANCH);
}

inline bool IsTreeBox(const BOX_NODE *node)
{
    return HasRole(node, ROLE_TREE);
}

inline bool IsAssistant(const BOX_NODE *node)
{
    return HasRole(node, ROLE_ASSISTANT);
}

inline bool IsVisibleBox(const BOX_NODE *node)
{
    return node && node->box && node->box->attributes.IsVisible();
}

// ---- children by role, as the BOX_NODE queries of the same names find them

// flag 1: a child whose box has the branch flag; 0: one whose box has not.
// Children without a box belong to neither side.
inline bool OnBranchSide(const BOX_NODE *node, int flag)
{
    const uint8_t side = node->layoutRoles & (ROLE_BOXED | ROLE_BRANCH);
    return side == (flag == 1 ? ROLE_BOXED | ROLE_BRANCH : ROLE_BOXED);
}

inline BOX_NODE *SiblingOnBranchSide(BOX_NODE *node, int flag)
{
    while (node && !OnBranchSide(node, flag))
        node = node->nextSibling;
    return node;
}

inline BOX_NODE *FirstChildOfBranch(const BOX_NODE *head, int flag)
{
    return SiblingOnBranchSide(head->firstChild, flag);
}

inline BOX_NODE *NextSiblingOfBranch(const BOX_NODE *node, int flag)
{
    return SiblingOnBranchSide(node->nextSibling, flag);
}

// flag 1: the last child with the branch flag; 0: the last child.
inline BOX_NODE *LastChildOfBranch(const BOX_NODE *head, int flag)
{
    BOX_NODE *last = nullptr;
    for (BOX_NODE *child = head->firstChild; child; child = child->nextSibling)
        if (flag == 0 || IsBranchChild(child))
            last = child;
    return last;
}

inline int CountBranchChildren(const BOX_NODE *head)
{
    int n = 0;
    for (const BOX_NODE *child = head->firstChild; child; child = child->nextSibling)
        n += OnBranchSide(child, 1);
    return n;
}

inline BOX_NODE *SiblingAssistant(BOX_NODE *node, bool assistant)
{
    while (node && IsAssistant(node) != assistant)
        node = node->nextSibling;
    return node;
}

inline BOX_NODE *FirstAssistantChild(const BOX_NODE *head)
{
    return SiblingAssistant(head->firstChild, true);
}

inline BOX_NODE *NextAssistantSibling(const BOX_NODE *node)
{
    return SiblingAssistant(node->nextSibling, true);
}

inline bool HasAssistantChild(const BOX_NODE *head)
{
    return FirstAssistantChild(head) != nullptr;
}

inline BOX_NODE *FirstMainChild(const BOX_NODE *head)
{
    return SiblingAssistant(head->firstChild, false);
}

inline BOX_NODE *NextMainSibling(const BOX_NODE *node)
{
    return SiblingAssistant(node->nextSibling, false);
}

inline int MaxAssistantDepth(const BOX_NODE *head)
{
    int deepest = head->depth;
    for (const BOX_NODE *a = FirstAssistantChild(head); a; a = NextAssistantSibling(a))
        deepest = std::max(deepest, a->depth);
    return deepest;
}

// The first non-branch child of an If or Case head: the box after the
// construct.
inline BOX_NODE *Continuation(const BOX_NODE *head)
{
    return head ? FirstChildOfBranch(head, 0) : nullptr;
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
