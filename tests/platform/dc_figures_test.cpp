// Figures, lines, pens, hatches and raster operations, checked on pixels.
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/stock_objects.h"
#include <gtest/gtest.h>
#include <functional>
#include <set>

namespace {

// Draws on a fresh white image and returns it.
QImage Draw(const std::function<void(DeviceContext &)> &draw, int width = 80, int height = 60)
{
    QImage image = Canvas(width, height);
    SurfaceDC dc(&image);
    draw(dc);
    return image;
}

// Both corners are inclusive, as QRect built from two points is, so a figure passed right edge 30
// is expected here as 29.
QRect Box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool MirrorSymmetric(const QImage &image, const QRect &box)
{
    // Column x is paired with left + right - x, so from 10 to 15 column 12 meets 13. Ink outside
    // the box goes unnoticed.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const bool ink = Inked(image, x, y);
            if (ink != Inked(image, box.left() + box.right() - x, y) || ink != Inked(image, x, box.top() + box.bottom() - y))
                return false;
        }
    return true;
}

using Figure = std::function<void(DeviceContext &, int, int, int, int)>;

} // namespace

// An outlined figure covers left..right-1 and top..bottom-1; without a pen
// its fill covers one pixel less on each axis.
TEST(DcFigures, OutlineAndFillCoverage)
{
    struct Case {
        const char *name;
        Figure draw;
    } cases[] = {
        {"Rectangle", [](DeviceContext &dc, int l, int t, int r, int b) { dc.Rectangle(l, t, r, b); }},
        {"Ellipse", [](DeviceContext &dc, int l, int t, int r, int b) { dc.Ellipse(l, t, r, b); }},
        {"RoundRect", [](DeviceContext &dc, int l, int t, int r, int b) { dc.RoundRect(l, t, r, b, 9, 7); }},
        {"Chord", [](DeviceContext &dc, int l, int t, int r, int b) { dc.Chord(l, t, r, b, 0, 0, 0, 0); }},
    };
    const int sizes[][4] = {{10, 10, 30, 20}, {10, 10, 31, 22}, {5, 7, 45, 50}};
    for (const Case &c : cases)
        for (const auto &s : sizes) {
            const QImage outline = Draw([&](DeviceContext &dc) {
                // Without a brush only the outline leaves ink; the first size must give columns 10
                // to 29 and rows 10 to 19.
                dc.SelectStockObject(NULL_BRUSH);
                c.draw(dc, s[0], s[1], s[2], s[3]);
            });
            EXPECT_EQ(InkBounds(outline), Box(s[0], s[1], s[2] - 1, s[3] - 1)) << c.name << " outline " << s[2];
            const QImage fill = Draw([&](DeviceContext &dc) {
                // With the pen gone the black fill alone is measured, and the first size ends at
                // column 28 and row 18.
                dc.SelectStockObject(NULL_PEN);
                dc.SelectStockObject(BLACK_BRUSH);
                c.draw(dc, s[0], s[1], s[2], s[3]);
            });
            EXPECT_EQ(InkBounds(fill), Box(s[0], s[1], s[2] - 2, s[3] - 2)) << c.name << " fill " << s[2];
        }
}

TEST(DcFigures, EllipsesAndRoundedRectanglesAreSymmetric)
{
    // An even span has its axis between two pixels and an odd one on a pixel, so both kinds are
    // tried.
    for (int width : {6, 13, 20, 41})
        for (int height : {5, 12, 31}) {
            const QImage ellipse = Draw([&](DeviceContext &dc) { dc.Ellipse(10, 10, 10 + width, 10 + height); });
            EXPECT_TRUE(MirrorSymmetric(ellipse, Box(10, 10, 9 + width, 9 + height))) << width << "x" << height;
            const QImage round = Draw([&](DeviceContext &dc) { dc.RoundRect(10, 10, 10 + width, 10 + height, 8, 6); });
            EXPECT_TRUE(MirrorSymmetric(round, Box(10, 10, 9 + width, 9 + height))) << width << "x" << height;
        }
}

