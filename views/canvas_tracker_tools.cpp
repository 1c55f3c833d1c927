// The drawing tools, the space tools, break points and glue.
#include "canvas_tracker.h"
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "model/point_list.h"
#include "model/undo_record.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <cmath>

namespace {

// In device units, as points are converted to canvas units only when the line is finished.
constexpr int MIN_POINT_STEP = 9; // city-block distance below which a new point is skipped
// In canvas units, so the smallest shape does not depend on the zoom.
constexpr int MIN_SHAPE_SIDE = 10;

// Pairs a tool's command id with its entry in the diagram's commandFlags.
struct TOOL_FLAG {
    int id, entry;
};
constexpr TOOL_FLAG TOOL_FLAGS[] = {
    {TOOL_TEXT, 26},     {TOOL_LINE, 27},         {TOOL_POLYLINE, 29},         {TOOL_ARC, 28},
    {TOOL_RECTANGLE, 30}, {TOOL_ROUND_RECT, 31},  {TOOL_ELLIPSE, 32},          {TOOL_POLYGON, 33},
    {TOOL_INSERT_VERTICAL, 17}, {TOOL_INSERT_HORIZONTAL, 16}, {TOOL_REMOVE_VERTICAL, 18},
    {TOOL_REMOVE_HORIZONTAL, 19},
};

bool IsSpaceTool(int id)
{
    // A range test: the four space tool ids must stay consecutive, with these two at the ends.
    return id >= TOOL_INSERT_VERTICAL && id <= TOOL_REMOVE_HORIZONTAL;
}

bool IsRectTool(int id)
{
    return id == TOOL_TEXT || id == TOOL_RECTANGLE || id == TOOL_ROUND_RECT || id == TOOL_ELLIPSE || IsSpaceTool(id);
}

bool IsPointTool(int id)
{
    return id == TOOL_LINE || id == TOOL_POLYLINE || id == TOOL_ARC || id == TOOL_POLYGON;
}

bool IsStackingTool(int id)
{
    return id == TOOL_TABLE_FRONT || id == TOOL_TABLE_BACK || id == TOOL_FORWARD || id == TOOL_BACKWARD ||
           id == TOOL_ALL_FRONT || id == TOOL_ALL_BACK;
}

// The arc's weights are single-precision, so that 0.7 x 10 + 0.3 x 0
// truncates to 6.
constexpr double W7 = double(0.7f), W3 = double(0.3f);

} // namespace

// Gives -1 for a tool without an entry, such as TOOL_GLUE; SetToolCommandFlag() then does nothing.
int ToolCommandFlag(int id)
{
    for (const TOOL_FLAG &flag : TOOL_FLAGS)
        if (flag.id == id)
            return flag.entry;
    return -1;
}

void SetToolCommandFlag(DIAGRAM_MODEL &diagram, int id, int value)
{
    if (const int entry = ToolCommandFlag(id); entry >= 0)
        diagram.commandFlags.Set(entry, value);
}

// Places c1 near a and c2 near e, moved off the chord by (m, n) to opposite sides, which gives an
// S-shaped curve. For a = (0, 0) and e = (100, 0), d is 100 and m and n are 25, so c1 is (55, 25)
// and c2 is (44, -25); the 44 comes from 0.7 x 100 truncating to 69.
void ArcControlPoints(POINT a, POINT e, double limit, POINT &c1, POINT &c2)
{
    const double dy = double(a.y) - e.y, dx = double(a.x) - e.x;
    const double d = std::trunc(std::sqrt(dx * dx + dy * dy));
    // Slope of the perpendicular to the chord; a horizontal chord has none, and the test keeps dy
    // = 0 out of the division.
    const double s = std::abs(dy) >= 0.001 ? -dx / dy : 0.0;
    const double m = std::trunc(d / (4 * std::trunc(std::sqrt(s * s + 1))));
    // A chord no higher than limit takes a quarter of its length as n. From (0, 0) to (100, 1), m
    // truncates to 0, so s * m would leave the curve flat; a limit of 2.0 gives 25 instead.
    const double n = std::abs(dy) > limit ? std::trunc(s * m) : std::trunc(d / 4);
    c1 = {int(m + std::trunc(W7 * a.x + W3 * e.x)), int(n + std::trunc(W7 * a.y + W3 * e.y))};
    c2 = {int(std::trunc(W3 * a.x + W7 * e.x) - m), int(std::trunc(W3 * a.y + W7 * e.y) - n)};
}

