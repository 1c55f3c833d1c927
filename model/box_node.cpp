// Construction, links, numbering, levels, visibility and cluster kinds of
// tree nodes.
#include "box_node.h"
#include "box.h"
#include "diagram_model.h"
#include "diagram_title.h"
#include "fixed_pool.h"
#include "tree_prefetch.h"
#include <algorithm>
#include <functional>
#include <vector>

BOX_NODE::BOX_NODE(BOX *ownBox)
{
    LinkBox(ownBox);
}

BOX_NODE::BOX_NODE(const BOX_NODE &other)
{
    if (other.box)
        LinkBox(new BOX(*other.box));
    std::vector<std::pair<const BOX_NODE *, BOX_NODE *>> pending{{&other, this}};
    while (!pending.empty()) {
        const auto [source, target] = pending.back();
        pending.pop_back();
        for (const BOX_NODE *child = source->firstChild; child; child = child->nextSibling) {
            auto *copy = new BOX_NODE;
            if (child->box)
                copy->LinkBox(new BOX(*child->box));
            target->LinkChild(copy);
            pending.emplace_back(child, copy);
        }
    }
    AssignLevels(flowLevel);
}

BOX_NODE::~BOX_NODE()
{
    DeleteChildren();
    DeleteBox();
    diagram = nullptr;
}

void BOX_NODE::LinkBox(BOX *ownBox)
{
    box = ownBox;
    if (!box)
        return;
    box->treeNode = this;
    diagram = box->GetDiagram();
}

// The nodes are cut apart first, so that each can go without touching
// another, and then go from the highest address down: the node pool hands
// out the block freed last first, so the nodes made next (the diagram read
// or rebuilt after this one) lie in memory in the order they are made, and
// the walks over them in that order are read ahead. Freed in tree order,
// the blocks of a diagram with branches would come back scattered.
void BOX_NODE::DeleteChildren()
{
    Unlink();
    std::vector<BOX_NODE *> doomed;
    for (BOX_NODE *node = firstChild; node; node = NextInSubtree(node))
        doomed.push_back(node);
    for (BOX_NODE *node : doomed)
        node->ResetLinks();
    if (firstChild)
        flags &= ~EXPAND_BITS; // as when the last child leaves
    firstChild = lastChild = nullptr;
    std::sort(doomed.begin(), doomed.end(), std::greater<>());
    for (BOX_NODE *node : doomed)
        delete node;
    text.reset();
}

void BOX_NODE::DeleteBox()
{
    if (!box)
        return;
    BOX *own = box;
    box = nullptr;
    own->treeNode = nullptr;
    if (DIAGRAM_MODEL *model = own->GetDiagram())
        model->ForgetObject(own);
    delete own;
}

void BOX_NODE::DeleteBoxesRecursive()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        node->DeleteBox();
}

void BOX_NODE::ReleaseBox()
{
    box = nullptr;
    if (parent)
        return;
    while (BOX_NODE *child = firstChild)
        child->Unlink();
    delete this;
}

void BOX_NODE::Unlink()
{
    UnlinkSiblings();
    if (parent && !parent->firstChild)
        parent->flags &= ~EXPAND_BITS;
    parent = nullptr;
}

void BOX_NODE::UnlinkSiblings()
{
    if (parent && parent->firstChild == this)
        parent->firstChild = nextSibling;
    if (parent && parent->lastChild == this)
        parent->lastChild = prevSibling;
    if (prevSibling)
        prevSibling->nextSibling = nextSibling;
    if (nextSibling)
        nextSibling->prevSibling = prevSibling;
    prevSibling = nextSibling = nullptr;
}

void BOX_NODE::ResetLinks()
{
    parent = firstChild = lastChild = nextSibling = prevSibling = nullptr;
}

