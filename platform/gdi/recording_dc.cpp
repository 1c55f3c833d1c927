#include "recording_dc.h"
#include "region.h"
#include <algorithm>
#include <cstring>

namespace {

std::vector<int> Ints(std::initializer_list<long long> values)
{
    std::vector<int> out;
    for (long long v : values)
        out.push_back(static_cast<int>(v));
    return out;
}

std::vector<int> PointArgs(const POINT *points, int count)
{
    std::vector<int> out;
    for (int i = 0; points && i < count; ++i) {
        out.push_back(points[i].x);
        out.push_back(points[i].y);
    }
    return out;
}

std::vector<int> RectArgs(const RECT *rect)
{
    return rect ? Ints({rect->left, rect->top, rect->right, rect->bottom}) : std::vector<int>();
}

std::vector<int> Append(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> BrushArgs(const Brush *brush)
{
    if (!brush)
        return {};
    const LOGBRUSH &b = brush->Value();
    return Ints({b.lbStyle, b.lbColor, static_cast<long long>(b.lbHatch)});
}

// The region's bounding box and rectangle count.
std::vector<int> RegionArgs(const Region *region)
{
    if (!region)
        return {};
    const std::vector<RECT> &rects = region->Rects();
    RECT box{};
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT &r = rects[i];
        box = i == 0 ? r
                     : RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom)};
    }
    return Append(RectArgs(&box), {static_cast<int>(rects.size())});
}

std::string Text(const char *text, long long count)
{
    if (!text)
        return {};
    return count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count));
}

} // namespace

template <class Run>
auto RecordingDC::Note(Call call, Run run)
{
    if (depth == 0)
        calls.push_back(std::move(call));
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{++depth};
    return run();
}

std::vector<RecordingDC::Call> RecordingDC::CallsNamed(const std::string &op) const
{
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const Call &c) { return c.op == op; });
    return out;
}

Pen *RecordingDC::SelectObject(Pen *pen)
{
    const LOGPEN v = pen ? pen->Value() : LOGPEN();
    return Note({"SelectPen", Ints({v.lopnStyle, v.lopnWidth.x, v.lopnColor}), {}},
                [&] { return DeviceContext::SelectObject(pen); });
}

Brush *RecordingDC::SelectObject(Brush *brush)
{
    return Note({"SelectBrush", BrushArgs(brush), {}}, [&] { return DeviceContext::SelectObject(brush); });
}

Font *RecordingDC::SelectObject(Font *font)
{
    const LOGFONT v = font ? font->Value() : LOGFONT();
    return Note({"SelectFont", Ints({v.lfHeight, v.lfWeight, v.lfItalic, v.lfUnderline, v.lfEscapement}),
                 std::string(v.lfFaceName, strnlen(v.lfFaceName, LF_FACESIZE))},
                [&] { return DeviceContext::SelectObject(font); });
}

Bitmap *RecordingDC::SelectObject(Bitmap *bitmap)
{
    BITMAP info;
    if (!bitmap || !bitmap->GetBitmap(&info))
        info = BITMAP();
    return Note({"SelectBitmap", Ints({info.bmWidth, info.bmHeight}), {}},
                [&] { return DeviceContext::SelectObject(bitmap); });
}

int RecordingDC::SetBkMode(int mode)
{
    return Note({"SetBkMode", {mode}, {}}, [&] { return DeviceContext::SetBkMode(mode); });
}

COLORREF RecordingDC::SetBkColor(COLORREF color)
{
    return Note({"SetBkColor", Ints({color}), {}}, [&] { return DeviceContext::SetBkColor(color); });
}

COLORREF RecordingDC::SetTextColor(COLORREF color)
{
    return Note({"SetTextColor", Ints({color}), {}}, [&] { return DeviceContext::SetTextColor(color); });
}

UINT RecordingDC::SetTextAlign(UINT align)
{
    return Note({"SetTextAlign", Ints({align}), {}}, [&] { return DeviceContext::SetTextAlign(align); });
}

int RecordingDC::SetROP2(int rop)
{
    return Note({"SetROP2", {rop}, {}}, [&] { return DeviceContext::SetROP2(rop); });
}

int RecordingDC::SetPolyFillMode(int mode)
{
    return Note({"SetPolyFillMode", {mode}, {}}, [&] { return DeviceContext::SetPolyFillMode(mode); });
}

int RecordingDC::SetMapMode(int mode)
{
    return Note({"SetMapMode", {mode}, {}}, [&] { return DeviceContext::SetMapMode(mode); });
}