TEST(DcFigures, OutlineAndFillTogetherUsePenAndBrush)
{
    const QImage image = Draw([](DeviceContext &dc) {
        Pen red(PS_SOLID, 0, RGB(255, 0, 0));
        Brush blue(RGB(0, 0, 255));
        dc.SelectObject(&red);
        dc.SelectObject(&blue);
        dc.Ellipse(10, 10, 40, 30);
    });
    // The ellipse covers columns 10 to 39 and rows 10 to 29, so these probes are its side
    // extremes, middle and bottom row.
    EXPECT_EQ(image.pixel(10, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(39, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(25, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(25, 29), qRgb(255, 0, 0));
}

TEST(DcFigures, LinesLeaveOutTheirLastPixel)
{
    // Lines run both ways because the missing pixel is at the destination: going up from (10, 30)
    // to (10, 10) leaves rows 11 to 30.
    struct Case {
        POINT from, to;
        QRect ink;
    } cases[] = {
        {{10, 10}, {30, 10}, Box(10, 10, 29, 10)},
        {{10, 30}, {10, 10}, Box(10, 11, 10, 30)},
        {{10, 10}, {20, 15}, Box(10, 10, 19, 14)},
        {{20, 20}, {10, 10}, Box(11, 11, 20, 20)},
    };
    for (const Case &c : cases) {
        POINT position{};
        const QImage image = Draw([&](DeviceContext &dc) {
            dc.MoveTo(c.from);
            dc.LineTo(c.to);
            position = dc.GetCurrentPosition();
        });
        EXPECT_EQ(InkBounds(image), c.ink) << c.to.x << "," << c.to.y;
        // The position is the full end point although its pixel stays white, so a following LineTo
        // starts there.
        EXPECT_EQ(position, c.to);
    }
    // Only the last point is left out: the corner (30, 10) is inked as the start of the second
    // segment.
    const POINT corner[] = {{10, 10}, {30, 10}, {30, 20}};
    const QImage polyline = Draw([&](DeviceContext &dc) { dc.Polyline(corner, 3); });
    EXPECT_EQ(InkBounds(polyline), Box(10, 10, 30, 19));
}

// Arc end points are radial directions from the centre, swept counter-clockwise;
// equal end points draw the whole ellipse.
TEST(DcFigures, ArcsFollowRadialEndPoints)
{
    // The box gives centre (40, 30) and radii 30 and 20; the points need not lie on the ellipse,
    // as only their direction counts.
    auto arc = [](int x1, int y1, int x2, int y2) {
        return Draw([&](DeviceContext &dc) { dc.Arc(10, 10, 70, 50, x1, y1, x2, y2); });
    };
    const QImage topRight = arc(100, 30, 40, 0); // east to north
    const QRect quarter = InkBounds(topRight);
    EXPECT_GE(quarter.left(), 39);
    EXPECT_LE(quarter.bottom(), 30);
    // Rows 10 to 49 have their middle between 29 and 30, so the east end may land on either.
    EXPECT_TRUE(Inked(topRight, 69, 29) || Inked(topRight, 69, 30));
    EXPECT_TRUE(Inked(topRight, 40, 10));

    // Swapped points select the other three quarters, which touch all four sides of the box.
    const QImage rest = arc(40, 0, 100, 30); // north, on round to east
    EXPECT_EQ(InkBounds(rest), Box(10, 10, 69, 49));
    EXPECT_FALSE(Inked(rest, 60, 12));

    // The 45-degree radial meets this 60 by 40 ellipse at (40 + 16.6, 30 - 16.6),
    // not at the parametric 45-degree point (40 + 21.2, 30 - 14.1).
    const QImage diagonal = arc(100, 30, 100, -30); // east to the 45-degree radial
    // One pixel of slack still rules out the parametric point, which would put the left edge near
    // column 61.
    EXPECT_NEAR(InkBounds(diagonal).left(), 56, 1);
    EXPECT_NEAR(InkBounds(diagonal).top(), 13, 1);

    const QImage whole = arc(0, 0, 0, 0);
    const QImage ellipse = Draw([](DeviceContext &dc) {
        dc.SelectStockObject(NULL_BRUSH);
        dc.Ellipse(10, 10, 70, 50);
    });
    EXPECT_EQ(whole, ellipse);
}

TEST(DcFigures, PieFillsItsSector)
{
    const QImage image = Draw([](DeviceContext &dc) {
        dc.SelectStockObject(BLACK_BRUSH);
        dc.Pie(10, 10, 70, 50, 100, 30, 40, 0);
    });
    EXPECT_TRUE(Inked(image, 50, 22));
    EXPECT_FALSE(Inked(image, 25, 40));
    EXPECT_FALSE(Inked(image, 25, 22));
}

TEST(DcFigures, BezierNeedsThreeKPlusOnePoints)
{
    const POINT points[] = {{10, 10}, {20, 40}, {40, 40}, {50, 10}, {60, 5}, {70, 5}, {75, 20}};
    // One curve takes 4 points and a further one 3 more. Other counts draw nothing at all: 5 and 6
    // do not fall back to the first curve.
    for (int count = 2; count <= 7; ++count) {
        const QImage image = Draw([&](DeviceContext &dc) { dc.PolyBezier(points, count); });
        EXPECT_EQ(InkCount(image) > 0, count == 4 || count == 7) << count;
    }
}

TEST(DcFigures, PolygonFillModes)
{
    // The edges of this star cross and wind twice round its middle, so WINDING fills (40, 27) and
    // ALTERNATE leaves it open; the top arm is wound once and filled in both.
    const POINT star[] = {{40, 5}, {52, 45}, {18, 20}, {62, 20}, {28, 45}};
    for (int mode : {WINDING, ALTERNATE}) {
        const QImage image = Draw([&](DeviceContext &dc) {
            dc.SelectStockObject(BLACK_BRUSH);
            dc.SetPolyFillMode(mode);
            dc.Polygon(star, 5);
        });
        EXPECT_EQ(Inked(image, 40, 27), mode == WINDING) << mode;
        EXPECT_TRUE(Inked(image, 40, 12));
    }
}

TEST(DcFigures, PenStyles)
{
    auto line = [](int style, int width, int bkMode) {
        return Draw([&](DeviceContext &dc) {
            Pen pen(style, width, RGB(0, 0, 0));
            dc.SelectObject(&pen);
            dc.SetBkMode(bkMode);
            dc.SetBkColor(RGB(255, 0, 0));
            dc.MoveTo(0, 20);
            dc.LineTo(60, 20);
        });
    };
    // The strings cover whole periods, here twice 18 on and 6 off, counted from the line's start
    // at column 0.
    EXPECT_EQ(Row(line(PS_DASH, 0, TRANSPARENT), 20, 0, 48), "##################......##################......");
    EXPECT_EQ(Row(line(PS_DOT, 1, TRANSPARENT), 20, 0, 12), "###...###...");
    EXPECT_EQ(Row(line(PS_DASHDOT, 0, TRANSPARENT), 20, 0, 24), "#########......###......");
    EXPECT_EQ(Row(line(PS_DASHDOTDOT, 0, TRANSPARENT), 20, 0, 24), "#########...###...###...");
    // Gaps take the background colour in OPAQUE mode.
    const QImage opaque = line(PS_DASH, 0, OPAQUE);
    // Column 20 lies in the first gap, 18 to 23, and column 5 in the first dash.
    EXPECT_EQ(opaque.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(opaque.pixel(5, 20), qRgb(0, 0, 0));
    // Wider than one pixel: solid, whatever the style.
    EXPECT_EQ(Row(line(PS_DASH, 3, TRANSPARENT), 20, 2, 58), std::string(56, '#'));
    EXPECT_EQ(InkBounds(line(PS_DASH, 3, TRANSPARENT)).height(), 3);
    EXPECT_EQ(InkCount(line(PS_NULL, 1, OPAQUE)), 0);
}

TEST(DcFigures, InsideFramePenStaysInTheRectangle)
{
    for (int width : {3, 4, 5}) {
        const QImage inside = Draw([&](DeviceContext &dc) {
            Pen pen(PS_INSIDEFRAME, width, RGB(0, 0, 0));
            dc.SelectObject(&pen);
            dc.SelectStockObject(NULL_BRUSH);
            dc.Rectangle(10, 10, 40, 30);
            dc.Ellipse(45, 10, 75, 50);
        });
        EXPECT_TRUE(Box(10, 10, 74, 49).contains(InkBounds(inside))) << width;
        // Containment alone would accept a frame drawn too far inside; the corner must still be
        // reached.
        EXPECT_EQ(InkBounds(inside).topLeft(), QPoint(10, 10)) << width;
        const QImage centred = Draw([&](DeviceContext &dc) {
            Pen pen(PS_SOLID, width, RGB(0, 0, 0));
            dc.SelectObject(&pen);
            dc.Rectangle(10, 10, 40, 30);
        });
        EXPECT_LT(InkBounds(centred).left(), 10) << width;
    }
}

// Pen widths are logical units scaled by the mapping, except width 0, which
// stays one device pixel.
TEST(DcFigures, PenWidthFollowsTheMapping)
{
    auto thickness = [](int width) {
        const QImage image = Draw([&](DeviceContext &dc) {
            // In GDI the extents count only in the isotropic and anisotropic modes, so the mode
            // comes first. One unit becomes four pixels, and width 2 gives 8.
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(1, 1);
            dc.SetViewportExt(4, 4);
            Pen pen(PS_SOLID, width, RGB(0, 0, 0));
            dc.SelectObject(&pen);
            dc.MoveTo(2, 5);
            dc.LineTo(15, 5);
        });
        return InkBounds(image).height();
    };
    EXPECT_EQ(thickness(0), 1);
    EXPECT_EQ(thickness(2), 8);
}

TEST(DcFigures, FiguresFollowTheMapping)
{
    const QImage image = Draw([](DeviceContext &dc) {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(200, 100);
        dc.SetViewportExt(100, 50);
        // Halving gives device edges 10, 10, 30 and 20; the excluded last column and row are
        // device pixels, hence 29 and 19.
        dc.Rectangle(20, 20, 60, 40);
    });
    EXPECT_EQ(InkBounds(image), Box(10, 10, 29, 19));
}

// Hatches are 8 by 8 device pixels anchored at the device origin, whatever
// the window origin or scale.
TEST(DcFigures, HatchesAnchorAtTheDeviceOrigin)
{
    auto hatch = [](int hatchStyle, int originY, int scale) {
        return Draw([&](DeviceContext &dc) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetViewportExt(scale, scale);
            dc.SetWindowOrg(0, originY);
            Brush brush(hatchStyle, RGB(0, 0, 0));
            // The rectangle undoes shift and scale so that each call fills the same 64 by 48
            // pixels: origin 5 at scale 2 runs from 5 to 29, and 24 * 2 is 48.
            const RECT rect{0, originY, 64 / scale, originY + 48 / scale};
            dc.SetBkMode(TRANSPARENT);
            dc.FillRect(&rect, &brush);
        }, 64, 48);
    };
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        const QImage plain = hatch(style, 0, 1);
        // Origins 3 and 5 are no multiples of 8, so a hatch that moved with the window would
        // differ here in any style that varies by row.
        EXPECT_EQ(hatch(style, 3, 1), plain) << style;
        EXPECT_EQ(hatch(style, 5, 2), plain) << style;
        for (int y = 0; y + 8 < 48; ++y)
            EXPECT_EQ(Row(plain, y, 0, 56), Row(plain, y + 8, 8, 64)) << style << " row " << y;
    }
    const QImage horizontal = hatch(HS_HORIZONTAL, 0, 1);
    // 48 rows hold six periods with one full line of 64 pixels each.
    EXPECT_EQ(InkCount(horizontal), 6 * 64);
}

TEST(DcFigures, OpaqueBackgroundFillsHatchGaps)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        const QImage image = Draw([&](DeviceContext &dc) {
            Brush brush(HS_CROSS, RGB(0, 0, 0));
            dc.SelectObject(&brush);
            dc.SetBkMode(mode);
            dc.SetBkColor(RGB(0, 255, 0));
            dc.Rectangle(0, 0, 34, 34);
            dc.Ellipse(40, 0, 80, 40);
        });
        const QRgb gap = mode == OPAQUE ? qRgb(0, 255, 0) : qRgb(255, 255, 255);
        // Each 8 by 8 window spans one full period inside a figure and clear of its outline, so
        // only the hatch and gap colours may appear.
        for (const QPoint &inside : {QPoint(1, 1), QPoint(60, 20)}) {
            std::set<QRgb> colours;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    colours.insert(image.pixel(inside + QPoint(x, y)));
            EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), gap})) << mode << " " << inside.x();
        }
    }
}

