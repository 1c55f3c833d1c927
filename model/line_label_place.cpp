// Placing a line label beside the line's end at a box. The end segment
// (from the end E toward the next point D) is horizontal, vertical or
// diagonal; a diagonal or curved end is placed by the box edge it leaves
// through and by the label's position (0 above or left, 1 on the line,
// 2 below or right), keeping a gap of 4 between line, box and text.
//
// Right-angled lines that leave a box along one track (the choices of a
// Case on one side of its head) would put their labels on one spot: the
// first line of the list keeps the spot, and each later one is labelled
// where it leaves the track of the labelled lines before it, beside its
// turn, or across the track from the earlier labels when it goes on.
#include "box.h"
#include "connection_line.h"
#include "connection_list.h"
#include "coordinate_limits.h"
#include "line_label.h"
#include <algorithm>
#include <cstdlib>
#include <optional>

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

    int CrossX(int y0) const { return ClampToModel(e.x + (y0 - e.y) / s); }
    int CrossY(int x0) const { return ClampToModel(e.y + s * (x0 - e.x)); }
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
    g.u = ClampToModel(g.s * static_cast<float>(w + GAP));
    g.v = ClampToModel(static_cast<float>(h + GAP) / g.s);
    switch (edge) {
    case LEFT: return LeftEdge(g, position);
    case TOP: return TopEdge(g, position);
    case RIGHT: return RightEdge(g, position);
    default: return BottomEdge(g, position);
    }
}

// The right-angled path of a line read from the end its label belongs to.
struct PATH {
    const std::vector<POINT> &points;
    bool fromEnd;

    size_t size() const { return points.size(); }
    POINT operator[](size_t i) const { return fromEnd ? points[points.size() - 1 - i] : points[i]; }
};

