// Drawing a connection line: the path of its type (corners of right-angled
// lines square, arched or slanted), its label, its arrowheads turned onto
// its ends, its grips; and its invalidation on the canvas.
#include "box.h"
#include "canvas_link.h"
#include "platform/gdi/color_palette.h"
#include "connection_line.h"
#include "shapes/draw_globals.h"
#include "line_label.h"
#include "point_list.h"
#include "diagram_model.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "shapes/shape_library.h"
#include <algorithm>
#include <cstdlib>

static int Sign(int v)
{
    return (v > 0) - (v < 0);
}

COLORREF CONNECTION_LINE::LineColor(int index) const
{
    return IsPrintingWithoutColor() ? PaletteColor(COLOR_BLACK) : PaletteColor(index);
}

// The canvas zoom, or 100 while printing and without a canvas.
static int DrawingZoom(const DIAGRAM_MODEL *diagram)
{
    if (g_drawTarget == DRAW_PRINT || !diagram || !diagram->canvas)
        return 100;
    return diagram->canvas->GetZoom();
}

static bool WalkMarked(const BOX *box)
{
    return box && (box->stateByte & 0x01);
}

// Colours outside the palette draw as entry 0, as the palette lookup does;
// the line goes to paper in black when colour printing is off.
void CONNECTION_LINE::DrawLine(DeviceContext &dc)
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    int width = attrs.PenWidth();
    COLORREF color = LineColor(attrs.lineColor);
    if (diagram && g_drawTarget != DRAW_METAFILE && WalkMarked(fromBox) && WalkMarked(toBox)) {
        // While a run goes, every line between marked boxes; otherwise the
        // steps of the saved path shown. An export draws the diagram
        // without them.
        if (diagram->pathDisplay || diagram->paths.IsShownStep(fromBox, toBox)) {
            width = 5;
            color = diagram->visitedColor;
        }
    }
    if (g_drawTarget == DRAW_PRINT && width == 1 && attrs.PenStyle() != PS_SOLID)
        width = 0; // so that the dash pattern prints
    Pen pen(attrs.PenStyle(), width, color);
    Pen *previous = dc.SelectObject(&pen);
    switch (attrs.LineType()) {
    case LINE_SLANTED:
        dc.MoveTo(control[0]);
        dc.LineTo(control[3]);
        break;
    case LINE_CURVED:
        dc.PolyBezier(control, 4);
        break;
    default:
        DrawCornerPolyline(dc);
    }
    dc.SelectObject(previous);
}

void CONNECTION_LINE::Draw(DeviceContext &dc)
{
    if (!attrs.IsVisible())
        return;
    if (kind == ITEM_TOOL_LINE) {
        DrawDrawingLine(dc);
        return;
    }
    const int type = attrs.LineType();
    if (points.empty() && type != LINE_SLANTED && type != LINE_CURVED)
        return;
    const DIAGRAM_MODEL *diagram = GetDiagram();
    if (type != LINE_CURVED && g_drawTarget != DRAW_METAFILE && diagram && !IsRectEmpty(&diagram->paintRect) &&
        !IntersectsRect(diagram->paintRect))
        return;
    DrawLine(dc);
    if (kind == ITEM_GRID_LINE_H || kind == ITEM_GRID_LINE_V)
        return;
    if (label)
        label->Draw(dc);
    if (attrs.PenStyle() != PS_NULL)
        DrawArrowheads(dc);
    if (selected && g_drawTarget == DRAW_SCREEN)
        DrawGrips(dc);
}

// Drawing-tool lines have no label and are never culled. A polygon is
// filled with the line's arrow fill colour.
void CONNECTION_LINE::DrawDrawingLine(DeviceContext &dc)
{
    if (!attrs.IsVisible())
        return;
    Pen pen(attrs.PenStyle(), attrs.PenWidth(), LineColor(attrs.lineColor));
    Brush brush(FillColor(attrs.arrowColor));
    Pen *previousPen = dc.SelectObject(&pen);
    Brush *previousBrush = dc.SelectObject(&brush);
    const int n = GetPointCount();
    switch (attrs.LineType()) {
    case LINE_CURVED:
        dc.PolyBezier(control, 4);
        break;
    case LINE_POLYGON:
        dc.Polygon(points.data(), n);
        break;
    default:
        dc.Polyline(points.data(), n);
    }
    dc.SelectObject(previousBrush);
    dc.SelectObject(previousPen);
    DrawArrowheads(dc);
    if (selected && g_drawTarget == DRAW_SCREEN)
        DrawGrips(dc);
}

