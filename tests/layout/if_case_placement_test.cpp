// Golden layouts of the If and Case cluster kinds, worked out by hand from
// the placement rules with the default sizes: boxes 96 by 48 (half sizes 48
// and 24), spacings 23 (hs / 2 = 11). The first level's top is 50, so boxes
// of consecutive levels stand at y 74, 145, 216, 287, ...; a used level's
// contour starts at 1, so the first box of a level stands at x 72 and the
// next one hs further right at 191. A head between two branches needs its
// width + 3 hs = 165 between them.
#include "generated_chart.h"
#include "layout_fixture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

using namespace kvtest;

namespace {

using Positions = std::map<std::string, POINT>;

const char *const TWO_LEAVES = R"(T
  Check?
    (Yes) A
    (No) B
  Close)";

const char *const FOUR_CHOICES = R"(T
  Pick:
    (1) A
    (2) B
    (3) C
    (4) D
  Done)";

// The second branch's row of children puts it far right of the first.
const char *const WIDE_SECOND = R"(T
  Check?
    (Yes) A
    (No) B
      R\
        R1
        R2
        R3
        R4
        R5
        R6
        R7)";

struct KindCase {
    const char *name;
    const char *outline;
    const char *head;
    int kind;
    Positions expected;
};

// The branches of the even kinds swap sides: the second in outline order is
// the first branch.
const KindCase KINDS[] = {
    // Both below, 165 apart, the head centred over them and the
    // continuation under the head, below both.
    {"kind 9", TWO_LEAVES, "Check?", 9,
     {{"Check?", {202, 74}}, {"(Yes) A", {72, 145}}, {"(No) B", {333, 145}}, {"Close", {202, 216}}}},
    {"kind 10", TWO_LEAVES, "Check?", 10,
     {{"Check?", {202, 74}}, {"(Yes) A", {333, 145}}, {"(No) B", {72, 145}}, {"Close", {202, 216}}}},
    // Both beside the head on its level, the head midway between them.
    {"kind 11", TWO_LEAVES, "Check?", 11,
     {{"Check?", {222, 74}}, {"(Yes) A", {72, 74}}, {"(No) B", {366, 74}}, {"Close", {222, 145}}}},
    {"kind 12", TWO_LEAVES, "Check?", 12,
     {{"Check?", {216, 74}}, {"(Yes) A", {366, 74}}, {"(No) B", {72, 74}}, {"Close", {216, 145}}}},
    // The first below the head, the second beside it. The gap to the
    // branch beside the head takes the text on its line ("No" 22 wide,
    // "Yes" 28, each with 6 around it) and the arrowhead beyond it (16 long,
    // 4 from the text) where hs (23) is too narrow. The level gap below a
    // head takes a text and the arrowhead under it likewise: 42 for vs 23.
    {"kind 13", TWO_LEAVES, "Check?", 13,
     {{"Check?", {72, 74}}, {"(Yes) A", {72, 164}}, {"(No) B", {216, 74}}, {"Close", {72, 235}}}},
    {"kind 14", TWO_LEAVES, "Check?", 14,
     {{"Check?", {72, 74}}, {"(Yes) A", {222, 74}}, {"(No) B", {72, 164}}, {"Close", {72, 235}}}},
    // The first beside the head, left of it; the second below the head.
    {"kind 15", TWO_LEAVES, "Check?", 15,
     {{"Check?", {222, 74}}, {"(Yes) A", {72, 74}}, {"(No) B", {222, 164}}, {"Close", {222, 235}}}},
    {"kind 16", TWO_LEAVES, "Check?", 16,
     {{"Check?", {216, 74}}, {"(Yes) A", {216, 164}}, {"(No) B", {72, 74}}, {"Close", {216, 235}}}},
    // Both below, the head over the first, or over the second.
    {"kind 17", TWO_LEAVES, "Check?", 17,
     {{"Check?", {72, 74}}, {"(Yes) A", {72, 164}}, {"(No) B", {191, 164}}, {"Close", {72, 235}}}},
    {"kind 18", TWO_LEAVES, "Check?", 18,
     {{"Check?", {72, 74}}, {"(Yes) A", {191, 164}}, {"(No) B", {72, 164}}, {"Close", {72, 235}}}},
    {"kind 19", TWO_LEAVES, "Check?", 19,
     {{"Check?", {191, 74}}, {"(Yes) A", {72, 164}}, {"(No) B", {191, 164}}, {"Close", {191, 235}}}},
    {"kind 20", TWO_LEAVES, "Check?", 20,
     {{"Check?", {191, 74}}, {"(Yes) A", {191, 164}}, {"(No) B", {72, 164}}, {"Close", {191, 235}}}},
    // A second branch placed 261 right of the first: the first slides right
    // until exactly the head's room (165) is left between them, from 72 to
    // 168, and the head is centred again.
    {"kind 9, the first branch pulled", WIDE_SECOND, "Check?", 9,
     {{"Check?", {298, 74}}, {"(Yes) A", {168, 145}}, {"(No) B", {429, 145}}, {"R\\", {429, 216}},
      {"R1", {72, 287}}, {"R2", {191, 287}}, {"R3", {310, 287}}, {"R4", {429, 287}}, {"R5", {548, 287}},
      {"R6", {667, 287}}, {"R7", {786, 287}}}},
    {"kind 11, the first branch pulled", WIDE_SECOND, "Check?", 11,
     {{"Check?", {318, 74}}, {"(Yes) A", {168, 74}}, {"(No) B", {462, 74}}, {"R\\", {462, 145}},
      {"R1", {105, 216}}, {"R2", {224, 216}}, {"R3", {343, 216}}, {"R4", {462, 216}}, {"R5", {581, 216}},
      {"R6", {700, 216}}, {"R7", {819, 216}}}},
    // Only the second branch: the head stands hs / 2 right of its level's
    // contour (1 + 11 + 48) and the branch right of the head.
    {"kind 9, only the second branch", R"(T
  Check?
    (No) B)",
     "Check?", 9, {{"Check?", {60, 74}}, {"(No) B", {179, 145}}}},
    // An If with three branches is placed as Case kind 21.
    {"an If with three branches", R"(T
  Check?
    (1) A
    (2) B
    (3) C
  Close)",
     "Check?", 9,
     {{"Check?", {191, 74}}, {"(1) A", {72, 145}}, {"(2) B", {191, 145}}, {"(3) C", {310, 145}},
      {"Close", {191, 216}}}},
    // Choices in a row, the head over the middle (left middle) one, the
    // first or the last.
    {"kind 21", FOUR_CHOICES, "Pick:", 21,
     {{"Pick:", {191, 74}}, {"(1) A", {72, 164}}, {"(2) B", {191, 164}}, {"(3) C", {310, 164}},
      {"(4) D", {429, 164}}, {"Done", {191, 235}}}},
    {"kind 22", FOUR_CHOICES, "Pick:", 22,
     {{"Pick:", {72, 74}}, {"(1) A", {72, 164}}, {"(2) B", {191, 164}}, {"(3) C", {310, 164}},
      {"(4) D", {429, 164}}, {"Done", {72, 235}}}},
    {"kind 23", FOUR_CHOICES, "Pick:", 23,
     {{"Pick:", {429, 74}}, {"(1) A", {72, 164}}, {"(2) B", {191, 164}}, {"(3) C", {310, 164}},
      {"(4) D", {429, 164}}, {"Done", {429, 235}}}},
    // On a bus: centred over the choices, over the first, over the last.
    // The level gap below the head holds the bus (vs / 2 below the head)
    // and, under it, the choices' texts (16 high, 8 around them) and the
    // arrowheads under them (16 long, 4 from the text): 56.
    {"kind 24", FOUR_CHOICES, "Pick:", 24,
     {{"Pick:", {250, 74}}, {"(1) A", {72, 178}}, {"(2) B", {191, 178}}, {"(3) C", {310, 178}},
      {"(4) D", {429, 178}}, {"Done", {250, 249}}}},
    {"kind 25", FOUR_CHOICES, "Pick:", 25,
     {{"Pick:", {72, 74}}, {"(1) A", {72, 178}}, {"(2) B", {191, 178}}, {"(3) C", {310, 178}},
      {"(4) D", {429, 178}}, {"Done", {72, 249}}}},
    {"kind 26", FOUR_CHOICES, "Pick:", 26,
     {{"Pick:", {429, 74}}, {"(1) A", {72, 178}}, {"(2) B", {191, 178}}, {"(3) C", {310, 178}},
      {"(4) D", {429, 178}}, {"Done", {429, 249}}}},
    // Stairs down (27, 29, 31) and up (28, 30, 32), each choice right of the
    // one before; the head over the middle, the last or the first.
    {"kind 27", FOUR_CHOICES, "Pick:", 27,
     {{"Pick:", {191, 74}}, {"(1) A", {72, 164}}, {"(2) B", {191, 235}}, {"(3) C", {310, 306}},
      {"(4) D", {429, 377}}, {"Done", {191, 448}}}},
    {"kind 28", FOUR_CHOICES, "Pick:", 28,
     {{"Pick:", {191, 74}}, {"(1) A", {72, 377}}, {"(2) B", {191, 306}}, {"(3) C", {310, 235}},
      {"(4) D", {429, 164}}, {"Done", {191, 448}}}},
    {"kind 29", FOUR_CHOICES, "Pick:", 29,
     {{"Pick:", {429, 74}}, {"(1) A", {72, 164}}, {"(2) B", {191, 235}}, {"(3) C", {310, 306}},
      {"(4) D", {429, 377}}, {"Done", {429, 448}}}},
    {"kind 30", FOUR_CHOICES, "Pick:", 30,
     {{"Pick:", {429, 74}}, {"(1) A", {72, 377}}, {"(2) B", {191, 306}}, {"(3) C", {310, 235}},
      {"(4) D", {429, 164}}, {"Done", {429, 448}}}},
    {"kind 31", FOUR_CHOICES, "Pick:", 31,
     {{"Pick:", {72, 74}}, {"(1) A", {72, 164}}, {"(2) B", {191, 235}}, {"(3) C", {310, 306}},
      {"(4) D", {429, 377}}, {"Done", {72, 448}}}},
    {"kind 32", FOUR_CHOICES, "Pick:", 32,
     {{"Pick:", {72, 74}}, {"(1) A", {72, 377}}, {"(2) B", {191, 306}}, {"(3) C", {310, 235}},
      {"(4) D", {429, 164}}, {"Done", {72, 448}}}},
};

