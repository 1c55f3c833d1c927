#include "tree_fixture.h"
#include "model/fixed_pool.h"
#include "model/label_cell_list.h"
#include "platform/win_math.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

const char *const PROCESS = R"(
Start
  Step
    Check if
      Yes branch
        Deep
      No branch
      After
Other
)";

TEST(BoxTree, BuildsFromOutlineAndNumbersInPreorder)
{
    TreeFixture t("A\n  C\nB\n");
    EXPECT_EQ(Shape(&t.model.treeRoot), "A(C) B");
    int counter = 0;
    t.model.treeRoot.NumberPreorder(counter);
    EXPECT_EQ(t.model.treeRoot.preorderNumber, 1);
    EXPECT_EQ(t.Node("A")->preorderNumber, 2);
    EXPECT_EQ(t.Node("C")->preorderNumber, 3);
    EXPECT_EQ(t.Node("B")->preorderNumber, 4);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(t.model.treeRoot.FindByNumber(3), t.Node("C"));
    EXPECT_EQ(t.Node("C")->FindByNumber(3), nullptr); // the node itself is not tested
    EXPECT_EQ(t.Node("A")->FindByNumber(4), nullptr); // outside the subtree

    TreeFixture p(PROCESS);
    EXPECT_EQ(Shape(&p.model.treeRoot), "Start(Step(Check(Yes(Deep) No After))) Other");
    p.model.treeRoot.SetDepth(0);
    EXPECT_EQ(p.Node("Deep")->depth, 5);
    EXPECT_EQ(p.Node("Other")->depth, 1);
    EXPECT_EQ(p.Node("Check")->GetChildCount(), 3);
    EXPECT_EQ(p.Node("Check")->GetLastChild(), p.Node("After"));
    EXPECT_TRUE(p.Node("Check")->HasChild(p.Node("No")));
    EXPECT_FALSE(p.Node("Check")->HasChild(p.Node("Deep")));
    EXPECT_EQ(p.Node("Deep")->GetRoot(), &p.model.treeRoot);
}

TEST(BoxTree, SiblingLinksStayConsistent)
{
    TreeFixture t("P\n  A\n  B\n  C\nQ\n");
    BOX_NODE *p = t.Node("P");
    p->SwapSiblings(t.Node("A"), t.Node("C"));
    EXPECT_EQ(Shape(p), "C B A");
    t.Node("Q")->Unlink();
    p->AppendChild(t.Node("Q"));
    EXPECT_EQ(Shape(p), "C B A Q");
    p->SwapSiblings(t.Node("B"), t.Node("A")); // neighbours
    t.Node("Q")->Unlink();
    t.Node("C")->Unlink();
    EXPECT_EQ(Shape(p), "A B");
    EXPECT_EQ(p->GetLastChild(), t.Node("B"));
    EXPECT_EQ(t.Node("B")->prevSibling, t.Node("A"));
    p->AppendChild(t.Node("C"));
    EXPECT_EQ(Shape(p), "A B C");
    EXPECT_EQ(Shape(&t.model.treeRoot), "P(A B C)");
}

TEST(BoxTree, FlowLevelsFollowTheRuleAndTheConstructs)
{
    struct Case {
        int rule;
        int start, step, check, yes, deep, no, after, other;
    } cases[] = {
        {1, 1, 2, 3, 4, 5, 4, 3, 1},
        // Flow steps pass their level on; branches still go one deeper.
        {0, 0, 0, 0, 1, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        TreeFixture t(PROCESS);
        t.model.settings.levelRule = c.rule;
        t.model.treeRoot.AssignLevels(0);
        const int got[] = {t.Node("Start")->flowLevel, t.Node("Step")->flowLevel, t.Node("Check")->flowLevel,
                           t.Node("Yes")->flowLevel,   t.Node("Deep")->flowLevel, t.Node("No")->flowLevel,
                           t.Node("After")->flowLevel, t.Node("Other")->flowLevel};
        const int want[] = {c.start, c.step, c.check, c.yes, c.deep, c.no, c.after, c.other};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(got[i], want[i]) << "rule " << c.rule << ", box " << i;
    }

    // Appending one child at a time gives the levels a full pass gives.
    TreeFixture built(PROCESS);
    std::vector<int> incremental;
    for (const char *name : {"Start", "Step", "Check", "Yes", "Deep", "No", "After", "Other"})
        incremental.push_back(built.Node(name)->flowLevel);
    EXPECT_EQ(incremental, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 1}));
}