// ---- corners ---------------------------------------------------------------

namespace {

bool AxisAligned(POINT v)
{
    return (v.x == 0) != (v.y == 0);
}

// The quarter arc of the corner at p from start to end, inside the 20 by 20
// square at p that lies toward the midpoint of the corner's neighbours.
void DrawCornerArc(DeviceContext &dc, POINT a, POINT p, POINT b, POINT start, POINT end)
{
    const int qx = Sign((a.x + b.x) / 2 - p.x), qy = Sign((a.y + b.y) / 2 - p.y);
    const int left = qx < 0 ? p.x - 20 : p.x, top = qy < 0 ? p.y - 20 : p.y;
    const POINT centre{left + 10, top + 10};
    // Arcs run counter-clockwise on the screen: start where the quarter does.
    const long cross = long(start.x - centre.x) * (end.y - centre.y) - long(start.y - centre.y) * (end.x - centre.x);
    const POINT from = cross < 0 ? start : end, to = cross < 0 ? end : start;
    dc.Arc(left, top, left + 20, top + 20, from.x, from.y, to.x, to.y);
}

} // namespace

void CONNECTION_LINE::DrawCornerPolyline(DeviceContext &dc) const
{
    const int n = GetPointCount();
    const int style = attrs.Corners();
    if (n < 3 || style == 0) {
        dc.Polyline(points.data(), n);
        return;
    }
    const int zoom = DrawingZoom(GetDiagram());
    const int step = (zoom > 100 ? 2 : 1) + (zoom <= 80 ? 1 : 0);
    dc.MoveTo(points[0]);
    for (int i = 1; i <= n - 2; ++i) {
        const POINT a = points[size_t(i - 1)], p = points[size_t(i)], b = points[size_t(i + 1)];
        const POINT in{p.x - a.x, p.y - a.y}, out{b.x - p.x, b.y - p.y};
        const bool perpendicular = AxisAligned(in) && AxisAligned(out) && (in.x == 0) != (out.x == 0);
        const bool longEnough = std::abs(in.x) + std::abs(in.y) >= (i == 1 ? 10 : 20) &&
                                std::abs(out.x) + std::abs(out.y) >= (i < n - 2 ? 20 : 10);
        if (!perpendicular || !longEnough) {
            dc.LineTo(p);
            continue;
        }
        const POINT du{Sign(in.x), Sign(in.y)}, dv{Sign(out.x), Sign(out.y)};
        const POINT start{p.x - 10 * du.x, p.y - 10 * du.y}, end{p.x + 10 * dv.x, p.y + 10 * dv.y};
        if (style == 2) {
            dc.LineTo(start);
            dc.LineTo(end);
            continue;
        }
        dc.LineTo(start.x + step * du.x, start.y + step * du.y);
        DrawCornerArc(dc, a, p, b, start, end);
        dc.MoveTo(end);
        dc.LineTo(end.x + step * dv.x, end.y + step * dv.y); // closes the gap at the arc's end
        dc.MoveTo(end);
    }
    dc.LineTo(points[size_t(n - 1)]);
}

// ---- arrowheads and grips --------------------------------------------------

SIZE CONNECTION_LINE::ArrowheadBox(int size)
{
    const double scale = size <= 0 || size > 2 ? 1.0 : size * 1.5;
    return {static_cast<int>(16 * scale), static_cast<int>(8 * scale)};
}

void CONNECTION_LINE::DrawArrowhead(DeviceContext &dc, int code, POINT tip, POINT from, int size)
{
    const SIZE extent = ArrowheadBox(size);
    const RECT box{tip.x, tip.y, tip.x + extent.cx, tip.y + extent.cy};
    g_shapeLibrary->arrows.DrawShapeTransformed(dc, box, code - 1, tip.x, tip.y, from.x, from.y, tip.x, tip.y);
}

