// Marks, selection, rectangles and moves of a node's subtree.
#include "box.h"
#include "box_node.h"
#include "connection_line.h"
#include "diagram_model.h"
#include "label_cell_list.h"
#include "platform/win_math.h"
#include <vector>

// Applies one operation to a node and all nodes below it, stepping with NextInSubtree and passing
// over nodes that have no box. Marks on the boxes steer later steps: the subtree mark tells
// MoveSubtree and MoveSubtreeLines whether the far end of a flow line moves too, and the move mark
// tells RecordDragOffset which boxes were dragged, so the marks must stand before those calls.
// Other methods compute rectangles, reset stored offsets, mirror child subtrees or hand lane cells
// down from parent to child.
static int Orientation(const DIAGRAM_MODEL *diagram)
{
    return diagram ? diagram->settings.orientation : 0;
}

void BOX_NODE::MarkSubtree()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box)
            node->box->attributes.SetSubtreeMark(true);
}

void BOX_NODE::UnmarkSubtree()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box)
            node->box->attributes.SetSubtreeMark(false);
}

void BOX_NODE::MarkSubtreeForMove()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box)
            node->box->attributes.SetMoveMark(true);
}

void BOX_NODE::SelectSubtree()
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box)
            node->box->Select(1);
}

void BOX_NODE::SelectSiblings()
{
    for (BOX_NODE *node = prevSibling; node; node = node->prevSibling)
        if (node->box)
            node->box->Select(1);
    for (BOX_NODE *node = nextSibling; node; node = node->nextSibling)
        if (node->box)
            node->box->Select(1);
}

// The box's rectangle united, while the node is expanded, with the subtree
// rectangles of its children up to the first hidden one (or, for a branch
// rectangle, up to the first child that opens no branch). A box with cluster
// kind 5 widens its expanded rectangle by half the line distance.
static RECT SubtreeRect(const BOX_NODE *top, bool branchesOnly)
{
    // One frame per open node on an explicit stack, so a deep tree costs heap and not call stack.
    struct Frame {
        const BOX_NODE *node;
        RECT rect;
        const BOX_NODE *next; // the next child to take in
    };
    // Reads node->box unchecked, so a node must have a box before it is opened. A collapsed node
    // gets no next child and closes with its own rectangle.
    auto open = [](const BOX_NODE *node) {
        return Frame{node, node->box->GetBoundingRect(), node->IsExpanded() ? node->firstChild : nullptr};
    };
    if (!top->box)
        return {};
    std::vector<Frame> stack{open(top)};
    while (true) {
        Frame &frame = stack.back();
        const BOX_NODE *child = frame.next;
        // A hidden child ends the walk over its later siblings as well. The branch test applies
        // only to children of the top node (stack size 1); below them whole subtrees are taken in.
        const bool stop = !child || (child->box && !child->box->attributes.IsVisible()) ||
                          (branchesOnly && stack.size() == 1 && !(child->box && child->box->attributes.IsBranchChild()));
        if (!stop) {
            // Step on before the push: push_back may reallocate the vector and leave the frame
            // reference dangling. A child without a box is passed over together with everything
            // below it.
            frame.next = child->nextSibling;
            if (child->box)
                stack.push_back(open(child));
            continue;
        }
        // Copied because pop_back destroys the frame. The widening comes after the children are
        // united, so the parent takes in the wider rectangle; a line distance of 40 adds 20 on the
        // right.
        RECT rect = frame.rect;
        if (frame.node->IsExpanded() && frame.node->box->attributes.GetClusterKind() == 5) {
            const DIAGRAM_MODEL *diagram = frame.node->diagram;
            rect.right += (diagram ? diagram->settings.lineDistanceX : DIAGRAM_SETTINGS{}.lineDistanceX) / 2;
        }
        stack.pop_back();
        if (stack.empty())
            return rect;
        UnionRect(&stack.back().rect, &stack.back().rect, &rect);
    }
}

