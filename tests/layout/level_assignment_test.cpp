// Levels of the If and Case kinds, levels that follow from the outline
// walk, and the levels list's own operations.
#include "layout_fixture.h"
#include "model/box.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>

using namespace kvtest;

namespace {

int Depth(LayoutFixture &f, const char *box)
{
    return f.Box(box)->treeNode->depth;
}

bool FirstBranchMark(LayoutFixture &f, const char *box)
{
    return f.Box(box)->attributes.stateWord & 0x0400;
}

TEST(LevelAssignment, IfKindsPutTheirBranchesBelowOrBeside)
{
    struct {
        int kind;
        int ship, drop, close; // depths below the head at 0
        bool shipFirst;        // Ship is the first branch
    } cases[] = {
        {9, 1, 1, 2, true},   {10, 1, 1, 2, false}, {11, 0, 0, 1, true},  {12, 0, 0, 1, false},
        {13, 1, 0, 2, true},  {14, 0, 1, 2, false}, {15, 0, 1, 2, true},  {16, 1, 0, 2, false},
        {17, 1, 1, 2, true},  {20, 1, 1, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        LayoutFixture f(R"(T
  Check?
    (Yes) Ship
    (No) Drop
  Close)");
        f.Kind("Check?", c.kind);
        f.Layout();
        EXPECT_EQ(Depth(f, "Check?"), 0);
        EXPECT_EQ(Depth(f, "(Yes) Ship"), c.ship);
        EXPECT_EQ(Depth(f, "(No) Drop"), c.drop);
        EXPECT_EQ(Depth(f, "Close"), c.close);
        EXPECT_EQ(FirstBranchMark(f, "(Yes) Ship"), c.shipFirst);
        EXPECT_EQ(FirstBranchMark(f, "(No) Drop"), !c.shipFirst);
    }
}

TEST(LevelAssignment, CollapsedIfPutsItsContinuationRightBelow)
{
    LayoutFixture f(R"(T
  Check?
    (Yes) Ship
      Pack
  Close)");
    f.Box("Check?")->treeNode->SetExpandState(0);
    f.Layout();
    EXPECT_EQ(Depth(f, "Close"), 1);
}

TEST(LevelAssignment, CaseStairsStepDownOrUp)
{
    struct {
        int kind;
        int north, south, east;
    } cases[] = {{27, 1, 2, 3}, {28, 3, 2, 1}, {30, 3, 2, 1}, {31, 1, 2, 3}, {32, 3, 2, 1}, {21, 1, 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        LayoutFixture f(R"(T
  Region:
    (North) A
    (South) B
    (East) C
  Done)");
        f.Kind("Region:", c.kind);
        f.Layout();
        EXPECT_EQ(Depth(f, "(North) A"), c.north);
        EXPECT_EQ(Depth(f, "(South) B"), c.south);
        EXPECT_EQ(Depth(f, "(East) C"), c.east);
        EXPECT_EQ(Depth(f, "Done"), std::max({c.north, c.south, c.east}) + 1);
    }
}

// Each child of a column stands below everything of the child before it,
// found by walking the outline back. The walk must see the depths the
// boxes in between were given, also those below a box that was moved
// deeper after they were first levelled.
TEST(LevelAssignment, AColumnChildStandsBelowTheDeepestBoxBeforeIt)
{
    LayoutFixture f(R"(T
  H\
    A
      A1
        A2
    B
      B1
    C)");
    ASSERT_EQ(f.Tree(), "H\\(A(A1(A2)) B(B1) C)");
    f.Kind("H\\", 4);
    f.Layout();
    const std::pair<const char *, int> depths[] = {{"A", 1}, {"A2", 3}, {"B", 4}, {"B1", 5}, {"C", 6}};
    for (const auto &[box, depth] : depths)
        EXPECT_EQ(Depth(f, box), depth) << box;
}

// P follows Q's branch, so it moves two levels down. Of its three branches
// only two are levelled; the third keeps its subtree one level apart, and
// P's continuation goes below all of it.
TEST(LevelAssignment, AContinuationStandsBelowEveryBranch)
{
    LayoutFixture f(R"(T
  Q?
    (a) QA
    QA2
  P?
    (x) X1
    (y) Y1
    (z) Z1
    Z2
  E)");
    ASSERT_EQ(f.Tree(), "Q?((a) QA(QA2) P?((x) X1 (y) Y1 (z) Z1(Z2) E))");
    f.Layout();
    const std::pair<const char *, int> depths[] = {{"QA2", 2}, {"P?", 3}, {"(x) X1", 4}, {"(z) Z1", 4},
                                                   {"Z2", 5},  {"E", 6}};
    for (const auto &[box, depth] : depths)
        EXPECT_EQ(Depth(f, box), depth) << box;
}

// The walks back from a continuation find each box's outline line by the
// box's number in the list. After a layout the list changes under them: a
// box deleted (every number after it stale), a line typed in the middle
// (the list no longer in outline order). The depths and flow lines are
// then those of the same outline typed fresh.
TEST(LevelAssignment, WalksFollowTheOutlineAfterTheBoxListChanged)
{
    const char *before = R"(T
  Lead
  Q?
    (a) QA
    QA2
  P?
    (x) X1
    (y) Y1
    (z) Z1
    Z2
  E)";
    const struct {
        const char *name;
        std::function<void(LayoutFixture &)> edit;
        const char *after;
    } cases[] = {
        {"the first box deleted",
         [](LayoutFixture &f) { f.model.outline.DeleteLine(f.Line(1)); },
         R"(T
  Q?
    (a) QA
    QA2
  P?
    (x) X1
    (y) Y1
    (z) Z1
    Z2
  E)"},
        {"a deeper branch step typed in the middle",
         [](LayoutFixture &f) {
             f.model.outline.Seek(f.Line(7));
             OUTLINE_ITEM *line = f.model.outline.NewLineAtCursor(false);
             line->level = 2;
             line->SetTextFromEdit("Y2");
         },
         R"(T
  Lead
  Q?
    (a) QA
    QA2
  P?
    (x) X1
    (y) Y1
      Y2
    (z) Z1
    Z2
  E)"},
    };
    auto depthsAndLines = [](LayoutFixture &f) {
        std::map<std::string, int> depths;
        for (BOX *box : f.model.Boxes())
            depths[box->GetText()] = box->treeNode->depth;
        std::set<std::string> lines;
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
            lines.insert(std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText());
        return std::make_pair(depths, lines);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture edited(before);
        edited.Layout();
        c.edit(edited);
        edited.Build();
        edited.Layout();
        LayoutFixture fresh(c.after);
        fresh.Layout();
        ASSERT_EQ(edited.Tree(), fresh.Tree());
        EXPECT_EQ(depthsAndLines(edited), depthsAndLines(fresh));
    }
}

TEST(LevelExtentList, AtAppendsTheMissingLevels)
{
    LEVEL_EXTENT_LIST levels;
    levels.Grow(2);
    levels.MakeEdgeArrays();
    LEVEL_EXTENT *record = levels.At(6);
    EXPECT_EQ(levels.Count(), 7);
    EXPECT_EQ(record->level, 6);
    EXPECT_EQ(levels.At(-3), levels.At(0));
    // The new levels have edges too.
    levels.SetRightEdge(6, 40);
    EXPECT_EQ(levels.RightEdge(6), 40);
}

TEST(LevelExtentList, RangesAreHalfOpen)
{
    LEVEL_EXTENT_LIST levels;
    levels.Grow(4);
    const int extents[] = {5, 9, 3, 9, 7};
    for (int n = 0; n < 5; ++n)
        levels.At(n)->extent = extents[n];
    // Levels 1 and 2 take the widest of them; level 3 is past the range.
    EXPECT_EQ(levels.EqualizeRange(3, 1), 1);
    EXPECT_EQ(levels.At(2)->extent, 9);
    EXPECT_EQ(levels.At(3)->extent, 9);
    levels.At(3)->extent = 4;
    levels.AddToRange(4, 2, 10);
    EXPECT_EQ(levels.At(2)->extent, 19);
    EXPECT_EQ(levels.At(3)->extent, 14);
    EXPECT_EQ(levels.At(4)->extent, 7);
}

// A snapshot of the contours taken after a branch was placed becomes the
// right edges later; a level no box reached (extent 0 or 1) has none.
TEST(LevelExtentList, ContourSnapshotsBecomeRightEdges)
{
    LEVEL_EXTENT_LIST levels;
    levels.Grow(4);
    levels.MakeEdgeArrays();
    const int extents[] = {0, 1, 7, 30, 2};
    for (int n = 0; n < 5; ++n)
        levels.At(n)->extent = extents[n];
    const std::vector<int32_t> snapshot = levels.ExtentsFrom(1);
    EXPECT_EQ(snapshot, (std::vector<int32_t>{-1, 7, 30, 2}));
    EXPECT_TRUE(levels.ExtentsFrom(9).empty());
    levels.SetRightEdge(0, 99);
    levels.SetRightEdges(1, snapshot);
    const int32_t right[] = {-1, -1, 7, 30, 2};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(levels.RightEdge(n), right[n]) << n;
    // A snapshot longer than the list past its start stops at the end.
    levels.SetRightEdges(3, snapshot);
    EXPECT_EQ(levels.RightEdge(4), 7);
    EXPECT_EQ(levels.Count(), 5);
}

TEST(LevelExtentList, MinGapRunsWhereBothEdgesAreKnown)
{
    LEVEL_EXTENT_LIST levels;
    levels.Grow(5);
    levels.MakeEdgeArrays();
    EXPECT_EQ(levels.MinGap(0), 0); // no edges at all
    levels.SetRightEdge(1, 100);
    levels.SetRightEdge(2, 150);
    levels.SetRightEdge(3, 90);
    levels.SetLeftEdge(1, 180);
    levels.SetLeftEdge(2, 190);
    levels.SetLeftEdge(4, 0);
    // From level 0 the run starts at 1 and ends at 3, which has no left edge.
    EXPECT_EQ(levels.MinGap(0), 40);
    EXPECT_EQ(levels.MinGap(3), 0);
    levels.ResetRightEdges();
    EXPECT_EQ(levels.RightEdge(2), -1);
    EXPECT_EQ(levels.MinGap(0), 0);
}

TEST(LevelExtentList, RightEdgesStayInsideTheLevels)
{
    LayoutFixture f(R"(T
  Check?
    (Yes) Ship
    (No) Drop
  Close)");
    f.Layout();
    BOX *ship = f.Box("(Yes) Ship"), *drop = f.Box("(No) Drop");
    ASSERT_TRUE(f.model.flowConnections.Find(ship, f.Box("Close")));
    LEVEL_EXTENT_LIST levels;
    levels.Grow(2);
    levels.MakeEdgeArrays();
    // Ship, a leaf on level 1, keeps the levels down to its line's target
    // clear; the target stands far past the list, which does not grow.
    f.Box("Close")->treeNode->depth = 40;
    levels.ComputeRightEdges(f.model, {ship});
    EXPECT_EQ(levels.RightEdge(1), ship->GetBoundingRect().right);
    EXPECT_EQ(levels.RightEdge(2), ship->GetBoundingRect().right);
    EXPECT_EQ(levels.RightEdge(0), -1);
    EXPECT_EQ(levels.Count(), 3);
    // A box on the level just past the list, or far past it, gets no edge.
    ship->treeNode->depth = 3;
    drop->treeNode->depth = 1000;
    levels.ComputeRightEdges(f.model, {ship, drop});
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(levels.RightEdge(n), -1) << n;
    EXPECT_EQ(levels.Count(), 3);
}

TEST(LevelExtentList, ShiftExtentsProjectsTheMovedBands)
{
    LEVEL_EXTENT_LIST levels;
    levels.Grow(2);
    levels.MakeEdgeArrays();
    const int bands[][2] = {{0, 50}, {70, 120}, {140, 190}};
    for (int n = 0; n < 3; ++n) {
        levels.At(n)->top = bands[n][0];
        levels.At(n)->bottom = bands[n][1];
        levels.At(n)->extent = 10;
    }
    levels.SaveExtents();
    levels.At(0)->extent = 200; // the cluster just placed
    // Moved 60 down and 30 right, level 0's band overlaps level 1's.
    levels.ShiftExtents(30, 60);
    EXPECT_EQ(levels.At(0)->extent, 10);
    EXPECT_EQ(levels.At(1)->extent, 230);
    EXPECT_EQ(levels.At(2)->extent, 40);
}

} // namespace
