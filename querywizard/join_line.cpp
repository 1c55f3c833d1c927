/*
 * Works out the end points of a join's line and tests points against it.
 */
#include "join_line.h"
#include <algorithm>
#include <cstdlib>

namespace {

LONG RowMiddle(const RECT &window, const RECT &row)
{
    // A row from 220 to 240 in a window from 100 to 200 gives 230, which is clamped to 199. The
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    return std::clamp<LONG>((row.top + row.bottom) / 2, window.top, std::max(window.top, window.bottom - 1));
}

} // namespace

JoinLine JoinLine::Between(const RECT &firstWindow, const RECT &firstRow, const RECT &secondWindow,
                           const RECT &secondRow)
{
    JoinLine line;
    line.secondIsLeft = secondWindow.left <= firstWindow.left;
    const RECT &leftWindow = line.secondIsLeft ? secondWindow : firstWindow;
    const RECT &leftRow = line.secondIsLeft ? secondRow : firstRow;
    const RECT &rightWindow = line.secondIsLeft ? firstWindow : secondWindow;
    const RECT &rightRow = line.secondIsLeft ? firstRow : secondRow;
    line.left = POINT {leftWindow.right, RowMiddle(leftWindow, leftRow)};
    line.right = POINT {rightWindow.left, RowMiddle(rightWindow, rightRow)};
    return line;
}

bool JoinLine::HitTest(POINT point) const
{
    // Overlapping windows can put left.x beyond right.x, hence min and max. Equal x must leave
    // here, or the slope would divide by zero.
    if (left.x == right.x || point.x < std::min(left.x, right.x) || point.x > std::max(left.x, right.x))
        return false;
    const POINT &low = left.y > right.y ? left : right; // the end with the larger y
    const POINT &high = left.y > right.y ? right : left;
    const double slope = double(std::abs(high.y - low.y)) / std::abs(high.x - low.x);
    // For ends (100,50) and (200,150) the slope is 1; at x 150 this gives 100, so y from 96 to 104
    // hits.
    const LONG y = low.y - static_cast<LONG>(std::abs(point.x - low.x) * slope);
    return point.y >= y - 4 && point.y <= y + 4;
}
