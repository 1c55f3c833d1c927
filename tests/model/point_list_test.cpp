/*
 * Checks the clean-ups, offsetting, length comparison and clearing of a point list. A table gives
 * each in-place operation with its input and expected points; one loop fills a fresh list, runs
 * the operation and reads the result back through the list's own elements. The other tests build
 * their lists with the same helpers and also look at the crossing flag, which decides between two
 * routes before length does.
 */
#include "model/point_list.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

using Points = std::vector<POINT>;

// Appends without clearing, so points already in the list stay in front.
void Fill(POINT_LIST &list, const Points &points)
{
    for (const POINT &p : points)
        list.AddPoint(p.x, p.y);
}

Points PointsOf(const POINT_LIST &list)
{
    Points points;
    for (const ROUTE_POINT *p : Elements<ROUTE_POINT>(list))
        points.push_back({p->x, p->y});
    return points;
}

struct Case {
    const char *what;
    Points in;
    std::function<void(POINT_LIST &)> op;
    Points out;
};

// Only neighbours count as repeats, so the second (5, 5) after (5, 9) survives. With simplify, the
// leading origin is gone before collinear points are judged; otherwise (0, 0), (10, 0), (10, 20)
// would keep its corner.
const Case cases[] = {
    {"RemoveDuplicates drops a leading origin and repeats", {{0, 0}, {5, 5}, {5, 5}, {5, 9}, {5, 9}, {5, 5}},
     [](POINT_LIST &l) { l.RemoveDuplicates(false); }, {{5, 5}, {5, 9}, {5, 5}}},
    {"RemoveDuplicates with simplify also drops collinear points", {{0, 0}, {10, 0}, {10, 0}, {10, 5}, {10, 8}, {10, 20}},
     [](POINT_LIST &l) { l.RemoveDuplicates(true); }, {{10, 0}, {10, 20}}},
    {"RemoveRepeatedPoints keeps a leading origin", {{0, 0}, {0, 0}, {3, 0}, {3, 0}},
     [](POINT_LIST &l) { l.RemoveRepeatedPoints(); }, {{0, 0}, {3, 0}}},
    {"RemoveCollinear on two straight legs", {{10, 10}, {10, 50}, {10, 90}, {60, 90}, {110, 90}},
     [](POINT_LIST &l) { l.RemoveCollinear(); }, {{10, 10}, {10, 90}, {110, 90}}},
    {"RemoveCollinear on one long leg", {{0, 40}, {0, 30}, {0, 20}, {0, 10}},
     [](POINT_LIST &l) { l.RemoveCollinear(); }, {{0, 40}, {0, 10}}},
    {"RemoveCollinear keeps a turning back", {{0, 0}, {0, 10}, {0, 5}, {7, 5}, {3, 5}},
     [](POINT_LIST &l) { l.RemoveCollinear(); }, {{0, 0}, {0, 10}, {0, 5}, {7, 5}, {3, 5}}},
    {"RemoveCollinear needs three points", {{0, 0}, {0, 0}},
     [](POINT_LIST &l) { l.RemoveCollinear(); }, {{0, 0}, {0, 0}}},
    {"OffsetAll", {{1, 2}, {3, 4}}, [](POINT_LIST &l) { l.OffsetAll(10, -1); }, {{11, 1}, {13, 3}}},
};

TEST(PointList, CleanUpsAndOffsets)
{
    for (const Case &k : cases) {
        POINT_LIST list;
        Fill(list, k.in);
        k.op(list);
        EXPECT_EQ(PointsOf(list), k.out) << k.what;
        // The count is checked apart from the walk, since removals must keep both in step.
        EXPECT_EQ(list.GetCount(), static_cast<int>(k.out.size())) << k.what;
    }
}

TEST(PointList, LengthAndTheShorterRoute)
{
    POINT_LIST crossing, longFree, shortFree, same;
    Fill(crossing, {{0, 0}, {3, 4}});
    crossing.flags = POINT_LIST::CROSSES_BOX;
    Fill(longFree, {{0, 0}, {0, 10}, {10, 10}});
    Fill(shortFree, {{0, 0}, {6, 8}});
    Fill(same, {{1, 1}, {7, 9}});
    EXPECT_DOUBLE_EQ(crossing.Length(), 5.0);
    EXPECT_DOUBLE_EQ(POINT_LIST().Length(), 0.0);
    EXPECT_EQ(shortFree.CompareLength(longFree), -1);
    EXPECT_EQ(longFree.CompareLength(shortFree), 1);
    EXPECT_EQ(shortFree.CompareLength(same), 0);

    // The crossing route of length 5 loses to the free one of length 20, whichever comes first.
    // Between free routes 10 beats 20, and on a tie the first argument is kept; "same" has other
    // coordinates, so the points show which was taken.
    struct Choice { const POINT_LIST &a, &b; const POINT_LIST &kept; } choices[] = {
        {crossing, longFree, longFree}, {longFree, crossing, longFree},
        {longFree, shortFree, shortFree}, {shortFree, same, shortFree},
    };
    for (const Choice &c : choices) {
        POINT_LIST result;
        result.AddPoint(99, 99); // points already there stay
        result.KeepShorter(c.a, c.b);
        Points want{{99, 99}};
        for (const POINT &p : PointsOf(c.kept))
            want.push_back(p);
        EXPECT_EQ(PointsOf(result), want);
        EXPECT_EQ(result.flags, c.kept.flags);
    }
}

TEST(PointList, RemoveAllResetsTheCrossingFlag)
{
    POINT_LIST list;
    Fill(list, {{1, 1}, {2, 2}});
    list.flags = POINT_LIST::CROSSES_BOX;
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.flags, 0);
    EXPECT_EQ(list.GetIndex(), 0);
}

} // namespace