// Stacking commands act at once and never enter tool mode. Any other tool is armed here: mode 2
// with its id in toolCommand, set after Reset(), to be finished by EndTool().
void CANVAS_TRACKER::BeginTool(int id)
{
    DIAGRAM_MODEL *diagram = Diagram();
    if (IsStackingTool(id)) {
        ChangeLayer(id);
        return;
    }
    Reset();
    mode = 2;
    toolCommand = id;
    if (diagram)
        SetToolCommandFlag(*diagram, id, 1);
    // Glue needs a current free object, tool line or free text without a link of its own;
    // otherwise the tool is dropped again.
    if (id == TOOL_GLUE) {
        DIAGRAM_ITEM *current = Current();
        const bool glueable = current && diagram &&
                              (current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE ||
                               current->kind == ITEM_FREE_TEXT) &&
                              !diagram->glueLinks.FindByObject(current);
        if (!glueable)
            mode = 0, toolCommand = 0;
    }
    if (id == TOOL_POINTER)
        mode = 2; // ends at the next release
}

// Sets the start point that the feedback and the finishing methods measure from. Rectangle tools
// begin with an empty rectangle, point tools with a list holding just this point.
void CANVAS_TRACKER::BeginToolAt(POINT point)
{
    anchor = lastDrawn = point;
    feedbackShown = false;
    if (IsRectTool(toolCommand))
        feedbackRect = {point.x, point.y, point.x, point.y};
    else if (IsPointTool(toolCommand)) {
        points.clear();
        points.push_back(point);
    }
}

void CANVAS_TRACKER::AddPoint(POINT point)
{
    // Measured from the last stored point: a step of (4, 4) sums to 8 and is skipped, (5, 4) sums
    // to 9 and is kept. The first point is always stored.
    if (!points.empty() && std::abs(point.x - points.back().x) + std::abs(point.y - points.back().y) < MIN_POINT_STEP)
        return;
    points.push_back(point);
}

// The band of a space tool across the whole diagram area.
RECT CANVAS_TRACKER::SpaceBand(POINT to) const
{
    // The page grid is in canvas units and the mouse in device units, so the far edges are
    // converted. The vertical tools span the full width between the two y values, the horizontal
    // ones the full height between the two x values.
    int columns = 1, rows = 1, width = 0, height = 0;
    view->GetPageGrid(columns, rows, width, height);
    const int right = view->zoomMapper.ToDevice(columns * width);
    const int bottom = view->zoomMapper.ToDevice(rows * height);
    if (toolCommand == TOOL_INSERT_VERTICAL || toolCommand == TOOL_REMOVE_VERTICAL)
        return {0, std::min(anchor.y, to.y), right, std::max(anchor.y, to.y)};
    return {std::min(anchor.x, to.x), 0, std::max(anchor.x, to.x), bottom};
}

// Draws by inverting the pixels, so a second call with the same points erases the shape. anchor,
// points and the end point must therefore not change between drawing and erasing.
void CANVAS_TRACKER::DrawToolFeedback(DeviceContext &dc, POINT to)
{
    const int id = toolCommand;
    if (IsSpaceTool(id)) {
        const RECT band = SpaceBand(to);
        dc.DrawFocusRect(&band);
    } else if (id == TOOL_RECTANGLE || id == TOOL_ROUND_RECT) {
        const RECT r{anchor.x, anchor.y, to.x, to.y};
        dc.DrawFocusRect(&r);
    } else if (id == TOOL_ELLIPSE) {
        const int rop = dc.SetROP2(R2_NOT);
        // With equal start and end points Arc() draws the whole ellipse, outline only.
        dc.Arc(anchor.x, anchor.y, to.x, to.y, anchor.x, anchor.y, anchor.x, anchor.y);
        dc.SetROP2(rop);
    } else if (id == TOOL_LINE || id == TOOL_POLYLINE || id == TOOL_POLYGON) {
        // The segments placed so far, then the one to the mouse.
        const int rop = dc.SetROP2(R2_NOT);
        if (points.size() >= 2)
            dc.Polyline(points.data(), int(points.size()));
        const POINT from = points.empty() ? anchor : points.back();
        const POINT segment[2] = {from, to};
        dc.Polyline(segment, 2);
        dc.SetROP2(rop);
    } else if (id == TOOL_ARC) {
        const int rop = dc.SetROP2(R2_NOT);
        POINT curve[4] = {anchor, {}, {}, to};
        ArcControlPoints(anchor, to, 0.0, curve[1], curve[2]);
        dc.PolyBezier(curve, 4);
        dc.SetROP2(rop);
    }
}

