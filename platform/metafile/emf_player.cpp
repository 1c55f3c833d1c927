// Reads enhanced-metafile records and plays them through MetafilePlayer.
// Every record's size is checked against the bytes that remain and every
// count and offset inside it against the record's own size; a record that
// fails is skipped, and a size that cannot be right ends the playing.
#include "dib.h"
#include "enh_metafile.h"
#include "metafile_player.h"
#include "metafile_records.h"
#include "../text_codec.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Object = MetafilePlayer::Object;

// count points of 4 (narrow) or 8 bytes, when that many remain.
std::vector<POINT> ReadPoints(ByteReader &in, uint32_t count, bool narrow)
{
    std::vector<POINT> points;
    // Dividing the remaining bytes avoids a product of count that could overflow, and it bounds
    // the reserve below: with 20 bytes left, at most 5 narrow or 2 wide points are accepted. The
    // skip past the end makes the reader fail, so the caller sees the error through in.Ok() and
    // not through the empty vector, which a count of 0 also gives.
    if (count > in.Remaining() / (narrow ? 4 : 8)) {
        in.Skip(in.Remaining() + 1);
        return points;
    }
    points.reserve(count);
    // The braces of POINT{...} fix the order of the two reads, x before y; as arguments of an
    // ordinary function call they could be evaluated in either order.
    for (uint32_t i = 0; i < count; ++i)
        points.push_back(narrow ? POINT{in.I16(), in.I16()} : ReadPoint(in));
    return points;
}

// Region data: header (size 32, type, count, bytes, bounds), then rectangles.
bool ReadRegion(ByteReader in, std::vector<RECT> &rects)
{
    // The stored header size, not a fixed 32, locates the rectangles, so a longer header is
    // stepped over. The type is read and ignored, and the byte count and bounds are not used.
    const uint32_t headerSize = in.U32();
    in.U32();
    const uint32_t count = in.U32();
    if (!in.Ok() || headerSize < 32 || headerSize > in.Size())
        return false;
    in.Seek(headerSize);
    // A rectangle takes 16 bytes, so count is proved against the data before anything is stored. A
    // count of 0 succeeds and gives an empty list, which callers treat as an empty region and not
    // as a missing one.
    if (count > in.Remaining() / 16)
        return false;
    rects.clear();
    for (uint32_t i = 0; i < count; ++i)
        rects.push_back(ReadRect(in));
    return in.Ok();
}

// Takes 24 bytes as six floats in the order a to f. A short record shows up in the reader's state,
// so the caller has to test in.Ok() before it uses the matrix.
Affine ReadXform(ByteReader &in)
{
    Affine m;
    m.a = in.F32();
    m.b = in.F32();
    m.c = in.F32();
    m.d = in.F32();
    m.e = in.F32();
    m.f = in.F32();
    return m;
}

// UTF-16 units as Windows-1252 bytes, one byte per unit ('?' outside the code page).
char ToAnsi(uint16_t unit)
{
    // Built once, on the first call, by decoding the bytes 0x80 to 0x9F with AnsiToQString, so the
    // search below is the inverse of that decoder. A byte that decodes to nothing is stored as 0,
    // which cannot match, because units below 0x80 have returned before the search.
    static const std::array<uint16_t, 32> high = [] {
        std::array<uint16_t, 32> table{};
        for (int i = 0; i < 32; ++i) {
            const QString s = AnsiToQString(std::string(1, static_cast<char>(0x80 + i)));
            table[i] = s.isEmpty() ? 0 : s[0].unicode();
        }
        return table;
    }();
    // In these two ranges the unit and the byte have the same value. The gap from 0x80 to 0x9F
    // needs the table: the euro sign, U+20AC, is found at index 0 and becomes byte 0x80.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (int i = 0; i < 32; ++i)
        if (high[i] == unit)
            return static_cast<char>(0x80 + i);
    return '?';
}

