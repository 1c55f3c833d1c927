// Device context: lines, polygons and Bezier curves. With a one-pixel pen
// on a pixel surface the outlines are drawn by pixel_line.h, so that every
// segment leaves out its last pixel whichever way it runs; wider pens and
// vector surfaces use Qt's stroking. A smoothing context draws them
// anti-aliased (paint_scope.h).
#include "device_context.h"
#include "gdi_to_qt.h"
#include "paint_scope.h"
#include <QPainterPath>
#include <utility>

namespace {

QPolygon ToDevicePolygon(const DeviceContext &dc, const POINT *points, int count)
{
    // LPtoDP converts in place, so it works on a copy and the caller's points stay as they are.
    std::vector<POINT> device(points, points + count);
    dc.LPtoDP(device.data(), count);
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon[i] = QPoint(device[static_cast<size_t>(i)].x, device[static_cast<size_t>(i)].y);
    return polygon;
}

QRect Bounds(const QRect &rect, int penWidth)
{
    // Half the pen lies to each side of the line, and 2 pixels are added: a pen of 5 gets 5 / 2 +
    // 2 = 4.
    const int margin = penWidth / 2 + 2;
    return Widened(rect, margin);
}

QPainterPath BezierPath(const QPolygon &points)
{
    QPainterPath path(points[0]);
    // Each curve starts where the last one ended and takes three more points: 7 points give curves
    // over 1, 2, 3 and 4, 5, 6.
    for (int i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    return path;
}

} // namespace

POINT DeviceContext::MoveTo(int x, int y)
{
    // The position is kept in logical units, so a later change of mapping moves where the next
    // line starts.
    return std::exchange(state.position, POINT{x, y});
}

BOOL DeviceContext::LineTo(int x, int y)
{
    const POINT line[2] = {state.position, {x, y}};
    state.position = {x, y};
    const QPolygon device = ToDevicePolygon(*this, line, 2);
    // The position has already moved by now. Ends that fall on one device pixel leave nothing to
    // draw.
    if (device[0] == device[1])
        return TRUE;
    PaintScope scope(*this, Bounds(device.boundingRect(), PenDeviceWidth()), state.rop2, PenDeviceWidth() == 0);
    if (scope)
        scope.StrokeLines(device, false);
    return TRUE;
}

BOOL DeviceContext::Polyline(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    const QPolygon device = ToDevicePolygon(*this, points, count);
    PaintScope scope(*this, Bounds(device.boundingRect(), PenDeviceWidth()), state.rop2, PenDeviceWidth() == 0);
    if (scope)
        scope.StrokeLines(device, false);
    return TRUE;
}

BOOL DeviceContext::PolylineTo(const POINT *points, int count)
{
    if (!points || count < 1)
        return FALSE;
    std::vector<POINT> all{state.position};
    all.insert(all.end(), points, points + count);
    state.position = points[count - 1];
    // The qualified name keeps the call in this class even if a derived one overrides Polyline.
    DeviceContext::Polyline(all.data(), static_cast<int>(all.size()));
    return TRUE;
}

BOOL DeviceContext::Polygon(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    const INT counts[1] = {count};
    return DeviceContext::PolyPolygon(points, counts, 1);
}

BOOL DeviceContext::PolyPolygon(const POINT *points, const INT *counts, int polygons)
{
    if (!points || !counts || polygons < 1)
        return FALSE;
    QPainterPath path;
    // With one square inside another, the odd-even rule leaves the inner one empty; the winding
    // rule fills it when both run the same way round.
    path.setFillRule(state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    std::vector<QPolygon> outlines;
    // first is the index of each polygon's first point: counts {3, 4} start at 0 and 3.
    for (int i = 0, first = 0; i < polygons; first += counts[i++]) {
        // Checked before the scope opens, so a count below 2 late in the list still leaves nothing
        // painted.
        if (counts[i] < 2)
            return FALSE;
        outlines.push_back(ToDevicePolygon(*this, points + first, counts[i]));
        path.addPolygon(QPolygonF(outlines.back()));
        path.closeSubpath();
    }
    PaintScope scope(*this, Bounds(path.boundingRect().toAlignedRect(), PenDeviceWidth()));
    if (!scope)
        return TRUE;
    if (scope.Smooth()) {
        scope.DrawSmooth(path);
        return TRUE;
    }
    if (!scope.PixelLines()) {
        scope->drawPath(path);
        return TRUE;
    }
    // The outline runs through the pixels its points name; the fill taken
    // half a pixel along with it reaches the outline everywhere, where
    // one sampled at pixel centres left gaps inside slanted edges.
    scope->setPen(Qt::NoPen);
    scope->drawPath(path.translated(0.5, 0.5));
    // The outlines must follow the fill, which would otherwise cover some of their pixels.
    for (const QPolygon &outline : outlines)
        scope.StrokeLines(outline, true);
    return TRUE;
}

BOOL DeviceContext::PolyBezier(const POINT *points, int count)
{
    // One starting point and three more for each curve: 4, 7, 10 and so on.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    const QPainterPath path = BezierPath(ToDevicePolygon(*this, points, count));
    PaintScope scope(*this, Bounds(path.boundingRect().toAlignedRect(), PenDeviceWidth()));
    if (scope) {
        // drawPath would otherwise fill the area between the curve and its chord.
        scope->setBrush(Qt::NoBrush);
        scope.Smooth() ? scope.DrawSmooth(path) : scope->drawPath(path);
    }
    return TRUE;
}

BOOL DeviceContext::PolyBezierTo(const POINT *points, int count)
{
    if (!points || count < 3 || count % 3 != 0)
        return FALSE;
    std::vector<POINT> all{state.position};
    all.insert(all.end(), points, points + count);
    // The old position is already in the list as the start of the first curve, so it can be
    // replaced before the drawing.
    state.position = points[count - 1];
    DeviceContext::PolyBezier(all.data(), static_cast<int>(all.size()));
    return TRUE;
}
