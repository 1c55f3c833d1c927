#include "pixel_line.h"
#include <algorithm>
#include <cstdint>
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

    // Counts pixels that are not visited, so that the dashes run on.
    void Skip(int64_t count)
    {
        if (count <= 0)
            return;
        Flush();
        if (period)
            step = static_cast<int>((step + count % period) % period);
    }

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

// Bresenham from a to b, leaving out b. Step k moves the major coordinate
// by k and the minor one by the number of times the error, started at half
// the steps and lowered by the minor distance each step, fell below zero;
// the steps whose pixels lie within the reach are found by binary search
// (each coordinate moves one way only), and only those are visited.
class Segment {
public:
    Segment(QPoint a, QPoint b) : from(a)
    {
        const int64_t dx = std::llabs(int64_t{b.x()} - a.x()), dy = std::llabs(int64_t{b.y()} - a.y());
        sx = b.x() < a.x() ? -1 : 1;
        sy = b.y() < a.y() ? -1 : 1;
        xMajor = dx >= dy;
        steps = xMajor ? dx : dy;
        minor = xMajor ? dy : dx;
    }

    void Draw(RunWriter &writer, const QRect &reach) const
    {
        int64_t first = 0, last = steps - 1;
        Narrow(first, last, true, reach.left(), reach.right());
        Narrow(first, last, false, reach.top(), reach.bottom());
        if (first > last) {
            writer.Skip(steps);
            return;
        }
        writer.Skip(first);
        int64_t error = Error(first), x = Coordinate(first, true), y = Coordinate(first, false);
        for (int64_t k = first; k <= last; ++k) {
            writer.Pixel(static_cast<int>(x), static_cast<int>(y));
            error -= minor;
            if (error < 0) {
                error += steps;
                (xMajor ? y : x) += xMajor ? sy : sx;
            }
            (xMajor ? x : y) += xMajor ? sx : sy;
        }
        writer.Skip(steps - 1 - last);
    }

private:
    using Wide = __int128;

    // How often the error has wrapped after k steps.
    int64_t Wraps(int64_t k) const
    {
        const Wide lowered = Wide{k} * minor - steps / 2;
        return lowered > 0 ? static_cast<int64_t>((lowered + steps - 1) / steps) : 0;
    }
    int64_t Error(int64_t k) const
    {
        return static_cast<int64_t>(Wide{steps / 2} - Wide{k} * minor + Wide{Wraps(k)} * steps);
    }
    int64_t Coordinate(int64_t k, bool onX) const
    {
        const bool major = onX == xMajor;
        return (onX ? from.x() : from.y()) + (major ? k : Wraps(k)) * (onX ? sx : sy);
    }

    // Keeps the steps [first, last] whose coordinate on the axis lies in lo..hi.
    void Narrow(int64_t &first, int64_t &last, bool onX, int64_t lo, int64_t hi) const
    {
        if (first > last)
            return;
        const int sign = onX ? sx : sy;
        // With the coordinate rising, the steps at or above lo come last and
        // those at or below hi first; falling, the other way round.
        auto atLeastLo = [&](int64_t k) { return Coordinate(k, onX) >= lo; };
        auto atMostHi = [&](int64_t k) { return Coordinate(k, onX) <= hi; };
        if (sign > 0) {
            first = FirstWhere(first, last, atLeastLo);
            last = LastWhere(first, last, atMostHi);
        } else {
            first = FirstWhere(first, last, atMostHi);
            last = LastWhere(first, last, atLeastLo);
        }
    }
    // The first step in [lo, hi] where the test holds (it holds from there
    // on); hi + 1 when none.
    template <class Test>
    static int64_t FirstWhere(int64_t lo, int64_t hi, Test test)
    {
        int64_t end = hi + 1;
        while (lo < end) {
            const int64_t mid = lo + (end - lo) / 2;
            if (test(mid))
                end = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
    // The last step in [lo, hi] where the test holds (it holds up to there);
    // lo - 1 when none.
    template <class Test>
    static int64_t LastWhere(int64_t lo, int64_t hi, Test test)
    {
        int64_t start = lo - 1;
        while (start < hi) {
            const int64_t mid = hi - (hi - start) / 2;
            if (test(mid))
                start = mid;
            else
                hi = mid - 1;
        }
        return start;
    }

    QPoint from;
    int sx = 1, sy = 1;
    bool xMajor = true;
    int64_t steps = 0, minor = 0;
};

} // namespace

void DrawPixelLine(QPainter &painter, const QPolygon &points, bool closed, const LineInk &ink, const QRect &reach)
{
    RunWriter writer(painter, ink);
    for (int i = 1; i < points.size(); ++i)
        Segment(points[i - 1], points[i]).Draw(writer, reach);
    if (closed && points.size() > 2)
        Segment(points.back(), points.front()).Draw(writer, reach);
}
