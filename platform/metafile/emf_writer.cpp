/*
 * Builds a metafile in memory by appending records to one buffer, each with its type, its size and
 * its body. A record is opened by Begin and closed by End, which fills in the size; only one start
 * position is remembered, so records cannot be nested, and a body has to be complete before the
 * next record begins. Finish closes the sequence and puts the header in front last, because its
 * sizes and counts are known only then.
 */
#include "emf_writer.h"
#include "metafile_records.h"
#include <algorithm>
#include <limits>

ByteWriter &EmfWriter::Begin(DWORD type)
{
    recordStart = records.Size();
    records.U32(type);
    // Holds the place of the size, which End writes at recordStart + 4.
    records.U32(0);
    return records;
}

void EmfWriter::End()
{
    // Padding comes before the size is taken, so the size includes it: 8 bytes and a body of 5
    // make 13, stored as 16.
    records.PadTo(4);
    records.PatchU32(recordStart + 4, static_cast<uint32_t>(records.Size() - recordStart));
    ++recordCount;
}

void EmfWriter::Values(DWORD type, std::initializer_list<int32_t> values)
{
    ByteWriter &out = Begin(type);
    for (int32_t v : values)
        out.I32(v);
    End();
}

void EmfWriter::PutRect(ByteWriter &out, const RECT &r)
{
    out.I32(r.left);
    out.I32(r.top);
    out.I32(r.right);
    out.I32(r.bottom);
}

namespace {

// True for an empty list too, so a record without points takes the 16-bit form.
bool Fits16(const POINT *points, int count)
{
    constexpr int lo = std::numeric_limits<int16_t>::min(), hi = std::numeric_limits<int16_t>::max();
    return std::all_of(points, points + count,
                       [](const POINT &p) { return p.x >= lo && p.x <= hi && p.y >= lo && p.y <= hi; });
}

void PutPoints(ByteWriter &out, const POINT *points, int count, bool narrow)
{
    for (int i = 0; i < count; ++i) {
        if (narrow) {
            out.I16(points[i].x);
            out.I16(points[i].y);
        } else {
            out.I32(points[i].x);
            out.I32(points[i].y);
        }
    }
}

} // namespace

// Bounds (16), count (4), points (4 or 8 each).
void EmfWriter::Points(DWORD type32, DWORD type16, const RECT &bounds, const POINT *points, int count)
{
    const bool narrow = Fits16(points, count);
    ByteWriter &out = Begin(narrow ? type16 : type32);
    PutRect(out, bounds);
    out.U32(static_cast<uint32_t>(count));
    PutPoints(out, points, count, narrow);
    End();
}

// Bounds (16), polygons (4), total points (4), counts (4 each), points.
void EmfWriter::PolyPolygon(const RECT &bounds, const POINT *points, const INT *counts, int polygons)
{
    int total = 0;
    for (int i = 0; i < polygons; ++i)
        total += counts[i];
    const bool narrow = Fits16(points, total);
    ByteWriter &out = Begin(narrow ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
    PutRect(out, bounds);
    out.U32(static_cast<uint32_t>(polygons));
    out.U32(static_cast<uint32_t>(total));
    for (int i = 0; i < polygons; ++i)
        out.U32(static_cast<uint32_t>(counts[i]));
    PutPoints(out, points, total, narrow);
    End();
}

// Header: size 32, type 1 (rectangles), count, bytes of rectangles, bounds.
void EmfWriter::PutRegion(ByteWriter &out, const std::vector<RECT> &rects)
{
    // Stays all zero when there are no rectangles; otherwise the first one replaces it, so the
    // origin does not widen the bounds.
    RECT box{0, 0, 0, 0};
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT &r = rects[i];
        box = i == 0 ? r
                     : RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom)};
    }
    out.U32(32);
    out.U32(1);
    out.U32(static_cast<uint32_t>(rects.size()));
    out.U32(static_cast<uint32_t>(rects.size() * 16));
    PutRect(out, box);
    for (const RECT &r : rects)
        PutRect(out, r);
}

DWORD EmfWriter::ObjectFor(DWORD createType, const std::vector<uint8_t> &body)
{
    // The type is part of the key, so two kinds of object with equal bodies get separate indices.
    std::string key(reinterpret_cast<const char *>(&createType), sizeof(createType));
    key.append(body.begin(), body.end());
    const auto found = objects.find(key);
    if (found != objects.end())
        return found->second;
    const DWORD index = nextObject++;
    ByteWriter &out = Begin(createType);
    out.U32(index);
    out.Append(body.data(), body.size());
    End();
    objects.emplace(std::move(key), index);
    return index;
}

std::vector<uint8_t> EmfWriter::Finish(ENHMETAHEADER header, std::string_view description)
{
    // End record: palette entries 0, their offset (16), the record's size (20).
    Values(EMR_EOF, {0, 16, 20});

    ByteWriter text;
    for (unsigned char c : description)
        text.U16(c);
    // The text ends with two zero units: "a" becomes three units, 6 bytes, padded to 8, and nSize
    // is 116.
    if (!description.empty()) {
        if (description.back() != '\0')
            text.U16(0);
        text.U16(0);
    }
    const DWORD headerSize = 108;
    header.nSize = headerSize + static_cast<DWORD>((text.Size() + 3) / 4 * 4);
    header.nDescription = static_cast<DWORD>(text.Size() / 2);
    header.offDescription = text.Size() ? headerSize : 0;
    header.nBytes = header.nSize + static_cast<DWORD>(records.Size());
    // The added 1 is the header, which does not pass through End.
    header.nRecords = recordCount + 1;
    // Index 0 is counted as well: after three objects nextObject is 4, and indices 1 to 3 lie
    // below it.
    header.nHandles = static_cast<WORD>(std::min<DWORD>(nextObject, 0xFFFF));

    ByteWriter out;
    WriteEnhMetaHeader(out, header);
    out.Append(text.Bytes().data(), text.Size());
    out.PadTo(4);
    out.Append(records.Bytes().data(), records.Size());
    records = ByteWriter();
    return std::move(out.Bytes());
}
