/*
 * Checks the drawable areas of a shape one kind at a time: rectangles and their curved relatives,
 * point lists, text areas and pictures, then the shape that searches them and the chain that
 * supplies points. Drawing goes to a RecordingDC, whose recorded calls and arguments are compared,
 * except for pictures, which are painted into an image and read back by pixel. Hit tests are
 * compared with hand-picked points or with a full region. Scaling reads the factors from the
 * globals g_scaleX and g_scaleY, so a test has to set them before it scales.
 */
#include "shape_fixtures.h"
#include "shapes/point_chain.h"
#include "shapes/shape_globals.h"
#include "platform/gdi/recording_dc.h"
#include "platform/gdi/region.h"
#include <gtest/gtest.h>
#include <memory>

using namespace kvtest;

namespace {

// Grips are numbered from 0, 10000 stands for the inside and -1 for a miss. In the table, (5, 5)
// is in grip 0 at the top left, (50, 30) in grip 2 at the bottom right, (30, 0) in grip 4 above
// the top edge and (55, 15) in grip 5 right of the figure.
TEST(RectArea, GripHitTestOnTheNormalisedRectangle)
{
    struct Case {
        POINT p;
        int hit;
    };
    const Case cases[] = {
        {{20, 20}, 10000}, {{5, 5}, 0}, {{50, 30}, 2}, {{30, 0}, 4}, {{100, 100}, -1}, {{55, 15}, 5},
    };
    RECTANGLE_AREA stored({10, 10, 50, 30});
    // The same rectangle with its corners swapped. Grips, the focus rectangle and the hit numbers
    // must come out the same for both.
    RECTANGLE_AREA reversed({50, 30, 10, 10});
    for (const Case &c : cases) {
        EXPECT_EQ(stored.HitTestGrip(c.p), c.hit) << c.p.x << "," << c.p.y;
        EXPECT_EQ(reversed.HitTestGrip(c.p), c.hit) << c.p.x << "," << c.p.y;
    }
    // Containment uses the rectangle as stored: the reversed one holds nothing.
    EXPECT_TRUE(stored.ContainsPoint({20, 20}));
    EXPECT_FALSE(reversed.ContainsPoint({20, 20}));

    RecordingDC dc;
    reversed.selected = 1;
    reversed.Draw(dc);
    ASSERT_EQ(dc.CallsNamed("Rectangle").size(), 9u); // the figure and eight grips
    // Call 0 is the figure, so call 1 is the first grip: a square of 12 units that lies outside
    // the figure and ends at its corner, from 10 - 12 = -2 to 10.
    EXPECT_EQ(dc.CallsNamed("Rectangle")[1].args, (std::vector<int>{-2, -2, 10, 10}));
    EXPECT_EQ(dc.CallsNamed("DrawFocusRect")[0].args, (std::vector<int>{10, 10, 50, 30}));
}

TEST(RectArea, RoundedCornersAndEllipseHits)
{
    ROUND_RECT_AREA round({0, 0, 40, 20});
    EXPECT_EQ(round.CornerDiameter(), 5);
    RecordingDC dc;
    round.Draw(dc);
    EXPECT_EQ(dc.CallsNamed("RoundRect")[0].args, (std::vector<int>{0, 0, 40, 20, 5, 5}));
    EXPECT_TRUE(round.ContainsPoint({20, 10}));
    // The corner pixel of the bounding rectangle is cut off by the rounding.
    EXPECT_FALSE(round.ContainsPoint({0, 0}));

    ELLIPSE_AREA ellipse({0, 0, 40, 20});
    EXPECT_TRUE(ellipse.ContainsPoint({20, 10}));
    EXPECT_FALSE(ellipse.ContainsPoint({1, 1}));
    // An area that serves as operand of a join takes no hits, not even at its centre, so that the
    // join can answer in its place.
    ellipse.operandFlag = 1;
    EXPECT_FALSE(ellipse.ContainsPoint({20, 10}));
}

// A hit test makes only the point's pixel of the area: every pixel of a
// small one answers as its whole region does, and a huge one (a damaged
// palette) is answered at once.
TEST(RectArea, CurvedAreasAreHitTestedAtThePointOnly)
{
    ELLIPSE_AREA ellipse({-3, 2, 37, 29});
    ROUND_RECT_AREA round({-3, 2, 37, 29});
    // Regions of the full figures serve as the reference. The loops run at least two pixels past
    // each side of the rectangle, so misses around the edge are compared as well.
    Region wholeEllipse, wholeRound;
    ASSERT_TRUE(wholeEllipse.CreateEllipticRgn(-3, 2, 37, 29));
    ASSERT_TRUE(wholeRound.CreateRoundRectRgn(-3, 2, 37, 29, round.CornerDiameter(), round.CornerDiameter()));
    for (LONG y = 0; y < 32; ++y)
        for (LONG x = -5; x < 40; ++x) {
            EXPECT_EQ(ellipse.ContainsPoint({x, y}), wholeEllipse.PtInRegion(x, y)) << x << "," << y;
            EXPECT_EQ(round.ContainsPoint({x, y}), wholeRound.PtInRegion(x, y)) << x << "," << y;
        }
    // These sides are 4000000000 units long, more than a signed 32-bit value holds, so neither the
    // size nor the point's offset may be computed in 32 bits.
    ELLIPSE_AREA huge({-2000000000, -2000000000, 2000000000, 2000000000});
    ROUND_RECT_AREA hugeRound({-2000000000, -2000000000, 2000000000, 2000000000});
    EXPECT_TRUE(huge.ContainsPoint({0, 0}));
    EXPECT_FALSE(huge.ContainsPoint({-1999999990, -1999999990}));
    EXPECT_TRUE(hugeRound.ContainsPoint({0, 1999999000}));
    EXPECT_FALSE(huge.ContainsPoint({INT32_MAX, INT32_MAX}));
}

TEST(RectArea, SnapMultiplyAndDivide)
{
    RECTANGLE_AREA r({7, -7, 20, 20});
    r.Snap(); // width 13 -> 12, height 27 -> 24, left 7 -> 6, top -7 -> -6
    // The sizes are cut to multiples of 6 apart from the position, and the far corner follows from
    // both: 6 + 12 = 18 and -6 + 24 = 18.
    EXPECT_EQ(r.rect, (RECT{6, -6, 18, 18}));

    r.rect = {1, 2, 3, 4};
    r.MultiplyBy(6);
    EXPECT_EQ(r.rect, (RECT{6, 12, 18, 24}));
    r.DivideBy(6);
    EXPECT_EQ(r.rect, (RECT{1, 2, 3, 4}));
    r.DivideBy(0); // no division by zero: left as it is
    EXPECT_EQ(r.rect, (RECT{1, 2, 3, 4}));
    r.MultiplyBy(0);
    EXPECT_EQ(r.rect, (RECT{0, 0, 0, 0}));

    std::unique_ptr<LINE_AREA> line(Line({{7, 9}, {-7, 3}}));
    // Zero means something else for point lists than for rectangles: it halves the points, cutting
    // toward zero (7 to 3, -7 to -3), where a rectangle collapses to nothing.
    line->MultiplyBy(0); // halves
    EXPECT_EQ(line->points->points, (std::vector<POINT>{{3, 4}, {-3, 1}}));
    line->DivideBy(-1); // doubles
    EXPECT_EQ(line->points->points, (std::vector<POINT>{{6, 8}, {-6, 2}}));
    line->Snap();
    // Points snap one by one toward zero: 8 becomes 6 and 2 becomes 0.
    EXPECT_EQ(line->points->points, (std::vector<POINT>{{6, 6}, {-6, 0}}));
}

TEST(RectArea, ScalingTruncatesTowardZeroAndMovesThePivot)
{
    ELLIPSE_AREA e({-10, 5, 30, 25});
    // ScaleIntoRect takes its factors from these globals and its position from the arguments. The
    // offset is added after truncation: the top is 200 + trunc(5 * .3) = 201.
    g_scaleX = 0.5;
    g_scaleY = 0.3;
    e.ScaleIntoRect(100, 200);
    // width trunc(40 * .5) = 20, height trunc(20 * .3) = 6, left 100 + trunc(-5)
    EXPECT_EQ(e.rect, (RECT{95, 201, 115, 207}));
    EXPECT_EQ(POINT(e.pivotX, e.pivotY), (POINT{148, 207}));

    g_scaleX = 2.0;
    g_scaleY = 2.0;
    RECTANGLE_AREA fitted({0, 0, 10, 5});
    fitted.FitIntoRect({40, 20, 0, 0}, 3, 4); // the target is normalised first
    // The result has the target's size of 40 by 20, placed at (3, 4). The factors of 2 alone would
    // have made the 10 by 5 figure 20 by 10.
    EXPECT_EQ(fitted.rect, (RECT{3, 4, 43, 24}));
}

// A long segment is hit up to 2 units to its side but not beyond its ends: (5, 2) hits, (5, 3) and
// (-1, 0) miss. A short one also answers around its ends, so (4, 4) hits the segment that stops at
// (2, 2).
TEST(PointList, SegmentTest)
{
    std::unique_ptr<LINE_AREA> line(Line({{0, 0}, {10, 0}}));
    std::unique_ptr<LINE_AREA> shortLine(Line({{0, 0}, {2, 2}}));
    struct Case {
        LINE_AREA *area;
        POINT p;
        bool hit;
    };
    const Case cases[] = {
        {line.get(), {5, 2}, true},    {line.get(), {10, 1}, true},     {line.get(), {5, 3}, false},
        {line.get(), {-1, 0}, false},  {line.get(), {11, 0}, false},    {line.get(), {-1, 1}, false},
        {shortLine.get(), {1, 1}, true}, {shortLine.get(), {4, 4}, true},
        // Near in x only: a short segment is hit near its ends in both coordinates.
        {shortLine.get(), {1, 40}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.area->ContainsPoint(c.p), c.hit) << c.p.x << "," << c.p.y;
}

TEST(PointList, ModesDecideHowItDrawsAndHits)
{
    std::unique_ptr<POLYGON_AREA> triangle(Polygon({{0, 0}, {40, 0}, {0, 40}}));
    EXPECT_TRUE(triangle->ContainsPoint({10, 10}));
    EXPECT_FALSE(triangle->ContainsPoint({30, 30}));
    EXPECT_EQ(triangle->HitTestGrip({2, 3}), 0);   // vertex square
    EXPECT_EQ(triangle->HitTestGrip({15, 10}), -2); // the figure
    EXPECT_EQ(triangle->GetPosition(), (POINT{0, 0}));

    std::unique_ptr<LINE_AREA> curve(Line({{0, 0}, {0, 60}, {60, 60}, {60, 0}}, POINTS_BEZIER));
    // Halfway along the curve y is 3/8 * 60 + 3/8 * 60 = 45 and x is 30. The point (30, 30) lies
    // between the curve and its control points and misses, since the curve is a line and not a
    // filled figure.
    EXPECT_TRUE(curve->ContainsPoint({30, 45}));  // the curve's lowest point
    EXPECT_FALSE(curve->ContainsPoint({30, 30}));
    EXPECT_TRUE(curve->ContainsPoint({1, 2}));    // near the first point
    EXPECT_EQ(curve->HitTestGrip({30, 45}), -2);

    std::unique_ptr<LINE_AREA> open(Line({{0, 0}, {50, 0}}));
    EXPECT_EQ(open->HitTestGrip({25, 1}), -1); // polylines report vertices only
    // With this mode the same point on the segment reports -2, the figure, instead of -1.
    open->points->attributes.SetMode(POINTS_SEGMENT_GRIPS);
    EXPECT_EQ(open->HitTestGrip({25, 1}), -2);

    RecordingDC dc;
    triangle->Draw(dc);
    curve->Draw(dc);
    open->selected = 1;
    open->Draw(dc);
    EXPECT_EQ(dc.CallsNamed("SetPolyFillMode")[0].args, (std::vector<int>{WINDING}));
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("PolyBezier").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("Polyline").size(), 1u);
    // The second grip belongs to the vertex (50, 0). Point lists centre the 12-unit square on the
    // vertex, 50 - 6 to 50 + 6, while rectangles put theirs outside.
    EXPECT_EQ(dc.CallsNamed("Rectangle")[1].args, (std::vector<int>{44, -6, 56, 6}));
}

TEST(TextArea, EdgesRunFromTheTopPointDownBothSides)
{
    std::unique_ptr<TEXT_AREA> diamond(TextArea({{0, 10}, {10, 0}, {20, 10}, {10, 20}}));
    EXPECT_EQ(diamond->leftEdge, (std::vector<POINT>{{10, 0}, {0, 10}, {10, 20}}));
    EXPECT_EQ(diamond->rightEdge, (std::vector<POINT>{{10, 0}, {20, 10}, {10, 20}}));
    int left = -1;
    // Five units down the left edge has reached x = 5 and the right edge x = 15, which gives a
    // span of 10. Below the lowest point, at 25, the span is 0.
    EXPECT_EQ(diamond->GetSpanAt(5, &left), 10);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(diamond->GetSpanAt(25, &left), 0);

    // A rectangle: the top edge is horizontal, the sides are read below it.
    std::unique_ptr<TEXT_AREA> box(TextArea({{4, 2}, {92, 2}, {92, 46}, {4, 46}}));
    EXPECT_EQ(box->GetSpanAt(24, &left), 88);
    EXPECT_EQ(left, 4);

    // Two points enclose nothing: no edges are built and the span is 0 at any height tried here.
    std::unique_ptr<TEXT_AREA> two(TextArea({{0, 0}, {5, 5}}));
    EXPECT_TRUE(two->leftEdge.empty());
    EXPECT_EQ(two->GetSpanAt(1, &left), 0);

    // Areas copy text areas with their own constructor; a clone is a plain object.
    std::unique_ptr<AREA_OBJECT> clone(AREA_OBJECT::Clone(*diamond));
    EXPECT_FALSE(clone->IsTextArea());
    EXPECT_EQ(clone->kind, AREA_PLAIN);
    TEXT_AREA copy(*diamond);
    EXPECT_EQ(copy.rightEdge, diamond->rightEdge);
}

TEST(Shape, HitTestFindsTheTopmostObject)
{
    SHAPE shape;
    auto *back = Add(shape, new RECTANGLE_AREA({0, 0, 96, 48}));
    auto *front = Add(shape, new ELLIPSE_AREA({30, 10, 60, 40}));
    auto *text = TextArea({{40, 20}, {50, 20}, {50, 30}, {40, 30}});
    shape.TextAreas().AddTail(text);

    EXPECT_EQ(shape.HitTest({45, 25}), text); // text areas on top, shown or not
    // With the flag off the same point finds the ellipse, which was added after the rectangle and
    // so lies above it.
    shape.textAreasOnTop = 0;
    EXPECT_EQ(shape.HitTest({45, 25}), front);
    EXPECT_EQ(shape.HitTest({5, 5}), back);
    EXPECT_EQ(shape.HitTest({200, 5}), nullptr);
}

TEST(PointChain, RemoveRepeatsKeepsEveryOtherOfARun)
{
    POINT_CHAIN chain;
    for (POINT p : {POINT{1, 1}, {1, 1}, {1, 1}, {2, 2}, {2, 2}})
        chain.AddTail(new POINT_NODE(p.x, p.y));
    chain.RemoveRepeats();
    AREA_POINTS points;
    points.SetFromChain(chain);
    // The run of three keeps two points and the run of two keeps one.
    EXPECT_EQ(points.points, (std::vector<POINT>{{1, 1}, {1, 1}, {2, 2}}));
}

} // namespace