// A brush that stands for a pattern: a solid brush of the pattern's average colour.
LOGBRUSH AverageBrush(const QImage &image)
{
    // A null image, which is also what a failed decode gives, yields the default brush. Returning
    // here also keeps the pixel count n from being 0 in the divisions below.
    LOGBRUSH brush;
    if (image.isNull())
        return brush;
    // The sums need 64 bits: an image of 2^26 white pixels adds up to about 2^34 per channel. The
    // divisions round down, so one black and one white pixel average to 127.
    uint64_t r = 0, g = 0, b = 0;
    const uint64_t n = uint64_t(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    brush.lbColor = RGB(int(r / n), int(g / n), int(b / n));
    return brush;
}

// Pen styles this layer draws: the basic styles; the others as the nearest.
UINT BasicPenStyle(UINT style)
{
    // The low four bits hold the basic style; the bits above them, such as the geometric type, end
    // caps and joins, are dropped. For example 0x10001 gives 1, a dashed pen, 0x10008 gives dots
    // and 0x10007 gives a solid line.
    const UINT basic = style & 0xF;
    return basic == 8 ? PS_DOT : basic > PS_INSIDEFRAME ? PS_SOLID : basic;
}

// Turns one record at a time into calls on the player. It keeps no drawing state of its own, just
// a reference to the player, which must outlive it, and the size of the handle table, against
// which object indices are checked.
class EmfDecoder {
public:
    EmfDecoder(MetafilePlayer &player, uint32_t handles) : player(player), handles(handles) {}
    void Play(DWORD type, ByteReader record);

private:
    // Each of these groups returns true when the record type is its own, even if the record is
    // damaged and nothing was drawn. It returns false before reading from in, which matters
    // because the next group goes on with the same reader.
    bool State(DWORD type, ByteReader &in);
    bool Objects(DWORD type, ByteReader &in, const ByteReader &record);
    bool Lines(DWORD type, ByteReader &in);
    bool Figures(DWORD type, ByteReader &in);
    bool Regions(DWORD type, ByteReader &in);
    bool Bitmaps(DWORD type, ByteReader &in, const ByteReader &record);
    bool Text(DWORD type, ByteReader &in, const ByteReader &record);
    // Index 0 is never a created object. With 5 handles the valid indices are 1 to 4.
    bool ValidIndex(uint32_t index) const { return index > 0 && index < handles; }
    QImage Dib(const ByteReader &record, uint32_t offInfo, uint32_t cbInfo, uint32_t offBits, uint32_t cbBits,
               uint32_t usage) const;

    MetafilePlayer &player;
    uint32_t handles;
};

void EmfDecoder::Play(DWORD type, ByteReader record)
{
    // Two readers are kept: in moves through the fields after the 8 bytes of type and size, while
    // record stays whole, because offsets stored in a record count from its first byte.
    ByteReader in = record;
    in.Skip(8);
    // The chain stops at the first group that knows the type. A type that no group knows falls
    // through to the end and has no effect.
    State(type, in) || Objects(type, in, record) || Lines(type, in) || Figures(type, in) || Regions(type, in) ||
        Bitmaps(type, in, record) || Text(type, in, record);
}

// Attributes, mapping, clipping rectangles, saved levels, paths.
bool EmfDecoder::State(DWORD type, ByteReader &in)
{
    switch (type) {
    // The pattern of the cases below is to read the fields first and call the player only when the
    // reads succeeded, so a record cut short leaves the attribute as it was.
    case EMR_SETBKMODE: { const int v = in.I32(); if (in.Ok()) player.SetBkMode(v); return true; }
    case EMR_SETBKCOLOR: { const DWORD v = in.U32(); if (in.Ok()) player.SetBkColor(v & 0xFFFFFF); return true; }
    case EMR_SETTEXTCOLOR: { const DWORD v = in.U32(); if (in.Ok()) player.SetTextColor(v & 0xFFFFFF); return true; }
    case EMR_SETTEXTALIGN: { const DWORD v = in.U32(); if (in.Ok()) player.SetTextAlign(v); return true; }
    // A raster operation outside R2_BLACK to R2_WHITE is dropped here, and the current one stays
    // in force.
    case EMR_SETROP2: { const int v = in.I32(); if (in.Ok() && v >= R2_BLACK && v <= R2_WHITE) player.SetROP2(v); return true; }
    case EMR_SETPOLYFILLMODE: { const int v = in.I32(); if (in.Ok()) player.SetPolyFillMode(v); return true; }
    case EMR_SETARCDIRECTION: { const int v = in.I32(); if (in.Ok()) player.SetArcDirection(v); return true; }
    case EMR_SETMAPMODE: { const int v = in.I32(); if (in.Ok()) player.SetMapMode(v); return true; }
    case EMR_SETWINDOWORGEX: { const POINT p = ReadPoint(in); if (in.Ok()) player.SetWindowOrg(p); return true; }
    case EMR_SETVIEWPORTORGEX: { const POINT p = ReadPoint(in); if (in.Ok()) player.SetViewportOrg(p); return true; }
    case EMR_SETWINDOWEXTEX: { const POINT p = ReadPoint(in); if (in.Ok()) player.SetWindowExt({p.x, p.y}); return true; }
    case EMR_SETVIEWPORTEXTEX: { const POINT p = ReadPoint(in); if (in.Ok()) player.SetViewportExt({p.x, p.y}); return true; }
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
        // The RECT is used just as a carrier for four integers in stored order: left and top are
        // the x fraction, right and bottom the y fraction.
        const RECT r = ReadRect(in); // x numerator, x denominator, y numerator, y denominator
        if (in.Ok() && type == EMR_SCALEWINDOWEXTEX)
            player.ScaleWindowExt(r.left, r.top, r.right, r.bottom);
        else if (in.Ok())
            player.ScaleViewportExt(r.left, r.top, r.right, r.bottom);
        return true;
    }
    case EMR_SETWORLDTRANSFORM: { const Affine m = ReadXform(in); if (in.Ok()) player.SetWorldTransform(m); return true; }
    // The mode follows the 24 bytes of the matrix, so the matrix has to be read first; one check
    // afterwards covers both.
    case EMR_MODIFYWORLDTRANSFORM: {
        const Affine m = ReadXform(in);
        const DWORD mode = in.U32();
        if (in.Ok())
            player.ModifyWorldTransform(m, mode);
        return true;
    }
    case EMR_INTERSECTCLIPRECT: { const RECT r = ReadRect(in); if (in.Ok()) player.IntersectClipRect(r); return true; }
    case EMR_EXCLUDECLIPRECT: { const RECT r = ReadRect(in); if (in.Ok()) player.ExcludeClipRect(r); return true; }
    case EMR_OFFSETCLIPRGN: { const POINT p = ReadPoint(in); if (in.Ok()) player.OffsetClip(p.x, p.y); return true; }
    case EMR_SAVEDC: player.SaveDC(); return true;
    case EMR_RESTOREDC: { const int v = in.I32(); if (in.Ok()) player.RestoreDC(v); return true; }
    case EMR_BEGINPATH: player.BeginPath(); return true;
    case EMR_ENDPATH: player.EndPath(); return true;
    case EMR_CLOSEFIGURE: player.CloseFigure(); return true;
    case EMR_ABORTPATH: player.AbortPath(); return true;
    case EMR_FILLPATH: player.FillPath(); return true;
    case EMR_STROKEPATH: player.StrokePath(); return true;
    case EMR_STROKEANDFILLPATH: player.StrokeAndFillPath(); return true;
    case EMR_SELECTCLIPPATH: { const int v = in.I32(); if (in.Ok()) player.SelectClipPath(v); return true; }
    default: return false;
    }
}

