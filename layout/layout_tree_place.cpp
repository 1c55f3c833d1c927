// Horizontal placement: the dispatcher, the primitives every cluster kind
// shares and the tree kinds 0 to 8. Placement is recursive and left to
// right: a head places its child clusters as far left as the right
// contours of their levels allow, then itself over them.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/outline_item.h"
#include <algorithm>
#include <climits>

using namespace layout;

namespace {

int BoundingLeft(const BOX_NODE *node)
{
    return node->box->GetBoundingRect().left;
}

int BoundingRight(const BOX_NODE *node)
{
    return node->box->GetBoundingRect().right;
}

// Kinds whose levels from the head down past the last branch share one
// contour after a shift.
bool EqualizesAfterShift(int kind)
{
    switch (kind) {
    case 9: case 10: case 17: case 18: case 21: case 22: case 27: case 28: case 29: case 31: case 32:
        return true;
    default:
        return false;
    }
}

// Collects the main children in sibling order, so that callers which pass over them several times
// can also ask for the first, the last and the count. A head without main children gives an empty
// list.
std::vector<BOX_NODE *> MainChildren(const BOX_NODE *head)
{
    std::vector<BOX_NODE *> children;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child))
        children.push_back(child);
    return children;
}

} // namespace

// Hands the node to the placement method of its kind. Those methods call this one for their
// children, so one call places the whole subtree. A node without a box is passed over together
// with everything below it.
void LAYOUT_ENGINE::PlaceCluster(BOX_NODE *node)
{
    if (!node || !node->box)
        return;
    PrefetchTreeAhead(node);
    int kind = ClusterKind(node);
    // With three or more branch children, kinds 9 to 20 are placed by the method for kind 21. Only
    // the local copy changes: code that asks ClusterKind later, such as ShiftSubtree, still gets
    // the node's own kind.
    if (kind >= 9 && kind <= 20 && CountBranchChildren(node) > 2)
        kind = 21;
    (this->*placeTable[kind])(node);
}

// ---- primitives ----------------------------------------------------------------

void LAYOUT_ENGINE::ShiftSubtree(BOX_NODE *node, int dx)
{
    if (!node)
        return;
    // Zero stays zero, because PlacePairs and the staggered rows use it as a mark for the first
    // column or the upper row. Any other value is taken as an x and has to travel with the boxes,
    // or the trunk would stay behind.
    if (node->layoutValue != 0)
        node->layoutValue += dx; // a trunk x at this point
    if (node->box) {
        node->box->OffsetBy(dx, 0);
        // This can only raise the contour. After a move to the left the level keeps its earlier,
        // larger extent.
        levels.IncludeNodeAt(node);
    }
    ShiftChildren(node, dx);
    // The children have moved by now, so the widest level already holds its new extent when
    // EqualizeRange copies it to the others.
    if (!EqualizesAfterShift(ClusterKind(node)))
        return;
    const BOX_NODE *last = LastChildOfBranch(node, 1);
    // The end is exclusive, so 1 is added to take in the last branch's own level. Without a
    // visible last branch the range is the head's level alone and nothing changes.
    const int end = last && IsVisibleBox(last) ? last->depth + 1 : node->depth + 1;
    levels.EqualizeRange(node->depth, end);
}

void LAYOUT_ENGINE::ShiftChildren(BOX_NODE *node, int dx)
{
    for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling)
        ShiftSubtree(child, dx);
}

