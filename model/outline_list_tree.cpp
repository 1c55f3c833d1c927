// The box tree built from the outline: the box-line array, the tree build
// with its walks over the lines after a head, and line visibility.
//
// Levels decide the tree. A box line at level 0 starts a separate flow; a
// head's own level 0 counts as 1 where it is compared. A flow step takes
// the next line when it is as deep or deeper; a Tree head takes the lines
// exactly one level deeper; an If or Case head takes the deeper lines that
// open with a connection text as branches and the next line at its own
// level as its continuation. Every walk jumps over what it would only pass
// over, so a build takes time in proportion to the lines.
#include "diagram_model.h"
#include "model/box.h"
#include "model/box_node.h"
#include "outline_list.h"
#include "outline_list_walks.h"
#include <algorithm>

int NEXT_IN_SET::Find(int from)
{
    const int end = int(next.size()) - 1;
    int found = std::max(from, 0);
    while (found < end && next[size_t(found)] != found)
        found = next[size_t(found)] < 0 ? found + 1 : next[size_t(found)];
    for (int i = std::max(from, 0); i < found;) {
        const int following = next[size_t(i)] < 0 ? i + 1 : next[size_t(i)];
        next[size_t(i)] = found;
        i = following;
    }
    return std::min(found, end);
}

BOX_NODE *OUTLINE_LIST::NodeAt(int i) const
{
    return walks ? walks->nodes[size_t(i)] : lineArray[size_t(i)]->GetBox()->treeNode;
}

int OUTLINE_LIST::LevelAt(int i) const
{
    return walks ? walks->levels[size_t(i)] : lineArray[size_t(i)]->level;
}

uint8_t OUTLINE_LIST::TREE_WALKS::KindOf(const BOX &box)
{
    using WALKS = TREE_WALKS;
    const ITEM_ATTRIBUTES &attributes = box.attributes;
    uint8_t kind = 0;
    if (attributes.constructType == BOX_IF || attributes.constructType == BOX_CASE)
        kind |= WALKS::IF_OR_CASE;
    if (attributes.constructType == BOX_TREE)
        kind |= WALKS::TREE;
    if (attributes.constructType == BOX_IF)
        kind |= WALKS::IF;
    if (attributes.IsAssistant())
        kind |= WALKS::ASSISTANT;
    if (attributes.IsBranchChild())
        kind |= WALKS::BRANCH;
    return kind;
}

// A line whose box already had an earlier line (a damaged outline) is left
// out, so that no node is placed twice.
void OUTLINE_LIST::BuildBoxArray()
{
    walks.reset();
    FillBoxArray(nullptr);
}

// Appends the children of the node that have no box.
static void CollectBoxlessChildren(const BOX_NODE *node, std::vector<BOX_NODE *> &into)
{
    for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
        if (!child->box)
            into.push_back(child);
}

// One sweep over the lines takes each box line and numbers its node. A node
// whose number names an earlier line of this sweep with the same box was
// taken already; any other number is left from an earlier sweep, so no set
// of the boxes seen is built on every rebuild. Given walks, the sweep also
// keeps each taken line's node, level and kind for them, and for the tree
// build looks for boxless children while the node is in hand.
void OUTLINE_LIST::FillBoxArray(TREE_WALKS *into)
{
    const LINKED_LIST *boxList = diagram;
    lineArray.clear();
    const BOX *last = nullptr;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this)) {
        BOX *box = line->GetBox();
        if (!box || box == last)
            continue;
        last = box;
        BOX_NODE *node = box->treeNode ? box->treeNode : new BOX_NODE(box); // links itself to the box
        const int taken = int(lineArray.size());
        const int before = node->outlineIndex;
        if (before >= 0 && before < taken && lineArray[size_t(before)]->GetBox() == box)
            continue;
        node->outlineIndex = taken;
        lineArray.push_back(line);
        if (into) {
            into->nodes.push_back(node);
            into->levels.push_back(line->level);
            into->kinds.push_back(TREE_WALKS::KindOf(*box));
            if (into->building && box->GetOwner() == boxList) {
                ++into->diagramBoxesTaken;
                CollectBoxlessChildren(node, into->boxless);
            }
        }
    }
    arrayHoldsBoxLines = true;
}

