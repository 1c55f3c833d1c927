// Smoothing contexts draw slanted lines and curves anti-aliased; lines along
// the axes, rectangles, XOR feedback and printing contexts keep their exact
// pixels; a filled polygon is solid up to its outline either way.
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/stock_objects.h"
#include <gtest/gtest.h>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

using Drawing = std::function<void(DeviceContext &)>;

QImage Draw(const Drawing &draw, bool smooth, int width = 90, int height = 70)
{
    QImage image = Canvas(width, height);
    SurfaceDC dc(&image);
    dc.SetSmoothing(smooth);
    draw(dc);
    return image;
}

// Pixels that are neither the paper nor pure black.
int Shades(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != 0xFFFFFFFFu && image.pixel(x, y) != 0xFF000000u;
    return count;
}

struct Figure {
    const char *name;
    Drawing draw;
};

const Figure SLANTED[] = {
    {"slanted line", [](DeviceContext &dc) { dc.MoveTo(5, 5), dc.LineTo(80, 40); }},
    {"wide slanted line",
     [](DeviceContext &dc) {
         Pen pen(PS_SOLID, 3, RGB(0, 0, 0));
         dc.SelectObject(&pen);
         dc.MoveTo(5, 60), dc.LineTo(70, 10);
         dc.SelectStockObject(BLACK_PEN);
     }},
    {"triangle",
     [](DeviceContext &dc) {
         const POINT points[] = {{10, 10}, {70, 30}, {15, 60}};
         dc.Polygon(points, 3);
     }},
    {"ellipse", [](DeviceContext &dc) { dc.Ellipse(10, 10, 80, 55); }},
    {"rounded rectangle", [](DeviceContext &dc) { dc.RoundRect(10, 10, 80, 55, 30, 20); }},
    {"arc", [](DeviceContext &dc) { dc.Arc(10, 10, 80, 60, 80, 35, 10, 35); }},
    {"curve",
     [](DeviceContext &dc) {
         const POINT points[] = {{5, 60}, {30, 0}, {60, 70}, {85, 10}};
         dc.PolyBezier(points, 4);
     }},
};

} // namespace

// The same figure drawn smooth takes intermediate shades along its edges,
// and covers about the same pixels: nothing spills further than a pixel,
// or two where a wide pen's square end meets a slanted line.
TEST(DcSmoothing, SlantedEdgesTakeIntermediateShades)
{
    for (const Figure &figure : SLANTED) {
        const QImage exact = Draw(figure.draw, false);
        const QImage smooth = Draw(figure.draw, true);
        EXPECT_EQ(Shades(exact), 0) << figure.name;
        EXPECT_GT(Shades(smooth), 10) << figure.name;
        const QRect bounds = InkBounds(exact);
        EXPECT_TRUE(bounds.adjusted(-2, -2, 2, 2).contains(InkBounds(smooth))) << figure.name;
    }
}

// Lines along the axes and rectangles land on whole pixels: smoothing
// leaves them exactly as they were, last pixels left out included.
TEST(DcSmoothing, AxisAlignedLinesAndRectanglesKeepTheirPixels)
{
    const Figure figures[] = {
        {"horizontal and vertical lines",
         [](DeviceContext &dc) {
             dc.MoveTo(5, 5), dc.LineTo(60, 5), dc.LineTo(60, 50);
             dc.MoveTo(70, 60), dc.LineTo(10, 60), dc.LineTo(10, 20);
         }},
        {"right-angled polyline",
         [](DeviceContext &dc) {
             const POINT points[] = {{5, 5}, {40, 5}, {40, 30}, {80, 30}, {80, 65}};
             dc.Polyline(points, 5);
         }},
        {"rectangle", [](DeviceContext &dc) { dc.Rectangle(10, 10, 70, 50); }},
        {"rectangle without a brush",
         [](DeviceContext &dc) {
             dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(12, 8, 71, 49);
         }},
        {"square polygon",
         [](DeviceContext &dc) {
             const POINT points[] = {{10, 10}, {60, 10}, {60, 50}, {10, 50}};
             dc.Polygon(points, 4);
         }},
    };
    for (const Figure &figure : figures)
        EXPECT_TRUE(Draw(figure.draw, true) == Draw(figure.draw, false)) << figure.name;
}

// Drag feedback is drawn by exclusive-or on the screen's own context: it
// stays exact, and drawing it again takes it away without a trace.
TEST(DcSmoothing, ExclusiveOrFeedbackStaysExactAndTakesItselfAway)
{
    for (const Figure &figure : SLANTED) {
        QImage image = Canvas(90, 70);
        {
            SurfaceDC dc(&image);
            dc.Ellipse(20, 20, 50, 45); // something under the feedback
        }
        const QImage before = image;
        SurfaceDC dc(&image);
        dc.SetSmoothing(TRUE);
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        figure.draw(dc);
        EXPECT_FALSE(image == before) << figure.name;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != before.pixel(x, y)) {
                    ASSERT_EQ(image.pixel(x, y), ~before.pixel(x, y) | 0xFF000000u) << figure.name;
                }
        figure.draw(dc);
        EXPECT_TRUE(image == before) << figure.name;
    }
}

// A printing context draws what the printer gets, whatever it is asked.
TEST(DcSmoothing, PrintingContextsStayExact)
{
    for (const Figure &figure : SLANTED) {
        QImage page = Canvas(90, 70);
        QPainter painter(&page);
        {
            SurfaceDC dc(&painter, true);
            dc.SetSmoothing(TRUE);
            figure.draw(dc);
        }
        painter.end();
        EXPECT_EQ(Shades(page), 0) << figure.name;
    }
}

// A polygon filled with its outline's colour, as an arrowhead is, is solid:
// along every row and every column its ink has no gap, on exact and smooth
// contexts, whichever way it points.
TEST(DcSmoothing, AFilledTriangleHasNoHoles)
{
    const POINT tip{40, 35};
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
        // 16 long and 8 wide, as the default arrowhead at 100 %.
        auto at = [&](double along, double across) {
            return POINT{tip.x + static_cast<LONG>(std::lround(along * c - across * s)),
                         tip.y + static_cast<LONG>(std::lround(along * s + across * c))};
        };
        // Both turns: a line's pixels depend on the way it runs.
        const POINT triangles[2][3] = {{tip, at(-16, -4), at(-16, 4)}, {tip, at(-16, 4), at(-16, -4)}};
        for (const auto &triangle : triangles)
            for (bool smooth : {false, true}) {
                const QImage image = Draw(
                    [&](DeviceContext &dc) {
                        dc.SelectStockObject(BLACK_BRUSH);
                        dc.Polygon(triangle, 3);
                    },
                    smooth, 80, 70);
                EXPECT_TRUE(DarkRunsUnbroken(image))
                    << degrees << " degrees, smooth " << smooth << ", from " << triangle[1].x << "," << triangle[1].y;
            }
    }
}