// Gives the x over the middle of the main children, or 0 when there is nothing to centre on.
// Children centred at 100 and 300 give 200. For kinds 4 to 8 the outer edges count: with
// half-widths 40 and 60 the span is 60 to 360 and the result 210.
int LAYOUT_ENGINE::ChildrenCentre(BOX_NODE *node)
{
    if (!node->firstChild || !node->IsExpanded())
        return 0;
    // An x other than 0 wins over the children. Callers use this both ways: PlacePairs sets the
    // trunk's x beforehand, while PlaceVerticalList and PlaceLeafGroups set 0 to have the centre
    // worked out.
    if (node->box->x != 0)
        return node->box->x; // a callback placed the head before
    const int kind = ClusterKind(node);
    const bool byEdges = kind >= 4 && kind <= 8;
    int low = INT_MAX, high = INT_MIN;
    for (BOX_NODE *child = FirstMainChild(node); child; child = NextMainSibling(child)) {
        if (!child->box)
            continue;
        low = std::min(low, byEdges ? child->box->x - child->box->width : child->box->x);
        high = std::max(high, byEdges ? child->box->x + child->box->width : child->box->x);
    }
    // If no child has a box, low is still above high, and the subtraction must not run on the two
    // limits.
    return low > high ? 0 : low + (high - low) / 2;
}

// Nothing is placed between a box and a far target its line must reach.
void LAYOUT_ENGINE::EqualizeToTarget(BOX_NODE *node, BOX_NODE *target)
{
    if (target) {
        // EqualizeRange leaves out the deeper end, so for a target further down its own level
        // keeps its contour.
        levels.EqualizeRange(node->depth, target->depth);
        return;
    }
    // The target of the first line from the node that does not go down to
    // one of its own children, from the line index (the lines stay unread).
    const BOX *to = nullptr;
    for (const BOX *end : model->flowConnections.TargetsFrom(node->box)) {
        if (!node->firstChild || !end || !end->treeNode || end->treeNode->parent != node) {
            to = end;
            break;
        }
    }
    if (to && to->treeNode)
        levels.EqualizeRange(node->depth, to->treeNode->depth);
}

// Puts the box over its children, or further right if the contour of its level demands it. The
// children must be placed already, since they are moved along here. A box's x is its centre and
// its width is half its breadth, so its left edge is x - width.
void LAYOUT_ENGINE::PlaceHead(BOX_NODE *node)
{
    LEVEL_EXTENT *record = levels.At(node->depth);
    // A leaf needs this twice. Now it makes the leaf start right of everything on the levels its
    // line crosses; after placing, it gives those levels the leaf's own right edge, so that later
    // boxes stay clear of the line.
    if (!node->firstChild)
        EqualizeToTarget(node, nullptr);
    const int c = ChildrenCentre(node);
    const int contour = record->extent;
    const int hw = node->box->width;
    int x = c;
    // With contour 200, hs 20, half-width 40 and children centred at 230, the left edge would be
    // 190 but must be at least 220. The head goes to 260 and its children move by 30, which keeps
    // them centred below it.
    if (c - hw < contour + hs) {
        x = contour + hs + hw;
        if (node->IsExpanded()) {
            // Assistants are left out of this shift because PlaceAssistants works out their x from
            // the head's final position.
            if (!HasAssistantChild(node))
                ShiftChildren(node, x - c);
            else
                for (BOX_NODE *child = FirstMainChild(node); child; child = NextMainSibling(child))
                    ShiftSubtree(child, x - c);
        }
    }
    node->box->x = x;
    levels.IncludeNodeAt(node);
    PlaceAssistants(node);
    if (!node->firstChild)
        EqualizeToTarget(node, nullptr);
}

// Sets the assistants beside the head's downward line. It runs after the head has its x, and may
// still move the head and its children right when the assistants' levels are already occupied
// beyond that x.
void LAYOUT_ENGINE::PlaceAssistants(BOX_NODE *node)
{
    if (!node->IsExpanded() || !HasAssistantChild(node))
        return;
    int contour = INT_MIN, widest = 0;
    for (BOX_NODE *a = FirstAssistantChild(node); a; a = NextAssistantSibling(a)) {
        contour = std::max(contour, levels.At(a->depth)->extent);
        const RECT r = a->box->GetBoundingRect();
        widest = std::max<int>(widest, r.right - r.left);
    }
    BOX *head = node->box;
    if (head->x < contour) {
        const int moved = contour + hs;
        levels.At(node->depth)->extent = moved + head->width;
        // The distance is taken from the old x, so the head's x must be overwritten after this
        // call.
        ShiftChildren(node, moved - head->x);
        head->x = moved;
    }
    // The assistants stand right of the line that runs down from the head.
    for (BOX_NODE *a = FirstAssistantChild(node); a; a = NextAssistantSibling(a)) {
        // This puts every assistant's left edge at head x + hs / 2, whatever its size. With the
        // head at 300, hs 20 and a half-width of 40, the centre is 350 and the left edge 310. Each
        // level's contour then takes the breadth of the widest assistant.
        a->box->x = head->x + hs / 2 + a->box->width;
        levels.At(a->depth)->extent = head->x + hs / 2 + widest;
    }
}

