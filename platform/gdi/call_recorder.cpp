/*
 * Puts a recording step in front of the drawing calls of a device context. An override first
 * offers the call to a hook through Hand, then lets Pass or Draw decide how the base class runs
 * it. The nesting counter, raised while a recorded call runs, keeps the calls made inside it from
 * reaching the hooks. The hook comes before the base call, so it sees the context as it was before
 * the change. The picture flag, fixed at construction, selects which calls are withheld from the
 * hooks and which skip the base class.
 */
#include "call_recorder.h"
#include "blit_crop.h"
#include "region.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The text a call shows: none for null, up to the terminating zero for a negative count.
std::string_view Shown(const char *text, long long count)
{
    if (!text)
        return "";
    // The long long count holds both the signed counts of DrawText and the unsigned ones of
    // ExtTextOut, so a large UINT does not turn negative and get read as zero-terminated.
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

bool Paints(const Brush *brush)
{
    return brush && brush->IsValid();
}

bool Made(const Region *region)
{
    return region && region->IsValid();
}

} // namespace

// The default constructor leaves picture false; this one sets it, which turns on the validity
// checks passed to Hand and the skipping in Draw.
CallRecorder::CallRecorder(const DeviceCaps &caps) : DeviceContext(nullptr, caps, false), picture(true) {}

// The order of the tests matters: the hook is the last operand, so it does not run for a nested
// call or for one a picture refuses. Without a picture, draws is ignored and invalid calls reach
// the hook too, so hooks of such a recorder must cope with null pointers and bad counts.
template <class Hook>
bool CallRecorder::Hand(bool draws, Hook hook)
{
    return nesting == 0 && (draws || !picture) && hook();
}

template <class Run>
auto CallRecorder::Pass(bool recorded, Run run)
{
    // The destructor lowers nesting after run has produced its result, also when run throws; a
    // counter left raised would silence every later call.
    struct Leave {
        int &nesting;
        bool inside;
        ~Leave() { nesting -= inside; }
    } leave{nesting, recorded};
    // Adds 1 for a recorded call and 0 otherwise. An unrecorded call at the outer level therefore
    // leaves nesting at 0, and the virtual calls it makes can be recorded one by one.
    nesting += recorded;
    return run();
}

template <class Run>
BOOL CallRecorder::Draw(bool recorded, Run run)
{
    // A picture never calls run here, so this suits calls without lasting effect on the context's
    // state; those that change it go through Pass.
    return picture ? BOOL(recorded) : Pass(recorded, run);
}

template <class Run>
auto CallRecorder::Values(Op op, std::initializer_list<int> values, Run run)
{
    // Hand is evaluated as an argument, so the hook has finished before Pass raises nesting and
    // starts the call.
    return Pass(Hand(true, [&] { return Record(op, values); }), run);
}

template <class Run>
BOOL CallRecorder::Figure(Op op, std::initializer_list<int> values, Run run)
{
    // Coordinates are not checked, so a picture hands on a figure with an empty box as well.
    return Draw(Hand(true, [&] { return Record(op, values); }), run);
}

bool CallRecorder::SourcePixels(DeviceContext *source, int xSource, int ySource, int sourceWidth, int sourceHeight,
                                Bitmap &pixels)
{
    if (!source)
        return false;
    // The far corner is clamped because position plus size may exceed the int range.
    RECT from{xSource, ySource, ClampedSum(xSource, sourceWidth), ClampedSum(ySource, sourceHeight)};
    source->LPtoDP(&from);
    // The size is measured in the source's device pixels, so a source 10 units wide at 2 pixels
    // per unit gives a bitmap 20 wide; abs covers mirrored sizes and axes that run the other way.
    const int pixelsX = std::abs(from.right - from.left), pixelsY = std::abs(from.bottom - from.top);
    DeviceContext copy;
    if (pixelsX == 0 || pixelsY == 0 || !copy.CreateCompatibleDC(nullptr) ||
        !pixels.CreateCompatibleBitmap(&copy, pixelsX, pixelsY))
        return false;
    // The copy is drawn through a temporary context that ends with this function; the pixels stay
    // with the caller's bitmap. The source coordinates are passed in logical units, since
    // StretchBlt does its own mapping.
    copy.SelectObject(&pixels);
    return copy.StretchBlt(0, 0, pixelsX, pixelsY, source, xSource, ySource, sourceWidth, sourceHeight, SRCCOPY);
}

