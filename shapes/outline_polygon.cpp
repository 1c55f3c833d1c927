/*
 * Keeps traced outline polygons and thins their points. Tidy first drops polygons too small to
 * enclose an area, then merges straight runs and last flattens stairs. That order matters because
 * FlattenStairs compares whole segments, which a leftover point inside a run would split.
 */
#include "outline_polygon.h"
#include <cstdlib>

bool OUTLINE_POLYGON::HasVertex(LONG x, LONG y) const
{
    for (const POINT &p : points) {
        if (p.x == x && p.y == y)
            return true;
    }
    return false;
}

void OUTLINE_POLYGON_LIST::DeleteAll()
{
    // The loop ends only because deleting an element also takes it out of the list.
    while (LIST_LINK *head = GetHead())
        delete static_cast<OUTLINE_POLYGON *>(head);
    array.Free();
}

void OUTLINE_POLYGON_LIST::Tidy()
{
    for (OUTLINE_POLYGON *polygon : Elements<OUTLINE_POLYGON>(*this)) {
        if (polygon->Count() < 4)
            delete polygon;
    }
    for (OUTLINE_POLYGON *polygon : Elements<OUTLINE_POLYGON>(*this))
        polygon->points = FlattenStairs(DropStraightRuns(polygon->points));
}

std::vector<POINT> DropStraightRuns(const std::vector<POINT> &pts)
{
    if (pts.size() < 3)
        return pts;
    std::vector<POINT> kept{pts.front()};
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        // Comparing with the last kept point removes a whole run: (0,0), (1,0), (2,0), (2,5)
        // becomes (0,0), (2,0), (2,5). Both end points stay, so a closed polygon stays closed.
        const POINT &last = kept.back(), &p = pts[i], &next = pts[i + 1];
        const bool sameX = last.x == p.x && p.x == next.x;
        const bool sameY = last.y == p.y && p.y == next.y;
        if (!sameX && !sameY)
            kept.push_back(p);
    }
    kept.push_back(pts.back());
    return kept;
}

namespace {

struct Step {
    LONG dx, dy;
    bool Horizontal() const { return dy == 0; }
    bool Vertical() const { return dx == 0; }
    bool Straight() const { return dx == 0 || dy == 0; }
};

Step Between(const POINT &a, const POINT &b) { return {b.x - a.x, b.y - a.y}; }

} // namespace

// Starting from a reference point k, diagonal segments are copied as they
// are; at the first horizontal or vertical segment S1 the walk looks for
// repeats of the pair (small move M, S1 again) and skips them, so that a
// regular staircase becomes one slanted segment.
std::vector<POINT> FlattenStairs(const std::vector<POINT> &pts)
{
    const size_t n = pts.size();
    if (n < 2)
        return pts;
    const size_t last = n - 1;
    std::vector<POINT> out{pts[0]};
    size_t k = 0;
    while (k < last) {
        while (k < last && !Between(pts[k], pts[k + 1]).Straight()) {
            out.push_back(pts[k + 1]);
            ++k;
        }
        if (k >= last)
            break;
        const Step s1 = Between(pts[k], pts[k + 1]);
        size_t c = k + 2;
        bool stopped = false;
        // For (0,0), (0,3), (1,3), (1,6), (2,6), (2,9) both repeats match and c runs past the end;
        // the code after the loop adds (2,6) and (2,9) to (0,0).
        while (c < last) {
            const Step m = Between(pts[c - 1], pts[c]);
            const Step s2 = Between(pts[c], pts[c + 1]);
            const bool smallMove = (s1.Vertical() && std::labs(m.dx) <= 1) || (s1.Horizontal() && std::labs(m.dy) <= 1);
            if (smallMove && s2.dx == s1.dx && s2.dy == s1.dy) {
                c += 2;
                continue;
            }
            // The last point that still fitted becomes the new reference. Without any repeat that
            // is pts[k + 1], so the walk always advances.
            out.push_back(pts[c - 1]);
            k = c - 1;
            stopped = true;
            break;
        }
        if (!stopped)
            break;
    }
    if (out.size() < n - 1)
        out.push_back(pts[n - 2]);
    if (out.size() < n)
        out.push_back(pts[n - 1]);
    return out;
}
