// Level assignment: the level callbacks of every cluster kind, the levels
// list and the vertical placement of the levels.
//
// Depths during the assignment. A callback gives a child a new depth
// "with its subtree" (every descendant one deeper than its parent). Done
// as a walk, a long flow of If constructs would walk the rest of the flow
// at every continuation. The callbacks work top down, so a subtree whose
// head gets a new depth has not been assigned yet: only that node's depth
// is stored, and its children take theirs when their parent is assigned
// (AssignLevels), or, for children no callback assigns, in one walk when
// the parent's callback has returned. A node whose depth is final in this
// pass carries the pass number; the depth of a node below one that is not
// final is counted from its nearest final ancestor (DepthOf).
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include "model/diagram_title.h"
#include <algorithm>
#include <climits>

using namespace layout;

// ---- depths ------------------------------------------------------------

static bool DepthFinal(const BOX_NODE *node, uint32_t pass)
{
    return !node || !node->parent || node->parent->IsRoot() || node->parent->layoutPass == pass;
}

int LAYOUT_ENGINE::DepthOf(const BOX_NODE *node) const
{
    int generations = 0;
    while (!DepthFinal(node, levelPass)) {
        node = node->parent;
        ++generations;
    }
    return node->depth + generations;
}

void LAYOUT_ENGINE::SetNodeDepth(BOX_NODE *node, int depth)
{
    if (!node)
        return;
    node->depth = depth;
    // A node already assigned, or one below a node that is not, takes its
    // subtree along at once.
    if (node->layoutPass == levelPass || !DepthFinal(node, levelPass))
        FixSubtreeDepths(node);
}

void LAYOUT_ENGINE::FixSubtreeDepths(BOX_NODE *top)
{
    top->layoutPass = levelPass;
    for (BOX_NODE *node = top->NextInSubtree(top); node; node = top->NextInSubtree(node)) {
        node->depth = node->parent->depth + 1;
        node->layoutPass = levelPass;
    }
}

void LAYOUT_ENGINE::AssignLevels(BOX_NODE *node)
{
    if (!node || !node->box)
        return;
    if (levelAhead)
        levelAhead->Step();
    node->layoutPass = levelPass;
    for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
        if (child->layoutPass != levelPass)
            child->depth = node->depth + 1;
    (this->*levelTable[ClusterKind(node)])(node);
    for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
        if (child->layoutPass != levelPass)
            FixSubtreeDepths(child);
}

// ---- the outline walk ------------------------------------------------------

// Successive walks of one callback back to the same head: the deepest
// depth of the lines between the head and the line the last walk started
// from, so that the next walk stops at that line.
struct LAYOUT_ENGINE::DEEPEST_WALK {
    int last = -1; // the position of that line in the table of lines
    int deepest = INT_MIN;
};

// Reads the table of lines (built at the start of the level assignment):
// the lines before the child's lie next to each other there, each with its
// node, so the walk reads no line or box.
int LAYOUT_ENGINE::DeepestLineBefore(BOX_NODE *head, BOX_NODE *child, int start, DEEPEST_WALK *walk)
{
    const int childAt = outlineLines.PositionOf(child);
    if (childAt < 0)
        return start;
    int deepest = INT_MIN;
    for (int at = childAt - 1; at >= 0; --at) {
        const OUTLINE_LINE_TABLE::ENTRY &line = outlineLines.At(at);
        if (line.box && line.node == head)
            break;
        if (line.visible && line.node)
            deepest = std::max(deepest, DepthOf(line.node));
        if (walk && at == walk->last) {
            deepest = std::max(deepest, walk->deepest);
            break;
        }
    }
    if (walk) {
        walk->last = childAt;
        walk->deepest = deepest;
    }
    return std::max(start, deepest);
}

// ---- tree kinds ---------------------------------------------------------------

void LAYOUT_ENGINE::AssistantsFirst(BOX_NODE *head)
{
    if (!HasAssistantChild(head))
        return;
    // An assistant's own subtree keeps the depths it had.
    int d = head->depth;
    for (BOX_NODE *a = FirstAssistantChild(head); a; a = NextAssistantSibling(a)) {
        FixSubtreeDepths(a);
        a->depth = ++d;
    }
    const int mainDepth = MaxAssistantDepth(head) + 1;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child))
        SetNodeDepth(child, mainDepth);
}

void LAYOUT_ENGINE::LevelTreeRow(BOX_NODE *head)
{
    if (!head || !IsVisibleBox(head) || !head->IsExpanded())
        return;
    AssistantsFirst(head);
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child))
        AssignLevels(child);
}

