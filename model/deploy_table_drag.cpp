// Dragging a deployment table on the canvas: a lane or strip border, or the
// whole table by a size grip, and the labels following a new outer
// rectangle.
#include "connection_line.h"
#include "deploy_table.h"
#include "undo_record.h"
#include "diagram_model.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The next lane keeps this much when a lane of an associated table grows.
constexpr int NEXT_LANE_KEEPS = 10;
// An edge dragged no further than this stays where it was.
constexpr int EDGE_SNAP = 2;

// Pos and Len return references, so one piece of code can read and change either direction: y and
// height for rows, x and width for columns.
int &Pos(SIZED_ITEM *item, bool rows) { return rows ? item->y : item->x; }
int &Len(SIZED_ITEM *item, bool rows) { return rows ? item->height : item->width; }

RECT Normalised(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

void DEPLOY_TABLE::BeginTrack()
{
    // The hit test has to run first, since it leaves the label whose border was hit; a null one
    // makes TrackTo drag the whole table.
    trackedLabel = hitLabel;
    if (trackedLabel)
        trackStartRect = trackedLabel->GetRect();
}

RECT DEPLOY_TABLE::GetRect() const
{
    RECT r = OuterRect();
    if (!trackedLabel)
        return r;
    const RECT label = trackedLabel->GetRect();
    // Only the extent across the dragged border comes from the label; the other two edges stay
    // those of the table.
    if (rowBorder) {
        r.top = label.top;
        r.bottom = label.bottom;
    } else if (columnBorder) {
        r.left = label.left;
        r.right = label.right;
    }
    return r;
}

void DEPLOY_TABLE::ResetDragState() const
{
    rowBorder = columnBorder = 0;
    trackedLabel = hitLabel = nullptr;
}

void DEPLOY_TABLE::TrackTo(int left, int top, int right, int bottom)
{
    // The undo snapshot has to be taken before either drag changes the table.
    if (owner)
        owner->SaveUndo(GetList(), UNDO_DEPLOY_SNAPSHOT);
    if ((rowBorder || columnBorder) && trackedLabel && ListOf(trackedLabel))
        DragBorder({left, top, right, bottom});
    else
        DragWholeTable({left, top, right, bottom});
    // Without this GetRect would go on reporting the tracked lane's extent instead of the table's.
    ResetDragState();
}

// ---- lane helpers ----------------------------------------------------------------

void DEPLOY_TABLE::ShiftFollowing(bool rows, int from, int delta)
{
    // The loop ends at the first null from At, so a `from` equal to the lane count moves no lane
    // but still moves the far strip and the table's edge. With three rows, from 1 and delta 20,
    // rows 2 and 3 and the bottom labels go down by 20 and the table grows by 20.
    for (LANE_LABEL_LIST *list : {rows ? &leftLabels : &topLabels, rows ? &rightLabels : &bottomLabels})
        for (int i = std::max(from, 0); LANE_LABEL *label = list->At(i); ++i)
            Pos(label, rows) += delta;
    for (LANE_LABEL *label : Elements<LANE_LABEL>(rows ? bottomLabels : rightLabels))
        Pos(label, rows) += delta;
    Len(this, rows) += delta;
}

void DEPLOY_TABLE::CopyLaneGeometry(LANE_LABEL_LIST &list, bool rows, int from)
{
    LANE_LABEL_LIST &other = PartnerList(list);
    for (int i = std::max(from, 0); i < list.GetCount() && i < other.GetCount(); ++i) {
        // Copies position and length along the lane direction only; the two strips keep their own
        // widths or heights.
        Pos(other.At(i), rows) = Pos(list.At(i), rows);
        Len(other.At(i), rows) = Len(list.At(i), rows);
    }
}

// Without a heading box the following lanes move; with one the next lane
// gives up the space (keeping at least 10 units), or the far strip moves
// for the last lane.
void DEPLOY_TABLE::ResizeLane(bool rows, LANE_LABEL *label, int newLength)
{
    LANE_LABEL_LIST *list = ListOf(label);
    if (!list)
        return;
    const int index = LabelIndex(label) - 1;
    // The floor of 1 keeps a lane from vanishing when the settings' minimum is 0.
    newLength = std::max(newLength, std::max(rows ? settings.minHeight : settings.minWidth, 1));
    int delta = newLength - Len(label, rows);
    LANE_LABEL *next = list->At(index + 1);
    if (!headingBox || !next) {
        Len(label, rows) += delta;
        CopyLaneGeometry(*list, rows, index);
        ShiftFollowing(rows, index + 1, delta);
    } else {
        // With the next lane at 50 and a wanted growth of 60, delta becomes 40 and the next lane
        // keeps 10. A negative delta passes unchanged, so the next lane takes up what this one
        // loses and the table's size holds.
        delta = std::min(delta, std::max(Len(next, rows) - NEXT_LANE_KEEPS, 0));
        Len(label, rows) += delta;
        Pos(next, rows) += delta;
        Len(next, rows) -= delta;
        CopyLaneGeometry(*list, rows, index);
    }
    RebuildGridLines();
}

// ---- border drags ----------------------------------------------------------------

// The tracked label's new extent: the new far edge when the size changed by
// more than the minimum, else the new near edge with the old far edge; the
// far-side strips always take the new far edge.
static RECT AdjustedLabelRect(const LANE_LABEL &label, const RECT &newRect, bool rows, int minimum)
{
    const RECT old = label.GetRect();
    RECT n = old;
    const bool farStrip = rows ? label.kind == ITEM_COLUMN_LABEL_BOTTOM : label.kind == ITEM_ROW_LABEL_RIGHT;
    const int oldSize = rows ? old.bottom - old.top : old.right - old.left;
    const int newSize = rows ? newRect.bottom - newRect.top : newRect.right - newRect.left;
    // With a minimum of 20, a lane from 100 to 200 dragged to 100 to 250 changes by 50, so its far
    // edge becomes 250.
    if (farStrip || std::abs(newSize - oldSize) > minimum) {
        (rows ? n.bottom : n.right) = rows ? newRect.bottom : newRect.right;
    } else {
        (rows ? n.top : n.left) = rows ? newRect.top : newRect.left;
    }
    return n;
}

void DEPLOY_TABLE::DragBorder(const RECT &newRect)
{
    LANE_LABEL *label = trackedLabel;
    const bool rows = rowBorder != 0;
    const int minimum = std::max(rows ? settings.minHeight : settings.minWidth, 1);
    const RECT n = AdjustedLabelRect(*label, Normalised(newRect), rows, minimum);
    const int newSize = std::max(rows ? n.bottom - n.top : n.right - n.left, minimum);
    // A row border hit on a column label, or a column border hit on a row label, sizes the label
    // strip itself and not a lane.
    const bool strip = rows ? !label->IsRowLabel() : label->IsRowLabel();
    if (strip)
        SetStripSize(label->side, newSize);
    else
        ResizeLane(rows, label, newSize);
    // Corners, grid lines and strip sizes all derive from the labels, so they are renewed once the
    // labels have their new extents.
    UpdateCorners();
    RebuildGridLines();
    RetakeStripSizes();
    RememberShownSizes();
    if (headingBox && owner) {
        CollectMemberBoxes();
        // Old lane cells are cleared before the boxes are assigned again by the moved labels; the
        // reverse order would lose the new assignment. The rebuild then lays the diagram out.
        owner->ResetLayoutCells();
        AssignLanesByLabels();
        members.clear();
        RebuildDiagram();
    } else {
        FitAllLabelTexts();
    }
}

void DEPLOY_TABLE::SetStripSize(int side, int size)
{
    LANE_LABEL_LIST &strip = LabelList(side);
    LANE_LABEL *first = strip.First();
    if (!first)
        return;
    const bool rows = side == LABEL_TOP || side == LABEL_BOTTOM; // the strip's size runs along y
    size = std::max(size, std::max(rows ? settings.minHeight : settings.minWidth, 1));
    if (side == LABEL_LEFT || side == LABEL_TOP) {
        // Widening the left strip from 40 to 60 moves the labels of the other three sides and all
        // grid lines right by 20 and widens the table by 20, while the table's left edge stays.
        const int change = size - Len(first, rows);
        for (LANE_LABEL *each : Elements<LANE_LABEL>(strip))
            Len(each, rows) = size;
        ForEachLabel([&](LANE_LABEL *each) {
            if (each->GetOwner() != &strip)
                Pos(each, rows) += change;
        });
        for (CONNECTION_LIST *lines : {&rowLines, &columnLines})
            for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*lines))
                line->OffsetBy(rows ? 0 : change, rows ? change : 0);
        Len(this, rows) += change;
        return;
    }
    // An end-side strip keeps its start and moves its far edge, which is also the table's new
    // edge, so no other label has to move.
    const int end = Pos(first, rows) + size;
    for (LANE_LABEL *each : Elements<LANE_LABEL>(strip))
        Len(each, rows) = std::max(end - Pos(each, rows), 1);
    Len(this, rows) = end - Pos(this, rows);
}

