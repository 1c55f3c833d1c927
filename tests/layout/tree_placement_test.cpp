// Golden layouts of the tree cluster kinds, worked out by hand from the
// placement rules with the default sizes: boxes 96 by 48, spacings 23
// (hs / 2 = 11) and line spacing 13. The first level's top is 50, so boxes
// of consecutive levels stand at y 74, 145, 216, 287, ...; a used level's
// contour starts at 1, so the first box of a level stands at x 72 and each
// next one 119 further right.
#include "layout_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

using Positions = std::map<std::string, POINT>;

const char *const THREE_LEAVES = R"(T
  H\
    A
    B
    C)";

const char *const FIVE_LEAVES = R"(T
  H\
    A
    B
    C
    D
    E)";

struct KindCase {
    const char *name;
    const char *outline;
    int kind;
    Positions expected;
};

const KindCase KINDS[] = {
    // Leaves hs apart from the left, the head centred over the first and
    // the last.
    {"kind 0, a row", THREE_LEAVES, 0,
     {{"H\\", {191, 74}}, {"A", {72, 145}}, {"B", {191, 145}}, {"C", {310, 145}}}},
    // Children 1, 3 and 5 on one row, 2 and 4 a level below, each lower one
    // at least hs / 2 right of the upper row.
    {"kind 1, staggered", FIVE_LEAVES, 1,
     {{"H\\", {192, 74}}, {"A", {72, 145}}, {"B", {132, 216}}, {"C", {192, 145}}, {"D", {252, 216}},
      {"E", {312, 145}}}},
    // Pairs left and right of the trunk at 131, the odd leaf centred under
    // it, the head over it.
    {"kind 2, pairs", FIVE_LEAVES, 2,
     {{"H\\", {131, 74}}, {"A", {72, 145}}, {"B", {191, 145}}, {"C", {72, 216}}, {"D", {191, 216}},
      {"E", {131, 287}}}},
    {"kind 3, pairs", FIVE_LEAVES, 3,
     {{"H\\", {131, 74}}, {"A", {72, 145}}, {"B", {191, 145}}, {"C", {72, 216}}, {"D", {191, 216}},
      {"E", {131, 287}}}},
    // A column, each child below the one before; kind 4 widens the levels
    // by hl / 2 first, which moves the column 6 right.
    {"kind 4, a column", THREE_LEAVES, 4,
     {{"H\\", {78, 74}}, {"A", {78, 145}}, {"B", {78, 216}}, {"C", {78, 287}}}},
    {"kind 5, a column", THREE_LEAVES, 5,
     {{"H\\", {72, 74}}, {"A", {72, 145}}, {"B", {72, 216}}, {"C", {72, 287}}}},
    // The head sticks out 20 left of the column (7) or right of it (8).
    {"kind 7, a column", THREE_LEAVES, 7,
     {{"H\\", {72, 74}}, {"A", {92, 145}}, {"B", {92, 216}}, {"C", {92, 287}}}},
    {"kind 8, a column", THREE_LEAVES, 8,
     {{"H\\", {92, 74}}, {"A", {72, 145}}, {"B", {72, 216}}, {"C", {72, 287}}}},
    // Runs of leaves stack in columns; the run right of the head's centre
    // is right-aligned.
    {"kind 6, leaf groups", R"(T
  H\
    A
    B
    C\
      C1
    D
    E)",
     6,
     {{"H\\", {197, 74}}, {"A", {78, 145}}, {"B", {78, 216}}, {"C\\", {197, 145}}, {"C1", {197, 216}},
      {"D", {316, 145}}, {"E", {316, 216}}}},
};

TEST(TreePlacement, EachKindPlacesItsFixture)
{
    for (const KindCase &c : KINDS) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(c.outline);
        f.Kind("H\\", c.kind);
        EXPECT_FALSE(f.Layout());
        EXPECT_EQ(f.Positions(), c.expected);
    }
}

// Leaves of different widths stand hs apart; the head, centred midway
// between the first and the last leaf's centres at 176, would overlap P on
// its level, so head and leaves move right together by 219.
TEST(TreePlacement, AHeadThatWouldOverlapItsLevelTakesItsRowAlong)
{
    LayoutFixture f(R"(T
P
H\
    A
    B
    C)");
    const std::pair<const char *, int> widths[] = {{"P", 150}, {"A", 30}, {"B", 60}, {"C", 48}};
    for (const auto &[box, halfWidth] : widths)
        f.Box(box)->width = halfWidth;
    f.Layout();
    EXPECT_EQ(f.Positions(), (Positions{{"P", {174, 74}}, {"H\\", {395, 74}}, {"A", {273, 145}},
                                        {"B", {386, 145}}, {"C", {517, 145}}}));
    EXPECT_EQ(f.Box("B")->GetRect().left - f.Box("A")->GetRect().right, 23);
    EXPECT_EQ(f.Box("C")->GetRect().left - f.Box("B")->GetRect().right, 23);
    EXPECT_EQ(f.Box("H\\")->GetRect().left - f.Box("P")->GetRect().right, 23);
}

