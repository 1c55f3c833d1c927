// Deployment table geometry: sizing a new table, building and placing its
// labels and grid lines, the lane and visible areas, the corner cells, hit
// tests and the edge moves of the space tools.
#include "connection_line.h"
#include "deploy_table.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Lays out a table from its outer rectangle and the sizes in its settings, and keeps labels, grid
// lines and corner cells in step. FitSizesToRect sets the sizes and BuildLabelsAndLines turns them
// into cells and lines; from then on the lane area, corners and line positions are read back from
// the labels. Code that resizes labels must therefore call UpdateCorners and RebuildGridLines
// afterwards, as MoveEdge does. Hit tests depend on current corners, and HitTestGrip also leaves
// its finding in the drag state.
constexpr int TABLE_HIT_MARGIN = 5;
constexpr int BORDER_HALF_BAND = 5;
// HitTestGrip returns these in the same int as grip numbers 0 to 7 and -1 for a miss, so the
// values must stay clear of both.
constexpr int HIT_MOVE = 10000;
constexpr int HIT_ROW_BORDER = 15;
constexpr int HIT_COLUMN_BORDER = 16;

RECT RectOf(const SIZED_ITEM *item)
{
    return item->GetRect();
}

// The band of an edge: the segment widened by 5 on either side.
RECT BottomBand(const RECT &r)
{
    return {r.left, r.bottom - BORDER_HALF_BAND, r.right, r.bottom + BORDER_HALF_BAND};
}

RECT RightBand(const RECT &r)
{
    return {r.right - BORDER_HALF_BAND, r.top, r.right + BORDER_HALF_BAND, r.bottom};
}

bool InBand(const RECT &band, POINT pt)
{
    return PtInRect(&band, pt) != FALSE;
}

void SetLinePoints(CONNECTION_LINE *line, POINT a, POINT b)
{
    line->SetPointCount(2);
    line->points[0] = a;
    line->points[1] = b;
}

} // namespace

// ---- sizes --------------------------------------------------------------------

bool DEPLOY_TABLE::FitSizesToRect(const RECT &rect)
{
    DEPLOY_TABLE_SETTINGS &s = settings;
    if (!s.HasLanes())
        return false;
    const int rows = s.rows, columns = s.columns;
    const int minW = std::max(s.minWidth, 1), minH = std::max(s.minHeight, 1);
    // Division and remainder round toward zero, as the sizes were always
    // made; a rectangle too small for its lanes gives the minimum sizes.
    const int e = (rect.bottom - rect.top) - s.topHeight - s.bottomHeight;
    s.leftHeight = s.rightHeight = std::max(e / rows, minH);
    // The remainder is taken before either strip changes, since it uses both heights. Half goes to
    // the top and the rest to the bottom: r = 5 gives h = 2, adding 2 above and 3 below. A
    // negative r shrinks the strips, but not below minH.
    int r = (e + 6 - 2 * rows - s.topHeight - s.bottomHeight) % rows;
    int h = r / 2;
    s.topHeight = std::max(s.topHeight + h, minH);
    s.bottomHeight = std::max(s.bottomHeight + r - h, minH);
    const int w = (rect.right - rect.left) - s.leftWidth - s.rightWidth;
    s.topWidth = s.bottomWidth = std::max(w / columns, minW);
    r = (w + 6 - 2 * columns - s.leftWidth - s.rightWidth) % columns;
    h = r / 2;
    s.leftWidth = std::max(s.leftWidth + h, minW);
    s.rightWidth = std::max(s.rightWidth + r - h, minW);
    return true;
}

