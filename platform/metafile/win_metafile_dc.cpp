// The Windows-metafile device context: each call writes its record (the
// parameters in the format's reverse order) and lets the base keep the state.
#include "win_metafile_dc.h"
#include "dib.h"
#include "metafile_file.h"
#include "metafile_records.h"
#include "../gdi/bitmap_data.h"
#include "../gdi/region.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

DeviceCaps MetafileCaps()
{
    DeviceContext screen;
    DeviceCaps caps;
    caps.pixelsX = screen.GetDeviceCaps(HORZRES);
    caps.pixelsY = screen.GetDeviceCaps(VERTRES);
    caps.millimetresX = screen.GetDeviceCaps(HORZSIZE);
    caps.millimetresY = screen.GetDeviceCaps(VERTSIZE);
    caps.technology = DT_METAFILE;
    return caps;
}

int16_t C(LONG v)
{
    return WmfWriter::Clamp16(v);
}

// Pen: style, width x and y, colour (4).
std::vector<uint8_t> PenBody(const LOGPEN &pen)
{
    ByteWriter out;
    out.U16(static_cast<uint16_t>(pen.lopnStyle));
    out.I16(C(pen.lopnWidth.x));
    out.I16(C(pen.lopnWidth.y));
    out.U32(pen.lopnColor);
    return std::move(out.Bytes());
}

// Brush: style, colour (4), hatch.
std::vector<uint8_t> BrushBody(const LOGBRUSH &brush)
{
    ByteWriter out;
    out.U16(static_cast<uint16_t>(brush.lbStyle));
    out.U32(brush.lbColor);
    out.U16(static_cast<uint16_t>(brush.lbHatch));
    return std::move(out.Bytes());
}

// Font, 50 bytes: height, width, escapement, orientation, weight (16-bit),
// the eight byte fields, the face (32 bytes).
std::vector<uint8_t> FontBody(const LOGFONT &font)
{
    ByteWriter out;
    for (LONG v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        out.I16(C(v));
    for (BYTE v : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                   font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
        out.U8(v);
    out.Append(font.lfFaceName, LF_FACESIZE);
    out.Bytes().back() = 0;
    return std::move(out.Bytes());
}

} // namespace

MetaFileDC::MetaFileDC(const char *path) : DeviceContext(nullptr, MetafileCaps(), false), path(path ? path : "") {}

HMETAFILE MetaFileDC::Close()
{
    if (closed)
        return nullptr;
    closed = true;
    std::optional<MetaFile> metafile = MetaFile::FromBits(writer.Finish());
    if (!metafile || (!path.empty() && !SaveMetafileBytes(path, metafile->Bits())))
        return nullptr;
    return new MetaFile(std::move(*metafile));
}

// --- Objects and attributes

void MetaFileDC::Select(WORD createFunction, const std::vector<uint8_t> &body)
{
    writer.Words(META_SELECTOBJECT, {writer.KeptObject(createFunction, body)});
}

WORD MetaFileDC::BrushSlot(const LOGBRUSH &brush)
{
    return writer.KeptObject(META_CREATEBRUSHINDIRECT, BrushBody(brush));
}

Pen *MetaFileDC::SelectObject(Pen *pen)
{
    Pen *previous = DeviceContext::SelectObject(pen);
    if (previous)
        Select(META_CREATEPENINDIRECT, PenBody(pen->Value()));
    return previous;
}

Brush *MetaFileDC::SelectObject(Brush *brush)
{
    Brush *previous = DeviceContext::SelectObject(brush);
    if (previous)
        writer.Words(META_SELECTOBJECT, {BrushSlot(brush->Value())});
    return previous;
}

Font *MetaFileDC::SelectObject(Font *font)
{
    Font *previous = DeviceContext::SelectObject(font);
    if (previous)
        Select(META_CREATEFONTINDIRECT, FontBody(font->Value()));
    return previous;
}

int MetaFileDC::SetBkMode(int mode)
{
    writer.Words(META_SETBKMODE, {mode});
    return DeviceContext::SetBkMode(mode);
}

COLORREF MetaFileDC::SetBkColor(COLORREF color)
{
    writer.Words(META_SETBKCOLOR, {int32_t(color & 0xFFFF), int32_t(color >> 16)});
    return DeviceContext::SetBkColor(color);
}

COLORREF MetaFileDC::SetTextColor(COLORREF color)
{
    writer.Words(META_SETTEXTCOLOR, {int32_t(color & 0xFFFF), int32_t(color >> 16)});
    return DeviceContext::SetTextColor(color);
}

UINT MetaFileDC::SetTextAlign(UINT align)
{
    writer.Words(META_SETTEXTALIGN, {int32_t(align)});
    return DeviceContext::SetTextAlign(align);
}

int MetaFileDC::SetROP2(int rop)
{
    writer.Words(META_SETROP2, {rop});
    return DeviceContext::SetROP2(rop);
}

int MetaFileDC::SetPolyFillMode(int mode)
{
    writer.Words(META_SETPOLYFILLMODE, {mode});
    return DeviceContext::SetPolyFillMode(mode);
}

// --- Mapping, clipping, saved levels (points are y, x)

int MetaFileDC::SetMapMode(int mode)
{
    writer.Words(META_SETMAPMODE, {mode});
    return DeviceContext::SetMapMode(mode);
}

POINT MetaFileDC::SetWindowOrg(int x, int y)
{
    writer.Words(META_SETWINDOWORG, {C(y), C(x)});
    return DeviceContext::SetWindowOrg(x, y);
}

SIZE MetaFileDC::SetWindowExt(int cx, int cy)
{
    writer.Words(META_SETWINDOWEXT, {C(cy), C(cx)});
    return DeviceContext::SetWindowExt(cx, cy);
}

POINT MetaFileDC::SetViewportOrg(int x, int y)
{
    writer.Words(META_SETVIEWPORTORG, {C(y), C(x)});
    return DeviceContext::SetViewportOrg(x, y);
}

SIZE MetaFileDC::SetViewportExt(int cx, int cy)
{
    writer.Words(META_SETVIEWPORTEXT, {C(cy), C(cx)});
    return DeviceContext::SetViewportExt(cx, cy);
}

// No clip is recorded as a region over the whole 16-bit plane.
int MetaFileDC::SelectClipRgn(const Region *region)
{
    const std::vector<RECT> rects = region ? region->Rects() : std::vector<RECT>{{-32768, -32768, 32767, 32767}};
    const WORD slot = writer.RegionObject(rects);
    writer.Words(META_SELECTCLIPREGION, {slot});
    writer.FreeObject(slot);
    return DeviceContext::SelectClipRgn(region);
}

int MetaFileDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    writer.Words(META_INTERSECTCLIPRECT, {C(bottom), C(right), C(top), C(left)});
    return DeviceContext::IntersectClipRect(left, top, right, bottom);
}

int MetaFileDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    writer.Words(META_EXCLUDECLIPRECT, {C(bottom), C(right), C(top), C(left)});
    return DeviceContext::ExcludeClipRect(left, top, right, bottom);
}

int MetaFileDC::SaveDC()
{
    const int level = DeviceContext::SaveDC();
    if (level > 0) {
        writer.Words(META_SAVEDC, {});
        depth = level;
    }
    return level;
}

BOOL MetaFileDC::RestoreDC(int saved)
{
    const int relative = saved < 0 ? saved : saved - depth - 1;
    if (!DeviceContext::RestoreDC(saved))
        return FALSE;
    writer.Words(META_RESTOREDC, {relative});
    depth += relative;
    return TRUE;
}

// --- Lines and figures

POINT MetaFileDC::MoveTo(int x, int y)
{
    writer.Words(META_MOVETO, {C(y), C(x)});
    return DeviceContext::MoveTo(x, y);
}

BOOL MetaFileDC::LineTo(int x, int y)
{
    writer.Words(META_LINETO, {C(y), C(x)});
    return DeviceContext::LineTo(x, y);
}

// Count, then the points (x, y).
BOOL MetaFileDC::Polyline(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    ByteWriter &out = writer.Begin(META_POLYLINE);
    out.U16(static_cast<uint16_t>(count));
    WmfWriter::PutPoints(out, points, count);
    writer.End();
    return TRUE;
}

// The format has no such record: a polyline from the current position.
BOOL MetaFileDC::PolylineTo(const POINT *points, int count)
{
    if (!points || count < 1)
        return FALSE;
    std::vector<POINT> all{GetCurrentPosition()};
    all.insert(all.end(), points, points + count);
    Polyline(all.data(), static_cast<int>(all.size()));
    MoveTo(points[count - 1].x, points[count - 1].y);
    return TRUE;
}

BOOL MetaFileDC::Polygon(const POINT *points, int count)
{
    if (!points || count < 2)
        return FALSE;
    ByteWriter &out = writer.Begin(META_POLYGON);
    out.U16(static_cast<uint16_t>(count));
    WmfWriter::PutPoints(out, points, count);
    writer.End();
    return TRUE;
}

