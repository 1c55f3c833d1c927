// The flow lines the box tree implies: made when missing, kept with their
// look, deleted when the tree no longer asks for them.
#include "layout_fixture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace kvtest;

namespace {

// The flow lines as "From>To", a hidden one as "From>To (hidden)".
std::set<std::string> Lines(LayoutFixture &f)
{
    std::set<std::string> lines;
    for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(f.model.flowConnections))
        lines.insert(std::string(line->GetFromBox()->GetText()) + ">" + line->GetToBox()->GetText() +
                     (line->attrs.IsVisible() ? "" : " (hidden)"));
    return lines;
}

std::set<std::string> Connect(LayoutFixture &f)
{
    LAYOUT_ENGINE(&f.model, 0).CreateConnections();
    return Lines(f);
}

struct ConnectionCase {
    const char *name;
    const char *outline;
    std::set<std::string> lines;
};

const ConnectionCase CASES[] = {
    {"a head with children gets a line to each", R"(T
  H\
    A
    B)", {"H\\>A", "H\\>B"}},
    {"an If rejoins its continuation from both branches", R"(T
  Check?
    (Yes) Ship
    (No) Drop
  Close)", {"Check?>(Yes) Ship", "Check?>(No) Drop", "(Yes) Ship>Close", "(No) Drop>Close"}},
    {"an If with one branch also takes the path past it", R"(T
  Check?
    (Yes) Ship
  Close)", {"Check?>(Yes) Ship", "(Yes) Ship>Close", "Check?>Close"}},
    {"a branch ends where its chain ends", R"(T
  Check?
    (Yes) Ship
    Pack
    (No) Drop
  Close)", {"Check?>(Yes) Ship", "(Yes) Ship>Pack", "Pack>Close", "Check?>(No) Drop", "(No) Drop>Close"}},
    {"the branches of an inner If rejoin the outer continuation", R"(T
  Outer?
    (a) Inner?
      (x) X
      (y) Y
    (b) B
  End)", {"Outer?>(a) Inner?", "(a) Inner?>(x) X", "(a) Inner?>(y) Y", "Outer?>(b) B", "(x) X>End", "(y) Y>End",
          "(b) B>End"}},
    {"a Case rejoins from every choice", R"(T
  Region:
    (North) A
    (South) B
    (East) C
  Done)", {"Region:>(North) A", "Region:>(South) B", "Region:>(East) C", "(North) A>Done", "(South) B>Done",
           "(East) C>Done"}},
    {"a Stop box ends its flow", R"(T
  Check?
    (Yes) Ship
    (No) Stop!
  Close)", {"Check?>(Yes) Ship", "Check?>(No) Stop!", "(Yes) Ship>Close"}},
    {"a Stop box ends its flow also with boxes below it", R"(T
  Pack
  Halt!
    Ship)", {"Pack>Halt!"}},
};

TEST(FlowConnections, TheTreeImpliesItsLines)
{
    for (const ConnectionCase &c : CASES) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(c.outline);
        EXPECT_EQ(Connect(f), c.lines);
    }
}

TEST(FlowConnections, ACollapsedIfJoinsItsContinuationAndHidesItsBranches)
{
    LayoutFixture f(R"(T
  Check?
    (Yes) Ship
    (No) Drop
  Close)");
    Connect(f);
    f.Box("Check?")->treeNode->SetExpandState(0);
    f.model.outline.ShowExpandedBoxes();
    EXPECT_EQ(Connect(f), (std::set<std::string>{"Check?>(Yes) Ship (hidden)", "Check?>(No) Drop (hidden)",
                                                 "Check?>Close"}));
}