// Expects empty lists, since it appends: a second call would add a second set of cells. Row lanes
// start below the top strip, so with the table's top at 100, topHeight 30 and leftHeight 50 the
// third left label begins at 230.
bool DEPLOY_TABLE::BuildLabelsAndLines()
{
    const DEPLOY_TABLE_SETTINGS &s = settings;
    if (!s.HasLanes())
        return false;
    const RECT t = OuterRect();
    for (int i = 0; i < s.rows; ++i) {
        const int leftTop = t.top + s.topHeight + i * s.leftHeight;
        const int rightTop = t.top + s.topHeight + i * s.rightHeight;
        leftLabels.AddTail(MakeLabel(leftLabels, {t.left, leftTop, t.left + s.leftWidth, leftTop + s.leftHeight}, i + 1));
        rightLabels.AddTail(MakeLabel(rightLabels,
                                      {t.right - s.rightWidth, rightTop, t.right, rightTop + s.rightHeight}, i + 1));
    }
    for (int j = 0; j < s.columns; ++j) {
        const int topLeft = t.left + s.leftWidth + j * s.topWidth;
        const int bottomLeft = t.left + s.leftWidth + j * s.bottomWidth;
        topLabels.AddTail(MakeLabel(topLabels, {topLeft, t.top, topLeft + s.topWidth, t.top + s.topHeight}, j + 1));
        bottomLabels.AddTail(MakeLabel(bottomLabels,
                                       {bottomLeft, t.bottom - s.bottomHeight, bottomLeft + s.bottomWidth, t.bottom},
                                       j + 1));
    }
    // One line more than there are lanes, so 3 rows give 4 lines. RebuildGridLines then places
    // them from the labels added above.
    for (int i = 0; i <= s.rows; ++i)
        NewLine(rowLines, i);
    for (int j = 0; j <= s.columns; ++j)
        NewLine(columnLines, j);
    RebuildGridLines();
    UpdateCorners();
    lastBounds = OuterRect();
    return true;
}

// A grid line of the list's kind with the look of its style slot.
CONNECTION_LINE *DEPLOY_TABLE::NewLine(CONNECTION_LIST &list, int at)
{
    auto *line = new CONNECTION_LINE();
    line->kind = &list == &rowLines ? ITEM_GRID_LINE_H : ITEM_GRID_LINE_V;
    line->attrs.SetLineType(LINE_RIGHT_ANGLED);
    StyleGridLine(line, settings.Slot(&list == &rowLines ? STYLE_SLOT_ROWS : STYLE_SLOT_COLUMNS), nullptr);
    if (at < 0 || at >= list.GetCount()) {
        list.AddTail(line);
    } else {
        list.GoTo(at);
        list.InsertAtCursor(line, true);
    }
    return line;
}

// Horizontal line k at the top of row label k, one more along the lane
// area's bottom; vertical lines likewise along the column labels.
void DEPLOY_TABLE::RebuildGridLines()
{
    const RECT a = GetLaneArea();
    auto place = [this](CONNECTION_LIST &lines, LANE_LABEL_LIST &labels, bool rows, const RECT &area) {
        const int labelCount = labels.GetCount();
        // Missing lines are added here but surplus ones are not removed; a line beyond the last
        // label's successor keeps its old points.
        while (lines.GetCount() < labelCount + 1)
            NewLine(lines, -1);
        for (int k = 0; k <= labelCount; ++k) {
            CONNECTION_LINE *line = lines.GoTo(k);
            // When k equals labelCount there is no label left, and the null sends the line to the
            // far edge of the area.
            const LANE_LABEL *label = labels.At(k);
            if (rows) {
                const int y = label ? label->y : area.bottom;
                SetLinePoints(line, {area.left, y}, {area.right, y});
            } else {
                const int x = label ? label->x : area.right;
                SetLinePoints(line, {x, area.top}, {x, area.bottom});
            }
        }
    };
    place(rowLines, rightLabels.GetCount() ? rightLabels : RowLabels(), true, a);
    place(columnLines, ColumnLabels(), false, a);
}

// ---- areas --------------------------------------------------------------------

RECT DEPLOY_TABLE::GetLaneArea()
{
    // The first label's inner edge stands for its whole strip, hidden or not; a side without
    // labels keeps the outer edge.
    RECT a = OuterRect();
    if (LANE_LABEL *l = leftLabels.First())
        a.left = RectOf(l).right;
    if (LANE_LABEL *l = rightLabels.First())
        a.right = RectOf(l).left;
    if (LANE_LABEL *l = topLabels.First())
        a.top = RectOf(l).bottom;
    if (LANE_LABEL *l = bottomLabels.First())
        a.bottom = RectOf(l).top;
    return a;
}

