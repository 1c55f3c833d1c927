/*
 * Places, hit-tests and paints a sheet's charts and check boxes over the grid. Objects are
 * anchored in rows and columns with fractions; AxisPixel turns such a unit into a window pixel and
 * AxisUnit goes the other way, both starting from the layout's scrolling lines. Rect combines four
 * of these pixels into the rectangle that HitTest and Paint share. The layout must have been built
 * for the same sheet and zoom, because lines outside it are measured with the ones held here.
 */
#include "object_layer.h"
#include "outside/workbook/cf1book.h"
#include "platform/text_codec.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Lines walked outside the window before an object counts as far off it.
constexpr int MAX_OFFSCREEN_LINES = 4096;
// A pixel position well outside a window, used instead of an exact one once the walk gets too
// long.
constexpr double FAR_AWAY = 1e6;
const QColor SERIES_COLOURS[] = {QColor(0x33, 0x66, 0xCC), QColor(0xDC, 0x39, 0x12), QColor(0xFF, 0x99, 0x00),
                                 QColor(0x10, 0x96, 0x18), QColor(0x99, 0x00, 0x99), QColor(0x00, 0x99, 0xC6)};

// Colours repeat after the sixth series.
QColor SeriesColour(size_t s) { return SERIES_COLOURS[s % std::size(SERIES_COLOURS)]; }

} // namespace

ObjectLayer::ObjectLayer(const Sheet &sheet, const GridLayout &layout, int zoom) : sheet(sheet), layout(layout), zoom(zoom) {}

// Hidden lines measure 0, so the walks below can add them up without a special case.
int ObjectLayer::LinePixels(int index, bool rows) const
{
    return rows ? GridLayout::RowPixels(sheet, index, zoom) : GridLayout::ColPixels(sheet, index, zoom);
}

// The scrolling lines place the objects; a line before or after them is
// reached by adding up the sizes of the lines between.
double ObjectLayer::AxisPixel(const GridAxis &axis, double unit, bool rows) const
{
    const int index = static_cast<int>(std::floor(unit)) + 1;
    const double frac = unit - std::floor(unit);
    const auto first = axis.lines.begin() + axis.frozen;
    if (first == axis.lines.end())
        return FAR_AWAY;
    if (index < first->index) {
        double pos = first->pos;
        for (int i = first->index - 1; i >= index; --i) {
            if (first->index - i > MAX_OFFSCREEN_LINES)
                return -FAR_AWAY;
            pos -= LinePixels(i, rows);
        }
        return pos + frac * LinePixels(index, rows);
    }
    // Hidden lines are missing from the layout, so an anchor in one falls on the start of the next
    // line shown.
    for (auto line = first; line != axis.lines.end(); ++line)
        if (line->index >= index)
            return line->index == index ? line->pos + frac * line->size : line->pos;
    const GridLine &last = axis.lines.back();
    double pos = last.pos + last.size;
    for (int i = last.index + 1; i < index; ++i) {
        if (i - last.index > MAX_OFFSCREEN_LINES)
            return FAR_AWAY;
        pos += LinePixels(i, rows);
    }
    return pos + frac * LinePixels(index, rows);
}

// Past the lines laid out (beyond the rows in use, or scrolled away) the
// sizes of the lines between are added up, as AxisPixel does.
double ObjectLayer::AxisUnit(const GridAxis &axis, double pixel, bool rows) const
{
    const auto first = axis.lines.begin() + axis.frozen;
    if (first == axis.lines.end())
        return 0;
    auto unitIn = [&](int index, double start, int size) {
        return index - 1 + (size > 0 ? std::clamp((pixel - start) / size, 0.0, 1.0) : 0.0);
    };
    if (pixel < first->pos) {
        double pos = first->pos;
        for (int i = first->index - 1; i >= 1 && first->index - i <= MAX_OFFSCREEN_LINES; --i) {
            const int size = LinePixels(i, rows);
            pos -= size;
            if (pixel >= pos)
                return unitIn(i, pos, size);
        }
        return 0;
    }
    for (auto line = first; line != axis.lines.end(); ++line)
        if (pixel < line->pos + line->size)
            return unitIn(line->index, line->pos, line->size);
    const GridLine &last = axis.lines.back();
    const int limit = rows ? WB_MAX_ROW : WB_MAX_COL;
    double pos = last.pos + last.size;
    for (int i = last.index + 1; i <= limit && i - last.index <= MAX_OFFSCREEN_LINES; ++i) {
        const int size = LinePixels(i, rows);
        if (pixel < pos + size)
            return unitIn(i, pos, size);
        pos += size;
    }
    // Beyond the walk's reach the result is the end of the last line allowed, never past the
    // sheet's last row or column.
    return std::min(last.index + MAX_OFFSCREEN_LINES, limit);
}

