// The enhanced-metafile device context: each call writes its record and
// then lets the base keep the state (the base has no surface, so it draws
// nothing).
#include "enh_metafile_dc.h"
#include "dib.h"
#include "metafile_file.h"
#include "metafile_records.h"
#include "../gdi/bitmap_data.h"
#include "../gdi/region.h"
#include "../gdi/stock_objects.h"
#include "../text_codec.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

DeviceCaps CapsOf(DeviceContext *reference)
{
    DeviceContext screen;
    const DeviceContext &dc = reference ? *reference : screen;
    DeviceCaps caps;
    caps.pixelsX = dc.GetDeviceCaps(HORZRES);
    caps.pixelsY = dc.GetDeviceCaps(VERTRES);
    caps.millimetresX = dc.GetDeviceCaps(HORZSIZE);
    caps.millimetresY = dc.GetDeviceCaps(VERTSIZE);
    caps.dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    caps.dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    caps.bitsPixel = dc.GetDeviceCaps(BITSPIXEL);
    caps.technology = dc.GetDeviceCaps(TECHNOLOGY);
    return caps;
}

template <class T>
int StockIndex(const T *object)
{
    for (int i = 0; i <= DEFAULT_GUI_FONT; ++i)
        if (GetStockObject(i) == object)
            return i;
    return -1;
}

// LogPen: style, width (x, y), colour.
std::vector<uint8_t> PenBody(const LOGPEN &pen)
{
    ByteWriter out;
    out.U32(pen.lopnStyle);
    out.I32(pen.lopnWidth.x);
    out.I32(pen.lopnWidth.y);
    out.U32(pen.lopnColor);
    return std::move(out.Bytes());
}

// LogBrushEx: style, colour, hatch.
std::vector<uint8_t> BrushBody(const LOGBRUSH &brush)
{
    ByteWriter out;
    out.U32(brush.lbStyle);
    out.U32(brush.lbColor);
    out.U32(static_cast<uint32_t>(brush.lbHatch));
    return std::move(out.Bytes());
}

// LogFont, 92 bytes: the LOGFONT fields with the face in UTF-16 (32 characters).
std::vector<uint8_t> FontBody(const LOGFONT &font)
{
    ByteWriter out;
    for (LONG v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        out.I32(v);
    for (BYTE v : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                   font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
        out.U8(v);
    const QString face = AnsiToQString(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE)));
    for (int i = 0; i < LF_FACESIZE; ++i)
        out.U16(i < face.size() && i < LF_FACESIZE - 1 ? face[i].unicode() : 0);
    return std::move(out.Bytes());
}

RECT Normalised(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

EnhMetaFileDC::EnhMetaFileDC(DeviceContext *reference, const char *path, const RECT *frame,
                             std::string_view description)
    : DeviceContext(nullptr, CapsOf(reference), false), path(path ? path : ""), description(description)
{
    header.szlDevice = {GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)};
    header.szlMillimeters = {GetDeviceCaps(HORZSIZE), GetDeviceCaps(VERTSIZE)};
    header.szlMicrometers = {header.szlMillimeters.cx * 1000, header.szlMillimeters.cy * 1000};
    header.rclBounds = {0, 0, -1, -1};
    if (frame) {
        header.rclFrame = *frame;
        frameGiven = true;
    }
}

HENHMETAFILE EnhMetaFileDC::Close()
{
    if (closed)
        return nullptr;
    closed = true;
    if (!frameGiven) {
        // The bounds' pixels, edge to edge, in 0.01 mm of the reference device.
        const RECT &b = header.rclBounds;
        const double kx = 100.0 * header.szlMillimeters.cx / std::max(1, header.szlDevice.cx);
        const double ky = 100.0 * header.szlMillimeters.cy / std::max(1, header.szlDevice.cy);
        header.rclFrame = hasBounds ? RECT{LONG(std::lround(b.left * kx)), LONG(std::lround(b.top * ky)),
                                           LONG(std::lround((b.right + 1) * kx)), LONG(std::lround((b.bottom + 1) * ky))}
                                    : RECT{0, 0, -1, -1};
    }
    std::optional<EnhMetaFile> metafile = EnhMetaFile::FromBits(writer.Finish(header, description));
    if (!metafile || (!path.empty() && !SaveMetafileBytes(path, metafile->Bits())))
        return nullptr;
    return new EnhMetaFile(std::move(*metafile));
}

