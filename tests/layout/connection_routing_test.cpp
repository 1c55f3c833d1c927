// Routing of the connection lines: the standard route of each cluster
// kind, lines routed again around the boxes a manual offset brought into
// their way, manual routes kept until their flags are reset, and lines that
// share a track at a box spread apart. Numbers follow the defaults of
// tree_placement_test.cpp: boxes 96 by 48, spacings 23, line spacings 13;
// level 0 spans y 50 to 98, so its bus is at 109, and level n starts at
// 121 + 71 (n - 1).
#include "generated_chart.h"
#include "layout_fixture.h"
#include "model/box_node.h"
#include "model/connection_list.h"
#include "model/sized_item.h"
#include "platform/win_math.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

using Route = std::vector<POINT>;

CONNECTION_LINE *LineBetween(LayoutFixture &f, const char *from, const char *to)
{
    return f.model.flowConnections.Find(f.Box(from), f.Box(to));
}

// The route through the points, each point once where it repeats.
Route Path(Route points)
{
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Every segment runs along an axis, and none crosses a visible box other
// than the line's own two.
::testing::AssertionResult RightAngledAndFree(LayoutFixture &f, const CONNECTION_LINE *line)
{
    const Route &p = line->points;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i].x != p[i + 1].x && p[i].y != p[i + 1].y)
            return ::testing::AssertionFailure() << "segment " << i << " is slanted";
        for (BOX *box : f.model.Boxes())
            if (box != line->GetFromBox() && box != line->GetToBox() && box->IntersectsSegment(p[i], p[i + 1]))
                return ::testing::AssertionFailure() << "segment " << i << " crosses " << box->GetText();
    }
    return ::testing::AssertionSuccess();
}

const char *const TREE = R"(T
  H\
    A
    B
    C
    D
    E)";

TEST(StandardRoutes, EachKindDrawsItsPicture)
{
    struct {
        int kind;
        const char *to;
        Route route;
        POINT bendA;
    } cases[] = {
        // Pairs along a trunk at x 131: into a pair from its side, into the
        // odd last child from above its level.
        {2, "A", {{131, 74}, {131, 109}, {131, 145}, {72, 145}}, {131, 109}},
        {2, "E", {{131, 74}, {131, 109}, {131, 252}, {131, 287}}, {131, 109}},
        // Pairs entered from above: the second pair leaves the trunk above
        // its own level.
        {3, "A", {{131, 74}, {131, 109}, {72, 109}, {72, 145}}, {131, 109}},
        {3, "C", {{131, 74}, {131, 109}, {131, 181}, {72, 181}, {72, 216}}, {131, 109}},
        // A column with the line on its left at x 19.
        {4, "B", {{78, 74}, {78, 109}, {19, 109}, {19, 216}, {78, 216}}, {19, 109}},
        // Staggered: a lower-row child is entered from above its level.
        {1, "B", {{192, 74}, {192, 109}, {132, 109}, {132, 181}, {132, 216}}, {192, 109}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " to " + c.to);
        LayoutFixture f(TREE);
        f.Kind("H\\", c.kind);
        f.Layout();
        const CONNECTION_LINE *line = LineBetween(f, "H\\", c.to);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->points, c.route);
        // Routes through a trunk or down two levels remember their bends.
        EXPECT_TRUE(line->attrs.IsStartFitted());
        EXPECT_EQ(line->bendA, c.bendA);
    }
}

// In every orientation the remembered bends stay points of the line's
// route, so that a later move of a box can route through them.
TEST(StandardRoutes, BendsTurnWithTheOrientation)
{
    for (int orientation : {0, 1, 2, 3}) {
        SCOPED_TRACE(orientation);
        LayoutFixture f(TREE);
        f.Kind("H\\", 2);
        f.model.settings.orientation = orientation;
        f.Layout();
        for (const char *child : {"A", "B", "C", "D", "E"}) {
            const CONNECTION_LINE *line = LineBetween(f, "H\\", child);
            ASSERT_TRUE(line->attrs.IsStartFitted()) << child;
            for (POINT bend : {line->bendA, line->bendB})
                EXPECT_NE(std::find(line->points.begin(), line->points.end(), bend), line->points.end()) << child;
        }
    }
}

// The head sends each branch out of its side and drops onto it from above;
// each branch enters the continuation from above its level.
TEST(StandardRoutes, IfBranchesLeaveTheHeadAtItsSides)
{
    LayoutFixture f(R"(T
  Check?
    (Yes) Ship
    (No) Hold
  Close)");
    f.Layout();
    const BOX *head = f.Box("Check?"), *close = f.Box("Close");
    for (const char *branch : {"(Yes) Ship", "(No) Hold"}) {
        SCOPED_TRACE(branch);
        const BOX *q = f.Box(branch);
        const RECT rp = head->GetRect(), rq = q->GetRect();
        const int side = q->x < head->x ? rp.left - 11 : rp.right + 11;
        EXPECT_EQ(LineBetween(f, "Check?", branch)->points,
                  Path({{head->x, head->y}, {side, head->y}, {q->x, head->y}, {q->x, rq.top - 11}, {q->x, q->y}}));
        const int above = close->GetRect().top - 11;
        EXPECT_EQ(LineBetween(f, branch, "Close")->points,
                  Path({{q->x, q->y}, {q->x, above}, {close->x, above}, {close->x, close->y}}));
    }
}

