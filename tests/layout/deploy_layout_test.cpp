// A deployment table associated with a hierarchy keeps its boxes in their
// lanes through a layout, top to bottom and left to right.
#include "layout_fixture.h"
#include "model/deploy_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

struct LANE_CELL {
    const char *box;
    int row, column;
};

} // namespace

class DeployLayoutRun : public ::testing::TestWithParam<int> {};

TEST_P(DeployLayoutRun, EveryMemberStandsInItsLane)
{
    LayoutFixture f(R"(T
  H\
    A
      A1
    B
    C)");
    f.model.settings.orientation = GetParam();
    DEPLOY_TABLE *table = AddTable(f.model, {0, 0, 600, 500});
    table->headingBox = f.Box("H\\");
    const LANE_CELL given[] = {{"H\\", 0, 1}, {"A", 1, 0}, {"B", 1, 1}, {"C", 2, 2}};
    for (const LANE_CELL &cell : given) {
        f.Box(cell.box)->laneRow = int16_t(cell.row);
        f.Box(cell.box)->laneColumn = int16_t(cell.column);
    }
    f.Layout();

    ASSERT_EQ(table->RowCount(), 3);
    ASSERT_EQ(table->ColumnCount(), 3);
    EXPECT_EQ(table->leftLabels.First()->kind, ITEM_ROW_LABEL_LEFT);
    const LANE_CELL expected[] = {{"H\\", 0, 1}, {"A", 1, 0}, {"A1", 1, 0}, {"B", 1, 1}, {"C", 2, 2}};
    for (const LANE_CELL &cell : expected) {
        const BOX *box = f.Box(cell.box);
        EXPECT_EQ(box->laneRow, cell.row) << cell.box;
        EXPECT_EQ(box->laneColumn, cell.column) << cell.box;
        const RECT r = box->GetRect();
        const RECT row = table->leftLabels.At(cell.row)->GetRect();
        const RECT column = table->topLabels.At(cell.column)->GetRect();
        EXPECT_TRUE(r.top >= row.top && r.bottom <= row.bottom) << cell.box;
        EXPECT_TRUE(r.left >= column.left && r.right <= column.right) << cell.box;
    }
    // The grid lines follow the grown lanes.
    EXPECT_EQ(LineOffsets(table->columnLines, false)[3], table->rightLabels.First()->x);
    EXPECT_EQ(LineOffsets(table->rowLines, true)[3], table->bottomLabels.First()->y);
}

INSTANTIATE_TEST_SUITE_P(TopToBottomAndLeftToRight, DeployLayoutRun, ::testing::Values(0, 3));

// A row inserted above row 2 takes the number 2 beside the old row 2, and
// the next layout moves the members of the rows below it down with them.
TEST(DeployLayoutInsert, RowAboveRowTwoTakesItsMembersDown)
{
    LayoutFixture f(R"(T
  H\
    A
    B)");
    DEPLOY_TABLE *table = AddTable(f.model, {0, 0, 600, 500});
    table->headingBox = f.Box("H\\");
    f.Box("H\\")->laneRow = 0;
    f.Box("A")->laneRow = 1;
    f.Box("B")->laneRow = 2;
    f.Layout();
    table->leftLabels.At(1)->Select(1);
    table->InsertRows();
    f.Layout();

    EXPECT_EQ(Texts(table->leftLabels), (std::vector<std::string>{"Left Row 1", "Left Row 2", "Left Row 2", "Left Row 3"}));
    const struct {
        const char *box;
        int row;
    } expected[] = {{"H\\", 0}, {"A", 2}, {"B", 3}};
    for (const auto &cell : expected) {
        const BOX *box = f.Box(cell.box);
        EXPECT_EQ(box->laneRow, cell.row) << cell.box;
        const RECT r = box->GetRect(), row = table->rightLabels.At(cell.row)->GetRect();
        EXPECT_TRUE(r.top >= row.top && r.bottom <= row.bottom) << cell.box;
    }
}

// The branch ends of an If and a Case join into one arrow at the box after
// the construct, with the table's lanes moving the boxes and after a row is
// inserted, as they do without a table.
TEST(DeployLayoutJoins, BranchEndsStillMeetInOneArrow)
{
    LayoutFixture f(R"(T
  Receive order
    Check stock?
      (Yes) Pick items
      (No) Backorder items
    Choose shipping:
      (Ground) Ship by ground
      (Pickup) Hold for pickup
    Verify address)");
    DEPLOY_TABLE *table = AddTable(f.model, {0, 0, 600, 500});
    table->headingBox = f.Box("Receive order");
    auto expectOneEnd = [&f](const char *step) {
        for (const char *join : {"Choose shipping:", "Verify address"}) {
            SCOPED_TRACE(std::string(step) + ": " + join);
            const auto lines = f.model.flowConnections.LinesEndingAt(f.Box(join));
            ASSERT_GE(lines.size(), 2u);
            // One end, entered from one side: one arrowhead.
            auto side = [](const CONNECTION_LINE *line) {
                const POINT a = line->points[line->points.size() - 2], b = line->points.back();
                return POINT{a.x < b.x ? -1 : a.x > b.x, a.y < b.y ? -1 : a.y > b.y};
            };
            for (const CONNECTION_LINE *line : lines) {
                EXPECT_EQ(line->points.back(), lines.front()->points.back());
                EXPECT_EQ(side(line), side(lines.front()));
            }
        }
    };
    f.Layout();
    expectOneEnd("table");
    table->leftLabels.At(1)->Select(1);
    table->InsertRows();
    f.Layout();
    expectOneEnd("row inserted");
}