// The box array and, read in the same sweep, the walks over it.
void OUTLINE_LIST::PrepareTreeWalks(bool building)
{
    walks = std::make_unique<TREE_WALKS>();
    walks->building = building;
    walks->nodes.reserve(lineArray.size());
    walks->levels.reserve(lineArray.size());
    walks->kinds.reserve(lineArray.size());
    FillBoxArray(walks.get());
    const int n = int(lineArray.size());
    walks->nextNotDeeper.assign(size_t(n), n);
    walks->nextAtMostOne.assign(size_t(n), n);
    std::vector<int> pending; // candidates, nearest on top
    int atMostOne = n;
    for (int i = n - 1; i >= 0; --i) {
        while (!pending.empty() && LevelAt(pending.back()) > LevelAt(i))
            pending.pop_back();
        walks->nextNotDeeper[size_t(i)] = pending.empty() ? n : pending.back();
        pending.push_back(i);
        walks->nextAtMostOne[size_t(i)] = atMostOne;
        if (LevelAt(i) <= 1)
            atMostOne = i;
    }
}

// Every box line's node starts without links; boxes without a line stay
// out of the tree. The first line and the lines at level 0 hang under the
// root, the others are placed by the walks.
void OUTLINE_LIST::BuildTree()
{
    if (!diagram)
        return;
    PrepareTreeWalks(true);
    BOX_NODE &root = diagram->treeRoot;
    DropBoxlessNodes();
    root.ResetLinks();
    LinkTopLines();
    AttachBranches();
    for (BOX_NODE *child = root.firstChild; child; child = child->nextSibling)
        AttachFromOutline(child);
    AttachOrphans();
    walks->orphansReady = false;
    if (!AssignLevelsDownTheLines())
        root.AssignLevels(root.flowLevel);
    // One walk numbers the nodes in preorder and restores the expand states
    // (a head whose first child shows is expanded), as NumberPreorder and
    // RestoreExpandStates would one after the other: the numbers do not
    // depend on what shows.
    int counter = -1;
    for (BOX_NODE *node = &root; node; node = root.NextInSubtree(node)) {
        node->preorderNumber = ++counter;
        if (node->firstChild && node->IsVisible() && node->firstChild->IsVisible())
            node->SetExpandState(1);
    }
    walks.reset();
    needsRebuild = 0;
}

// The flow levels root.AssignLevels would give the new tree, found in one
// pass down the box lines instead of a walk from the root: while the tree
// is built a line hangs only under a line above it, so every parent comes
// before its children, and what the levels ask of a box (If or Case, Tree,
// branch flag) is in the walks' kinds, read with the node in the sweep that
// began the build. The build changes no box's kind but an If's into a Case,
// which both count as If or Case, so the kinds still hold. False, with the
// levels to be given by the walk, when some parent is not above its child.
bool OUTLINE_LIST::AssignLevelsDownTheLines()
{
    using WALKS = TREE_WALKS;
    const BOX_NODE *root = &diagram->treeRoot;
    const int fromRoot = root->NextFlowLevel();
    const int n = GetArrayCount();
    std::vector<int> continuation(size_t(n), -1); // If or Case head: its first child without the branch flag
    std::vector<uint8_t> kept(size_t(n), 0);      // left as it is, with its subtree
    for (int i = 0; i < n; ++i) {
        BOX_NODE *node = NodeAt(i);
        const BOX_NODE *parent = node->parent;
        const int up = parent && parent != root ? parent->outlineIndex : -1;
        if (parent != root && (up < 0 || up >= i || NodeAt(up) != parent))
            return false;
        if (up >= 0 && kept[size_t(up)]) {
            kept[size_t(i)] = 1;
            continue;
        }
        const int level = up < 0 ? fromRoot : LevelUnder(*parent, up, i, continuation[size_t(up)]);
        if (level < 0) {
            kept[size_t(i)] = 1;
            continue;
        }
        node->flowLevel = level;
        if (walks->Is(i, WALKS::IF_OR_CASE) && !FirstPlainChild(*node, continuation[size_t(i)]))
            return false;
    }
    return true;
}

// The level line i gets under its parent, line up, as BOX_NODE's
// LevelForChild gives it; -1 for a later child of an If or Case head that
// is neither a branch nor the continuation, which keeps its level.
int OUTLINE_LIST::LevelUnder(const BOX_NODE &parent, int up, int i, int continuation) const
{
    using WALKS = TREE_WALKS;
    if (walks->Is(up, WALKS::IF_OR_CASE)) {
        if (walks->Is(i, WALKS::BRANCH))
            return parent.flowLevel + 1;
        return i == continuation ? parent.flowLevel : -1;
    }
    // A parent that is no If or Case head heads a construct when it is a
    // Tree box, having this child.
    const int rule = parent.diagram ? parent.diagram->settings.levelRule : 1;
    return rule == 0 && !walks->Is(up, WALKS::TREE) ? parent.flowLevel : parent.flowLevel + 1;
}