// The sibling chain is threaded again in its new order.
void BOX_NODE::SwapSiblings(BOX_NODE *a, BOX_NODE *b)
{
    if (!a || !b || a == b || a->parent != this || b->parent != this)
        return;
    std::vector<BOX_NODE *> order;
    for (BOX_NODE *child = firstChild; child; child = child->nextSibling)
        order.push_back(child == a ? b : child == b ? a : child);
    BOX_NODE *previous = nullptr;
    for (BOX_NODE *child : order) {
        child->prevSibling = previous;
        if (previous)
            previous->nextSibling = child;
        previous = child;
    }
    previous->nextSibling = nullptr;
    firstChild = order.front();
    lastChild = order.back();
}

// A node without a parent has no siblings either (only LinkChild and
// SwapSiblings give siblings, both under a parent, and whatever takes the
// parent takes them too), so it has nothing to leave: the tree build links
// nodes fresh from ResetLinks and reads no second cache line of them here.
void BOX_NODE::LinkChild(BOX_NODE *node)
{
    if (node->parent)
        node->Unlink();
    node->parent = this;
    node->diagram = diagram;
    if (lastChild) {
        lastChild->nextSibling = node;
        node->prevSibling = lastChild;
    } else {
        firstChild = node;
    }
    lastChild = node;
}

// Only the appended subtree is given levels: an appended last child changes
// no other child's level, so the walk stays proportional to what was added.
void BOX_NODE::AppendChild(BOX_NODE *node)
{
    if (!node || node == this)
        return;
    LinkChild(node);
    const int level = LevelForChild(node, IsIfOrCase() ? Continuation() : nullptr);
    if (level >= 0)
        node->AssignLevels(level);
}

bool BOX_NODE::HasChild(const BOX_NODE *node) const
{
    return node && node->parent == this;
}

int BOX_NODE::GetChildCount() const
{
    int n = 0;
    for (const BOX_NODE *child = firstChild; child; child = child->nextSibling)
        ++n;
    return n;
}

BOX_NODE *BOX_NODE::GetRoot()
{
    if (diagram)
        return &diagram->treeRoot;
    BOX_NODE *node = this;
    while (node->parent)
        node = node->parent;
    return node;
}

void BOX_NODE::SetText(const char *newText)
{
    text.reset();
    if (box) {
        box->SetOwnText(newText);
        return;
    }
    // The root of a diagram stands for its title: the first title, when the
    // diagram has one, takes the text.
    if (diagram && this == &diagram->treeRoot)
        if (DIAGRAM_TITLE *title = diagram->titles.First()) {
            title->SetText(newText);
            return;
        }
    if (newText)
        text = newText;
}

BOX_NODE *BOX_NODE::NextInSubtree(const BOX_NODE *node) const
{
    if (node->firstChild)
        return node->firstChild;
    for (; node && node != this; node = node->parent)
        if (node->nextSibling)
            return node->nextSibling;
    return nullptr;
}

// ---- numbering and levels ----------------------------------------------

void BOX_NODE::NumberPreorder(int &counter)
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        node->preorderNumber = ++counter;
}

BOX_NODE *BOX_NODE::FindByNumber(int n)
{
    for (BOX_NODE *node = firstChild ? NextInSubtree(this) : nullptr; node; node = NextInSubtree(node))
        if (node->preorderNumber == n)
            return node;
    return nullptr;
}

void BOX_NODE::SetDepth(int d)
{
    depth = d;
    for (BOX_NODE *node = NextInSubtree(this); node; node = NextInSubtree(node))
        node->depth = node->parent->depth + 1;
}

bool BOX_NODE::IsIfOrCase() const
{
    return box && (box->attributes.constructType == BOX_IF || box->attributes.constructType == BOX_CASE);
}

int BOX_NODE::NextFlowLevel() const
{
    const int rule = diagram ? diagram->settings.levelRule : 1;
    if (rule == 0 && !IsIfOrCase() && !IsConstructHead())
        return flowLevel;
    return flowLevel + 1;
}

int BOX_NODE::LevelForChild(const BOX_NODE *child, const BOX_NODE *continuation) const
{
    if (!IsIfOrCase() || (child->box && child->box->attributes.IsBranchChild()))
        return NextFlowLevel();
    return child == continuation ? flowLevel : -1;
}

