/*
 * Checks regions as lists of rectangles sorted into horizontal bands, built from rectangles,
 * ellipses, rounded rectangles and polygons and then combined, moved, queried, framed and
 * exported. Expected results are either exact rectangle lists, worked out by hand, or rules tested
 * pixel by pixel through PixelsOf. Canonical checks the form of the list itself, which matters
 * because comparing lists directly makes sense only when equal areas have equal lists. Throughout,
 * a region that was never created (ERROR) is kept apart from a valid one that is empty
 * (NULLREGION).
 */
#include "platform/gdi/region.h"
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <utility>

namespace {

using Rects = std::vector<RECT>;
using Pixels = std::set<std::pair<int, int>>;

Region RectRgn(int l, int t, int r, int b)
{
    Region rgn;
    rgn.CreateRectRgn(l, t, r, b);
    return rgn;
}

Region EllipseRgn(int l, int t, int r, int b)
{
    Region rgn;
    rgn.CreateEllipticRgn(l, t, r, b);
    return rgn;
}

// The set of pixels a region covers, for checks that should not depend on how it is cut into
// rectangles. Right and bottom edges are exclusive; the cost grows with the area, so it suits
// small shapes only.
Pixels PixelsOf(const Region &rgn)
{
    Pixels px;
    for (const RECT &r : rgn.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                px.insert({x, y});
    return px;
}

// The canonical banding rules, adjacent bands with equal spans merged.
::testing::AssertionResult Canonical(const Region &rgn)
{
    const Rects &v = rgn.Rects();
    size_t band = 0; // first rectangle of the current band
    for (size_t i = 0; i < v.size(); ++i) {
        const RECT &r = v[i];
        if (r.left >= r.right || r.top >= r.bottom)
            return ::testing::AssertionFailure() << "empty rectangle " << i;
        // The same top means the same band, so the bottoms must agree and a gap of at least one
        // column must lie between neighbours. Spans 0 to 5 and 5 to 9 fail here, as they should
        // have been one span 0 to 9.
        if (i > 0 && r.top == v[i - 1].top) {
            if (r.bottom != v[i - 1].bottom || r.left <= v[i - 1].right)
                return ::testing::AssertionFailure() << "band rule broken at " << i;
            continue;
        }
        if (i > 0 && r.top < v[i - 1].bottom)
            return ::testing::AssertionFailure() << "bands overlap at " << i;
        // Only bands that touch can be merged; with empty rows between them, equal spans are
        // allowed.
        if (i > 0 && r.top == v[i - 1].bottom) {
            // Compare the band ending at i - 1 with the one starting at i.
            size_t end = i;
            while (end < v.size() && v[end].top == r.top)
                ++end;
            // The earlier band holds i - band rectangles and the new one end - i. With equal
            // counts, only left and right are compared: {0,0,10,5} followed by {0,5,10,9} has the
            // same span twice and should have been {0,0,10,9}.
            bool same = end - i == i - band;
            for (size_t k = 0; same && k < end - i; ++k)
                same = v[band + k].left == v[i + k].left && v[band + k].right == v[i + k].right;
            if (same)
                return ::testing::AssertionFailure() << "mergeable bands at " << i;
        }
        // Reached only for the first rectangle of a band, since the others leave through the
        // continue above.
        band = i;
    }
    return ::testing::AssertionSuccess();
}

// a op b, for fixtures built from rectangles.
Region Combined(Region a, const Region &b, int mode)
{
    // The first operand is a copy taken by value, so it can serve as the target and the caller's
    // region stays as it was.
    a.CombineRgn(&a, &b, mode);
    return a;
}

} // namespace

// The test library finds printers by argument-dependent lookup, so this one stands at global scope
// and not in the unnamed namespace above.
static void PrintTo(const RECT &r, std::ostream *os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

TEST(RegionCombine, BandedResultsAndCodes)
{
    const Region a = RectRgn(0, 0, 10, 10), b = RectRgn(5, 5, 15, 15);
    const Region big = RectRgn(0, 0, 30, 30), inner = RectRgn(10, 10, 20, 20), apart = RectRgn(40, 0, 50, 10);
    const Region beside = RectRgn(10, 0, 20, 10);
    struct Case {
        const Region *x, *y;
        // The code tells the shape of the result: NULLREGION for no rectangle, SIMPLEREGION for
        // one, COMPLEXREGION for more.
        int mode, code;
        Rects want;
    } cases[] = {
        {&a, &b, RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}},
        {&a, &b, RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {&a, &b, RGN_XOR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
        {&a, &b, RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
        {&b, &a, RGN_DIFF, COMPLEXREGION, {{10, 5, 15, 10}, {5, 10, 15, 15}}},
        {&a, nullptr, RGN_COPY, SIMPLEREGION, {{0, 0, 10, 10}}},
        {&a, &apart, RGN_AND, NULLREGION, {}},
        {&big, &inner, RGN_XOR, COMPLEXREGION, {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 20, 30, 30}}},
        {&inner, &big, RGN_DIFF, NULLREGION, {}},
        // Side by side rectangles of equal height become one.
        {&a, &beside, RGN_OR, SIMPLEREGION, {{0, 0, 20, 10}}},
    };
    // For the XOR of a and b, rows 0 to 5 hold only a and rows 10 to 15 only b. Rows 5 to 10 hold
    // both, so the shared columns 5 to 10 drop out and two spans remain, 0 to 5 and 10 to 15.
    for (const Case &k : cases) {
        Region dst;
        // The target starts as a region that was never created, so a successful call must also
        // make it valid.
        EXPECT_EQ(dst.CombineRgn(k.x, k.y, k.mode), k.code) << "mode " << k.mode;
        EXPECT_EQ(dst.Rects(), k.want) << "mode " << k.mode;
        EXPECT_TRUE(Canonical(dst));
    }
}

TEST(RegionCombine, ErrorsLeaveTheTargetAndOperandsMayAlias)
{
    Region a = RectRgn(0, 0, 10, 10), b = RectRgn(5, 5, 15, 15), invalid;
    Region dst = RectRgn(1, 1, 2, 2);
    // The modes run from RGN_AND, 1, to RGN_COPY, 5, so 0 and 6 lie just outside.
    for (int mode : {0, 6, -1})
        EXPECT_EQ(dst.CombineRgn(&a, &b, mode), ERROR);
    EXPECT_EQ(dst.CombineRgn(&invalid, &b, RGN_OR), ERROR);
    EXPECT_EQ(dst.CombineRgn(&a, &invalid, RGN_AND), ERROR);
    // Only RGN_COPY does without a second operand.
    EXPECT_EQ(dst.CombineRgn(&a, nullptr, RGN_XOR), ERROR);
    EXPECT_EQ(CombineRgn(nullptr, &a, &b, RGN_OR), ERROR);
    EXPECT_EQ(dst.Rects(), (Rects{{1, 1, 2, 2}}));

    // The target is also the first operand, so its old rectangles have to be read in full before
    // the result replaces them.
    EXPECT_EQ(CombineRgn(&a, &a, &b, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(a.Rects(), (Rects{{0, 0, 10, 5}, {0, 5, 5, 10}}));
    EXPECT_EQ(b.CombineRgn(&b, &b, RGN_XOR), NULLREGION);
    // A region combined with itself by XOR is empty, but it still exists and can be used further.
    EXPECT_TRUE(b.IsValid());
}

TEST(RegionCreate, RectanglesAreNormalisedAndEmptyOnesStayValid)
{
    Region reversed = RectRgn(60, 40, 50, 30);
    EXPECT_EQ(reversed.Rects(), (Rects{{50, 30, 60, 40}}));
    EXPECT_EQ(reversed.Complexity(), SIMPLEREGION);

    RECT box{1, 2, 3, 4};
    // One has no width, the other no height; both are regions without pixels, not failures.
    for (Region empty : {RectRgn(5, 5, 5, 20), RectRgn(0, 7, 10, 7)}) {
        EXPECT_TRUE(empty.IsValid());
        EXPECT_EQ(empty.Complexity(), NULLREGION);
        EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);
        // The box held 1,2,3,4 before, so GetRgnBox must have written zeros for the empty region.
        EXPECT_EQ(box, RECT{});
    }
    Region none;
    EXPECT_EQ(none.Complexity(), ERROR);
    EXPECT_EQ(none.GetRgnBox(&box), ERROR);
    EXPECT_EQ(none.OffsetRgn(1, 1), ERROR);
}

TEST(RegionPolygon, EdgesAndFillModes)
{
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Region rgn;
    ASSERT_TRUE(rgn.CreatePolygonRgn(square, 4, ALTERNATE));
    const Region rect = RectRgn(0, 0, 10, 10);
    EXPECT_TRUE(rgn.EqualRgn(&rect));

    const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    ASSERT_TRUE(rgn.CreatePolygonRgn(triangle, 3, WINDING));
    // Every row has a different width, so no two bands merge and there are eight rectangles. Row y
    // ends at 8 - y, where the slope crosses the top of the row: row 0 holds 8 pixels and row 7
    // holds one.
    ASSERT_EQ(rgn.Rects().size(), 8u);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(rgn.Rects()[y], (RECT{0, y, 8 - y, y + 1}));

    // The corners are visited so that the outline crosses itself and goes round the centre twice.
    // Winding fills the centre because 2 is not zero, alternate leaves it out because 2 is even.
    // The point 50,10 lies in a tip, enclosed once, and is filled.
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    Region winding, alternate;
    ASSERT_TRUE(winding.CreatePolygonRgn(star, 5, WINDING));
    ASSERT_TRUE(alternate.CreatePolygonRgn(star, 5, ALTERNATE));
    EXPECT_TRUE(winding.PtInRegion(50, 50));
    EXPECT_FALSE(alternate.PtInRegion(50, 50));
    EXPECT_TRUE(alternate.PtInRegion(50, 10));
    EXPECT_TRUE(Canonical(winding));
    EXPECT_TRUE(Canonical(alternate));
}

TEST(RegionPolygon, SeveralPolygonsShareOneFillRule)
{
    // Outer square clockwise; inner square once the same way, once reversed.
    const POINT same[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const POINT reversed[] = {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {10, 10}, {10, 20}, {20, 20}, {20, 10}};
    const POINT apart[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {40, 40}, {50, 40}, {50, 50}, {40, 50}};
    const INT counts[] = {4, 4};
    const Region full = RectRgn(0, 0, 30, 30);
    const Region hole = Combined(full, RectRgn(10, 10, 20, 20), RGN_DIFF);
    const Region two = Combined(RectRgn(0, 0, 10, 10), RectRgn(40, 40, 50, 50), RGN_OR);
    // The inner square decides the result. Walked the same way as the outer one it is wound 1 + 1
    // = 2 times, which winding fills; reversed it is 1 - 1 = 0, a hole. Alternate counts crossings
    // only, so it makes a hole of the first one too. Squares that lie apart are filled under both
    // rules.
    struct Case {
        const POINT *points;
        int mode;
        const Region *want;
    } cases[] = {
        {same, ALTERNATE, &hole}, {same, WINDING, &full}, {reversed, WINDING, &hole},
        {apart, ALTERNATE, &two}, {apart, WINDING, &two},
    };
    for (const Case &k : cases) {
        Region rgn;
        ASSERT_TRUE(rgn.CreatePolyPolygonRgn(k.points, counts, 2, k.mode));
        EXPECT_TRUE(rgn.EqualRgn(k.want)) << "case " << (&k - cases);
    }
}

// Under odd-even filling several polygons give the XOR of their own
// regions, wherever the connecting edges between them run.
TEST(RegionPolygon, AlternateFillOfSeveralIsTheirXor)
{
    const POINT points[] = {{60, 5}, {95, 70}, {3, 40},                      // triangle
                            {50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90},  // pentagram
                            {30, 30}, {30, 60}, {70, 60}, {70, 30},          // square
                            {0, 99}, {99, 98}};                              // flat sliver
    // The counts cut the one point array into consecutive polygons: 3 + 5 + 4 + 2 = 14 points. The
    // last has two points and encloses nothing, so it must not disturb the others.
    const INT counts[] = {3, 5, 4, 2};
    Region joined;
    ASSERT_TRUE(joined.CreatePolyPolygonRgn(points, counts, 4, ALTERNATE));
    // Starts as a valid empty region, the neutral operand for XOR; a region never created would
    // make CombineRgn fail.
    Region xored = RectRgn(0, 0, 0, 0), one;
    const POINT *p = points;
    for (INT n : counts) {
        ASSERT_TRUE(one.CreatePolygonRgn(p, n, ALTERNATE));
        xored.CombineRgn(&xored, &one, RGN_XOR);
        p += n;
    }
    EXPECT_TRUE(joined.EqualRgn(&xored));
    EXPECT_TRUE(Canonical(joined));
}

TEST(RegionPolygon, BadArgumentsFail)
{
    const POINT pts[] = {{0, 0}, {10, 0}, {10, 10}};
    const INT badCounts[] = {3, 1};
    Region rgn = RectRgn(0, 0, 1, 1);
    EXPECT_FALSE(rgn.CreatePolygonRgn(pts, 3, 0));
    EXPECT_FALSE(rgn.CreatePolygonRgn(pts, 1, WINDING));
    EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 3, WINDING));
    EXPECT_FALSE(rgn.CreatePolyPolygonRgn(pts, badCounts, 2, WINDING));
    // The failed calls leave the region it had before, so a caller keeps a usable shape.
    EXPECT_EQ(rgn.Rects(), (Rects{{0, 0, 1, 1}}));
    // Two points enclose nothing but still make a region.
    EXPECT_TRUE(rgn.CreatePolygonRgn(pts, 2, ALTERNATE));
    // The call succeeds with an empty region, unlike the single point above, which is refused.
    EXPECT_EQ(rgn.Complexity(), NULLREGION);
}

TEST(RegionEllipse, KnownRowsOfASmallCircle)
{
    Region rgn;
    ASSERT_TRUE(rgn.CreateEllipticRgn(0, 0, 10, 10));
    // Row 0 has its centre 4.5 above the middle, where a circle of radius 5 is 2.18 wide to each
    // side. The pixel centres within that are 3.5 to 6.5, so the row runs from 3 to 7. The lower
    // rows mirror the upper ones.
    EXPECT_EQ(rgn.Rects(), (Rects{{3, 0, 7, 1}, {1, 1, 9, 3}, {0, 3, 10, 7}, {1, 7, 9, 9}, {3, 9, 7, 10}}));
}

// Each pixel whose centre is clearly inside the inscribed ellipse belongs to
// the region, each one clearly outside does not; the pixel set mirrors about
// both axes of the box.
TEST(RegionEllipse, SymmetricAndCoversTheInscribedEllipse)
{
    const RECT boxes[] = {{0, 0, 10, 10}, {0, 0, 1, 1}, {0, 0, 2, 2}, {-7, 3, 14, 12}, {0, 0, 40, 6},
                          {5, 5, 8, 60}, {100, 50, 20, 10}, {0, 0, 97, 131}};
    for (const RECT &b : boxes) {
        Region rgn;
        ASSERT_TRUE(rgn.CreateEllipticRgnIndirect(&b));
        EXPECT_TRUE(Canonical(rgn));
        // One box has its corners reversed, so they are put in order before the reference ellipse
        // is computed.
        const int l = std::min(b.left, b.right), r = std::max(b.left, b.right);
        const int t = std::min(b.top, b.bottom), bt = std::max(b.top, b.bottom);
        const double cx = (l + r) / 2.0, cy = (t + bt) / 2.0, ax = (r - l) / 2.0, ay = (bt - t) / 2.0;
        const Pixels px = PixelsOf(rgn);
        // The scan goes one pixel past the box on every side, to catch ink outside it.
        for (int y = t - 1; y <= bt; ++y)
            for (int x = l - 1; x <= r; ++x) {
                // Pixel centres lie half a unit in. Distances are scaled by the half axes, so the
                // outline is where e equals 1; the band from 0.999 to 1.001 is left open to
                // rounding.
                double dx = (x + 0.5 - cx) / ax, dy = (y + 0.5 - cy) / ay, e = dx * dx + dy * dy;
                bool in = px.count({x, y}) > 0;
                if (e < 0.999) {
                    EXPECT_TRUE(in) << x << "," << y << " of " << ::testing::PrintToString(b);
                } else if (e > 1.001) {
                    EXPECT_FALSE(in) << x << "," << y << " of " << ::testing::PrintToString(b);
                }
                // The mirror of column x is l + r - 1 - x, because the right edge is exclusive: in
                // a box from 0 to 10, column 0 pairs with column 9.
                EXPECT_EQ(in, px.count({l + r - 1 - x, y}) > 0) << x << "," << y;
                EXPECT_EQ(in, px.count({x, t + bt - 1 - y}) > 0) << x << "," << y;
            }
    }
}

TEST(RegionRoundRect, DegenerateCornersAndEllipseCorners)
{
    Region round, ellipse, rect = RectRgn(0, 0, 40, 30);
    ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 40, 30));
    // Corner ellipses as large as the box or larger are held to its size, which leaves the plain
    // ellipse.
    for (auto [w, h] : {std::pair{40, 30}, {100, 30}, {40, 31}, {500, 500}}) {
        ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 40, 30, w, h));
        EXPECT_TRUE(round.EqualRgn(&ellipse)) << w << "x" << h;
    }
    for (auto [w, h] : {std::pair{0, 0}, {0, 10}, {10, 0}}) {
        // A corner without width or height rounds nothing, so the full rectangle comes out. The
        // box is given with its corners reversed and must be put in order here as well.
        ASSERT_TRUE(round.CreateRoundRectRgn(40, 30, 0, 0, w, h));
        EXPECT_TRUE(round.EqualRgn(&rect)) << w << "x" << h;
    }

    // Each corner of a rounded rectangle holds the matching quarter of the
    // corner ellipse; between the corners the edges are straight.
    for (auto [w, h] : {std::pair{10, 8}, {7, 9}, {1, 1}}) {
        ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 40, 30, w, h));
        ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, w, h));
        const Pixels px = PixelsOf(round), corner = PixelsOf(ellipse);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                // Fold the pixel into the top-left corner of the box.
                int fx = std::min(x, 39 - x), fy = std::min(y, 29 - y);
                // The corner quarter covers w / 2 columns and h / 2 rows, and beyond either every
                // pixel is inside. For 10x8, column 37 folds to 2, less than 5, so in the first
                // four rows the corner ellipse decides. For 1x1 both halves are 0 and nothing is
                // cut off.
                bool want = fx >= w / 2 || fy >= h / 2 || corner.count({fx, fy}) > 0;
                EXPECT_EQ(px.count({x, y}) > 0, want) << w << "x" << h << " at " << x << "," << y;
            }
        EXPECT_TRUE(Canonical(round));
    }
}