// --- Bounds

int EnhMetaFileDC::PenHalfWidth() const
{
    const LOGPEN &pen = CurrentLogPen();
    if (pen.lopnStyle == PS_NULL || pen.lopnWidth.x <= 1)
        return 0;
    SIZE size{pen.lopnWidth.x, pen.lopnWidth.x};
    LPtoDP(&size);
    return size.cx / 2;
}

RECT EnhMetaFileDC::Touch(RECT b)
{
    if (b.right < b.left || b.bottom < b.top)
        return b;
    RECT &all = header.rclBounds;
    all = hasBounds ? RECT{std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                           std::max(all.bottom, b.bottom)}
                    : b;
    hasBounds = true;
    return b;
}

RECT EnhMetaFileDC::PointBounds(const POINT *points, int count)
{
    std::vector<POINT> device(points, points + count);
    LPtoDP(device.data(), count);
    RECT b{device[0].x, device[0].y, device[0].x, device[0].y};
    for (const POINT &p : device)
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    const int half = PenHalfWidth();
    return Touch({b.left - half, b.top - half, b.right + half, b.bottom + half});
}

RECT EnhMetaFileDC::FigureBounds(int left, int top, int right, int bottom)
{
    POINT corners[2] = {{left, top}, {right, bottom}};
    LPtoDP(corners, 2);
    const RECT r = Normalised(corners[0], corners[1]);
    const int half = PenHalfWidth();
    return Touch({r.left - half, r.top - half, r.right - 1 + half, r.bottom - 1 + half});
}

// --- Objects and attributes

void EnhMetaFileDC::SelectRecord(int stockIndex, DWORD createType, const std::vector<uint8_t> &body)
{
    const DWORD index = stockIndex >= 0 ? ENHMETA_STOCK_OBJECT | DWORD(stockIndex) : writer.ObjectFor(createType, body);
    writer.Values(EMR_SELECTOBJECT, {int32_t(index)});
}

Pen *EnhMetaFileDC::SelectObject(Pen *pen)
{
    Pen *previous = DeviceContext::SelectObject(pen);
    if (previous)
        SelectRecord(StockIndex(pen), EMR_CREATEPEN, PenBody(pen->Value()));
    return previous;
}

Brush *EnhMetaFileDC::SelectObject(Brush *brush)
{
    Brush *previous = DeviceContext::SelectObject(brush);
    if (previous)
        SelectRecord(StockIndex(brush), EMR_CREATEBRUSHINDIRECT, BrushBody(brush->Value()));
    return previous;
}

Font *EnhMetaFileDC::SelectObject(Font *font)
{
    Font *previous = DeviceContext::SelectObject(font);
    if (previous)
        SelectRecord(StockIndex(font), EMR_EXTCREATEFONTINDIRECTW, FontBody(font->Value()));
    return previous;
}

DWORD EnhMetaFileDC::BrushObject(const Brush *brush)
{
    return writer.ObjectFor(EMR_CREATEBRUSHINDIRECT, BrushBody(brush->Value()));
}

int EnhMetaFileDC::SetBkMode(int mode)
{
    writer.Values(EMR_SETBKMODE, {mode});
    return DeviceContext::SetBkMode(mode);
}

COLORREF EnhMetaFileDC::SetBkColor(COLORREF color)
{
    writer.Values(EMR_SETBKCOLOR, {int32_t(color)});
    return DeviceContext::SetBkColor(color);
}

COLORREF EnhMetaFileDC::SetTextColor(COLORREF color)
{
    writer.Values(EMR_SETTEXTCOLOR, {int32_t(color)});
    return DeviceContext::SetTextColor(color);
}