// A collapsed If or Case inside a branch, with steps after it in that
// branch: one line from the head to its continuation, and the branch joins
// the outer construct's continuation from its last step only.
TEST(FlowConnections, ACollapsedDecisionInABranchJoinsOnlyItsOwnContinuation)
{
    struct Collapsed {
        const char *outline;
        std::set<std::string> lines;
    } cases[] = {
        {R"(T
  Check?
    (Yes) A
      Inner?
        (Yes) B
        (No) C
      After inner
    (No) D
  End)",
         {"Check?>(Yes) A", "Check?>(No) D", "(Yes) A>Inner?", "Inner?>(Yes) B (hidden)", "Inner?>(No) C (hidden)",
          "Inner?>After inner", "After inner>End", "(No) D>End"}},
        {R"(T
  Check?
    (Yes) A
      Inner:
        (1) B
        (2) C
        (3) E
      After inner
        Then more
    (No) D
  End)",
         {"Check?>(Yes) A", "Check?>(No) D", "(Yes) A>Inner:", "Inner:>(1) B (hidden)", "Inner:>(2) C (hidden)",
          "Inner:>(3) E (hidden)", "Inner:>After inner", "After inner>Then more", "Then more>End",
          "(No) D>End"}},
    };
    for (const Collapsed &c : cases) {
        LayoutFixture f(c.outline);
        for (BOX *box : f.model.Boxes())
            if (std::string(box->GetText()).rfind("Inner", 0) == 0)
                box->treeNode->SetExpandState(0);
        f.model.outline.ShowExpandedBoxes();
        EXPECT_EQ(Connect(f), c.lines) << f.Tree() << "\n" << c.outline;
    }
}

TEST(FlowConnections, ExistingLinesKeepTheirLookAndRoute)
{
    LayoutFixture f(R"(T
  H\
    A
    B)");
    Connect(f);
    CONNECTION_LINE *kept = f.model.flowConnections.Find(f.Box("H\\"), f.Box("A"));
    kept->attrs.lineColor = 7;
    kept->attrs.SetManualRoute(true);
    kept->points = {{1, 2}, {3, 4}};
    kept->SetText("kept");

    // B leaves the tree: its line goes, A's stays as it was.
    f.model.outline.DeleteLine(f.Line(3));
    f.Build();
    EXPECT_EQ(Connect(f), std::set<std::string>{"H\\>A"});
    EXPECT_EQ(f.model.flowConnections.Find(f.Box("H\\"), f.Box("A")), kept);
    EXPECT_EQ(kept->attrs.lineColor, 7);
    EXPECT_TRUE(kept->attrs.IsManualRoute());
    EXPECT_EQ(kept->points.size(), 2u);
    EXPECT_STREQ(kept->GetText(), "kept");
}

// The rebuild that follows a change deletes exactly the lines the tree no
// longer asks for, also when it finds every other line again.
TEST(FlowConnections, ABoxThatBecameAStopLosesTheLinesLeavingIt)
{
    LayoutFixture f(R"(T
  Pack
  Ship
  Close)");
    EXPECT_EQ(Connect(f), (std::set<std::string>{"Pack>Ship", "Ship>Close"}));
    f.Box("Ship")->attributes.flagWord |= 0x0008; // now a Stop
    EXPECT_EQ(Connect(f), std::set<std::string>{"Pack>Ship"});
    f.Box("Ship")->attributes.flagWord &= uint16_t(~0x0008);
    EXPECT_EQ(Connect(f), (std::set<std::string>{"Pack>Ship", "Ship>Close"}));
}

// The boxes after a deleted one stand at new positions: their lines are
// found again, not made anew.
TEST(FlowConnections, LinesOfBoxesThatMovedUpTheListAreKept)
{
    LayoutFixture f(R"(T
  A
  B
  C
  D)");
    Connect(f);
    const std::vector<CONNECTION_LINE *> kept{f.model.flowConnections.Find(f.Box("B"), f.Box("C")),
                                              f.model.flowConnections.Find(f.Box("C"), f.Box("D"))};
    f.model.outline.DeleteLine(f.Line(1));
    f.Build();
    EXPECT_EQ(Connect(f), (std::set<std::string>{"B>C", "C>D"}));
    EXPECT_EQ(f.model.flowConnections.Find(f.Box("B"), f.Box("C")), kept[0]);
    EXPECT_EQ(f.model.flowConnections.Find(f.Box("C"), f.Box("D")), kept[1]);
}

