// What a tree node is: its construct role, its assistants and branches.
#include "box.h"
#include "box_node.h"
#include <algorithm>

// Derives a node's role from its box's construct type and its assistant and branch flags, and
// steps through children filtered by those flags. Depths are set in two steps that share the depth
// field: NumberAssistants stacks the assistants below the node, then SetMainChildDepths puts the
// other children below the deepest one, so it has to run second.
static bool HasBranchFlag(const BOX_NODE *node)
{
    return node->box && node->box->attributes.IsBranchChild();
}

// Children without a box belong to neither side.
static bool MatchesBranch(const BOX_NODE *node, int flag)
{
    if (!node->box)
        return false;
    return flag == 1 ? HasBranchFlag(node) : !HasBranchFlag(node);
}

bool BOX_NODE::IsTreeBox() const
{
    return box && box->attributes.constructType == BOX_TREE;
}

bool BOX_NODE::IsTopLevel() const
{
    return parent && parent->IsRoot();
}

bool BOX_NODE::IsConstructHead() const
{
    return IsIfOrCase() || (IsTreeBox() && firstChild);
}

bool BOX_NODE::IsAssistant() const
{
    return IsTreeBox() && box->attributes.IsAssistant();
}

bool BOX_NODE::HasAssistantChild() const
{
    return FirstAssistantChild() != nullptr;
}

BOX_NODE *BOX_NODE::FirstAssistantChild() const
{
    BOX_NODE *child = firstChild;
    while (child && !child->IsAssistant())
        child = child->nextSibling;
    return child;
}

BOX_NODE *BOX_NODE::NextAssistantSibling() const
{
    BOX_NODE *node = nextSibling;
    while (node && !node->IsAssistant())
        node = node->nextSibling;
    return node;
}

// A child without a box is no assistant and therefore counts as a main child.
BOX_NODE *BOX_NODE::FirstMainChild() const
{
    BOX_NODE *child = firstChild;
    while (child && child->IsAssistant())
        child = child->nextSibling;
    return child;
}

BOX_NODE *BOX_NODE::NextMainSibling() const
{
    BOX_NODE *node = nextSibling;
    while (node && node->IsAssistant())
        node = node->nextSibling;
    return node;
}

BOX_NODE *BOX_NODE::FirstChildOfBranch(int flag) const
{
    BOX_NODE *child = firstChild;
    while (child && !MatchesBranch(child, flag))
        child = child->nextSibling;
    return child;
}

BOX_NODE *BOX_NODE::NextSiblingOfBranch(int flag) const
{
    BOX_NODE *node = nextSibling;
    while (node && !MatchesBranch(node, flag))
        node = node->nextSibling;
    return node;
}

// Flag 0 takes the very last child, branch or not and even without a box. FirstChildOfBranch(0)
// differs: it wants a child that has a box and no branch flag.
BOX_NODE *BOX_NODE::LastChildOfBranch(int flag) const
{
    BOX_NODE *last = nullptr;
    for (BOX_NODE *child = firstChild; child; child = child->nextSibling)
        if (flag == 0 || HasBranchFlag(child))
            last = child;
    return last;
}

int BOX_NODE::CountBranchChildren() const
{
    int n = 0;
    for (const BOX_NODE *child = FirstChildOfBranch(1); child; child = child->NextSiblingOfBranch(1))
        ++n;
    return n;
}

bool BOX_NODE::IsAncestorSelected() const
{
    // The climb ends at the first ancestor without a box, so a selection above that one is not
    // seen. The node's own selection does not count.
    for (const BOX_NODE *node = parent; node && node->box; node = node->parent)
        if (node->box->selected)
            return true;
    return false;
}

bool BOX_NODE::AnyChildHasBranchOffset() const
{
    for (const BOX_NODE *child = firstChild; child; child = child->nextSibling)
        if (child->box && child->box->branchOffset != SIZE{})
            return true;
    return false;
}

NODE_KIND BOX_NODE::GetNodeKind() const
{
    if (!box)
        return NODE_PLAIN;
    const int type = box->attributes.constructType;
    if (type == BOX_IF)
        return NODE_IF_HEAD;
    if (type == BOX_CASE)
        return NODE_CASE_HEAD;
    // Tested after the two head types, so an if or case box that opens a branch still reports as a
    // head. A tree box that opens a branch never reaches the tree test below.
    if (HasBranchFlag(this)) {
        const bool underIf = parent && parent->box && parent->box->attributes.constructType == BOX_IF;
        return underIf ? NODE_PLAIN : NODE_CASE_BRANCH;
    }
    if (type == BOX_TREE)
        return box->attributes.IsAssistant() ? NODE_ASSISTANT : NODE_TREE_BOX;
    if (type == BOX_FLOW_STEP && IsTopLevel())
        return NODE_TOP_FLOW_STEP;
    return NODE_PLAIN;
}

int BOX_NODE::MaxAssistantDepth() const
{
    // Starting from the node's own depth makes a node without assistants return just that.
    int deepest = depth;
    for (const BOX_NODE *a = FirstAssistantChild(); a; a = a->NextAssistantSibling())
        deepest = std::max(deepest, a->depth);
    return deepest;
}

void BOX_NODE::NumberAssistants()
{
    // Each assistant goes one level deeper than the one before: a node at depth 2 with three
    // assistants gives them 3, 4 and 5.
    int d = depth;
    for (BOX_NODE *a = FirstAssistantChild(); a; a = a->NextAssistantSibling())
        a->depth = ++d;
}

void BOX_NODE::SetMainChildDepths()
{
    if (!firstChild || !HasAssistantChild())
        return;
    // With assistants at 3, 4 and 5 the main children start at 6. Without assistants the method
    // has already returned and the depths stay as they were.
    const int d = MaxAssistantDepth() + 1;
    for (BOX_NODE *child = FirstMainChild(); child; child = child->NextMainSibling())
        child->SetDepth(d);
}
