// Encodes enhanced-metafile records into a growing buffer and assembles the
// finished bits: header, description, records, end record. Objects are
// created once per distinct value and never deleted, so a selection saved
// with SaveDC stays valid until the end of the picture.
#pragma once
#include "byte_io.h"
#include "enh_metafile.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

class EmfWriter {
public:
    // Starts a record; End pads it to 4 bytes and sets its size.
    ByteWriter &Begin(DWORD type);
    void End();

    // Records of one to four 32-bit values.
    void Values(DWORD type, std::initializer_list<int32_t> values);
    // A record of bounds, a count and points, in the 16-bit form when every
    // coordinate fits (type16), else the 32-bit one (type32).
    void Points(DWORD type32, DWORD type16, const RECT &bounds, const POINT *points, int count);
    void PolyPolygon(const RECT &bounds, const POINT *points, const INT *counts, int polygons);
    static void PutRect(ByteWriter &out, const RECT &r);
    // Region data (32-byte header, then the rectangles).
    static void PutRegion(ByteWriter &out, const std::vector<RECT> &rects);
    static DWORD RegionSize(const std::vector<RECT> &rects) { return 32 + 16 * DWORD(rects.size()); }

    // The object index for a creation record body (without its index),
    // writing the creation record the first time that body is seen.
    DWORD ObjectFor(DWORD createType, const std::vector<uint8_t> &body);

    // The whole metafile; the writer is then spent.
    std::vector<uint8_t> Finish(ENHMETAHEADER header, std::string_view description);

private:
    ByteWriter records;
    size_t recordStart = 0;
    DWORD recordCount = 0;
    std::map<std::string, DWORD> objects; // creation type and body -> index
    DWORD nextObject = 1;
};
