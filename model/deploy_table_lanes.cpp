// Inserting, deleting, equalising and growing the lanes of a deployment
// table. Rows run along y with the left and right labels and push the
// bottom strip; columns run along x with the top and bottom labels and push
// the right strip.
#include "box.h"
#include "connection_line.h"
#include "deploy_table.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

int &Pos(SIZED_ITEM *item, bool rows) { return rows ? item->y : item->x; }
int &Len(SIZED_ITEM *item, bool rows) { return rows ? item->height : item->width; }
int16_t &LaneOf(BOX *box, bool rows) { return rows ? box->laneRow : box->laneColumn; }

// The first selected label of a list and how many are selected.
LANE_LABEL *FirstSelected(LANE_LABEL_LIST &list, int &count)
{
    LANE_LABEL *first = nullptr;
    count = 0;
    for (LANE_LABEL *label : Elements<LANE_LABEL>(list))
        if (label->selected) {
            first = first ? first : label;
            ++count;
        }
    return first;
}

} // namespace

// One new lane before the first selected label for every selected label of
// the side that holds one; the new labels are numbered by their position.
void DEPLOY_TABLE::InsertLanes(bool rows)
{
    LANE_LABEL_LIST *list = rows ? &leftLabels : &topLabels;
    int count = 0;
    if (!FirstSelected(*list, count)) {
        list = &PartnerList(*list);
        FirstSelected(*list, count);
    }
    LANE_LABEL_LIST &other = PartnerList(*list);
    CONNECTION_LIST &lines = rows ? rowLines : columnLines;
    for (int n = 0; n < count; ++n) {
        int ignored = 0;
        LANE_LABEL *first = FirstSelected(*list, ignored);
        const int k = LabelIndex(first);
        const int length = Len(first, rows);
        ShiftLanes(rows, k - 1, 1);
        RECT near = first->GetRect();
        LANE_LABEL *opposite = other.At(k - 1);
        RECT far = opposite ? opposite->GetRect() : near;
        (rows ? near.bottom : near.right) = Pos(first, rows) + length;
        (rows ? far.top : far.left) = Pos(first, rows);
        (rows ? far.bottom : far.right) = Pos(first, rows) + length;
        ShiftFollowing(rows, k - 1, length);
        list->InsertAt(k - 1, MakeLabel(*list, near, k));
        other.InsertAt(k - 1, MakeLabel(other, far, k));
        NewLine(lines, k - 1);
        (rows ? settings.rows : settings.columns) = rows ? RowCount() : ColumnCount();
    }
    if (count == 0)
        return;
    lastBounds = OuterRect();
    UpdateCorners();
    RebuildGridLines();
    int ignored = 0;
    SelectLane(FirstSelected(*list, ignored));
}

// A table keeps at least one lane in each direction.
void DEPLOY_TABLE::DeleteMarked(bool rows)
{
    LANE_LABEL_LIST &near = rows ? leftLabels : topLabels;
    LANE_LABEL_LIST &far = rows ? rightLabels : bottomLabels;
    bool deleted = false;
    while ((rows ? RowCount() : ColumnCount()) > 1) {
        int index = -1;
        for (int i = 0; index < 0 && (near.At(i) || far.At(i)); ++i)
            if ((near.At(i) && near.At(i)->marked) || (far.At(i) && far.At(i)->marked))
                index = i;
        if (index < 0)
            break;
        DeleteLane(rows, index);
        deleted = true;
    }
    if (!deleted)
        return;
    lastBounds = OuterRect();
    UpdateCorners();
    RebuildGridLines();
    ResetLaneSelection();
}

void DEPLOY_TABLE::DeleteLane(bool rows, int index)
{
    LANE_LABEL_LIST &near = rows ? leftLabels : topLabels;
    LANE_LABEL_LIST &far = rows ? rightLabels : bottomLabels;
    LANE_LABEL *lane = near.At(index) ? near.At(index) : far.At(index);
    const int length = Len(lane, rows);
    ResetDragState();
    ForEachLabel([](LANE_LABEL *label) { label->partner = nullptr; });
    for (LANE_LABEL_LIST *list : {&near, &far})
        delete list->At(index);
    CONNECTION_LIST &lines = rows ? rowLines : columnLines;
    if (CONNECTION_LINE *below = lines.GoTo(index + 1))
        lines.DeleteLine(below);
    ShiftFollowing(rows, index, -length);
    (rows ? settings.rows : settings.columns) = rows ? RowCount() : ColumnCount();
    ShiftLanes(rows, index, -1);
}

void DEPLOY_TABLE::DeleteMarkedLanes()
{
    DeleteMarked(true);
    DeleteMarked(false);
    SetLabelsDrawnFlag(0, 1);
}

void DEPLOY_TABLE::ShiftLanes(bool rows, int from, int delta)
{
    if (!headingBox)
        return;
    CollectMemberBoxes();
    for (BOX *box : members) {
        int16_t &lane = LaneOf(box, rows);
        if (lane >= from)
            lane = static_cast<int16_t>(std::max(lane + delta, 0));
    }
    members.clear();
}

// Every lane becomes as long as the cell padding; the next lane layout with
// the force-alignment flag grows the lanes to their members again.
void DEPLOY_TABLE::Equalize(bool rows)
{
    LANE_LABEL_LIST &list = rows ? RowLabels() : ColumnLabels();
    const int padding = std::max(rows ? settings.verticalPadding : settings.horizontalPadding, 1);
    for (int i = 0; LANE_LABEL *label = list.At(i); ++i) {
        const int change = padding - Len(label, rows);
        Len(label, rows) = padding;
        CopyLaneGeometry(list, rows, i);
        ShiftFollowing(rows, i + 1, change);
    }
    UpdateCorners();
    RebuildGridLines();
}

RECT DEPLOY_TABLE::LaneRect(const BOX &box)
{
    RECT r = box.GetBoundingRect();
    if (box.attributes.IsFixedSize())
        InflateRect(&r, std::max(0, box.savedHalfSize.cx - box.width), std::max(0, box.savedHalfSize.cy - box.height));
    return r;
}

RECT DEPLOY_TABLE::UnionOfLane(bool rows, int lane) const
{
    RECT u{};
    for (BOX *box : members)
        if (LaneOf(box, rows) == lane) {
            const RECT r = LaneRect(*box);
            UnionRect(&u, &u, &r);
        }
    return u;
}

// A lane whose members reach past it (with the padding) grows; the lanes
// after it move on.
void DEPLOY_TABLE::GrowToMembers(bool rows)
{
    if (!headingBox)
        return;
    CollectMemberBoxes();
    LANE_LABEL_LIST &list = rows ? RowLabels() : ColumnLabels();
    const int padding = rows ? settings.verticalPadding : settings.horizontalPadding;
    for (int k = 0; LANE_LABEL *label = list.At(k); ++k) {
        const RECT u = UnionOfLane(rows, k);
        if (IsRectEmpty(&u))
            continue;
        const int labelStart = Pos(label, rows), labelEnd = labelStart + Len(label, rows);
        const int unionStart = rows ? u.top : u.left, unionEnd = rows ? u.bottom : u.right;
        if (unionStart >= labelStart && unionEnd + padding < labelEnd)
            continue;
        const int growth = unionEnd + padding - labelEnd;
        if (growth <= 0)
            continue;
        Len(label, rows) += growth;
        CopyLaneGeometry(list, rows, k);
        ShiftFollowing(rows, k + 1, growth);
    }
    UpdateCorners();
}
