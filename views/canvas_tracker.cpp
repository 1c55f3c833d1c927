/*
 * Carries a mouse drag of the selection from its first feedback to the change in the model.
 * CollectFeedback copies the selected rectangles and line points, and has to run before
 * BeginMoveOrSize, which turns the line points into device units and draws the first feedback.
 * MoveOrSizeTo then shifts these copies by steps, not totals, taking the old drawing away before
 * and drawing again after. EndMoveOrSize converts the result back to canvas units, applies it and
 * resets the drag. Drawing is by XOR, so feedbackShown has to follow every drawing.
 */
#include "canvas_tracker.h"
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/free_object.h"
#include "model/label_cell_list.h"
#include "model/lane_label.h"
#include "model/point_list.h"
#include "model/undo_record.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

constexpr int MIN_SIDE = 10;      // a dropped rectangle is at least this wide and high
constexpr int POINT_SNAP = 3;     // a moved line point within this of a neighbour aligns with it
constexpr int MAX_BOX_HIMETRIC = 15240; // 6 inches

// Relies on the order of the item kinds: whatever lies between the deploy table and the bottom
// column label counts as a part of a table.
bool IsTablePart(const DIAGRAM_ITEM *item)
{
    return item->kind >= ITEM_DEPLOY_TABLE && item->kind <= ITEM_COLUMN_LABEL_BOTTOM;
}

bool IsLine(const DIAGRAM_ITEM *item)
{
    return item->kind == ITEM_CONNECTION || item->kind == ITEM_TOOL_LINE;
}

// A grip dragged past the opposite edge turns the rectangle inside out; this puts the edges back
// in order.
RECT Normalized(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// The drawing style of a line's shape: 0 polyline, 1 closed, 2 Bezier.
int StyleOf(const CONNECTION_LINE &line)
{
    const int type = line.attrs.LineType();
    return type == LINE_CURVED ? 2 : type == LINE_POLYGON ? 1 : 0;
}

void DrawPoints(DeviceContext &dc, const std::vector<POINT> &pts, int style)
{
    const int n = int(pts.size());
    if (n < 2)
        return;
    // Only the first four points make the curve; a curved line with fewer is drawn as a polyline.
    if (style == 2 && n >= 4) {
        dc.PolyBezier(pts.data(), 4);
        return;
    }
    dc.Polyline(pts.data(), n);
    // With two points the closing segment would run back over the line itself, and under XOR would
    // wipe it out.
    if (style == 1 && n > 2) {
        const POINT closing[2] = {pts.back(), pts.front()};
        dc.Polyline(closing, 2);
    }
}

// A line's first point as its list holds it, canvas units.
POINT FirstPoint(const CONNECTION_LINE &line)
{
    POINT_LIST list;
    GetConnectionPoints(line, list, line.attrs.LineType());
    return list.Head() ? POINT{list.Head()->x, list.Head()->y} : POINT{};
}

// The search starts at the parent, so the box's own selection does not count.
bool HasSelectedAncestor(const BOX *box)
{
    for (const BOX_NODE *node = box->treeNode ? box->treeNode->parent : nullptr; node; node = node->parent)
        if (node->box && node->box->selected)
            return true;
    return false;
}

} // namespace

// Looked up in the document at each call and not kept, so it can be null at any step of a drag;
// callers test it.
DIAGRAM_ITEM *CANVAS_TRACKER::Current() const
{
    VANTO_DOC *document = view->GetDiagramDocument();
    return document ? document->currentObject.Get() : nullptr;
}

DIAGRAM_MODEL *CANVAS_TRACKER::Diagram() const
{
    return view->GetDiagram();
}

VANTO_DOC *CANVAS_TRACKER::Document() const
{
    return view->GetDiagramDocument();
}

void CANVAS_TRACKER::Reset()
{
    // The flag has to be cleared while toolCommand still names the tool it belongs to.
    if (DIAGRAM_MODEL *diagram = Diagram())
        SetToolCommandFlag(*diagram, toolCommand, 0);
    toolCommand = 0;
    mode = 0;
    points.clear();
    dragged.clear();
    lines.clear();
    labelDrag = {};
}