TEST(BoxTree, ExpandStatesAndVisibility)
{
    TreeFixture t(PROCESS);
    BOX_NODE *check = t.Node("Check");
    EXPECT_EQ(check->flags, BOX_NODE::VISIBLE); // a new node is visible and collapsed

    check->SetExpandState(1);
    EXPECT_EQ(check->flags & BOX_NODE::EXPAND_BITS, BOX_NODE::EXPANDED);
    check->SetExpandState(0);
    EXPECT_FALSE(t.Node("Yes")->IsVisible());
    EXPECT_FALSE(t.Box("Yes")->attributes.IsVisible()); // node and box go together
    EXPECT_TRUE(t.Node("Deep")->IsVisible());           // only the children change

    // A collapsed If head still shows the box that follows the construct.
    t.model.HideAll();
    t.model.treeRoot.SetExpandState(1);
    t.Node("Start")->SetExpandState(1);
    t.Node("Step")->SetExpandState(1);
    t.model.HideAll();
    t.model.treeRoot.ShowBranch();
    EXPECT_TRUE(t.Node("Check")->IsVisible());
    EXPECT_TRUE(t.Node("After")->IsVisible());
    EXPECT_FALSE(t.Node("Yes")->IsVisible());

    // Showing a hidden box expands its ancestors up to the first visible one.
    t.Node("Deep")->ExpandAncestors();
    EXPECT_TRUE(t.Node("Yes")->IsExpanded());
    EXPECT_TRUE(check->IsExpanded());
    EXPECT_TRUE(t.Node("No")->IsVisible());

    // Removing the last child of an expanded node leaves it collapsed.
    BOX_NODE *yes = t.Node("Yes");
    ASSERT_TRUE(yes->IsExpanded());
    t.model.DeleteBox(t.Box("Deep"));
    EXPECT_FALSE(yes->IsExpanded());
    EXPECT_EQ(yes->firstChild, nullptr);
}

TEST(BoxTree, ClusterKinds)
{
    TreeFixture t("Head if\n  A branch\nSwitch case\nStep\n  Leaf\n    Below\n");
    struct Case {
        const char *box;
        int kind;
        int stored;
    } cases[] = {
        {"Head", 9, 9},   {"Head", 20, 20}, {"Head", 25, 20}, {"Head", 8, 20},
        {"Switch", 21, 21}, {"Switch", 33, 21}, {"Switch", 20, 21},
        {"Step", 25, 25}, {"Step", 40, 40},
    };
    for (const Case &c : cases) {
        t.Node(c.box)->SetClusterStyle(c.kind);
        EXPECT_EQ(t.Box(c.box)->attributes.GetClusterKind(), c.stored) << c.box << " " << c.kind;
    }
    // Six bits are stored; the layout reads a value above 32 as 0.
    EXPECT_EQ(t.Box("Step")->attributes.GetLayoutClusterKind(), 0);
    t.Node("Step")->SetClusterStyle(32);
    EXPECT_EQ(t.Box("Step")->attributes.GetLayoutClusterKind(), 32);

    // Leaf-only layouts give way under a child that has children.
    t.Node("Step")->SetClusterStyle(2);
    t.Node("Leaf")->SetClusterStyle(4);
    t.model.treeRoot.AdjustClusterStyles();
    EXPECT_EQ(t.Box("Step")->attributes.GetClusterKind(), 0);
    EXPECT_EQ(t.Box("Leaf")->attributes.GetClusterKind(), 4); // its child is a leaf
    t.Node("Step")->SetClusterStyle(7);
    t.model.treeRoot.AdjustClusterStyles();
    EXPECT_EQ(t.Box("Step")->attributes.GetClusterKind(), 6);
}

