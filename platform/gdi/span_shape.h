// Scan conversion of ellipses and rounded rectangles into pixel rows, so
// that on pixel surfaces a one-pixel outline lies exactly inside the
// bounding box and is symmetric about both axes. Only the rows a drawing
// call can reach are converted, so a figure far larger than the device
// costs what is visible of it. Drawing layer only.
#pragma once
#include <cstdint>
#include <vector>

// Rows `from` to `to` of a figure in a width by height box (clipped to it),
// held with one more row on each side so that their rim can be told: row
// y covers the columns left[y - first] .. right[y - first] (inclusive).
struct SpanRows {
    int64_t height = 0;
    int64_t from = 0, to = -1; // the rows asked for
    int64_t first = 0;         // the first row held
    std::vector<int64_t> left, right;
};

// A horizontal run of pixels, x0..x1 inclusive, in box coordinates.
struct PixelRun {
    int64_t y, x0, x1;
};

SpanRows EllipseRows(int64_t width, int64_t height, int64_t from, int64_t to);
// cornerWidth and cornerHeight: the corner ellipse's diameters.
SpanRows RoundRectRows(int64_t width, int64_t height, int64_t cornerWidth, int64_t cornerHeight, int64_t from,
                       int64_t to);
// The one-pixel rim of the rows asked for: pixels of the figure with a side
// neighbour outside it.
std::vector<PixelRun> RimRuns(const SpanRows &rows);
// The pixels of the rows asked for that lie inside the rim.
std::vector<PixelRun> InnerRuns(const SpanRows &rows);
