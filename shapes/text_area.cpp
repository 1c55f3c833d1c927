/*
 * Draws numbered text polygons and answers how wide one is at a given height. The constructors
 * here and Load end in UpdateExtremes, which splits the outline into two downward edges. GetSpanAt
 * reads only those edges, so code that changes the points must call UpdateExtremes before asking
 * for spans.
 */
#include "text_area.h"
#include "platform/gdi/device_context.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>

TEXT_AREA::TEXT_AREA(AREA_POINTS pts) : POLYGON_AREA(AREA_TEXT, std::move(pts))
{
    UpdateExtremes();
}

// The number is not taken over; it stays 0 until the list is renumbered.
TEXT_AREA::TEXT_AREA(const TEXT_AREA &other) : POLYGON_AREA(AREA_TEXT)
{
    points = std::make_unique<AREA_POINTS>(other.points ? *other.points : AREA_POINTS());
    UpdateExtremes();
}

void TEXT_AREA::Draw(DeviceContext &dc)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", number + 1);
    LINE_AREA::Draw(dc);
    const RECT b = GetBounds();
    dc.TextOut((b.left + b.right) / 2, (b.top + b.bottom) / 2, text);
}

void TEXT_AREA::Load(Archive &ar)
{
    LINE_AREA::Load(ar);
    UpdateExtremes();
}

namespace {

// The point with the smallest (largest when bottom) y; among equal y the
// larger x, the earlier one on a full tie.
size_t FindExtreme(const std::vector<POINT> &pts, bool bottom)
{
    size_t best = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const bool better = bottom ? pts[i].y > pts[best].y : pts[i].y < pts[best].y;
        if (better || (pts[i].y == pts[best].y && pts[i].x > pts[best].x))
            best = i;
    }
    return best;
}

// x of the edge segment a-b at height y.
int EdgeX(POINT a, POINT b, int y)
{
    if (a.y == b.y)
        return std::max(a.x, b.x);
    // From (10,0) to (20,30) at y 10: 10 + (-10 * 10) / -30 gives 13, truncated. A level segment
    // would divide by zero here.
    return static_cast<int>(a.x + static_cast<int64_t>(a.x - b.x) * (y - a.y) / (a.y - b.y));
}

// The first segment of the edge that spans y (a.y <= y <= b.y).
bool EdgeAt(const std::vector<POINT> &edge, int y, int *x)
{
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        if (edge[i].y <= y && y <= edge[i + 1].y) {
            *x = EdgeX(edge[i], edge[i + 1], y);
            return true;
        }
    }
    return false;
}

} // namespace

void TEXT_AREA::UpdateExtremes()
{
    leftEdge.clear();
    rightEdge.clear();
    if (!points || points->Count() < 3)
        return;
    const std::vector<POINT> &source = points->points;
    const size_t n = source.size();
    const size_t top = FindExtreme(source, false);
    std::vector<POINT> rotated(n);
    for (size_t i = 0; i < n; ++i)
        rotated[i] = source[(top + i) % n];
    const size_t m = FindExtreme(rotated, true);

    std::vector<POINT> forward(rotated.begin(), rotated.begin() + static_cast<std::ptrdiff_t>(m) + 1);
    // Both chains include the top and bottom points. The square (0,0), (10,0), (10,10), (0,10) has
    // its top at (10,0) and m is 1: forward is (10,0), (10,10) and backward (10,0), (0,0), (0,10),
    // (10,10).
    std::vector<POINT> backward{rotated[0]};
    for (size_t i = n - 1; i >= m && i > 0; --i)
        backward.push_back(rotated[i]);
    // All points lie at one height: forward keeps a single point, so GetSpanAt returns 0.
    if (m == 0)
        backward.push_back(rotated[0]);

    // The top's two neighbours tell the sides apart: in that square 10 is not below 0, so forward
    // becomes the right edge.
    if (rotated[1].x < rotated[n - 1].x) {
        leftEdge = std::move(forward);
        rightEdge = std::move(backward);
    } else {
        rightEdge = std::move(forward);
        leftEdge = std::move(backward);
    }
}

int TEXT_AREA::GetSpanAt(int y, int *left) const
{
    if (leftEdge.size() < 2 || rightEdge.size() < 2)
        return 0;
    int leftX = 0, rightX = 0;
    if (!EdgeAt(leftEdge, y, &leftX) || !EdgeAt(rightEdge, y, &rightX))
        return 0;
    *left = leftX;
    return rightX - leftX;
}

int TEXT_AREA_LIST::Renumber()
{
    int n = 0;
    for (TEXT_AREA *area : Elements<TEXT_AREA>(*this))
        area->number = n++;
    return n;
}

void TEXT_AREA_LIST::DeleteAll()
{
    // Deleting an area has to unlink it, or this loop would never end.
    while (LIST_LINK *head = GetHead())
        delete static_cast<TEXT_AREA *>(head);
    array.Free();
}
