/*
 * Builds a metafile in memory: records are appended to one byte buffer, and Finish puts the header
 * in front once the totals are known. Begin writes a zero size that End patches, so the two must
 * be paired and cannot nest, as there is a single recordStart. Creation records do not state their
 * slot, so used has to mirror what a player works out from the same order of creations and
 * deletions.
 */
#include "wmf_writer.h"
#include "metafile_records.h"
#include <algorithm>
#include <limits>

ByteWriter &WmfWriter::Begin(WORD function)
{
    recordStart = records.Size();
    records.U32(0);
    records.U16(function);
    return records;
}

void WmfWriter::End()
{
    records.PadTo(2);
    const DWORD words = static_cast<DWORD>((records.Size() - recordStart) / 2);
    records.PatchU32(recordStart, words);
    largest = std::max(largest, words);
}

void WmfWriter::Words(WORD function, std::initializer_list<int32_t> words)
{
    ByteWriter &out = Begin(function);
    for (int32_t w : words)
        out.I16(w);
    End();
}

int16_t WmfWriter::Clamp16(LONG v)
{
    return static_cast<int16_t>(std::clamp<LONG>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void WmfWriter::PutPoints(ByteWriter &out, const POINT *points, int count)
{
    for (int i = 0; i < count; ++i) {
        out.I16(Clamp16(points[i].x));
        out.I16(Clamp16(points[i].y));
    }
}

WORD WmfWriter::NewSlot()
{
    const auto free = std::find(used.begin(), used.end(), false);
    const size_t slot = static_cast<size_t>(free - used.begin());
    if (free == used.end())
        used.push_back(true);
    else
        *free = true;
    return static_cast<WORD>(slot);
}

void WmfWriter::FreeObject(WORD slot)
{
    // Meant for slots from RegionObject: a slot from KeptObject stays in kept, which would go on
    // returning the number after another object had taken it.
    if (slot < used.size())
        used[slot] = false;
    Words(META_DELETEOBJECT, {slot});
}

WORD WmfWriter::KeptObject(WORD createFunction, const std::vector<uint8_t> &body)
{
    std::string key(reinterpret_cast<const char *>(&createFunction), sizeof(createFunction));
    key.append(body.begin(), body.end());
    const auto found = kept.find(key);
    if (found != kept.end())
        return found->second;
    const WORD slot = NewSlot();
    ByteWriter &out = Begin(createFunction);
    out.Append(body.data(), body.size());
    End();
    kept.emplace(std::move(key), slot);
    return slot;
}

// Region object: next in chain (2), type 6 (2), object count (4), size in
// bytes (2), scan count (2), largest scan (2), bounds (4 x 2), then per scan
// of rectangles sharing top and bottom: word count, top, bottom, left and
// right of each, word count again.
WORD WmfWriter::RegionObject(const std::vector<RECT> &rects)
{
    struct Scan {
        LONG top, bottom;
        std::vector<LONG> xs;
    };
    std::vector<Scan> scans;
    RECT box{0, 0, 0, 0};
    for (const RECT &r : rects) {
        // Only neighbouring rectangles with equal top and bottom share a scan, so the input has to
        // arrive band by band.
        if (scans.empty() || scans.back().top != r.top || scans.back().bottom != r.bottom)
            scans.push_back({r.top, r.bottom, {}});
        scans.back().xs.insert(scans.back().xs.end(), {r.left, r.right});
        // The first rectangle replaces box; merging it with the initial zeros would stretch the
        // bounds to the origin.
        box = scans.size() == 1 && scans.back().xs.size() == 2
                  ? r
                  : RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                         std::max(box.bottom, r.bottom)};
    }
    size_t size = 22, widest = 0;
    for (const Scan &s : scans) {
        // The 8 bytes are the two counts, top and bottom; a region of one rectangle comes to 22 +
        // 8 + 4 = 34.
        size += 8 + 2 * s.xs.size();
        widest = std::max(widest, s.xs.size());
    }
    const WORD slot = NewSlot();
    ByteWriter &out = Begin(META_CREATEREGION);
    out.U16(0);
    out.U16(6);
    out.U32(0);
    out.U16(static_cast<uint16_t>(std::min<size_t>(size, 0xFFFF)));
    out.U16(static_cast<uint16_t>(scans.size()));
    out.U16(static_cast<uint16_t>(widest));
    for (LONG v : {box.left, box.top, box.right, box.bottom})
        out.I16(Clamp16(v));
    for (const Scan &s : scans) {
        out.U16(static_cast<uint16_t>(s.xs.size()));
        out.I16(Clamp16(s.top));
        out.I16(Clamp16(s.bottom));
        for (LONG x : s.xs)
            out.I16(Clamp16(x));
        out.U16(static_cast<uint16_t>(s.xs.size()));
    }
    End();
    return slot;
}

std::vector<uint8_t> WmfWriter::Finish()
{
    Words(META_EOF, {});
    ByteWriter out;
    // The header is 9 words, and records already includes the EOF record. Freed slots stay in
    // used, so its size, written below, is the highest number of slots ever in use at once, the
    // table a player needs.
    const DWORD words = 9 + static_cast<DWORD>(records.Size() / 2);
    out.U16(1);
    out.U16(9);
    out.U16(0x0300);
    out.U32(words);
    out.U16(static_cast<uint16_t>(std::min<size_t>(used.size(), 0xFFFF)));
    out.U32(largest);
    out.U16(0);
    out.Append(records.Bytes().data(), records.Size());
    records = ByteWriter();
    return std::move(out.Bytes());
}