bool EmfDecoder::Objects(DWORD type, ByteReader &in, const ByteReader &record)
{
    if (type == EMR_SELECTOBJECT || type == EMR_DELETEOBJECT) {
        const uint32_t index = in.U32();
        // Selecting also accepts stock objects, marked by a flag in the index and passed on with
        // that flag; deleting accepts only indices of the table. With 5 handles, index 3 works for
        // both, while 7 is ignored by both.
        if (in.Ok() && type == EMR_SELECTOBJECT && (ValidIndex(index) || (index & ENHMETA_STOCK_OBJECT)))
            player.SelectObject(index);
        else if (in.Ok() && type == EMR_DELETEOBJECT && ValidIndex(index))
            player.DeleteObject(index);
        return true;
    }
    // A palette is let through although it has no branch below: its index is then filled with an
    // Object in its default state.
    if (type != EMR_CREATEPEN && type != EMR_EXTCREATEPEN && type != EMR_CREATEBRUSHINDIRECT &&
        type != EMR_CREATEDIBPATTERNBRUSHPT && type != EMR_CREATEMONOBRUSH && type != EMR_EXTCREATEFONTINDIRECTW &&
        type != EMR_CREATEPALETTE)
        return false;
    const uint32_t index = in.U32();
    Object object;
    if (type == EMR_CREATEPEN) { // style, width (x, y), colour
        object.kind = Object::PEN;
        // The style is reduced to one the player can draw before the object is stored, so later
        // selections need no further mapping.
        object.pen.lopnStyle = BasicPenStyle(in.U32());
        // The width is stored as a point, and both halves must be read for the colour to come from
        // the right place.
        object.pen.lopnWidth = ReadPoint(in);
        object.pen.lopnColor = in.U32() & 0xFFFFFF;
    } else if (type == EMR_EXTCREATEPEN) { // four bitmap fields, style, width, brush style, colour, ...
        in.Skip(16);
        object.kind = Object::PEN;
        object.pen.lopnStyle = BasicPenStyle(in.U32());
        // Here the width is a single number, so y is set to 0. The brush style after it is read
        // just to reach the colour, and what follows the colour is left unread.
        object.pen.lopnWidth = {in.I32(), 0};
        in.U32();
        object.pen.lopnColor = in.U32() & 0xFFFFFF;
    } else if (type == EMR_CREATEBRUSHINDIRECT) { // style, colour, hatch
        object.kind = Object::BRUSH;
        object.brush.lbStyle = in.U32();
        object.brush.lbColor = in.U32() & 0xFFFFFF;
        object.brush.lbHatch = in.U32();
        // A style past BS_HATCHED or a hatch past HS_DIAGCROSS falls back to a solid brush of the
        // same colour, so the player is not handed a value outside these ranges.
        if (object.brush.lbStyle > BS_HATCHED || object.brush.lbHatch > HS_DIAGCROSS)
            object.brush.lbStyle = BS_SOLID;
    } else if (type == EMR_CREATEDIBPATTERNBRUSHPT || type == EMR_CREATEMONOBRUSH) { // usage, info and bits
        // Declarators in one declaration are evaluated from left to right, so the names have to
        // stay in the order of the fields in the record.
        const uint32_t usage = in.U32(), offInfo = in.U32(), cbInfo = in.U32(), offBits = in.U32(), cbBits = in.U32();
        object.kind = Object::BRUSH;
        // When the bitmap cannot be decoded, Dib gives a null image and AverageBrush its default
        // brush. The object is still stored, so a later selection of this index finds a brush.
        object.brush = AverageBrush(Dib(record, offInfo, cbInfo, offBits, cbBits, usage));
    } else if (type == EMR_EXTCREATEFONTINDIRECTW) { // the LOGFONT fields, face in UTF-16
        object.kind = Object::FONT;
        LOGFONT &f = object.font;
        // The comma operator evaluates from left to right, which keeps these reads in field order;
        // the same holds for the byte fields below.
        f.lfHeight = in.I32(), f.lfWidth = in.I32(), f.lfEscapement = in.I32(), f.lfOrientation = in.I32();
        f.lfWeight = in.I32();
        f.lfItalic = in.U8(), f.lfUnderline = in.U8(), f.lfStrikeOut = in.U8(), f.lfCharSet = in.U8();
        f.lfOutPrecision = in.U8(), f.lfClipPrecision = in.U8(), f.lfQuality = in.U8(), f.lfPitchAndFamily = in.U8();
        for (int i = 0; i < LF_FACESIZE; ++i)
            f.lfFaceName[i] = ToAnsi(in.U16());
        // The stored name may fill the whole field without a terminator, so the last character is
        // given up to guarantee one.
        f.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    // One check serves all the branches above: the object is built locally and reaches the table
    // only if no read ran past the record and the index is valid.
    if (in.Ok() && ValidIndex(index))
        player.SetObject(index, std::move(object));
    return true;
}

bool EmfDecoder::Lines(DWORD type, ByteReader &in)
{
    // Relies on the 16-bit record types having consecutive numbers from EMR_POLYBEZIER16 to
    // EMR_POLYPOLYGON16. They differ from the 32-bit types in this function just in the size of a
    // point.
    const bool narrow = type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16;
    switch (type) {
    case EMR_MOVETOEX: { const POINT p = ReadPoint(in); if (in.Ok()) player.MoveTo(p); return true; }
    case EMR_LINETO: { const POINT p = ReadPoint(in); if (in.Ok()) player.LineTo(p); return true; }
    case EMR_POLYLINE: case EMR_POLYLINE16: case EMR_POLYLINETO: case EMR_POLYLINETO16:
    case EMR_POLYGON: case EMR_POLYGON16: case EMR_POLYBEZIER: case EMR_POLYBEZIER16:
    case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: {
        in.Skip(16); // bounds
        // The count is read while the arguments are evaluated, so the reader already stands at the
        // first point when ReadPoints starts.
        const std::vector<POINT> points = ReadPoints(in, in.U32(), narrow);
        if (!in.Ok())
            return true;
        // A polygon is passed on as a PolyPolygon with a single count, {4} for four points. The
        // last branch is left with the two EMR_POLYBEZIERTO forms.
        if (type == EMR_POLYLINE || type == EMR_POLYLINE16)
            player.Polyline(points);
        else if (type == EMR_POLYLINETO || type == EMR_POLYLINETO16)
            player.PolylineTo(points);
        else if (type == EMR_POLYGON || type == EMR_POLYGON16)
            player.PolyPolygon(points, {static_cast<INT>(points.size())});
        else if (type == EMR_POLYBEZIER || type == EMR_POLYBEZIER16)
            player.PolyBezier(points);
        else
            player.PolyBezierTo(points);
        return true;
    }
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: {
        in.Skip(16);
        const uint32_t polygons = in.U32(), total = in.U32();
        // Each polygon has a 4-byte count, so this bounds the loop below by the size of the
        // record. The total number of points is checked later, by ReadPoints, against what is left
        // after the counts.
        if (!in.Ok() || polygons > in.Remaining() / 4)
            return true;
        std::vector<INT> counts;
        for (uint32_t i = 0; i < polygons; ++i)
            counts.push_back(in.I32());
        const std::vector<POINT> points = ReadPoints(in, total, narrow);
        if (!in.Ok())
            return true;
        if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16)
            player.PolyPolygon(points, counts);
        else
            player.PolyPolyline(points, counts);
        return true;
    }
    default: return false;
    }
}

