// Horizontal placement of the If kinds 9 to 20 and the steps every If and
// Case construct shares: the collapsed construct, the continuation under
// the head, the head over its branches and the compaction between two
// branches. The kinds come in pairs that place alike; GetIfBranches has
// already swapped the branches of the even kinds.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include <algorithm>
#include <climits>

using namespace layout;

namespace {

int LeftEdge(const BOX_NODE *node)
{
    return node->box->GetBoundingRect().left;
}

int RightEdge(const BOX_NODE *node)
{
    return node->box->GetBoundingRect().right;
}

// The room a head needs between two branches on either side of it.
int NeedBetween(const BOX_NODE *head, int hs)
{
    const RECT r = head->box->GetBoundingRect();
    return (r.right - r.left) + 3 * hs;
}

} // namespace

// The compaction between two branches: which levels the snapshot covers,
// where the gap is measured from, what else moves or limits the move, and
// how much room is kept.
struct LAYOUT_ENGINE::BRANCH_PULL {
    enum HEAD_MARK { HEAD_NONE, HEAD_MOVES, HEAD_LIMITS };
    BOX_NODE *head = nullptr;
    BOX_NODE *first = nullptr;
    BOX_NODE *second = nullptr;
    int level = 0;                              // the snapshot's first level
    const std::vector<int32_t> *snapshot = nullptr; // contours right after the first branch
    int startLevel = 0;                         // where the gap is measured from
    HEAD_MARK headMark = HEAD_NONE;
    // The head's room is kept between the two branch boxes (kinds 9 to
    // 12): when the smallest gap is the one measured between them, it is
    // kept instead of hs.
    bool keepNeed = false;
    int gapBefore = 0;
    int need = 0;
};

// ---- shared steps --------------------------------------------------------------

void LAYOUT_ENGINE::PlaceHeadAt(BOX_NODE *head, int x)
{
    head->box->x = x;
    levels.IncludeNodeAt(head);
}

void LAYOUT_ENGINE::PlaceConstructCollapsed(BOX_NODE *head)
{
    BOX *box = head->box;
    box->x = levels.At(head->depth)->extent + hs + box->width;
    levels.At(head->depth)->extent = box->x + box->width;
    BOX_NODE *continuation = Continuation(head);
    if (!continuation)
        return;
    PlaceCluster(continuation);
    const int diff = box->x - continuation->box->x;
    if (diff > 0) {
        ShiftSubtree(continuation, diff);
    } else if (diff < 0) {
        box->x -= diff;
        levels.IncludeNodeAt(head);
    }
}

// Head and continuation end on one vertical line, whichever was further
// right.
void LAYOUT_ENGINE::PlaceContinuation(BOX_NODE *head)
{
    BOX_NODE *continuation = Continuation(head);
    if (!continuation || !continuation->box)
        return;
    PlaceCluster(continuation);
    const int diff = head->box->x - continuation->box->x;
    if (diff > 0) {
        ShiftSubtree(continuation, diff);
        levels.IncludeNodeAt(continuation);
    } else if (diff < 0) {
        ShiftBranchHead(head, -diff);
    }
}

void LAYOUT_ENGINE::ShiftBranchHead(BOX_NODE *head, int dx)
{
    head->box->OffsetBy(dx, 0);
    levels.IncludeNodeAt(head);
    ShiftBranches(head, dx);
}

// The placed children of a head are its branches: the continuation is
// placed after the head, from scratch, so it does not move with them.
void LAYOUT_ENGINE::ShiftBranches(BOX_NODE *head, int dx)
{
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1))
        ShiftSubtree(child, dx);
}

int LAYOUT_ENGINE::BranchCentre(BOX_NODE *head)
{
    if (!head->firstChild)
        return 0;
    if (head->box->x != 0)
        return head->box->x;
    int low = INT_MAX, high = INT_MIN;
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1)) {
        if (!child->box)
            continue;
        low = std::min(low, child->box->x);
        high = std::max(high, child->box->x);
    }
    return low > high ? 0 : low + (high - low) / 2;
}

void LAYOUT_ENGINE::PlaceBranchHead(BOX_NODE *head)
{
    const int c = BranchCentre(head);
    const int hw = head->box->width;
    const int contour = levels.At(head->depth)->extent;
    int x = c;
    if (c - hw < contour + hs) {
        x = contour + hs + hw;
        ShiftBranches(head, x - c);
    }
    PlaceHeadAt(head, x);
}