void LAYOUT_ENGINE::PlaceAsLeaf(BOX_NODE *node)
{
    ITEM_ATTRIBUTES &attributes = node->box->attributes;
    // The kind is set to 0 just while PlaceHead runs and is put back at the end, so no early
    // return may be added in between.
    const int kind = attributes.GetClusterKind();
    attributes.SetClusterKind(0);
    PlaceHead(node);
    if (!node->firstChild)
        EqualizeToTarget(node, nullptr);
    attributes.SetClusterKind(kind);
}

void LAYOUT_ENGINE::PlaceChild(BOX_NODE *node)
{
    // A childless node skips the table of kinds: in PlaceTreeRow its child loop has nothing to do
    // and the node goes straight to PlaceHead.
    if (node->firstChild)
        PlaceCluster(node);
    else
        PlaceTreeRow(node);
}

// What CloseGap carries from child to child within one row. Each call takes in just the lines
// added since the last one, instead of measuring all earlier siblings again. Every row has its
// own, because nested rows are placed in between.
struct LAYOUT_ENGINE::ROW_GAPS {
    OUTLINE_ITEM *next = nullptr;         // the first line not taken in; none before the first compaction
    std::vector<BOX *> earlier;           // the boxes taken in, which slide
    std::unordered_map<int, int32_t> right; // right edge by level
};

// The right edges of one box of the earlier siblings (ComputeRightEdges of
// the levels list, for one box at a time).
void LAYOUT_ENGINE::TakeInRightEdge(ROW_GAPS &row, BOX *box)
{
    const BOX_NODE *node = box->treeNode;
    if (!node || node->depth < 0 || node->depth >= levels.Count())
        return;
    // A level seen for the first time starts at -1, the mark for no edge, which any real right
    // edge exceeds.
    auto edge = [&row](int level) -> int32_t & { return row.right.try_emplace(level, -1).first->second; };
    const int d = node->depth;
    edge(d) = std::max(edge(d), int32_t(box->GetBoundingRect().right));
    // The line to a deeper branch leaves on the head's level and drops at the branch's x, so that
    // x counts as occupied on the head's level too.
    if (IsIfOrCaseHead(node))
        for (const BOX_NODE *child = FirstChildOfBranch(node, 1); child; child = NextSiblingOfBranch(child, 1))
            if (child->depth > d && child->box)
                edge(d) = std::max(edge(d), child->box->x);
    if (node->firstChild)
        return;
    // A leaf keeps the levels down to its line's target clear.
    const CONNECTION_LINE *line = model->flowConnections.FindFirstFrom(box);
    const BOX *to = line ? line->GetToBox() : nullptr;
    if (!to || !to->treeNode)
        return;
    // A leaf on level 3 with a line to level 6 passes its right edge on to levels 4 and 5. For a
    // target on the same level or above, the loop does not run.
    const int end = std::min(to->treeNode->depth, levels.Count());
    const int32_t right = edge(d);
    for (int n = d + 1; n < end; ++n)
        edge(n) = std::max(edge(n), right);
}