bool EmfDecoder::Figures(DWORD type, ByteReader &in)
{
    if (type != EMR_RECTANGLE && type != EMR_ELLIPSE && type != EMR_ROUNDRECT && type != EMR_ARC &&
        type != EMR_CHORD && type != EMR_PIE && type != EMR_ARCTO && type != EMR_SETPIXELV)
        return false;
    if (type == EMR_SETPIXELV) {
        // A pixel record starts with a point and a colour instead of a box, so it is handled
        // before the common read of the rectangle.
        const POINT p = ReadPoint(in);
        const DWORD color = in.U32();
        if (in.Ok())
            player.SetPixel(p, color & 0xFFFFFF);
        return true;
    }
    const RECT box = ReadRect(in);
    if (!in.Ok())
        return true;
    if (type == EMR_RECTANGLE || type == EMR_ELLIPSE) {
        type == EMR_RECTANGLE ? player.Rectangle(box) : player.Ellipse(box);
        return true;
    }
    // For a rounded rectangle this pair is the size of the corner ellipse; for the arc figures it
    // is the first of two points, and a second one follows.
    const POINT a = ReadPoint(in);
    if (type == EMR_ROUNDRECT) {
        if (in.Ok())
            player.RoundRect(box, {a.x, a.y});
        return true;
    }
    const POINT b = ReadPoint(in);
    // The arc figures share one layout and differ in the kind passed on. EMR_ARCTO is what remains
    // for the last choice.
    if (in.Ok())
        player.ArcFigure(type == EMR_ARC     ? MetafilePlayer::ARC
                         : type == EMR_CHORD ? MetafilePlayer::CHORD
                         : type == EMR_PIE   ? MetafilePlayer::PIE
                                             : MetafilePlayer::ARC_TO,
                         box, a, b);
    return true;
}