QRectF ObjectLayer::Rect(const SheetObject &object) const
{
    const double left = AxisPixel(layout.Cols(), object.x1, false), right = AxisPixel(layout.Cols(), object.x2, false);
    const double top = AxisPixel(layout.Rows(), object.y1, true), bottom = AxisPixel(layout.Rows(), object.y2, true);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPointF ObjectLayer::Units(QPointF pixel) const
{
    return QPointF(AxisUnit(layout.Cols(), pixel.x(), false), AxisUnit(layout.Rows(), pixel.y(), true));
}

// Goes from the last object to the first, the reverse of the painting order, so that the topmost
// of overlapping objects is found. 0 means none.
int ObjectLayer::HitTest(QPointF pixel) const
{
    for (auto object = sheet.objects.rbegin(); object != sheet.objects.rend(); ++object)
        if (Rect(*object).contains(pixel))
            return static_cast<int>(object->id);
    return 0;
}

// Only the bottom right corner counts, though Paint marks all four. The area reaches HANDLE pixels
// to each side, twice the width of the square drawn.
bool ObjectLayer::OnSizeHandle(const QRectF &rect, QPointF pixel)
{
    return std::abs(pixel.x() - rect.right()) <= HANDLE && std::abs(pixel.y() - rect.bottom()) <= HANDLE;
}

void ObjectLayer::Paint(QPainter &painter, CF1Book &book, int selected, const QRectF *moving) const
{
    const QRectF window = painter.viewport();
    for (const SheetObject &object : sheet.objects) {
        const bool isSelected = static_cast<int>(object.id) == selected;
        // The caller's rectangle replaces the anchored one for the selected object, so it can be
        // shown elsewhere without changing the sheet.
        const QRectF rect = isSelected && moving ? *moving : Rect(object);
        if (!rect.intersects(window))
            continue;
        // Saving and restoring per object keeps a chart's clip rectangle from cutting off the
        // objects painted after it.
        painter.save();
        if (object.kind == OBJECT_CHART)
            PaintChart(painter, book, object, rect);
        else
            PaintCheckBox(painter, object, rect);
        if (isSelected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (const QPointF &corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
                painter.drawRect(QRectF(corner - QPointF(HANDLE / 2.0, HANDLE / 2.0), QSizeF(HANDLE, HANDLE)));
        }
        painter.restore();
    }
}

// Bars side by side per point, or one line per series, over a zero line;
// the scale runs from the smallest to the largest value (0 always in it).
void ObjectLayer::PaintChart(QPainter &painter, CF1Book &book, const SheetObject &object, const QRectF &rect) const
{
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const std::vector<std::vector<double>> series = book.ChartSeries(static_cast<int>(object.id));
    const QRectF plot = rect.adjusted(10, 10, -10, -10);
    // Without values, or with too little room, only the frame remains.
    if (series.empty() || series.front().empty() || plot.width() < 4 || plot.height() < 4)
        return;
    double low = 0, high = 0;
    for (const auto &values : series)
        for (double v : values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // With nothing but zeros the span would be 0; using 1 avoids dividing by it.
    const double span = high > low ? high - low : 1;
    // Pixels grow downwards, so larger values get smaller ones. From -10 to 30 on a plot 80 high,
    // 0 lies 20 above the bottom.
    auto yOf = [&](double v) { return plot.bottom() - (v - low) / span * plot.height(); };
    // The first series sets the number of points, and the loops read that many from each series,
    // so none may be shorter.
    const size_t points = series.front().size();
    const double slot = plot.width() / static_cast<double>(points);
    painter.setClipRect(rect);
    if (object.chartType == CHART_LINE) {
        for (size_t s = 0; s < series.size(); ++s) {
            QPainterPath path;
            for (size_t p = 0; p < points; ++p) {
                // Points sit in the middle of their slot, where the group of bars would be centred
                // too.
                const QPointF at(plot.left() + slot * (static_cast<double>(p) + 0.5), yOf(series[s][p]));
                p == 0 ? path.moveTo(at) : path.lineTo(at);
            }
            painter.setPen(QPen(SeriesColour(s), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
    } else {
        // The bars share 80 % of a slot, leaving a tenth free on either side. With a slot of 50
        // and two series, each bar is 20 wide and they start at 5 and 25.
        const double bar = slot * 0.8 / static_cast<double>(series.size());
        painter.setPen(Qt::NoPen);
        for (size_t s = 0; s < series.size(); ++s) {
            painter.setBrush(SeriesColour(s));
            for (size_t p = 0; p < points; ++p) {
                const double left = plot.left() + slot * static_cast<double>(p) + slot * 0.1 + bar * static_cast<double>(s);
                // The bar runs between the value and zero. Taking max for the top and min for the
                // bottom keeps the rectangle upright for negative values too.
                painter.drawRect(QRectF(QPointF(left, yOf(std::max(series[s][p], 0.0))),
                                        QPointF(left + bar, yOf(std::min(series[s][p], 0.0)))));
            }
        }
    }
    // The axes come last so that the bars do not cover them.
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
}

void ObjectLayer::PaintCheckBox(QPainter &painter, const SheetObject &object, const QRectF &rect) const
{
    // The box shrinks with the object but is at most 13 pixels. Below 3 nothing is painted, not
    // even the text.
    const double side = std::min({rect.height() - 2, rect.width() - 2, 13.0});
    if (side < 3)
        return;
    const QRectF box(rect.left() + 1, rect.center().y() - side / 2, side, side);
    painter.setPen(Qt::black);
    // Value 2 is a grey box without a tick, 1 a white box with one; other values leave it white
    // and empty.
    painter.setBrush(object.value == 2 ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    painter.drawRect(box);
    if (object.value == 1) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(box.left() + side * 0.2, box.center().y()), QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2));
        painter.drawLine(QPointF(box.left() + side * 0.45, box.bottom() - side * 0.2), QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
    }
    if (!object.text.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect.adjusted(side + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, AnsiToQString(object.text));
    }
}
