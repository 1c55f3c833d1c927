// Edits of the selected boxes: look, shown items, moves and sizes, and the
// line tests through the bucket grid.
#include "box_list.h"
#include "box_node.h"
#include "connection_line.h"
#include "diagram_model.h"
#include "undo_record.h"

void BOX_LIST::ApplyAttributesToSelection(const ATTRIBUTE_CHANGES &changes)
{
    if (diagram)
        diagram->SaveUndo(this, UNDO_LOOK);
    for (BOX *box : Boxes())
        if (box->selected && box->attributes.ApplyChanges(changes))
            box->Recalc();
}

void BOX_LIST::ApplyShowItemsToSelection(const SHOW_ITEMS &items)
{
    for (BOX *box : Boxes())
        if (box->selected && box->showItems.Assign(items))
            box->Recalc();
}

int BOX_LIST::HitTestSelectedGrips(POINT pt)
{
    for (const BOX *box : Boxes()) {
        if (!box->selected)
            continue;
        const int hit = box->HitTestGrip(pt);
        if (hit != -1)
            return hit;
    }
    return -1;
}

// One pre-order walk from each top of the tree (the root, and the nodes
// left without a parent) tells every box whether an ancestor is selected,
// so that the whole selection is sorted out in time proportional to the
// tree.
std::vector<BOX *> BOX_LIST::SelectedSubtreeTops()
{
    const std::span<BOX *const> boxes = Boxes();
    Renumber();
    std::vector<char> underSelected(boxes.size(), 0);
    auto walk = [&](BOX_NODE *top) {
        for (BOX_NODE *node = top->NextInSubtree(top); node; node = top->NextInSubtree(node)) {
            const BOX_NODE *up = node->parent;
            const bool covered = up && up->box && (up->box->selected || (up->box->GetList() == this && underSelected[size_t(up->box->index)]));
            if (node->box && node->box->GetList() == this)
                underSelected[size_t(node->box->index)] = covered;
        }
    };
    if (diagram)
        walk(&diagram->treeRoot);
    for (BOX *box : boxes)
        if (box->treeNode && !box->treeNode->parent)
            walk(box->treeNode);
    std::vector<BOX *> tops;
    for (BOX *box : boxes)
        if (box->selected && !underSelected[size_t(box->index)])
            tops.push_back(box);
    return tops;
}

// Boxes moved in and out of lanes change the tables' lanes too, which only
// a snapshot takes back: the deployment snapshot when every moved box is in
// a lane, the whole canvas when some are not.
int BOX_LIST::MoveUndoAction()
{
    if (!diagram || diagram->deployTables.IsEmpty())
        return UNDO_POSITIONS;
    bool inLane = false, outside = false;
    for (const BOX *box : Boxes())
        if (box->selected)
            (box->laneRow >= 0 && box->laneColumn >= 0 ? inLane : outside) = true;
    if (!inLane)
        return UNDO_POSITIONS;
    return outside ? UNDO_CANVAS_SNAPSHOT : UNDO_DEPLOY_SNAPSHOT;
}

void BOX_LIST::MoveSelection(int dx, int dy, int mode, DIAGRAM_ITEM *)
{
    if (IsEmpty())
        return;
    if (diagram)
        diagram->flowConnections.SetPassMarkAll(false);
    if (diagram) {
        diagram->SaveUndo(this, MoveUndoAction());
        diagram->flowConnections.SetEndsFromBoxesAll();
        diagram->gotoConnections.SetEndsFromBoxesAll();
    }
    if (mode == 2) {
        SetMoveMarkAll(false);
        ResetBit2All();
        for (BOX *box : SelectedSubtreeTops())
            if (!box->attributes.HasMoveMark())
                box->MoveBranchInClearedList(dx, dy);
    } else {
        for (BOX *box : Boxes())
            if (box->selected)
                box->MoveWithBranch(dx, dy, mode);
    }
    // The objects glued to the moved boxes follow them (their boxes are
    // found through the links, so that one walk serves every box).
    if (diagram)
        diagram->glueLinks.FollowBoxes();
    if (diagram)
        diagram->flowConnections.SetPassMarkAll(false);
    SetMoveMarkAll(false);
}

void BOX_LIST::SetSelectionSize(SIZE size, int mode)
{
    if (mode == 2) {
        ResetSelectionSize(size);
        if (diagram)
            diagram->Rebuild(0);
        return;
    }
    for (BOX *box : Boxes()) {
        if (!box->selected)
            continue;
        if (!box->attributes.IsFixedSize())
            box->savedHalfSize = {box->width, box->height};
        box->width = size.cx;
        box->height = size.cy;
        box->attributes.SetFixedSize(true);
        box->Recalc();
    }
}

int BOX_LIST::ResetSelectionSize(SIZE size)
{
    if (diagram)
        diagram->SaveUndo(this, UNDO_SIZES);
    int n = 0;
    for (BOX *box : Boxes()) {
        if (!box->selected)
            continue;
        box->attributes.SetFixedSize(false);
        box->width = size.cx;
        box->height = size.cy;
        box->Recalc();
        ++n;
    }
    return n;
}

bool BOX_LIST::LineHitsBoxes(POINT_LIST *route, const BOX *from, const BOX *to)
{
    return grid.LineHitsBoxes(route, from, to);
}

bool BOX_LIST::LineHitsBoxes(std::span<const POINT> route, const BOX *from, const BOX *to)
{
    return grid.LineHitsBoxes(route, from, to);
}

bool BOX_LIST::PolylineHitsBoxes(const CONNECTION_LINE &line)
{
    const std::vector<POINT> &points = line.points;
    if (grid.IsBuiltFor(*this)) {
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (grid.SegmentMeetsBox(points[i], points[i + 1], line.GetFromBox(), line.GetToBox()))
                return true;
        return false;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i)
        for (BOX *box : Boxes())
            if (box->attributes.IsVisible() && box != line.GetFromBox() && box != line.GetToBox() &&
                box->IntersectsSegment(points[i], points[i + 1]))
                return true;
    return false;
}

bool BOX_LIST::AvoidBoxes(POINT p1, POINT p2, RECT &rect, const BOX *from, const BOX *to)
{
    return grid.GrowRectByHits(p1, p2, rect, from, to);
}