bool CallRecorder::CropToSource(DeviceContext *source, int &x, int &y, int &width, int &height, int &xSource,
                                int &ySource, int &sourceWidth, int &sourceHeight)
{
    // The work is done on a 64-bit copy, so when nothing is left to copy the caller's arguments
    // are still unchanged.
    BLIT_RECTS blit{x, y, width, height, xSource, ySource, sourceWidth, sourceHeight};
    RECT sourceBox{};
    // A null source or one without a surface box is not cropped and counts as success. Otherwise,
    // with a box from 0 to 50, a source at -10 of width 100 drawn at 0 with width 200 becomes
    // source 0, width 50, drawn at 20 with width 100.
    if (source && source->GetSurfaceBox(&sourceBox) && !CropBlitToSource(blit, sourceBox))
        return false;
    auto clamped = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    x = clamped(blit.x), y = clamped(blit.y), width = clamped(blit.width), height = clamped(blit.height);
    xSource = clamped(blit.xSource), ySource = clamped(blit.ySource);
    sourceWidth = clamped(blit.sourceWidth), sourceHeight = clamped(blit.sourceHeight);
    return true;
}

int CallRecorder::ClampedSum(int a, int b)
{
    // The sum is formed in 64 bits before clamping: INT32_MAX + 1 stays INT32_MAX instead of
    // overflowing.
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// --- Objects and attributes

Pen *CallRecorder::SelectObject(Pen *pen)
{
    // An invalid pen is withheld from a picture's hook but still goes to the base class, which
    // decides the return value. The other three overloads follow the same pattern.
    const bool recorded = Hand(pen && pen->IsValid(), [&] { return RecordSelect(Op::SELECT_PEN, pen); });
    return Pass(recorded, [&] { return DeviceContext::SelectObject(pen); });
}

Brush *CallRecorder::SelectObject(Brush *brush)
{
    const bool recorded = Hand(Paints(brush), [&] { return RecordSelect(Op::SELECT_BRUSH, brush); });
    return Pass(recorded, [&] { return DeviceContext::SelectObject(brush); });
}

Font *CallRecorder::SelectObject(Font *font)
{
    const bool recorded = Hand(font && font->IsValid(), [&] { return RecordSelect(Op::SELECT_FONT, font); });
    return Pass(recorded, [&] { return DeviceContext::SelectObject(font); });
}

Bitmap *CallRecorder::SelectObject(Bitmap *bitmap)
{
    const bool recorded = Hand(bitmap && bitmap->IsValid(), [&] { return RecordSelect(Op::SELECT_BITMAP, bitmap); });
    return Pass(recorded, [&] { return DeviceContext::SelectObject(bitmap); });
}

int CallRecorder::SetBkMode(int mode)
{
    return Values(Op::SET_BK_MODE, {mode}, [&] { return DeviceContext::SetBkMode(mode); });
}

COLORREF CallRecorder::SetBkColor(COLORREF color)
{
    // Colours travel through the int list by a cast; a hook casts back to COLORREF to read them.
    return Values(Op::SET_BK_COLOR, {static_cast<int>(color)}, [&] { return DeviceContext::SetBkColor(color); });
}

COLORREF CallRecorder::SetTextColor(COLORREF color)
{
    return Values(Op::SET_TEXT_COLOR, {static_cast<int>(color)}, [&] { return DeviceContext::SetTextColor(color); });
}

UINT CallRecorder::SetTextAlign(UINT align)
{
    return Values(Op::SET_TEXT_ALIGN, {static_cast<int>(align)}, [&] { return DeviceContext::SetTextAlign(align); });
}

int CallRecorder::SetROP2(int rop)
{
    return Values(Op::SET_ROP2, {rop}, [&] { return DeviceContext::SetROP2(rop); });
}

int CallRecorder::SetPolyFillMode(int mode)
{
    return Values(Op::SET_POLY_FILL_MODE, {mode}, [&] { return DeviceContext::SetPolyFillMode(mode); });
}

// --- Mapping, clipping and the state stack

int CallRecorder::SetMapMode(int mode)
{
    return Values(Op::SET_MAP_MODE, {mode}, [&] { return DeviceContext::SetMapMode(mode); });
}

POINT CallRecorder::SetWindowOrg(int x, int y)
{
    return Values(Op::SET_WINDOW_ORG, {x, y}, [&] { return DeviceContext::SetWindowOrg(x, y); });
}

SIZE CallRecorder::SetWindowExt(int cx, int cy)
{
    return Values(Op::SET_WINDOW_EXT, {cx, cy}, [&] { return DeviceContext::SetWindowExt(cx, cy); });
}

POINT CallRecorder::SetViewportOrg(int x, int y)
{
    return Values(Op::SET_VIEWPORT_ORG, {x, y}, [&] { return DeviceContext::SetViewportOrg(x, y); });
}

SIZE CallRecorder::SetViewportExt(int cx, int cy)
{
    return Values(Op::SET_VIEWPORT_EXT, {cx, cy}, [&] { return DeviceContext::SetViewportExt(cx, cy); });
}

int CallRecorder::SelectClipRgn(const Region *region)
{
    // A null region is handed on even by a picture, so RecordRegion must accept null for this
    // call.
    const bool recorded = Hand(true, [&] { return RecordRegion(Op::SELECT_CLIP_RGN, region, nullptr, 0, 0); });
    return Pass(recorded, [&] { return DeviceContext::SelectClipRgn(region); });
}

int CallRecorder::IntersectClipRect(int left, int top, int right, int bottom)
{
    return Values(Op::INTERSECT_CLIP_RECT, {left, top, right, bottom},
                  [&] { return DeviceContext::IntersectClipRect(left, top, right, bottom); });
}

int CallRecorder::ExcludeClipRect(int left, int top, int right, int bottom)
{
    return Values(Op::EXCLUDE_CLIP_RECT, {left, top, right, bottom},
                  [&] { return DeviceContext::ExcludeClipRect(left, top, right, bottom); });
}

int CallRecorder::SaveDC()
{
    // The base class's answer becomes the count of saved levels. It is stored for nested and
    // unrecorded calls too, because RestoreDC and LevelsBack rely on levels matching the context.
    levels = Values(Op::SAVE_DC, {}, [&] { return DeviceContext::SaveDC(); });
    return levels;
}

// A level that is not saved is refused, as the context refuses it.
BOOL CallRecorder::RestoreDC(int saved)
{
    // Turns a relative level into an absolute one: with 3 levels saved, -1 gives 3 and -2 gives 2.
    // A positive number is already absolute, and 0 stays 0, which is out of range.
    const int target = saved < 0 ? levels + saved + 1 : saved;
    // The hook must run while levels still has its old value, since LevelsBack computes from it:
    // with 3 levels, RestoreDC(1) gives 1 - 3 - 1 = -3.
    const bool recorded =
        Hand(target >= 1 && target <= levels, [&] { return Record(Op::RESTORE_DC, {saved}); });
    const BOOL restored = Pass(recorded, [&] { return DeviceContext::RestoreDC(saved); });
    // Restoring a level also discards those above it, so going back to level 2 of 3 leaves 1. A
    // refused restore leaves the count alone.
    if (restored)
        levels = target - 1;
    return restored;
}

// --- Lines and figures

POINT CallRecorder::MoveTo(int x, int y)
{
    return Values(Op::MOVE_TO, {x, y}, [&] { return DeviceContext::MoveTo(x, y); });
}

BOOL CallRecorder::LineTo(int x, int y)
{
    // Uses Values rather than Figure because a line also moves the current position, which a
    // picture has to keep up to date for later calls.
    return Values(Op::LINE_TO, {x, y}, [&] { return DeviceContext::LineTo(x, y); });
}

BOOL CallRecorder::Polyline(const POINT *points, int count)
{
    // Two points are the least that make a line; a picture answers FALSE for fewer.
    const bool recorded =
        Hand(points && count >= 2, [&] { return RecordPoints(Op::POLYLINE, points, count, nullptr, 0); });
    return Draw(recorded, [&] { return DeviceContext::Polyline(points, count); });
}

BOOL CallRecorder::PolylineTo(const POINT *points, int count)
{
    // One point is enough because the line starts at the current position. That position moves, so
    // the call runs through Pass in a picture too.
    const bool recorded =
        Hand(points && count >= 1, [&] { return RecordPoints(Op::POLYLINE_TO, points, count, nullptr, 0); });
    return Pass(recorded, [&] { return DeviceContext::PolylineTo(points, count); });
}

BOOL CallRecorder::Polygon(const POINT *points, int count)
{
    const bool recorded =
        Hand(points && count >= 2, [&] { return RecordPoints(Op::POLYGON, points, count, nullptr, 0); });
    return Draw(recorded, [&] { return DeviceContext::Polygon(points, count); });
}

BOOL CallRecorder::PolyPolygon(const POINT *points, const INT *counts, int polygons)
{
    // For a picture, one bad polygon refuses the whole call: counts of 3 and 4 give total 7 and
    // are handed on, while 3 and 1 are not.
    bool draws = points && counts && polygons >= 1;
    int total = 0;
    // Null counts skip the loop, so a recorder that draws then hands its hook a total of 0 along
    // with the null pointer.
    for (int i = 0; counts && i < polygons; ++i) {
        draws = draws && counts[i] >= 2;
        total += counts[i];
    }
    const bool recorded =
        Hand(draws, [&] { return RecordPoints(Op::POLY_POLYGON, points, total, counts, polygons); });
    return Draw(recorded, [&] { return DeviceContext::PolyPolygon(points, counts, polygons); });
}

BOOL CallRecorder::PolyBezier(const POINT *points, int count)
{
    // A start point plus three points for each curve: 4, 7 and 10 pass, 5 and 6 do not.
    const bool recorded = Hand(points && count >= 4 && (count - 1) % 3 == 0,
                               [&] { return RecordPoints(Op::POLY_BEZIER, points, count, nullptr, 0); });
    return Draw(recorded, [&] { return DeviceContext::PolyBezier(points, count); });
}

BOOL CallRecorder::PolyBezierTo(const POINT *points, int count)
{
    // The current position serves as the start point, so the count is a plain multiple of three:
    // 3, 6, 9.
    const bool recorded = Hand(points && count >= 3 && count % 3 == 0,
                               [&] { return RecordPoints(Op::POLY_BEZIER_TO, points, count, nullptr, 0); });
    return Pass(recorded, [&] { return DeviceContext::PolyBezierTo(points, count); });
}

BOOL CallRecorder::Rectangle(int left, int top, int right, int bottom)
{
    return Figure(Op::RECTANGLE, {left, top, right, bottom},
                  [&] { return DeviceContext::Rectangle(left, top, right, bottom); });
}

BOOL CallRecorder::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    return Figure(Op::ROUND_RECT, {left, top, right, bottom, width, height},
                  [&] { return DeviceContext::RoundRect(left, top, right, bottom, width, height); });
}

