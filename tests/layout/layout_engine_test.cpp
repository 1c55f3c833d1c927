// The layout's frame: levels and their vertical placement, the four
// orientations, the size reduction, kept top-level positions and manually
// routed lines. Numbers follow the defaults of tree_placement_test.cpp.
#include "generated_chart.h"
#include "layout_fixture.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/glue_link.h"
#include "platform/win_math.h"
#include <functional>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

std::vector<POINT> PointsOf(const CONNECTION_LINE *line)
{
    return line->points;
}

CONNECTION_LINE *LineBetween(LayoutFixture &f, const char *from, const char *to)
{
    return f.model.flowConnections.Find(f.Box(from), f.Box(to));
}

TEST(LayoutLevels, BoxesHangFromTheirLevelsTopAndTheTallestSetsTheNext)
{
    LayoutFixture f(R"(T
  H\
    A
      A1
    B)");
    f.Box("A")->height = 40;
    f.Layout();
    // Level 1 starts at 121: both top-aligned; level 2 starts 23 below A.
    EXPECT_EQ(f.At("A").y, 161);
    EXPECT_EQ(f.At("B").y, 145);
    EXPECT_EQ(f.At("A1").y, 121 + 80 + 23 + 24);
}

TEST(LayoutLevels, AnAutomaticTitlePushesTheFirstLevelDown)
{
    LayoutFixture f(R"(T
  H)");
    f.Layout();
    EXPECT_EQ(f.At("H").y, 50 + 24);

    auto *title = new DIAGRAM_TITLE("Plan");
    f.model.titles.AddTail(title);
    title->PlaceDefault(); // 50 high at y 30: its bottom is above 67
    f.Layout();
    EXPECT_EQ(f.At("H").y, 67 + 24);
    title->y = 200;
    f.Layout();
    EXPECT_EQ(f.At("H").y, 225 + 24);
    EXPECT_EQ(f.model.settings.firstLevelTop, 225);
    // A title the user placed leaves the stored top alone.
    title->attributes.SetPlacementMode(1);
    title->y = 30;
    f.Layout();
    EXPECT_EQ(f.At("H").y, 225 + 24);
}

TEST(LayoutLevels, TreeBusRunsHalfTheSpacingBelowTheHeadsLevel)
{
    LayoutFixture f(R"(T
  H\
    A
    B
    C)");
    f.Layout();
    // Level 0 ends at 98: the bus is at 98 + 23 / 2.
    EXPECT_EQ(PointsOf(LineBetween(f, "H\\", "A")), (std::vector<POINT>{{191, 74}, {191, 109}, {72, 109}, {72, 145}}));
    EXPECT_EQ(PointsOf(LineBetween(f, "H\\", "B")), (std::vector<POINT>{{191, 74}, {191, 109}, {191, 145}}));
    EXPECT_EQ(PointsOf(LineBetween(f, "H\\", "C")), (std::vector<POINT>{{191, 74}, {191, 109}, {310, 109}, {310, 145}}));
}

const char *const RICH = R"(T
Start
  H\
    &Aide
    A
    B\
      B1
      B2
    C
Other
  O1
  O2)";

std::map<std::string, POINT> LayoutIn(LayoutFixture &f, int orientation)
{
    f.model.settings.orientation = orientation;
    f.Layout();
    return f.Positions();
}

TEST(LayoutOrientation, ChangesAndBackRestoreEveryPosition)
{
    LayoutFixture f(RICH);
    const auto down = LayoutIn(f, 0);
    std::vector<std::vector<POINT>> lines;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
        lines.push_back(line->points);
    const auto across = LayoutIn(f, 3);
    EXPECT_NE(across, down);
    // Left to right: each level becomes a column, so B1 and B2 stand one
    // above the other.
    EXPECT_EQ(across.at("B1").x, across.at("B2").x);
    EXPECT_LT(across.at("B1").y, across.at("B2").y);
    EXPECT_EQ(LayoutIn(f, 0), down);
    size_t i = 0;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
        EXPECT_EQ(line->points, lines[i++]);
    EXPECT_EQ(f.model.settings.lastOrientation, 0);
}