// Slides the earlier siblings right towards the child as one block, until the tightest level has a
// gap of hs. The child itself stays where it is, and so does the head, which its caller places
// later.
void LAYOUT_ENGINE::CloseGap(BOX_NODE *head, BOX_NODE *child, bool lowerRow, ROW_GAPS &row)
{
    ResetSubtreeMarks();
    OUTLINE_ITEM *headLine = LineOf(head), *childLine = LineOf(child);
    if (!headLine || !childLine)
        return;
    // The earlier siblings are the visible boxes of the lines after the
    // head's line up to the child's; taken in in list order.
    std::vector<BOX *> fresh;
    auto takeLines = [&](OUTLINE_ITEM *from) {
        fresh.clear();
        OUTLINE_ITEM *line = from;
        for (; line && line != childLine; line = line->NextLine())
            if (BOX *box = line->GetBox(); box && box->attributes.IsVisible())
                fresh.push_back(box);
        return line == childLine;
    };
    // The walk resumes at the line kept from the last call. If the child's line cannot be reached
    // from there, the collected state is useless, and everything is gathered anew from the head's
    // line.
    if (!row.next || !takeLines(row.next)) {
        row = ROW_GAPS{};
        takeLines(headLine->NextLine());
    }
    // The order matters: a leaf passes down the edge its level has reached so far, which depends
    // on the boxes taken in before it.
    std::sort(fresh.begin(), fresh.end(), [](const BOX *a, const BOX *b) { return a->index < b->index; });
    for (BOX *box : fresh) {
        TakeInRightEdge(row, box);
        row.earlier.push_back(box);
    }
    // The child's own line is not taken in yet. The next call starts with it, since the child then
    // belongs to the earlier siblings.
    row.next = childLine;
    levels.ResetRightEdges();
    // The right edges must be in the list before ComputeLeftEdges runs, because that continues the
    // left edge downwards only over levels that have a right edge.
    for (const auto &[level, right] : row.right)
        levels.SetRightEdge(level, right);
    MarkSubtree(child);
    levels.ComputeLeftEdges(subtreeMarked);
    int start = child->depth;
    if (lowerRow) {
        // The child's line passes through the upper row at its x.
        start = child->depth - 1;
        levels.SetLeftEdge(start, child->box->x);
    }
    // If the narrowest level has 70 free and hs is 20, the block moves by 50. Zero or less means
    // that some level is already at its limit.
    const int gap = levels.MinGap(start) - hs;
    if (gap <= 0)
        return;
    for (BOX *box : row.earlier) {
        box->OffsetBy(gap, 0);
        if (box->treeNode)
            box->treeNode->layoutValue += gap;
    }
    // The stored edges move with their boxes, so the next call can go on from them without
    // measuring again. Levels without an edge keep their mark.
    for (auto &[level, right] : row.right)
        if (right != -1)
            right += gap;
}

// Moves the marked boxes and their layout values by dx. Unlike ShiftSubtree it leaves the level
// contours alone, so a caller has to bring those up to date itself.
void LAYOUT_ENGINE::ShiftMarked(int dx)
{
    for (BOX *box : moveMarked) {
        box->OffsetBy(dx, 0);
        if (box->treeNode)
            box->treeNode->layoutValue += dx;
    }
}

// ---- kinds 0 and 1: a row below the head ---------------------------------------------

void LAYOUT_ENGINE::PlaceTreeRow(BOX_NODE *head)
{
    if (!head || !head->box)
        return;
    if (!head->IsExpanded()) {
        PlaceAsLeaf(head);
        return;
    }
    ROW_GAPS row;
    BOX_NODE *previous = nullptr;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child)) {
        PlaceCluster(child);
        // A child can land further right than hs from its neighbour when its own descendants were
        // held back by a deeper level. CloseGap then takes up the slack.
        if (previous && child->box && previous->box && BoundingLeft(child) - BoundingRight(previous) > hs)
            CloseGap(head, child, false, row);
        previous = child;
    }
    ResetSubtreeMarks();
    // The head comes after all compaction, because the siblings that slide change the centre it is
    // placed over.
    PlaceHead(head);
}

