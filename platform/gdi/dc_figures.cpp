// Device context: the figures bounded by a rectangle, with the Windows pixel
// rules. A figure's outline covers left..right-1 and top..bottom-1; without
// a pen the fill covers one pixel less on each axis. Ellipses, rounded
// rectangles and arcs drawn with a one-pixel solid pen on a pixel surface
// come from our own scan conversion (span_shape.h), which keeps them
// symmetric; everything else is drawn as Qt paths, anti-aliased for a
// smoothing context (paint_scope.h).
#include "device_context.h"
#include "gdi_to_qt.h"
#include "paint_scope.h"
#include "span_shape.h"
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

constexpr double pi = 3.14159265358979323846;

QRect Bounds(const RECT &rect, int penWidth)
{
    const int margin = penWidth / 2 + 2;
    return Widened(ToQRect(rect), margin);
}

// Angle of the radial from the centre through a point, counter-clockwise
// on the screen, in radians.
double RadialAngle(double x, double y, double cx, double cy)
{
    return std::atan2(cy - y, x - cx);
}

// Where a radial angle meets an ellipse, as the parametric angle Qt takes.
double ParametricDegrees(double radial, double a, double b)
{
    return std::atan2(a * std::sin(radial), b * std::cos(radial)) * 180.0 / pi;
}

// Counter-clockwise sweep from start to end; equal angles sweep the whole turn.
double Sweep(double start, double end, double turn)
{
    double sweep = std::fmod(end - start + 2 * turn, turn);
    return sweep < 1e-9 ? turn : sweep;
}

} // namespace

// The rectangle a figure's path follows: one pixel in from the right and
// bottom edges; for a pen wider than a pixel, deflated by half its width
// when the pen is an inside-frame pen; half a pixel further in for curves
// drawn with a one-pixel pen, where Qt's outline would otherwise spill.
static QRectF FigureGeometry(const RECT &d, const LOGPEN &pen, int penWidth, bool curved)
{
    QRectF rect(d.left, d.top, d.right - d.left - 1, d.bottom - d.top - 1);
    if (pen.lopnStyle == static_cast<UINT>(PS_NULL))
        return rect;
    if (penWidth > 1) {
        const double inset = pen.lopnStyle == static_cast<UINT>(PS_INSIDEFRAME) ? (penWidth - 1) / 2.0 : 0.0;
        return rect.adjusted(inset, inset, -inset, -inset);
    }
    return curved ? rect.translated(0.5, 0.5) : rect;
}

static bool InSweep(double angle, const double *arc)
{
    return std::fmod(angle - arc[0] + 4 * pi, 2 * pi) <= arc[1] + 1e-9;
}

using RowConverter = std::function<SpanRows(int64_t from, int64_t to)>;

// Fills the inside with the brush and the rim with the pen's colour; with
// arc (start angle, sweep) only the rim pixels within the sweep. Only the
// rows and columns of the box that the call can reach are converted and
// painted.
static void DrawRows(PaintScope &scope, const RECT &d, bool fill, const RowConverter &convert,
                     const double *arc = nullptr)
{
    const QRect reach = scope.Reach();
    if (reach.isEmpty())
        return;
    const SpanRows rows = convert(int64_t{reach.top()} - d.top, int64_t{reach.bottom()} - d.top);
    const int64_t minX = int64_t{reach.left()} - d.left, maxX = int64_t{reach.right()} - d.left;
    // A run within the reach, in device pixels; false when none of it is.
    auto visible = [&](const PixelRun &run, int &y, int &x0, int &x1) {
        const int64_t from = std::max(run.x0, minX), to = std::min(run.x1, maxX);
        y = static_cast<int>(d.top + run.y);
        x0 = static_cast<int>(d.left + from);
        x1 = static_cast<int>(d.left + to);
        return from <= to;
    };
    QPainter &p = scope.Painter();
    int y = 0, x0 = 0, x1 = 0;
    if (fill && p.brush().style() != Qt::NoBrush)
        for (const PixelRun &run : InnerRuns(rows))
            if (visible(run, y, x0, x1))
                p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), p.brush());
    const QColor ink = p.pen().color();
    const double cx = (static_cast<double>(d.left) + d.right) / 2.0, cy = (static_cast<double>(d.top) + d.bottom) / 2.0;
    for (const PixelRun &run : RimRuns(rows)) {
        if (!visible(run, y, x0, x1))
            continue;
        auto inside = [&](int x) { return !arc || InSweep(RadialAngle(x + 0.5, y + 0.5, cx, cy), arc); };
        for (int x = x0; x <= x1; ++x) {
            if (!inside(x))
                continue;
            const int from = x;
            while (x < x1 && inside(x + 1))
                ++x;
            p.fillRect(QRect(from, y, x - from + 1, 1), ink);
        }
    }
}

bool DeviceContext::OutlineRows() const
{
    const UINT style = state.pen.value.lopnStyle;
    return !VectorSurface() && PenDeviceWidth() == 0 &&
           (style == static_cast<UINT>(PS_SOLID) || style == static_cast<UINT>(PS_INSIDEFRAME));
}