// A branch under the head moves right until the head, standing straight
// above it, clears the contour; returns the branch's x.
int LAYOUT_ENGINE::PushUnderHead(BOX_NODE *head, BOX_NODE *branch, int contour)
{
    const int hw = head->box->width;
    const int b = branch->box->x;
    if (b - hw >= contour + hs)
        return b;
    ShiftSubtree(branch, contour + hs + hw - b);
    return contour + hs + hw;
}

// The contours from the level on, as ExtentsFrom gives them, but only as
// far down as the compaction can read them: the second branch's deepest
// level and the unbroken run of placed levels below it. The levels past
// that take no part in the gap.
std::vector<int32_t> LAYOUT_ENGINE::BranchSnapshot(int level, const BOX_NODE *second) const
{
    int deepest = level;
    for (const BOX_NODE *node = second; node; node = second->NextInSubtree(node))
        deepest = std::max(deepest, node->depth);
    std::vector<int32_t> snapshot;
    for (int n = std::max(level, 0); n < levels.Count(); ++n) {
        const int32_t extent = levels.Find(n)->extent;
        if (n > deepest && extent <= 1)
            break;
        snapshot.push_back(extent > 1 ? extent : -1);
    }
    return snapshot;
}

void LAYOUT_ENGINE::MarkSubtreeOnly(BOX_NODE *top)
{
    ResetMoveMarks();
    for (BOX_NODE *node = top; node; node = top->NextInSubtree(node)) {
        BOX *box = node->box;
        if (box && !box->attributes.HasMoveMark()) {
            box->attributes.SetMoveMark(true);
            moveMarked.push_back(box);
        }
    }
}

// The first branch (with the boxes between the head and the second branch)
// slides right until its closest box is just far enough from the second
// branch's subtree.
void LAYOUT_ENGINE::PullFirstBranch(const BRANCH_PULL &pull)
{
    levels.SetRightEdges(pull.level, *pull.snapshot);
    if (FirstChildOfBranch(pull.head, 1) == pull.first)
        MarkLinesBetween(pull.head, pull.second);
    else
        MarkSubtreeOnly(pull.first);
    BOX *head = pull.head->box;
    if (pull.headMark == BRANCH_PULL::HEAD_MOVES && !head->attributes.HasMoveMark()) {
        head->attributes.SetMoveMark(true);
        moveMarked.push_back(head);
    }
    ResetSubtreeMarks();
    MarkSubtree(pull.second);
    if (pull.headMark == BRANCH_PULL::HEAD_LIMITS && !head->attributes.HasSubtreeMark()) {
        head->attributes.SetSubtreeMark(true);
        subtreeMarked.push_back(head);
    }
    levels.ComputeLeftEdges(subtreeMarked);
    const int gap = levels.MinGap(pull.startLevel);
    int g = gap - (pull.keepNeed && gap == pull.gapBefore ? pull.need : hs);
    // A tighter level further down must not bring the two branch boxes
    // closer than the head's room.
    if (pull.keepNeed)
        g = std::min(g, pull.gapBefore - pull.need);
    if (g > 0)
        ShiftMarked(g);
    ResetSubtreeMarks();
    ResetMoveMarks();
}

// The common entry of the If kinds; false when the head was placed here.
bool LAYOUT_ENGINE::PlaceIfEntry(BOX_NODE *head, BOX_NODE *&first, BOX_NODE *&second)
{
    first = second = nullptr;
    if (!head || !head->box)
        return false;
    if (!head->IsExpanded()) {
        PlaceConstructCollapsed(head);
        return false;
    }
    if (!FirstChildOfBranch(head, 1)) {
        PlaceTreeRow(head);
        return false;
    }
    GetIfBranches(head, first, second);
    return first || second;
}

// ---- kinds 9 and 10: both branches below, the head centred over them ---------------