// Polygon count, the counts, then all points.
BOOL MetaFileDC::PolyPolygon(const POINT *points, const INT *counts, int polygons)
{
    if (!points || !counts || polygons < 1)
        return FALSE;
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return FALSE;
        total += counts[i];
    }
    ByteWriter &out = writer.Begin(META_POLYPOLYGON);
    out.U16(static_cast<uint16_t>(polygons));
    for (int i = 0; i < polygons; ++i)
        out.U16(static_cast<uint16_t>(counts[i]));
    WmfWriter::PutPoints(out, points, total);
    writer.End();
    return TRUE;
}

// Curves become polylines of 16 segments each, as the format has no curves.
std::vector<POINT> MetaFileDC::Flattened(const POINT *c, int count) const
{
    std::vector<POINT> out{c[0]};
    for (int i = 0; i + 3 < count; i += 3)
        for (int s = 1; s <= 16; ++s) {
            const double t = s / 16.0, u = 1 - t;
            const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
            double x = 0, y = 0;
            for (int k = 0; k < 4; ++k)
                x += w[k] * c[i + k].x, y += w[k] * c[i + k].y;
            out.push_back({static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
        }
    return out;
}

BOOL MetaFileDC::PolyBezier(const POINT *points, int count)
{
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    const std::vector<POINT> line = Flattened(points, count);
    return Polyline(line.data(), static_cast<int>(line.size()));
}

BOOL MetaFileDC::PolyBezierTo(const POINT *points, int count)
{
    if (!points || count < 3 || count % 3 != 0)
        return FALSE;
    std::vector<POINT> all{GetCurrentPosition()};
    all.insert(all.end(), points, points + count);
    const std::vector<POINT> line = Flattened(all.data(), static_cast<int>(all.size()));
    return PolylineTo(line.data() + 1, static_cast<int>(line.size() - 1));
}

void MetaFileDC::Figure(WORD function, std::initializer_list<int32_t> reversed)
{
    ByteWriter &out = writer.Begin(function);
    for (int32_t v : reversed)
        out.I16(C(v));
    writer.End();
}

BOOL MetaFileDC::Rectangle(int left, int top, int right, int bottom)
{
    Figure(META_RECTANGLE, {bottom, right, top, left});
    return TRUE;
}

BOOL MetaFileDC::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    Figure(META_ROUNDRECT, {height, width, bottom, right, top, left});
    return TRUE;
}

BOOL MetaFileDC::Ellipse(int left, int top, int right, int bottom)
{
    Figure(META_ELLIPSE, {bottom, right, top, left});
    return TRUE;
}

BOOL MetaFileDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Figure(META_ARC, {y2, x2, y1, x1, bottom, right, top, left});
    return TRUE;
}

BOOL MetaFileDC::Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Figure(META_CHORD, {y2, x2, y1, x1, bottom, right, top, left});
    return TRUE;
}

BOOL MetaFileDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Figure(META_PIE, {y2, x2, y1, x1, bottom, right, top, left});
    return TRUE;
}

// --- Rectangles, pixels and regions

// Raster operation (4), height, width, y, x.
void MetaFileDC::PatBlt(const RECT &r, DWORD rop)
{
    ByteWriter &out = writer.Begin(META_PATBLT);
    out.U32(rop);
    for (LONG v : {r.bottom - r.top, r.right - r.left, r.top, r.left})
        out.I16(C(v));
    writer.End();
}

// Pattern fills with a brush other than the selected one, which is selected again after.
void MetaFileDC::WithBrush(const Brush *brush, const std::vector<RECT> &rects, DWORD rop)
{
    writer.Words(META_SELECTOBJECT, {BrushSlot(brush->Value())});
    for (const RECT &r : rects)
        PatBlt(r, rop);
    writer.Words(META_SELECTOBJECT, {BrushSlot(CurrentLogBrush())});
}

void MetaFileDC::FillRect(const RECT *rect, const Brush *brush)
{
    if (rect && brush && brush->IsValid())
        WithBrush(brush, {*rect}, PATCOPY);
}

void MetaFileDC::FrameRect(const RECT *rect, const Brush *brush)
{
    if (!rect || !brush || !brush->IsValid() || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    WithBrush(brush, {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t + 1, l + 1, b - 1}, {r - 1, t + 1, r, b - 1}}, PATCOPY);
}