BOOL CallRecorder::Ellipse(int left, int top, int right, int bottom)
{
    return Figure(Op::ELLIPSE, {left, top, right, bottom},
                  [&] { return DeviceContext::Ellipse(left, top, right, bottom); });
}

BOOL CallRecorder::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return Figure(Op::ARC, {left, top, right, bottom, x1, y1, x2, y2},
                  [&] { return DeviceContext::Arc(left, top, right, bottom, x1, y1, x2, y2); });
}

BOOL CallRecorder::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return Figure(Op::CHORD, {left, top, right, bottom, x1, y1, x2, y2},
                  [&] { return DeviceContext::Chord(left, top, right, bottom, x1, y1, x2, y2); });
}

BOOL CallRecorder::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return Figure(Op::PIE, {left, top, right, bottom, x1, y1, x2, y2},
                  [&] { return DeviceContext::Pie(left, top, right, bottom, x1, y1, x2, y2); });
}

// --- Rectangles, pixels and regions

void CallRecorder::FillRect(const RECT *rect, const Brush *brush)
{
    // With no return value to give, the picture case is a plain test instead of Draw: the hook is
    // offered the call and nothing else happens.
    const bool recorded = Hand(rect && Paints(brush), [&] { return RecordRect(Op::FILL_RECT, rect, brush, 0); });
    if (!picture)
        Pass(recorded, [&] { DeviceContext::FillRect(rect, brush); });
}