TEST(IfCasePlacement, EachKindPlacesItsFixture)
{
    for (const KindCase &c : KINDS) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(c.outline);
        f.Kind(c.head, c.kind);
        EXPECT_FALSE(f.Layout());
        EXPECT_EQ(f.Positions(), c.expected);
    }
}

// A head 160 wide over a chosen choice of 96: the choice is placed as if it
// were as wide as the head (x = 1 + 23 + 80) and keeps its room on its
// level, so the next choice starts 23 beyond 184; it keeps its own width.
TEST(IfCasePlacement, ANarrowChosenChoiceMakesRoomForTheHead)
{
    LayoutFixture f(FOUR_CHOICES);
    f.Kind("Pick:", 22);
    f.Box("Pick:")->width = 80;
    f.Layout();
    EXPECT_EQ(f.At("(1) A").x, 104);
    EXPECT_EQ(f.At("Pick:").x, 104);
    EXPECT_EQ(f.At("(2) B").x, 255);
    EXPECT_EQ(f.Box("(1) A")->width, 48);
}

// Collapsed, the head stands beyond its level's contour and its
// continuation straight below it; a wider continuation takes the head
// along.
TEST(IfCasePlacement, ACollapsedHeadStandsOverItsContinuation)
{
    for (const char *outline : {TWO_LEAVES, FOUR_CHOICES}) {
        LayoutFixture f(outline);
        BOX *head = f.Box(outline == TWO_LEAVES ? "Check?" : "Pick:");
        BOX *continuation = f.Box(outline == TWO_LEAVES ? "Close" : "Done");
        SCOPED_TRACE(head->GetText());
        head->treeNode->SetExpandState(0);
        f.model.outline.ShowExpandedBoxes();
        f.Layout();
        EXPECT_EQ(POINT(head->x, head->y), POINT(72, 74));
        EXPECT_EQ(POINT(continuation->x, continuation->y), POINT(72, 145));

        continuation->width = 80;
        f.Layout();
        EXPECT_EQ(head->x, 104);
        EXPECT_EQ(continuation->x, 104);
    }
}