void CANVAS_TRACKER::ToolFeedback(POINT point)
{
    DeviceContext *dc = view->feedbackDC;
    if (!dc || toolCommand == TOOL_TEXT || mode != 2)
        return;
    // The old shape is erased while lastDrawn and feedbackRect still describe it; they change only
    // afterwards.
    if (feedbackShown)
        DrawFeedback(*dc);
    lastDrawn = point;
    if (IsRectTool(toolCommand))
        feedbackRect = {anchor.x, anchor.y, point.x, point.y};
    DrawFeedback(*dc);
}

// Ends or continues the tool at a release. False means that a polyline or polygon goes on, or that
// no break point was edited; true means the tool is over, even if it made nothing.
bool CANVAS_TRACKER::EndTool(POINT point, bool doubleClick)
{
    // Erased before AddPoint() below can lengthen points, as the old picture could not be inverted
    // away with the new list.
    if (view->feedbackDC && feedbackShown)
        DrawFeedback(*view->feedbackDC);
    feedbackShown = false;
    const int id = toolCommand;
    bool changed = false;
    switch (id) {
    case TOOL_POLYLINE:
    case TOOL_POLYGON:
        // A single click only adds a corner and shows the feedback again; the double click ends
        // the shape.
        if (!doubleClick) {
            AddPoint(point);
            lastDrawn = point;
            if (view->feedbackDC)
                DrawFeedback(*view->feedbackDC);
            if (VANTO_DOC *document = Document())
                document->UpdateExtent();
            return false;
        }
        changed = FinishLine(point);
        break;
    case TOOL_LINE: changed = FinishLine(point); break;
    case TOOL_ARC: changed = FinishArc(point); break;
    case TOOL_TEXT:
    case TOOL_RECTANGLE:
    case TOOL_ROUND_RECT:
    case TOOL_ELLIPSE: changed = MakeShapeObject(point); break;
    // The break point and glue edits mark the document modified themselves and leave changed
    // false, so AfterCreate() runs only for new items.
    case TOOL_ADD_BREAK:
    case TOOL_REMOVE_BREAK:
        if (!EditBreakPoint(point)) {
            Reset();
            return false;
        }
        break;
    case TOOL_GLUE: MakeGlue(point); break;
    default: break;
    }
    // Decided from id, the copy taken before Reset().
    const bool space = IsSpaceTool(id);
    Reset();
    if (changed)
        AfterCreate();
    if (VANTO_DOC *document = Document(); document && !space)
        document->UpdateExtent();
    return true;
}

// Expects the new item to be current already and in its list, as FinishLine(), FinishArc() and
// MakeShapeObject() leave it: the undo record is made from the current item's list.
void CANVAS_TRACKER::AfterCreate()
{
    DIAGRAM_MODEL *diagram = Diagram();
    DIAGRAM_ITEM *current = Current();
    if (diagram && current && current->GetList())
        diagram->SaveUndo(current->GetList(), UNDO_CREATED);
    if (VANTO_DOC *document = Document())
        document->SetModified();
}

