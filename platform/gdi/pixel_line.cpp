#include "pixel_line.h"
#include <cstdlib>
#include <vector>

namespace {

std::vector<int> DashPattern(UINT style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Collects pixels into runs along a row or a column and fills each run once.
class RunWriter {
public:
    RunWriter(QPainter &painter, const LineInk &ink) : painter(painter), ink(ink), pattern(DashPattern(ink.style))
    {
        for (int length : pattern)
            period += length;
    }
    ~RunWriter() { Flush(); }

    void Pixel(int x, int y)
    {
        const bool on = IsOn();
        step = period ? (step + 1) % period : 0;
        if (!on && !ink.opaque)
            return Flush();
        const QRect pixel(x, y, 1, 1);
        if (!run.isNull() && on == runOn && Extends(pixel)) {
            run |= pixel;
            return;
        }
        Flush();
        run = pixel;
        runOn = on;
    }

private:
    bool IsOn() const
    {
        int at = step;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (at < pattern[i])
                return i % 2 == 0;
            at -= pattern[i];
        }
        return true;
    }

    bool Extends(const QRect &pixel) const
    {
        if (run.height() == 1 && pixel.y() == run.y() && (pixel.x() == run.right() + 1 || pixel.x() == run.left() - 1))
            return true;
        return run.width() == 1 && pixel.x() == run.x() &&
               (pixel.y() == run.bottom() + 1 || pixel.y() == run.top() - 1);
    }

    void Flush()
    {
        if (!run.isNull())
            painter.fillRect(run, runOn ? ink.pen : ink.background);
        run = QRect();
    }

    QPainter &painter;
    const LineInk &ink;
    std::vector<int> pattern;
    int period = 0;
    int step = 0;
    QRect run;
    bool runOn = true;
};

// Bresenham from a to b, leaving out b.
void Segment(RunWriter &writer, QPoint a, QPoint b)
{
    const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    const int sx = b.x() < a.x() ? -1 : 1, sy = b.y() < a.y() ? -1 : 1;
    const bool xMajor = dx >= dy;
    const int steps = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int error = steps / 2, x = a.x(), y = a.y();
    for (int i = 0; i < steps; ++i) {
        writer.Pixel(x, y);
        error -= minor;
        if (error < 0) {
            error += steps;
            (xMajor ? y : x) += xMajor ? sy : sx;
        }
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
}

} // namespace

void DrawPixelLine(QPainter &painter, const QPolygon &points, bool closed, const LineInk &ink)
{
    RunWriter writer(painter, ink);
    for (int i = 1; i < points.size(); ++i)
        Segment(writer, points[i - 1], points[i]);
    if (closed && points.size() > 2)
        Segment(writer, points.back(), points.front());
}
