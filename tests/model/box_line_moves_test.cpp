// Boxes moved alone or with their subtrees carry their flow lines along.
#include "model/connection_line.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

namespace {

// Three boxes, each the child of the one before, with a line into A and a line from A to B.
struct Chain {
    Chain() : tree("Start\n  A\n    B\n")
    {
        CONNECTION_LIST &flow = tree.model.flowConnections;
        toA = flow.AddLine(tree.Box("Start"), tree.Box("A"));
        toB = flow.AddLine(tree.Box("A"), tree.Box("B"));
        toA->points = {{0, 0}, {0, 100}};
        toB->points = {{0, 100}, {0, 200}};
    }
    kvtest::TreeFixture tree;
    CONNECTION_LINE *toA, *toB;
};

TEST(BoxLineMoves, SubtreeMoveCarriesItsInnerLines)
{
    Chain c;
    // A's subtree holds both ends of toB, so its points shift by 10 as they are. toA starts
    // outside at Start and cannot simply shift.
    c.tree.Box("A")->MoveWithBranch(10, 0, 2);
    EXPECT_EQ(c.toB->points, (std::vector<POINT>{{10, 100}, {10, 200}}));
    EXPECT_TRUE(c.toA->attrs.HasPassMark()); // to be routed again
    EXPECT_FALSE(c.toB->attrs.HasPassMark());
    EXPECT_FALSE(c.tree.Box("A")->attributes.HasSubtreeMark());
}

TEST(BoxLineMoves, ManualFlagsResetUnderANode)
{
    Chain c;
    c.toA->attrs.SetManualRoute(true);
    c.toB->attrs.SetManualRoute(true);
    // Only lines below A are reset; the one that enters A from Start keeps its flag.
    c.tree.Node("A")->ResetManualLineFlags();
    EXPECT_TRUE(c.toA->attrs.IsManualRoute());
    EXPECT_FALSE(c.toB->attrs.IsManualRoute());
}

TEST(BoxLineMoves, OwnOffsetMarksTheBoxLines)
{
    Chain c;
    BOX *a = c.tree.Box("A");
    // Mode 1 moves a box with children alone, so both of its lines have one end that stays behind.
    a->SetManualOffset(5, 5, 1);
    ApplyManualOffset(a);
    EXPECT_TRUE(c.toA->attrs.HasPassMark());
    EXPECT_TRUE(c.toB->attrs.HasPassMark());
}

} // namespace
