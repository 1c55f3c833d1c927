// Device context state: selections, the state stack, mapping, clipping and
// the device's capabilities.
#include "pixel_probe.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stock_objects.h"
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>

// A new context starts with stock objects selected, and SelectObject returns the pointer it
// displaced. Callers rely on that to put the old object back.
TEST(DeviceContext, SelectObjectReturnsWhatItReplaces)
{
    DeviceContext dc;
    EXPECT_EQ(dc.GetCurrentPen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentBrush(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.GetCurrentFont(), GetStockObject(SYSTEM_FONT));

    Pen red(PS_SOLID, 2, RGB(255, 0, 0)), blue(PS_DOT, 0, RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(&red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    // Each kind of object has its own slot: the brush changes here while the blue pen stays
    // selected, as the next call shows by returning &blue.
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), GetStockObject(WHITE_BRUSH));
    // Through a base pointer the object's actual kind must still choose the slot, so red displaces
    // the blue pen and not the brush.
    EXPECT_EQ(dc.SelectObject(static_cast<GdiObject *>(&red)), &blue);
    EXPECT_EQ(dc.CurrentLogPen().lopnColor, RGB(255, 0, 0));

    // A pen constructed without values holds nothing to select, so the call is refused with a null
    // result.
    Pen empty;
    EXPECT_EQ(dc.SelectObject(&empty), nullptr);
    Bitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 4, 4);
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr); // not a memory context
}

// GetObject returns the number of bytes copied, or 0 when it refuses. A null buffer asks for the
// size needed.
TEST(DeviceContext, GetObjectReadsValuesBack)
{
    LOGFONT wanted;
    wanted.lfHeight = -11;
    wanted.lfWeight = FW_BOLD;
    wanted.lfItalic = 1;
    std::strcpy(wanted.lfFaceName, "Arial");
    Font font;
    font.CreateFontIndirect(&wanted);
    LOGFONT back;
    EXPECT_EQ(GetObject(&font, sizeof(back), &back), 60);
    // This compares the whole structure, including the bytes of lfFaceName after the terminator,
    // so those must be equal on both sides too.
    EXPECT_EQ(std::memcmp(&back, &wanted, sizeof(LOGFONT)), 0);
    // One byte short of the 60 a LOGFONT takes gives 0 rather than a partial copy.
    EXPECT_EQ(GetObject(&font, 59, &back), 0);
    EXPECT_EQ(GetObject(&font, 0, nullptr), 60);
    Brush hatch(HS_CROSS, RGB(1, 2, 3));
    LOGBRUSH brush;
    ASSERT_EQ(GetObject(&hatch, sizeof(brush), &brush), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(brush.lbStyle, BS_HATCHED);
    EXPECT_EQ(brush.lbHatch, static_cast<uintptr_t>(HS_CROSS));
    LOGFONT system;
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(system), &system);
    EXPECT_EQ(system.lfCharSet, ANSI_CHARSET);
    // An object that was never created has no value to report, even though the size passed is
    // right for a pen.
    Pen empty;
    EXPECT_EQ(GetObject(&empty, sizeof(LOGPEN), &brush), 0);
}

// The context keeps selected values, so a destroyed object leaves no
// dangling selection: drawing goes on with its value, and what SelectObject
// hands back for it is a stand-in with the same value.
TEST(DeviceContext, DestroyedSelectionKeepsItsValue)
{
    QImage image = Canvas(20, 10);
    SurfaceDC dc(&image);
    auto pen = std::make_unique<Pen>(PS_SOLID, 0, RGB(0, 128, 0));
    dc.SelectObject(pen.get());
    // The pen is gone before any drawing, so the green line can come only from the value the
    // context holds.
    pen.reset();
    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(image.pixel(3, 5), qRgb(0, 128, 0));

    Pen other(PS_SOLID, 0, RGB(1, 2, 3));
    Pen *previous = dc.SelectObject(&other);
    ASSERT_NE(previous, nullptr);
    LOGPEN value;
    ASSERT_TRUE(previous->GetLogPen(&value));
    EXPECT_EQ(value.lopnColor, RGB(0, 128, 0));
    EXPECT_EQ(dc.SelectObject(previous), &other);
    EXPECT_EQ(dc.CurrentLogPen().lopnColor, RGB(0, 128, 0));
}