TEST(TreePlacement, SpacingsComeFromTheSettings)
{
    LayoutFixture f(THREE_LEAVES);
    f.model.settings.boxDistanceX = 40;
    f.model.settings.boxDistanceY = 30;
    f.Layout();
    EXPECT_EQ(f.Positions(), (Positions{{"H\\", {225, 74}}, {"A", {89, 152}}, {"B", {225, 152}}, {"C", {361, 152}}}));
}

TEST(TreePlacement, TrunksAndGroupsAreKeptForTheRouting)
{
    struct {
        int kind;
        int trunk; // the layout value of every child
    } cases[] = {{2, 131}, {4, 19}, {5, 131}, {7, 33}, {8, 131}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        LayoutFixture f(c.kind == 2 ? FIVE_LEAVES : THREE_LEAVES);
        f.Kind("H\\", c.kind);
        f.Layout();
        for (const BOX_NODE *child = f.Box("H\\")->treeNode->firstChild; child; child = child->nextSibling)
            EXPECT_EQ(child->layoutValue, c.trunk) << child->box->GetText();
    }
    LayoutFixture f(KINDS[8].outline);
    f.Kind("H\\", 6);
    f.Layout();
    EXPECT_EQ(f.Box("A")->treeNode->layoutValue, 1); // left of the head's line
    EXPECT_EQ(f.Box("D")->treeNode->layoutValue, 2); // right-aligned
    EXPECT_TRUE(f.Box("E")->treeNode->flags & BOX_NODE::LAYOUT_MARK);
    EXPECT_FALSE(f.Box("A")->treeNode->flags & BOX_NODE::LAYOUT_MARK);
}

// A first flow fills level 2 up to x 477. H's second child B must place
// its children beyond it, so B ends far right of A.
TEST(TreePlacement, EarlierChildrenSlideUpToTheNarrowestGap)
{
    LayoutFixture slide(R"(T
W
  M\
    M1
    M2
    M3
    M4
H\
    A
    B\
      B1
      B2)");
    slide.Layout();
    // B's children stand at 548 and 667, B over them at 607; A slides from
    // 369 to stand exactly hs left of B.
    EXPECT_EQ(slide.At("A"), (POINT{488, 145}));
    EXPECT_EQ(slide.At("B\\"), (POINT{607, 145}));
    EXPECT_EQ(slide.At("H\\"), (POINT{547, 74}));
    EXPECT_EQ(slide.Box("B\\")->GetRect().left - slide.Box("A")->GetRect().right, 23);

    // Here A's children and C share level 2 exactly hs apart already: that
    // level allows no slide, though level 1 has room.
    LayoutFixture tight(R"(T
W
  M
    N\
      N1
      N2
      N3
      N4
H\
    A\
      A1
      A2
    B
      C\
        C1
        C2)");
    tight.Layout();
    EXPECT_EQ(tight.At("A\\"), (POINT{428, 145}));
    EXPECT_EQ(tight.At("A2"), (POINT{488, 216}));
    EXPECT_EQ(tight.At("C\\"), (POINT{607, 216}));
    EXPECT_EQ(tight.At("H\\"), (POINT{517, 74}));
}

TEST(TreePlacement, AssistantStandsRightOfTheHeadsLine)
{
    LayoutFixture f(R"(T
  H\
    &Aide
    A
    B)");
    f.Layout();
    // The assistant takes the level below the head; the children the next.
    EXPECT_EQ(f.At("&Aide").y, 145);
    EXPECT_EQ(f.At("A"), (POINT{72, 216}));
    EXPECT_EQ(f.At("H\\"), (POINT{131, 74}));
    EXPECT_EQ(f.Box("&Aide")->GetRect().left, 131 + 11);
}

TEST(TreePlacement, CollapsedHeadIsPlacedAsALeaf)
{
    LayoutFixture f(R"(T
P
H\
    A
    B
    C)");
    // Collapsed, whatever its kind, H stands hs beyond P on their level.
    for (int kind : {0, 2, 4, 6}) {
        SCOPED_TRACE(kind);
        f.Kind("H\\", kind);
        f.Box("H\\")->treeNode->SetExpandState(0);
        f.Layout();
        EXPECT_EQ(f.At("P"), (POINT{72, 74}));
        EXPECT_EQ(f.At("H\\"), (POINT{191, 74}));
        EXPECT_FALSE(f.Box("A")->attributes.IsVisible());
    }
}

} // namespace
