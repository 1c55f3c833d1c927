// The lane layout of a deployment table's hierarchy: which lane each member
// box belongs to, and the moves that put the members into their lanes and
// grow the lanes around them; transposing for the left-to-right layout;
// moving and growing the table with its hierarchy.
#include "box.h"
#include "box_node.h"
#include "deploy_table.h"
#include "diagram_model.h"
#include "platform/win_math.h"
#include <algorithm>
#include <utility>

namespace {

constexpr int LEFT_TO_RIGHT = 3;

int &Pos(SIZED_ITEM *item, bool rows) { return rows ? item->y : item->x; }
int &Len(SIZED_ITEM *item, bool rows) { return rows ? item->height : item->width; }
int16_t &LaneOf(BOX *box, bool rows) { return rows ? box->laneRow : box->laneColumn; }
LONG &Start(RECT &r, bool rows) { return rows ? r.top : r.left; }
LONG &End(RECT &r, bool rows) { return rows ? r.bottom : r.right; }

void OffsetAlong(RECT &r, bool rows, int delta)
{
    OffsetRect(&r, rows ? 0 : delta, rows ? delta : 0);
}

void Transposed(SIZED_ITEM *item)
{
    std::swap(item->x, item->y);
    std::swap(item->width, item->height);
}

} // namespace

void DEPLOY_TABLE::CollectMemberBoxes()
{
    members.clear();
    if (!owner || !headingBox || !headingBox->treeNode)
        return;
    owner->SetMoveMarkAll(false);
    headingBox->treeNode->MarkSubtreeForMove();
    for (BOX *box : owner->Boxes())
        if (box->attributes.IsVisible() && box->attributes.HasMoveMark())
            members.push_back(box);
    owner->SetMoveMarkAll(false);
}

void DEPLOY_TABLE::LayoutHierarchy()
{
    if (!owner || !headingBox || !headingBox->treeNode)
        return;
    CollectMemberBoxes();
    headingBox->treeNode->InheritLaneCells();
    ClampAndAssignLanes();
    CollectMemberBoxes();
    AssignLanesByLabels();
    ClampAndAssignLanes();
    owner->SetMoveMarkAll(false);
    PlaceColumns();
    PlaceRows();
    owner->flowConnections.MarkEndsOfMovedBoxes();
    owner->gotoConnections.MarkEndsOfMovedBoxes();
    owner->SetMoveMarkAll(false);
}

// Members are cut to the last lane; members outside every lane that stand
// within the span of a lane's members join that lane. The last lane of each
// direction is no band here. Left to right, the table and the lane cells
// are both transposed while this runs, so a column band still gives a
// column: handing out the row instead would mix the two frames.
void DEPLOY_TABLE::ClampAndAssignLanes()
{
    const int rows = RowCount(), columns = ColumnCount();
    for (BOX *box : members) {
        box->laneRow = static_cast<int16_t>(std::min<int>(box->laneRow, rows - 1));
        box->laneColumn = static_cast<int16_t>(std::min<int>(box->laneColumn, columns - 1));
    }
    for (bool byRows : {false, true}) {
        const int lanes = byRows ? rows : columns;
        for (int i = 0; i < lanes - 1; ++i) {
            RECT u = UnionOfLane(byRows, i);
            if (IsRectEmpty(&u))
                continue;
            for (BOX *box : members) {
                const RECT r = LaneRect(*box);
                const int edge = byRows ? r.top : r.left;
                if (LaneOf(box, byRows) < 0 && Start(u, byRows) <= edge && edge < End(u, byRows))
                    LaneOf(box, byRows) = static_cast<int16_t>(i);
            }
        }
    }
}

// Row band k runs across the lane area from the bottom of row label k - 1
// (the area's top for the first) to the bottom of row label k; column bands
// likewise. A member outside every lane takes the band of its top-left
// corner.
void DEPLOY_TABLE::AssignLanesByLabels()
{
    if (!headingBox)
        return;
    const RECT area = GetLaneArea();
    for (bool rows : {true, false}) {
        LANE_LABEL_LIST &list = rows ? RowLabels() : ColumnLabels();
        int start = rows ? area.top : area.left;
        int k = 0;
        for (LANE_LABEL *label : Elements<LANE_LABEL>(list)) {
            const int end = Pos(label, rows) + Len(label, rows);
            const RECT band = rows ? RECT{area.left, start, area.right, end} : RECT{start, area.top, end, area.bottom};
            for (BOX *box : members) {
                const RECT r = LaneRect(*box);
                if (LaneOf(box, rows) < 0 && PtInRect(&band, {r.left, r.top}))
                    LaneOf(box, rows) = static_cast<int16_t>(k);
            }
            start = end;
            ++k;
        }
    }
}

