// Reads Windows-metafile records and plays them through MetafilePlayer.
// A record's size (in 16-bit words) is checked against the bytes that
// remain and its parameters against its size; a record that fails is
// skipped, and a size that cannot be right ends the playing.
#include "dib.h"
#include "metafile_player.h"
#include "metafile_records.h"
#include "win_metafile.h"
#include <algorithm>

namespace {

using Object = MetafilePlayer::Object;

// y then x, as the records store points.
POINT ReadYX(ByteReader &in)
{
    POINT p;
    p.y = in.I16();
    p.x = in.I16();
    return p;
}

// bottom, right, top, left.
RECT ReadReversedRect(ByteReader &in)
{
    RECT r;
    r.bottom = in.I16();
    r.right = in.I16();
    r.top = in.I16();
    r.left = in.I16();
    return r;
}

std::vector<POINT> ReadPoints(ByteReader &in, uint32_t count)
{
    std::vector<POINT> points;
    // The count is checked by division before any memory grows: a point takes 4 bytes, so 40
    // remaining bytes allow 10 points. A larger count skips one byte past the end, which makes the
    // caller's in.Ok() fail, so the empty result is not drawn.
    if (count > in.Remaining() / 4) {
        in.Skip(in.Remaining() + 1);
        return points;
    }
    for (uint32_t i = 0; i < count; ++i)
        points.push_back({in.I16(), in.I16()});
    return points;
}

// Region object: header (22 bytes), then scans of word count, top, bottom,
// left and right pairs, word count.
bool ReadRegion(ByteReader in, std::vector<RECT> &rects)
{
    in.Skip(10);
    const uint32_t scans = in.U16();
    in.Skip(10);
    for (uint32_t i = 0; i < scans && in.Ok(); ++i) {
        const uint32_t words = in.U16();
        const LONG top = in.I16(), bottom = in.I16();
        // words counts x values, two for each rectangle, so an odd count cannot be paired. The
        // limit against the remaining bytes bounds the inner loop, which does not test in.Ok()
        // itself. On false, rects may still hold earlier rectangles, and the caller has to clear
        // them.
        if (words % 2 || words > in.Remaining() / 2)
            return false;
        for (uint32_t k = 0; k < words; k += 2) {
            const LONG left = in.I16(), right = in.I16();
            rects.push_back({left, top, right, bottom});
        }
        in.U16();
    }
    return in.Ok();
}

LOGBRUSH AverageOf(const QImage &image)
{
    LOGBRUSH brush;
    if (image.isNull())
        return brush;
    // Smooth scaling to a single pixel blends the whole pattern, so one that is half black and
    // half white comes out as a middle grey.
    const QImage one = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRgb c = one.pixel(0, 0);
    brush.lbColor = RGB(qRed(c), qGreen(c), qBlue(c));
    return brush;
}

// Decodes one record at a time and forwards it to the player. Records name objects by slot number,
// so it tracks the occupied slots itself, beside the objects the player holds. used has the size
// the header states and does not grow.
class WmfDecoder {
public:
    WmfDecoder(MetafilePlayer &target, WORD tableSize) : player(target), used(tableSize, false) {}
    void Play(WORD function, ByteReader in);

private:
    bool State(WORD function, ByteReader &in);
    bool Objects(WORD function, ByteReader &in);
    bool Drawing(WORD function, ByteReader &in);
    bool Text(WORD function, ByteReader &in);
    bool Bitmaps(WORD function, ByteReader &in);
    void Create(Object object);
    const Object *Find(uint32_t slot) const { return slot < used.size() && used[slot] ? player.FindObject(slot) : nullptr; }