// ---- whole-table drags -------------------------------------------------------------

void DEPLOY_TABLE::DragWholeTable(RECT newRect)
{
    const RECT old = OuterRect();
    newRect = Normalised(newRect);
    // An unchanged width means the drag only shifted the rectangle sideways, and the old left and
    // right come back: this path resizes and does not move.
    if (newRect.right - newRect.left == old.right - old.left) {
        newRect.left = old.left;
        newRect.right = old.right;
    }
    if (newRect.bottom - newRect.top == old.bottom - old.top) {
        newRect.top = old.top;
        newRect.bottom = old.bottom;
    }
    // The pointers lead into newRect, so snapping writes straight to it. An old right edge of 200
    // turns 202 back into 200 but leaves 203.
    const std::pair<LONG *, LONG> edges[] = {
        {&newRect.left, old.left}, {&newRect.top, old.top}, {&newRect.right, old.right}, {&newRect.bottom, old.bottom}};
    for (const auto &[edge, oldEdge] : edges)
        if (std::abs(*edge - oldEdge) <= EDGE_SNAP)
            *edge = oldEdge;
    if (newRect == old)
        return;
    ResizeTo(newRect);
}

// The lane area keeps room for every lane's minimum size; the edge that
// moved gives way.
void DEPLOY_TABLE::ResizeTo(const RECT &rect)
{
    const RECT old = OuterRect();
    RECT r = Normalised(rect);
    // Read before SetRect, while labels and outer rectangle still agree; the difference between
    // the two is the room taken by the label strips.
    const RECT area = GetLaneArea();
    const int stripsW = (old.right - old.left) - (area.right - area.left);
    const int stripsH = (old.bottom - old.top) - (area.bottom - area.top);
    const int needW = stripsW + ColumnCount() * std::max(settings.minWidth, 1);
    const int needH = stripsH + RowCount() * std::max(settings.minHeight, 1);
    // Strips of 80 and three columns of at least 20 need 140. If the left edge was dragged in to
    // leave 100, it goes back to 140 before the right edge.
    if (r.right - r.left < needW) {
        if (r.left != old.left)
            r.left = r.right - needW;
        else
            r.right = r.left + needW;
    }
    if (r.bottom - r.top < needH) {
        if (r.top != old.top)
            r.top = r.bottom - needH;
        else
            r.bottom = r.top + needH;
    }
    SetRect(r);
    // Needs the new rectangle in place and the old one passed in, as it works from the difference
    // between them.
    FollowRect(old);
    RetakeStripSizes();
    UpdateCorners();
    RebuildGridLines();
    if (headingBox)
        RebuildDiagram();
    else
        FitAllLabelTexts();
}