bool EmfDecoder::Regions(DWORD type, ByteReader &in)
{
    if (type == EMR_EXTSELECTCLIPRGN) { // region size, mode, region data (none: no clip)
        const uint32_t size = in.U32();
        const int mode = in.I32();
        std::vector<RECT> rects;
        // Size 0 passes a null pointer, which removes the clip, while valid data with no
        // rectangles passes a pointer to an empty list. Damaged region data calls nothing, so the
        // clip stays as it was.
        if (in.Ok() && size == 0)
            player.SelectClipRegion(nullptr, mode);
        else if (in.Ok() && ReadRegion(in.Slice(size), rects))
            player.SelectClipRegion(&rects, mode);
        return true;
    }
    if (type != EMR_FILLRGN && type != EMR_FRAMERGN && type != EMR_INVERTRGN && type != EMR_PAINTRGN)
        return false;
    in.Skip(16); // bounds
    const uint32_t size = in.U32();
    // Inverting and painting records have no brush field, so reading one would eat the start of
    // their region data. The 0 used instead fails ValidIndex and becomes a null brush below.
    const uint32_t brush = (type == EMR_FILLRGN || type == EMR_FRAMERGN) ? in.U32() : 0;
    SIZE stroke{};
    if (type == EMR_FRAMERGN) {
        stroke.cx = in.I32();
        stroke.cy = in.I32();
    }
    std::vector<RECT> rects;
    // The slice confines ReadRegion to the stated size, and its header is then at position 0, as
    // the seek in there needs.
    if (!in.Ok() || !ReadRegion(in.Slice(size), rects))
        return true;
    const MetafilePlayer::RegionOp op = type == EMR_FILLRGN    ? MetafilePlayer::FILL
                                        : type == EMR_FRAMERGN ? MetafilePlayer::FRAME
                                        : type == EMR_INVERTRGN ? MetafilePlayer::INVERT
                                                                : MetafilePlayer::PAINT;
    player.PaintRegion(op, rects, ValidIndex(brush) ? player.FindObject(brush) : nullptr, stroke);
    return true;
}