RECT BOX_NODE::GetSubtreeRect() const
{
    return SubtreeRect(this, false);
}

RECT BOX_NODE::GetBranchRect() const
{
    return SubtreeRect(this, true);
}

void BOX_NODE::SnapshotVisibleBoxes(LABEL_CELL_LIST &list)
{
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        // Only the hidden box itself is left out; the walk still goes on to the nodes below it.
        // Its move mark is not cleared here.
        if (!node->box || !node->box->attributes.IsVisible())
            continue;
        list.AddCell(node->box->kind, node->box->GetRect());
        node->box->attributes.SetMoveMark(true);
    }
}

// ---- moves ------------------------------------------------------------

void BOX_NODE::SetBoxManualOffset(int dx, int dy, int mode)
{
    if (box)
        box->SetManualOffset(dx, dy, mode);
}

void BOX_NODE::OffsetSubtreeBoxes(SIZE offset, bool includeSelf)
{
    const int o = Orientation(diagram);
    // Orientations 1 and 3 swap the axes: an offset of (10, 3) moves the boxes by 3 across and 10
    // down. MoveSubtree does no such swap and takes its offset as it stands.
    const SIZE d = (o == 1 || o == 3) ? SIZE{offset.cy, offset.cx} : offset;
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box && (node != this || includeSelf))
            node->box->OffsetBy(d.cx, d.cy);
}

static bool HasSubtreeMark(const BOX *box)
{
    return box && box->attributes.HasSubtreeMark();
}

void BOX_NODE::MoveSubtree(SIZE offset, bool includeSelf)
{
    CONNECTION_LIST *flow = diagram ? &diagram->flowConnections : nullptr;
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        if (!node->box || (node == this && !includeSelf))
            continue;
        node->box->OffsetBy(offset.cx, offset.cy);
        if (!flow)
            continue;
        // A line whose target is marked moves along whole, once, from its start box. A line that
        // leaves the marked set stays put and gets the pass mark.
        for (CONNECTION_LINE *line : flow->LinesStartingAt(node->box)) {
            if (HasSubtreeMark(line->GetToBox()))
                line->OffsetBy(offset.cx, offset.cy);
            else
                line->attrs.SetPassMark(true);
        }
        // Lines coming from a marked box are left alone here, because they belong to the pass over
        // their start box and would otherwise shift twice.
        for (CONNECTION_LINE *line : flow->LinesEndingAt(node->box))
            if (!HasSubtreeMark(line->GetFromBox()))
                line->attrs.SetPassMark(true);
    }
}

void BOX_NODE::MoveSubtreeLines(SIZE offset)
{
    if (!diagram)
        return;
    std::vector<BOX *> boxes;
    for (BOX_NODE *node = this; node; node = NextInSubtree(node))
        if (node->box)
            boxes.push_back(node->box);
    // Children before their parents.
    for (auto each = boxes.rbegin(); each != boxes.rend(); ++each) {
        for (CONNECTION_LINE *line : diagram->flowConnections.LinesStartingAt(*each)) {
            // A line that leaves the marked set has only its start shifted, as its end box stays
            // where it is.
            if (HasSubtreeMark(line->GetToBox()))
                line->OffsetBy(offset.cx, offset.cy);
            else
                line->ShiftStart(offset.cx, offset.cy);
        }
    }
}

void BOX_NODE::ResetManualLineFlags()
{
    if (!diagram)
        return;
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        if (!node->box)
            continue;
        // Only lines starting in the subtree lose the flag; lines that come in from outside keep
        // theirs.
        for (CONNECTION_LIST *list : {&diagram->flowConnections, &diagram->gotoConnections})
            for (CONNECTION_LINE *line : list->LinesStartingAt(node->box))
                line->attrs.SetManualRoute(false);
    }
}