// Whether the way from c to q goes on the way from c to p.
bool SameWay(POINT c, POINT p, POINT q)
{
    const int64_t ax = p.x - c.x, ay = p.y - c.y, bx = q.x - c.x, by = q.y - c.y;
    return ax * by == ay * bx && ax * bx + ay * by > 0;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

int64_t Distance2(POINT a, POINT b)
{
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// Where path a leaves path b when both start along one track: the point
// and the position in a of the point it heads for next.
struct LEAVING {
    POINT at;
    size_t next;
};

std::optional<LEAVING> Leaving(const PATH &a, const PATH &b)
{
    if (a.size() < 2 || b.size() < 2 || a[0] != b[0])
        return std::nullopt;
    POINT c = a[0];
    size_t i = 1, j = 1;
    bool shared = false;
    while (i < a.size() && j < b.size()) {
        if (a[i] == c) {
            ++i;
        } else if (b[j] == c) {
            ++j;
        } else if (SameWay(c, a[i], b[j])) {
            shared = true;
            c = Distance2(c, a[i]) <= Distance2(c, b[j]) ? a[i] : b[j];
        } else {
            break;
        }
    }
    while (i < a.size() && a[i] == c)
        ++i;
    if (!shared || i >= a.size()) // apart from the start, or all of a on b
        return std::nullopt;
    return LEAVING{c, i};
}

// How far along the path a point on its segment toward path[next] lies.
int64_t PathLength(const PATH &path, const LEAVING &at)
{
    int64_t length = 0;
    for (size_t k = 1; k < at.next; ++k)
        length += std::abs(path[k].x - path[k - 1].x) + std::abs(path[k].y - path[k - 1].y);
    return length + std::abs(at.at.x - path[at.next - 1].x) + std::abs(at.at.y - path[at.next - 1].y);
}

bool HasLabelAt(const CONNECTION_LINE &line, bool atEnd)
{
    const LINE_LABEL *label = line.GetLabel();
    return label && label->GetText() && *label->GetText() && line.attrs.IsVisible() &&
           line.attrs.TextAtEnd() == atEnd && line.attrs.LineType() == LINE_RIGHT_ANGLED;
}

// Where the line's own part begins after the track it shares with the
// other labelled lines at its box: its end, its next point and whether it
// goes straight on there (the other labels then stand on the side its
// position asks for). False when it shares no track.
struct OWN_PART {
    POINT e, d;
    bool straight;
    bool atCorner = false; // at its own corner, on the side away points to
    POINT away{};
};

bool OwnPartAfterTrack(const CONNECTION_LINE &line, bool atEnd, OWN_PART &own)
{
    auto *list = dynamic_cast<CONNECTION_LIST *>(line.GetList());
    const BOX *box = atEnd ? line.GetToBox() : line.GetFromBox();
    if (!list || !box)
        return false;
    const PATH path{line.points, atEnd};
    std::optional<LEAVING> farthest;
    for (const CONNECTION_LINE *other : atEnd ? list->LinesEndingAt(box) : list->LinesStartingAt(box)) {
        if (other == &line || !HasLabelAt(*other, atEnd))
            continue;
        const std::optional<LEAVING> leaving = Leaving(path, PATH{other->points, atEnd});
        if (leaving && (!farthest || PathLength(path, *leaving) > PathLength(path, *farthest)))
            farthest = leaving;
    }
    if (!farthest)
        return false;
    own.e = farthest->at;
    own.d = path[farthest->next];
    // A leaving point inside a segment, or at a bend that does not turn.
    const POINT before = path[farthest->next - 1];
    own.straight = before != own.e || SameWay(own.e, own.d, {2 * own.e.x - path[farthest->next - 2].x,
                                                              2 * own.e.y - path[farthest->next - 2].y});
    // A line that goes straight on past the junction has its text at its
    // own corner, beside the part that turns off there (its drop): just
    // past the junction it would stand against the other line's drop.
    POINT from = own.e == before ? path[farthest->next - 2] : before;
    if (own.straight && farthest->next + 1 < path.size()) {
        const POINT corner = path[farthest->next], after = path[farthest->next + 1];
        if (!SameWay(corner, after, {2 * corner.x - own.e.x, 2 * corner.y - own.e.y})) {
            from = own.e;
            own.e = corner;
            own.d = after;
            own.straight = false;
        }
    }
    // At a turn the text stands on the side away from where the line came.
    if (!own.straight) {
        own.atCorner = true;
        own.away = {Sign(own.e.x - from.x), Sign(own.e.y - from.y)};
    }
    return true;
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
    int position = std::min(line->attrs.TextPosition(), 2); // 3 is never stored: as 2
    if (type == LINE_SLANTED || type == LINE_CURVED) {
        e = line->control[atEnd ? 3 : 0];
        d = line->control[atEnd ? 0 : 3];
    } else {
        const std::vector<POINT> &pts = line->points;
        if (pts.size() < 2)
            return;
        e = atEnd ? pts.back() : pts.front();
        d = atEnd ? pts[pts.size() - 2] : pts[1];
        OWN_PART own{};
        if (type == LINE_RIGHT_ANGLED && HasLabelAt(*line, atEnd) && OwnPartAfterTrack(*line, atEnd, own)) {
            e = own.e;
            d = own.d;
            if (own.atCorner)
                position = (e.x == d.x ? own.away.x : own.away.y) < 0 ? 0 : 2;
            else if (own.straight)
                position = 2 - position;
        }
    }
    // Only curved and diagonal ends read the box: a straight end leaves
    // it along its own track.
    auto boxRect = [&box] {
        return RECT{box.x - box.width, box.y - box.height, box.x + box.width + 1, box.y + box.height + 1};
    };
    const int w = blockWidth, h = blockHeight;
    POINT at = e;
    if (type == LINE_CURVED) {
        const RECT r = boxRect();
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
            at = PlaceDiagonal(boxRect(), e, d, w, h, position);
        }
    }
    x = at.x;
    y = at.y;
}
