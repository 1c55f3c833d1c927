// A label whose spot beside its line's end is taken (by a box, by the text
// of another line, or by a line or an arrowhead passing) moves along its line, beside it, to the nearest
// spot that is free: the walk starts at the end the label belongs to,
// tries the label's own side first at each step, and goes on along the
// segments of the route. A spot that meets something jumps past it. A
// line with no free spot beside it (one that runs between two boxes that
// nearly touch) has its label put at the nearest free spot around where
// it leaves its box, so that the text is never hidden under a box.
#include "box.h"
#include "connection_line.h"
#include "line_label.h"
#include "platform/win_math.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int GAP = 4;  // between the line and its text
constexpr int STEP = 4; // the walk along the line
constexpr int CLEAR = 2; // a moved text keeps this far from what it passed
constexpr int REACH = 240; // how far from the line's end a free spot is sought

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

// The eight directions around a point, the ones along the line's way out
// (d) first and, among equals, the one on the label's own side.
std::array<POINT, 8> DirectionsAround(POINT d, bool firstSide)
{
    std::array<POINT, 8> all{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
    auto rank = [&](POINT p) {
        const int along = p.x * d.x + p.y * d.y;
        // The side across the way out: left of or above it for position 0.
        const int across = d.x != 0 ? p.y : p.x;
        const bool ownSide = firstSide ? across < 0 : across > 0;
        return -along * 4 + (ownSide ? 0 : across == 0 ? 1 : 2);
    };
    std::stable_sort(all.begin(), all.end(), [&](POINT a, POINT b) { return rank(a) < rank(b); });
    return all;
}

} // namespace

bool LINE_LABEL::Blocked(const LABEL_OBSTACLES &obstacles, const RECT &kept, const RECT &spot, int care,
                         RECT &blocker) const
{
    return obstacles.Blocker(kept, blocker) ||
           (care != LABEL_OBSTACLES::NO_LINES && obstacles.LineBlocker(*this, spot, care, blocker));
}

bool LINE_LABEL::MoveNearLineEnd(const LABEL_OBSTACLES &obstacles, int care)
{
    if (!line)
        return false;
    const bool atEnd = line->attrs.TextAtEnd();
    POINT e, next;
    const int type = line->attrs.LineType();
    if (type == LINE_SLANTED || type == LINE_CURVED) {
        e = line->control[atEnd ? 3 : 0];
        next = line->control[atEnd ? 0 : 3];
    } else if (line->points.size() >= 2) {
        const std::vector<POINT> &points = line->points;
        e = atEnd ? points.back() : points.front();
        next = atEnd ? points[points.size() - 2] : points[1];
    } else {
        return false;
    }
    // A route not fitted to its box's shape starts inside the box: it is
    // left where it crosses the box's edge.
    if (const BOX *box = atEnd ? line->GetToBox() : line->GetFromBox()) {
        const RECT boxRect = box->GetBoundingRect();
        POINT exit;
        if (PtInRect(&boxRect, e) && SegmentExitPoint(boxRect, e, next, exit) >= 0)
            e = exit;
    }
    const POINT d{Sign(next.x - e.x), Sign(next.y - e.y)};
    const std::array<POINT, 8> directions = DirectionsAround(d, line->attrs.TextPosition() == 0);
    const int w = blockWidth, h = blockHeight;
    RECT blocker;
    for (int r = 0; r <= REACH; r += STEP)
        for (const POINT &way : directions) {
            const int left = way.x < 0 ? e.x - GAP - r - w : way.x > 0 ? e.x + GAP + r : e.x - w / 2;
            const int top = way.y < 0 ? e.y - GAP - r - h : way.y > 0 ? e.y + GAP + r : e.y - h / 2;
            const RECT spot{left, top, left + w, top + h};
            RECT kept = spot;
            InflateRect(&kept, CLEAR, CLEAR);
            if (!Blocked(obstacles, kept, spot, care, blocker)) {
                x = left;
                y = top;
                KeepSpot();
                return true;
            }
        }
    keptFor = 0;
    return false;
}

bool LINE_LABEL::MoveToFreeSpot(const LABEL_OBSTACLES &obstacles)
{
    // Each search starts beside the line's end, not at a spot kept from
    // before, so that a layout places the label as if for the first time.
    if (lines) {
        x = placedAt.x;
        y = placedAt.y;
    }
    // A spot beside the line clear of every line is best; where lines leave
    // none, one clear of the lines from the same box (whose texts would be
    // read for one another) and of the arrowheads; then one clear of the
    // arrowheads; where even they leave none, one clear of the boxes and
    // texts alone.
    for (int care : {LABEL_OBSTACLES::ALL_LINES, LABEL_OBSTACLES::SIBLING_LINES, LABEL_OBSTACLES::ARROWHEADS,
                     LABEL_OBSTACLES::NO_LINES})
        if (MoveBesideLine(obstacles, care))
            return true;
    return MoveNearLineEnd(obstacles, LABEL_OBSTACLES::ALL_LINES) ||
           MoveNearLineEnd(obstacles, LABEL_OBSTACLES::NO_LINES);
}

bool LINE_LABEL::MoveBesideLine(const LABEL_OBSTACLES &obstacles, int care)
{
    const int w = blockWidth, h = blockHeight;
    RECT blocker;
    const RECT placed{x, y, x + w, y + h};
    if (!Blocked(obstacles, placed, placed, care, blocker)) {
        KeepSpot();
        return true;
    }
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
                if (!Blocked(obstacles, kept, r, care, blocker)) {
                    x = r.left;
                    y = r.top;
                    KeepSpot();
                    return true;
                }
                next[s] = t == last ? last + 1 : std::min(last, t + std::max(STEP, sides[s].Past(kept, blocker)));
            }
        }
    }
    return false;
}

int ArrowheadAreas(const CONNECTION_LINE &line, RECT areas[2])
{
    const int type = line.attrs.LineType();
    if (type == LINE_POLYGON || !line.attrs.IsVisible() || line.attrs.PenStyle() == 5 /* no pen */ ||
        (line.attrs.StartArrow() == 0 && line.attrs.EndArrow() == 0))
        return 0;
    POINT start, afterStart, end, beforeEnd;
    if (!line.ArrowheadEnds(start, afterStart, end, beforeEnd))
        return 0;
    const SIZE box = CONNECTION_LINE::ArrowheadBox(line.attrs.ArrowSize());
    const double half = box.cy / 2.0;
    int count = 0;
    auto take = [&](POINT tip, POINT from) {
        const double dx = tip.x - from.x, dy = tip.y - from.y, length = std::hypot(dx, dy);
        if (length == 0)
            return;
        const double ux = dx / length, uy = dy / length;
        // The tip and the two corners of the base.
        const double bx = tip.x - ux * box.cx, by = tip.y - uy * box.cx;
        const double xs[3] = {double(tip.x), bx - uy * half, bx + uy * half};
        const double ys[3] = {double(tip.y), by + ux * half, by - ux * half};
        areas[count++] = RECT{int(std::floor(*std::min_element(xs, xs + 3))), int(std::floor(*std::min_element(ys, ys + 3))),
                              int(std::ceil(*std::max_element(xs, xs + 3))) + 1,
                              int(std::ceil(*std::max_element(ys, ys + 3))) + 1};
    };
    if (line.attrs.StartArrow() != 0)
        take(start, afterStart);
    if (line.attrs.EndArrow() != 0)
        take(end, beforeEnd);
    return count;
}