void LAYOUT_ENGINE::LevelStaggered(BOX_NODE *head)
{
    if (!head || !head->box || !head->IsExpanded())
        return;
    AssistantsFirst(head);
    bool lower = false;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child), lower = !lower) {
        child->layoutValue = lower ? 1 : 0;
        if (lower)
            SetNodeDepth(child, child->depth + 1);
    }
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child))
        if (child->firstChild)
            AssignLevels(child);
}

void LAYOUT_ENGINE::LevelPairs(BOX_NODE *head)
{
    if (!head || !head->box || !head->IsExpanded())
        return;
    AssistantsFirst(head);
    BOX_NODE *first = FirstMainChild(head);
    if (!first)
        return;
    int d = first->depth;
    int j = 0;
    DEEPEST_WALK walk;
    for (BOX_NODE *child = first; child; child = NextMainSibling(child)) {
        if (child != first && ++j == 2) {
            // The next pair stands below everything of the pairs before it.
            j = 0;
            d = DeepestLineBefore(head, child, d, &walk) + 1;
        }
        child->layoutValue = j;
        SetNodeDepth(child, d);
        if (child->firstChild)
            AssignLevels(child);
    }
}

void LAYOUT_ENGINE::LevelVerticalList(BOX_NODE *head)
{
    if (!head || !head->box || !head->IsExpanded())
        return;
    AssistantsFirst(head);
    DEEPEST_WALK walk;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child)) {
        int d = child->depth;
        if (child->prevSibling)
            d = DeepestLineBefore(head, child, d - 1, &walk) + 1;
        SetNodeDepth(child, d);
        if (child->firstChild)
            AssignLevels(child);
    }
}

void LAYOUT_ENGINE::NumberLeafGroups(BOX_NODE *head, int minRun)
{
    int group = 0;
    BOX_NODE *runStart = nullptr;
    int runLength = 0;
    auto closeRun = [&](BOX_NODE *end) {
        if (runLength >= minRun) {
            ++group;
            for (BOX_NODE *member = runStart; member != end; member = member->nextSibling)
                member->layoutValue = group;
        }
        runStart = nullptr;
        runLength = 0;
    };
    for (BOX_NODE *child = head->firstChild; child; child = child->nextSibling) {
        child->layoutValue = 0;
        if (child->firstChild) {
            closeRun(child);
            continue;
        }
        if (!runStart)
            runStart = child;
        ++runLength;
    }
    closeRun(nullptr);
}

void LAYOUT_ENGINE::LevelLeafGroups(BOX_NODE *head)
{
    if (!head || !head->box || !head->IsExpanded())
        return;
    AssistantsFirst(head);
    NumberLeafGroups(head, 2);
    // The members of a group stand one below the other.
    int c = 0;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child)) {
        if (child->layoutValue == 0) {
            c = 0;
            continue;
        }
        SetNodeDepth(child, child->depth + c);
        ++c;
    }
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child))
        if (child->layoutValue == 0 && child->firstChild)
            AssignLevels(child);
}

// ---- If and Case kinds ---------------------------------------------------------

void LAYOUT_ENGINE::GetIfBranches(BOX_NODE *head, BOX_NODE *&first, BOX_NODE *&second)
{
    first = second = nullptr;
    if (!head)
        return;
    BOX_NODE *f = FirstChildOfBranch(head, 1);
    BOX_NODE *s = f ? NextSiblingOfBranch(f, 1) : nullptr;
    if (!f)
        return;
    const bool odd = ClusterKind(head) % 2 == 1;
    if (s) {
        first = odd ? f : s;
        second = odd ? s : f;
        ITEM_ATTRIBUTES::SetBit(first->box->attributes.stateWord, 10, true);
        ITEM_ATTRIBUTES::SetBit(second->box->attributes.stateWord, 10, false);
        return;
    }
    // A lone branch keeps the side its mark says.
    const bool marked = f->box->attributes.stateWord & 0x0400;
    if (odd == marked)
        first = f;
    else
        second = f;
}

bool LAYOUT_ENGINE::LevelIfEntry(BOX_NODE *head, BOX_NODE *&first, BOX_NODE *&second)
{
    first = second = nullptr;
    if (!head || !head->box)
        return false;
    if (!head->IsExpanded()) {
        LevelBelowHead(head);
        return false;
    }
    if (!FirstChildOfBranch(head, 1)) {
        LevelIfNoBranches(head);
        return false;
    }
    GetIfBranches(head, first, second);
    return true;
}

