// The enhanced-metafile device context: each call the base hands on
// writes its record; the base keeps the state.
#include "enh_metafile_dc.h"
#include "call_records.h"
#include "dib.h"
#include "metafile_file.h"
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

int StockIndex(const GdiObject *object)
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
    : CallRecorder(CapsOf(reference)), path(path ? path : ""), description(description)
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

// The picture's bounds take only what the clip region lets through (a
// page or a selection drawn from a whole diagram is bounded by its clip);
// the record keeps its own bounds.
RECT EnhMetaFileDC::Touch(RECT b)
{
    if (b.right < b.left || b.bottom < b.top)
        return b;
    RECT shown = b;
    Region clip;
    if (GetClipRgn(&clip) == 1) {
        RECT box{};
        if (clip.GetRgnBox(&box) == NULLREGION)
            return b;
        shown = {std::max(shown.left, box.left), std::max(shown.top, box.top), std::min(shown.right, box.right - 1),
                 std::min(shown.bottom, box.bottom - 1)};
        if (shown.right < shown.left || shown.bottom < shown.top)
            return b;
    }
    RECT &all = header.rclBounds;
    all = hasBounds ? RECT{std::min(all.left, shown.left), std::min(all.top, shown.top),
                           std::max(all.right, shown.right), std::max(all.bottom, shown.bottom)}
                    : shown;
    hasBounds = true;
    return b;
}

// Inclusive bounds widened by half the pen, kept within the int range
// (device coordinates may lie at its ends).
static RECT Widened(int64_t left, int64_t top, int64_t right, int64_t bottom, int half)
{
    auto clamped = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamped(left - half), clamped(top - half), clamped(right + half), clamped(bottom + half)};
}

RECT EnhMetaFileDC::PointBounds(const POINT *points, int count)
{
    std::vector<POINT> device(points, points + count);
    LPtoDP(device.data(), count);
    RECT b{device[0].x, device[0].y, device[0].x, device[0].y};
    for (const POINT &p : device)
        b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x), std::max(b.bottom, p.y)};
    return Touch(Widened(b.left, b.top, b.right, b.bottom, PenHalfWidth()));
}

RECT EnhMetaFileDC::FigureBounds(int left, int top, int right, int bottom)
{
    POINT corners[2] = {{left, top}, {right, bottom}};
    LPtoDP(corners, 2);
    const RECT r = Normalised(corners[0], corners[1]);
    return Touch(Widened(r.left, r.top, int64_t{r.right} - 1, int64_t{r.bottom} - 1, PenHalfWidth()));
}

// --- Objects, attributes, mapping, clipping, saved levels, figures and pixels

void EnhMetaFileDC::SelectRecord(int stockIndex, DWORD createType, const std::vector<uint8_t> &body)
{
    const DWORD index = stockIndex >= 0 ? ENHMETA_STOCK_OBJECT | DWORD(stockIndex) : writer.ObjectFor(createType, body);
    writer.Values(EMR_SELECTOBJECT, {int32_t(index)});
}

// A picture keeps no bitmap selection.
bool EnhMetaFileDC::RecordSelect(Op op, const GdiObject *object)
{
    if (op == Op::SELECT_PEN)
        SelectRecord(StockIndex(object), EMR_CREATEPEN, PenBody(static_cast<const Pen *>(object)->Value()));
    else if (op == Op::SELECT_BRUSH)
        SelectRecord(StockIndex(object), EMR_CREATEBRUSHINDIRECT,
                     BrushBody(static_cast<const Brush *>(object)->Value()));
    else if (op == Op::SELECT_FONT)
        SelectRecord(StockIndex(object), EMR_EXTCREATEFONTINDIRECTW,
                     FontBody(static_cast<const Font *>(object)->Value()));
    return op != Op::SELECT_BITMAP;
}

DWORD EnhMetaFileDC::BrushObject(const Brush *brush)
{
    return writer.ObjectFor(EMR_CREATEBRUSHINDIRECT, BrushBody(brush->Value()));
}

// The values as the call gives them; a figure's are its box (16), then the
// rest. The restore record takes a count back from the latest save.
bool EnhMetaFileDC::Record(Op op, std::initializer_list<int> values)
{
    const int *v = values.begin();
    if (op == Op::RESTORE_DC) {
        writer.Values(EMR_RESTOREDC, {LevelsBack(v[0])});
        return true;
    }
    if (op == Op::LINE_TO) {
        const POINT line[2] = {GetCurrentPosition(), {v[0], v[1]}};
        PointBounds(line, 2);
    } else if (op == Op::SET_PIXEL) {
        const POINT p{v[0], v[1]};
        PointBounds(&p, 1);
    } else if (op >= Op::RECTANGLE && op <= Op::PIE) {
        FigureBounds(v[0], v[1], v[2], v[3]);
    }
    writer.Values(RecordsOf(op).emf, values);
    return true;
}