// The flow lines as "From>To".
std::set<std::string> Lines(LayoutFixture &f)
{
    std::set<std::string> lines;
    for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
        lines.insert(std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText());
    return lines;
}

// The default If layout: the branches left and right on the level below,
// the continuation under the head below both. A Stop box ends its branch's
// flow, so only the other branch rejoins.
TEST(IfCasePlacement, ADecisionWithAStopBranch)
{
    struct {
        const char *second;
        std::set<std::string> lines;
    } cases[] = {
        {"Stop!", {"Check?>(Yes) Ship", "Check?>(No) Stop!", "(Yes) Ship>Close"}},
        {"Hold", {"Check?>(Yes) Ship", "Check?>(No) Hold", "(Yes) Ship>Close", "(No) Hold>Close"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.second);
        std::string second = "(No) ", outline = "Plan\n  Check?\n    (Yes) Ship\n    ";
        second.append(c.second);
        outline.append(second).append("\n  Close");
        LayoutFixture f(outline);
        EXPECT_EQ(f.Box("Check?")->attributes.GetClusterKind(), 9);
        f.Layout();
        const POINT head = f.At("Check?"), yes = f.At("(Yes) Ship"), no = f.At(second), close = f.At("Close");
        EXPECT_GT(yes.y, head.y);
        EXPECT_EQ(no.y, yes.y);
        EXPECT_LT(yes.x, head.x);
        EXPECT_GT(no.x, head.x);
        EXPECT_NEAR(head.x - yes.x, no.x - head.x, 1); // centred, halved toward zero
        EXPECT_EQ(close.x, head.x);
        EXPECT_GT(close.y, yes.y);
        EXPECT_EQ(Lines(f), c.lines);
    }
}

// A first branch whose lower box is wide: the tightest gap to the second
// branch's subtree is one level down, less than the gap between the branch
// boxes (242, the second branch moved on for its text and arrowhead). The
// first branch slides right only so far that the head keeps its room
// between the two boxes (242 - 198 = 44), and the head stands midway.
TEST(IfCasePlacement, APulledBranchLeavesTheHeadItsRoom)
{
    LayoutFixture f(R"(T
  Check?
    (Yes) A
      A1
    (No) B
      R\
        R1
        R2
        R3
        R4
        R5
        R6
        R7)");
    f.Kind("Check?", 11);
    f.Box("A1")->width = 100;
    f.Layout();
    EXPECT_EQ(f.At("(Yes) A").x, 168);
    EXPECT_EQ(f.At("A1").x, 168);
    EXPECT_EQ(f.At("(No) B").x, 462);
    EXPECT_EQ(f.At("Check?").x, 318);
}

// Stairs up without a continuation: the first choice stands a level below
// the number of choices. Its level shares the head's contour, so the head
// over it clears the wide box left of it (right edge 224).
TEST(IfCasePlacement, StairsUpClearWhatStandsLeftOfTheHead)
{
    LayoutFixture f(R"(T
  H\
    X
    Pick:
      (1) A
      (2) B)");
    f.Kind("Pick:", 32);
    f.Box("X")->width = 100;
    f.Layout();
    EXPECT_EQ(f.At("X").x, 124);
    EXPECT_EQ(f.At("(1) A").x, 295);
    EXPECT_EQ(f.At("Pick:").x, 295);
    EXPECT_EQ(f.At("(2) B").x, 414);
    EXPECT_GT(f.At("(1) A").y, f.At("(2) B").y);
}

// Nested constructs of every kind, with boxes of mixed widths, some heads
// collapsed: no two shown boxes overlap.
TEST(IfCasePlacement, NestedConstructsOfEveryKindNeverOverlap)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        GeneratedChart generated(seed);
        LayoutFixture &f = *generated.chart;
        const std::string &outline = generated.outline;
        ASSERT_FALSE(f.Layout()) << outline;
        std::vector<const BOX *> shown;
        for (const BOX *box : f.model.Boxes())
            if (box->attributes.IsVisible())
                shown.push_back(box);
        // Boxes by level, left to right: each clears the one before it.
        std::sort(shown.begin(), shown.end(), [](const BOX *a, const BOX *b) {
            return a->treeNode->depth != b->treeNode->depth ? a->treeNode->depth < b->treeNode->depth
                                                            : a->x < b->x;
        });
        for (size_t i = 1; i < shown.size(); ++i) {
            const BOX *left = shown[i - 1], *right = shown[i];
            if (left->treeNode->depth == right->treeNode->depth) {
                ASSERT_LE(left->GetRect().right, right->GetRect().left)
                    << left->GetText() << " / " << right->GetText() << " in\n" << outline;
            }
        }
    }
}

} // namespace
