// The Windows-metafile device context: each call the base hands on writes
// its record (the parameters in the format's reverse order); the base keeps
// the state.
#include "win_metafile_dc.h"
#include "call_records.h"
#include "dib.h"
#include "metafile_file.h"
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

MetaFileDC::MetaFileDC(const char *path) : CallRecorder(MetafileCaps()), path(path ? path : "") {}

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

// --- Objects, attributes, mapping, clipping, saved levels, figures and pixels

WORD MetaFileDC::BrushSlot(const LOGBRUSH &brush)
{
    return writer.KeptObject(META_CREATEBRUSHINDIRECT, BrushBody(brush));
}

// A picture keeps no bitmap selection.
bool MetaFileDC::RecordSelect(Op op, const GdiObject *object)
{
    WORD slot;
    if (op == Op::SELECT_PEN)
        slot = writer.KeptObject(META_CREATEPENINDIRECT, PenBody(static_cast<const Pen *>(object)->Value()));
    else if (op == Op::SELECT_BRUSH)
        slot = BrushSlot(static_cast<const Brush *>(object)->Value());
    else if (op == Op::SELECT_FONT)
        slot = writer.KeptObject(META_CREATEFONTINDIRECT, FontBody(static_cast<const Font *>(object)->Value()));
    else
        return false;
    writer.Words(META_SELECTOBJECT, {slot});
    return true;
}

// A single value as it is, colours as two words (low first); points,
// rectangles and figures in reverse order, clamped to 16 bits, after a
// pixel's colour. The restore record takes a count back from the latest save.
bool MetaFileDC::Record(Op op, std::initializer_list<int> values)
{
    const WORD function = RecordsOf(op).wmf;
    const int *v = values.begin();
    if (op == Op::RESTORE_DC) {
        writer.Words(function, {LevelsBack(v[0])});
    } else if (op == Op::SET_BK_COLOR || op == Op::SET_TEXT_COLOR) {
        writer.Words(function, {v[0] & 0xFFFF, int32_t(uint32_t(v[0]) >> 16)});
    } else if (values.size() <= 1) {
        writer.Words(function, values);
    } else {
        ByteWriter &out = writer.Begin(function);
        size_t n = values.size();
        if (op == Op::SET_PIXEL)
            out.U32(static_cast<uint32_t>(v[--n]));
        while (n > 0)
            out.I16(C(v[--n]));
        writer.End();
    }
    return true;
}

// --- Lines and curves

// Count, then the points (x, y).
void MetaFileDC::Poly(WORD function, const POINT *points, int count)
{
    ByteWriter &out = writer.Begin(function);
    out.U16(static_cast<uint16_t>(count));
    WmfWriter::PutPoints(out, points, count);
    writer.End();
}

// The format has no ...To records: a polyline from the current position,
// then a move to its end.
void MetaFileDC::PolylineFrom(const std::vector<POINT> &line)
{
    Poly(META_POLYLINE, line.data(), static_cast<int>(line.size()));
    writer.Words(META_MOVETO, {C(line.back().y), C(line.back().x)});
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

// A poly-polygon: polygon count, the counts, then all points.
bool MetaFileDC::RecordPoints(Op op, const POINT *points, int count, const INT *counts, int polygons)
{
    std::vector<POINT> from;
    if (op == Op::POLYLINE_TO || op == Op::POLY_BEZIER_TO) {
        from.push_back(GetCurrentPosition());
        from.insert(from.end(), points, points + count);
    }
    if (op == Op::POLYLINE || op == Op::POLYGON) {
        Poly(RecordsOf(op).wmf, points, count);
    } else if (op == Op::POLYLINE_TO) {
        PolylineFrom(from);
    } else if (op == Op::POLY_BEZIER) {
        const std::vector<POINT> line = Flattened(points, count);
        Poly(META_POLYLINE, line.data(), static_cast<int>(line.size()));
    } else if (op == Op::POLY_BEZIER_TO) {
        PolylineFrom(Flattened(from.data(), static_cast<int>(from.size())));
    } else {
        ByteWriter &out = writer.Begin(META_POLYPOLYGON);
        out.U16(static_cast<uint16_t>(polygons));
        for (int i = 0; i < polygons; ++i)
            out.U16(static_cast<uint16_t>(counts[i]));
        WmfWriter::PutPoints(out, points, count);
        writer.End();
    }
    return true;
}

// --- Rectangles and regions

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

// The rectangle calls become pattern blits; the focus rectangle and the
// solid fill are recorded as the calls they make.
bool MetaFileDC::RecordRect(Op op, const RECT *rect, const Brush *brush, COLORREF)
{
    if (op == Op::FILL_RECT) {
        WithBrush(brush, {*rect}, PATCOPY);
    } else if (op == Op::FRAME_RECT) {
        const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
        WithBrush(brush, {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t + 1, l + 1, b - 1}, {r - 1, t + 1, r, b - 1}},
                  PATCOPY);
    } else if (op == Op::INVERT_RECT) {
        PatBlt(*rect, DSTINVERT);
    } else {
        return false;
    }
    return true;
}