UINT EnhMetaFileDC::SetTextAlign(UINT align)
{
    writer.Values(EMR_SETTEXTALIGN, {int32_t(align)});
    return DeviceContext::SetTextAlign(align);
}

int EnhMetaFileDC::SetROP2(int rop)
{
    writer.Values(EMR_SETROP2, {rop});
    return DeviceContext::SetROP2(rop);
}

int EnhMetaFileDC::SetPolyFillMode(int mode)
{
    writer.Values(EMR_SETPOLYFILLMODE, {mode});
    return DeviceContext::SetPolyFillMode(mode);
}

// --- Mapping, clipping and the state stack

int EnhMetaFileDC::SetMapMode(int mode)
{
    writer.Values(EMR_SETMAPMODE, {mode});
    return DeviceContext::SetMapMode(mode);
}

POINT EnhMetaFileDC::SetWindowOrg(int x, int y)
{
    writer.Values(EMR_SETWINDOWORGEX, {x, y});
    return DeviceContext::SetWindowOrg(x, y);
}

SIZE EnhMetaFileDC::SetWindowExt(int cx, int cy)
{
    writer.Values(EMR_SETWINDOWEXTEX, {cx, cy});
    return DeviceContext::SetWindowExt(cx, cy);
}

POINT EnhMetaFileDC::SetViewportOrg(int x, int y)
{
    writer.Values(EMR_SETVIEWPORTORGEX, {x, y});
    return DeviceContext::SetViewportOrg(x, y);
}

SIZE EnhMetaFileDC::SetViewportExt(int cx, int cy)
{
    writer.Values(EMR_SETVIEWPORTEXTEX, {cx, cy});
    return DeviceContext::SetViewportExt(cx, cy);
}

// Region size (4), mode (4), region data in device units; none removes the clip.
int EnhMetaFileDC::SelectClipRgn(const Region *region)
{
    const std::vector<RECT> rects = region ? region->Rects() : std::vector<RECT>();
    ByteWriter &out = writer.Begin(EMR_EXTSELECTCLIPRGN);
    out.U32(region ? EmfWriter::RegionSize(rects) : 0);
    out.U32(RGN_COPY);
    if (region)
        EmfWriter::PutRegion(out, rects);
    writer.End();
    return DeviceContext::SelectClipRgn(region);
}

int EnhMetaFileDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    writer.Values(EMR_INTERSECTCLIPRECT, {left, top, right, bottom});
    return DeviceContext::IntersectClipRect(left, top, right, bottom);
}

int EnhMetaFileDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    writer.Values(EMR_EXCLUDECLIPRECT, {left, top, right, bottom});
    return DeviceContext::ExcludeClipRect(left, top, right, bottom);
}

int EnhMetaFileDC::SaveDC()
{
    const int level = DeviceContext::SaveDC();
    if (level > 0) {
        writer.Values(EMR_SAVEDC, {});
        depth = level;
    }
    return level;
}

// The record takes a count back from the latest save, always negative.
BOOL EnhMetaFileDC::RestoreDC(int saved)
{
    const int relative = saved < 0 ? saved : saved - depth - 1;
    if (!DeviceContext::RestoreDC(saved))
        return FALSE;
    writer.Values(EMR_RESTOREDC, {relative});
    depth += relative;
    return TRUE;
}

// --- Lines and figures

POINT EnhMetaFileDC::MoveTo(int x, int y)
{
    writer.Values(EMR_MOVETOEX, {x, y});
    return DeviceContext::MoveTo(x, y);
}

BOOL EnhMetaFileDC::LineTo(int x, int y)
{
    const POINT line[2] = {GetCurrentPosition(), {x, y}};
    PointBounds(line, 2);
    writer.Values(EMR_LINETO, {x, y});
    return DeviceContext::LineTo(x, y);
}

BOOL EnhMetaFileDC::Polyline(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    writer.Points(EMR_POLYLINE, EMR_POLYLINE16, PointBounds(points, count), points, count);
    return TRUE;
}