// A fixed-size box is placed by the size it would have had and keeps its
// own size and its saved one after the layout. From top to bottom and from
// bottom to top the boxes stand as they would around a box of its saved
// size (the whole chart moves so that the box's own size fits).
TEST(LayoutOrientation, AFixedSizeBoxIsPlacedByItsSavedSize)
{
    auto shape = [](const std::map<std::string, POINT> &at) {
        std::map<std::string, POINT> relative;
        for (const auto &[text, p] : at)
            relative[text] = {p.x - at.at("Start").x, p.y - at.at("Start").y};
        return relative;
    };
    for (int orientation : {0, 1, 2, 3}) {
        SCOPED_TRACE(orientation);
        LayoutFixture plain(RICH);
        const auto expected = LayoutIn(plain, orientation);
        LayoutFixture f(RICH);
        BOX *a = f.Box("A");
        const SIZE saved{a->width, a->height};
        a->savedHalfSize = saved;
        a->width = 300;
        a->height = 90;
        a->attributes.SetFixedSize(true);
        const auto placed = LayoutIn(f, orientation);
        EXPECT_EQ(a->width, 300);
        EXPECT_EQ(a->height, 90);
        EXPECT_EQ(a->savedHalfSize, saved);
        if (orientation == 0 || orientation == 2) {
            EXPECT_EQ(shape(placed), shape(expected));
        }
    }
}

TEST(LayoutOrientation, RightToLeftAndBottomToTopAreMirrors)
{
    struct {
        int mirrored, plain;
        bool alongX;
    } cases[] = {{1, 3, true}, {2, 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mirrored);
        LayoutFixture f(RICH);
        const auto plain = LayoutIn(f, c.plain);
        const auto mirrored = LayoutIn(f, c.mirrored);
        const POINT first = plain.begin()->second, firstMirrored = mirrored.begin()->second;
        const int sum = c.alongX ? first.x + firstMirrored.x : first.y + firstMirrored.y;
        for (const auto &[text, at] : plain) {
            const POINT m = mirrored.at(text);
            EXPECT_EQ(c.alongX ? at.x + m.x : at.y + m.y, sum) << text;
            EXPECT_EQ(c.alongX ? at.y : at.x, c.alongX ? m.y : m.x) << text;
        }
    }
}

// The default title keeps its room above the chart in every orientation:
// no box or line reaches into the title, and the chart's top stands where
// the first level's top stands from top to bottom. Pages as tall as the
// chart bring the bottom-to-top chart up to the top of its page.
TEST(LayoutOrientation, TheDefaultTitleKeepsItsRoomOnTop)
{
    for (int orientation : {0, 1, 2, 3}) {
        LayoutFixture f(RICH);
        auto *title = new DIAGRAM_TITLE("Plan");
        f.model.titles.AddTail(title);
        title->PlaceDefault();
        f.model.pageBreaks.pageHeight = 400;
        f.model.settings.orientation = orientation;
        f.Layout();
        const RECT room = title->GetBoundingRect();
        RECT chart{32000, 32000, -32000, -32000};
        for (BOX *box : f.model.Boxes()) {
            const RECT r = box->GetRect();
            UnionRect(&chart, &chart, &r);
        }
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
            for (POINT p : line->points)
                chart.top = std::min(chart.top, p.y);
        EXPECT_GE(chart.top, room.bottom) << "orientation " << orientation;
        EXPECT_EQ(chart.top, f.model.settings.firstLevelTop) << "orientation " << orientation;
    }
}

