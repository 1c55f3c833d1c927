// Placing a line label beside the line's end at a box. The end segment
// (from the end E toward the next point D) is horizontal, vertical or
// diagonal; a diagonal or curved end is placed by the box edge it leaves
// through and by the label's position (0 above or left, 1 on the line,
// 2 below or right), keeping a gap of 4 between line, box and text.
#include "box.h"
#include "connection_line.h"
#include "line_label.h"
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int GAP = 4;

enum EDGE { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

// What the edge tables read: the box rectangle (L, T, R, B), the block
// size, the end, the exit point X, the slope s and its steepness class k.
struct DIAGONAL {
    RECT r;
    int w, h;
    POINT e, exit;
    float s;
    int k, u, v;

    int CrossX(int y0) const { return static_cast<int>(e.x + (y0 - e.y) / s); }
    int CrossY(int x0) const { return static_cast<int>(e.y + s * (x0 - e.x)); }
};

// Outside the edge the end segment leaves through, centred on the end.
POINT OutsideEdge(int edge, const RECT &r, POINT e, int w, int h)
{
    switch (edge) {
    case LEFT: return {r.left - w - GAP, e.y - h / 2};
    case TOP: return {e.x - w / 2, r.top - h - GAP};
    case RIGHT: return {r.right + GAP, e.y - h / 2};
    default: return {e.x - w / 2, r.bottom + GAP};
    }
}

POINT LeftEdge(const DIAGONAL &g, int position)
{
    const int L = g.r.left, T = g.r.top, B = g.r.bottom;
    if (position == 2) {
        if (g.s > 0 && g.k == 2)
            return {L - g.w - GAP, g.exit.y + GAP};
        if (g.k == 1) {
            const int a = g.exit.y - g.u;
            if (a <= T)
                return {g.CrossX(T - GAP) + GAP, T - g.h - GAP};
            return {L - g.w - GAP, a + GAP};
        }
        const int y = g.exit.y - g.u + GAP;
        if (y > B)
            return {g.CrossX(B) + 2 * GAP, B + GAP};
        return {L - g.w - GAP, y};
    }
    if (g.s < 0)
        return {L - g.w - GAP, g.exit.y - g.h - GAP};
    if (g.k == 2) {
        const int a = g.exit.y - g.u;
        if (a < T)
            return {g.CrossX(T - GAP), T - g.h - GAP};
        return {L - g.w - GAP, a - g.h - GAP};
    }
    return {L - g.w - GAP, g.exit.y + GAP};
}

POINT TopEdge(const DIAGONAL &g, int position)
{
    const int L = g.r.left, T = g.r.top, R = g.r.right;
    if (position == 2) {
        if (g.s > 0 && g.k == 1)
            return {g.exit.x + GAP, T - g.h - GAP};
        if (g.k == 1) {
            const int x = g.exit.x - g.v + GAP;
            if (x - GAP <= R)
                return {x, T - g.h - GAP};
            return {R + GAP, g.CrossY(R + GAP) + GAP};
        }
        const int x = g.exit.x - g.v - g.w - GAP;
        if (x + g.w + GAP > L)
            return {x, T - g.h - GAP};
        return {L - g.w - GAP, g.CrossY(L - GAP) + GAP};
    }
    if (g.s < 0)
        return {g.exit.x - g.w - GAP, T - g.h - GAP};
    if (g.s > 0 && g.k == 2)
        return {g.exit.x + GAP, T - g.h - GAP};
    const int x = g.exit.x - g.v - g.w - GAP;
    if (x + g.w + GAP > L)
        return {x, T - g.h - GAP};
    return {L - g.w - 2 * GAP, g.CrossY(L - GAP) - g.h - GAP};
}

POINT BottomEdge(const DIAGONAL &g, int position)
{
    const int L = g.r.left, R = g.r.right, B = g.r.bottom;
    if (position == 2) {
        if (g.s < 0)
            return {g.exit.x + GAP, B + GAP};
        if (g.s > 0 && g.k == 2) {
            const int x = g.exit.x + g.v + GAP;
            if (x - GAP <= R)
                return {x, g.exit.y + GAP};
            return {R + GAP, B - g.h - GAP};
        }
        return {g.exit.x - g.w - GAP, B + GAP};
    }
    if (g.s > 0 && g.k == 2)
        return {g.exit.x - g.w - GAP, B + GAP};
    if (g.k == 1) {
        const int x = g.exit.x + g.v + GAP;
        if (x - GAP <= R)
            return {x, B + GAP};
        return {R + GAP, g.CrossY(R + GAP) - g.h - GAP};
    }
    const int x = g.exit.x + g.v - g.w - GAP;
    if (x + g.w + GAP > L)
        return {x, B + GAP};
    return {L - g.w - 2 * GAP, g.CrossY(L - GAP) - g.h - GAP};
}

POINT RightEdge(const DIAGONAL &g, int position)
{
    const int T = g.r.top, R = g.r.right, B = g.r.bottom;
    if (position == 2) {
        if (g.s < 0)
            return {R + GAP, g.exit.y + GAP};
        if (g.k == 1) {
            const int y = g.exit.y + g.u + GAP;
            if (y - GAP >= B)
                return {g.CrossX(B + GAP) - g.w - GAP, B + GAP};
            return {R + GAP, y};
        }
        return {R + GAP, g.exit.y - GAP};
    }
    if (g.s > 0 && g.k == 1)
        return {R + GAP, g.exit.y - g.h - GAP};
    if (g.s < 0) {
        if (g.exit.y + g.u >= T)
            return {R + GAP, g.exit.y + g.u - g.h - GAP};
        return {g.CrossX(T - GAP) - g.w - GAP, T - g.h - GAP};
    }
    const int y = g.exit.y + g.u + GAP;
    if (y + GAP >= B)
        return {g.CrossX(B + GAP) - g.w - GAP, B + GAP};
    return {R + GAP, y};
}

// 0 horizontal, 1 vertical, 2 diagonal (a slanted line always is, unless
// its ends share a row or a column).
int SegmentClass(POINT e, POINT d, bool slanted)
{
    int segmentClass = std::abs(e.x - d.x) > 2 ? (std::abs(e.y - d.y) > 2 ? 2 : 0) : 1;
    if (slanted)
        segmentClass = 2;
    if (e.y == d.y)
        return 0;
    if (e.x == d.x)
        return 1;
    return segmentClass;
}

POINT PlaceDiagonal(const RECT &r, POINT e, POINT d, int w, int h, int position)
{
    POINT exit{};
    const int edge = SegmentExitPoint(r, e, d, exit);
    if (edge < 0)
        return e;
    if (position == 1)
        return OutsideEdge(edge, r, e, w, h);
    DIAGONAL g{r, w, h, e, exit, static_cast<float>(e.y - d.y) / static_cast<float>(e.x - d.x), 1, 0, 0};
    const bool below = d.y > e.y;
    if ((!below && g.s > 0 && g.s <= 1) || (below && (g.s < 0 || g.s >= 1)))
        g.k = 2;
    g.u = static_cast<int>(g.s * static_cast<float>(w + GAP));
    g.v = static_cast<int>(static_cast<float>(h + GAP) / g.s);
    switch (edge) {
    case LEFT: return LeftEdge(g, position);
    case TOP: return TopEdge(g, position);
    case RIGHT: return RightEdge(g, position);
    default: return BottomEdge(g, position);
    }
}

} // namespace