// The ...To calls' bounds start at the current position.
bool EnhMetaFileDC::RecordPoints(Op op, const POINT *points, int count, const INT *counts, int polygons)
{
    if (op == Op::POLY_POLYGON) {
        writer.PolyPolygon(PointBounds(points, count), points, counts, polygons);
        return true;
    }
    std::vector<POINT> all;
    if (op == Op::POLYLINE_TO || op == Op::POLY_BEZIER_TO)
        all.push_back(GetCurrentPosition());
    all.insert(all.end(), points, points + count);
    const CallRecords records = RecordsOf(op);
    writer.Points(records.emf, records.emf16, PointBounds(all.data(), static_cast<int>(all.size())), points, count);
    return true;
}

// --- Rectangles and regions (region records carry logical units)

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

// Region size (4), mode (4), region data in device units; none removes the clip.
void EnhMetaFileDC::ClipRecord(const Region *region)
{
    const std::vector<RECT> rects = region ? region->Rects() : std::vector<RECT>();
    ByteWriter &out = writer.Begin(EMR_EXTSELECTCLIPRGN);
    out.U32(region ? EmfWriter::RegionSize(rects) : 0);
    out.U32(RGN_COPY);
    if (region)
        EmfWriter::PutRegion(out, rects);
    writer.End();
}

bool EnhMetaFileDC::RecordRegion(Op op, const Region *region, const Brush *brush, int width, int height)
{
    if (op == Op::SELECT_CLIP_RGN)
        ClipRecord(region);
    else
        RegionRecord(RecordsOf(op).emf, region, brush, {width, height});
    return true;
}

// The rectangle calls become region records; the focus rectangle and the
// solid fill are recorded as the calls they make.
bool EnhMetaFileDC::RecordRect(Op op, const RECT *rect, const Brush *brush, COLORREF)
{
    if (op != Op::FILL_RECT && op != Op::FRAME_RECT && op != Op::INVERT_RECT)
        return false;
    Region region;
    region.CreateRectRgnIndirect(rect);
    if (op == Op::FILL_RECT)
        RegionRecord(EMR_FILLRGN, &region, brush, {});
    else if (op == Op::FRAME_RECT)
        RegionRecord(EMR_FRAMERGN, &region, brush, {1, 1});
    else
        RegionRecord(EMR_INVERTRGN, &region, nullptr, {});
    return true;
}

// --- Text

// The distances between character origins: each character's advance.
std::vector<INT> EnhMetaFileDC::Advances(std::string_view text) const
{
    std::vector<INT> advances(text.size());
    int known[256];
    std::fill(std::begin(known), std::end(known), -1);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (known[c] < 0) {
            SIZE size;
            GetTextExtentPoint32(text.data() + i, 1, &size);
            known[c] = size.cx;
        }
        advances[i] = known[c];
    }
    return advances;
}

// Only ExtTextOut has a record: TextOut and DrawText are recorded as the
// ExtTextOut calls they make. Bounds (16), graphics mode, x and y scale
// (floats), then the text's reference point, length, string offset,
// options, rectangle and spacing offset; the UTF-16 string and the spacing
// follow, each 4-byte aligned.
bool EnhMetaFileDC::RecordText(Op op, int x, int y, UINT options, const RECT *rect, std::string_view text,
                               const INT *dx)
{
    if (op != Op::EXT_TEXT_OUT)
        return false;
    const UINT count = static_cast<UINT>(text.size());
    const std::vector<INT> spacing = dx ? std::vector<INT>(dx, dx + count) : Advances(text);
    const QString string = AnsiToQString(text);
    const POINT at = (GetTextAlign() & TA_UPDATECP) ? GetCurrentPosition() : POINT{x, y};
    SIZE extent{0, 0};
    GetTextExtentPoint32(text.data(), static_cast<int>(count), &extent);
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
    return true;
}

// --- Bitmaps

// Raster operations without a source: a block transfer record with no
// bitmap. With a source: its pixels, taken now, as a stretched DIB.
bool EnhMetaFileDC::RecordBlit(Op, int x, int y, int width, int height, DeviceContext *source, int xSource,
                               int ySource, int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
        const RECT bounds = FigureBounds(x, y, ClampedSum(x, width), ClampedSum(y, height));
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
        return true;
    }
    if (!CropToSource(source, x, y, width, height, xSource, ySource, sourceWidth, sourceHeight))
        return true;
    const RECT bounds = FigureBounds(x, y, ClampedSum(x, width), ClampedSum(y, height));
    Bitmap pixels;
    if (!SourcePixels(source, xSource, ySource, sourceWidth, sourceHeight, pixels))
        return false;
    const QImage &image = pixels.Data()->image;
    const EncodedDib dib = EncodeDib(image);
    // Bounds, destination x and y, source x, y, cx, cy, the bitmap's info
    // and bits (offset and size each), usage, rop, destination cx and cy.
    const uint32_t infoOffset = 80, bitsOffset = infoOffset + uint32_t(dib.info.size());
    ByteWriter &out = writer.Begin(EMR_STRETCHDIBITS);
    EmfWriter::PutRect(out, bounds);
    for (int v : {x, y, 0, 0, image.width(), image.height()})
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
    return true;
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