QImage EmfDecoder::Dib(const ByteReader &record, uint32_t offInfo, uint32_t cbInfo, uint32_t offBits, uint32_t cbBits,
                       uint32_t usage) const
{
    // Both ranges are taken from the whole record, since the offsets count from its start. A range
    // outside the record or an empty header gives a null image, which callers test for or turn
    // into a default brush.
    const ByteReader info = record.Range(offInfo, cbInfo), bits = record.Range(offBits, cbBits);
    return info.Ok() && bits.Ok() && cbInfo ? DecodeDib(info, bits, usage) : QImage();
}

bool EmfDecoder::Bitmaps(DWORD type, ByteReader &in, const ByteReader &record)
{
    if (type != EMR_BITBLT && type != EMR_STRETCHBLT && type != EMR_STRETCHDIBITS && type != EMR_SETDIBITSTODEVICE)
        return false;
    in.Skip(16); // bounds
    int32_t x = in.I32(), y = in.I32(), cx = 0, cy = 0, xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    // These defaults stand for fields a layout lacks: EMR_SETDIBITSTODEVICE stores no raster
    // operation and so is drawn with SRCCOPY.
    uint32_t rop = SRCCOPY, usage = DIB_RGB_COLORS, offInfo = 0, cbInfo = 0, offBits = 0, cbBits = 0;
    if (type == EMR_BITBLT || type == EMR_STRETCHBLT) {
        // destination size, rop, source x and y, source transform, background, usage, bitmap, [source size]
        cx = in.I32(), cy = in.I32(), rop = in.U32(), xSrc = in.I32(), ySrc = in.I32();
        // Passes over the source transform, 24 bytes, and the background colour, 4 bytes; neither
        // is applied.
        in.Skip(28);
        usage = in.U32(), offInfo = in.U32(), cbInfo = in.U32(), offBits = in.U32(), cbBits = in.U32();
        // EMR_BITBLT stores no source size because it does not scale; EMR_STRETCHBLT replaces
        // these values with its own.
        cxSrc = cx, cySrc = cy;
        if (type == EMR_STRETCHBLT)
            cxSrc = in.I32(), cySrc = in.I32();
    } else {
        // source x, y, cx, cy, bitmap info and bits, usage, then rop and destination size (stretch) or
        // the first scan and the scan count (to device, drawn at its own size)
        xSrc = in.I32(), ySrc = in.I32(), cxSrc = in.I32(), cySrc = in.I32();
        offInfo = in.U32(), cbInfo = in.U32(), offBits = in.U32(), cbBits = in.U32(), usage = in.U32();
        if (type == EMR_STRETCHDIBITS)
            rop = in.U32(), cx = in.I32(), cy = in.I32();
        else
            cx = cxSrc, cy = cySrc;
    }
    if (!in.Ok())
        return true;
    // The far corner of a stored destination may lie past the int range.
    auto corner = [](LONG from, LONG size) { return static_cast<LONG>(std::clamp<int64_t>(int64_t{from} + size, INT32_MIN, INT32_MAX)); };
    // A negative size is kept and puts the far corner before the near one: x 50 with width -10
    // gives right 40. A sum past the range stops at the limit instead of overflowing.
    const RECT dest{x, y, corner(x, cx), corner(y, cy)};
    // A record without a bitmap is still an operation on the destination, so the player gets a
    // null image and an empty source rectangle.
    if (cbInfo == 0) {
        player.Blit(dest, nullptr, {}, rop);
        return true;
    }
    const QImage image = Dib(record, offInfo, cbInfo, offBits, cbBits, usage);
    // An image that cannot be decoded must not go on to Blit as a null pointer, which would mean
    // an operation without a source.
    if (image.isNull())
        return true;
    // Source y counts from the bottom of a bottom-up bitmap; the image is top-down.
    ByteReader info = record.Range(offInfo, cbInfo);
    // Passes the header size and the width to reach the height, whose sign gives the row order. A
    // header shorter than 40 bytes has no signed height there and counts as bottom-up.
    info.Skip(8);
    const bool bottomUp = info.I32() > 0 || cbInfo < 40;
    // With an image 100 rows high, a source y of 10 and a source height of 20, top is 70, and rows
    // 70 to 89 of the image are used.
    const LONG top = bottomUp ? static_cast<LONG>(std::clamp<int64_t>(int64_t{image.height()} - ySrc - cySrc,
                                                                       INT32_MIN, INT32_MAX))
                              : ySrc;
    player.Blit(dest, &image, {xSrc, top, corner(xSrc, cxSrc), corner(top, cySrc)}, rop);
    return true;
}