// Starts from the lane area and pushes an edge back out where its strip is shown. With a left
// strip from 0 to 40, the area begins at 0 when the strip is shown and at 40 when it is hidden.
RECT DEPLOY_TABLE::GetVisibleArea()
{
    const RECT outer = OuterRect();
    RECT a = GetLaneArea();
    if (IsSideShown(LABEL_LEFT))
        a.left = outer.left;
    if (IsSideShown(LABEL_RIGHT))
        a.right = outer.right;
    if (IsSideShown(LABEL_TOP))
        a.top = outer.top;
    if (IsSideShown(LABEL_BOTTOM))
        a.bottom = outer.bottom;
    return a;
}

// The first label speaks for the whole side, so the labels of one side need the same visibility.
bool DEPLOY_TABLE::IsSideShown(int side)
{
    const LANE_LABEL *first = LabelList(side).First();
    return first && first->attributes.IsVisible();
}

void DEPLOY_TABLE::UpdateCorners()
{
    const RECT t = OuterRect();
    auto sizeOf = [](LANE_LABEL *label, bool wide) {
        return label ? (wide ? label->width : label->height) : 0;
    };
    const int leftW = sizeOf(leftLabels.First(), true), rightW = sizeOf(rightLabels.First(), true);
    const int topH = sizeOf(topLabels.First(), false), bottomH = sizeOf(bottomLabels.First(), false);
    // The order is top left, top right, bottom left, bottom right. A side without labels gives its
    // corners no extent, and PtInRect does not hit an empty rectangle.
    corners[0] = {t.left, t.top, t.left + leftW, t.top + topH};
    corners[1] = {t.right - rightW, t.top, t.right, t.top + topH};
    corners[2] = {t.left, t.bottom - bottomH, t.left + leftW, t.bottom};
    corners[3] = {t.right - rightW, t.bottom - bottomH, t.right, t.bottom};
}

void DEPLOY_TABLE::RetakeStripSizes()
{
    if (LANE_LABEL *l = leftLabels.First())
        settings.leftWidth = l->width;
    if (LANE_LABEL *l = rightLabels.First())
        settings.rightWidth = l->width;
    if (LANE_LABEL *l = topLabels.First())
        settings.topHeight = l->height;
    if (LANE_LABEL *l = bottomLabels.First())
        settings.bottomHeight = l->height;
}

// ---- hit tests ------------------------------------------------------------------

bool DEPLOY_TABLE::HitTest(POINT pt) const
{
    RECT near = OuterRect();
    InflateRect(&near, TABLE_HIT_MARGIN, TABLE_HIT_MARGIN);
    if (!PtInRect(&near, pt))
        return false;
    return std::any_of(std::begin(corners), std::end(corners), [&](const RECT &c) { return PtInRect(&c, pt); });
}

// Tests run by priority: corner cells, grips, lane borders, strip borders. A corner therefore wins
// over a grip square lying on it. Although const, the method resets the drag state and then
// records the label and border it hit, so even a plain lookup replaces an earlier result.
int DEPLOY_TABLE::HitTestGrip(POINT pt) const
{
    ResetDragState();
    if (HitTest(pt))
        return HIT_MOVE;
    for (int grip = 0; grip < 8; ++grip) {
        const RECT square = GripRect(grip);
        if (PtInRect(&square, pt))
            return grip;
    }
    auto *self = const_cast<DEPLOY_TABLE *>(this);
    auto hit = [&](LANE_LABEL *label, int result) {
        hitLabel = label;
        (result == HIT_ROW_BORDER ? rowBorder : columnBorder) = 1;
        return result;
    };
    // Bands of narrow lanes overlap and the earlier label wins: with right edges at 100 and 106, x
    // = 103 lies in both bands and picks the first.
    for (LANE_LABEL *label : Elements<LANE_LABEL>(self->ColumnLabels()))
        if (InBand(RightBand(RectOf(label)), pt))
            return hit(label, HIT_COLUMN_BORDER);
    for (LANE_LABEL *label : Elements<LANE_LABEL>(self->RowLabels()))
        if (InBand(BottomBand(RectOf(label)), pt))
            return hit(label, HIT_ROW_BORDER);
    // A strip reports its first label with the border code, so a row border whose label is in the
    // top or bottom list concerns the strip's height, not a lane's.
    const struct {
        int side;
        bool bottomEdge;
    } strips[] = {{LABEL_TOP, true}, {LABEL_BOTTOM, true}, {LABEL_LEFT, false}, {LABEL_RIGHT, false}};
    for (const auto &strip : strips) {
        LANE_LABEL *first = self->LabelList(strip.side).First();
        if (!first || !self->IsSideShown(strip.side))
            continue;
        const RECT band = strip.bottomEdge ? BottomBand(RectOf(first)) : RightBand(RectOf(first));
        if (InBand(band, pt))
            return hit(first, strip.bottomEdge ? HIT_ROW_BORDER : HIT_COLUMN_BORDER);
    }
    return -1;
}