// SaveDC returns the new depth of the stack. A positive argument to RestoreDC names a saved level
// and a negative one counts back from the top; either way the levels above the one restored are
// dropped.
TEST(DeviceContext, SaveAndRestoreState)
{
    DeviceContext dc;
    Pen pen(PS_SOLID, 3, RGB(9, 9, 9));
    dc.SetTextColor(RGB(1, 1, 1));
    const int first = dc.SaveDC();
    EXPECT_EQ(first, 1);
    dc.SelectObject(&pen);
    dc.SetTextColor(RGB(2, 2, 2));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(2, 2);
    dc.IntersectClipRect(0, 0, 10, 10);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(RGB(3, 3, 3));
    EXPECT_EQ(dc.SaveDC(), 3);
    dc.SetBkMode(TRANSPARENT);

    // This pops level 3, which was saved after the text colour became 3,3,3 but before the
    // background mode changed. So only the mode goes back.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), RGB(3, 3, 3));
    // Going straight to level 1 skips level 2 and undoes the pen, the text colour, the mapping and
    // the clip together.
    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(dc.GetCurrentPen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // The clip to 10 units was set after the first save, so a wider box shows that the clip is
    // part of the saved state.
    EXPECT_GT(box.right, 10);
    EXPECT_FALSE(dc.RestoreDC(1)); // nothing saved any more
    EXPECT_FALSE(dc.RestoreDC(-1));
    // With a single level saved, both 2 and -2 reach past the stack and must fail.
    dc.SaveDC();
    EXPECT_FALSE(dc.RestoreDC(2));
    EXPECT_FALSE(dc.RestoreDC(-2));
}

// A point maps as (logical - window origin) * viewport extent / window extent + viewport origin,
// here scaled by 1/3 in x and -1/4 in y. Halves round away from zero: y 52 gives 20 - 0.5, so 19,
// and y 48 gives 20 + 0.5, so 21.
TEST(DeviceContext, AnisotropicMappingRoundTrips)
{
    DeviceContext dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(100, 50);
    dc.SetWindowExt(300, 200);
    dc.SetViewportOrg(10, 20);
    dc.SetViewportExt(100, -50);
    struct Case {
        POINT logical, device;
    } cases[] = {
        {{100, 50}, {10, 20}},   {{400, 250}, {110, -30}}, {{101, 51}, {10, 20}},
        {{102, 52}, {11, 19}},   {{98, 48}, {9, 21}},      {{-200, 450}, {-90, -80}},
    };
    for (const Case &c : cases) {
        POINT p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, c.device) << c.logical.x << "," << c.logical.y;
    }
    POINT corner{110, 20};
    dc.DPtoLP(&corner);
    EXPECT_EQ(corner, (POINT{400, 50}));
    RECT rect{100, 50, 400, 250};
    dc.LPtoDP(&rect);
    EXPECT_EQ(rect, (RECT{10, 20, 110, -30}));
    dc.DPtoLP(&rect);
    EXPECT_EQ(rect, (RECT{100, 50, 400, 250}));
    // A size ignores both origins and loses its sign: 30 / 3 is 10, and 40 * -50 / 200 is -10,
    // which comes back as 10.
    SIZE size{30, 40};
    dc.LPtoDP(&size);
    EXPECT_EQ(size, (SIZE{10, 10}));
}

// Points at the ends of the int range, with origins that move them further
// out, stay at the ends of the range both ways.
TEST(DeviceContext, MappingHoldsPointsWithinTheIntRange)
{
    DeviceContext dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(100000, -100000);
    dc.SetWindowExt(1, 1);
    dc.SetViewportOrg(-218440, 218440);
    dc.SetViewportExt(340, 340);
    POINT p[2] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
    dc.LPtoDP(p, 2);
    EXPECT_EQ(p[0], (POINT{INT32_MIN, INT32_MAX}));
    EXPECT_EQ(p[1], (POINT{INT32_MAX, INT32_MIN}));
    dc.DPtoLP(p, 2);
    auto back = [](int device, int viewportOrg, int windowOrg) {
        return int(std::llround((double(device) - viewportOrg) / 340) + windowOrg);
    };
    EXPECT_EQ(p[0], (POINT{back(INT32_MIN, -218440, 100000), back(INT32_MAX, 218440, -100000)}));
    EXPECT_EQ(p[1], (POINT{back(INT32_MAX, -218440, 100000), back(INT32_MIN, 218440, -100000)}));
}