// A box of fixed size is placed as a box of its saved size would be (the
// final normalising takes its own size: the charts agree up to a shift),
// and in every orientation it keeps its own size afterwards.
TEST(LayoutOrientation, AFixedSizeBoxIsPlacedAtItsSavedSize)
{
    const char *const outline = "T\n  A\n    A1\n    A2\n  B";
    for (int orientation : {0, 1, 2, 3}) {
        SCOPED_TRACE(orientation);
        LayoutFixture fixed(outline), plain(outline);
        BOX *box = fixed.Box("A1");
        box->attributes.SetFixedSize(true);
        box->width = 200;
        box->height = 90;
        box->savedHalfSize = {30, 10};
        plain.Box("A1")->width = 30;
        plain.Box("A1")->height = 10;
        for (LayoutFixture *f : {&fixed, &plain}) {
            f->model.settings.orientation = orientation;
            f->Layout();
        }
        auto relative = [](LayoutFixture &f) {
            std::map<std::string, POINT> all = f.Positions();
            const POINT a = f.At("A");
            for (auto &[name, at] : all)
                at = {at.x - a.x, at.y - a.y};
            return all;
        };
        if (orientation == 0 || orientation == 2) {
            EXPECT_EQ(relative(fixed), relative(plain));
        }
        EXPECT_EQ((SIZE{box->width, box->height}), (SIZE{200, 90}));
        EXPECT_EQ(box->savedHalfSize, (SIZE{30, 10}));
    }
}

// A box too wide for the coordinate space, or too tall for its level to
// fit, is halved with every other box until the diagram fits.
TEST(LayoutShrink, ABoxTooLargeIsHalvedUntilItFits)
{
    struct CASE {
        bool wide;
        int size; // beyond the coordinate space with the spacing
    };
    for (const CASE c : {CASE{true, 600000000}, CASE{false, 300000000}}) {
        LayoutFixture f(R"(T
  Large
    Small)");
        (c.wide ? f.Box("Large")->width : f.Box("Large")->height) = c.size;
        EXPECT_TRUE(f.Layout());
        EXPECT_EQ(c.wide ? f.Box("Large")->width : f.Box("Large")->height, c.size / 2) << c.wide;
        EXPECT_EQ(f.Box("Small")->width, 24);
        EXPECT_EQ(f.Box("Small")->height, 12);
        if (c.wide)
            EXPECT_GT(f.At("Small").x, 0);
        else
            EXPECT_GT(f.At("Small").y, f.At("Large").y + c.size / 2);
    }
}

TEST(LayoutShrink, ADiagramThatCanNeverFitEnds)
{
    LayoutFixture f(R"(T
  A
    B)");
    // A damaged settings record puts the first level past the coordinate
    // space: no halving helps, and the layout ends once the boxes have no
    // size left to halve.
    f.model.settings.firstLevelTop = 1 << 30;
    EXPECT_TRUE(f.Layout());
    for (const BOX *box : f.model.Boxes()) {
        EXPECT_EQ(box->width, 0);
        EXPECT_EQ(box->height, 0);
    }

    // Across: a row of 600 leaves a million apart reaches past the
    // coordinate space whatever the sizes of its boxes.
    std::string text = "T\n  H\\\n";
    for (int i = 0; i < 600; ++i)
        text.append("    L").append(std::to_string(i)).append("\n");
    LayoutFixture row(text);
    row.model.settings.boxDistanceX = 1000000;
    EXPECT_TRUE(row.Layout());
    EXPECT_EQ(row.Box("L0")->width, 0);
    EXPECT_EQ(row.Box("H\\")->height, 0);
}

TEST(LayoutEngine, AnEmptyDiagramReportsItsExtent)
{
    LayoutFixture f("T");
    EXPECT_FALSE(f.Layout());
    EXPECT_EQ(f.extent, (SIZE{0, 0}));
    EXPECT_TRUE(f.model.flowConnections.IsEmpty());
}

