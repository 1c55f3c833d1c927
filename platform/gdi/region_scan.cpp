#include "region_scan.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Pixel rule. A pixel (x, y) covers [x, x+1) x [y, y+1) and belongs to the
// shape when its centre does. The shape is the box with each corner cut
// by a quarter of a w by h ellipse: with the pixel centre's distances from
// the box centre, reduced by the straight part of the edge,
//   dx = max(0, |px - cx| - (W - w) / 2),  dy = max(0, |py - cy| - (H - h) / 2),
// the centre is inside when (dx / (w/2))^2 + (dy / (h/2))^2 <= 1. The test
// runs on doubled coordinates in exact integers, so every row's span is
// symmetric about the box centre and the rows mirror about the middle row.
// With w = W and h = H this is the inscribed ellipse, and each corner of a
// rounded rectangle holds the same pixels as the corner of the w by h
// ellipse placed there.

namespace {

using Wide = unsigned __int128;

struct Corner {
    uint64_t w, h; // corner diameters
};

// Whether doubled distances (dx, dy) from the corner ellipse's centre lie
// inside it: dx^2 h^2 <= w^2 (h^2 - dy^2), with dy < h.
bool Inside(const Corner &c, uint64_t dx, uint64_t dy)
{
    Wide lhs = static_cast<Wide>(dx * dx) * (c.h * c.h);
    Wide rhs = static_cast<Wide>(c.w * c.w) * (c.h * c.h - dy * dy);
    return lhs <= rhs;
}

// Doubled horizontal distance into the corner ellipse of the pixel j
// columns in from the box's left edge.
uint64_t CornerDx(const Corner &c, uint64_t j)
{
    return 2 * j + 1 >= c.w ? 0 : c.w - 2 * j - 1;
}

// Pixels cut from each end of a row whose doubled corner distance is dy.
uint64_t RowInset(const Corner &c, uint64_t dy)
{
    if (dy == 0)
        return 0;
    double hd = static_cast<double>(c.h), wd = static_cast<double>(c.w);
    double reach = wd * std::sqrt(std::max(0.0, 1.0 - (dy / hd) * (dy / hd)));
    double guess = std::ceil((wd - 1.0 - reach) / 2.0);
    uint64_t j = guess > 0 ? static_cast<uint64_t>(guess) : 0;
    while (j > 0 && Inside(c, CornerDx(c, j - 1), dy))
        --j;
    while (!Inside(c, CornerDx(c, j), dy))
        ++j;
    return j;
}

// Appends the row [x0, x1) at y, extending the last band when it has the
// same span and ends at y.
void AddRow(std::vector<RECT> &out, LONG x0, LONG x1, LONG y)
{
    if (x0 >= x1)
        return;
    if (!out.empty()) {
        RECT &last = out.back();
        if (last.bottom == y && last.left == x0 && last.right == x1) {
            last.bottom = y + 1;
            return;
        }
    }
    out.push_back(RECT{x0, y, x1, y + 1});
}

} // namespace

std::vector<RECT> ScanRoundRect(const RECT &box, int64_t w, int64_t h)
{
    const int64_t width = int64_t{box.right} - box.left;
    const int64_t height = int64_t{box.bottom} - box.top;
    const Corner corner{static_cast<uint64_t>(w), static_cast<uint64_t>(h)};
    std::vector<RECT> out;
    for (int64_t i = 0; i < height; ++i) {
        // Doubled distance of the row's centre from the box's middle.
        uint64_t rowDist = static_cast<uint64_t>(std::abs(2 * i + 1 - height));
        uint64_t straight = static_cast<uint64_t>(height - h);
        uint64_t dy = rowDist > straight ? rowDist - straight : 0;
        int64_t inset = static_cast<int64_t>(RowInset(corner, dy));
        if (2 * inset < width)
            AddRow(out, static_cast<LONG>(box.left + inset), static_cast<LONG>(box.right - inset),
                   static_cast<LONG>(box.top + i));
    }
    return out;
}