BOOL EnhMetaFileDC::PolylineTo(const POINT *points, int count)
{
    if (!points || count < 1)
        return FALSE;
    std::vector<POINT> all{GetCurrentPosition()};
    all.insert(all.end(), points, points + count);
    writer.Points(EMR_POLYLINETO, EMR_POLYLINETO16, PointBounds(all.data(), count + 1), points, count);
    return DeviceContext::PolylineTo(points, count);
}

BOOL EnhMetaFileDC::Polygon(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    writer.Points(EMR_POLYGON, EMR_POLYGON16, PointBounds(points, count), points, count);
    return TRUE;
}

BOOL EnhMetaFileDC::PolyPolygon(const POINT *points, const INT *counts, int polygons)
{
    if (!points || !counts || polygons < 1)
        return FALSE;
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    writer.PolyPolygon(PointBounds(points, total), points, counts, polygons);
    return TRUE;
}

BOOL EnhMetaFileDC::PolyBezier(const POINT *points, int count)
{
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    writer.Points(EMR_POLYBEZIER, EMR_POLYBEZIER16, PointBounds(points, count), points, count);
    return TRUE;
}

BOOL EnhMetaFileDC::PolyBezierTo(const POINT *points, int count)
{
    if (!points || count < 3 || count % 3 != 0)
        return FALSE;
    std::vector<POINT> all{GetCurrentPosition()};
    all.insert(all.end(), points, points + count);
    writer.Points(EMR_POLYBEZIERTO, EMR_POLYBEZIERTO16, PointBounds(all.data(), count + 1), points, count);
    return DeviceContext::PolyBezierTo(points, count);
}

// Box (16), then the extra values.
void EnhMetaFileDC::Figure(DWORD type, int left, int top, int right, int bottom,
                           std::initializer_list<int32_t> extra)
{
    FigureBounds(left, top, right, bottom);
    ByteWriter &out = writer.Begin(type);
    EmfWriter::PutRect(out, {left, top, right, bottom});
    for (int32_t v : extra)
        out.I32(v);
    writer.End();
}

BOOL EnhMetaFileDC::Rectangle(int left, int top, int right, int bottom)
{
    Figure(EMR_RECTANGLE, left, top, right, bottom, {});
    return TRUE;
}

BOOL EnhMetaFileDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    Figure(EMR_ROUNDRECT, left, top, right, bottom, {width, height});
    return TRUE;
}

BOOL EnhMetaFileDC::Ellipse(int left, int top, int right, int bottom)
{
    Figure(EMR_ELLIPSE, left, top, right, bottom, {});
    return TRUE;
}

BOOL EnhMetaFileDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Figure(EMR_ARC, left, top, right, bottom, {x1, y1, x2, y2});
    return TRUE;
}

BOOL EnhMetaFileDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Figure(EMR_CHORD, left, top, right, bottom, {x1, y1, x2, y2});
    return TRUE;
}

BOOL EnhMetaFileDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Figure(EMR_PIE, left, top, right, bottom, {x1, y1, x2, y2});
    return TRUE;
}

// --- Rectangles, pixels and regions (region records carry logical units)

// Bounds (16), region size (4), [brush (4)], [stroke width and height (8)], region data.
void EnhMetaFileDC::RegionRecord(DWORD type, const Region *region, const Brush *brush, SIZE stroke)
{
    const std::vector<RECT> &rects = region->Rects();
    const DWORD brushIndex = brush ? BrushObject(brush) : 0;
    RECT bounds{0, 0, -1, -1};
    if (!rects.empty()) {
        RECT box;
        region->GetRgnBox(&box);
        bounds = FigureBounds(box.left, box.top, box.right, box.bottom);
    }
    ByteWriter &out = writer.Begin(type);
    EmfWriter::PutRect(out, bounds);
    out.U32(EmfWriter::RegionSize(rects));
    if (type == EMR_FILLRGN || type == EMR_FRAMERGN)
        out.U32(brushIndex);
    if (type == EMR_FRAMERGN) {
        out.I32(stroke.cx);
        out.I32(stroke.cy);
    }
    EmfWriter::PutRegion(out, rects);
    writer.End();
}