bool CANVAS_TRACKER::FinishLine(POINT point)
{
    AddPoint(point);
    DIAGRAM_MODEL *diagram = Diagram();
    // A click without a drag makes no line.
    if (!view->feedbackDC || !diagram) {
        points.clear();
        return false;
    }
    // Equal neighbours are dropped so that they neither give segments of no length nor count
    // towards the least number of points.
    std::vector<POINT> pts;
    for (POINT p : points)
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y)
            pts.push_back(p);
    const int shape = toolCommand == TOOL_POLYGON ? LINE_POLYGON : LINE_RIGHT_ANGLED;
    // A polygon needs three different points in a row, a line two; with fewer, nothing is created
    // and EndTool() records no undo.
    const size_t least = shape == LINE_POLYGON ? 3 : 2;
    if (pts.size() < least) {
        points.clear();
        return false;
    }
    POINT_LIST list;
    for (POINT p : pts) {
        // Converted one by one on the copy; the line itself is kept in canvas units.
        view->zoomMapper.PointToCanvas(p);
        list.AddPoint(p.x, p.y);
    }
    auto *line = new CONNECTION_LINE;
    line->kind = ITEM_TOOL_LINE;
    line->attrs.SetLineType(shape);
    diagram->drawingLines.AddTail(line);
    line->SetPoints(list, shape);
    Document()->currentObject.Set(0, line);
    // The whole line: its grips alone would leave the rest of it out of the
    // canvas's picture.
    line->InvalidateOnCanvas();
    return true;
}

bool CANVAS_TRACKER::FinishArc(POINT point)
{
    DIAGRAM_MODEL *diagram = Diagram();
    if (!view->feedbackDC || !diagram)
        return false;
    POINT a = anchor, e = point, c1{}, c2{};
    if (a.x == e.x && a.y == e.y)
        return false;
    // The control points are found in device units, as in the feedback, and converted together
    // with the ends. The limit is 2.0 here and 0.0 while dragging, so the two can differ for an
    // almost horizontal arc.
    ArcControlPoints(a, e, 2.0, c1, c2);
    POINT_LIST list;
    for (POINT p : {a, c1, c2, e}) {
        view->zoomMapper.PointToCanvas(p);
        list.AddPoint(p.x, p.y);
    }
    auto *line = new CONNECTION_LINE;
    line->kind = ITEM_TOOL_LINE;
    line->attrs.SetLineType(LINE_CURVED);
    diagram->drawingLines.AddTail(line);
    line->SetPoints(list, LINE_CURVED);
    Document()->currentObject.Set(0, line);
    // The whole line: its grips alone would leave the rest of it out of the
    // canvas's picture.
    line->InvalidateOnCanvas();
    return true;
}

bool CANVAS_TRACKER::MakeShapeObject(POINT point)
{
    DIAGRAM_MODEL *diagram = Diagram();
    if (!diagram)
        return false;
    // Text starts from the release point alone, so its rectangle is empty and grows to 10 x 10
    // below. The other shapes span from the anchor in either direction, and a click without a drag
    // gives 10 x 10 too.
    const POINT from = toolCommand == TOOL_TEXT ? point : anchor;
    RECT r{std::min(from.x, point.x), std::min(from.y, point.y), std::max(from.x, point.x),
           std::max(from.y, point.y)};
    view->zoomMapper.RectToCanvas(r);
    const SIZE size{std::max<LONG>(MIN_SHAPE_SIDE, r.right - r.left), std::max<LONG>(MIN_SHAPE_SIDE, r.bottom - r.top)};
    auto *object = new FREE_OBJECT(POINT{r.left, r.top}, size);
    object->attributes.shape = toolCommand == TOOL_ROUND_RECT ? 1 : toolCommand == TOOL_ELLIPSE ? 2 : 0;
    diagram->freeObjects.AddTail(object);
    Document()->currentObject.Set(0, object);
    if (toolCommand == TOOL_TEXT) {
        // Replaces the 0 set above, which text shares with the plain rectangle until here.
        object->attributes.shape = FREE_OBJECT::TEXT_SHAPE;
        view->OpenLineEditor(object);
    }
    object->Invalidate();
    return true;
}