// A drag of the boxes that carry the move mark becomes manual offsets:
// moved boxes whose parent stayed record the drag, boxes that stayed under
// a moved parent record the opposite.
void BOX_NODE::RecordDragOffset(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    const int o = Orientation(diagram);
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        BOX *own = node->box;
        if (!own)
            continue;
        const int mode = node->firstChild ? 2 : 1;
        const bool moved = own->attributes.HasMoveMark();
        const bool parentMoved = node->parent && node->parent->box && node->parent->box->attributes.HasMoveMark();
        // For a drag of (30, 0), an unmarked box under a marked parent records (-30, 0). If both
        // are marked and the node is not top level, nothing is recorded, since the parent's side
        // already accounts for the drag.
        if (!moved && parentMoved) {
            own->SetManualOffset(-dx, -dy, mode);
        } else if (moved && node->IsTopLevel()) {
            // Top-level boxes are also moved at once, besides recording the drag. The recorded
            // pair stays unswapped; only the direct move swaps it for orientations 1 and 3.
            own->SetManualOffset(dx, dy, mode);
            if (o == 1 || o == 3)
                own->OffsetBy(dy, dx);
            else
                own->OffsetBy(dx, dy);
        } else if (moved && !parentMoved) {
            own->SetManualOffset(dx, dy, mode);
        }
    }
}

void BOX_NODE::ForgetPositions()
{
    if (box && box->laneRow >= 0 && box->laneColumn >= 0) {
        // Add up both offsets before the calls below change them. Own (5, 0) and branch (10, 2)
        // become one offset of (15, 2) in mode 3, so a box in a lane keeps its total offset.
        const SIZE sum{box->ownOffset.cx + box->branchOffset.cx, box->ownOffset.cy + box->branchOffset.cy};
        box->SetManualOffset(0, 0, 0);
        box->SetManualOffset(sum.cx, sum.cy, 3);
    }
    // Starts below this node, so its own position and lane cell survive.
    for (BOX_NODE *node = NextInSubtree(this); node; node = NextInSubtree(node)) {
        if (!node->box)
            continue;
        node->box->SetManualOffset(0, 0, 0);
        node->box->x = node->box->y = 0;
        node->box->laneRow = node->box->laneColumn = -1;
    }
}

void BOX_NODE::MirrorChildSubtrees(int axis)
{
    if (!diagram)
        return;
    diagram->ResetBit2All();
    diagram->UpdateExtent();
    // Only the child subtrees are marked, not this node's own box. The marks are needed until the
    // lines and boxes are mirrored, hence the second reset at the end.
    for (BOX_NODE *child = firstChild; child; child = child->nextSibling)
        child->MarkSubtree();
    diagram->flowConnections.MirrorSubtreeLines(axis);
    diagram->gotoConnections.MirrorSubtreeLines(axis);
    diagram->MirrorMarked(axis);
    diagram->ResetBit2All();
}

// A child outside every lane takes its parent's lane cell, unless a sibling
// already stands in a lane; "to be placed" (-2) ends as outside (-1).
void BOX_NODE::InheritLaneCells()
{
    // Parents come before their children, so a cell inherited in one step is passed further down
    // in the next. This node's own cell is only read.
    for (BOX_NODE *node = this; node; node = NextInSubtree(node)) {
        const BOX *own = node->box;
        if (!own)
            continue;
        bool childInLane = false;
        for (const BOX_NODE *child = node->firstChild; child && !childInLane; child = child->nextSibling)
            childInLane = child->box && child->box->laneRow >= 0;
        if (childInLane)
            continue;
        for (BOX_NODE *child = node->firstChild; child; child = child->nextSibling) {
            if (!child->box)
                continue;
            for (auto cell : {&BOX::laneRow, &BOX::laneColumn}) {
                int16_t &value = child->box->*cell;
                // The order matters: a -2 copied from the parent is turned into -1 by the next
                // test. With a parent at (2, 1), a child at (-1, -2) ends at (2, -1), as row and
                // column are handled separately.
                if (value == -1)
                    value = own->*cell;
                if (value == -2)
                    value = -1;
            }
        }
    }
}