void LAYOUT_ENGINE::PlaceStaggered(BOX_NODE *head)
{
    if (!head || !head->box)
        return;
    if (!head->IsExpanded()) {
        PlaceAsLeaf(head);
        return;
    }
    ROW_GAPS row;
    BOX_NODE *previous = nullptr;
    for (BOX_NODE *child = FirstMainChild(head); child; child = NextMainSibling(child)) {
        PlaceStaggeredChild(child);
        if (previous && child->box && previous->box && BoundingLeft(child) - BoundingRight(previous) > hs)
            CloseGap(head, child, child->depth > head->depth + 1, row);
        previous = child;
    }
    PlaceHead(head);
}

void LAYOUT_ENGINE::PlaceStaggeredChild(BOX_NODE *child)
{
    if (!child->box)
        return;
    const int d = child->depth;
    const int half = hs / 2;
    // In a staggered row a layout value of 0 means the upper row; any other value means the lower
    // row, one level further down.
    if (child->layoutValue == 0) {
        PlaceChild(child);
        const int below = levels.At(d + 1)->extent;
        LEVEL_EXTENT *own = levels.At(d);
        if (child->nextSibling && own->extent < BoundingLeft(child))
            own->extent = below;
        return;
    }
    // Lower row: the centre comes at least half right of the upper row.
    const int upper = levels.At(d - 1)->extent;
    const RECT r = child->box->GetBoundingRect();
    // PlaceHead adds hs and the half-width to the contour, so both are taken off here. With upper
    // at 200, a breadth of 80 and hs 20, least is 150; the left edge comes to 170 and the centre
    // to 210, half of hs beyond the upper row.
    const int least = upper - (r.right - r.left) / 2 - half;
    LEVEL_EXTENT *own = levels.At(d);
    if (least > own->extent)
        own->extent = least;
    PlaceCluster(child);
    // The lower box's line runs up through the upper row at its x. With x at 210 and hs 20 the
    // upper contour becomes 200, so the next upper box starts at 220 or later and leaves the line
    // free.
    if (child->box->x > upper)
        levels.At(d - 1)->extent = child->box->x - half;
}

// ---- kinds 2 and 3: pairs beside a trunk ----------------------------------------------

void LAYOUT_ENGINE::PlacePairs(BOX_NODE *head)
{
    if (!head || !head->box)
        return;
    if (!head->IsExpanded()) {
        PlaceAsLeaf(head);
        return;
    }
    const std::vector<BOX_NODE *> children = MainChildren(head);
    if (children.size() < 2) {
        PlaceTreeRow(head);
        return;
    }
    // With an odd number of children the last one has no partner and is centred on the trunk
    // itself.
    BOX_NODE *odd = children.size() % 2 ? children.back() : nullptr;
    const int c = children.front()->depth;
    const int e = children.back()->depth + 1;
    levels.EqualizeRange(c, e);
    int t = 0;
    bool expanded = false;
    for (int column = 0; column < 2; ++column) {
        for (BOX_NODE *child : children) {
            // On entry the layout value is the column, 0 for left and 1 for right. It must stay so
            // until both columns are placed; after that it is overwritten with the trunk's x.
            if (child->layoutValue != column || !child->box)
                continue;
            PlaceChild(child);
            expanded = expanded || (child != odd && child->IsExpanded());
        }
        if (column == 1)
            break;
        const int end = odd ? e - 1 : e;
        levels.EqualizeRange(c, end);
        // The trunk runs in the middle of the gap between the columns: with a left contour of 180
        // and hs 20 it is at 190, and the right column starts at 200.
        t = levels.At(c)->extent + hs / 2;
        // An unpaired child too wide to be centred on that trunk pushes it right. The contours of
        // the paired levels follow, so that the right column starts beyond the new trunk.
        if (odd && odd->box && t < odd->box->x) {
            for (int n = c; n < end; ++n)
                levels.At(n)->extent = odd->box->x - hs / 2;
            t = odd->box->x;
            expanded = true;
        }
        if (expanded) {
            for (BOX_NODE *child : children) {
                if (child->layoutValue != 0 || child == odd || !child->box)
                    continue;
                const int right = child->GetSubtreeRect().right;
                // Left subtrees are drawn up to the trunk, so that each ends hs / 2 before it.
                if (right < t - hs / 2)
                    ShiftSubtree(child, t - hs / 2 - right);
            }
        }
        if (odd && odd->box)
            ShiftSubtree(odd, t - odd->box->x);
        levels.EqualizeRange(c, end);
    }
    // The trunk's x is stored before PlaceHead, because a shift in there moves the children and
    // adds the same distance to this value.
    for (BOX_NODE *child : children)
        child->layoutValue = t;
    head->box->x = t;
    PlaceHead(head);
}