// Only boxes, free objects and tool lines are collected. For a connection or a part of a table
// both lists stay empty, and the drag works on points or feedbackRect alone.
RECT CANVAS_TRACKER::CollectFeedback(int branchMode)
{
    dragged.clear();
    lines.clear();
    RECT all{};
    DIAGRAM_ITEM *current = Current();
    DIAGRAM_MODEL *diagram = Diagram();
    if (!current || !diagram)
        return all;
    const auto add = [&](RECT canvasRect) {
        view->zoomMapper.RectToDevice(canvasRect);
        dragged.push_back(canvasRect);
        UnionRect(&all, &all, &canvasRect);
    };
    if (current->kind == ITEM_BOX) {
        // In this mode a selected box brings its whole branch. A box that is already marked, or
        // that has a selected ancestor, is passed over so that no rectangle is collected twice:
        // two equal XOR drawings cancel out. The marks are cleared before, so that old ones hide
        // nothing, and again afterwards.
        if (branchMode == 2) {
            diagram->SetMoveMarkAll(false);
            LABEL_CELL_LIST cells;
            for (BOX *box : diagram->Boxes()) {
                if (!box->selected || box->attributes.HasMoveMark() || HasSelectedAncestor(box))
                    continue;
                if (box->treeNode)
                    box->treeNode->SnapshotVisibleBoxes(cells);
                else if (box->attributes.IsVisible())
                    cells.AddCell(box->kind, box->GetRect());
            }
            diagram->SetMoveMarkAll(false);
            for (SIZED_ITEM *cell : Elements<SIZED_ITEM>(cells))
                add(cell->GetRect());
        } else {
            for (BOX *box : diagram->Boxes())
                if (box->selected && box->attributes.IsVisible())
                    add(box->GetRect());
        }
    } else if (current->kind == ITEM_FREE_OBJECT) {
        for (FREE_OBJECT *object : diagram->freeObjects.Objects())
            if (object->selected)
                add(object->GetRect());
    } else if (current->kind == ITEM_TOOL_LINE) {
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(diagram->drawingLines)) {
            if (!line->selected)
                continue;
            POINT_LIST list;
            GetConnectionPoints(*line, list, line->attrs.LineType());
            // The points are stored in canvas units here, while the bounds below are converted at
            // once; BeginMoveOrSize converts the points.
            LINE_ENTRY entry{line, {}, StyleOf(*line)};
            for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list))
                entry.points.push_back({p->x, p->y});
            RECT bounds = GetConnectionBounds(*line);
            view->zoomMapper.RectToDevice(bounds);
            UnionRect(&all, &all, &bounds);
            lines.push_back(std::move(entry));
        }
    }
    return all;
}

void CANVAS_TRACKER::BeginMoveOrSize()
{
    DIAGRAM_ITEM *current = Current();
    if (!current)
        return;
    if (current->IsSized()) {
        current->BeginTrack();
        RECT rect = static_cast<SIZED_ITEM *>(current)->GetRect();
        view->zoomMapper.RectToDevice(rect);
        feedbackRect = rect;
        // The earlier drag's band is cleared first, so that it cannot show up with a table or
        // another label.
        labelDrag = {};
        if (current->kind >= ITEM_ROW_LABEL_LEFT && current->kind <= ITEM_COLUMN_LABEL_BOTTOM)
            labelDrag.active = true;
    } else if (current->kind == ITEM_CONNECTION) {
        auto *line = static_cast<CONNECTION_LINE *>(current);
        POINT_LIST list;
        GetConnectionPoints(*line, list, line->attrs.LineType());
        points.clear();
        for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list)) {
            POINT pt{p->x, p->y};
            view->zoomMapper.PointToDevice(pt);
            points.push_back(pt);
        }
        lineStyle = StyleOf(*line);
    }
    // Converts the collected points in place, so this may run only once for each CollectFeedback;
    // a second pass would apply the zoom again.
    for (LINE_ENTRY &entry : lines)
        for (POINT &pt : entry.points)
            view->zoomMapper.PointToDevice(pt);
    if (view->feedbackDC)
        DrawFeedback(*view->feedbackDC);
}

// Draws and erases with the same calls, so mode, rectangles and points must be unchanged between a
// drawing and the one that removes it. With neither a move nor a tool in progress it is the rubber
// band that is drawn.
void CANVAS_TRACKER::DrawFeedback(DeviceContext &dc)
{
    if (mode == 2)
        DrawToolFeedback(dc, lastDrawn);
    else if (mode == 1)
        DrawMoveFeedback(dc);
    else
        dc.DrawFocusRect(&feedbackRect);
    feedbackShown = !feedbackShown;
}