void CallRecorder::FrameRect(const RECT *rect, const Brush *brush)
{
    // An empty or reversed rectangle has no frame to draw, so a picture drops it; FillRect above
    // makes no such test.
    const bool draws = rect && Paints(brush) && rect->right > rect->left && rect->bottom > rect->top;
    const bool recorded = Hand(draws, [&] { return RecordRect(Op::FRAME_RECT, rect, brush, 0); });
    if (!picture)
        Pass(recorded, [&] { DeviceContext::FrameRect(rect, brush); });
}

void CallRecorder::InvertRect(const RECT *rect)
{
    const bool recorded = Hand(rect, [&] { return RecordRect(Op::INVERT_RECT, rect, nullptr, 0); });
    if (!picture)
        Pass(recorded, [&] { DeviceContext::InvertRect(rect); });
}

void CallRecorder::DrawFocusRect(const RECT *rect)
{
    const bool recorded = Hand(rect, [&] { return RecordRect(Op::DRAW_FOCUS_RECT, rect, nullptr, 0); });
    if (!picture)
        Pass(recorded, [&] { DeviceContext::DrawFocusRect(rect); });
}

// Made of other calls (SetBkColor, ExtTextOut), so it runs in a picture too.
void CallRecorder::FillSolidRect(const RECT *rect, COLORREF color)
{
    // A null rectangle is handed on as well, so RecordRect must allow for it here. If the hook
    // declines, the calls this is made of reach their own hooks.
    const bool recorded = Hand(true, [&] { return RecordRect(Op::FILL_SOLID_RECT, rect, nullptr, color); });
    Pass(recorded, [&] { DeviceContext::FillSolidRect(rect, color); });
}