POINT RecordingDC::SetWindowOrg(int x, int y)
{
    return Note({"SetWindowOrg", {x, y}, {}}, [&] { return DeviceContext::SetWindowOrg(x, y); });
}

SIZE RecordingDC::SetWindowExt(int cx, int cy)
{
    return Note({"SetWindowExt", {cx, cy}, {}}, [&] { return DeviceContext::SetWindowExt(cx, cy); });
}

POINT RecordingDC::SetViewportOrg(int x, int y)
{
    return Note({"SetViewportOrg", {x, y}, {}}, [&] { return DeviceContext::SetViewportOrg(x, y); });
}

SIZE RecordingDC::SetViewportExt(int cx, int cy)
{
    return Note({"SetViewportExt", {cx, cy}, {}}, [&] { return DeviceContext::SetViewportExt(cx, cy); });
}

int RecordingDC::SelectClipRgn(const Region *region)
{
    return Note({"SelectClipRgn", RegionArgs(region), {}}, [&] { return DeviceContext::SelectClipRgn(region); });
}

int RecordingDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    return Note({"IntersectClipRect", {left, top, right, bottom}, {}},
                [&] { return DeviceContext::IntersectClipRect(left, top, right, bottom); });
}

int RecordingDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return Note({"ExcludeClipRect", {left, top, right, bottom}, {}},
                [&] { return DeviceContext::ExcludeClipRect(left, top, right, bottom); });
}

int RecordingDC::SaveDC()
{
    return Note({"SaveDC", {}, {}}, [&] { return DeviceContext::SaveDC(); });
}

BOOL RecordingDC::RestoreDC(int saved)
{
    return Note({"RestoreDC", {saved}, {}}, [&] { return DeviceContext::RestoreDC(saved); });
}

POINT RecordingDC::MoveTo(int x, int y)
{
    return Note({"MoveTo", {x, y}, {}}, [&] { return DeviceContext::MoveTo(x, y); });
}

BOOL RecordingDC::LineTo(int x, int y)
{
    return Note({"LineTo", {x, y}, {}}, [&] { return DeviceContext::LineTo(x, y); });
}

BOOL RecordingDC::Polyline(const POINT *points, int count)
{
    return Note({"Polyline", PointArgs(points, count), {}}, [&] { return DeviceContext::Polyline(points, count); });
}

BOOL RecordingDC::PolylineTo(const POINT *points, int count)
{
    return Note({"PolylineTo", PointArgs(points, count), {}},
                [&] { return DeviceContext::PolylineTo(points, count); });
}

BOOL RecordingDC::Polygon(const POINT *points, int count)
{
    return Note({"Polygon", PointArgs(points, count), {}}, [&] { return DeviceContext::Polygon(points, count); });
}

// args: the polygon count, each polygon's point count, then all points.
BOOL RecordingDC::PolyPolygon(const POINT *points, const INT *counts, int polygons)
{
    std::vector<int> args{polygons};
    int total = 0;
    for (int i = 0; counts && i < polygons; ++i) {
        args.push_back(counts[i]);
        total += counts[i];
    }
    return Note({"PolyPolygon", Append(args, PointArgs(points, total)), {}},
                [&] { return DeviceContext::PolyPolygon(points, counts, polygons); });
}

BOOL RecordingDC::PolyBezier(const POINT *points, int count)
{
    return Note({"PolyBezier", PointArgs(points, count), {}},
                [&] { return DeviceContext::PolyBezier(points, count); });
}

BOOL RecordingDC::PolyBezierTo(const POINT *points, int count)
{
    return Note({"PolyBezierTo", PointArgs(points, count), {}},
                [&] { return DeviceContext::PolyBezierTo(points, count); });
}

BOOL RecordingDC::Rectangle(int left, int top, int right, int bottom)
{
    return Note({"Rectangle", {left, top, right, bottom}, {}},
                [&] { return DeviceContext::Rectangle(left, top, right, bottom); });
}

BOOL RecordingDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return Note({"RoundRect", {left, top, right, bottom, width, height}, {}},
                [&] { return DeviceContext::RoundRect(left, top, right, bottom, width, height); });
}

BOOL RecordingDC::Ellipse(int left, int top, int right, int bottom)
{
    return Note({"Ellipse", {left, top, right, bottom}, {}},
                [&] { return DeviceContext::Ellipse(left, top, right, bottom); });
}