void LAYOUT_ENGINE::PlaceIfBothBelow(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!PlaceIfEntry(head, first, second))
        return;
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth, hw = head->box->width;
    levels.Equalize(d, d + 1);
    if (!first) {
        PlaceHeadAt(head, levels.At(d)->extent + hs / 2 + hw);
        levels.Equalize(d + 1, d);
        EqualizeToTarget(head, continuation);
        PlaceCluster(second);
        levels.RaiseRange(head, second);
    } else if (!second) {
        PlaceCluster(first);
        levels.Equalize(d + 1, d);
        PlaceHeadAt(head, levels.At(d)->extent + hs / 2 + hw);
        levels.RaiseRange(head, first);
    } else {
        PlaceCluster(first);
        EqualizeToTarget(first, continuation);
        const std::vector<int32_t> snapshot = BranchSnapshot(first->depth, second);
        PlaceCluster(second);
        const int need = NeedBetween(head, hs);
        const int gap = LeftEdge(second) - RightEdge(first);
        if (gap < need) {
            ShiftSubtree(second, need - gap);
        } else {
            BRANCH_PULL pull{head, first, second, first->depth, &snapshot, second->depth};
            pull.keepNeed = true;
            pull.gapBefore = gap;
            pull.need = need;
            PullFirstBranch(pull);
        }
        PlaceBranchHead(head);
        levels.RaiseRange(head, second);
    }
    PlaceContinuation(head);
}

// ---- kinds 11 and 12: both branches on the head's level, first left, second right -----

void LAYOUT_ENGINE::PlaceIfBothBeside(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!PlaceIfEntry(head, first, second))
        return;
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth, hw = head->box->width;
    if (!first) {
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
        EqualizeToTarget(head, continuation);
        PlaceCluster(second);
    } else if (!second) {
        PlaceCluster(first);
        EqualizeToTarget(first, continuation);
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
    } else {
        PlaceCluster(first);
        if (!first->firstChild)
            EqualizeToTarget(first, continuation);
        const std::vector<int32_t> snapshot = BranchSnapshot(first->depth, second);
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
        PlaceCluster(second);
        const int need = NeedBetween(head, hs);
        const int gap = LeftEdge(second) - RightEdge(first);
        if (gap < need) {
            ShiftSubtree(second, need - gap);
        } else {
            BRANCH_PULL pull{head, first, second, first->depth, &snapshot, second->depth};
            pull.keepNeed = true;
            pull.gapBefore = gap;
            pull.need = need;
            PullFirstBranch(pull);
        }
        // Between two plain branch boxes the head stands midway.
        if (!IsIfOrCaseHead(first) && !IsIfOrCaseHead(second))
            head->box->x = RightEdge(first) + (LeftEdge(second) - RightEdge(first)) / 2;
        levels.RaiseRange(head, second);
    }
    MakeBesideRoom(head, first, second);
    PlaceContinuation(head);
}

// ---- kinds 13 and 14: the first branch below the head, the second beside it ---------

void LAYOUT_ENGINE::PlaceIfSecondBeside(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!PlaceIfEntry(head, first, second))
        return;
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth, hw = head->box->width;
    levels.Equalize(d, d + 1);
    if (!first) {
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
        EqualizeToTarget(head, continuation);
        PlaceCluster(second);
        levels.RaiseRange(head, second);
    } else if (second) {
        PlaceCluster(first);
        PlaceHeadAt(head, PushUnderHead(head, first, levels.At(d)->extent));
        const std::vector<int32_t> snapshot = BranchSnapshot(d, second);
        PlaceCluster(second);
        if (LeftEdge(second) - RightEdge(head) > hs) {
            BRANCH_PULL pull{head, first, second, d, &snapshot, second->depth};
            pull.headMark = BRANCH_PULL::HEAD_MOVES;
            PullFirstBranch(pull);
        }
        levels.RaiseRange(head, second);
    } else {
        PlaceCluster(first);
        const int e = levels.At(d)->extent;
        levels.Equalize(d, d + 1);
        PlaceHeadAt(head, PushUnderHead(head, first, e));
        levels.RaiseRange(head, first);
    }
    MakeBesideRoom(head, first, second);
    PlaceContinuation(head);
}

// ---- kinds 15 and 16: the first branch beside the head, the second below it -----------