TEST(BoxTree, NodeKinds)
{
    TreeFixture t(R"(
Top
  Nested
Check if
  Yes branch
  Go
Switch case
  One branch
Org tree
  Helper tree assistant
)");
    struct Case {
        const char *box;
        NODE_KIND kind;
    } cases[] = {
        {"Top", NODE_TOP_FLOW_STEP}, {"Nested", NODE_PLAIN},   {"Check", NODE_IF_HEAD},
        {"Yes", NODE_PLAIN},         {"Go", NODE_PLAIN},       {"Switch", NODE_CASE_HEAD},
        {"One", NODE_CASE_BRANCH},   {"Org", NODE_TREE_BOX},   {"Helper", NODE_ASSISTANT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(t.Node(c.box)->GetNodeKind(), c.kind) << c.box;
    EXPECT_EQ(t.model.treeRoot.GetNodeKind(), NODE_PLAIN);

    EXPECT_TRUE(t.Box("Go")->TestParentKind());   // follows an If head
    EXPECT_FALSE(t.Box("Yes")->TestParentKind()); // opens a branch of it
    EXPECT_FALSE(t.Box("Nested")->TestParentKind());
    EXPECT_EQ(t.Node("Check")->CountBranchChildren(), 1);
    EXPECT_EQ(t.Node("Check")->FirstChildOfBranch(0), t.Node("Go"));
    EXPECT_TRUE(t.Node("Org")->IsConstructHead());
    EXPECT_FALSE(t.Node("Helper")->IsConstructHead()); // a Tree box without children
    EXPECT_EQ(t.Node("Org")->FirstAssistantChild(), t.Node("Helper"));
    EXPECT_EQ(t.Node("Org")->FirstMainChild(), nullptr);
}

TEST(BoxTree, SubtreeRectangles)
{
    TreeFixture t("A\n  B\n  C\n");
    t.Box("A")->x = 100, t.Box("A")->y = 100;
    t.Box("B")->x = 50, t.Box("B")->y = 200;
    t.Box("C")->x = 300, t.Box("C")->y = 200;
    BOX_NODE *a = t.Node("A");
    const RECT own = t.Box("A")->GetRect();
    RECT r = a->GetSubtreeRect();
    EXPECT_TRUE(EqualRect(&r, &own)); // collapsed: the box alone

    a->SetExpandState(1);
    r = a->GetSubtreeRect();
    EXPECT_EQ(r.left, 2) << "B's left";
    EXPECT_EQ(r.right, 348) << "C's right";
    EXPECT_EQ(r.bottom, 224);

    // Kind 5 widens by half the line distance; a hidden child ends the union.
    t.Box("A")->attributes.SetClusterKind(5);
    EXPECT_EQ(a->GetSubtreeRect().right, 348 + 13 / 2);
    t.Box("A")->attributes.SetClusterKind(0);
    t.Node("B")->SetVisible(false);
    r = a->GetSubtreeRect();
    EXPECT_TRUE(EqualRect(&r, &own));

    LABEL_CELL_LIST outlines;
    a->SnapshotVisibleBoxes(outlines);
    ASSERT_EQ(outlines.GetCount(), 2); // A and C
    EXPECT_TRUE(t.Box("C")->attributes.HasMoveMark());
    EXPECT_FALSE(t.Box("B")->attributes.HasMoveMark());
}

TEST(BoxTree, CopyOfASubtreeHasItsOwnBoxes)
{
    TreeFixture t(PROCESS);
    auto *copy = new BOX_NODE(*t.Node("Step"));
    EXPECT_EQ(Shape(copy), "Check(Yes(Deep) No After)");
    EXPECT_NE(copy->box, t.Box("Step"));
    EXPECT_EQ(copy->box->treeNode, copy);
    EXPECT_STREQ(copy->firstChild->box->GetText(), "Check");
    EXPECT_EQ(copy->parent, nullptr);
    delete copy; // deletes the copied boxes, not the diagram's
    EXPECT_EQ(t.model.GetCount(), 8);
    EXPECT_EQ(Shape(t.Node("Step")), "Check(Yes(Deep) No After)");
}

// A subtree with branches goes whole, boxes and all; the node leaves its
// parent and keeps its own box but no expand state. The freed blocks come back lowest first, so
// that the nodes made next lie in memory in the order they are made.
TEST(BoxTree, DeletingChildrenFreesTheSubtreeInAddressOrder)
{
    TreeFixture t(PROCESS);
    BOX_NODE *step = t.Node("Step");
    step->SetExpandState(1);
    step->DeleteChildren(); // also leaves its parent
    EXPECT_EQ(Shape(&t.model.treeRoot), "Start Other");
    EXPECT_EQ(step->parent, nullptr);
    EXPECT_EQ(step->box, t.Box("Step"));
    EXPECT_EQ(step->GetLastChild(), nullptr);
    EXPECT_EQ(step->GetExpandState(), 0);
    EXPECT_EQ(t.model.GetCount(), 3);
    if (!KV_FIXED_POOLS)
        return;
    std::vector<BOX_NODE *> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(new BOX_NODE);
    for (size_t i = 1; i < made.size(); ++i)
        EXPECT_LT(made[i - 1], made[i]);
    for (BOX_NODE *node : made)
        delete node;
}

} // namespace