TEST(StandardRoutes, ALineFromABoxToItselfLoopsOverItsTopLeftCorner)
{
    LayoutFixture f(R"(T
  -L0000
  A
  >L0000
  B)");
    f.Layout();
    ASSERT_EQ(f.model.gotoConnections.GetCount(), 1);
    // A spans x 24 to 120 and y 50 to 98: the loop keeps hs / 2 + 1 away.
    EXPECT_EQ(f.model.gotoConnections.GoTo(0)->points, (Route{{72, 74}, {12, 74}, {12, 38}, {72, 38}, {72, 74}}));
}

// C, moved under A, is reached around A; of the lines that leave H down the
// same track only the moved one moves aside, hl at a time while it stays
// inside H (x 262 to 358).
TEST(Rerouting, ALineGoesAroundTheBoxThatAMoveBroughtIntoItsWay)
{
    LayoutFixture f(TREE);
    f.Layout();
    ASSERT_EQ(f.At("C"), (POINT{310, 145}));
    f.Box("C")->SetManualOffset(-238, 71, 1);
    f.Layout();
    ASSERT_EQ(f.At("C"), (POINT{72, 216}));
    const CONNECTION_LINE *line = LineBetween(f, "H\\", "C");
    EXPECT_TRUE(RightAngledAndFree(f, line));
    // The plain route down from the bus at C's x would cross A.
    EXPECT_TRUE(f.Box("A")->IntersectsSegment({72, 109}, {72, 216}));
    EXPECT_EQ(line->points, (Route{{349, 74}, {349, 109}, {349, 216}, {72, 216}}));
    for (const char *other : {"A", "B", "D", "E"})
        EXPECT_EQ(LineBetween(f, "H\\", other)->points[0], (POINT{310, 74})) << other;
}

// E, moved onto the bus, stands in the way of lines whose own boxes stayed:
// the obstacle test sees E where the move put it.
TEST(Rerouting, LinesWhoseBoxesStayedGoAroundAMovedBox)
{
    LayoutFixture f(TREE);
    f.Layout();
    ASSERT_EQ(f.At("E"), (POINT{548, 145}));
    f.Box("E")->SetManualOffset(-348, -50, 1);
    f.Layout();
    ASSERT_EQ(f.At("E"), (POINT{200, 95}));
    for (const char *to : {"A", "B", "C", "D", "E"})
        EXPECT_TRUE(RightAngledAndFree(f, LineBetween(f, "H\\", to))) << to;
}

// A line with remembered bends whose child alone moved keeps its way down
// to the bus and runs along it to a free way down, past A and C.
TEST(Rerouting, AMovedChildIsReachedAlongTheBus)
{
    LayoutFixture f(TREE);
    f.Kind("H\\", 1);
    f.Layout();
    f.Box("B")->SetManualOffset(-60, 0, 1); // now under A
    f.Layout();
    const CONNECTION_LINE *line = LineBetween(f, "H\\", "B");
    EXPECT_TRUE(RightAngledAndFree(f, line));
    ASSERT_GE(line->points.size(), 4u);
    EXPECT_EQ(line->points[1].y, 109);
    EXPECT_EQ(line->points[2].y, 109);
    // It ends inside B, on B's centre line.
    const RECT b = f.Box("B")->GetBoundingRect();
    EXPECT_TRUE(PtInRect(&b, line->points.back()));
    EXPECT_EQ(line->points.back().y, f.At("B").y);
}

TEST(ManualRoutes, KeptThroughRebuildsUntilTheirFlagsAreReset)
{
    const Route detour{{72, 74}, {200, 74}, {200, 145}, {72, 145}};
    for (int orientation : {0, 3}) {
        SCOPED_TRACE(orientation);
        LayoutFixture f(R"(T
  A
  B
  C)");
        f.Layout();
        CONNECTION_LINE *line = LineBetween(f, "A", "B");
        line->points = detour;
        line->attrs.SetManualRoute(true);
        // B's own move marks the line for the routing pass, which leaves it
        // as the user drew it, its last point moved with B.
        f.Box("B")->SetManualOffset(40, 0, 1);
        f.Layout();
        EXPECT_EQ(line->points, (Route{{72, 74}, {200, 74}, {200, 145}, {112, 145}}));
        EXPECT_TRUE(line->attrs.IsManualRoute());

        // A rebuild, an orientation change or a style preset resets the
        // flags; the next layout routes the line as any other.
        f.model.flowConnections.ResetManualFlag();
        f.model.settings.orientation = orientation;
        f.Layout();
        LayoutFixture plain(R"(T
  A
  B
  C)");
        plain.model.settings.orientation = orientation;
        plain.Box("B")->SetManualOffset(40, 0, 1);
        plain.Layout();
        EXPECT_EQ(line->points, LineBetween(plain, "A", "B")->points);
        EXPECT_NE(line->points, detour);
    }
}