// A box holds one glued object: an earlier link of the box goes.
bool CANVAS_TRACKER::MakeGlue(POINT point)
{
    DIAGRAM_MODEL *diagram = Diagram();
    DIAGRAM_ITEM *object = Current();
    if (!diagram || !object)
        return false;
    POINT at = point;
    view->zoomMapper.PointToCanvas(at);
    DIAGRAM_ITEM *box = diagram->HitTest(at);
    if (!box || box->kind != ITEM_BOX)
        return false;
    // The loop must stop after the delete, since it could not step on from a deleted link. The
    // object needs no such search: BeginTool() refuses one that is already glued.
    for (GLUE_LINK *link : Elements<GLUE_LINK>(diagram->glueLinks))
        if (link->GetBox() == box) {
            delete link;
            break;
        }
    auto *link = new GLUE_LINK;
    link->SetBox(box);
    link->SetObject(object);
    // Called once both the box and the object are set.
    link->UpdateOffset();
    diagram->glueLinks.AddTail(link);
    if (VANTO_DOC *document = Document()) {
        document->currentObject.UpdateCommandFlags();
        document->SetModified();
    }
    return true;
}

// A point is added on the segment nearest the click, projected onto it, or
// an inner point under the click is removed.
bool CANVAS_TRACKER::EditBreakPoint(POINT point)
{
    DIAGRAM_MODEL *diagram = Diagram();
    DIAGRAM_ITEM *current = Current();
    POINT at = point;
    view->zoomMapper.PointToCanvas(at);
    if (!diagram || !current || (current->kind != ITEM_CONNECTION && current->kind != ITEM_TOOL_LINE))
        return false;
    // The line must be the item hit at the click, not one lying under another.
    if (diagram->HitTest(at) != current)
        return false;
    // Valid for both kinds: FinishLine() and FinishArc() create their ITEM_TOOL_LINE items as
    // CONNECTION_LINE.
    auto *line = static_cast<CONNECTION_LINE *>(current);
    std::vector<POINT> pts;
    {
        POINT_LIST list;
        GetConnectionPoints(*line, list, line->attrs.LineType());
        for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list))
            pts.push_back({p->x, p->y});
    }
    if (pts.size() < 2)
        return false;
    if (toolCommand == TOOL_ADD_BREAK) {
        // An index that does not fit the points falls back to the first segment, which exists as
        // there are at least two points.
        int segment = line->HitSegmentIndex(at);
        if (segment < 0 || segment + 1 >= int(pts.size()))
            segment = 0;
        const POINT a = pts[size_t(segment)], b = pts[size_t(segment) + 1];
        // The click moves onto the segment along one axis. On a slanted one the longer axis keeps
        // the click's value, so the divisor is never 0: from (0, 0) to (10, 5), a click at (4, 3)
        // gives y = floor(2 + 0.5) = 2.
        POINT p = at;
        if (a.x == b.x)
            p.x = a.x;
        else if (a.y == b.y)
            p.y = a.y;
        else if (std::abs(b.x - a.x) >= std::abs(b.y - a.y))
            p.y = int(std::floor(a.y + double(b.y - a.y) * (p.x - a.x) / (b.x - a.x) + 0.5));
        else
            p.x = int(std::floor(a.x + double(b.x - a.x) * (p.y - a.y) / (b.y - a.y) + 0.5));
        pts.insert(pts.begin() + segment + 1, p);
    } else {
        size_t found = pts.size();
        for (size_t i = 0; i < pts.size() && found == pts.size(); ++i)
            if (std::abs(pts[i].x - at.x) <= 3 && std::abs(pts[i].y - at.y) <= 3)
                found = i;
        // The end points cannot be removed. With no point within 3 units on both axes, found is
        // still the size and fails here too.
        if (found == 0 || found + 1 >= pts.size())
            return false;
        pts.erase(pts.begin() + long(found));
    }
    POINT_LIST list;
    for (POINT p : pts)
        list.AddPoint(p.x, p.y);
    // All checks are done by now, so a refused edit leaves no undo record. The line is invalidated
    // before and after the change to cover both its old and its new course.
    diagram->SaveUndo(line->GetList(), UNDO_POSITIONS);
    line->Invalidate();
    // Break points live in the point array: a slanted or curved line
    // becomes right-angled through them.
    if (line->attrs.LineType() != LINE_POLYGON)
        line->attrs.SetLineType(LINE_RIGHT_ANGLED);
    line->SetPoints(list, line->attrs.LineType());
    line->attrs.SetManualRoute(true);
    line->Invalidate();
    if (VANTO_DOC *document = Document())
        document->SetModified();
    view->UpdateWindow();
    return true;
}