// Made within a window, a region is the whole one cut to the window; a
// figure far larger than the window holds no more bands than the window has rows.
TEST(RegionRoundRect, WithinAWindowOnlyItsPartIsMade)
{
    // The windows lie inside the figure, over its left side, over its top right corner, and wholly
    // apart from it. In the last case the call must still succeed, with an empty region equal to
    // the empty cut.
    const RECT windows[] = {{10, 5, 30, 25}, {-50, -50, 15, 200}, {35, 0, 80, 10}, {100, 100, 120, 120}};
    for (const RECT &window : windows) {
        Region whole, cut, part, box = RectRgn(window.left, window.top, window.right, window.bottom);
        whole.CreateRoundRectRgn(0, 0, 40, 30, 12, 9);
        cut.CombineRgn(&whole, &box, RGN_AND);
        ASSERT_TRUE(part.CreateRoundRectRgn(0, 0, 40, 30, 12, 9, window));
        EXPECT_TRUE(part.EqualRgn(&cut)) << window.left << "," << window.top;
        whole.CreateEllipticRgn(0, 0, 40, 30);
        cut.CombineRgn(&whole, &box, RGN_AND);
        ASSERT_TRUE(part.CreateEllipticRgn(0, 0, 40, 30, window));
        EXPECT_TRUE(part.EqualRgn(&cut)) << window.left << "," << window.top;
    }
    Region huge;
    // The box is 2000000000 units on a side, so work done row by row over the whole figure would
    // be far too much. The window lies deep inside the ellipse, hence the bounds equal to the
    // window.
    ASSERT_TRUE(huge.CreateEllipticRgn(-1000000000, -1000000000, 1000000000, 1000000000, RECT{0, 0, 300, 200}));
    EXPECT_LE(huge.Rects().size(), 200u);
    RECT bounds{};
    huge.GetRgnBox(&bounds);
    EXPECT_EQ(bounds, (RECT{0, 0, 300, 200}));
}

