// A label whose spot beside its line's end is taken (by a box, or by the
// text of another line) moves along its line, beside it, to the nearest
// spot that is free: the walk starts at the end the label belongs to,
// tries the label's own side first at each step, and goes on along the
// segments of the route. A spot that meets something jumps past it.
#include "box.h"
#include "connection_line.h"
#include "line_label.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int GAP = 4;  // between the line and its text
constexpr int STEP = 4; // the walk along the line
constexpr int CLEAR = 2; // a moved text keeps this far from what it passed

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// One side of one segment: the block beside the point t along it.
struct SIDE_WALK {
    POINT a, d;
    bool vertical, first; // first: left of or above the segment
    int w, h;

    RECT At(int t) const
    {
        const POINT c{a.x + d.x * t, a.y + d.y * t};
        RECT r;
        if (vertical) {
            r.left = first ? c.x - w - GAP : c.x + GAP;
            r.top = d.y > 0 ? c.y + GAP : c.y - h - GAP;
        } else {
            r.left = d.x > 0 ? c.x + GAP : c.x - w - GAP;
            r.top = first ? c.y - h - GAP : c.y + GAP;
        }
        r.right = r.left + w;
        r.bottom = r.top + h;
        return r;
    }
    // How much further along the segment the block r has passed b.
    int Past(const RECT &r, const RECT &b) const
    {
        if (vertical)
            return d.y > 0 ? b.bottom - r.top : r.bottom - b.top;
        return d.x > 0 ? b.right - r.left : r.right - b.left;
    }
};

} // namespace

bool LINE_LABEL::MoveToFreeSpot(const LABEL_OBSTACLES &obstacles)
{
    const int w = blockWidth, h = blockHeight;
    RECT blocker;
    if (!obstacles.Blocker(RECT{x, y, x + w, y + h}, blocker))
        return true;
    if (!line || line->attrs.LineType() != LINE_RIGHT_ANGLED || line->points.size() < 2)
        return false;
    const std::vector<POINT> &points = line->points;
    const bool atEnd = line->attrs.TextAtEnd();
    const size_t n = points.size();
    auto at = [&](size_t i) { return atEnd ? points[n - 1 - i] : points[i]; };
    // Position 0 stands left of or above the line; the others right or below.
    const bool firstSide = line->attrs.TextPosition() == 0;
    const BOX *box = atEnd ? line->GetToBox() : line->GetFromBox();
    const RECT boxRect = box ? box->GetBoundingRect() : RECT{};
    for (size_t i = 0; i + 1 < n; ++i) {
        const POINT a = at(i), b = at(i + 1);
        const bool vertical = a.x == b.x;
        if (a == b || (!vertical && a.y != b.y))
            continue;
        const POINT d{Sign(b.x - a.x), Sign(b.y - a.y)};
        const int length = std::abs(b.x - a.x) + std::abs(b.y - a.y);
        // The text stays beside this segment where the segment is long enough.
        const int last = std::max(0, length - (vertical ? h : w) - 2 * GAP);
        const SIDE_WALK sides[2] = {{a, d, vertical, firstSide, w, h}, {a, d, vertical, !firstSide, w, h}};
        // A route that starts inside its box (not fitted to the box's
        // shape) is walked from where it leaves the box.
        int from = 0;
        if (i == 0 && box && PtInRect(&boxRect, a)) {
            const int exit = vertical ? (d.y > 0 ? boxRect.bottom - a.y : a.y - boxRect.top)
                                      : (d.x > 0 ? boxRect.right - a.x : a.x - boxRect.left);
            from = std::min(std::max(exit, 0), last);
        }
        int next[2] = {from, from};
        for (;;) {
            const int t = std::min(next[0], next[1]);
            if (t > last)
                break;
            for (int s = 0; s < 2; ++s) {
                if (next[s] != t)
                    continue;
                const RECT r = sides[s].At(t);
                RECT kept = r;
                InflateRect(&kept, CLEAR, CLEAR);
                if (!obstacles.Blocker(kept, blocker)) {
                    x = r.left;
                    y = r.top;
                    return true;
                }
                next[s] = t == last ? last + 1 : std::min(last, t + std::max(STEP, sides[s].Past(kept, blocker)));
            }
        }
    }
    return false;
}