#include "platform/gdi/brush.h"
#include "platform/gdi/qt_device.h"
#include "platform/metafile/enh_metafile_dc.h"
#include <QImage>

namespace {

// A picture area plays its picture into its rectangle; damaged bits draw nothing.
TEST(PictureArea, PlaysItsPictureIntoItsRectangle)
{
    EnhMetaFileDC recorder;
    Brush red(RGB(255, 0, 0));
    recorder.SelectObject(&red);
    // Without a pen the brush alone colours the picture.
    recorder.SelectStockObject(NULL_PEN);
    recorder.Rectangle(0, 0, 11, 11);
    HENHMETAFILE picture = recorder.Close();
    ASSERT_NE(picture, nullptr);
    // The bytes are copied out before the metafile is deleted, since the picture area below is
    // built from them.
    std::vector<uint8_t> bits = picture->Bits();
    DeleteEnhMetaFile(picture);

    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the device context before the image's pixels are read.
        SurfaceDC dc(&image);
        PICTURE_AREA area({20, 20, 40, 40}, bits);
        area.Draw(dc);
        PICTURE_AREA damaged({0, 0, 10, 10}, std::vector<uint8_t>(bits.begin(), bits.begin() + 20));
        damaged.Draw(dc);
    }
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
}

} // namespace