// The same for polygons, in both fill rules: the cut keeps the fill of every
// point inside the window (slopes of 1 cross the windows at whole units).
TEST(RegionPolygon, WithinAWindowOnlyItsPartIsMade)
{
    const std::vector<POINT> polygons[] = {
        {{0, 0}, {40, 40}, {40, 0}, {0, 40}},                                          // a bow tie
        {{20, 0}, {40, 20}, {20, 40}, {0, 20}, {20, 0}, {40, 20}, {20, 40}, {0, 20}},  // a diamond walked twice
        {{0, 0}, {30, 0}, {30, 30}, {10, 30}, {10, 10}, {20, 10}, {20, 40}, {0, 40}}, // crossing itself
    };
    const RECT windows[] = {{10, 5, 30, 25}, {-50, -50, 15, 200}, {35, 0, 80, 10}, {100, 100, 120, 120}};
    for (const auto &polygon : polygons)
        for (int fill : {ALTERNATE, WINDING})
            for (const RECT &window : windows) {
                Region whole, cut, part, box = RectRgn(window.left, window.top, window.right, window.bottom);
                ASSERT_TRUE(whole.CreatePolygonRgn(polygon.data(), int(polygon.size()), fill));
                cut.CombineRgn(&whole, &box, RGN_AND);
                ASSERT_TRUE(part.CreatePolygonRgn(polygon.data(), int(polygon.size()), fill, window));
                EXPECT_TRUE(part.EqualRgn(&cut)) << polygon.size() << " points, fill " << fill << ", window "
                                                 << window.left << "," << window.top;
            }
    // At the height of the window the sides of this triangle are about 500000000 units away to the
    // left and right, so the window is filled from edge to edge.
    const POINT huge[] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
    Region far;
    ASSERT_TRUE(far.CreatePolygonRgn(huge, 3, WINDING, RECT{0, 0, 300, 200}));
    RECT bounds{};
    far.GetRgnBox(&bounds);
    EXPECT_EQ(bounds, (RECT{0, 0, 300, 200}));
}