void CANVAS_TRACKER::RubberBandTo(POINT point)
{
    DeviceContext *dc = view->feedbackDC;
    if (!dc)
        return;
    // The old band must go before feedbackRect changes, since erasing draws the same rectangle
    // again.
    if (feedbackShown)
        DrawFeedback(*dc);
    // The mouse may be on any side of the anchor: from 100,80 to 40,120 the band is 40,80 to
    // 100,120.
    feedbackRect = Normalized(RECT{anchor.x, anchor.y, point.x, point.y});
    DrawFeedback(*dc);
}

void CANVAS_TRACKER::DrawMoveFeedback(DeviceContext &dc)
{
    DIAGRAM_ITEM *current = Current();
    if (!current)
        return;
    if (IsTablePart(current)) {
        DrawTableFeedback(dc);
    } else if (current->IsSized()) {
        // feedbackRect stands in only when no rectangles were collected; drawn over an equal one
        // of them, it would cancel it.
        if (dragged.empty()) {
            const RECT r = Normalized(feedbackRect);
            dc.DrawFocusRect(&r);
        }
        for (const RECT &r : dragged) {
            const RECT n = Normalized(r);
            dc.DrawFocusRect(&n);
        }
    } else if (IsLine(current)) {
        const int rop = dc.SetROP2(R2_XORPEN);
        DrawPoints(dc, points, lineStyle);
        const int hit = view->hitCode;
        // True when a single point is dragged. Then only the line that was hit is drawn, or the
        // first one when the hit item is not a tool line, which matches the line MoveLinePoints
        // changes. Without a hit item all lines are drawn.
        const bool onePoint = hit != BODY && hit != -2 && hit >= 0;
        for (const LINE_ENTRY &entry : lines)
            if (!onePoint || !hitItem || entry.line == hitItem || (hitItem->kind != ITEM_TOOL_LINE && &entry == &lines.front()))
                DrawPoints(dc, entry.points, entry.style);
        // The context belongs to the view, so its drawing mode is put back.
        dc.SetROP2(rop);
    }
}

void CANVAS_TRACKER::DrawTableFeedback(DeviceContext &dc)
{
    dc.DrawFocusRect(&feedbackRect);
    if (labelDrag.active)
        dc.DrawFocusRect(&labelDrag.drawn);
}

// The limit of 6 inches in device pixels, scaled by the zoom. At 96 pixels an inch, 15240 * 96 /
// 2540 gives 576, the same as the value used without a feedback context.
int CANVAS_TRACKER::MaxBoxSize() const
{
    int pixels = 576;
    if (view->feedbackDC)
        pixels = MulDiv(MAX_BOX_HIMETRIC, view->feedbackDC->GetDeviceCaps(LOGPIXELSX), 2540);
    return view->zoomMapper.ToDevice(pixels);
}

// dx and dy are the step since the last call. For the numbered grips of sized items they count
// outwards, so a positive dx on a left grip moves the left edge further left. The copies move even
// without a feedback context, so EndMoveOrSize still has the final geometry.
void CANVAS_TRACKER::MoveOrSizeTo(int dx, int dy, int hit)
{
    DIAGRAM_ITEM *current = Current();
    DeviceContext *dc = view->feedbackDC;
    if (!current)
        return;
    // Erasing comes before any change of the copies, because it must draw exactly what is on the
    // screen.
    if (dc && feedbackShown)
        DrawFeedback(*dc);
    // Table parts are tested first because their bodies and borders follow rules of their own; the
    // general branches would shift a label's rectangle freely.
    if (IsTablePart(current))
        MoveTableFeedback(dx, dy, hit);
    else if (current->IsSized() && hit == BODY) {
        OffsetRect(&feedbackRect, dx, dy);
        for (RECT &r : dragged)
            OffsetRect(&r, dx, dy);
    } else if (current->IsSized())
        SizeBy(dx, dy, hit);
    else if (IsLine(current))
        MoveLinePoints(dx, dy, hit);
    if (dc)
        DrawFeedback(*dc);
}