BOOL DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    const RECT d = ToDeviceRect(left, top, right, bottom);
    if (d.right - d.left < 1 || d.bottom - d.top < 1)
        return TRUE;
    const int penWidth = PenDeviceWidth();
    PaintScope scope(*this, Bounds(d, penWidth));
    if (!scope)
        return TRUE;
    const QRectF geometry = FigureGeometry(d, state.pen.value, penWidth, false);
    if (!scope.PixelLines()) {
        scope->drawRect(geometry);
        return TRUE;
    }
    // A one-pixel outline goes round the corners as lines do, so that a
    // styled pen counts its dashes in pixels.
    scope->setPen(Qt::NoPen);
    scope->drawRect(geometry);
    QPolygon corners;
    corners << QPoint(d.left, d.top) << QPoint(d.right - 1, d.top) << QPoint(d.right - 1, d.bottom - 1)
            << QPoint(d.left, d.bottom - 1);
    scope.StrokeLines(corners, true);
    return TRUE;
}

BOOL DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    const RECT d = ToDeviceRect(left, top, right, bottom);
    if (d.right - d.left < 1 || d.bottom - d.top < 1)
        return TRUE;
    const int penWidth = PenDeviceWidth();
    const bool rows = OutlineRows();
    PaintScope scope(*this, Bounds(d, penWidth), state.rop2, rows);
    if (!scope)
        return TRUE;
    if (scope.Smooth()) {
        QPainterPath path;
        path.addEllipse(FigureGeometry(d, state.pen.value, penWidth, false));
        scope.DrawSmooth(path);
    } else if (rows)
        DrawRows(scope, d, true, [&](int64_t from, int64_t to) {
            return EllipseRows(int64_t{d.right} - d.left, int64_t{d.bottom} - d.top, from, to);
        });
    else
        scope->drawEllipse(FigureGeometry(d, state.pen.value, penWidth, true));
    return TRUE;
}

BOOL DeviceContext::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    const RECT d = ToDeviceRect(left, top, right, bottom);
    if (d.right - d.left < 1 || d.bottom - d.top < 1)
        return TRUE;
    const int cornerWidth = std::min(WidthToDevice(width), static_cast<int>(d.right - d.left));
    const int cornerHeight = std::min(HeightToDevice(height), static_cast<int>(d.bottom - d.top));
    const int penWidth = PenDeviceWidth();
    const bool rows = OutlineRows();
    PaintScope scope(*this, Bounds(d, penWidth), state.rop2, rows);
    if (!scope)
        return TRUE;
    const bool smooth = scope.Smooth();
    if (rows && !smooth) {
        DrawRows(scope, d, true, [&](int64_t from, int64_t to) {
            return RoundRectRows(int64_t{d.right} - d.left, int64_t{d.bottom} - d.top, cornerWidth, cornerHeight,
                                 from, to);
        });
        return TRUE;
    }
    QPainterPath path;
    path.addRoundedRect(FigureGeometry(d, state.pen.value, penWidth, !smooth), cornerWidth / 2.0, cornerHeight / 2.0);
    smooth ? scope.DrawSmooth(path) : scope->drawPath(path);
    return TRUE;
}

// Arc, Chord and Pie: the radial end points become angles about the centre
// of the bounding rectangle.
BOOL DeviceContext::ArcFigure(int kind, int left, int top, int right, int bottom, POINT start, POINT end)
{
    const RECT d = ToDeviceRect(left, top, right, bottom);
    if (d.right - d.left < 1 || d.bottom - d.top < 1)
        return TRUE;
    const LOGPEN &pen = state.pen.value;
    const int penWidth = PenDeviceWidth();
    const bool rows = kind == ARC_OPEN && OutlineRows();
    PaintScope scope(*this, Bounds(d, penWidth), state.rop2, rows);
    if (!scope)
        return TRUE;
    start = ToDevice(start.x, start.y);
    end = ToDevice(end.x, end.y);
    const double cx = (d.left + d.right) / 2.0, cy = (d.top + d.bottom) / 2.0;
    const double from = RadialAngle(start.x, start.y, cx, cy), to = RadialAngle(end.x, end.y, cx, cy);
    const bool whole = start == end || std::fabs(from - to) < 1e-12;
    const bool smooth = scope.Smooth();
    if (rows && !smooth) {
        const double arc[2] = {from, whole ? 2 * pi : Sweep(from, to, 2 * pi)};
        DrawRows(
            scope, d, false,
            [&](int64_t from, int64_t to) {
                return EllipseRows(int64_t{d.right} - d.left, int64_t{d.bottom} - d.top, from, to);
            },
            arc);
        return TRUE;
    }
    const QRectF geometry = FigureGeometry(d, pen, penWidth, !smooth);
    const double a = geometry.width() / 2, b = geometry.height() / 2;
    const double startDegrees = ParametricDegrees(from, a, b);
    const double sweep = whole ? 360.0 : Sweep(startDegrees, ParametricDegrees(to, a, b), 360.0);
    QPainterPath path;
    if (kind == ARC_PIE)
        path.moveTo(geometry.center());
    else
        path.arcMoveTo(geometry, startDegrees);
    path.arcTo(geometry, startDegrees, sweep);
    if (kind == ARC_OPEN)
        scope->setBrush(Qt::NoBrush);
    else
        path.closeSubpath();
    smooth ? scope.DrawSmooth(path) : scope->drawPath(path);
    return TRUE;
}

BOOL DeviceContext::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return ArcFigure(ARC_OPEN, left, top, right, bottom, {x1, y1}, {x2, y2});
}

BOOL DeviceContext::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return ArcFigure(ARC_CHORD, left, top, right, bottom, {x1, y1}, {x2, y2});
}

BOOL DeviceContext::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return ArcFigure(ARC_PIE, left, top, right, bottom, {x1, y1}, {x2, y2});
}
