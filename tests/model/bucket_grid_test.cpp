/*
 * Checks the grid that a box list uses to find the boxes a line runs into. Boxes are placed and
 * added first, then the grid is built from the list, and only then are LineHitsBoxes and
 * AvoidBoxes asked. The answers are compared with hand-computed cases and with a plain scan over
 * all boxes. Hidden boxes and the two boxes a line connects do not count as obstacles.
 */
#include "model/box_list.h"
#include "model/point_list.h"
#include "platform/win_math.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// The rectangle is set before the box joins the list, and the grid has to be built after the last
// call.
BOX *AddBoxAt(BOX_LIST &list, int left, int top, int right, int bottom)
{
    auto *box = new BOX;
    SetItemRect(box, {left, top, right, bottom});
    list.AddTail(box);
    return box;
}

TEST(BucketGrid, CellsAndSize)
{
    BOX_LIST list;
    AddBoxAt(list, 350, 10, 450, 60);
    AddBoxAt(list, 701, 500, 799, 900);
    list.grid.Build(list);
    EXPECT_EQ(list.grid.GetColumnCount(), 3); // rightmost edge 799
    EXPECT_EQ(list.grid.GetRowCount(), 4);    // bottom 900
    // Arguments are row, then column, and the result holds list positions. Box 0 reaches from x
    // 350 to 450 and falls into columns 0 and 1 of row 0; box 1 reaches from y 500 to 900 and
    // falls into rows 1 and 2 of column 1.
    EXPECT_EQ(list.grid.CellBoxes(0, 0), std::vector<int>{0});
    EXPECT_EQ(list.grid.CellBoxes(0, 1), std::vector<int>{0});
    EXPECT_EQ(list.grid.CellBoxes(1, 1), std::vector<int>{1});
    EXPECT_EQ(list.grid.CellBoxes(2, 1), std::vector<int>{1});
    EXPECT_TRUE(list.grid.CellBoxes(0, 2).empty());
    // A cell outside the grid reads as empty.
    EXPECT_TRUE(list.grid.CellBoxes(9, 9).empty());

    BOX_LIST empty;
    empty.grid.Build(empty);
    POINT_LIST route;
    route.AddPoint(1, 1);
    route.AddPoint(500, 500);
    EXPECT_FALSE(empty.LineHitsBoxes(&route, nullptr, nullptr));
}

// The line at y 100 runs straight through the box, yet a start at x 0 gives no hit. Moving that
// one point to x 1 is enough to get it.
TEST(BucketGrid, SegmentsAtOrBelowZeroNeverHit)
{
    BOX_LIST list;
    AddBoxAt(list, 100, 50, 300, 150);
    list.grid.Build(list);
    POINT_LIST route;
    route.AddPoint(0, 100);
    route.AddPoint(500, 100);
    EXPECT_FALSE(list.LineHitsBoxes(&route, nullptr, nullptr));
    route.Head()->x = 1;
    EXPECT_TRUE(list.LineHitsBoxes(&route, nullptr, nullptr));
    // A hit is also recorded on the route itself, so the query changes its argument.
    EXPECT_TRUE(route.flags & POINT_LIST::CROSSES_BOX);
}

// The brute-force answers the grid must give.
struct Scan {
    static bool Candidate(const BOX *box, const BOX *from, const BOX *to)
    {
        // A line starts and ends inside the boxes it connects, so these would otherwise be hit
        // nearly every time.
        return box != from && box != to && box->attributes.IsVisible();
    }
    static bool Hits(BOX_LIST &list, POINT p1, POINT p2, const BOX *from, const BOX *to)
    {
        // Repeats the grid's rule for coordinates at or below zero. The random points start at
        // -50, so without it the two answers would differ.
        if (p1.x <= 0 || p1.y <= 0 || p2.x <= 0 || p2.y <= 0)
            return false;
        for (const BOX *box : list.Boxes())
            if (Candidate(box, from, to) && box->IntersectsSegment(p1, p2))
                return true;
        return false;
    }
};

