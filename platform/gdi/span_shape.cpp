/*
 * Reduces an ellipse or rounded rectangle to one inclusive column span per row, then splits the
 * rows into a one-pixel rim and the interior. EllipseRows and RoundRectRows hand MakeRows a rule
 * for the columns cut from both ends of a row. RimRuns and InnerRuns take their split from
 * InnerColumns, so together they cover each requested row once, without overlap. Coordinates count
 * from the figure's top left corner.
 */
#include "span_shape.h"
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Columns cut from each end of row y of a width by height ellipse: pixel x
// is inside when its centre is, |x + 0.5 - a| <= the half chord.
int64_t EllipseInset(int64_t width, int64_t height, int64_t y)
{
    const double a = width / 2.0, b = height / 2.0;
    const double dy = (y + 0.5 - b) / b;
    const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    // The small tolerance keeps a pixel whose centre lies on the outline despite rounding. For a 4
    // by 4 ellipse, row 0 has half = 1.32, so one column is cut and 1 to 2 remain.
    const double x0 = std::ceil(a - half - 0.5 - 1e-9);
    // The cap leaves at least one middle pixel in every row.
    return std::min<int64_t>(x0 > 0 ? static_cast<int64_t>(x0) : 0, (width - 1) / 2);
}

SpanRows MakeRows(int64_t width, int64_t height, int64_t from, int64_t to,
                  const std::function<int64_t(int64_t)> &inset)
{
    SpanRows rows;
    rows.height = height;
    rows.from = std::max<int64_t>(from, 0);
    rows.to = std::min(to, height - 1);
    // One extra row on each side, where the figure has one, because InnerColumns reads both
    // neighbours.
    rows.first = std::max<int64_t>(rows.from - 1, 0);
    const int64_t last = std::min(rows.to + 1, height - 1);
    for (int64_t y = rows.first; y <= last; ++y) {
        const int64_t cut = inset(y);
        rows.left.push_back(cut);
        rows.right.push_back(width - 1 - cut);
    }
    return rows;
}

// Columns of row y whose four neighbours all lie in the figure.
void InnerColumns(const SpanRows &rows, int64_t y, int64_t &x0, int64_t &x1)
{
    // The first and last rows border the outside, so they get an empty range; this also keeps i -
    // 1 and i + 1 within the stored rows.
    if (y <= 0 || y >= rows.height - 1) {
        x0 = 1, x1 = 0;
        return;
    }
    const size_t i = static_cast<size_t>(y - rows.first);
    x0 = std::max({rows.left[i] + 1, rows.left[i - 1], rows.left[i + 1]});
    x1 = std::min({rows.right[i] - 1, rows.right[i - 1], rows.right[i + 1]});
}

} // namespace

SpanRows EllipseRows(int64_t width, int64_t height, int64_t from, int64_t to)
{
    return MakeRows(width, height, from, to, [&](int64_t y) { return EllipseInset(width, height, y); });
}

SpanRows RoundRectRows(int64_t width, int64_t height, int64_t cornerWidth, int64_t cornerHeight, int64_t from,
                       int64_t to)
{
    cornerWidth = std::min(cornerWidth, width);
    cornerHeight = std::min(cornerHeight, height);
    const bool rounded = cornerWidth > 0 && cornerHeight > 0;
    const int64_t roundedRows = rounded ? cornerHeight / 2 : 0;
    return MakeRows(width, height, from, to, [&](int64_t y) -> int64_t {
        if (y < roundedRows)
            return EllipseInset(cornerWidth, cornerHeight, y);
        // Maps to the corner ellipse's lower half: with height 10 and cornerHeight 4, row 8
        // becomes row 2.
        if (y >= height - roundedRows)
            return EllipseInset(cornerWidth, cornerHeight, y - (height - cornerHeight));
        return 0;
    });
}

std::vector<PixelRun> RimRuns(const SpanRows &rows)
{
    std::vector<PixelRun> runs;
    for (int64_t y = rows.from; y <= rows.to; ++y) {
        const size_t i = static_cast<size_t>(y - rows.first);
        const int64_t left = rows.left[i], right = rows.right[i];
        int64_t x0, x1;
        InnerColumns(rows, y, x0, x1);
        if (x0 > x1) {
            runs.push_back({y, left, right});
            continue;
        }
        if (x0 > left)
            runs.push_back({y, left, x0 - 1});
        if (x1 < right)
            runs.push_back({y, x1 + 1, right});
    }
    return runs;
}

std::vector<PixelRun> InnerRuns(const SpanRows &rows)
{
    std::vector<PixelRun> runs;
    for (int64_t y = rows.from; y <= rows.to; ++y) {
        int64_t x0, x1;
        InnerColumns(rows, y, x0, x1);
        if (x0 <= x1)
            runs.push_back({y, x0, x1});
    }
    return runs;
}
