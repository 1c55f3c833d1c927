// Manual offsets of a box and its moves, alone or with its subtree. An own
// offset moves the box alone at the next layout; a branch offset moves the
// box with its whole subtree.
#include "box.h"
#include "box_list.h"
#include "box_node.h"
#include "connection_line.h"
#include "diagram_model.h"

// Stores manual offsets on boxes and moves boxes and flow lines by them. SetManualOffset only
// records, choosing by the low four bits of the mode; the MoveWith functions record and move at
// once, and ApplyManualOffset later moves a box by what was stored. Moves of a whole subtree share
// the subtree marks and keep one order: clear the list's marks, mark the subtree, move, unmark.
void BOX::SetManualOffset(int dx, int dy, int mode)
{
    attributes.SetPlacementMode(mode);
    switch (mode & 0xF) {
    case 0:
        ownOffset = branchOffset = {};
        break;
    case 1:
        // A box without children has nothing to leave behind, so its offset goes to the branch:
        // mode 1 with (10, 0) twice leaves branchOffset.cx at 20 and ownOffset unchanged.
        if (treeNode && treeNode->firstChild) {
            ownOffset.cx += dx;
            ownOffset.cy += dy;
            break;
        }
        [[fallthrough]];
    case 2:
        branchOffset.cx += dx;
        branchOffset.cy += dy;
        break;
    case 3:
        // Replaces the stored offset, where modes 1 and 2 add to it.
        branchOffset = {dx, dy};
        break;
    default:
        break;
    }
}

void BOX::MoveOwnOffsetToBranch()
{
    // The own offset replaces the branch offset and is not added to it; in placement mode 0 both
    // end up zero.
    branchOffset = attributes.GetPlacementMode() != 0 ? ownOffset : SIZE{};
    ownOffset = {};
}

// Clears the subtree marks of the box's whole list (of its subtree when it
// is in no box list), so that after marking only the subtree carries them.
static void ResetSubtreeMarks(BOX &box)
{
    if (auto *list = dynamic_cast<BOX_LIST *>(box.GetList()))
        list->ResetBit2All();
    else if (box.treeNode)
        box.treeNode->UnmarkSubtree();
}

void BOX::MoveWithSubtree(int dx, int dy, int mode)
{
    if (mode != 2 || !treeNode) {
        SetManualOffset(dx, dy, mode);
        OffsetBy(dx, dy);
        return;
    }
    ResetSubtreeMarks(*this);
    treeNode->SetBoxManualOffset(dx, dy, 2);
    treeNode->MarkSubtree();
    // Moves boxes only; MoveWithBranch is the variant that takes the flow lines along.
    treeNode->OffsetSubtreeBoxes({dx, dy}, true);
    treeNode->UnmarkSubtree();
}

// The diagram's flow connections, or null for a box outside a diagram.
static CONNECTION_LIST *FlowLines(const BOX &box)
{
    DIAGRAM_MODEL *diagram = box.GetDiagram();
    return diagram ? &diagram->flowConnections : nullptr;
}

void BOX::MoveWithBranch(int dx, int dy, int mode)
{
    CONNECTION_LIST *flow = FlowLines(*this);
    if (mode == 2 && treeNode) {
        ResetSubtreeMarks(*this);
        MoveBranchInClearedList(dx, dy);
    } else {
        SetManualOffset(dx, dy, mode);
        OffsetBy(dx, dy);
        if (flow)
            flow->ShiftStartsAt(this, dx, dy);
    }
    // Lines ending at this box follow on both paths.
    if (flow)
        flow->ShiftEndsAt(this, dx, dy);
}

// Shifts flow lines only: no box moves and no offset is recorded.
void BOX::MoveLines(int dx, int dy, int mode)
{
    CONNECTION_LIST *flow = FlowLines(*this);
    if (!flow)
        return;
    if (mode == 2 && treeNode) {
        ResetSubtreeMarks(*this);
        treeNode->MarkSubtree();
        treeNode->MoveSubtreeLines({dx, dy});
        treeNode->UnmarkSubtree();
    } else {
        flow->ShiftStartsAt(this, dx, dy);
    }
    flow->ShiftEndsAt(this, dx, dy);
}

// The caller must have cleared the subtree marks already, as MoveWithBranch does; they are not
// cleared here.
void BOX::MoveBranchInClearedList(int dx, int dy)
{
    if (!treeNode) {
        SetManualOffset(dx, dy, 2);
        OffsetBy(dx, dy);
        return;
    }
    treeNode->SetBoxManualOffset(dx, dy, 2);
    treeNode->MarkSubtree();
    treeNode->MoveSubtree({dx, dy}, true);
    treeNode->UnmarkSubtree();
}

// True only for a child without the branch flag whose parent's box is an If or Case head.
bool BOX::TestParentKind() const
{
    if (attributes.IsBranchChild() || !treeNode || !treeNode->parent || !treeNode->parent->box)
        return false;
    const int type = treeNode->parent->box->attributes.constructType;
    return type == BOX_IF || type == BOX_CASE;
}

void BOX::RestoreGeometry(const BOX_SNAPSHOT &snapshot)
{
    x = snapshot.x;
    y = snapshot.y;
    ownOffset = snapshot.ownOffset;
    branchOffset = snapshot.branchOffset;
    laneRow = snapshot.laneRow;
    laneColumn = snapshot.laneColumn;
    // Replaces all attributes at once, including marks and placement mode; width and height are
    // not restored.
    attributes = snapshot.attributes;
}

bool ApplyManualOffset(BOX *box, bool marksClear)
{
    // In placement mode 0 stored offsets are ignored.
    if (!box || box->attributes.GetPlacementMode() == 0)
        return false;
    bool moved = false;
    // Both offsets can apply: branch (0, 50) and own (20, 0) move the box by (20, 50) and its
    // descendants by (0, 50). Neither is cleared, so another call moves them again.
    if (box->branchOffset != SIZE{}) {
        if (box->treeNode) {
            // Passing marksClear as true is the caller's promise that no box in the list carries a
            // subtree mark, which saves a walk over the list.
            if (!marksClear)
                ResetSubtreeMarks(*box);
            box->treeNode->MarkSubtree();
            box->treeNode->MoveSubtree(box->branchOffset, true);
            box->treeNode->UnmarkSubtree();
        } else {
            box->OffsetBy(box->branchOffset.cx, box->branchOffset.cy);
        }
        moved = true;
    }
    if (box->ownOffset != SIZE{}) {
        box->OffsetBy(box->ownOffset.cx, box->ownOffset.cy);
        moved = true;
        // Its lines are routed again.
        if (CONNECTION_LIST *flow = FlowLines(*box)) {
            for (CONNECTION_LINE *line : flow->LinesStartingAt(box))
                line->attrs.SetPassMark(true);
            for (CONNECTION_LINE *line : flow->LinesEndingAt(box))
                line->attrs.SetPassMark(true);
        }
    }
    return moved;
}