TEST(FlowConnections, NewLinesTakeTheDefaultLookWithSquareCornersInTrees)
{
    LayoutFixture f(R"(T
S
  T
H\
    A)");
    f.model.itemDefaults.lineLook.lineColor = 9;
    f.model.itemDefaults.lineLook.SetCorners(1);
    Connect(f);
    const CONNECTION_LINE *inTree = f.model.flowConnections.Find(f.Box("H\\"), f.Box("A"));
    const CONNECTION_LINE *inFlow = f.model.flowConnections.Find(f.Box("S"), f.Box("T"));
    ASSERT_TRUE(inTree && inFlow);
    EXPECT_EQ(inTree->attrs.lineColor, 9);
    EXPECT_EQ(inTree->attrs.Corners(), 0);
    EXPECT_EQ(inFlow->attrs.Corners(), 1);
}

TEST(FlowConnections, GotoLinesAreShownOnlyBetweenShownBoxes)
{
    LayoutFixture f(R"(T
  Check?
    (Yes) Ship
    >L0000
    (No) Drop
  Close
  -L0000
  End)");
    ASSERT_EQ(f.model.gotoConnections.GetCount(), 1);
    CONNECTION_LINE *jump = f.model.gotoConnections.GoTo(0);
    jump->attrs.SetShownByUser(true);
    Connect(f);
    EXPECT_TRUE(jump->attrs.IsVisible());
    f.Box("Check?")->treeNode->SetExpandState(0);
    f.model.outline.ShowExpandedBoxes();
    Connect(f);
    EXPECT_EQ(f.model.gotoConnections.GetCount(), 1);
    EXPECT_FALSE(jump->attrs.IsVisible());
}

} // namespace
// A Case or If with an If or Case nested in its first, a middle or its last
// branch: every branch end joins the continuation after the outer
// construct, in every orientation, and that continuation is the outer
// head's. The nested construct stands after the branch's step, at its
// level, or is the branch itself.
namespace {

struct NestedCase {
    std::string outline;
    std::vector<std::string> ends; // the boxes that must lead to "Send"
    std::string outerHead;
};

std::vector<NestedCase> NestedConstructs()
{
    struct Construct {
        std::string head;
        std::vector<std::string> branches;
    };
    const Construct outers[] = {{"Choose:", {"(A) Pack", "(B) Book", "(C) Hold"}}, {"Paid?", {"(Yes) Pack", "(No) Hold"}}};
    const Construct inners[] = {{"Present?", {"(Yes) X", "(No) Y"}}, {"Which:", {"(1) X", "(2) Y", "(3) Z"}}};
    std::vector<NestedCase> cases;
    for (const Construct &outer : outers)
        for (const Construct &inner : inners)
            for (size_t at = 0; at < outer.branches.size(); ++at)
                for (bool asBranch : {false, true}) {
                    NestedCase c{"T\n  " + outer.head + "\n", {}, outer.head};
                    for (size_t b = 0; b < outer.branches.size(); ++b) {
                        if (b != at) {
                            c.outline += "    " + outer.branches[b] + "\n";
                            c.ends.push_back(outer.branches[b]);
                            continue;
                        }
                        const std::string label = outer.branches[b].substr(0, outer.branches[b].find(')') + 1);
                        c.outline += asBranch ? "    " + label + " " + inner.head + "\n"
                                              : "    " + outer.branches[b] + "\n    " + inner.head + "\n";
                        for (const std::string &branch : inner.branches) {
                            c.outline += "      " + branch + "\n";
                            c.ends.push_back(branch);
                        }
                    }
                    c.outline += "  Send";
                    cases.push_back(c);
                }
    // Two deep, in the last branch of each.
    cases.push_back({R"(T
  Choose:
    (A) Pack
    (B) Hold
    Present?
      (Yes) X
      (No) Y
      Which:
        (1) P
        (2) Q
        (3) R
  Send)", {"(A) Pack", "(Yes) X", "(1) P", "(2) Q", "(3) R"}, "Choose:"});
    return cases;
}

} // namespace

TEST(FlowConnections, EveryBranchEndJoinsTheContinuationWhereverAConstructIsNested)
{
    for (const NestedCase &c : NestedConstructs())
        for (int orientation : {0, 1, 2, 3}) {
            SCOPED_TRACE(c.outline + "\norientation " + std::to_string(orientation));
            LayoutFixture f(c.outline);
            f.model.settings.orientation = orientation;
            f.Layout();
            BOX *send = f.Box("Send");
            ASSERT_NE(send, nullptr);
            EXPECT_EQ(send->treeNode->parent, f.Box(c.outerHead)->treeNode) << f.Tree();
            for (const std::string &end : c.ends) {
                const CONNECTION_LINE *line = f.model.flowConnections.Find(f.Box(end), send);
                EXPECT_TRUE(line && line->attrs.IsVisible() && !line->points.empty()) << end << " " << f.Tree();
            }
            const std::set<std::string> lines = Lines(f);
            for (const std::string &line : lines) {
                const std::string from = line.substr(0, line.find('>'));
                if (line.ends_with(">Send")) {
                    EXPECT_NE(std::find(c.ends.begin(), c.ends.end(), from), c.ends.end()) << line;
                }
            }
        }
}

// A branch whose last box has a goto goes where the goto says: it does not
// join the continuation; the other branches still do. A goto line whose
// label is missing makes no goto, and its branch joins.
TEST(FlowConnections, ABranchEndingInAGotoDoesNotJoinTheContinuation)
{
    struct GotoCase {
        const char *name;
        const char *outline;
        std::set<std::string> intoNext; // the lines that end at "Next"
    } cases[] = {
        {"the loop template", R"(T
  -L0000
  More;
    (Yes) Work
    >L0000
    (No) Done!
  Next)", {}},
        {"the loop with a step that leaves it", R"(T
  -L0000
  More;
    (Yes) Work
    >L0000
    (No) Seal parcels
  Next)", {"(No) Seal parcels>Next"}},
        {"an If whose first branch ends in a goto after a chain", R"(T
  Start
  -L0000
  Pack parcel
  Paid?
    (No) Remind
    Wait
    >L0000
    (Yes) Ship
  Next)", {"(Yes) Ship>Next"}},
        {"a Case whose middle choice ends in a goto", R"(T
  -L0000
  Pack
  Region:
    (North) A
    (South) B
    >L0000
    (East) C
  Next)", {"(North) A>Next", "(East) C>Next"}},
        {"a Case whose last choice ends in a goto", R"(T
  -L0000
  Pack
  Region:
    (North) A
    (South) B
    (East) C
    >L0000
  Next)", {"(North) A>Next", "(South) B>Next"}},
        {"a goto in a nested If", R"(T
  -L0000
  Pack
  Choose:
    (A) Book
    (B) Hold
    Present?
      (Yes) X
      >L0000
      (No) Y
  Next)", {"(A) Book>Next", "(No) Y>Next"}},
        {"a nested loop in a last branch", R"(T
  Paid?
    (Yes) Ship
    (No) Remind
    -L0000
    Again;
      (Yes) Ask
      >L0000
      (No) Give up
  Next)", {"(Yes) Ship>Next", "(No) Give up>Next"}},
        {"a goto to a missing label", R"(T
  Check?
    (Yes) Ship
    >L0042
    (No) Drop
  Next)", {"(Yes) Ship>Next", "(No) Drop>Next"}},
    };
    for (const GotoCase &c : cases)
        for (int orientation : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(orientation));
            LayoutFixture f(c.outline);
            f.model.settings.orientation = orientation;
            f.Layout();
            std::set<std::string> intoNext;
            for (const std::string &line : Lines(f))
                if (line.ends_with(">Next"))
                    intoNext.insert(line);
            EXPECT_EQ(intoNext, c.intoNext) << f.Tree();
        }
}