COLORREF CallRecorder::SetPixel(int x, int y, COLORREF color)
{
    const bool recorded = Hand(true, [&] { return Record(Op::SET_PIXEL, {x, y, static_cast<int>(color)}); });
    // A picture has no pixel to read back, so it returns the given colour whether or not the hook
    // recorded the call.
    return picture ? color : Pass(recorded, [&] { return DeviceContext::SetPixel(x, y, color); });
}

BOOL CallRecorder::FillRgn(const Region *region, const Brush *brush)
{
    const bool recorded =
        Hand(Made(region) && Paints(brush), [&] { return RecordRegion(Op::FILL_RGN, region, brush, 0, 0); });
    return Draw(recorded, [&] { return DeviceContext::FillRgn(region, brush); });
}

BOOL CallRecorder::PaintRgn(const Region *region)
{
    // No brush is handed over, because the region is painted with the one selected in the context;
    // the hook receives null for it.
    const bool recorded = Hand(Made(region), [&] { return RecordRegion(Op::PAINT_RGN, region, nullptr, 0, 0); });
    return Draw(recorded, [&] { return DeviceContext::PaintRgn(region); });
}

BOOL CallRecorder::FrameRgn(const Region *region, const Brush *brush, int width, int height)
{
    const bool recorded = Hand(Made(region) && Paints(brush),
                               [&] { return RecordRegion(Op::FRAME_RGN, region, brush, width, height); });
    return Draw(recorded, [&] { return DeviceContext::FrameRgn(region, brush, width, height); });
}

BOOL CallRecorder::InvertRgn(const Region *region)
{
    const bool recorded = Hand(Made(region), [&] { return RecordRegion(Op::INVERT_RGN, region, nullptr, 0, 0); });
    return Draw(recorded, [&] { return DeviceContext::InvertRgn(region); });
}

// --- Text (TextOut and DrawText are made of other calls and run in a picture too)

BOOL CallRecorder::TextOut(int x, int y, const char *text, int count)
{
    // A negative count is raised to 0 because Shown would otherwise take it to mean
    // zero-terminated text. The base call below still receives the count as given.
    const bool recorded = Hand(true, [&] {
        return RecordText(Op::TEXT_OUT, x, y, 0, nullptr, Shown(text, std::max(0, count)), nullptr);
    });
    return Pass(recorded, [&] { return DeviceContext::TextOut(x, y, text, count); });
}

BOOL CallRecorder::ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                              const INT *dx)
{
    // Null text is acceptable with a count of 0, as when just the rectangle is to be filled; null
    // text with a positive count is withheld from a picture.
    const bool recorded = Hand(text || count == 0, [&] {
        return RecordText(Op::EXT_TEXT_OUT, x, y, options, rect, Shown(text, count), dx);
    });
    return Pass(recorded, [&] { return DeviceContext::ExtTextOut(x, y, options, rect, text, count, dx); });
}

int CallRecorder::DrawText(const char *text, int count, RECT *rect, UINT format)
{
    // The count goes to Shown unchanged, so -1 shows the text up to its terminating zero. The
    // rectangle is handed over before the base call, which may alter it, for instance when asked
    // to measure.
    const bool recorded =
        Hand(true, [&] { return RecordText(Op::DRAW_TEXT, 0, 0, format, rect, Shown(text, count), nullptr); });
    return Pass(recorded, [&] { return DeviceContext::DrawText(text, count, rect, format); });
}

// --- Bitmaps

BOOL CallRecorder::BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                          DWORD rop)
{
    // The source may be null, as for raster operations that need none, and is passed to the hook
    // as it is. Cropping is not done here; a hook that wants it calls CropToSource itself.
    const bool recorded = Hand(true, [&] {
        return RecordBlit(Op::BIT_BLT, x, y, width, height, source, xSource, ySource, width, height, rop);
    });
    return Draw(recorded, [&] { return DeviceContext::BitBlt(x, y, width, height, source, xSource, ySource, rop); });
}

BOOL CallRecorder::StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                              int sourceWidth, int sourceHeight, DWORD rop)
{
    // The sizes are handed on with their signs, so a hook can tell a mirrored blit from a plain
    // one.
    const bool recorded = Hand(true, [&] {
        return RecordBlit(Op::STRETCH_BLT, x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight,
                          rop);
    });
    return Draw(recorded, [&] {
        return DeviceContext::StretchBlt(x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight,
                                         rop);
    });
}