TEST(DeviceContext, MappingModeRules)
{
    DeviceContext dc;
    EXPECT_EQ(dc.SetWindowExt(5, 5), (SIZE{1, 1})); // ignored in MM_TEXT
    EXPECT_EQ(dc.GetWindowExt(), (SIZE{1, 1}));
    EXPECT_EQ(dc.SetMapMode(MM_ISOTROPIC), MM_TEXT);
    dc.SetWindowExt(1000, 500);
    // The scales are 200/1000 = 0.2 and 200/500 = 0.4. Taking 0.2 for both cuts the viewport
    // height to 500 * 0.2 = 100.
    dc.SetViewportExt(200, 200); // the smaller scale wins on both axes
    EXPECT_EQ(dc.GetViewportExt(), (SIZE{200, 100}));
    // Now 0.1 beats 0.6, so the height becomes 50 and keeps the minus sign that turns the y axis
    // over.
    dc.SetViewportExt(100, -300);
    EXPECT_EQ(dc.GetViewportExt(), (SIZE{100, -50}));
    // An unknown mode returns 0 and leaves the current mode in force.
    EXPECT_EQ(dc.SetMapMode(0), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
}

TEST(DeviceContext, ClippingAndVisibility)
{
    QImage image = Canvas(100, 80);
    SurfaceDC dc(&image);
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 100, 80}));

    EXPECT_EQ(dc.IntersectClipRect(10, 10, 60, 50), SIMPLEREGION);
    EXPECT_EQ(dc.ExcludeClipRect(20, 20, 30, 30), COMPLEXREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{10, 10, 60, 50}));
    // Right and bottom edges are exclusive: crossing shares just the pixel (10, 10) with the clip,
    // which is enough to be visible, while inHole lies wholly in the excluded square.
    const RECT inHole{21, 21, 29, 29}, crossing{0, 0, 11, 11}, outside{70, 0, 90, 10};
    EXPECT_FALSE(dc.RectVisible(&inHole));
    EXPECT_TRUE(dc.RectVisible(&crossing));
    EXPECT_FALSE(dc.RectVisible(&outside));
    EXPECT_TRUE(dc.PtVisible(10, 10));
    EXPECT_FALSE(dc.PtVisible(60, 10));
    EXPECT_FALSE(dc.PtVisible(25, 25));

    dc.SelectStockObject(BLACK_BRUSH);
    dc.SelectStockObject(NULL_PEN);
    // The rectangle reaches past the 100 by 80 canvas, so the clip alone decides where the ink
    // ends and leaves the hole unpainted.
    dc.Rectangle(0, 0, 101, 81);
    EXPECT_EQ(InkBounds(image), QRect(10, 10, 50, 40));
    EXPECT_FALSE(Inked(image, 25, 25));

    // Clip boxes come back in logical units.
    dc.SetWindowOrg(-5, -5);
    // The clip stays where it was on the device while the origin moves, so device 10 reads as 5
    // and device 60 as 55.
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{5, 5, 55, 45}));
    // A null region removes the clip, and the box is again the whole surface, shifted by the
    // window origin.
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{-5, -5, 95, 75}));
    EXPECT_EQ(dc.IntersectClipRect(200, 200, 300, 300), NULLREGION);
}

TEST(DeviceContext, SelectClipRgnTakesDeviceUnits)
{
    QImage image = Canvas(60, 40);
    SurfaceDC dc(&image);
    dc.SetViewportOrg(5, 5);
    Region region;
    region.CreateRectRgn(0, 0, 20, 20);
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    dc.SelectStockObject(BLACK_BRUSH);
    // The clip covers device pixels 0 to 19 and the painted region 5 to 24, so their overlap is 15
    // pixels each way.
    dc.PaintRgn(&region); // logical units: lands at (5, 5)
    EXPECT_EQ(InkBounds(image), QRect(5, 5, 15, 15));
}

TEST(DeviceContext, CapabilitiesOfScreenAndPrinter)
{
    DeviceContext screen;
    EXPECT_FALSE(screen.IsPrinting());
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(screen.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_GT(screen.GetDeviceCaps(HORZSIZE), 0);

    // The folder is declared before the writer so that it is destroyed after it, and the PDF's
    // directory outlives the writer.
    QTemporaryDir folder;
    QPdfWriter writer(folder.filePath("caps.pdf"));
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    SurfaceDC printer(&writer, true);
    EXPECT_TRUE(printer.IsPrinting());
    EXPECT_EQ(printer.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 600);
    // Letter is 8.5 inches wide. Less two margins of half an inch, 7.5 inches stay printable,
    // which is 4500 dots at 600 per inch; PHYSICALWIDTH counts the full 5100.
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), 7 * 600 + 300);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALWIDTH), 8 * 600 + 300);
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX), 300);
    // 7.5 inches are 190.5 mm, so the tolerance accepts rounding either way.
    EXPECT_NEAR(printer.GetDeviceCaps(HORZSIZE), 190, 1);
    printer.Rectangle(0, 0, 600, 600);
}