void LINE_LABEL::Place()
{
    if (!line || !line->GetFromBox() || !line->GetToBox())
        return;
    const bool atEnd = line->attrs.TextAtEnd();
    const BOX &box = atEnd ? *line->GetToBox() : *line->GetFromBox();
    const int type = line->attrs.LineType();
    POINT e, d;
    if (type == LINE_SLANTED || type == LINE_CURVED) {
        e = line->control[atEnd ? 3 : 0];
        d = line->control[atEnd ? 0 : 3];
    } else {
        const std::vector<POINT> &pts = line->points;
        if (pts.size() < 2)
            return;
        e = atEnd ? pts.back() : pts.front();
        d = atEnd ? pts[pts.size() - 2] : pts[1];
    }
    const RECT r{box.x - box.width, box.y - box.height, box.x + box.width + 1, box.y + box.height + 1};
    const int w = blockWidth, h = blockHeight;
    const int position = std::min(line->attrs.TextPosition(), 2); // 3 is never stored: as 2
    POINT at = e;
    if (type == LINE_CURVED) {
        POINT exit{};
        const int edge = SegmentExitPoint(r, e, d, exit);
        if (edge >= 0)
            at = OutsideEdge(edge, r, e, w, h);
    } else {
        switch (SegmentClass(e, d, type == LINE_SLANTED)) {
        case 1:
            at.x = position == 0 ? e.x - w - GAP : position == 1 ? e.x - w / 2 : e.x + GAP;
            at.y = d.y < e.y ? e.y - h - GAP : e.y + GAP;
            break;
        case 0:
            at.y = position == 0 ? e.y - h - GAP : position == 1 ? e.y - h / 2 : e.y + GAP;
            at.x = e.x >= d.x ? e.x - w - GAP : e.x + GAP;
            break;
        default:
            at = PlaceDiagonal(r, e, d, w, h, position);
        }
    }
    x = at.x;
    y = at.y;
}