void CANVAS_TRACKER::SizeBy(int dx, int dy, int hit)
{
    DIAGRAM_ITEM *current = Current();
    RECT &r = feedbackRect;
    // Boxes and free objects grow around their centre whichever grip is held, so each step counts
    // twice in the width and height.
    if (current->kind == ITEM_BOX || current->kind == ITEM_FREE_OBJECT) {
        if (current->kind == ITEM_BOX) {
            const int maximum = MaxBoxSize();
            const int width = r.right - r.left, height = r.bottom - r.top;
            // The step is cut so that the box ends at the limit: 500 wide with a limit of 576 and
            // dx 50 would reach 600, so dx becomes 38. The cut step then applies to all dragged
            // rectangles.
            if (width + 2 * dx > maximum)
                dx = (maximum - width) / 2;
            if (height + 2 * dy > maximum)
                dy = (maximum - height) / 2;
        }
        InflateRect(&r, dx, dy);
        for (RECT &d : dragged)
            InflateRect(&d, dx, dy);
        return;
    }
    // Grips 0 to 3 are the corners clockwise from the top left, 4 to 7 the sides clockwise from
    // the top.
    switch (hit) {
    case 0: r.left -= dx; r.top -= dy; break;
    case 1: r.top -= dy; r.right += dx; break;
    case 2: r.right += dx; r.bottom += dy; break;
    case 3: r.left -= dx; r.bottom += dy; break;
    case 4: r.top -= dy; break;
    case 5: r.right += dx; break;
    case 6: r.bottom += dy; break;
    case 7: r.left -= dx; break;
    default: break;
    }
    r = Normalized(r);
}

void CANVAS_TRACKER::MoveTableFeedback(int dx, int dy, int hit)
{
    DIAGRAM_ITEM *current = Current();
    RECT &r = feedbackRect;
    if (current->kind == ITEM_DEPLOY_TABLE) {
        if (hit == BODY) {
            OffsetRect(&r, dx, dy);
            return;
        }
        // A lane border: the tracked label's far edge follows the mouse.
        const auto *table = static_cast<const DEPLOY_TABLE *>(current);
        const LANE_LABEL *tracked = table->trackedLabel;
        // A border drag is settled here and returns, so that the hit code cannot also move an edge
        // as a grip.
        if ((table->rowBorder || table->columnBorder) && tracked && tracked->kind >= ITEM_ROW_LABEL_LEFT &&
            tracked->kind <= ITEM_COLUMN_LABEL_BOTTOM) {
            if (table->rowBorder)
                r.bottom += dy;
            if (table->columnBorder)
                r.right += dx;
            return;
        }
        // The grips are numbered as in SizeBy, but the edges may cross here; ApplySized puts them
        // in order.
        switch (hit) {
        case 0: r.left -= dx; r.top -= dy; break;
        case 1: r.top -= dy; r.right += dx; break;
        case 2: r.right += dx; r.bottom += dy; break;
        case 3: r.left -= dx; r.bottom += dy; break;
        case 4: r.top -= dy; break;
        case 5: r.right += dx; break;
        case 6: r.bottom += dy; break;
        case 7: r.left -= dx; break;
        default: break;
        }
        return;
    }
    // A lane label: its border moves, and the drawn band spans the table.
    // Without a border drag nothing moves: a label keeps its lane.
    auto *label = static_cast<LANE_LABEL *>(current);
    const DEPLOY_TABLE *table = label->table;
    const bool rows = table && table->rowBorder;
    const bool columns = table && table->columnBorder;
    if (!rows && !columns)
        return;
    const int kind = current->kind;
    RECT &d = labelDrag.drawn;
    // A bottom column label moves its top edge and a right row label its left edge; the other
    // labels move their bottom or right edge.
    const auto move = [&](RECT &x) {
        if (rows) {
            if (kind == ITEM_COLUMN_LABEL_BOTTOM)
                x.top += dy;
            else
                x.bottom += dy;
        }
        if (columns) {
            if (kind == ITEM_ROW_LABEL_RIGHT)
                x.left += dx;
            else
                x.right += dx;
        }
    };
    // feedbackRect keeps the label's own rectangle, which ApplySized later passes to TrackTo. The
    // band is made from it afresh at each step and only drawn, so its widening never reaches the
    // model.
    move(r);
    d = r;
    if (table) {
        RECT outer = table->OuterRect();
        view->zoomMapper.RectToDevice(outer);
        // A row border is shown across the full width of the table, a column border over its full
        // height.
        if (rows) {
            d.left = outer.left;
            d.right = outer.right;
        } else {
            d.top = outer.top;
            d.bottom = outer.bottom;
        }
    }
}