void LAYOUT_ENGINE::LevelIfBelow(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!LevelIfEntry(head, first, second))
        return;
    AssignLevels(first);
    AssignLevels(second);
    LevelBelowBranches(head);
}

void LAYOUT_ENGINE::LevelIfBeside(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!LevelIfEntry(head, first, second))
        return;
    SetNodeDepth(first, head->depth);
    SetNodeDepth(second, head->depth);
    AssignLevels(first);
    AssignLevels(second);
    LevelBelowBranches(head);
}

void LAYOUT_ENGINE::LevelIfSecondBeside(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!LevelIfEntry(head, first, second))
        return;
    SetNodeDepth(second, head->depth);
    AssignLevels(first);
    AssignLevels(second);
    LevelBelowBranches(head);
}

void LAYOUT_ENGINE::LevelIfFirstBeside(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!LevelIfEntry(head, first, second))
        return;
    SetNodeDepth(first, head->depth);
    AssignLevels(first);
    AssignLevels(second);
    LevelBelowBranches(head);
}

void LAYOUT_ENGINE::LevelCase(BOX_NODE *head)
{
    if (!head || !head->box)
        return;
    if (head->GetChildCount() <= 1) {
        LevelTreeRow(head);
        return;
    }
    if (!head->IsExpanded()) {
        LevelBelowHead(head);
        return;
    }
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1))
        AssignLevels(child);
    LevelBelowBranches(head);
}

void LAYOUT_ENGINE::LevelCaseStairs(BOX_NODE *head)
{
    if (!head || !head->box)
        return;
    const int count = head->GetChildCount();
    if (count <= 1) {
        LevelTreeRow(head);
        return;
    }
    const int kind = ClusterKind(head);
    const bool down = kind == 27 || kind == 29 || kind == 31;
    const int n = Continuation(head) ? count - 1 : count;
    int step = 0;
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1), ++step) {
        SetNodeDepth(child, down ? head->depth + 1 + step : head->depth + n - step);
        AssignLevels(child);
    }
    LevelBelowBranches(head);
}

void LAYOUT_ENGINE::LevelBelowHead(BOX_NODE *head)
{
    BOX_NODE *continuation = Continuation(head);
    if (!continuation)
        return;
    SetNodeDepth(continuation, head->depth + 1);
    AssignLevels(continuation);
}

void LAYOUT_ENGINE::LevelBelowBranches(BOX_NODE *head)
{
    BOX_NODE *continuation = Continuation(head);
    if (!continuation || outlineLines.PositionOf(continuation) < 0)
        return;
    // The box after a construct stands below the deepest box of its
    // branches.
    const int deepest = DeepestLineBefore(head, continuation, 0);
    SetNodeDepth(continuation, std::max(head->depth, deepest) + 1);
    AssignLevels(continuation);
}

void LAYOUT_ENGINE::LevelIfNoBranches(BOX_NODE *head)
{
    if (head->firstChild)
        LevelTreeRow(head);
}

// ---- the levels list and the vertical placement -----------------------------------

// The pass over the boxes reads each box and its node's depth: it asks for
// the box some places on, and for the node of a box it asked for before.
static void PrefetchForStart(std::span<BOX *const> boxes, size_t i)
{
    constexpr size_t BOX_AHEAD = 16, NODE_AHEAD = 8;
    if (i + BOX_AHEAD < boxes.size())
        __builtin_prefetch(&boxes[i + BOX_AHEAD]->attributes);
    if (i + NODE_AHEAD < boxes.size())
        if (const BOX_NODE *node = boxes[i + NODE_AHEAD]->treeNode)
            __builtin_prefetch(&node->depth);
}