BOOL RecordingDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return Note({"Arc", {left, top, right, bottom, x1, y1, x2, y2}, {}},
                [&] { return DeviceContext::Arc(left, top, right, bottom, x1, y1, x2, y2); });
}

BOOL RecordingDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return Note({"Chord", {left, top, right, bottom, x1, y1, x2, y2}, {}},
                [&] { return DeviceContext::Chord(left, top, right, bottom, x1, y1, x2, y2); });
}

BOOL RecordingDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return Note({"Pie", {left, top, right, bottom, x1, y1, x2, y2}, {}},
                [&] { return DeviceContext::Pie(left, top, right, bottom, x1, y1, x2, y2); });
}

void RecordingDC::FillRect(const RECT *rect, const Brush *brush)
{
    Note({"FillRect", Append(RectArgs(rect), BrushArgs(brush)), {}}, [&] { DeviceContext::FillRect(rect, brush); });
}

void RecordingDC::FrameRect(const RECT *rect, const Brush *brush)
{
    Note({"FrameRect", Append(RectArgs(rect), BrushArgs(brush)), {}}, [&] { DeviceContext::FrameRect(rect, brush); });
}

void RecordingDC::InvertRect(const RECT *rect)
{
    Note({"InvertRect", RectArgs(rect), {}}, [&] { DeviceContext::InvertRect(rect); });
}

void RecordingDC::DrawFocusRect(const RECT *rect)
{
    Note({"DrawFocusRect", RectArgs(rect), {}}, [&] { DeviceContext::DrawFocusRect(rect); });
}

void RecordingDC::FillSolidRect(const RECT *rect, COLORREF color)
{
    Note({"FillSolidRect", Append(RectArgs(rect), Ints({color})), {}},
         [&] { DeviceContext::FillSolidRect(rect, color); });
}

COLORREF RecordingDC::SetPixel(int x, int y, COLORREF color)
{
    return Note({"SetPixel", Ints({x, y, color}), {}}, [&] { return DeviceContext::SetPixel(x, y, color); });
}

BOOL RecordingDC::FillRgn(const Region *region, const Brush *brush)
{
    return Note({"FillRgn", Append(RegionArgs(region), BrushArgs(brush)), {}},
                [&] { return DeviceContext::FillRgn(region, brush); });
}

BOOL RecordingDC::PaintRgn(const Region *region)
{
    return Note({"PaintRgn", RegionArgs(region), {}}, [&] { return DeviceContext::PaintRgn(region); });
}

BOOL RecordingDC::FrameRgn(const Region *region, const Brush *brush, int width, int height)
{
    return Note({"FrameRgn", Append(Append(RegionArgs(region), BrushArgs(brush)), {width, height}), {}},
                [&] { return DeviceContext::FrameRgn(region, brush, width, height); });
}

BOOL RecordingDC::InvertRgn(const Region *region)
{
    return Note({"InvertRgn", RegionArgs(region), {}}, [&] { return DeviceContext::InvertRgn(region); });
}

BOOL RecordingDC::TextOut(int x, int y, const char *text, int count)
{
    return Note({"TextOut", {x, y}, Text(text, std::max(0, count))},
                [&] { return DeviceContext::TextOut(x, y, text, count); });
}

// args: x, y, options, then the rectangle when there is one.
BOOL RecordingDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                             const INT *dx)
{
    return Note({"ExtTextOut", Append(Ints({x, y, options}), RectArgs(rect)), Text(text, count)},
                [&] { return DeviceContext::ExtTextOut(x, y, options, rect, text, count, dx); });
}

// args: the rectangle as given, then the format.
int RecordingDC::DrawText(const char *text, int count, RECT *rect, UINT format)
{
    return Note({"DrawText", Append(RectArgs(rect), Ints({format})), Text(text, count)},
                [&] { return DeviceContext::DrawText(text, count, rect, format); });
}

BOOL RecordingDC::BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                         DWORD rop)
{
    return Note({"BitBlt", Ints({x, y, width, height, xSource, ySource, rop}), {}},
                [&] { return DeviceContext::BitBlt(x, y, width, height, source, xSource, ySource, rop); });
}

BOOL RecordingDC::StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                             int sourceWidth, int sourceHeight, DWORD rop)
{
    return Note({"StretchBlt", Ints({x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, rop}), {}},
                [&] {
                    return DeviceContext::StretchBlt(x, y, width, height, source, xSource, ySource, sourceWidth,
                                                     sourceHeight, rop);
                });
}