void LAYOUT_ENGINE::PlaceIfFirstBeside(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!PlaceIfEntry(head, first, second))
        return;
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth, hw = head->box->width;
    levels.Equalize(d, d + 1);
    if (!first) {
        PlaceCluster(second);
        PlaceHeadAt(head, PushUnderHead(head, second, levels.At(d)->extent));
        levels.RaiseRange(head, second);
    } else if (second) {
        PlaceCluster(first);
        if (!first->firstChild)
            EqualizeToTarget(first, continuation);
        const std::vector<int32_t> snapshot = BranchSnapshot(first->depth, second);
        PlaceCluster(second);
        head->box->x = PushUnderHead(head, second, levels.At(d)->extent);
        if (LeftEdge(head) - RightEdge(first) > hs) {
            // The head stays over the second branch and limits the slide.
            BRANCH_PULL pull{head, first, second, first->depth, &snapshot, d};
            pull.headMark = BRANCH_PULL::HEAD_LIMITS;
            PullFirstBranch(pull);
        }
        levels.IncludeNodeAt(head);
        levels.RaiseRange(head, second);
    } else {
        PlaceCluster(first);
        EqualizeToTarget(head, continuation);
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
        levels.RaiseRange(head, first);
    }
    MakeBesideRoom(head, first, second);
    PlaceContinuation(head);
}

// ---- kinds 17 and 18: both branches below, the head over the first ----------------------

void LAYOUT_ENGINE::PlaceIfOverFirst(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!PlaceIfEntry(head, first, second))
        return;
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth, hw = head->box->width;
    levels.Equalize(d, d + 1);
    if (!first) {
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
        EqualizeToTarget(head, continuation);
        levels.Equalize(d + 1, d);
        PlaceCluster(second);
    } else if (second) {
        PlaceCluster(first);
        if (!first->firstChild)
            EqualizeToTarget(first, continuation);
        // The snapshot is taken once the first branch stands under the
        // head: taken before, it would miss that move and let the first
        // branch slide into the second.
        PlaceHeadAt(head, PushUnderHead(head, first, levels.At(d)->extent));
        const std::vector<int32_t> snapshot = BranchSnapshot(first->depth, second);
        levels.Equalize(d, d + 1);
        PlaceCluster(second);
        if (LeftEdge(second) - RightEdge(head) > hs) {
            BRANCH_PULL pull{head, first, second, first->depth, &snapshot, second->depth};
            pull.headMark = BRANCH_PULL::HEAD_MOVES;
            PullFirstBranch(pull);
        }
        levels.RaiseRange(head, second);
    } else {
        PlaceCluster(first);
        PlaceHeadAt(head, PushUnderHead(head, first, levels.At(d)->extent));
    }
    PlaceContinuation(head);
}

// ---- kinds 19 and 20: both branches below, the head over the second ---------------------

void LAYOUT_ENGINE::PlaceIfOverSecond(BOX_NODE *head)
{
    BOX_NODE *first, *second;
    if (!PlaceIfEntry(head, first, second))
        return;
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth, hw = head->box->width;
    levels.Equalize(d, d + 1);
    if (!first) {
        PlaceCluster(second);
        PlaceHeadAt(head, PushUnderHead(head, second, levels.At(d)->extent));
    } else if (second) {
        PlaceCluster(first);
        if (!first->firstChild)
            EqualizeToTarget(first, continuation);
        std::vector<int32_t> snapshot = BranchSnapshot(first->depth, second);
        PlaceCluster(second);
        // The head's level reaches to the first branch's right side, so
        // that the head over the second branch clears it.
        LEVEL_EXTENT *own = levels.At(d);
        const int e = own->extent;
        if (first->box->x < e + hs) {
            const int k = e + hs - first->box->x;
            ShiftBranches(head, k);
            levels.At(d)->extent += k;
            // The first branch moved with the second: so do the contours
            // the compaction measures from.
            for (int32_t &extent : snapshot)
                if (extent >= 0)
                    extent += k;
        } else {
            own->extent = first->box->x + first->box->width;
        }
        PlaceHeadAt(head, PushUnderHead(head, second, levels.At(d)->extent));
        if (LeftEdge(second) - RightEdge(first) > hs) {
            BRANCH_PULL pull{head, first, second, first->depth, &snapshot, second->depth};
            PullFirstBranch(pull);
        }
        levels.RaiseRange(head, second);
    } else {
        PlaceCluster(first);
        levels.Equalize(d, d + 1);
        EqualizeToTarget(head, continuation);
        PlaceHeadAt(head, levels.At(d)->extent + hs + hw);
        levels.Equalize(d, d + 1);
    }
    PlaceContinuation(head);
}