bool CONNECTION_LINE::ArrowheadEnds(POINT &start, POINT &afterStart, POINT &end, POINT &beforeEnd) const
{
    const int type = attrs.LineType();
    if (type == LINE_SLANTED || type == LINE_CURVED) {
        start = control[0];
        end = control[3];
        afterStart = type == LINE_SLANTED ? control[3] : CurvePointNearStart();
        beforeEnd = type == LINE_SLANTED ? control[0] : CurvePointNearEnd();
        return true;
    }
    if (points.size() < 2)
        return false;
    start = points.front();
    afterStart = points[1];
    end = points.back();
    beforeEnd = points[points.size() - 2];
    return true;
}

void CONNECTION_LINE::DrawArrowheads(DeviceContext &dc)
{
    const int type = attrs.LineType();
    if (type == LINE_POLYGON || (attrs.StartArrow() == 0 && attrs.EndArrow() == 0))
        return;
    if (attrs.ArrowSize() > 2)
        attrs.SetArrowSize(0);
    if (!g_shapeLibrary)
        return;
    POINT start, afterStart, end, beforeEnd;
    if (!ArrowheadEnds(start, afterStart, end, beforeEnd))
        return;
    Brush brush(LineColor(attrs.arrowColor));
    Pen pen(attrs.PenStyle(), 0, PenColor(attrs.lineColor));
    Brush *previousBrush = dc.SelectObject(&brush);
    Pen *previousPen = dc.SelectObject(&pen);
    if (attrs.StartArrow() != 0)
        DrawArrowhead(dc, attrs.StartArrow(), start, afterStart, attrs.ArrowSize());
    if (attrs.EndArrow() != 0)
        DrawArrowhead(dc, attrs.EndArrow(), end, beforeEnd, attrs.ArrowSize());
    dc.SelectObject(previousPen);
    dc.SelectObject(previousBrush);
}

void CONNECTION_LINE::DrawGrips(DeviceContext &dc) const
{
    POINT_LIST grips;
    const int type = attrs.LineType();
    GetConnectionPoints(*this, grips, type == LINE_POLYGON ? LINE_RIGHT_ANGLED : type);
    Brush black(RGB(0, 0, 0));
    Brush *previous = dc.SelectObject(&black);
    for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(grips))
        dc.Rectangle(p->x - 2, p->y - 2, p->x + 3, p->y + 3);
    dc.SelectObject(previous);
}

// ---- invalidation ----------------------------------------------------------

// A rectangle in canvas units invalidated in the window: zoomed, scrolled
// and, for lines, moved up and left by 2.
static void InvalidateOnWindow(CanvasLink &canvas, const RECT &rect)
{
    RECT window = canvas.RectToDevice(rect);
    const POINT scroll = canvas.GetScrollPosition();
    OffsetRect(&window, -scroll.x - 2, -scroll.y - 2);
    canvas.InvalidateRect(&window, TRUE);
}

void CONNECTION_LINE::Invalidate()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram || !diagram->canvas)
        return;
    POINT_LIST list;
    GetConnectionPoints(*this, list, attrs.LineType());
    for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list)) {
        RECT square{p->x - 2, p->y - 2, p->x + 3, p->y + 3};
        InflateRect(&square, 2, 2);
        InvalidateOnWindow(*diagram->canvas, square);
    }
    if (label) {
        RECT r = label->GetRect();
        InflateRect(&r, 2, 2);
        InvalidateOnWindow(*diagram->canvas, r);
        label->DropLines();
    }
}

void CONNECTION_LINE::InvalidateOnCanvas()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram || !diagram->canvas)
        return;
    RECT r = GetConnectionBounds(*this);
    if (attrs.LineType() == LINE_CURVED) // the curve keeps within its control points, not its ends
        for (const POINT &c : {control[1], control[2]}) {
            r.left = std::min(r.left, c.x);
            r.top = std::min(r.top, c.y);
            r.right = std::max(r.right, c.x);
            r.bottom = std::max(r.bottom, c.y);
        }
    InflateRect(&r, 5, 5);
    InvalidateOnWindow(*diagram->canvas, r);
}
