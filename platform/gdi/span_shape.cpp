#include "span_shape.h"
#include <algorithm>
#include <cmath>

SpanRows EllipseRows(int width, int height)
{
    SpanRows rows;
    const double a = width / 2.0, b = height / 2.0;
    for (int y = 0; y < height; ++y) {
        const double dy = (y + 0.5 - b) / b;
        const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // Pixel x is inside when its centre is: |x + 0.5 - a| <= half.
        int x0 = static_cast<int>(std::ceil(a - half - 0.5 - 1e-9));
        if (x0 > (width - 1) / 2)
            x0 = (width - 1) / 2;
        rows.left.push_back(x0);
        rows.right.push_back(width - 1 - x0);
    }
    return rows;
}

SpanRows RoundRectRows(int width, int height, int cornerWidth, int cornerHeight)
{
    cornerWidth = std::min(cornerWidth, width);
    cornerHeight = std::min(cornerHeight, height);
    SpanRows rows;
    const SpanRows corner = cornerWidth > 0 && cornerHeight > 0 ? EllipseRows(cornerWidth, cornerHeight) : SpanRows();
    const int rounded = static_cast<int>(corner.left.size()) / 2;
    for (int y = 0; y < height; ++y) {
        int inset = 0;
        if (y < rounded)
            inset = corner.left[static_cast<size_t>(y)];
        else if (y >= height - rounded)
            inset = corner.left[static_cast<size_t>(y - (height - cornerHeight))];
        rows.left.push_back(inset);
        rows.right.push_back(width - 1 - inset);
    }
    return rows;
}

namespace {

// Columns of row y whose four neighbours all lie in the figure.
void InnerColumns(const SpanRows &rows, int y, int &x0, int &x1)
{
    const int last = static_cast<int>(rows.left.size()) - 1;
    if (y <= 0 || y >= last) {
        x0 = 1, x1 = 0;
        return;
    }
    const size_t i = static_cast<size_t>(y);
    x0 = std::max({rows.left[i] + 1, rows.left[i - 1], rows.left[i + 1]});
    x1 = std::min({rows.right[i] - 1, rows.right[i - 1], rows.right[i + 1]});
}

} // namespace

std::vector<PixelRun> RimRuns(const SpanRows &rows)
{
    std::vector<PixelRun> runs;
    for (int y = 0; y < static_cast<int>(rows.left.size()); ++y) {
        const int left = rows.left[static_cast<size_t>(y)], right = rows.right[static_cast<size_t>(y)];
        int x0, x1;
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
    for (int y = 0; y < static_cast<int>(rows.left.size()); ++y) {
        int x0, x1;
        InnerColumns(rows, y, x0, x1);
        if (x0 <= x1)
            runs.push_back({y, x0, x1});
    }
    return runs;
}
