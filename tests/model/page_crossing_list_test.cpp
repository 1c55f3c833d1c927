/*
 * Builds small line diagrams, runs the page-crossing builder over them and compares its entries,
 * in order, with values worked out by hand; a second test checks points of a sampled Bezier curve.
 */
#include "model/page_crossing_list.h"
#include "line_fixture.h"
#include <gtest/gtest.h>

namespace {

std::vector<std::vector<int>> Entries(const PAGE_CROSSING_LIST &list)
{
    std::vector<std::vector<int>> entries;
    for (const PAGE_CROSSING &e : list.Entries())
        entries.push_back({e.point.x, e.point.y, e.edge, e.visible});
    return entries;
}

// Pages of 100 by 100: each crossing is noted one unit past the edge.
TEST(PageCrossingList, CrossingsOfEachPageEdge)
{
    kvtest::LineDiagram d({{0, 0}, {0, 0}});
    d.Flow(0, 1, {{50, 50}, {250, 150}});
    CONNECTION_LINE *back = d.Flow(0, 1, {{150, 250}, {150, 150}, {50, 150}});
    // A hidden line is still listed, with its visible value 0, whereas the null-pen line below
    // yields no entry.
    back->attrs.SetVisible(false);
    CONNECTION_LINE *none = d.Flow(0, 1, {{50, 50}, {150, 50}});
    none->attrs.SetPenStyle(PS_NULL);
    // This line also adds no entry, though it passes y = 100 at about x = -3.
    d.model.gotoConnections.AddLine(d.boxes[0], d.boxes[1])->points = {{10, 10}, {-10, 150}};

    PAGE_CROSSING_LIST crossings(&d.model);
    crossings.Build(100, 100);
    EXPECT_EQ(Entries(crossings), (std::vector<std::vector<int>>{
                                      {101, 75, 1, 1}, {150, 101, 3, 1}, {201, 125, 1, 1}, // right, down, right
                                      {150, 199, 2, 0}, {99, 150, 0, 0},                  // up, left; hidden
                                  }));
    // A zero page width must empty the list the previous Build filled.
    crossings.Build(0, 100);
    EXPECT_TRUE(crossings.Entries().empty());
}

TEST(PageCrossingList, CurvesAreSampled)
{
    BEZIER_SAMPLER sampler(std::vector<POINT>{{0, 0}, {0, 90}, {90, 90}, {90, 1}}.data());
    ASSERT_EQ(sampler.Points().size(), 21u);
    // Halfway, y is (3*90 + 3*90 + 1) / 8 = 67.6, expected as 67, so the fraction is dropped.
    EXPECT_EQ(sampler.Points()[10], (POINT{45, 67}));
    EXPECT_EQ(sampler.Points()[20], (POINT{90, 1}));
}

} // namespace