// The extent a run reports is the diagram's extent after it, whatever the
// closing steps moved: the title's room, a manual route left of the page
// (everything moves right), boxes pushed off the page breaks, an object
// glued to a box, a line reaching past the boxes, hidden boxes and lines.
TEST(LayoutEngine, TheReportedExtentIsTheDiagramsExtent)
{
    const char *const pair = "T\n  A\n  B\n  C";
    auto manualBends = [](LayoutFixture &f, LONG bendX) {
        CONNECTION_LINE *line = LineBetween(f, "A", "B");
        const POINT a = f.At("A"), b = f.At("B");
        line->points = {a, {bendX, a.y}, {bendX, b.y}, b};
        line->attrs.SetManualRoute(true);
        return line;
    };
    struct CASE {
        const char *name;
        const char *outline;
        int orientation;
        std::function<void(LayoutFixture &)> change; // after a first layout
    };
    const CASE cases[] = {
        {"plain", RICH, 0, [](LayoutFixture &) {}},
        {"title room across", RICH, 3, [](LayoutFixture &f) {
             auto *title = new DIAGRAM_TITLE("Plan");
             f.model.titles.AddTail(title);
             title->PlaceDefault();
         }},
        {"title room bottom to top", RICH, 2, [](LayoutFixture &f) {
             auto *title = new DIAGRAM_TITLE("Plan");
             f.model.titles.AddTail(title);
             title->PlaceDefault();
         }},
        {"route left of the page", pair, 0, [&](LayoutFixture &f) { manualBends(f, -400); }},
        {"route right of the boxes", pair, 1, [&](LayoutFixture &f) { manualBends(f, 900); }},
        {"hidden route far right", pair, 0,
         [&](LayoutFixture &f) { manualBends(f, 5000)->attrs.SetVisible(false); }},
        {"hidden box far right", pair, 0, [](LayoutFixture &f) {
             f.Box("C")->attributes.SetVisible(false);
             f.Box("C")->width = 5000;
         }},
        {"page breaks", RICH, 0, [](LayoutFixture &f) {
             f.model.settings.avoidPageBreaks = 1;
             f.model.pageBreaks.pageWidth = 250;
             f.model.pageBreaks.pageHeight = 200;
         }},
        {"glued object", RICH, 0, [](LayoutFixture &f) {
             BOX *box = f.Box("O2");
             auto *object = new FREE_OBJECT(POINT{box->x + 3000, box->y + 2000}, SIZE{40, 30});
             f.model.freeObjects.AddTail(object);
             auto *link = new GLUE_LINK;
             link->SetBox(box);
             link->SetObject(object);
             link->UpdateOffset();
             f.model.glueLinks.AddTail(link);
             box->MoveWithSubtree(0, 700, 2); // the layout moves the box and the object follows
         }},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(c.outline);
        f.model.settings.orientation = c.orientation;
        f.Layout();
        c.change(f);
        f.Layout();
        int width = 0, height = 0;
        f.model.GetExtent(width, height);
        EXPECT_EQ(f.extent, (SIZE{width, height}));
    }
    for (unsigned seed : {3u, 11u}) {
        GeneratedChart generated(seed);
        LayoutFixture &f = *generated.chart;
        f.Layout();
        int width = 0, height = 0;
        f.model.GetExtent(width, height);
        EXPECT_EQ(f.extent, (SIZE{width, height})) << "seed " << seed;
    }
}

// A layout clears the marks of the boxes the one before pushed off the
// page breaks, hidden boxes' too, unless it reduced the sizes: it then
// leaves the page breaks alone.
TEST(LayoutEngine, PushedMarksAreClearedUnlessSizesWereReduced)
{
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        LayoutFixture f("T\n  A\n  B\n  C");
        f.model.SetBit11All(true);
        f.Box("C")->attributes.SetVisible(false);
        if (reduce)
            f.Box("A")->width = 600000000;
        EXPECT_EQ(f.Layout(), reduce);
        for (const BOX *box : f.model.Boxes())
            EXPECT_EQ((box->attributes.stateWord & 0x0800) != 0, reduce) << box->GetText();
    }
}

TEST(LayoutEngine, AFlowDeeperThanTheStackAllowsIsLaidOut)
{
    std::string text = "T\n";
    const int steps = 30000;
    for (int i = 0; i < steps; ++i)
        text.append("  S").append(std::to_string(i)).append("\n");
    LayoutFixture f(text);
    f.Layout();
    const std::string last = std::string("S").append(std::to_string(steps - 1));
    EXPECT_EQ(f.At(last), (POINT{72, 74 + (steps - 1) * 71}));
    EXPECT_EQ(f.model.flowConnections.GetCount(), steps - 1);
}

