#include "deploy_fixture.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

void PlaceAt(BOX *box, int x, int y)
{
    box->x = x;
    box->y = y;
}

// The box lies inside the span of its row label and of its column label.
void ExpectInLane(DEPLOY_TABLE &table, BOX *box, int row, int column)
{
    EXPECT_EQ(box->laneRow, row) << box->GetText();
    EXPECT_EQ(box->laneColumn, column) << box->GetText();
    const RECT r = box->GetRect();
    const RECT rowLabel = table.RowLabels().At(row)->GetRect();
    const RECT columnLabel = table.ColumnLabels().At(column)->GetRect();
    EXPECT_GE(r.top, rowLabel.top) << box->GetText();
    EXPECT_LE(r.bottom, rowLabel.bottom) << box->GetText();
    EXPECT_GE(r.left, columnLabel.left) << box->GetText();
    EXPECT_LE(r.right, columnLabel.right) << box->GetText();
}

} // namespace

// A box left of every column goes to the first, one right of every column to
// the last, one with its cells given stays there; wide members are aligned
// to the lane's start and the lane grows to take them with the padding.
TEST(DeployLayout, MembersLandInTheirLanes)
{
    TreeFixture fx("A\n  B\n  C\n  D");
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 310, 300});
    table->headingBox = fx.Box("A");
    PlaceAt(fx.Box("A"), 80, 80);   // left of every column, in row 1
    PlaceAt(fx.Box("B"), 200, 200); // given row 2, column 2
    fx.Box("B")->laneRow = fx.Box("B")->laneColumn = 1;
    PlaceAt(fx.Box("C"), 450, 270); // right of every column, in row 3
    fx.Box("D")->attributes.SetVisible(false);
    PlaceAt(fx.Box("D"), 1000, 1000);

    table->LayoutHierarchy();
    table->Recalc();

    ExpectInLane(*table, fx.Box("A"), 0, 0);
    ExpectInLane(*table, fx.Box("B"), 1, 1);
    ExpectInLane(*table, fx.Box("C"), 2, 2);
    EXPECT_EQ(fx.Box("D")->x, 1000); // hidden boxes are no members
    EXPECT_EQ(table->columnOffsets, (std::vector<int32_t>{39, 61, -47}));
    EXPECT_EQ(table->topLabels.At(0)->GetRect(), (RECT{48, 0, 190, 48})); // 96 wide and 23 either side
    EXPECT_EQ(table->bottomLabels.At(2)->GetRect().right, table->rightLabels.First()->x);
    EXPECT_EQ(LineOffsets(table->columnLines, false), (std::vector<int>{48, 190, 332, 474}));
    EXPECT_EQ(table->OuterRect().right, 474 + 48);
    EXPECT_FALSE(fx.Box("A")->attributes.HasMoveMark());
}

// In a lane wider than its members they are centred; with the force flag
// set after the lanes were equalised, every lane starts its members at the
// padding.
TEST(DeployLayout, NarrowMembersAreCentredForcedOnesAligned)
{
    TreeFixture fx("A\n  B");
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 800, 400}, 1, 3);
    table->headingBox = fx.Box("A");
    PlaceAt(fx.Box("A"), 100, 150);
    PlaceAt(fx.Box("B"), 600, 150);
    table->LayoutHierarchy();
    const RECT first = table->topLabels.At(0)->GetRect();
    const RECT last = table->topLabels.At(2)->GetRect();
    EXPECT_EQ(fx.Box("A")->x, (first.left + first.right) / 2);
    EXPECT_EQ(fx.Box("B")->x, (last.left + last.right) / 2);

    table->EqualizeColumns();
    table->forceAlignment = 1;
    table->LayoutHierarchy();
    for (const char *name : {"A", "B"}) {
        BOX *box = fx.Box(name);
        const RECT lane = table->topLabels.At(box->laneColumn)->GetRect();
        EXPECT_EQ(box->GetRect().left, lane.left + 23) << name;
        EXPECT_EQ(box->GetRect().right, lane.right - 23) << name;
    }
}