void DEPLOY_TABLE::OffsetLane(int column, int row, int dx, int dy)
{
    for (BOX *box : members) {
        if ((column >= 0 && box->laneColumn != column) || (row >= 0 && box->laneRow != row))
            continue;
        box->OffsetBy(dx, dy);
        box->attributes.SetMoveMark(true);
    }
    if (column >= 0 && column < int(columnOffsets.size()))
        columnOffsets[size_t(column)] += dx;
    if (row >= 0 && row < int(rowOffsets.size()))
        rowOffsets[size_t(row)] += dy;
}

// Members outside every lane of the direction join lane j when their near
// edge lies in the span of the lane and its members; the first lane also
// takes those before it, the last those at or past its end, so that no
// member is left where the moved lanes would run over it.
void DEPLOY_TABLE::AssignUnplaced(bool rows, int lane)
{
    LANE_LABEL_LIST &list = rows ? RowLabels() : ColumnLabels();
    LANE_LABEL *label = list.At(lane);
    RECT u = UnionOfLane(rows, lane);
    const RECT labelRect = label->GetRect();
    UnionRect(&u, &u, &labelRect);
    const bool last = lane == list.GetCount() - 1;
    for (BOX *box : members) {
        if (LaneOf(box, rows) >= 0)
            continue;
        const RECT r = LaneRect(*box);
        const int edge = rows ? r.top : r.left;
        if ((Start(u, rows) <= edge && edge < End(u, rows)) || (lane == 0 && edge < Start(u, rows)) ||
            (last && edge >= End(u, rows)))
            LaneOf(box, rows) = static_cast<int16_t>(lane);
    }
}

// Aligns the lane's members (widened by the padding) to the lane's start
// when they stand before it or alignment is forced, centres them when they
// are narrower than the lane, and grows the lane when they reach past it.
void DEPLOY_TABLE::AlignLane(bool rows, int lane)
{
    LANE_LABEL *label = (rows ? RowLabels() : ColumnLabels()).At(lane);
    RECT l = label->GetRect();
    RECT u = UnionOfLane(rows, lane);
    if (IsRectEmpty(&u))
        return;
    const int padding = rows ? settings.verticalPadding : settings.horizontalPadding;
    Start(u, rows) -= padding;
    End(u, rows) += padding;
    auto move = [&](int delta) {
        if (delta == 0)
            return;
        OffsetLane(rows ? -1 : lane, rows ? lane : -1, rows ? 0 : delta, rows ? delta : 0);
        OffsetAlong(u, rows, delta);
    };
    if (Start(u, rows) < Start(l, rows) || forceAlignment)
        move(Start(l, rows) - Start(u, rows));
    if (End(u, rows) - Start(u, rows) < End(l, rows) - Start(l, rows))
        move((Start(l, rows) + End(l, rows)) / 2 - (Start(u, rows) + End(u, rows)) / 2);
    if (End(u, rows) > End(l, rows)) {
        move(Start(l, rows) - Start(u, rows));
        GrowLane(rows, lane, End(u, rows) - End(l, rows));
    }
}

void DEPLOY_TABLE::GrowLane(bool rows, int lane, int growth)
{
    if (growth <= 0)
        return;
    LANE_LABEL_LIST &list = rows ? RowLabels() : ColumnLabels();
    Len(list.At(lane), rows) += growth;
    CopyLaneGeometry(list, rows, lane);
    ShiftFollowing(rows, lane + 1, growth);
}