// One pass over the boxes starts a run: it numbers them (the compaction
// takes its marked boxes in list order), clears their scratch marks, takes
// their saved sizes when asked (and notes whether any box has one to
// trade, so that a run without any skips the passes that trade them) and
// gives each its node's depth as its level. When the tree has nodes it
// also puts the boxes at the origin, measures the levels if the sizes are
// final and builds the levels list; without a tree the boxes keep their
// places.
void LAYOUT_ENGINE::StartBoxes(bool swapSavedSizes, bool sizesFinal)
{
    // The subtree mark (bit 2) and the move mark (bit 9) of the state word,
    // cleared in one write.
    constexpr uint16_t SCRATCH_MARKS = 0x0204;
    const std::span<BOX *const> boxes = model->Boxes();
    const bool tree = model->treeRoot.firstChild != nullptr;
    levelHeights.clear();
    const bool measure = tree && sizesFinal;
    levelsMeasured = measure;
    bool fixedSize = false;
    int deepest = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        PrefetchForStart(boxes, i);
        BOX *box = boxes[i];
        box->index = int(i);
        box->attributes.stateWord &= uint16_t(~SCRATCH_MARKS);
        fixedSize |= box->attributes.IsFixedSize();
        if (swapSavedSizes)
            box->SwapSavedSize();
        box->layoutLevel = box->treeNode ? box->treeNode->depth : -1;
        if (!tree)
            continue;
        box->x = box->y = 0;
        deepest = std::max(deepest, box->layoutLevel);
        if (measure)
            TakeLevelHeight(levelHeights, box);
    }
    anyFixedSize = fixedSize;
    subtreeMarked.clear();
    moveMarked.clear();
    if (tree)
        BuildLevelList(deepest);
}

// A box on a level marks it in use and raises its tallest half height; a
// node of negative depth marks the first level alone.
void LAYOUT_ENGINE::TakeLevelHeight(std::vector<int64_t> &tallest, const BOX *box)
{
    if (!box->treeNode)
        return;
    const int level = box->layoutLevel;
    const size_t n = size_t(std::max(level, 0));
    if (n >= tallest.size())
        tallest.resize(n + 1, -1);
    tallest[n] = std::max<int64_t>(tallest[n], level < 0 ? 0 : std::max(box->height, 0));
}

void LAYOUT_ENGINE::MeasureLevels()
{
    if (!levelsMeasured) {
        levelHeights.clear();
        for (const BOX *box : model->Boxes())
            TakeLevelHeight(levelHeights, box);
    }
    levelsMeasured = false; // a size may change before the next placement
    for (size_t n = 0; n < levelHeights.size(); ++n)
        if (levelHeights[n] >= 0)
            levels.At(int(n))->extent = 1;
}

void LAYOUT_ENGINE::BuildLevelList(int deepest)
{
    levels.DeleteAll();
    levels.Grow(deepest + 9);
    levelCount = deepest + 10;
    levels.MakeEdgeArrays();
}

bool LAYOUT_ENGINE::PlaceLevels()
{
    const std::span<BOX *const> boxes = model->Boxes();
    if (boxes.empty())
        return false;
    int32_t top = model->settings.firstLevelTop;
    const DIAGRAM_TITLE *title = model->titles.First();
    if (title && title->attributes.GetPlacementMode() == 0 && !NeedKeepRoots()) {
        top = std::max<int32_t>(67, title->GetBoundingRect().bottom);
        model->settings.firstLevelTop = top;
    }
    // No pass over each level's boxes (which lie all over the list) and
    // none over the tree nodes (each box carries its level): the levels
    // were measured, and one pass over the boxes places each below its
    // level's top.
    MeasureLevels();
    const int count = std::min(levels.Count(), levelCount + 1);

    // Boxes hang from their level's top; a level without boxes takes no
    // room. A level beyond the coordinate space leaves its boxes at y -1:
    // the diagram does not fit. Boxes of a level that is not used keep
    // their places.
    enum : uint8_t { UNUSED, PLACED, BEYOND };
    std::vector<int64_t> levelTop(size_t(std::max(count, 0)), 0);
    std::vector<uint8_t> placing(levelTop.size(), UNUSED);
    int64_t y = top;
    for (int n = 0; n < count; ++n) {
        LEVEL_EXTENT *record = levels.Find(n);
        if (!record->extent)
            continue;
        const int64_t m = size_t(n) < levelHeights.size() ? std::max<int64_t>(levelHeights[size_t(n)], 0) : 0;
        levelTop[size_t(n)] = y;
        placing[size_t(n)] = y + 2 * m <= COORD_LIMIT ? PLACED : BEYOND;
        record->top = int32_t(std::min<int64_t>(y, COORD_LIMIT));
        record->bottom = int32_t(std::min<int64_t>(y + 2 * m, COORD_LIMIT));
        y += 2 * m + LevelGapBelow(n);
    }
    bool beyond = false;
    for (BOX *box : boxes) {
        const int level = box->layoutLevel;
        const int n = level >= 0 && level < count ? level : -1;
        if (n >= 0 && placing[size_t(n)] != UNUSED)
            box->y = placing[size_t(n)] == BEYOND ? -1 : int(levelTop[size_t(n)] + box->height);
        beyond = beyond || box->y < 0 || box->y > COORD_LIMIT;
    }
    return beyond;
}