// No clip is recorded as a region over the whole 16-bit plane.
void MetaFileDC::ClipRecord(const Region *region)
{
    const std::vector<RECT> rects = region ? region->Rects() : std::vector<RECT>{{-32768, -32768, 32767, 32767}};
    const WORD slot = writer.RegionObject(rects);
    writer.Words(META_SELECTCLIPREGION, {slot});
    writer.FreeObject(slot);
}

// Region (and brush) slots, then for a frame its height and width.
bool MetaFileDC::RecordRegion(Op op, const Region *region, const Brush *brush, int width, int height)
{
    if (op == Op::SELECT_CLIP_RGN) {
        ClipRecord(region);
        return true;
    }
    const WORD function = RecordsOf(op).wmf;
    const WORD brushSlot = brush ? BrushSlot(brush->Value()) : 0;
    const WORD slot = writer.RegionObject(region->Rects());
    if (op == Op::FILL_RGN)
        writer.Words(function, {slot, brushSlot});
    else if (op == Op::FRAME_RGN)
        writer.Words(function, {slot, brushSlot, height, width});
    else
        writer.Words(function, {slot});
    writer.FreeObject(slot);
    return true;
}

// --- Text and bitmaps

BOOL MetaFileDC::ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                            const INT *dx)
{
    return CallRecorder::ExtTextOut(x, y, options, rect, text, std::min<UINT>(count, 0x7FFF), dx);
}

// Only ExtTextOut has a record: TextOut and DrawText are recorded as the
// ExtTextOut calls they make. y, x, length, options, [rectangle], the text
// padded to a word, the advances.
bool MetaFileDC::RecordText(Op op, int x, int y, UINT options, const RECT *rect, std::string_view text,
                            const INT *dx)
{
    if (op != Op::EXT_TEXT_OUT)
        return false;
    const UINT count = static_cast<UINT>(text.size());
    std::vector<INT> spacing(dx ? dx : nullptr, dx ? dx + count : nullptr);
    for (UINT i = 0; !dx && i < count; ++i) {
        SIZE size;
        GetTextExtentPoint32(text.data() + i, 1, &size);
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
    out.Append(text.data(), count);
    out.PadTo(2);
    for (INT d : spacing)
        out.I16(C(d));
    writer.End();
    return true;
}

// rop (4), colour usage, source height, width, y, x, destination height,
// width, y, x, then the bitmap (info and rows).
bool MetaFileDC::RecordBlit(Op, int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                            int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
        PatBlt({x, y, ClampedSum(x, width), ClampedSum(y, height)}, rop);
        return true;
    }
    if (!CropToSource(source, x, y, width, height, xSource, ySource, sourceWidth, sourceHeight))
        return true;
    Bitmap pixels;
    if (!SourcePixels(source, xSource, ySource, sourceWidth, sourceHeight, pixels))
        return false;
    const QImage &image = pixels.Data()->image;
    const EncodedDib dib = EncodeDib(image);
    ByteWriter &out = writer.Begin(META_STRETCHDIB);
    out.U32(rop);
    out.U16(DIB_RGB_COLORS);
    for (int v : {image.height(), image.width(), 0, 0, height, width, y, x})
        out.I16(C(v));
    out.Append(dib.info.data(), dib.info.size());
    out.Append(dib.bits.data(), dib.bits.size());
    writer.End();
    return true;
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