void CANVAS_TRACKER::MoveLinePoints(int dx, int dy, int hit)
{
    if (hit == BODY || hit == -2) {
        // With no hit item, drawing and applying treat all the lines alike. A connection has no
        // entries in lines, so dragging its body moves nothing.
        hitItem = nullptr;
        for (LINE_ENTRY &entry : lines)
            for (POINT &pt : entry.points)
                pt.x += dx, pt.y += dy;
        return;
    }
    if (hit < 0)
        return;
    if (Current()->kind == ITEM_CONNECTION) {
        if (hit < int(points.size()))
            points[size_t(hit)].x += dx, points[size_t(hit)].y += dy;
        return;
    }
    // The first line is the fallback when the hit item is not among the collected lines;
    // DrawMoveFeedback and ApplyLines have fallbacks of their own that must agree with this one.
    LINE_ENTRY *entry = lines.empty() ? nullptr : &lines.front();
    for (LINE_ENTRY &e : lines)
        if (e.line == hitItem)
            entry = &e;
    if (entry && hit < int(entry->points.size()))
        entry->points[size_t(hit)].x += dx, entry->points[size_t(hit)].y += dy;
}

// The moved point aligns with a neighbour closer than the snap distance on
// either axis; the next point wins over the previous one.
void CANVAS_TRACKER::SnapPoint(std::vector<POINT> &pts, int index)
{
    if (index < 0 || index >= int(pts.size()))
        return;
    POINT &p = pts[size_t(index)];
    const POINT *previous = index > 0 ? &pts[size_t(index) - 1] : nullptr;
    const POINT *next = index + 1 < int(pts.size()) ? &pts[size_t(index) + 1] : nullptr;
    // The next point is compared with what the previous one left: x at 100 with neighbours at 102
    // and 101 goes to 102, then to 101. A distance of 2 snaps, 3 does not, and an end point has
    // just one neighbour.
    for (const POINT *n : {previous, next}) {
        if (!n)
            continue;
        if (std::abs(p.x - n->x) < POINT_SNAP)
            p.x = n->x;
        if (std::abs(p.y - n->y) < POINT_SNAP)
            p.y = n->y;
    }
}

// The feedback is taken away while the mode and the copies are still those it was drawn with; then
// the change is applied, and Reset comes last because it empties the lists the change is read
// from.
void CANVAS_TRACKER::EndMoveOrSize(int hit, int branchMode)
{
    DIAGRAM_ITEM *current = Current();
    VANTO_DOC *document = Document();
    if (!current || !document)
        return;
    if (view->feedbackDC && feedbackShown)
        DrawFeedback(*view->feedbackDC);
    feedbackShown = false;
    // Text objects are moved, never sized by their grips.
    if (current->kind == ITEM_FREE_OBJECT && static_cast<FREE_OBJECT *>(current)->IsTextObject() && hit != BODY) {
        Reset();
        return;
    }
    if (current->IsSized())
        ApplySized(current, hit, branchMode);
    else if (IsLine(current))
        ApplyLines(hit);
    // Only a real change marks the document: a body drag of a connection
    // line changes nothing.
    if (!(current->kind == ITEM_CONNECTION && (hit == BODY || hit == -2)))
        document->SetModified();
    // Asked for again, since applying the change may have altered what is current.
    if (DIAGRAM_ITEM *still = Current())
        still->Invalidate();
    Reset();
}