void MetaFileDC::InvertRect(const RECT *rect)
{
    if (rect)
        PatBlt(*rect, DSTINVERT);
}

// Colour (4), y, x.
COLORREF MetaFileDC::SetPixel(int x, int y, COLORREF color)
{
    ByteWriter &out = writer.Begin(META_SETPIXEL);
    out.U32(color);
    out.I16(C(y));
    out.I16(C(x));
    writer.End();
    return color;
}

// Region (and brush) slots, then for a frame its height and width.
void MetaFileDC::RegionRecord(WORD function, const Region *region, const Brush *brush, int width, int height)
{
    const WORD brushSlot = brush ? BrushSlot(brush->Value()) : 0;
    const WORD slot = writer.RegionObject(region->Rects());
    if (function == META_FILLREGION)
        writer.Words(function, {slot, brushSlot});
    else if (function == META_FRAMEREGION)
        writer.Words(function, {slot, brushSlot, height, width});
    else
        writer.Words(function, {slot});
    writer.FreeObject(slot);
}

BOOL MetaFileDC::FillRgn(const Region *region, const Brush *brush)
{
    if (!region || !region->IsValid() || !brush || !brush->IsValid())
        return FALSE;
    RegionRecord(META_FILLREGION, region, brush, 0, 0);
    return TRUE;
}

BOOL MetaFileDC::PaintRgn(const Region *region)
{
    if (!region || !region->IsValid())
        return FALSE;
    RegionRecord(META_PAINTREGION, region, nullptr, 0, 0);
    return TRUE;
}

BOOL MetaFileDC::FrameRgn(const Region *region, const Brush *brush, int width, int height)
{
    if (!region || !region->IsValid() || !brush || !brush->IsValid())
        return FALSE;
    RegionRecord(META_FRAMEREGION, region, brush, width, height);
    return TRUE;
}

BOOL MetaFileDC::InvertRgn(const Region *region)
{
    if (!region || !region->IsValid())
        return FALSE;
    RegionRecord(META_INVERTREGION, region, nullptr, 0, 0);
    return TRUE;
}

// --- Text and bitmaps

// y, x, length, options, [rectangle], the text padded to a word, the advances.
BOOL MetaFileDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                            const INT *dx)
{
    if (!text && count > 0)
        return FALSE;
    count = std::min<UINT>(count, 0x7FFF);
    std::vector<INT> spacing(dx ? dx : nullptr, dx ? dx + count : nullptr);
    for (UINT i = 0; !dx && i < count; ++i) {
        SIZE size;
        GetTextExtentPoint32(text + i, 1, &size);
        spacing.push_back(size.cx);
    }
    const bool withRect = rect && (options & (ETO_OPAQUE | ETO_CLIPPED));
    ByteWriter &out = writer.Begin(META_EXTTEXTOUT);
    out.I16(C(y));
    out.I16(C(x));
    out.U16(static_cast<uint16_t>(count));
    out.U16(static_cast<uint16_t>(withRect ? options & (ETO_OPAQUE | ETO_CLIPPED) : 0));
    if (withRect)
        for (LONG v : {rect->left, rect->top, rect->right, rect->bottom})
            out.I16(C(v));
    out.Append(text ? text : "", count);
    out.PadTo(2);
    for (INT d : spacing)
        out.I16(C(d));
    writer.End();
    return DeviceContext::ExtTextOut(x, y, options, rect, text, count, dx);
}

BOOL MetaFileDC::BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                        DWORD rop)
{
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

// rop (4), colour usage, source height, width, y, x, destination height,
// width, y, x, then the bitmap (info and rows).
BOOL MetaFileDC::StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                            int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
        PatBlt({x, y, x + width, y + height}, rop);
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
    ByteWriter &out = writer.Begin(META_STRETCHDIB);
    out.U32(rop);
    out.U16(DIB_RGB_COLORS);
    for (int v : {pixelsY, pixelsX, 0, 0, height, width, y, x})
        out.I16(C(v));
    out.Append(dib.info.data(), dib.info.size());
    out.Append(dib.bits.data(), dib.bits.size());
    writer.End();
    return TRUE;
}

MetaFileDC *CreateMetaFile(const char *path)
{
    return new MetaFileDC(path);
}

HMETAFILE CloseMetaFile(MetaFileDC *dc)
{
    if (!dc)
        return nullptr;
    HMETAFILE metafile = dc->Close();
    delete dc;
    return metafile;
}