TEST(DcFigures, RasterOperations)
{
    QImage image = Canvas(60, 40, qRgb(200, 100, 50));
    for (int y = 0; y < 40; ++y)
        image.setPixel(y, y, qRgb(10, 20, 30));
    const QImage original = image;
    {
        SurfaceDC dc(&image);
        dc.SetROP2(R2_NOT);
        dc.SelectStockObject(BLACK_BRUSH);
        dc.Ellipse(5, 5, 50, 35);
        // R2_NOT ignores the brush colour and inverts what is there: 200, 100, 50 becomes 55, 155,
        // 205.
        EXPECT_EQ(image.pixel(25, 20), qRgb(55, 155, 205));
        // Drawing again restores the image only if both passes invert the same pixels; the
        // diagonal gives the figure two colours to bring back.
        dc.Ellipse(5, 5, 50, 35);
    }
    EXPECT_EQ(image, original);

    // Outline and fill overlap in Qt, but each pixel is combined once.
    QImage black = Canvas(40, 30, qRgb(0, 0, 0));
    {
        SurfaceDC dc(&black);
        dc.SetROP2(R2_XORPEN);
        dc.SelectStockObject(WHITE_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.Rectangle(5, 5, 25, 20);
    }
    EXPECT_EQ(InkBounds(black, qRgb(0, 0, 0)), Box(5, 5, 24, 19));
    // A pixel combined twice would turn black again, so an overlap of outline and fill would bring
    // this count below 300.
    EXPECT_EQ(InkCount(black, qRgb(0, 0, 0)), 20 * 15);
}

TEST(DcFigures, PenMixesOnOnePixel)
{
    // A COLORREF keeps red in its lowest byte, so pen is 0x550FF0 and pen ^ dst is 0x666969.
    // Complements are masked to 24 bits because ~ also sets the unused top byte.
    const COLORREF pen = RGB(0xF0, 0x0F, 0x55), dst = 0x00336699;
    struct Case {
        int rop;
        DWORD want;
    } cases[] = {
        {R2_COPYPEN, pen},         {R2_XORPEN, pen ^ dst},           {R2_NOTXORPEN, ~(pen ^ dst) & 0xFFFFFF},
        {R2_NOT, ~dst & 0xFFFFFF}, {R2_MASKPEN, pen & dst},          {R2_MERGEPEN, pen | dst},
        {R2_BLACK, 0},             {R2_WHITE, 0xFFFFFF},             {R2_NOP, dst},
        {R2_NOTCOPYPEN, ~pen & 0xFFFFFF},
    };
    for (const Case &c : cases) {
        QImage image = Canvas(4, 4, qRgb(GetRValue(dst), GetGValue(dst), GetBValue(dst)));
        SurfaceDC dc(&image);
        Pen ink(PS_SOLID, 0, pen);
        dc.SelectObject(&ink);
        dc.SetROP2(c.rop);
        dc.MoveTo(1, 1);
        // With its last pixel left out this line inks (1, 1) alone, so the mix is applied once.
        dc.LineTo(2, 1);
        EXPECT_EQ(dc.GetPixel(1, 1), c.want) << c.rop;
    }
}