void DEPLOY_TABLE::FollowRect(const RECT &old)
{
    const RECT n = OuterRect();
    const RECT oldArea = GetLaneArea(); // the labels stand where they stood
    auto follow = [this](int side, int delta) {
        const bool rows = side == LABEL_TOP || side == LABEL_BOTTOM;
        for (LANE_LABEL *label : Elements<LANE_LABEL>(LabelList(side)))
            Pos(label, rows) += delta;
    };
    // Each strip first follows its own outer edge; the new lane area can be read only after that,
    // because it lies between the strips.
    follow(LABEL_LEFT, n.left - old.left);
    follow(LABEL_RIGHT, n.right - old.right);
    follow(LABEL_TOP, n.top - old.top);
    follow(LABEL_BOTTOM, n.bottom - old.bottom);
    const RECT newArea = GetLaneArea();
    if (n.left != old.left || n.right != old.right)
        ScaleLanes(false, oldArea, newArea);
    if (n.top != old.top || n.bottom != old.bottom)
        ScaleLanes(true, oldArea, newArea);
    RememberShownSizes();
}

// The last lane absorbs the rounding, so that the lanes end exactly at the
// area's edge. An old area without length shares the new one evenly.
void DEPLOY_TABLE::ScaleLanes(bool rows, const RECT &oldArea, const RECT &newArea)
{
    const int oldLength = rows ? oldArea.bottom - oldArea.top : oldArea.right - oldArea.left;
    const int start = rows ? newArea.top : newArea.left;
    const int end = rows ? newArea.bottom : newArea.right;
    for (LANE_LABEL_LIST *list : {rows ? &leftLabels : &topLabels, rows ? &rightLabels : &bottomLabels}) {
        const int count = list->GetCount();
        int pos = start;
        int i = 0;
        for (LANE_LABEL *label : Elements<LANE_LABEL>(*list)) {
            // Three lanes of 50 scaled from 150 to 100 become 33, 33 and, for the last, 100 - 66 =
            // 34. The division by count is reached only with a label in the list, so count is at
            // least 1.
            int length = oldLength > 0 ? MulDiv(Len(label, rows), end - start, oldLength) : (end - start) / count;
            if (++i == count)
                length = end - pos;
            Pos(label, rows) = pos;
            Len(label, rows) = length;
            pos += length;
        }
    }
}

void DEPLOY_TABLE::RememberShownSizes()
{
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side) {
        LANE_LABEL *first = LabelList(side).First();
        // A hidden or empty side keeps its earlier entry, from which its size can be restored when
        // it is shown again.
        if (first && IsSideShown(side)) {
            rememberedSizes[2 * side] = first->width;
            rememberedSizes[2 * side + 1] = first->height;
        }
    }
}
