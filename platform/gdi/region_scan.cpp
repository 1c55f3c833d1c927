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

// Appends the rows [top, bottom) spanning [x0, x1), extending the last
// band when it has the same span and ends at top.
void AddBand(std::vector<RECT> &out, LONG x0, LONG x1, LONG top, LONG bottom)
{
    if (x0 >= x1)
        return;
    if (!out.empty()) {
        RECT &last = out.back();
        if (last.bottom == top && last.left == x0 && last.right == x1) {
            last.bottom = bottom;
            return;
        }
    }
    out.push_back(RECT{x0, top, x1, bottom});
}

} // namespace

// Rows with the same inset form a band. The inset falls from the top row to
// the middle and rises again after it, so each band's last row is found by
// a galloping search within its half: the work follows the number of bands
// (and their lengths' logarithms), not the height. Only the rows and
// columns within the window are converted.
std::vector<RECT> ScanRoundRect(const RECT &box, int64_t w, int64_t h, const RECT *within)
{
    const int64_t width = int64_t{box.right} - box.left;
    const int64_t height = int64_t{box.bottom} - box.top;
    const Corner corner{static_cast<uint64_t>(w), static_cast<uint64_t>(h)};
    const uint64_t straight = static_cast<uint64_t>(height - h);
    auto inset = [&](int64_t i) {
        // Doubled distance of the row's centre from the box's middle.
        const uint64_t rowDist = static_cast<uint64_t>(std::abs(2 * i + 1 - height));
        return static_cast<int64_t>(RowInset(corner, rowDist > straight ? rowDist - straight : 0));
    };
    int64_t first = 0, end = height;
    int64_t minX = box.left, maxX = box.right;
    if (within) {
        first = std::clamp<int64_t>(int64_t{within->top} - box.top, 0, height);
        end = std::clamp<int64_t>(int64_t{within->bottom} - box.top, first, height);
        minX = std::max<int64_t>(minX, within->left);
        maxX = std::min<int64_t>(maxX, within->right);
    }
    const int64_t lastOfTopHalf = (height - 1) / 2;
    std::vector<RECT> out;
    for (int64_t i = first; i < end;) {
        const int64_t cut = inset(i);
        const int64_t limit = std::min(i <= lastOfTopHalf ? lastOfTopHalf : height - 1, end - 1);
        // The band's last row lies in [lo, hi]: gallop, then halve.
        int64_t lo = i, hi = limit;
        for (int64_t reach = 1; lo < hi; reach *= 2) {
            const int64_t probe = std::min(i + reach, hi);
            if (inset(probe) != cut) {
                hi = probe - 1;
                break;
            }
            lo = probe;
        }
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (inset(mid) == cut)
                lo = mid;
            else
                hi = mid - 1;
        }
        const int64_t x0 = std::max(int64_t{box.left} + cut, minX), x1 = std::min(int64_t{box.right} - cut, maxX);
        if (2 * cut < width && x0 < x1)
            AddBand(out, static_cast<LONG>(x0), static_cast<LONG>(x1), static_cast<LONG>(box.top + i),
                    static_cast<LONG>(box.top + lo + 1));
        i = lo + 1;
    }
    return out;
}