// A node's children go on the stack last first, so that the walk runs in
// pre-order, the order the nodes and boxes lie in memory.
void BOX_NODE::AssignLevels(int level)
{
    flowLevel = level;
    std::vector<BOX_NODE *> pending{this};
    while (!pending.empty()) {
        BOX_NODE *node = pending.back();
        pending.pop_back();
        PrefetchTreeAhead(node);
        const BOX_NODE *continuation = node->IsIfOrCase() ? node->Continuation() : nullptr;
        const size_t firstPushed = pending.size();
        for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling) {
            const int childLevel = node->LevelForChild(child, continuation);
            if (childLevel < 0)
                continue;
            child->flowLevel = childLevel;
            pending.push_back(child);
        }
        std::reverse(pending.begin() + std::ptrdiff_t(firstPushed), pending.end());
    }
}

// ---- visibility and expansion ------------------------------------------

void BOX_NODE::SetVisible(bool on)
{
    flags = on ? (flags | VISIBLE) : (flags & ~VISIBLE);
    if (box)
        box->attributes.SetVisible(on);
}

static void ShowChildren(BOX_NODE *node, bool on)
{
    for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
        child->SetVisible(on);
}

static void StoreExpandState(BOX_NODE *node, int state)
{
    node->flags = static_cast<uint16_t>((node->flags & ~BOX_NODE::EXPAND_BITS) | ((state & 3) << 2));
}

void BOX_NODE::SetExpandState(int state)
{
    if (state == GetExpandState() || !firstChild)
        return;
    StoreExpandState(this, state);
    ShowChildren(this, state != 0);
}

void BOX_NODE::SetExpandStateDeep(int state)
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        if (!node->firstChild)
            continue;
        StoreExpandState(node, state);
        ShowChildren(node, state != 0);
    }
}

void BOX_NODE::RestoreExpandStates()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->firstChild && node->IsVisible() && node->firstChild->IsVisible())
            node->SetExpandState(1);
}

void BOX_NODE::ExpandAncestors()
{
    if (IsVisible())
        return;
    for (BOX_NODE *node = parent; node && !node->IsRoot(); node = node->parent) {
        node->SetExpandState(1);
        if (node->IsVisible())
            break;
    }
}

// Shows the node, and its children when it is expanded; a collapsed If or
// Case head still shows its continuation, which follows the construct.
void BOX_NODE::ShowBranch()
{
    std::vector<BOX_NODE *> pending{this};
    while (!pending.empty()) {
        BOX_NODE *node = pending.back();
        pending.pop_back();
        while (node) {
            node->SetVisible(true);
            if (node->IsExpanded()) {
                for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
                    pending.push_back(child);
                break;
            }
            node = node->IsIfOrCase() ? node->Continuation() : nullptr;
        }
    }
}

// ---- cluster kinds -----------------------------------------------------

void BOX_NODE::SetClusterStyle(int kind)
{
    if (!box)
        return;
    const int type = box->attributes.constructType;
    if (type == BOX_IF && (kind < 9 || kind > 20))
        return;
    if (type == BOX_CASE && (kind < 21 || kind > 32))
        return;
    box->attributes.SetClusterKind(kind);
}

// The leaf-only layouts (2, 3, 4, 5, 7, 8) give way when a child has
// children of its own.
void BOX_NODE::AdjustClusterStyles()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        if (!node->box)
            continue;
        const int kind = node->box->attributes.GetClusterKind();
        if (kind < 2 || kind > 8 || kind == 6)
            continue;
        bool deeper = false;
        for (const BOX_NODE *child = node->firstChild; child && !deeper; child = child->nextSibling)
            deeper = child->firstChild != nullptr;
        if (deeper)
            node->box->attributes.SetClusterKind(kind <= 3 ? 0 : 6);
    }
}

void *BOX_NODE::operator new(size_t size)
{
    return FIXED_POOL<BOX_NODE>::Take(size);
}

void BOX_NODE::operator delete(void *block, size_t size)
{
    FIXED_POOL<BOX_NODE>::Give(block, size);
}