    MetafilePlayer &player;
    std::vector<bool> used;
};

void WmfDecoder::Play(WORD function, ByteReader in)
{
    // The groups are tried in turn until one returns true, which means the function code is its
    // own, even if the record was damaged and nothing was drawn. A group that returns false has
    // read nothing, so the next one starts at the first parameter.
    State(function, in) || Objects(function, in) || Drawing(function, in) || Text(function, in) || Bitmaps(function, in);
}

bool WmfDecoder::State(WORD function, ByteReader &in)
{
    switch (function) {
    case META_SETBKMODE: { const int v = in.I16(); if (in.Ok()) player.SetBkMode(v); return true; }
    case META_SETBKCOLOR: { const DWORD v = in.U32(); if (in.Ok()) player.SetBkColor(v & 0xFFFFFF); return true; }
    case META_SETTEXTCOLOR: { const DWORD v = in.U32(); if (in.Ok()) player.SetTextColor(v & 0xFFFFFF); return true; }
    case META_SETTEXTALIGN: { const UINT v = in.U16(); if (in.Ok()) player.SetTextAlign(v); return true; }
    case META_SETROP2: { const int v = in.I16(); if (in.Ok() && v >= R2_BLACK && v <= R2_WHITE) player.SetROP2(v); return true; }
    case META_SETPOLYFILLMODE: { const int v = in.I16(); if (in.Ok()) player.SetPolyFillMode(v); return true; }
    case META_SETMAPMODE: { const int v = in.I16(); if (in.Ok()) player.SetMapMode(v); return true; }
    case META_SETWINDOWORG: { const POINT p = ReadYX(in); if (in.Ok()) player.SetWindowOrg(p); return true; }
    case META_SETWINDOWEXT: { const POINT p = ReadYX(in); if (in.Ok()) player.SetWindowExt({p.x, p.y}); return true; }
    case META_OFFSETWINDOWORG: { const POINT p = ReadYX(in); if (in.Ok()) player.OffsetWindowOrg(p.x, p.y); return true; }
    case META_SCALEWINDOWEXT: {
        const int yDenom = in.I16(), yNum = in.I16(), xDenom = in.I16(), xNum = in.I16();
        if (in.Ok())
            player.ScaleWindowExt(xNum, xDenom, yNum, yDenom);
        return true;
    }
    case META_INTERSECTCLIPRECT: { const RECT r = ReadReversedRect(in); if (in.Ok()) player.IntersectClipRect(r); return true; }
    case META_EXCLUDECLIPRECT: { const RECT r = ReadReversedRect(in); if (in.Ok()) player.ExcludeClipRect(r); return true; }
    case META_OFFSETCLIPRGN: { const POINT p = ReadYX(in); if (in.Ok()) player.OffsetClip(p.x, p.y); return true; }
    case META_SAVEDC: player.SaveDC(); return true;
    case META_RESTOREDC: {
        const int v = in.I16();
        // A negative level counts back from the current state and passes unchanged. A positive one
        // numbers a saved state and is turned into such a count: with 3 levels saved, 1 becomes 1
        // - 3 - 1 = -3, the oldest, and 3 becomes -1, the newest.
        if (in.Ok())
            player.RestoreDC(v < 0 ? v : v - player.SavedLevels() - 1);
        return true;
    }
    default: return false;
    }
}

// A new object takes the lowest free slot; a full table drops it.
void WmfDecoder::Create(Object object)
{
    // Creation records carry no slot number, so this search must follow the writer's rule exactly:
    // with slots 0 to 2 taken and 1 deleted, the next object goes to 1. Any other choice would
    // make later select and delete records hit the wrong object.
    const auto free = std::find(used.begin(), used.end(), false);
    if (free == used.end())
        return;
    *free = true;
    player.SetObject(static_cast<uint32_t>(free - used.begin()), std::move(object));
}

bool WmfDecoder::Objects(WORD function, ByteReader &in)
{
    Object object;
    switch (function) {
    case META_SELECTOBJECT: { const uint32_t slot = in.U16(); if (in.Ok() && Find(slot)) player.SelectObject(slot); return true; }
    case META_DELETEOBJECT: {
        const uint32_t slot = in.U16();
        if (in.Ok() && Find(slot)) {
            used[slot] = false;
            player.DeleteObject(slot);
        }
        return true;
    }
    case META_SELECTCLIPREGION: {
        // An empty slot, or one that holds another kind of object, gives a null region with
        // RGN_COPY, which in GDI terms takes the clipping away.
        const Object *region = Find(in.U16());
        player.SelectClipRegion(region && region->kind == Object::REGION ? &region->region : nullptr, RGN_COPY);
        return true;
    }
    case META_CREATEPENINDIRECT: // style, width x, width y, colour (4)
        object.kind = Object::PEN;
        // The low four bits are the line style; the cap, join and type bits above them are
        // dropped, so 0x0201 becomes 1, PS_DASH. Of the styles past PS_INSIDEFRAME, 8
        // (PS_ALTERNATE) is drawn as dots and the rest as solid.
        object.pen.lopnStyle = in.U16() & 0xF;
        if (object.pen.lopnStyle > PS_INSIDEFRAME)
            object.pen.lopnStyle = object.pen.lopnStyle == 8 ? PS_DOT : PS_SOLID;
        object.pen.lopnWidth = {in.I16(), in.I16()};
        object.pen.lopnColor = in.U32() & 0xFFFFFF;
        break;
    case META_CREATEBRUSHINDIRECT: // style, colour (4), hatch
        object.kind = Object::BRUSH;
        object.brush.lbStyle = in.U16();
        object.brush.lbColor = in.U32() & 0xFFFFFF;
        object.brush.lbHatch = in.U16();
        if (object.brush.lbStyle > BS_HATCHED || object.brush.lbHatch > HS_DIAGCROSS)
            object.brush.lbStyle = BS_SOLID;
        break;
    case META_DIBCREATEPATTERNBRUSH: { // style, colour usage, packed bitmap
        in.U16();
        const unsigned usage = in.U16();
        object.kind = Object::BRUSH;
        object.brush = AverageOf(DecodePackedDib(in.Slice(in.Remaining()), usage));
        break;
    }
    case META_CREATEFONTINDIRECT: { // five 16-bit values, eight bytes, the face (up to 32 bytes)
        object.kind = Object::FONT;
        LOGFONT &f = object.font;
        f.lfHeight = in.I16(), f.lfWidth = in.I16(), f.lfEscapement = in.I16(), f.lfOrientation = in.I16();
        f.lfWeight = in.I16();
        f.lfItalic = in.U8(), f.lfUnderline = in.U8(), f.lfStrikeOut = in.U8(), f.lfCharSet = in.U8();
        f.lfOutPrecision = in.U8(), f.lfClipPrecision = in.U8(), f.lfQuality = in.U8(), f.lfPitchAndFamily = in.U8();
        // The face may be stored shorter than 32 bytes, so the loop also ends with the record. At
        // most LF_FACESIZE - 1 bytes are copied, leaving the last one for the terminating zero.
        for (int i = 0; i < LF_FACESIZE - 1 && in.Ok() && in.Remaining() > 0; ++i)
            f.lfFaceName[i] = static_cast<char>(in.U8());
        break;
    }
    case META_CREATEREGION:
        object.kind = Object::REGION;
        // A region that fails part way is emptied rather than kept in part, but it stays a REGION
        // object in its slot.
        if (!ReadRegion(in.Slice(in.Remaining()), object.region))
            object.region.clear();
        break;
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
        in.Skip(in.Remaining()); // takes a slot; drawn as a black brush or not at all
        object.kind = function == META_CREATEPATTERNBRUSH ? Object::BRUSH : Object::OTHER;
        break;
    default: return false;
    }
    // A damaged creation record still takes its slot, so later slots stay where the writer put them.
    if (!in.Ok())
        object = Object();
    Create(std::move(object));
    return true;
}

bool WmfDecoder::Drawing(WORD function, ByteReader &in)
{
    switch (function) {
    case META_MOVETO: { const POINT p = ReadYX(in); if (in.Ok()) player.MoveTo(p); return true; }
    case META_LINETO: { const POINT p = ReadYX(in); if (in.Ok()) player.LineTo(p); return true; }
    case META_POLYLINE:
    case META_POLYGON: {
        const std::vector<POINT> points = ReadPoints(in, in.U16());
        if (in.Ok() && function == META_POLYLINE)
            player.Polyline(points);
        else if (in.Ok())
            player.PolyPolygon(points, {static_cast<INT>(points.size())});
        return true;
    }
    case META_POLYPOLYGON: {
        const uint32_t polygons = in.U16();
        std::vector<INT> counts;
        // The sum cannot wrap: 65535 polygons of 65535 points make 4294836225, just under 2^32.
        // ReadPoints then holds it against the bytes that remain, since the points of all polygons
        // follow the whole list of counts.
        uint32_t total = 0;
        for (uint32_t i = 0; i < polygons && in.Ok(); ++i)
            total += static_cast<uint32_t>(counts.emplace_back(in.U16()));
        const std::vector<POINT> points = ReadPoints(in, total);
        if (in.Ok())
            player.PolyPolygon(points, counts);
        return true;
    }
    case META_RECTANGLE: { const RECT r = ReadReversedRect(in); if (in.Ok()) player.Rectangle(r); return true; }
    case META_ELLIPSE: { const RECT r = ReadReversedRect(in); if (in.Ok()) player.Ellipse(r); return true; }
    case META_ROUNDRECT: {
        const int height = in.I16(), width = in.I16();
        const RECT r = ReadReversedRect(in);
        if (in.Ok())
            player.RoundRect(r, {width, height});
        return true;
    }
    case META_ARC:
    case META_CHORD:
    case META_PIE: {
        // The record stores the end point before the start point and the box last. Swapping the
        // two points would draw the complementary part of the ellipse.
        const POINT end = ReadYX(in), start = ReadYX(in);
        const RECT r = ReadReversedRect(in);
        if (in.Ok())
            player.ArcFigure(function == META_ARC ? MetafilePlayer::ARC : function == META_CHORD ? MetafilePlayer::CHORD
                                                                                                 : MetafilePlayer::PIE,
                             r, start, end);
        return true;
    }
    case META_SETPIXEL: {
        const DWORD color = in.U32();
        const POINT p = ReadYX(in);
        if (in.Ok())
            player.SetPixel(p, color & 0xFFFFFF);
        return true;
    }
    case META_FILLREGION:
    case META_FRAMEREGION:
    case META_INVERTREGION:
    case META_PAINTREGION: {
        // Fill and frame records go on with a brush slot, and frame records with a height and
        // width as well. Each field is read only for the kinds that have it, as reading more would
        // fail the record. brush is null for the other kinds and for an empty slot.
        const Object *region = Find(in.U16());
        const Object *brush = function == META_FILLREGION || function == META_FRAMEREGION ? Find(in.U16()) : nullptr;
        const int height = function == META_FRAMEREGION ? in.I16() : 0, width = function == META_FRAMEREGION ? in.I16() : 0;
        if (!in.Ok() || !region || region->kind != Object::REGION)
            return true;
        const MetafilePlayer::RegionOp op = function == META_FILLREGION    ? MetafilePlayer::FILL
                                            : function == META_FRAMEREGION ? MetafilePlayer::FRAME
                                            : function == META_INVERTREGION ? MetafilePlayer::INVERT
                                                                            : MetafilePlayer::PAINT;
        player.PaintRegion(op, region->region, brush, {width, height});
        return true;
    }
    default: return false;
    }
}

bool WmfDecoder::Text(WORD function, ByteReader &in)
{
    if (function == META_TEXTOUT) { // length, text (padded to a word), y, x
        const uint32_t length = in.U16();
        ByteReader chars = in.Slice(length);
        // An odd text has one padding byte, so 5 characters take 6 bytes and the point starts on a
        // whole word. The slice is taken first to keep the padding out of the string.
        in.Skip(length % 2);
        const POINT at = ReadYX(in);
        if (in.Ok())
            player.Text(at, 0, nullptr, std::string(reinterpret_cast<const char *>(chars.Data()), length), {});
        return true;
    }
    if (function != META_EXTTEXTOUT)
        return false;
    // y, x, length, options, [rectangle], text padded to a word, [advances]
    const POINT at = ReadYX(in);
    const uint32_t length = in.U16();
    const UINT options = in.U16();
    RECT rect{};
    // The rectangle is present only with one of these two options; reading it without them would
    // swallow the first 8 bytes of the text. Its order is left, top, right, bottom, unlike the
    // reversed rectangles of the shape records.
    const bool withRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    if (withRect) {
        rect.left = in.I16(), rect.top = in.I16(), rect.right = in.I16(), rect.bottom = in.I16();
    }
    ByteReader chars = in.Slice(length);
    in.Skip(length % 2);
    if (!in.Ok())
        return true;
    std::vector<INT> dx;
    // No flag announces the advances; they are taken to be there when at least 2 bytes per
    // character remain. Otherwise dx stays empty and the text is still passed on.
    if (in.Remaining() >= size_t(length) * 2)
        for (uint32_t i = 0; i < length; ++i)
            dx.push_back(in.I16());
    player.Text(at, options & (ETO_OPAQUE | ETO_CLIPPED), withRect ? &rect : nullptr,
                std::string(reinterpret_cast<const char *>(chars.Data()), length), dx);
    return true;
}

bool WmfDecoder::Bitmaps(WORD function, ByteReader &in)
{
    if (function != META_PATBLT && function != META_STRETCHDIB && function != META_DIBSTRETCHBLT &&
        function != META_DIBBITBLT && function != META_SETDIBTODEV)
        return false;
    const size_t words = in.Size() / 2;
    DWORD rop = SRCCOPY;
    unsigned usage = DIB_RGB_COLORS;
    int srcH = 0, srcW = 0, ySrc = 0, xSrc = 0, h = 0, w = 0, y = 0, x = 0;
    bool withBitmap = true;
    if (function == META_SETDIBTODEV) { // usage, scans, first scan, y, x (source), height, width, y, x
        // This record has neither a raster operation nor a second size: rop stays SRCCOPY, and the
        // one height and width serve for source and destination, so nothing is stretched.
        usage = in.U16();
        in.Skip(4);
        ySrc = in.I16(), xSrc = in.I16(), srcH = h = in.I16(), srcW = w = in.I16(), y = in.I16(), x = in.I16();
    } else {
        rop = in.U32();
        if (function == META_STRETCHDIB)
            usage = in.U16();
        if (function == META_PATBLT) {
            h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
            withBitmap = false;
        } else if (function == META_DIBBITBLT) { // source y, x, [reserved], height, width, y, x
            ySrc = in.I16(), xSrc = in.I16();
            withBitmap = words != 9; // rop (2 words) and 7 words without a bitmap
            if (!withBitmap)
                in.Skip(2);
            srcH = h = in.I16(), srcW = w = in.I16(), y = in.I16(), x = in.I16();
        } else { // source height, width, y, x, [reserved], height, width, y, x
            srcH = in.I16(), srcW = in.I16(), ySrc = in.I16(), xSrc = in.I16();
            withBitmap = function == META_STRETCHDIB || words != 11; // rop and 9 words without one
            if (!withBitmap)
                in.Skip(2);
            h = in.I16(), w = in.I16(), y = in.I16(), x = in.I16();
        }
    }
    if (!in.Ok())
        return true;
    const RECT dest{x, y, x + w, y + h};
    if (!withBitmap) {
        player.Blit(dest, nullptr, {}, rop);
        return true;
    }
    const QImage image = DecodePackedDib(in.Slice(in.Remaining()), usage);
    if (image.isNull())
        return true;
    // Source y counts from the bottom of the (bottom-up) bitmap.
    const int top = image.height() - ySrc - srcH;
    // For a bitmap 100 rows high, with ySrc 10 and srcH 30, top is 100 - 10 - 30 = 60, so the
    // source spans rows 60 to 90 counted from the top.
    player.Blit(dest, &image, {xSrc, top, xSrc + srcW, top + srcH}, rop);
    return true;
}

// The window the records set before they draw, for placing the picture.
void FirstWindow(ByteReader all, POINT &origin, SIZE &extent)
{
    while (all.Remaining() >= 6) {
        ByteReader head = all.Range(all.Position(), 6);
        // The doubling is done in 64 bits: in 32 bits a count of 0x80000003 would wrap to 6 and
        // pass for a valid record. Range has only looked at the header, so the Slice below still
        // takes the record from its start.
        const uint64_t size = uint64_t(head.U32()) * 2;
        const WORD function = head.U16();
        if (size < 6 || size > all.Remaining() || function == META_EOF)
            return;
        ByteReader in = all.Slice(static_cast<size_t>(size));
        in.Skip(6);
        const POINT p = ReadYX(in);
        if (function == META_SETWINDOWORG && in.Ok())
            origin = p;
        else if (function == META_SETWINDOWEXT && in.Ok())
            extent = {p.x, p.y};
        // Once both extents are nonzero the scan stops at the first other record, so a window
        // changed in the middle of the drawing does not count. Until then a later origin or extent
        // replaces an earlier one.
        if (extent.cx && extent.cy && function != META_SETWINDOWORG && function != META_SETWINDOWEXT &&
            function != META_SETMAPMODE)
            return;
    }
}

} // namespace

