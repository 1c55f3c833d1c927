// Objects over the cells: placing and changing them, a chart's numbers, and
// the workbook block that carries them (version 2 only when there are any).
#include "outside/workbook/cf1book.h"
#include <gtest/gtest.h>

namespace {

uint16_t BlockVersion(const std::vector<uint8_t> &block) { return static_cast<uint16_t>(block[8] | block[9] << 8); }

// A chart over B2:D6 of the numbers of A1:B3, and a named check box last
// (with an empty name and text, so its record's offsets are known).
void AddObjects(CF1Book &b)
{
    b.SetNumber(1, 1, 3);
    b.SetNumber(2, 1, -1);
    b.SetText(3, 1, "n/a");
    b.SetFormula(1, 2, "A1*2");
    b.Select(1, 1, 3, 2);
    const int chart = b.AddObject(OBJECT_CHART, 1, 1, 4, 6);
    b.SetChartType(chart, CHART_LINE);
    b.SetObjectName(chart, "Costs");
    const int box = b.AddObject(OBJECT_CHECK_BOX, 3.38, 0.1, 3.67, 0.9);
    b.SetObjectValue(box, 1);
}

TEST(Objects, PlacedChangedAndDeletedByIdWithTheirPlaceChecked)
{
    CF1Book b;
    b.SetNumber(1, 1, 1); // a selection is not needed: the chart then shows A1
    const int first = b.AddObject(OBJECT_CHART, 0, 0, 4, 10);
    const int second = b.AddObject(OBJECT_CHECK_BOX, 3.38, 4.1, 3.67, 4.9);
    EXPECT_NE(first, second);
    EXPECT_EQ(b.Object(first).source.r2, 1);
    b.SetObjectRect(first, 2, 3, 6, 13);
    EXPECT_EQ(b.Object(first).x1, 2);
    EXPECT_EQ(b.Object(first).y2, 13);
    for (auto [x1, y1, x2, y2] : {std::array<double, 4>{2, 2, 2, 5}, {-1, 0, 1, 1}, {0, 0, 257, 1}, {0, 65530, 1, 65537}})
        EXPECT_THROW(b.AddObject(OBJECT_CHART, x1, y1, x2, y2), WorkbookError) << x1 << "," << y1;
    EXPECT_THROW(b.AddObject(7, 0, 0, 1, 1), WorkbookError);
    EXPECT_THROW(b.SetObjectValue(second, 3), WorkbookError);
    b.DeleteObject(first);
    EXPECT_EQ(b.Objects().size(), 1u);
    EXPECT_THROW(b.Object(first), WorkbookError);
    EXPECT_THROW(b.DeleteObject(first), WorkbookError);
    // Objects belong to their sheet.
    b.SetSheetCount(2);
    b.SetCurrentSheet(2);
    EXPECT_TRUE(b.Objects().empty());
}

TEST(Objects, AChartShowsTheNumbersOfItsDataByColumnsOrAlongItsOneRow)
{
    CF1Book b;
    AddObjects(b);
    const int chart = static_cast<int>(b.Objects().front().id);
    // Text counts as 0; a formula gives its value.
    EXPECT_EQ(b.ChartSeries(chart), (std::vector<std::vector<double>>{{3, -1, 0}, {6, 0, 0}}));
    b.SetNumber(1, 1, 5);
    EXPECT_EQ(b.ChartSeries(chart)[1][0], 10);

    b.Select(1, 1, 1, 2);
    const int row = b.AddObject(OBJECT_CHART, 0, 0, 1, 1);
    EXPECT_EQ(b.ChartSeries(row), (std::vector<std::vector<double>>{{5, 10}}));
    // Whole columns shrink to the used rows.
    b.Select(-1, 1, -1, 1);
    const int column = b.AddObject(OBJECT_CHART, 0, 0, 1, 1);
    EXPECT_EQ(b.ChartSeries(column), (std::vector<std::vector<double>>{{5, -1, 0}}));
}

TEST(Objects, UndoStatesKeepObjects)
{
    CF1Book b;
    b.SaveUndoState();
    const int id = b.AddObject(OBJECT_CHART, 0, 0, 2, 2);
    b.SaveUndoState();
    b.DeleteObject(id);
    b.RestoreUndoState();
    EXPECT_EQ(b.Objects().size(), 1u);
    b.RestoreUndoState();
    EXPECT_TRUE(b.Objects().empty());
}

TEST(Objects, BlocksCarryObjectsAsVersionTwoAndBooksWithoutAsVersionOne)
{
    CF1Book plain;
    plain.SetNumber(1, 1, 1);
    EXPECT_EQ(BlockVersion(plain.WriteToBlock()), 1);

    CF1Book a;
    AddObjects(a);
    const std::vector<uint8_t> block = a.WriteToBlock();
    EXPECT_EQ(BlockVersion(block), 2);
    CF1Book b;
    b.ReadFromBlock(block.data(), block.size());
    EXPECT_EQ(b.WriteToBlock(), block);
    ASSERT_EQ(b.Objects().size(), 2u);
    const SheetObject &chart = b.Objects()[0];
    EXPECT_EQ(chart.kind, OBJECT_CHART);
    EXPECT_EQ(chart.chartType, CHART_LINE);
    EXPECT_EQ(chart.name, "Costs");
    EXPECT_EQ(chart.source.r2, 3);
    EXPECT_EQ(chart.source.c2, 2);
    EXPECT_EQ(b.Objects()[1].x1, 3.38);
    EXPECT_EQ(b.Objects()[1].value, 1);
    // A new object after reading gets an id of its own.
    EXPECT_GT(b.AddObject(OBJECT_CHART, 0, 0, 1, 1), static_cast<int>(b.Objects()[1].id));
}

TEST(Objects, DamagedObjectRecordsAreRefusedAndLeaveTheBook)
{
    CF1Book a;
    AddObjects(a);
    const std::vector<uint8_t> block = a.WriteToBlock();
    auto expectRefused = [](std::vector<uint8_t> bytes, const std::string &what) {
        CF1Book b;
        b.SetText(1, 1, "kept");
        EXPECT_THROW(b.ReadFromBlock(bytes.data(), bytes.size()), WorkbookError) << what;
        EXPECT_EQ(b.Text(1, 1), "kept") << what;
        EXPECT_TRUE(b.Objects().empty()) << what;
    };
    // The last record, from its end: chart type 1, data range 12, value 4,
    // text 4, name 4, place 32, kind 1, id 4.
    const size_t end = block.size();
    const size_t type = end - 1, value = type - 12 - 4, place = value - 8 - 32, kind = place - 1, id = kind - 4;
    struct Case {
        size_t at;
        std::vector<uint8_t> bytes;
        const char *what;
    } cases[] = {
        {type, {7}, "chart type"},
        {value, {9, 0, 0, 0}, "value"},
        {kind, {6}, "kind"},
        {id, {0, 0, 0, 0}, "id 0"},
        {id, {1, 0, 0, 0}, "id used twice"},
        {id, {0xFF, 0, 0, 0}, "id not below the next id"},
        {place, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, "place not a number"},
        {place + 8, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}, "place negative"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> d = block;
        std::copy(c.bytes.begin(), c.bytes.end(), d.begin() + static_cast<long>(c.at));
        expectRefused(d, c.what);
    }
    for (size_t size = end - 80; size < end; ++size) {
        std::vector<uint8_t> cut(block.begin(), block.begin() + static_cast<long>(size));
        const uint32_t n = static_cast<uint32_t>(size - 4);
        for (int i = 0; i < 4; ++i)
            cut[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
        expectRefused(cut, "cut at " + std::to_string(size));
    }
}

} // namespace

namespace {

// Whole rows and columns inserted and deleted move the objects and their
// charts' data with the cells.
TEST(Objects, FollowInsertedAndDeletedRowsAndColumns)
{
    CF1Book b;
    b.Select(3, 2, 6, 2); // B3:B6
    const int chart = b.AddObject(OBJECT_CHART, 3, 2.5, 6, 8);
    const int box = b.AddObject(OBJECT_CHECK_BOX, 3.38, 10.1, 3.67, 10.9);
    b.InsertRange(1, -1, 2, -1, WB_SHIFT_ROWS); // rows 1-2
    EXPECT_EQ(b.Object(chart).y1, 4.5);
    EXPECT_EQ(b.Object(chart).y2, 10);
    EXPECT_EQ(b.Object(chart).source.r1, 5);
    EXPECT_EQ(b.Object(chart).source.r2, 8);
    b.InsertRange(-1, 1, -1, 1, WB_SHIFT_COLS); // column A
    EXPECT_EQ(b.Object(chart).x1, 4);
    EXPECT_EQ(b.Object(chart).source.c1, 3);
    // Deleting rows 7-13 takes the check box, the lower part of the chart
    // and the last two lines of its data.
    b.DeleteRange(7, -1, 13, -1, WB_SHIFT_ROWS);
    ASSERT_EQ(b.Objects().size(), 1u);
    EXPECT_THROW(b.Object(box), WorkbookError);
    EXPECT_EQ(b.Object(chart).y2, 6);
    EXPECT_EQ(b.Object(chart).source.r1, 5);
    EXPECT_EQ(b.Object(chart).source.r2, 6);
    // Cells shifted within a band leave the objects where they are.
    b.InsertRange(1, 1, 3, 1, WB_SHIFT_VERTICAL);
    EXPECT_EQ(b.Object(chart).y1, 4.5);
    // All its data deleted, the chart shows the line that follows.
    b.SetObjectRect(chart, 0, 0, 2, 2);
    b.DeleteRange(5, -1, 6, -1, WB_SHIFT_ROWS);
    EXPECT_EQ(b.Object(chart).source.r1, 5);
    EXPECT_EQ(b.Object(chart).source.r2, 5);
    EXPECT_EQ(b.Object(chart).y2, 2);
}

} // namespace