void EnhMetaFileDC::FillRect(const RECT *rect, const Brush *brush)
{
    if (!rect || !brush || !brush->IsValid())
        return;
    Region region;
    region.CreateRectRgnIndirect(rect);
    RegionRecord(EMR_FILLRGN, &region, brush, {});
}

void EnhMetaFileDC::FrameRect(const RECT *rect, const Brush *brush)
{
    if (!rect || !brush || !brush->IsValid() || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    Region region;
    region.CreateRectRgnIndirect(rect);
    RegionRecord(EMR_FRAMERGN, &region, brush, {1, 1});
}

void EnhMetaFileDC::InvertRect(const RECT *rect)
{
    if (!rect)
        return;
    Region region;
    region.CreateRectRgnIndirect(rect);
    RegionRecord(EMR_INVERTRGN, &region, nullptr, {});
}

COLORREF EnhMetaFileDC::SetPixel(int x, int y, COLORREF color)
{
    const POINT p{x, y};
    PointBounds(&p, 1);
    writer.Values(EMR_SETPIXELV, {x, y, int32_t(color)});
    return color;
}

BOOL EnhMetaFileDC::FillRgn(const Region *region, const Brush *brush)
{
    if (!region || !region->IsValid() || !brush || !brush->IsValid())
        return FALSE;
    RegionRecord(EMR_FILLRGN, region, brush, {});
    return TRUE;
}

BOOL EnhMetaFileDC::PaintRgn(const Region *region)
{
    if (!region || !region->IsValid())
        return FALSE;
    RegionRecord(EMR_PAINTRGN, region, nullptr, {});
    return TRUE;
}

BOOL EnhMetaFileDC::FrameRgn(const Region *region, const Brush *brush, int width, int height)
{
    if (!region || !region->IsValid() || !brush || !brush->IsValid())
        return FALSE;
    RegionRecord(EMR_FRAMERGN, region, brush, {width, height});
    return TRUE;
}

BOOL EnhMetaFileDC::InvertRgn(const Region *region)
{
    if (!region || !region->IsValid())
        return FALSE;
    RegionRecord(EMR_INVERTRGN, region, nullptr, {});
    return TRUE;
}

// --- Text

// The distances between character origins: each character's advance.
std::vector<INT> EnhMetaFileDC::Advances(const char *text, UINT count) const
{
    std::vector<INT> advances(count);
    int known[256];
    std::fill(std::begin(known), std::end(known), -1);
    for (UINT i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (known[c] < 0) {
            SIZE size;
            GetTextExtentPoint32(text + i, 1, &size);
            known[c] = size.cx;
        }
        advances[i] = known[c];
    }
    return advances;
}

// Bounds (16), graphics mode, x and y scale (floats), then the text's
// reference point, length, string offset, options, rectangle and spacing
// offset; the UTF-16 string and the spacing follow, each 4-byte aligned.
BOOL EnhMetaFileDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                               const INT *dx)
{
    if (!text && count > 0)
        return FALSE;
    const std::vector<INT> spacing = dx ? std::vector<INT>(dx, dx + count) : Advances(text, count);
    const QString string = AnsiToQString(std::string_view(text ? text : "", count));
    const POINT at = (GetTextAlign() & TA_UPDATECP) ? GetCurrentPosition() : POINT{x, y};
    SIZE extent{0, 0};
    GetTextExtentPoint32(text ? text : "", static_cast<int>(count), &extent);
    const POINT corners[2] = {at, {at.x + extent.cx, at.y + extent.cy}};
    RECT bounds = count ? PointBounds(corners, 2) : RECT{0, 0, -1, -1};
    if (rect && (options & ETO_OPAQUE))
        bounds = FigureBounds(rect->left, rect->top, rect->right, rect->bottom);

    const uint32_t stringOffset = 76, stringBytes = (count * 2 + 3) / 4 * 4;
    ByteWriter &out = writer.Begin(EMR_EXTTEXTOUTW);
    EmfWriter::PutRect(out, bounds);
    out.U32(GM_COMPATIBLE);
    out.F32(static_cast<float>(100.0 * GetDeviceCaps(HORZSIZE) / std::max(1, GetDeviceCaps(HORZRES))));
    out.F32(static_cast<float>(100.0 * GetDeviceCaps(VERTSIZE) / std::max(1, GetDeviceCaps(VERTRES))));
    out.I32(at.x);
    out.I32(at.y);
    out.U32(count);
    out.U32(stringOffset);
    out.U32(options);
    EmfWriter::PutRect(out, rect ? *rect : RECT{});
    out.U32(stringOffset + stringBytes);
    for (UINT i = 0; i < count; ++i)
        out.U16(i < UINT(string.size()) ? string[int(i)].unicode() : '?');
    out.PadTo(4);
    for (INT d : spacing)
        out.I32(d);
    writer.End();
    return DeviceContext::ExtTextOut(x, y, options, rect, text, count, dx);
}