// Three lines entering one box along one track: each moves by the line
// spacing for every other line still on its track, as long as its end stays
// inside the box.
TEST(Separation, LinesSharingATrackAtABoxSpreadApart)
{
    struct {
        bool vertical;
        int halfSize; // of the entered box, across the track
        std::vector<int> moves;
    } cases[] = {
        {true, 48, {26, 13, 0}},
        {false, 48, {26, 13, 0}},
        {true, 20, {13, 13, 0}}, // a second step would leave the box
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.halfSize));
        LayoutFixture f(R"(T
  To
  F1
  F2
  F3)");
        BOX *to = f.Box("To");
        to->x = 400;
        to->y = 400;
        (c.vertical ? to->width : to->height) = c.halfSize;
        CONNECTION_LIST &list = f.model.gotoConnections;
        std::vector<CONNECTION_LINE *> lines;
        for (const char *from : {"F1", "F2", "F3"}) {
            CONNECTION_LINE *line = list.AddLine(f.Box(from), to);
            // Along the track with one step off it, 5 apart at most.
            const int off = int(lines.size()) * 2;
            line->points = c.vertical ? Route{{100, 100}, {400 + off, 100}, {400 + off, 400}}
                                      : Route{{100, 100}, {100, 400 + off}, {400, 400 + off}};
            lines.push_back(line);
        }
        for (CONNECTION_LINE *line : lines)
            line->SeparateEnd();
        for (size_t i = 0; i < lines.size(); ++i) {
            const int off = int(i) * 2 + c.moves[i];
            const Route expected = c.vertical ? Route{{100, 100}, {400 + off, 100}, {400 + off, 400}}
                                              : Route{{100, 100}, {100, 400 + off}, {400, 400 + off}};
            EXPECT_EQ(lines[i]->points, expected) << i;
        }
    }
}

// The first shown flow line that passes through the inside of a shown box
// other than its own two, as text; empty when there is none.
std::string LineThroughABox(LayoutFixture &f)
{
    for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections)) {
        if (!line->attrs.IsVisible())
            continue;
        const Route &p = line->points;
        for (const BOX *box : f.model.Boxes()) {
            if (!box->attributes.IsVisible() || box == line->GetFromBox() || box == line->GetToBox())
                continue;
            RECT inside = box->GetRect();
            InflateRect(&inside, -1, -1);
            for (size_t i = 0; i + 1 < p.size(); ++i)
                if (RectIntersectsSegment(inside, p[i], p[i + 1]))
                    return std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText() +
                           " through " + box->GetText();
        }
    }
    return {};
}

// Marks left on the lines by edits before a rebuild (a shift of boxes marks
// their lines) change no route, and the rebuild leaves no line marked: the
// lines into the box after a construct, which the routing pass tests only
// for a box in their way, go the way they go without the marks.
TEST(Rerouting, MarksLeftBeforeARebuildChangeNoRoute)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        GeneratedChart plain(seed), marked(seed);
        for (GeneratedChart *generated : {&plain, &marked})
            ASSERT_FALSE(generated->chart->Layout());
        marked.chart->model.flowConnections.SetPassMarkAll(true);
        ASSERT_FALSE(plain.chart->Layout());
        ASSERT_FALSE(marked.chart->Layout());
        const auto a = plain.chart->model.flowConnections.Lines(), b = marked.chart->model.flowConnections.Lines();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i]->points, b[i]->points) << "seed " << seed << ", line " << i << "\n" << plain.outline;
            ASSERT_FALSE(b[i]->attrs.HasPassMark()) << "seed " << seed << ", line " << i;
        }
    }
}

// Charts of nested constructs of every kind: no line runs through a box it
// does not join, though the placement leaves some boxes in the way of the
// standard routes (about one chart in thirteen); also when the first box,
// moved up past the top edge alone, takes the whole chart down with it
// after the placement.
TEST(Rerouting, NoLineOfAGeneratedChartRunsThroughABoxItDoesNotJoin)
{
    for (const int firstBoxUp : {0, 300}) {
        for (unsigned seed = 1; seed <= 400; ++seed) {
            GeneratedChart generated(seed);
            if (firstBoxUp)
                generated.chart->model.treeRoot.firstChild->box->SetManualOffset(0, -firstBoxUp, 1);
            ASSERT_FALSE(generated.chart->Layout()) << generated.outline;
            ASSERT_EQ(LineThroughABox(*generated.chart), "")
                << "seed " << seed << ", first box up " << firstBoxUp << "\n" << generated.outline;
        }
    }
}

} // namespace