TEST(BucketGrid, AgreesWithABruteForceScanOnRandomBoxes)
{
    // The fixed seed gives the same boxes and segments on each run, so a reported segment number
    // can be found again.
    std::mt19937 random(7);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    BOX_LIST list;
    for (int i = 0; i < 300; ++i) {
        const int x = between(-200, 3000), y = between(-200, 3000);
        BOX *box = AddBoxAt(list, x, y, x + between(1, 120), y + between(1, 60));
        box->attributes.SetVisible(between(0, 9) != 0);
    }
    list.grid.Build(list);
    const std::span<BOX *const> boxes = list.Boxes();
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        POINT p1{between(-50, 3300), between(-50, 3300)};
        POINT p2 = p1;
        (between(0, 1) ? p2.x : p2.y) = between(-50, 3300); // routes are right-angled
        // About one segment in four is replaced by one with a free end point, so slanted lines are
        // covered too.
        if (between(0, 3) == 0)
            p2 = {between(-50, 3300), between(-50, 3300)};
        const BOX *from = boxes[size_t(between(0, 299))];
        const BOX *to = between(0, 1) ? boxes[size_t(between(0, 299))] : nullptr;
        POINT_LIST route;
        route.AddPoint(p1.x, p1.y);
        route.AddPoint(p2.x, p2.y);
        const bool expected = Scan::Hits(list, p1, p2, from, to);
        ASSERT_EQ(list.LineHitsBoxes(&route, from, to), expected) << "segment " << i;
        hits += expected;
    }
    // If nearly all answers were the same, a grid that gave one constant answer would almost pass;
    // these bounds rule that out.
    EXPECT_GT(hits, 500) << "too few crossings to tell";
    EXPECT_LT(hits, 2500) << "too few misses to tell";
}

TEST(BucketGrid, GrowsARectangleByTheBoxesInTheWay)
{
    BOX_LIST list;
    BOX *from = AddBoxAt(list, 100, 100, 200, 150);
    BOX *to = AddBoxAt(list, 900, 100, 1000, 150);
    AddBoxAt(list, 400, 80, 500, 160);      // in the way
    AddBoxAt(list, 600, 110, 700, 130);     // in the way, across a cell border
    AddBoxAt(list, 400, 300, 500, 400);     // beside the way
    BOX *hidden = AddBoxAt(list, 750, 100, 800, 200);
    hidden->attributes.SetVisible(false);
    list.grid.Build(list);

    RECT rect{};
    // The union of the two boxes in the way is 400, 80 to 700, 160. The zero rectangle counts as
    // empty, otherwise left and top would stay 0.
    EXPECT_TRUE(list.AvoidBoxes({150, 125}, {950, 125}, rect, from, to));
    EXPECT_EQ(rect.left, 400);
    EXPECT_EQ(rect.top, 80);
    EXPECT_EQ(rect.right, 700);
    EXPECT_EQ(rect.bottom, 160);
    // The result tells whether the rectangle grew, so a caller can repeat the call until it
    // returns false.
    EXPECT_FALSE(list.AvoidBoxes({150, 125}, {950, 125}, rect, from, to)) << "nothing new";

    // Without the end boxes given, the segment's ends lie inside them.
    RECT all{};
    list.AvoidBoxes({150, 125}, {950, 125}, all, nullptr, nullptr);
    EXPECT_EQ(all.left, 100);
    EXPECT_EQ(all.right, 1000);
    RECT none{};
    // The rule for coordinates at or below zero holds here as well.
    EXPECT_FALSE(list.AvoidBoxes({0, 125}, {950, 125}, none, from, to));
}

TEST(BucketGrid, AbsurdCoordinatesDoNotAskForAHugeGrid)
{
    BOX_LIST list;
    AddBoxAt(list, 100, 100, 200, 200);
    BOX *far = AddBoxAt(list, 2000000000, 2000000000, 2000000100, 2000000100);
    AddBoxAt(list, 10, 10, 1000000000, 20);
    list.grid.Build(list);
    // The product is taken in 64 bits so that it cannot overflow. The limit is about four million
    // cells, however far out a box lies.
    EXPECT_LE(int64_t(list.grid.GetColumnCount()) * list.grid.GetRowCount(), int64_t(1) << 22);
    POINT_LIST route;
    route.AddPoint(2000000050, 1);
    route.AddPoint(2000000050, 2000000050);
    // Limiting the grid must not lose the distant box. With that box excluded in the next check
    // nothing is hit, as the wide one ends at x 1000000000.
    EXPECT_TRUE(list.LineHitsBoxes(&route, nullptr, nullptr));
    EXPECT_FALSE(list.LineHitsBoxes(&route, far, nullptr));
}

TEST(BucketGrid, StaleEntriesAfterDeletionsAreSkipped)
{
    BOX_LIST list;
    AddBoxAt(list, 100, 100, 200, 200);
    BOX *last = AddBoxAt(list, 300, 100, 400, 200);
    list.grid.Build(list);
    // The grid is not built again, so its cells may still hold position 1 while the list has one
    // box left. The line at x 350 would have crossed the deleted box.
    delete last;
    POINT_LIST route;
    route.AddPoint(350, 50);
    route.AddPoint(350, 250);
    EXPECT_FALSE(list.LineHitsBoxes(&route, nullptr, nullptr));
}

} // namespace
