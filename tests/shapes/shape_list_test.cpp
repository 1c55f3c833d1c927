#include "shape_fixtures.h"
#include "shapes/palette.h"
#include "shapes/shape_globals.h"
#include "platform/gdi/recording_dc.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// The rectangle a one-rectangle shape (0, 0, 96, 48) lands on, or the
// square (0, 0, 48, 48) of a square shape.
RECT DrawnRect(SHAPE_LIST &list, RECT target, int n = 0)
{
    RecordingDC dc;
    list.DrawShape(dc, target, n);
    const auto calls = dc.CallsNamed("Rectangle");
    if (calls.size() != 1)
        return {-1, -1, -1, -1};
    const auto &a = calls[0].args;
    return {a[0], a[1], a[2], a[3]};
}

TEST(ShapeList, LookupPastTheEndGivesShapeZero)
{
    SHAPE_LIST list;
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.GetAtOrFirst(3), nullptr);
    SHAPE *first = NewShape(list);
    SHAPE *second = NewShape(list);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAtOrFirst(-1), first);
    EXPECT_EQ(list.GetAt(1), second);
    EXPECT_EQ(list.GetAt(2), first);
    EXPECT_EQ(list.GetAt(500), first);
}

TEST(ShapeList, DrawingScalesIntoTheRectangleByTheProductRule)
{
    SHAPE_LIST list;
    Add(*NewShape(list), new RECTANGLE_AREA({0, 0, 96, 48}));
    Add(*NewShape(list, true), new RECTANGLE_AREA({0, 0, 48, 48}));
    struct Case {
        int shape;
        RECT target;
        RECT drawn;
    };
    const Case cases[] = {
        {0, {0, 0, 96, 48}, {0, 0, 96, 48}},        // design size: unchanged
        {0, {10, 20, 202, 68}, {10, 20, 202, 68}},  // twice as wide: x doubles only
        {0, {100, 0, 107, 48}, {100, 0, 106, 48}},  // 7 wide: design x 96 lands on left + 6
        // Square in a wide box: centred, one scale from the height. 48 times
        // 50 * k48 falls just short of 50, so the far edges truncate to 49.
        {1, {0, 0, 100, 50}, {25, 0, 74, 49}},
        {1, {10, 10, 60, 60}, {10, 10, 59, 59}},    // square into a square
        {1, {40, 0, 70, 60}, {25, 0, 85, 60}},      // narrower than high: overhangs, x = left - 15
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrawnRect(list, c.target, c.shape), c.drawn) << c.target.left << "," << c.target.right;
    EXPECT_DOUBLE_EQ(g_scaleX, 60 * k48);
    EXPECT_DOUBLE_EQ(g_scaleY, 60 * k48);
}

TEST(ShapeList, DrawingLeavesTheLibraryShapeUnchangedAndSkipsOperands)
{
    SHAPE_LIST list;
    SHAPE *shape = NewShape(list);
    auto *a = Add(*shape, new RECTANGLE_AREA({0, 0, 60, 48}));
    auto *b = Add(*shape, new ELLIPSE_AREA({36, 0, 96, 48}));
    JOINED_AREA *join = Join(*shape, a, b, JOIN_OR);
    const std::vector<RECT> before = RectsOf(join->GetRegion());

    RecordingDC dc;
    list.DrawShape(dc, {0, 0, 192, 96}, 0, RGB(1, 2, 3), 2);
    EXPECT_TRUE(dc.CallsNamed("Rectangle").empty());
    EXPECT_TRUE(dc.CallsNamed("Ellipse").empty());
    ASSERT_EQ(dc.CallsNamed("PaintRgn").size(), 1u);
    ASSERT_EQ(dc.CallsNamed("FrameRgn").size(), 1u); // on screen the region is framed
    EXPECT_EQ(a->rect, (RECT{0, 0, 60, 48}));
    EXPECT_EQ(RectsOf(join->GetRegion()), before);
    EXPECT_EQ(g_frameColor, RGB(1, 2, 3));
}