void DEPLOY_TABLE::PlaceLanes(bool rows)
{
    const int lanes = rows ? RowCount() : ColumnCount();
    (rows ? rowOffsets : columnOffsets).assign(size_t(lanes), 0);
    // Every member takes its lane before any lane moves or grows: a lane
    // grown over a member not yet placed would leave it in no lane, and
    // the lanes moved around it would run their boxes over it.
    for (int lane = 0; lane < lanes; ++lane)
        AssignUnplaced(rows, lane);
    for (int lane = 0; lane < lanes; ++lane)
        AlignLane(rows, lane);
    UpdateCorners();
}

// At the end of a layout: the corners, the label texts and the grid lines.
void DEPLOY_TABLE::Recalc()
{
    UpdateCorners();
    FitAllLabelTexts();
    RebuildGridLines();
}

void DEPLOY_TABLE::ApplyLaneOffsets()
{
    CollectMemberBoxes();
    auto offsetAt = [](const std::vector<int32_t> &offsets, int index) {
        return index >= 0 && index < int(offsets.size()) ? offsets[size_t(index)] : 0;
    };
    for (BOX *box : members) {
        int dx = offsetAt(columnOffsets, box->laneColumn);
        int dy = offsetAt(rowOffsets, box->laneRow);
        if (Orientation() == LEFT_TO_RIGHT)
            std::swap(dx, dy);
        box->SetManualOffset(dx, dy, 1);
    }
}

// The left and top label lists exchange their labels, as do the right and
// bottom ones; every rectangle is mirrored on the diagonal. The labels keep
// their kinds, and the grid lines wait for the next Recalc.
void DEPLOY_TABLE::Transpose()
{
    auto exchange = [](LANE_LABEL_LIST &a, LANE_LABEL_LIST &b) {
        std::vector<LANE_LABEL *> fromA, fromB;
        for (LANE_LABEL *label : Elements<LANE_LABEL>(a))
            fromA.push_back(label);
        for (LANE_LABEL *label : Elements<LANE_LABEL>(b))
            fromB.push_back(label);
        for (LANE_LABEL *label : fromA)
            a.Detach(label);
        for (LANE_LABEL *label : fromB)
            b.Detach(label);
        for (LANE_LABEL *label : fromB)
            a.AddTail(label);
        for (LANE_LABEL *label : fromA)
            b.AddTail(label);
    };
    exchange(leftLabels, topLabels);
    exchange(rightLabels, bottomLabels);
    ForEachLabel([](LANE_LABEL *label) { Transposed(label); });
    Transposed(this);
    std::swap(lastBounds.left, lastBounds.top);
    std::swap(lastBounds.right, lastBounds.bottom);
    std::swap(rowOffsets, columnOffsets);
    UpdateCorners();
}

// The start overhang moves the table; the end overhang, taken after that
// move, grows it as a drag of the whole table does.
int DEPLOY_TABLE::GrowToFitHierarchy()
{
    if (!headingBox || !headingBox->treeNode)
        return 0;
    const RECT s = headingBox->treeNode->GetSubtreeRect();
    RECT a = GetLaneArea();
    const int startX = std::min<int>(s.left - a.left, 0), startY = std::min<int>(s.top - a.top, 0);
    if (startX || startY)
        OffsetAll(startX, startY);
    a = GetLaneArea();
    const int endX = std::max<int>(s.right - a.right, 0), endY = std::max<int>(s.bottom - a.bottom, 0);
    if (endX || endY) {
        RECT grown = OuterRect();
        grown.right += endX;
        grown.bottom += endY;
        ResizeTo(grown);
    }
    return startX || startY || endX || endY ? 1 : 0;
}

void DEPLOY_TABLE::OffsetWithHierarchy(int dx, int dy)
{
    OffsetAll(dx, dy);
    if (!headingBox || !owner)
        return;
    const POINT d = owner->OrientOffset(dx, dy, 0, 0);
    headingBox->MoveWithSubtree(d.x, d.y, 2);
    RebuildDiagram();
}

void DEPLOY_TABLE::ReassignSubtree(BOX *box)
{
    if (!headingBox || !owner || !box || !box->treeNode)
        return;
    owner->SetMoveMarkAll(false);
    box->treeNode->MarkSubtreeForMove();
    owner->MarkMovedForPlacement();
    CollectMemberBoxes();
    AssignLanesByLabels();
    members.clear();
    owner->SetMoveMarkAll(false);
}