// The main children of an expanded head and the last visible one; false
// when there is nothing to place as a column: a collapsed head is placed as
// a leaf, a head without children as a row.
bool LAYOUT_ENGINE::ColumnEntry(BOX_NODE *head, std::vector<BOX_NODE *> &children, BOX_NODE *&lastVisible)
{
    if (!head || !head->box)
        return false;
    if (!head->IsExpanded()) {
        PlaceAsLeaf(head);
        return false;
    }
    children = MainChildren(head);
    // The caller's pointer is left as it was when no child is visible, so callers pass it in as
    // null.
    for (BOX_NODE *child : children)
        if (IsVisibleBox(child))
            lastVisible = child;
    if (children.empty()) {
        PlaceTreeRow(head);
        return false;
    }
    return true;
}

// ---- kinds 4, 5, 7 and 8: a column beside a vertical line ---------------------------------

void LAYOUT_ENGINE::PlaceVerticalList(BOX_NODE *head)
{
    std::vector<BOX_NODE *> children;
    BOX_NODE *lastVisible = nullptr;
    if (!ColumnEntry(head, children, lastVisible))
        return;
    const int kind = ClusterKind(head);
    const int d = head->depth;
    const int a = children.front()->depth;
    const int e = lastVisible ? lastVisible->depth + 1 : a + 1;
    // Head and column share one contour, so the whole column starts on one vertical edge, clear of
    // what stands on any of its levels.
    levels.EqualizeRange(d, e);
    if (kind == 4)
        levels.AddToRange(d, e, hl / 2);
    int t = levels.At(a)->extent + hs / 2;
    int m = 65000;
    for (BOX_NODE *child : children) {
        if (!IsVisibleBox(child))
            continue;
        PlaceChild(child);
        child->layoutValue = t;
        // The last child counts with its box alone, the others with their whole subtrees: the
        // vertical line ends at the last child and need not pass what hangs below it.
        const RECT r = child == children.back() ? child->box->GetBoundingRect() : child->GetSubtreeRect();
        m = std::min<int>(m, r.left);
    }
    if (kind == 5 || kind == 8) {
        // The line runs on the right of the column.
        levels.EqualizeRange(a, e);
        t = levels.At(a)->extent + hs / 2;
        for (BOX_NODE *child : children) {
            if (!IsVisibleBox(child))
                continue;
            const int right = child->GetSubtreeRect().right;
            if (right < t - hs / 2)
                ShiftSubtree(child, t - hs / 2 - right);
            // Stored after the shift, which would otherwise add its distance to the line's x.
            child->layoutValue = t;
        }
    } else {
        for (BOX_NODE *child : children)
            if (IsVisibleBox(child))
                child->layoutValue = m - hs / 2;
    }
    BOX *box = head->box;
    // For kind 7 the head's left edge comes 20 left of the column: with m at 100 and a half-width
    // of 50, x is 130 and the edge 80. Kind 8 mirrors this on the right. The other kinds pass 0,
    // so that ChildrenCentre works out the middle.
    if (kind == 7)
        box->x = m + box->width - 20;
    else if (kind == 8)
        box->x = t - hs / 2 - box->width + 20;
    else
        box->x = 0;
    PlaceHead(head);
    if (kind == 5 && e - d > 1)
        levels.AddToRange(d, e, hl / 2);
}