LANE_LABEL *DEPLOY_TABLE::HitTestLabel(POINT pt)
{
    SetLabelsDrawnFlag(0, 1);
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        if (DIAGRAM_ITEM *hit = LabelList(side).FindAt(pt))
            return static_cast<LANE_LABEL *>(hit);
    return nullptr;
}

bool DEPLOY_TABLE::Touches(const DIAGRAM_ITEM *other) const
{
    if (!other)
        return false;
    const RECT own = OuterRect();
    if (!other->IsSized())
        return other->IntersectsRect(own);
    const RECT theirs = static_cast<const SIZED_ITEM *>(other)->GetBoundingRect();
    RECT common;
    return IntersectRect(&common, &own, &theirs) != FALSE;
}

// ---- moves ------------------------------------------------------------------------

void DEPLOY_TABLE::SetRect(const RECT &rect)
{
    // Changes the table's own frame and nothing else; labels, lines and corners stay where they
    // were until updated.
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void DEPLOY_TABLE::OffsetAll(int dx, int dy)
{
    OffsetBy(dx, dy);
    ForEachLabel([&](LANE_LABEL *label) { label->OffsetBy(dx, dy); });
    for (CONNECTION_LIST *lines : {&rowLines, &columnLines})
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*lines))
            line->OffsetBy(dx, dy);
    OffsetRect(&lastBounds, dx, dy);
    OffsetRect(&selectionBand, dx, dy);
    UpdateCorners();
}

// The first lane spanning the old coordinate grows by the move; a lane
// never shrinks below the minimum, and nothing changes when no lane spans
// the old coordinate.
void DEPLOY_TABLE::MoveEdge(int code, int oldX, int oldY, int newX, int newY)
{
    const bool rows = code == 1 || code == 3;
    if (!rows && code != 2 && code != 4)
        return;
    const int from = rows ? oldY : oldX, to = rows ? newY : newX;
    // Codes 1 and 2 grow the lane as the coordinate rises, 3 and 4 as it falls: a move from 200 to
    // 230 is +30 for code 1 and -30 for code 3.
    int delta = code <= 2 ? to - from : from - to;
    LANE_LABEL_LIST &list = rows ? RowLabels() : ColumnLabels();
    int index = 0;
    LANE_LABEL *lane = nullptr;
    for (LANE_LABEL *label : Elements<LANE_LABEL>(list)) {
        const RECT r = RectOf(label);
        if ((rows ? r.top : r.left) <= from && from < (rows ? r.bottom : r.right)) {
            lane = label;
            break;
        }
        ++index;
    }
    if (!lane)
        return;
    const int start = rows ? lane->y : lane->x;
    int &length = rows ? lane->height : lane->width;
    // Takes effect for codes 3 and 4 when the move passes the lane's end, and stops the cut there.
    // A lane from 100 to 200 with from = 150 and to = 230 loses 50, not 80.
    if (delta < 0 && start + length < to)
        delta = from - (start + length);
    // With a length of 100 and a minimum of 60, a delta of -50 becomes -40. A lane already below
    // the minimum grows to it.
    delta = std::max(delta, std::max(rows ? settings.minHeight : settings.minWidth, 1) - length);
    length += delta;
    CopyLaneGeometry(list, rows, index);
    // Later lanes shift by the limited delta, so this must follow the limits above; grid lines
    // come last because they are placed from the labels.
    ShiftFollowing(rows, index + 1, delta);
    UpdateCorners();
    RebuildGridLines();
}
