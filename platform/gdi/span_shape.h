// Scan conversion of ellipses and rounded rectangles into pixel rows, so
// that on pixel surfaces a one-pixel outline lies exactly inside the
// bounding box and is symmetric about both axes. Drawing layer only.
#pragma once
#include <vector>

// Row y of a figure in a width by height box covers the columns
// left[y]..right[y] (inclusive).
struct SpanRows {
    std::vector<int> left, right;
};

// A horizontal run of pixels, x0..x1 inclusive, in box coordinates.
struct PixelRun {
    int y, x0, x1;
};

SpanRows EllipseRows(int width, int height);
// cornerWidth and cornerHeight: the corner ellipse's diameters.
SpanRows RoundRectRows(int width, int height, int cornerWidth, int cornerHeight);
// The one-pixel rim: pixels of the figure with a side neighbour outside it.
std::vector<PixelRun> RimRuns(const SpanRows &rows);
// The pixels inside the rim.
std::vector<PixelRun> InnerRuns(const SpanRows &rows);