void CANVAS_TRACKER::ApplySized(DIAGRAM_ITEM *item, int hit, int branchMode)
{
    auto *sized = static_cast<SIZED_ITEM *>(item);
    DIAGRAM_MODEL &diagram = *Diagram();
    RECT r = Normalized(feedbackRect);
    // The missing width is added on both sides, so 4 becomes 16 rather than 10. The centre stays
    // put, so a body move, which is measured between centres, is not disturbed. The test is made
    // in device units, before the zoom is taken out.
    if (r.right - r.left < MIN_SIDE)
        InflateRect(&r, MIN_SIDE - (r.right - r.left), 0);
    if (r.bottom - r.top < MIN_SIDE)
        InflateRect(&r, 0, MIN_SIDE - (r.bottom - r.top));
    view->zoomMapper.RectToCanvas(r);
    // A table's or label's border takes the rectangle; a body moves below.
    if (IsTablePart(item) && hit != BODY) {
        item->TrackTo(r.left, r.top, r.right, r.bottom);
        return;
    }
    OBJ_LIST *list = item->GetList();
    if (!list)
        return;
    if (hit == BODY) {
        POINT to{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        POINT from = sized->GetCenter();
        auto *box = item->kind == ITEM_BOX ? static_cast<BOX *>(item) : nullptr;
        // For a box at least two levels below the top of its tree, with a placement mode set, the
        // page gaps are taken out of both points. Doing so to one alone would count a gap as part
        // of the movement.
        if (box && box->treeNode && box->treeNode->parent && box->treeNode->parent->parent &&
            box->attributes.GetPlacementMode() != 0) {
            to = diagram.pageBreaks.RemoveGaps(to.x, to.y);
            from = diagram.pageBreaks.RemoveGaps(from.x, from.y);
        }
        POINT offset{to.x - from.x, to.y - from.y};
        // For a box the diagram works out the offset from the two points, replacing the plain
        // difference.
        if (box)
            offset = diagram.OrientOffset(to.x, to.y, from.x, from.y);
        // A drag that ends where it began moves nothing and spares the rebuild.
        if (offset.x == 0 && offset.y == 0)
            return;
        list->MoveSelection(offset.x, offset.y, branchMode, item);
        // Each table looks at the moved branch again before the diagram is rebuilt.
        if (box) {
            for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(diagram.deployTables))
                table->ReassignSubtree(box);
            diagram.Rebuild(0);
        }
        return;
    }
    if (item->kind >= ITEM_DEPLOY_TABLE)
        return;
    SIZE size{r.right - r.left, r.bottom - r.top};
    // A box is given half its sides, a free object its full ones: a rectangle of 120 by 60 makes
    // 60 by 30 for a box.
    if (item->kind == ITEM_BOX)
        size = {size.cx / 2, size.cy / 2};
    list->SetSelectionSize(size, branchMode);
    if (item->kind == ITEM_FREE_OBJECT) {
        // The shift is taken from the current object before the loop, which moves that object too.
        // All selected objects get the same shift, so they keep their places relative to each
        // other.
        const int dx = r.left - sized->x, dy = r.top - sized->y;
        for (FREE_OBJECT *object : diagram.freeObjects.Objects())
            if (object->selected) {
                object->x += dx;
                object->y += dy;
                object->Recalc();
            }
    }
}

void CANVAS_TRACKER::ApplyLines(int hit)
{
    DIAGRAM_ITEM *current = Current();
    DIAGRAM_MODEL &diagram = *Diagram();
    if (current->kind == ITEM_CONNECTION) {
        if (hit == BODY || hit == -2 || hit < 0)
            return;
        // Snapping is done in device units, before the conversion, so its distance on the screen
        // is the same at any zoom.
        SnapPoint(points, hit);
        auto *line = static_cast<CONNECTION_LINE *>(current);
        POINT_LIST list;
        // Each point is converted as a copy; the drag's own points stay in device units.
        for (POINT pt : points) {
            view->zoomMapper.PointToCanvas(pt);
            list.AddPoint(pt.x, pt.y);
        }
        // The undo record has to be taken before SetPoints replaces the positions. The line is
        // invalidated here at its old place; EndMoveOrSize invalidates it at the new one.
        diagram.SaveUndo(line->GetList(), UNDO_POSITIONS);
        line->Invalidate();
        line->SetPoints(list, line->attrs.LineType());
        line->attrs.SetManualRoute(true);
        return;
    }
    if (lines.empty())
        return;
    diagram.SaveUndo(&diagram.drawingLines, UNDO_POSITIONS);
    POINT before{}, after{};
    // The first line's first point measures the whole movement in canvas units. It is read before
    // the loop, because SetPoints overwrites the old position.
    if (!lines.front().points.empty()) {
        after = lines.front().points.front();
        view->zoomMapper.PointToCanvas(after);
        before = FirstPoint(*lines.front().line);
    }
    for (LINE_ENTRY &entry : lines) {
        // Only the dragged point snaps, and only in the line that was hit, or in the first line
        // when no item was. A body drag keeps every shape as it is.
        if (hit >= 0 && hit != BODY && (entry.line == hitItem || (!hitItem && &entry == &lines.front())))
            SnapPoint(entry.points, hit);
        POINT_LIST list;
        for (POINT pt : entry.points) {
            view->zoomMapper.PointToCanvas(pt);
            list.AddPoint(pt.x, pt.y);
        }
        // Invalidated before and after the change, so that both the old and the new place are
        // repainted.
        entry.line->Invalidate();
        entry.line->SetPoints(list, entry.line->attrs.LineType());
        entry.line->Invalidate();
    }
    // Glued lines moved whole keep their place relative to their boxes.
    if (hit == BODY || hit == -2)
        diagram.glueLinks.ReduceOffsetsOfSelected(diagram.drawingLines, after.x - before.x, after.y - before.y);
}