// The line of the node's first child without the branch flag (-1 for
// none), read from the kinds; false when a child is no line of the array.
bool OUTLINE_LIST::FirstPlainChild(const BOX_NODE &node, int &line) const
{
    line = -1;
    for (const BOX_NODE *child = node.firstChild; child; child = child->nextSibling) {
        const int at = child->outlineIndex;
        if (at < 0 || at >= GetArrayCount() || NodeAt(at) != child)
            return false;
        if (!walks->Is(at, TREE_WALKS::BRANCH)) {
            line = at;
            return true;
        }
    }
    return true;
}

// Every box line's node starts without links; the first line and the
// lines at level 0 hang under the root. The others are the orphans the
// walks start from, so the sets are filled in the same pass and kept
// until the build ends. The pass runs from the last line up: the sweep
// that just read the nodes read the last ones latest, so at sizes beyond
// the cache those are the ones still in it. The root takes its children in
// a pass of their own, in order.
void OUTLINE_LIST::LinkTopLines()
{
    const int n = GetArrayCount();
    walks->orphans.Reset(size_t(n));
    walks->branchOrphans.Reset(size_t(n));
    walks->branchChildren.assign(size_t(n), 0);
    for (int i = n - 1; i >= 0; --i) {
        NodeAt(i)->ResetLinks();
        if (i == 0 || LevelAt(i) == 0)
            continue;
        walks->orphans.Add(i);
        if (walks->Is(i, TREE_WALKS::BRANCH))
            walks->branchOrphans.Add(i);
    }
    for (int i = 0; i < n; ++i)
        if (i == 0 || LevelAt(i) == 0)
            diagram->treeRoot.LinkChild(NodeAt(i));
    walks->orphansReady = true;
}

// The line's node hangs under the parent; while the orphan sets are kept,
// it leaves them.
void OUTLINE_LIST::LinkLine(BOX_NODE *parent, int i)
{
    BOX_NODE *node = NodeAt(i);
    if (walks->building && walks->Is(i, TREE_WALKS::BRANCH)) {
        CountBranchChild(node->parent, -1);
        CountBranchChild(parent, 1);
    }
    parent->LinkChild(node);
    if (!walks->orphansReady)
        return;
    walks->orphans.Remove(i);
    walks->branchOrphans.Remove(i);
}

// Keeps a line's count of branch children while the tree is built; the
// root and other nodes that are no line of the array keep none.
void OUTLINE_LIST::CountBranchChild(const BOX_NODE *parent, int change)
{
    const int at = parent ? parent->outlineIndex : -1;
    if (at >= 0 && at < GetArrayCount() && NodeAt(at) == parent)
        walks->branchChildren[size_t(at)] += change;
}

// A line that no walk took hangs under the nearest box line above it whose
// box is no assistant, or under the root when there is none. Only the
// orphans are visited; a walk from one may take later ones.
void OUTLINE_LIST::AttachOrphans()
{
    int lastMain = -1;
    int scanned = 0; // lines below this one are taken into lastMain
    for (int i = walks->orphans.Find(0); i < GetArrayCount(); i = walks->orphans.Find(i + 1)) {
        for (; scanned < i; ++scanned)
            if (!walks->Is(scanned, TREE_WALKS::ASSISTANT))
                lastMain = scanned;
        if (lastMain < 0) {
            LinkLine(&diagram->treeRoot, i);
        } else {
            LinkLine(NodeAt(lastMain), i);
            AttachFromOutline(NodeAt(i));
        }
    }
}

// Whether the node is that of a line of the box array.
bool OUTLINE_LIST::IsTaken(const BOX_NODE *node) const
{
    const int at = node->outlineIndex;
    return at >= 0 && at < GetArrayCount() && NodeAt(at) == node;
}

// Nodes whose boxes were deleted while they had a parent stay in the tree
// without a box; the build would leave them nowhere, so they go first. The
// sweep found those under the box lines' nodes; here come those under the
// root, under other boxless nodes and, when some box has no line, under
// that box's node, which starts without links as the taken ones do.
void OUTLINE_LIST::DropBoxlessNodes()
{
    std::vector<BOX_NODE *> &boxless = walks->boxless;
    std::vector<BOX_NODE *> lineless;
    if (walks->diagramBoxesTaken != diagram->Boxes().size())
        for (BOX *box : diagram->Boxes())
            if (box->treeNode && !IsTaken(box->treeNode)) {
                lineless.push_back(box->treeNode);
                CollectBoxlessChildren(box->treeNode, boxless);
            }
    CollectBoxlessChildren(&diagram->treeRoot, boxless);
    for (size_t i = 0; i < boxless.size(); ++i)
        CollectBoxlessChildren(boxless[i], boxless);
    for (BOX_NODE *node : lineless)
        node->ResetLinks();
    for (BOX_NODE *node : boxless)
        node->ResetLinks();
    for (BOX_NODE *node : boxless)
        delete node;
}