void MetaFile::Window(POINT *origin, SIZE *extent) const
{
    ByteReader all(bits.data(), bits.size());
    // The metafile header takes 18 bytes. Both results are zeroed before the scan, so a metafile
    // that sets no window returns a zero extent.
    all.Skip(18);
    *origin = {};
    *extent = {};
    FirstWindow(all, *origin, *extent);
}

// Goes over the records twice: Window finds the placement, which the player gets before the first
// record, then the loop plays them. FALSE means a null argument; a metafile that breaks off at a
// bad size still returns TRUE, with the earlier records played.
BOOL PlayMetaFile(DeviceContext *dc, HMETAFILE metafile, const RECT *rect)
{
    if (!dc || !metafile || !rect)
        return FALSE;
    const std::vector<uint8_t> &bits = metafile->Bits();
    ByteReader all(bits.data(), bits.size());
    all.Skip(18);
    POINT origin;
    SIZE extent;
    metafile->Window(&origin, &extent);
    MetafilePlayer player(*dc, *rect);
    player.PlaceWindow(origin, extent);
    WmfDecoder decoder(player, metafile->Header().mtNoObjects);
    while (all.Remaining() >= 6) {
        ByteReader head = all.Range(all.Position(), 6);
        const uint64_t size = uint64_t(head.U32()) * 2;
        const WORD function = head.U16();
        if (size < 6 || size > all.Remaining() || function == META_EOF)
            break;
        ByteReader record = all.Slice(static_cast<size_t>(size));
        // size is at least 6 here, so the subtraction cannot wrap. Each record gets its own
        // reader, so one that reads too far does not move the start of the next.
        decoder.Play(function, record.Range(6, record.Size() - 6));
    }
    return TRUE;
}