// --- Bitmaps

BOOL EnhMetaFileDC::BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                           DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

// Raster operations without a source: a block transfer record with no
// bitmap. With a source: its pixels, taken now, as a stretched DIB.
BOOL EnhMetaFileDC::StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource,
                               int ySource, int sourceWidth, int sourceHeight, DWORD rop)
{
    const RECT bounds = FigureBounds(x, y, x + width, y + height);
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
        // Bounds, destination (x, y, cx, cy), rop, source x and y, source
        // transform (6 floats), background colour, usage, and four zero offsets and sizes.
        ByteWriter &out = writer.Begin(EMR_BITBLT);
        EmfWriter::PutRect(out, bounds);
        for (int v : {x, y, width, height})
            out.I32(v);
        out.U32(rop);
        out.Zeros(8);
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
            out.F32(f);
        out.Zeros(24);
        writer.End();
        return TRUE;
    }
    if (!source)
        return FALSE;
    RECT from{xSource, ySource, xSource + sourceWidth, ySource + sourceHeight};
    source->LPtoDP(&from);
    const int pixelsX = std::abs(from.right - from.left), pixelsY = std::abs(from.bottom - from.top);
    DeviceContext copy;
    Bitmap pixels;
    if (pixelsX == 0 || pixelsY == 0 || !copy.CreateCompatibleDC(nullptr) ||
        !pixels.CreateCompatibleBitmap(&copy, pixelsX, pixelsY))
        return FALSE;
    copy.SelectObject(&pixels);
    if (!copy.StretchBlt(0, 0, pixelsX, pixelsY, source, xSource, ySource, sourceWidth, sourceHeight, SRCCOPY))
        return FALSE;
    const EncodedDib dib = EncodeDib(pixels.Data()->image);
    // Bounds, destination x and y, source x, y, cx, cy, the bitmap's info
    // and bits (offset and size each), usage, rop, destination cx and cy.
    const uint32_t infoOffset = 80, bitsOffset = infoOffset + uint32_t(dib.info.size());
    ByteWriter &out = writer.Begin(EMR_STRETCHDIBITS);
    EmfWriter::PutRect(out, bounds);
    for (int v : {x, y, 0, 0, pixelsX, pixelsY})
        out.I32(v);
    out.U32(infoOffset);
    out.U32(uint32_t(dib.info.size()));
    out.U32(bitsOffset);
    out.U32(uint32_t(dib.bits.size()));
    out.U32(DIB_RGB_COLORS);
    out.U32(rop);
    out.I32(width);
    out.I32(height);
    out.Append(dib.info.data(), dib.info.size());
    out.Append(dib.bits.data(), dib.bits.size());
    writer.End();
    return TRUE;
}

EnhMetaFileDC *CreateEnhMetaFile(DeviceContext *reference, const char *path, const RECT *frame,
                                 std::string_view description)
{
    return new EnhMetaFileDC(reference, path, frame, description);
}

HENHMETAFILE CloseEnhMetaFile(EnhMetaFileDC *dc)
{
    if (!dc)
        return nullptr;
    HENHMETAFILE metafile = dc->Close();
    delete dc;
    return metafile;
}
