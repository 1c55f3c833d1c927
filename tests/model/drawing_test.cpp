/*
 * Draws grips and point lists into a RecordingDC, which keeps each call's name and integer
 * arguments in order, and compares that record with the expected drawing calls.
 */
#include "model/label_cell_list.h"
#include "model/point_list.h"
#include "platform/gdi/recording_dc.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Ops(const RecordingDC &dc)
{
    std::vector<std::string> ops;
    for (const RecordingDC::Call &call : dc.Calls())
        ops.push_back(call.op);
    return ops;
}

TEST(Drawing, GripsOfACell)
{
    LABEL_CELL_LIST cells;
    cells.AddCell(ITEM_ROW_LABEL_LEFT, RECT{0, 0, 40, 20});
    cells.AddCell(ITEM_COLUMN_LABEL_TOP, RECT{40, 0, 80, 20});
    RecordingDC dc;
    EXPECT_EQ(cells.DrawAllGrips(dc), 2);
    const std::vector<RecordingDC::Call> squares = dc.CallsNamed("Rectangle");
    // Eight grips for each of the two cells. Grip 0 touches the first cell's top left corner from
    // outside, and grip 5 sits right of x = 40, from 8 to 13 around the middle 10.
    ASSERT_EQ(squares.size(), 16u);
    EXPECT_EQ(squares[0].args, (std::vector<int>{-5, -5, 0, 0}));
    EXPECT_EQ(squares[5].args, (std::vector<int>{40, 8, 45, 13}));
    EXPECT_EQ(dc.CallsNamed("DrawFocusRect")[1].args, (std::vector<int>{40, 0, 80, 20}));
    const std::vector<RecordingDC::Call> brushes = dc.CallsNamed("SelectBrush");
    ASSERT_EQ(brushes.size(), 4u); // each cell selects its brush and the old one again
    EXPECT_EQ(brushes[0].args[1], int(RGB(0, 0, 0)));

    // UnionOfRects stores its result in bounds, so it has to run before bounds is read.
    cells.UnionOfRects();
    EXPECT_EQ(cells.bounds, (RECT{0, 0, 80, 20}));
    EXPECT_EQ(cells.GetArray()[1]->kind, ITEM_COLUMN_LABEL_TOP);
}

TEST(Drawing, TitlesHaveWhiteGrips)
{
    SIZED_ITEM title(ITEM_TITLE, 50, 50, 10, 10);
    RecordingDC dc;
    title.DrawGrips(dc);
    EXPECT_EQ(dc.CallsNamed("SelectBrush")[0].args[1], int(RGB(255, 255, 255)));
}

TEST(Drawing, PointListModes)
{
    POINT_LIST route;
    for (POINT p : {POINT{0, 0}, POINT{10, 0}, POINT{10, 10}, POINT{20, 10}, POINT{20, 30}})
        route.AddPoint(p.x, p.y);
    // Mode 0 draws the open route and mode 1 closes it by repeating the first point. Mode 2 leaves
    // out the fifth point, because PolyBezier takes one start point and then three points for each
    // curve.
    struct Case { int mode; const char *op; std::vector<int> args; } cases[] = {
        {0, "Polyline", {0, 0, 10, 0, 10, 10, 20, 10, 20, 30}},
        {1, "Polyline", {0, 0, 10, 0, 10, 10, 20, 10, 20, 30, 0, 0}},
        {2, "PolyBezier", {0, 0, 10, 0, 10, 10, 20, 10}},
    };
    for (const Case &k : cases) {
        RecordingDC dc;
        route.Draw(dc, k.mode);
        EXPECT_EQ(Ops(dc), (std::vector<std::string>{"SelectPen", k.op, "SelectPen"})) << k.mode;
        EXPECT_EQ(dc.CallsNamed(k.op)[0].args, k.args) << k.mode;
        EXPECT_EQ(dc.Calls()[0].args[0], PS_DOT);
    }
}

} // namespace
