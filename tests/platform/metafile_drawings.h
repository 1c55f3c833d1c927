// Drawings that exercise the drawing calls a metafile records, shared by
// the metafile tests: each is drawn directly and through a metafile.
#pragma once
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "platform/gdi/stock_objects.h"
#include <cstring>
#include <functional>
#include <vector>

namespace metafile_test {

using Drawing = std::function<void(DeviceContext &)>;

// The function takes any DeviceContext, so the same calls can go to a surface or into a recording
// context.
struct NamedDrawing {
    const char *name;
    Drawing draw;
};

// Only height and face are set; the other fields stay as LOGFONT starts them. A negative height,
// such as the -14 used below, asks for the height of the characters without internal leading. A
// longer face name is cut to LF_FACESIZE - 1 characters.
inline Font MakeFont(LONG height, const char *face = "Arial")
{
    LOGFONT lf;
    lf.lfHeight = height;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    Font font;
    font.CreateFontIndirect(&lf);
    return font;
}

// Every drawing fits in 120 by 90 pixels.
inline const std::vector<NamedDrawing> &Drawings()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The functions capture nothing, so each run makes the same calls.
    static const std::vector<NamedDrawing> drawings = {
        {"figures", [](DeviceContext &dc) {
             Pen pen(PS_SOLID, 3, RGB(200, 0, 0));
             Brush hatch(HS_DIAGCROSS, RGB(0, 0, 255));
             dc.SelectObject(&pen);
             dc.SelectObject(&hatch);
             dc.Rectangle(5, 5, 50, 40);
             // Only the pen changes; the hatch brush still fills the figures that follow.
             dc.SelectStockObject(BLACK_PEN);
             dc.Ellipse(55, 5, 110, 45);
             dc.RoundRect(5, 50, 50, 85, 12, 10);
             // The last two points give directions from the centre, not ends on the curve. Going
             // counterclockwise from top right to bottom left leaves the upper left half.
             dc.Pie(55, 50, 110, 88, 110, 50, 55, 88);
         }},
        {"arcs and lines", [](DeviceContext &dc) {
             dc.Arc(5, 5, 60, 60, 60, 30, 30, 5);
             dc.Chord(60, 5, 115, 60, 60, 30, 115, 30);
             // Dashed pens need a width of at most 1; 0 gives one pixel at any scale.
             Pen dash(PS_DASH, 0, RGB(0, 128, 0));
             dc.SelectObject(&dash);
             dc.MoveTo(5, 80);
             dc.LineTo(115, 65);
             const POINT zigzag[] = {{5, 70}, {30, 60}, {55, 85}, {80, 62}};
             dc.Polyline(zigzag, 4);
             // Polyline neither uses nor moves the current position, so this one starts at (115,
             // 65), where LineTo ended.
             dc.PolylineTo(zigzag, 4);
         }},
        {"polygons and curves", [](DeviceContext &dc) {
             const POINT star[] = {{60, 5}, {75, 80}, {10, 30}, {110, 30}, {45, 80}};
             // The lines of the star cross, and its middle is wound twice: WINDING fills it, the
             // alternate mode would leave it open.
             dc.SetPolyFillMode(WINDING);
             dc.SelectStockObject(GRAY_BRUSH);
             dc.Polygon(star, 5);
             // Start, two control points and end. The control point at y = 100 is outside the 90
             // pixels, but the curve does not reach it.
             const POINT curve[] = {{5, 85}, {30, 40}, {90, 100}, {115, 50}};
             Pen wide(PS_SOLID, 4, RGB(0, 0, 0));
             dc.SelectObject(&wide);
             dc.PolyBezier(curve, 4);
             const POINT two[] = {{2, 2}, {20, 2}, {20, 20}, {30, 30}, {40, 30}, {40, 40}};
             // Splits the six points into two triangles; the counts must add up to the size of the
             // array.
             const INT counts[] = {3, 3};
             dc.PolyPolygon(two, counts, 2);
         }},
        {"text", [](DeviceContext &dc) {
             Font font = MakeFont(-14);
             dc.SelectObject(&font);
             dc.SetTextColor(RGB(0, 0, 160));
             dc.SetBkMode(TRANSPARENT);
             dc.TextOut(4, 4, "Flowchart \xE9t\xE9");
             dc.SetBkMode(OPAQUE);
             dc.SetBkColor(RGB(255, 255, 0));
             const RECT box{4, 30, 110, 50};
             dc.ExtTextOut(6, 32, ETO_OPAQUE | ETO_CLIPPED, &box, "Opaque text", 11, nullptr);
             RECT wrap{4, 52, 70, 90};
             dc.DrawText("Words that wrap in a box", &wrap, DT_WORDBREAK);
         }},
        {"fills and pixels", [](DeviceContext &dc) {
             const RECT a{5, 5, 40, 30}, b{45, 5, 80, 30}, c{85, 5, 115, 30};
             Brush red(RGB(255, 0, 0));
             dc.FillRect(&a, &red);
             dc.FrameRect(&b, &red);
             dc.FillSolidRect(&c, RGB(0, 200, 0));
             // Inverts what is already there, so it must follow FrameRect: the red frame turns to
             // (0, 255, 255).
             dc.InvertRect(&b);
             Region round;
             round.CreateEllipticRgn(10, 40, 60, 85);
             dc.FillRgn(&round, &red);
             dc.FrameRgn(&round, static_cast<Brush *>(GetStockObject(BLACK_BRUSH)), 2, 3);
             for (int i = 0; i < 20; ++i)
                 dc.SetPixel(70 + i, 50 + i, RGB(0, 0, 0));
         }},
        {"clipping and saved levels", [](DeviceContext &dc) {
             dc.SaveDC();
             dc.IntersectClipRect(10, 10, 60, 60);
             dc.ExcludeClipRect(20, 20, 30, 30);
             dc.SelectStockObject(DKGRAY_BRUSH);
             dc.Rectangle(0, 0, 80, 80);
             // Goes back to the latest SaveDC, which drops both clip changes and the dark brush at
             // once.
             dc.RestoreDC(-1);
             Region band;
             band.CreateRectRgn(70, 0, 90, 90);
             dc.SelectClipRgn(&band);
             dc.Ellipse(60, 10, 115, 80);
             // Without this the last rectangle, which starts at x = 100, would be lost, as the
             // band ends at 90.
             dc.SelectClipRgn(nullptr);
             dc.Rectangle(100, 70, 118, 88);
         }},
        {"mapping", [](DeviceContext &dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowOrg(-10, -5);
             dc.SetWindowExt(100, 100);
             // Extents take effect only in a scalable mode, hence SetMapMode first. A point maps
             // to ((x + 10) * 2, (y + 5) * 1.5), so the ellipse's corner (45, 45) lands on (110,
             // 75), within the limit.
             dc.SetViewportExt(200, 150);
             Pen pen(PS_SOLID, 2, RGB(0, 0, 0));
             dc.SelectObject(&pen);
             dc.Rectangle(0, 0, 30, 30);
             dc.Ellipse(20, 10, 45, 45);
             dc.SetMapMode(MM_TEXT);
             dc.Rectangle(0, 0, 10, 10);
         }},
        {"bitmaps", [](DeviceContext &dc) {
             DeviceContext memory;
             memory.CreateCompatibleDC(&dc);
             Bitmap bitmap;
             // Made from dc and not from memory: a new memory context holds a one-bit bitmap, and
             // a compatible one would be monochrome.
             bitmap.CreateCompatibleBitmap(&dc, 20, 10);
             Bitmap *old = memory.SelectObject(&bitmap);
             const RECT all{0, 0, 20, 10}, half{0, 0, 10, 10};
             memory.FillSolidRect(&all, RGB(0, 0, 255));
             // Colours the left half differently, so that a mirrored copy can be told from a
             // straight one.
             memory.FillSolidRect(&half, RGB(255, 128, 0));
             dc.BitBlt(5, 5, 20, 10, &memory, 0, 0, SRCCOPY);
             dc.StretchBlt(30, 5, 60, 40, &memory, 0, 0, 20, 10, SRCCOPY);
             // The negative width mirrors the copy and lays it to the left of x = 100, down to 85.
             dc.StretchBlt(100, 60, -15, 20, &memory, 0, 0, 20, 10, SRCCOPY);
             // The bitmap is declared after memory and destroyed first, so it has to be deselected
             // here.
             memory.SelectObject(old);
             dc.SelectStockObject(GRAY_BRUSH);
             // PATCOPY paints with the selected brush alone, so no source is needed.
             dc.BitBlt(5, 60, 30, 20, nullptr, 0, 0, PATCOPY);
         }},
    };
    return drawings;
}

} // namespace metafile_test