// A walk called outside the tree build prepares the walks on the outline
// as it stands; answers whether it did, so that it drops them again.
bool OUTLINE_LIST::BeginWalks()
{
    if (walks)
        return false;
    PrepareTreeWalks();
    return true;
}

void OUTLINE_LIST::FillOrphanSets()
{
    const int n = GetArrayCount();
    walks->orphans.Reset(size_t(n));
    walks->branchOrphans.Reset(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (NodeAt(i)->parent)
            continue;
        walks->orphans.Add(i);
        if (walks->Is(i, TREE_WALKS::BRANCH))
            walks->branchOrphans.Add(i);
    }
    walks->orphansReady = true;
}

// Heads from the last to the first, so that inner constructs take their
// branches before the heads around them. The tree build keeps its own
// orphan sets; any other caller gets them from the links as they are.
void OUTLINE_LIST::AttachBranches()
{
    const bool temporary = BeginWalks();
    const bool ownSets = !walks->orphansReady;
    if (ownSets)
        FillOrphanSets();
    walks->deferShallowEnds = true;
    walks->shallowEnds.clear();
    for (int i = GetArrayCount() - 1; i >= 0; --i)
        if (walks->Is(i, TREE_WALKS::IF_OR_CASE))
            AttachBranchFromOutline(NodeAt(i));
    walks->deferShallowEnds = false;
    // The heads were walked from the last up, so the outermost head whose
    // walk ended at a shallower line comes last: a Case whose last branch
    // ends in an If keeps the line after both as its own continuation.
    for (auto at = walks->shallowEnds.rbegin(); at != walks->shallowEnds.rend(); ++at)
        AttachContinuation(at->first, at->second);
    walks->shallowEnds.clear();
    if (ownSets)
        walks->orphansReady = false;
    if (temporary)
        walks.reset();
}

// Outside the tree build the nodes hang as they may: a node is never hung
// under itself or its own subtree.
static bool WouldLoop(const BOX_NODE *node, const BOX_NODE *newParent)
{
    for (const BOX_NODE *up = newParent; up; up = up->parent)
        if (up == node)
            return true;
    return false;
}

// The walk from an If or Case head over the deeper lines after it, up to
// the first line at or above the head's level (a level of 0 counting as
// 1): the lines without a parent that open a branch become its branches;
// a first such line that opens none becomes its only child and ends the
// walk. The line that ends the walk becomes the continuation when it opens
// no branch and hangs under the root or nowhere.
void OUTLINE_LIST::AttachBranchFromOutline(BOX_NODE *head)
{
    const bool temporary = head && BeginWalks();
    const int h = head ? head->outlineIndex : -1;
    if (h >= 0 && h < GetArrayCount() && NodeAt(h) == head) {
        if (!walks->orphansReady)
            FillOrphanSets();
        WalkBranches(head, h);
    }
    if (temporary)
        walks.reset();
}

void OUTLINE_LIST::WalkBranches(BOX_NODE *head, int h)
{
    TREE_WALKS &w = *walks;
    auto attach = [&](int i) { LinkLine(head, i); };
    const int stop = LevelAt(h) >= 1 ? w.nextNotDeeper[size_t(h)] : w.nextAtMostOne[size_t(h)];
    int end = stop;
    const int first = w.orphans.Find(h + 1);
    if (!head->firstChild && first < stop && !w.Is(first, TREE_WALKS::BRANCH)) {
        attach(first);
        end = first;
    } else {
        for (int i = w.branchOrphans.Find(h + 1); i < stop; i = w.branchOrphans.Find(i + 1))
            attach(i);
    }
    if (end >= GetArrayCount() || w.Is(end, TREE_WALKS::BRANCH))
        return;
    if (w.deferShallowEnds && std::max(LevelAt(end), 1) < std::max(LevelAt(h), 1))
        w.shallowEnds.emplace_back(head, end);
    else
        AttachContinuation(head, end);
}

// The line that ended a head's walk becomes its continuation when it
// hangs under the root or nowhere.
void OUTLINE_LIST::AttachContinuation(BOX_NODE *head, int end)
{
    BOX_NODE *node = NodeAt(end);
    if ((!node->parent || node->parent->IsRoot()) && !(!walks->building && WouldLoop(node, head)))
        LinkLine(head, end);
}

