/*
 * Turns each drawing call into a Call entry of name, integer arguments and text, appended to one
 * list in the order made. The Record methods differ only in how they flatten their arguments; all
 * of them end in Note(), and CallsNamed() picks entries out again by name. Null pointers are
 * accepted throughout: they shorten the argument list or stand as default values, so the position
 * of an argument can depend on what was passed.
 */
#include "recording_dc.h"
#include "region.h"
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Takes long long so that signed and unsigned fields can share one list without narrowing errors.
// Values beyond int wrap: an unsigned 0xFFFFFFFF is recorded as -1.
std::vector<int> Ints(std::initializer_list<long long> values)
{
    std::vector<int> out;
    for (long long v : values)
        out.push_back(static_cast<int>(v));
    return out;
}

// Flattens points to x, y pairs, so n points give 2n values; a null array gives none, whatever the
// count.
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
    // Stays all zero for a region without rectangles, which is recorded as 0, 0, 0, 0, 0.
    RECT box{};
    // The first rectangle seeds the box; starting from the zero box would pull the origin in.
    // Rectangles 10,10,20,20 and 30,5,40,15 give 10, 5, 40, 20 and then the count 2.
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT &r = rects[i];
        box = i == 0 ? r
                     : RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom)};
    }
    return Append(RectArgs(&box), {static_cast<int>(rects.size())});
}

// The calls' names, in the order of CallRecorder::Op.
const char *const names[] = {
    "SelectPen", "SelectBrush", "SelectFont", "SelectBitmap",
    "SetBkMode", "SetBkColor", "SetTextColor", "SetTextAlign", "SetROP2", "SetPolyFillMode",
    "SetMapMode", "SetWindowOrg", "SetWindowExt", "SetViewportOrg", "SetViewportExt",
    "SelectClipRgn", "IntersectClipRect", "ExcludeClipRect", "SaveDC", "RestoreDC",
    "MoveTo", "LineTo", "Polyline", "PolylineTo", "Polygon", "PolyPolygon", "PolyBezier", "PolyBezierTo",
    "Rectangle", "RoundRect", "Ellipse", "Arc", "Chord", "Pie",
    "FillRect", "FrameRect", "InvertRect", "DrawFocusRect", "FillSolidRect", "SetPixel",
    "FillRgn", "PaintRgn", "FrameRgn", "InvertRgn",
    "TextOut", "ExtTextOut", "DrawText", "BitBlt", "StretchBlt",
};
// Catches an operation added without a name, but not two names in the wrong order, since only the
// lengths are compared.
static_assert(std::size(names) == size_t(CallRecorder::Op::COUNT));

} // namespace

bool RecordingDC::Note(Op op, std::vector<int> args, std::string text)
{
    // The operation's value indexes names directly, so COUNT itself must not be passed.
    calls.push_back({names[size_t(op)], std::move(args), std::move(text)});
    return true;
}

// Returns copies in the order the calls were made; a name that was never recorded gives an empty
// list.
std::vector<RecordingDC::Call> RecordingDC::CallsNamed(const std::string &op) const
{
    std::vector<Call> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const Call &c) { return c.op == op; });
    return out;
}

bool RecordingDC::Record(Op op, std::initializer_list<int> values)
{
    return Note(op, values);
}

// Pens: style, width, colour; brushes: style, colour, hatch; fonts: height,
// weight, italic, underline, escapement and the face; bitmaps: the size.
bool RecordingDC::RecordSelect(Op op, const GdiObject *object)
{
    if (op == Op::SELECT_PEN) {
        // No pen is recorded as a default LOGPEN, still three values, whereas no brush gives an
        // empty list.
        const LOGPEN v = object ? static_cast<const Pen *>(object)->Value() : LOGPEN();
        return Note(op, Ints({v.lopnStyle, v.lopnWidth.x, v.lopnColor}));
    }
    if (op == Op::SELECT_BRUSH)
        return Note(op, BrushArgs(static_cast<const Brush *>(object)));
    if (op == Op::SELECT_FONT) {
        // The face name may fill its whole array without a terminator, so its length is capped at
        // LF_FACESIZE.
        const LOGFONT v = object ? static_cast<const Font *>(object)->Value() : LOGFONT();
        return Note(op, Ints({v.lfHeight, v.lfWeight, v.lfItalic, v.lfUnderline, v.lfEscapement}),
                    std::string(v.lfFaceName, strnlen(v.lfFaceName, LF_FACESIZE)));
    }
    // Any other operation is taken as a bitmap selection, so object must then be a Bitmap or null.
    // Without one, or when GetBitmap fails, the size comes from an empty BITMAP.
    BITMAP info;
    if (!object || !static_cast<const Bitmap *>(object)->GetBitmap(&info))
        info = BITMAP();
    return Note(op, Ints({info.bmWidth, info.bmHeight}));
}

// PolyPolygon: the polygon count, each polygon's point count, then all points.
bool RecordingDC::RecordPoints(Op op, const POINT *points, int count, const INT *counts, int polygons)
{
    if (op != Op::POLY_POLYGON)
        return Note(op, PointArgs(points, count));
    // Here count is the total over all polygons: two triangles are recorded as 2, 3, 3 and then
    // the 12 coordinates of 6 points.
    std::vector<int> args{polygons};
    for (int i = 0; counts && i < polygons; ++i)
        args.push_back(counts[i]);
    return Note(op, Append(args, PointArgs(points, count)));
}

// The rectangle, then the brush or the colour.
bool RecordingDC::RecordRect(Op op, const RECT *rect, const Brush *brush, COLORREF color)
{
    if (op == Op::FILL_SOLID_RECT)
        return Note(op, Append(RectArgs(rect), Ints({color})));
    // The colour is dropped for these operations, and a null brush leaves just the rectangle.
    return Note(op, Append(RectArgs(rect), BrushArgs(brush)));
}

// The region, then the brush, then a frame's width and height.
bool RecordingDC::RecordRegion(Op op, const Region *region, const Brush *brush, int width, int height)
{
    // A null region adds nothing, so the brush values then come first.
    std::vector<int> args = Append(RegionArgs(region), BrushArgs(brush));
    return Note(op, op == Op::FRAME_RGN ? Append(args, {width, height}) : args);
}

// TextOut: x, y; ExtTextOut: x, y, options, then the rectangle when there
// is one; DrawText: the rectangle as given, then the format.
bool RecordingDC::RecordText(Op op, int x, int y, UINT options, const RECT *rect, std::string_view text,
                             const INT *)
{
    if (op == Op::TEXT_OUT)
        return Note(op, {x, y}, std::string(text));
    if (op == Op::EXT_TEXT_OUT)
        return Note(op, Append(Ints({x, y, options}), RectArgs(rect)), std::string(text));
    // x and y are ignored here; with a null rectangle the format is the only argument.
    return Note(op, Append(RectArgs(rect), Ints({options})), std::string(text));
}

bool RecordingDC::RecordBlit(Op op, int x, int y, int width, int height, DeviceContext *, int xSource, int ySource,
                             int sourceWidth, int sourceHeight, DWORD rop)
{
    // BitBlt does not scale, so the source size is left out. The source context is not recorded
    // for either operation.
    if (op == Op::BIT_BLT)
        return Note(op, Ints({x, y, width, height, xSource, ySource, rop}));
    return Note(op, Ints({x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, rop}));
}