TEST(RegionQueries, OffsetBoxPointsAndRectangles)
{
    Region rgn = Combined(RectRgn(0, 0, 10, 10), RectRgn(5, 5, 15, 15), RGN_OR);
    // Moved by 100 and -5, the three bands become {100,-5,110,0}, {100,0,115,5} and
    // {105,5,115,10}. The probes below test both sides of their edges, where right and bottom are
    // exclusive.
    EXPECT_EQ(OffsetRgn(&rgn, 100, -5), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(&rgn, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{100, -5, 115, 10}));

    struct Probe { int x, y; BOOL in; } probes[] = {
        {100, -5, TRUE}, {109, -1, TRUE}, {110, -1, FALSE}, {114, 9, TRUE}, {115, 9, FALSE},
        {114, 10, FALSE}, {100, 9, FALSE}, {99, 0, FALSE},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(PtInRegion(&rgn, p.x, p.y), p.in) << p.x << "," << p.y;

    const RECT hit{120, 0, 112, 3}, corner{100, 5, 105, 10}, edge{115, 0, 120, 10};
    // The first rectangle has its left and right swapped and still hits the middle band. The
    // second fills exactly the notch at the bottom left, inside the bounding box but outside the
    // region. The third only touches the exclusive right edge at 115.
    EXPECT_TRUE(rgn.RectInRegion(&hit));
    EXPECT_FALSE(rgn.RectInRegion(&corner));
    EXPECT_FALSE(rgn.RectInRegion(&edge));

    Region same = Combined(RectRgn(100, -5, 110, 5), RectRgn(105, 0, 115, 10), RGN_OR);
    EXPECT_TRUE(EqualRgn(&rgn, &same));
    same.OffsetRgn(1, 0);
    EXPECT_FALSE(EqualRgn(&rgn, &same));
    Region invalid;
    // A region that was never created equals nothing, not even itself.
    EXPECT_FALSE(EqualRgn(&invalid, &invalid));
}

TEST(RegionData, HeaderAndRectanglesAsLaidOut)
{
    const Region rgn = Combined(RectRgn(0, 0, 10, 10), RectRgn(5, 5, 15, 15), RGN_XOR);
    // Without a buffer the call returns the size needed: a header of 32 bytes and 16 for each of
    // the four rectangles, 96 in all.
    EXPECT_EQ(rgn.GetRegionData(0, nullptr), 32u + 16u * 4);
    std::vector<char> buf(32 + 16 * 4, '\x55');
    auto *data = reinterpret_cast<RGNDATA *>(buf.data());
    // A buffer one rectangle too short gives 0 and stays untouched, which the filler byte shows.
    EXPECT_EQ(rgn.GetRegionData(32 + 16 * 3, data), 0u);
    EXPECT_EQ(buf[0], '\x55');
    ASSERT_EQ(rgn.GetRegionData(static_cast<DWORD>(buf.size()), data), buf.size());

    // The header holds its own size, the type, the number of rectangles, their size in bytes and
    // the bounding box 0,0,15,15. The rectangles follow in band order, each as left, top, right,
    // bottom.
    const int32_t want[] = {32, 1, 4, 64, 0, 0, 15, 15, 0, 0, 10, 5, 0, 5, 5, 10, 10, 5, 15, 10, 5, 10, 15, 15};
    ASSERT_EQ(sizeof want, buf.size());
    EXPECT_EQ(std::memcmp(buf.data(), want, sizeof want), 0);

    Region empty = RectRgn(0, 0, 0, 0);
    EXPECT_EQ(empty.GetRegionData(0, nullptr), 32u);
    // A region never created gives 0, while an empty one still has its header of 32 bytes.
    EXPECT_EQ(Region().GetRegionData(0, nullptr), 0u);
}

TEST(RegionSetRects, BandedInputIsCoalescedOtherInputJoined)
{
    Region rgn;
    // The first two rectangles touch at column 5 and join to 0 to 9, which then merges with the
    // equal span below. The last two stay apart, as column 3 lies between them.
    rgn.SetRects({{0, 0, 5, 2}, {5, 0, 9, 2}, {0, 2, 9, 4}, {0, 4, 3, 6}, {4, 4, 8, 6}});
    EXPECT_EQ(rgn.Rects(), (Rects{{0, 0, 9, 4}, {0, 4, 3, 6}, {4, 4, 8, 6}}));
    // Unsorted and overlapping input becomes the union of its rectangles. The third one has no
    // width and adds nothing.
    rgn.SetRects({{5, 5, 15, 15}, {0, 0, 10, 10}, {3, 3, 3, 9}});
    EXPECT_EQ(rgn.Rects(), (Rects{{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}));
    rgn.SetRects({});
    EXPECT_EQ(rgn.Complexity(), NULLREGION);
}

TEST(RegionFrame, BorderOfGivenWidthAndHeight)
{
    EXPECT_EQ(FrameRegion(RectRgn(0, 0, 10, 10), 1, 1).Rects(),
              (Rects{{0, 0, 10, 1}, {0, 1, 1, 9}, {9, 1, 10, 9}, {0, 9, 10, 10}}));
    // The first number is the thickness of the vertical sides in columns, the second that of the
    // horizontal ones in rows.
    EXPECT_EQ(FrameRegion(RectRgn(0, 0, 10, 10), 3, 2).Rects(),
              (Rects{{0, 0, 10, 2}, {0, 2, 3, 8}, {7, 2, 10, 8}, {0, 8, 10, 10}}));
    const Region small = RectRgn(0, 0, 4, 4);
    // Borders of 2 from opposite sides meet in a square of 4, so the frame is the whole region.
    EXPECT_TRUE(FrameRegion(small, 2, 2).EqualRgn(&small));
    EXPECT_FALSE(FrameRegion(Region(), 1, 1).IsValid());
}

// A pixel of the region is in the frame exactly when some pixel within w
// columns or h rows of it lies outside the region: checked on shapes with
// slopes and on a ring whose hole is one pixel wide.
TEST(RegionFrame, MatchesTheDistanceRuleOnCurvesAndNarrowGaps)
{
    const Region ellipse = EllipseRgn(0, 0, 31, 17);
    // The hole is column 9 in rows 3 to 8. Shifting the region sideways by 2 or more can step
    // right over so narrow a gap, so the ring shows whether every distance up to w is taken into
    // account.
    const Region ring = Combined(RectRgn(0, 0, 20, 12), RectRgn(9, 3, 10, 9), RGN_DIFF);
    for (const Region *rgn : {&ellipse, &ring})
        for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {2, 5}}) {
            const Region frame = FrameRegion(*rgn, w, h);
            EXPECT_TRUE(Canonical(frame));
            const Pixels px = PixelsOf(*rgn), framed = PixelsOf(frame);
            for (auto [x, y] : px) {
                bool nearOutside = false;
                // Distances run along the row and along the column only, so an outside pixel
                // reached diagonally does not count. The step k = 0 is the pixel itself, which is
                // inside and changes nothing.
                for (int k = -w; k <= w; ++k)
                    nearOutside |= !px.count({x + k, y});
                for (int k = -h; k <= h; ++k)
                    nearOutside |= !px.count({x, y + k});
                EXPECT_EQ(framed.count({x, y}) > 0, nearOutside) << w << "x" << h << " at " << x << "," << y;
            }
            // The loop above looks only at pixels of the region, so the size of the frame is
            // bounded separately.
            EXPECT_LE(framed.size(), px.size());
        }
}