// An If head that ends with three or more branches becomes a Case. The
// kinds tell a Case head without reading its box; an If head turned into a
// Case earlier in this build still counts as an If there and is read.
void OUTLINE_LIST::FinishIfOrCase(BOX_NODE *node, int at)
{
    if (!walks->Is(at, TREE_WALKS::IF))
        return;
    const int branches = walks->building ? walks->branchChildren[size_t(at)] : node->CountBranchChildren();
    if (branches >= 3 && node->box->attributes.constructType == BOX_IF) {
        node->box->attributes.constructType = BOX_CASE;
        node->box->attributes.SetClusterKind(21);
    }
}

// Hangs the lines that follow a node under it by its type, and goes on
// with each node it took, depth first; the steps wait on a stack of their
// own, because a long flow is a chain as deep as it is long.
void OUTLINE_LIST::AttachFromOutline(BOX_NODE *start)
{
    if (!start || !start->box)
        return;
    const bool temporary = BeginWalks();
    std::vector<ATTACH_FRAME> pending{{start}};
    while (!pending.empty()) {
        ATTACH_FRAME frame = pending.back();
        pending.pop_back();
        bool done = true;
        BOX_NODE *next = AttachStep(frame, done);
        if (!done)
            pending.push_back(frame);
        if (next)
            pending.push_back({next});
    }
    if (temporary)
        walks.reset();
}

// One step of a node's walk: the node to go on with (null for none); done
// tells whether the node's own walk has ended.
BOX_NODE *OUTLINE_LIST::AttachStep(ATTACH_FRAME &frame, bool &done)
{
    BOX_NODE *node = frame.node;
    const int at = node->outlineIndex;
    if (!node->box || at < 0 || at >= GetArrayCount() || NodeAt(at) != node || walks->Is(at, TREE_WALKS::ASSISTANT))
        return nullptr;
    if (walks->Is(at, TREE_WALKS::IF_OR_CASE)) {
        frame.child = frame.started ? (frame.child ? frame.child->nextSibling : nullptr) : node->firstChild;
        frame.started = true;
        done = !frame.child;
        if (done)
            FinishIfOrCase(node, at);
        return frame.child;
    }
    if (walks->Is(at, TREE_WALKS::TREE))
        return TreeStep(frame, done);
    const int next = at + 1;
    if (next < GetArrayCount() && !NodeAt(next)->parent && LevelAt(next) >= LevelAt(at) &&
        !(!walks->building && WouldLoop(NodeAt(next), node))) {
        LinkLine(node, next);
        return NodeAt(next);
    }
    return nullptr;
}

// A Tree head takes the lines exactly one level deeper up to the first line
// that is not deeper or hangs under the root; it goes on with each child
// that is no assistant before it looks further.
BOX_NODE *OUTLINE_LIST::TreeStep(ATTACH_FRAME &frame, bool &done)
{
    BOX_NODE *node = frame.node;
    const int at = node->outlineIndex;
    const int n = GetArrayCount();
    const BOX_NODE *root = diagram ? &diagram->treeRoot : nullptr;
    const int headLevel = std::max(LevelAt(at), 1);
    int position = frame.started ? walks->nextNotDeeper[size_t(frame.position)] : at + 1;
    frame.started = true;
    for (; position < n; position = walks->nextNotDeeper[size_t(position)]) {
        BOX_NODE *line = NodeAt(position);
        const int depth = LevelAt(position) - headLevel;
        if (line->parent == root || depth <= 0)
            break;
        if (depth != 1 || (!walks->building && WouldLoop(line, node)))
            continue;
        LinkLine(node, position);
        if (!walks->Is(position, TREE_WALKS::ASSISTANT)) {
            frame.position = position;
            done = false;
            return line;
        }
    }
    return nullptr;
}

// The lines after a collapsed head are hidden with its children, the box
// lines by their nodes, the others by the box line above them.
void OUTLINE_LIST::UpdateVisibility()
{
    bool shown = true;
    OUTLINE_ITEM *first = FirstLine();
    for (OUTLINE_ITEM *line = first ? first->NextLine() : nullptr; line; line = line->NextLine()) {
        const BOX_NODE *node = line->GetBoxNode();
        if (node)
            shown = node->IsVisible();
        line->visible = shown ? 1 : 0;
        if (shown && node && node->firstChild && !node->firstChild->IsVisible())
            shown = false;
    }
}