// Bounds, graphics mode, scales, then reference point, length, string
// offset, options, rectangle, spacing offset; offsets from the record's start.
bool EmfDecoder::Text(DWORD type, ByteReader &in, const ByteReader &record)
{
    if (type != EMR_EXTTEXTOUTA && type != EMR_EXTTEXTOUTW)
        return false;
    // Passes the bounds (16 bytes), the graphics mode (4) and the two scales (8).
    in.Skip(28);
    const POINT at = ReadPoint(in);
    const uint32_t count = in.U32(), offString = in.U32(), options = in.U32();
    const RECT rect = ReadRect(in);
    const uint32_t offDx = in.U32();
    const bool wide = type == EMR_EXTTEXTOUTW;
    // The range also bounds the loop below, since a count larger than the record can hold makes it
    // fail. The product is taken in size_t, so a large count does not wrap in 32 bits where size_t
    // is wider.
    ByteReader chars = record.Range(offString, size_t(count) * (wide ? 2 : 1));
    if (!in.Ok() || !chars.Ok())
        return true;
    std::string text;
    // Each stored unit gives exactly one byte, so text has count characters and the spacing values
    // below line up with them by index.
    for (uint32_t i = 0; i < count; ++i)
        text.push_back(wide ? ToAnsi(chars.U16()) : static_cast<char>(chars.U8()));
    // Spacing: one value per character, or x and y pairs with ETO_PDY.
    const int stride = (options & 0x2000) ? 2 : 1;
    std::vector<INT> dx;
    ByteReader spacing = record.Range(offDx, size_t(count) * 4 * stride);
    // An offset of 0 means that no spacing is stored. With pairs, three characters take 24 bytes,
    // and the values at positions 0, 2 and 4 are kept; the y parts are read and dropped.
    for (uint32_t i = 0; offDx && spacing.Ok() && i < count; ++i) {
        dx.push_back(spacing.I32());
        if (stride == 2)
            spacing.I32();
    }
    const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
    // The rectangle is passed on only when an option uses it. Spacing that lies outside the record
    // does not lose the text, which is then drawn with an empty spacing list.
    player.Text(at, options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &rect : nullptr, text,
                spacing.Ok() ? dx : std::vector<INT>());
    return true;
}

} // namespace