// For the left-to-right orientation the layout works on the transposed
// table with the lane cells exchanged, and both are turned back after it:
// the box ends in the row and column it was given, in the table's frame.
TEST(DeployLayout, LeftToRightWorksOnTheTransposedTable)
{
    TreeFixture fx("A");
    fx.model.settings.orientation = 3;
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 500, 300}, 2, 3);
    table->headingBox = fx.Box("A");
    BOX *box = fx.Box("A");
    box->laneRow = 1;
    box->laneColumn = 2;
    const std::vector<std::string> top = Texts(table->topLabels);

    // What the layout does around its placement.
    fx.model.SwapWidthHeight();
    table->Transpose();
    fx.model.SwapLayoutCells();
    PlaceAt(box, 60, 60); // placed in the layout's frame
    table->LayoutHierarchy();
    table->Transpose();
    fx.model.SwapLayoutCells();
    fx.model.SwapXY();
    fx.model.SwapWidthHeight();
    table->Recalc();

    EXPECT_EQ(Texts(table->topLabels), top);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->ColumnCount(), 3);
    ExpectInLane(*table, box, 1, 2);
    ASSERT_EQ(table->rowOffsets.size(), 2u);
    ASSERT_EQ(table->columnOffsets.size(), 3u);
}

TEST(DeployLayout, MovedBranchIsPlacedByTheLabels)
{
    TreeFixture fx("A\n  B\n    C");
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 310, 300});
    table->headingBox = fx.Box("A");
    for (const char *name : {"A", "B", "C"})
        fx.Box(name)->laneRow = fx.Box(name)->laneColumn = 0;
    PlaceAt(fx.Box("B"), 130 + 48, 190 + 24); // top-left in row 3, column 2
    PlaceAt(fx.Box("C"), 200 + 48, 120 + 24); // top-left in row 2, column 3
    table->ReassignSubtree(fx.Box("B"));
    EXPECT_EQ(fx.Box("A")->laneRow, 0);
    EXPECT_EQ((std::pair<int, int>{fx.Box("B")->laneRow, fx.Box("B")->laneColumn}), (std::pair<int, int>{2, 1}));
    EXPECT_EQ((std::pair<int, int>{fx.Box("C")->laneRow, fx.Box("C")->laneColumn}), (std::pair<int, int>{1, 2}));

    // Letting go of the hierarchy keeps what the lanes moved as offsets.
    table->columnOffsets = {0, 5, 0};
    table->rowOffsets = {0, 0, 7};
    table->ApplyLaneOffsets();
    EXPECT_EQ(fx.Box("B")->attributes.GetPlacementMode(), 1);
    EXPECT_EQ(fx.Box("B")->ownOffset.cx + fx.Box("B")->branchOffset.cx, 5);
    EXPECT_EQ(fx.Box("B")->ownOffset.cy + fx.Box("B")->branchOffset.cy, 7);
}

TEST(DeployLayout, GrowingToTheHierarchyCoversIt)
{
    TreeFixture fx("A\n  B");
    DEPLOY_TABLE *table = AddTable(fx.model, {100, 100, 410, 400});
    table->headingBox = fx.Box("A");
    fx.Node("A")->SetExpandState(1);
    PlaceAt(fx.Box("A"), 120, 200); // 76 left of the lane area
    PlaceAt(fx.Box("B"), 600, 300); // far right
    EXPECT_EQ(table->GrowToFitHierarchy(), 1);
    const RECT lanes = table->GetLaneArea();
    EXPECT_EQ(lanes.left, 72);
    EXPECT_EQ(lanes.right, 648);
    EXPECT_EQ(table->GrowToFitHierarchy(), 0);
}

// A member without a column whose left edge lies within the span of column
// 0's members joins column 0 and keeps its row, in either orientation: left
// to right the layout works on the transposed table and cells, so the
// bands mean the same there.
class DeployBands : public ::testing::TestWithParam<int> {};

TEST_P(DeployBands, ColumnBandGivesTheColumn)
{
    TreeFixture fx("A\n  B\n  C");
    fx.model.settings.orientation = GetParam();
    DEPLOY_TABLE *table = AddTable(fx.model, {0, 0, 310, 300});
    table->headingBox = fx.Box("A");
    PlaceAt(fx.Box("A"), 100, 70);
    fx.Box("A")->laneRow = fx.Box("A")->laneColumn = 0;
    PlaceAt(fx.Box("B"), 120, 140); // left edge 72, within A's 52 to 148
    fx.Box("B")->laneRow = 1;
    PlaceAt(fx.Box("C"), 240, 140); // left edge 192, outside every band
    fx.Box("C")->laneRow = 1;
    table->CollectMemberBoxes();
    table->ClampAndAssignLanes();
    EXPECT_EQ((std::pair<int, int>{fx.Box("B")->laneRow, fx.Box("B")->laneColumn}), (std::pair<int, int>{1, 0}));
    EXPECT_EQ((std::pair<int, int>{fx.Box("C")->laneRow, fx.Box("C")->laneColumn}), (std::pair<int, int>{1, -1}));
}

INSTANTIATE_TEST_SUITE_P(TopToBottomAndLeftToRight, DeployBands, ::testing::Values(0, 3));