TEST(ShapeList, TextAreasAreCopiedAndDrawnOnlyWhenShown)
{
    SHAPE_LIST list;
    SHAPE *shape = NewShape(list);
    Add(*shape, new RECTANGLE_AREA({0, 0, 96, 48}));
    for (int i = 0; i < 3; ++i)
        shape->TextAreas().AddTail(TextArea({{i * 30, 0}, {i * 30 + 20, 0}, {i * 30 + 20, 40}, {i * 30, 40}}));

    SHAPE hidden;
    hidden.CopyFrom(*shape);
    EXPECT_TRUE(hidden.TextAreas().IsEmpty());

    shape->showTextAreas = 1;
    SHAPE shown;
    shown.CopyFrom(*shape);
    int expected = 0;
    for (TEXT_AREA *area : Elements<TEXT_AREA>(shown.TextAreas()))
        EXPECT_EQ(area->number, expected++);
    EXPECT_EQ(expected, 3);

    RecordingDC dc;
    list.DrawShape(dc, {0, 0, 96, 48}, 0);
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "1");
    EXPECT_EQ(texts[2].text, "3");
}

TEST(ShapeList, DeletingShapesKeepsPaletteIndexesValid)
{
    SHAPE_LIST shapes;
    for (int i = 0; i < 6; ++i)
        NewShape(shapes);
    PALETTE_LIST palettes;
    auto *palette = new PALETTE();
    palette->indexes = {0, 1, 3, 4, 5};
    palettes.AddTail(palette);

    const int deleted[] = {1, 4};
    shapes.MarkDeleted(deleted, 2);
    std::vector<int> numbers;
    for (SHAPE *s : Elements<SHAPE>(shapes))
        numbers.push_back(s->number);
    EXPECT_EQ(numbers, (std::vector<int>{0, -1, 1, 2, -1, 3}));

    palettes.RemoveShapes(deleted, 2, true);
    shapes.DeleteMarked(deleted, 2);
    EXPECT_EQ(palette->indexes, (std::vector<int32_t>{0, 2, 3}));
    ASSERT_EQ(shapes.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shapes.GetAt(i)->number, i);
}

// An arrowhead designed pointing right with its tip at (96, 24), drawn into
// a 16 by 8 box at the tip and turned onto the line's direction.
TEST(ShapeList, ArrowheadsLandTheirTipOnTheLineEnd)
{
    SHAPE_LIST arrows;
    Add(*NewShape(arrows), Polygon({{0, 0}, {96, 24}, {0, 48}}));
    struct Case {
        POINT from;         // the neighbouring point of the line
        POINT back;         // where the middle of the arrow's back lands
    };
    const POINT tip{200, 100};
    const Case cases[] = {
        {{100, 100}, {184, 100}}, // line from the left: points right
        {{300, 100}, {216, 100}}, // from the right: points left
        {{200, 200}, {200, 116}}, // from below: points up
        {{200, 0}, {200, 84}},    // from above: points down
    };
    for (const Case &c : cases) {
        RecordingDC dc;
        arrows.DrawShapeTransformed(dc, {tip.x, tip.y, tip.x + 16, tip.y + 8}, 0, tip.x, tip.y, c.from.x, c.from.y,
                                    tip.x, tip.y);
        const auto polygons = dc.CallsNamed("Polygon");
        ASSERT_EQ(polygons.size(), 1u);
        const auto &a = polygons[0].args; // x, y pairs
        EXPECT_EQ(POINT(a[2], a[3]), tip);
        const POINT back{(a[0] + a[4]) / 2, (a[1] + a[5]) / 2};
        EXPECT_NEAR(back.x, c.back.x, 1);
        EXPECT_NEAR(back.y, c.back.y, 1);
    }
    RecordingDC dc;
    arrows.DrawShapeTransformed(dc, {0, 0, 16, 8}, 0, 5, 5, 5, 5, 5, 5);
    EXPECT_TRUE(dc.Calls().empty());
}

} // namespace