// Places the picture's frame in rect and then plays the records in order up to the end record.
// FALSE means a null argument; damaged records, or a size that ends the loop early, still give
// TRUE.
BOOL PlayEnhMetaFile(DeviceContext *dc, HENHMETAFILE metafile, const RECT *rect)
{
    if (!dc || !metafile || !rect)
        return FALSE;
    const ENHMETAHEADER &h = metafile->Header();
    MetafilePlayer player(*dc, *rect);
    // The frame in the reference device's pixels; without a frame, the bounds.
    const bool reference = h.szlDevice.cx > 0 && h.szlDevice.cy > 0 && h.szlMillimeters.cx > 0 && h.szlMillimeters.cy > 0;
    // Frame units are 0.01 mm, so the factor is device pixels per unit. A device 1920 pixels and
    // 508 mm wide gives 1920 / 50800, and a frame of 2540 units is 96 pixels. Without a usable
    // device size, 96 pixels per inch are assumed.
    const double kx = reference ? h.szlDevice.cx / (h.szlMillimeters.cx * 100.0) : 96 / 2540.0;
    const double ky = reference ? h.szlDevice.cy / (h.szlMillimeters.cy * 100.0) : 96 / 2540.0;
    const RECT &f = h.rclFrame, &b = h.rclBounds;
    // A frame made from whole pixels comes back to them (0.01 mm is a
    // fraction of a pixel), so that a picture played at its size is exact.
    auto pixel = [](double v) { return std::fabs(v - std::round(v)) < 0.05 ? std::round(v) : v; };
    // The lambda above turns 99.97 into 100 but leaves 99.6 alone. An empty or inverted frame is
    // not used, and the bounds take its place.
    if (f.right > f.left && f.bottom > f.top)
        player.PlaceFrame(pixel(f.left * kx), pixel(f.top * ky), pixel(f.right * kx), pixel(f.bottom * ky), h.szlDevice,
                          h.szlMillimeters);
    else
        player.PlaceFrame(b.left, b.top, b.right + 1.0, b.bottom + 1.0, h.szlDevice, h.szlMillimeters);

    EmfDecoder decoder(player, h.nHandles);
    // The reader starts at the header, which is itself a record. No group in the decoder takes its
    // type, so it is passed over by its size like other unknown records.
    ByteReader all(metafile->Bits().data(), metafile->RecordBytes());
    while (all.Remaining() >= 8) {
        // Type and size are read through a separate reader, so that all still stands at the start
        // of the record and the slice below includes these 8 bytes, as Play expects.
        ByteReader head = all.Range(all.Position(), 8);
        const DWORD type = head.U32(), size = head.U32();
        // A size below 8 could not cover its own type and size, and 0 would keep the loop in
        // place. The next record cannot be found without a valid size, so playing ends here.
        if (size < 8 || size > all.Remaining())
            break;
        if (type == EMR_EOF)
            break;
        decoder.Play(type, all.Slice(size));
    }
    return TRUE;
}