TEST(LayoutEngine, AMovedTopLevelBoxKeepsItsX)
{
    LayoutFixture f(R"(T
A
  A1
B
  B1)");
    f.Layout();
    ASSERT_EQ(f.At("B"), (POINT{191, 74}));
    // The user drags B 100 right: a branch offset keeps the top-level
    // positions from then on.
    f.Box("B")->MoveWithSubtree(100, 0, 2);
    f.Layout();
    EXPECT_EQ(f.At("B"), (POINT{291, 74}));
    EXPECT_EQ(f.At("B1"), (POINT{291, 145}));
    EXPECT_EQ(f.Box("B")->branchOffset, (SIZE{100, 0}));
    EXPECT_EQ(f.At("A"), (POINT{72, 74}));
}

// Kept top-level positions come back from the orientation of the last
// layout: B, moved 100 along its level there, keeps that place top to
// bottom, while its y comes from its level.
TEST(LayoutEngine, KeptPositionsComeBackFromTheLastOrientation)
{
    for (int previous : {1, 2, 3}) {
        SCOPED_TRACE(previous);
        LayoutFixture f(R"(T
A
  A1
B
  B1)");
        f.model.settings.orientation = previous;
        f.Layout();
        const bool across = previous != 2; // levels run across the page
        BOX *b = f.Box("B");
        (across ? b->y : b->x) += 100;
        const int along = across ? b->y : b->x;
        f.model.settings.orientation = 0;
        f.Layout(1);
        EXPECT_EQ(f.At("B"), (POINT{along, 74}));
        EXPECT_EQ(f.At("B1").y, 145);
        EXPECT_EQ(f.model.settings.lastOrientation, 0);
    }
}

TEST(LayoutEngine, AManualRouteKeepsItsBendsRelativeToItsBoxes)
{
    LayoutFixture f(R"(T
  A
  B)");
    f.Layout();
    CONNECTION_LINE *line = LineBetween(f, "A", "B");
    line->points = {{72, 74}, {150, 74}, {150, 145}, {72, 145}};
    line->attrs.SetManualRoute(true);
    auto relative = [&] {
        const POINT a = f.At("A"), b = f.At("B");
        std::vector<POINT> offsets;
        for (size_t i = 0; i < line->points.size(); ++i) {
            const POINT ref = i + 1 == line->points.size() ? b : a;
            offsets.push_back({line->points[i].x - ref.x, line->points[i].y - ref.y});
        }
        return offsets;
    };
    const auto before = relative();
    f.model.settings.boxDistanceY = 50;
    f.Layout();
    EXPECT_EQ(f.At("B").y, 74 + 24 + 50 + 24);
    EXPECT_EQ(relative(), before);
    f.model.settings.orientation = 3;
    f.Layout();
    EXPECT_EQ(relative(), before);
    EXPECT_TRUE(line->attrs.IsManualRoute());

    // A manual route without points is no route at all.
    line->points.clear();
    f.Layout();
    EXPECT_FALSE(line->attrs.IsManualRoute());
}

// The rebuild deletes a manually routed line whose box left the outline;
// the manual route it keeps comes back whole, relative to its boxes.
TEST(LayoutEngine, AManualRouteStaysWhenAnotherGoesWithItsBox)
{
    LayoutFixture f(R"(T
  A
  B
  C)");
    f.Layout();
    CONNECTION_LINE *kept = LineBetween(f, "A", "B");
    CONNECTION_LINE *gone = LineBetween(f, "B", "C");
    for (CONNECTION_LINE *line : {kept, gone}) {
        line->points = {line->points.front(), {line->points.front().x + 80, line->points.front().y},
                        {line->points.front().x + 80, line->points.back().y}, line->points.back()};
        line->attrs.SetManualRoute(true);
    }
    const std::vector<POINT> route = kept->points;
    f.model.outline.DeleteLine(f.Line(3));
    f.Build();
    f.Layout();
    ASSERT_EQ(f.model.flowConnections.GetCount(), 1);
    EXPECT_EQ(LineBetween(f, "A", "B"), kept);
    EXPECT_EQ(kept->points, route);
    EXPECT_TRUE(kept->attrs.IsManualRoute());
}

} // namespace