// ---- kind 6: runs of leaves stacked in columns -----------------------------------------------

void LAYOUT_ENGINE::PlaceLeafGroups(BOX_NODE *head)
{
    std::vector<BOX_NODE *> children;
    BOX_NODE *lastVisible = nullptr;
    if (!ColumnEntry(head, children, lastVisible))
        return;
    const int d = head->depth;
    const int a = (lastVisible ? lastVisible->depth : children.front()->depth) + 1;
    levels.EqualizeRange(d, a);
    levels.AddToRange(d, a, hl / 2);
    bool continued = false;
    // Each step places either one ordinary child or a whole run of group members, and returns the
    // sibling to go on with.
    for (BOX_NODE *child = PlaceGroupStep(children.front()); child; child = PlaceGroupStep(child))
        continued = true;
    if (continued)
        head->box->x = 0;
    PlaceHead(head);
    bool rightAligned = false;
    // Alignment has to wait until the head is placed, since AlignGroup compares each column with
    // the head's x.
    for (BOX_NODE *child = children.front(); child;) {
        BOX_NODE *next = AlignGroup(child);
        rightAligned = rightAligned || (child->flags & BOX_NODE::LAYOUT_MARK);
        child = next;
    }
    if (rightAligned) {
        levels.EqualizeRange(d + 1, a);
        levels.AddToRange(d + 1, a, hl / 2);
    }
}

// The run of group members that starts at the child, and the sibling after it.
static BOX_NODE *GroupRunEnd(BOX_NODE *child)
{
    BOX_NODE *end = child;
    while (end && end->layoutValue != 0)
        end = end->nextSibling;
    return end;
}

BOX_NODE *LAYOUT_ENGINE::PlaceGroupStep(BOX_NODE *child)
{
    if (child->layoutValue == 0) {
        if (child->box)
            PlaceChild(child);
        return child->nextSibling;
    }
    BOX_NODE *end = GroupRunEnd(child);
    int contour = INT_MIN;
    // All members start at the same left edge, so the furthest contour of their levels decides for
    // the run. With contours 100 and 140 and hs 20, every left edge is at 160.
    for (BOX_NODE *member = child; member != end; member = member->nextSibling)
        contour = std::max(contour, levels.At(member->depth)->extent);
    for (BOX_NODE *member = child; member != end; member = member->nextSibling) {
        if (!member->box)
            continue;
        member->box->x = contour + hs + member->box->width;
        levels.At(member->depth)->extent = contour + hs + 2 * member->box->width;
    }
    return end;
}

BOX_NODE *LAYOUT_ENGINE::AlignGroup(BOX_NODE *child)
{
    if (child->layoutValue == 0 || !child->parent)
        return child->nextSibling;
    BOX_NODE *end = GroupRunEnd(child);
    int right = INT_MIN;
    for (BOX_NODE *member = child; member != end; member = member->nextSibling) {
        member->flags &= uint16_t(~BOX_NODE::LAYOUT_MARK);
        // PlaceHead may have added a shift to this value. It is set afresh: 1 for a left-aligned
        // column, 2 below for a right-aligned one. Both differ from 0, so the run is still
        // recognised.
        member->layoutValue = 1;
        if (member->box)
            right = std::max<int>(right, member->box->GetRect().right);
    }
    const BOX *head = child->parent->box;
    if (!head || head->x >= right)
        return end;
    // The column lies partly right of the head's line: it is right-aligned.
    for (BOX_NODE *member = child; member != end; member = member->nextSibling) {
        member->flags |= BOX_NODE::LAYOUT_MARK;
        member->layoutValue = 2;
        if (!member->box)
            continue;
        member->box->x = right - member->box->width;
        LEVEL_EXTENT *record = levels.At(member->depth);
        record->extent = std::max(record->extent, right);
    }
    // The sibling after the run is an ordinary child, for which this method would do nothing, so
    // it can be stepped over.
    return end ? end->nextSibling : nullptr;
}
