/*
 * Converts a placeable header between its struct and its stored bytes, field by field in one fixed
 * order, so that padding in the struct plays no part.
 */
#include "placeable_header.h"
#include "byte_io.h"

namespace {

void PutFirstTenWords(ByteWriter &out, const PlaceableHeader &h)
{
    out.U32(h.key);
    out.I16(h.handle);
    out.I16(h.left);
    out.I16(h.top);
    out.I16(h.right);
    out.I16(h.bottom);
    out.U16(h.inch);
    out.U32(h.reserved);
}

} // namespace

WORD PlaceableChecksum(const PlaceableHeader &header)
{
    ByteWriter out;
    PutFirstTenWords(out, header);
    // The checksum is the exclusive or of the ten 16-bit words before it, low byte first; the 20
    // bytes exclude the checksum field itself.
    WORD sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<WORD>(out.Bytes()[i] | (out.Bytes()[i + 1] << 8));
    return sum;
}

std::array<BYTE, PLACEABLE_HEADER_SIZE> WritePlaceableHeader(PlaceableHeader header)
{
    // Any checksum the caller filled in is replaced, in this function's own copy only.
    header.checksum = PlaceableChecksum(header);
    ByteWriter out;
    PutFirstTenWords(out, header);
    out.U16(header.checksum);
    std::array<BYTE, PLACEABLE_HEADER_SIZE> bytes{};
    for (size_t i = 0; i < bytes.size() && i < out.Size(); ++i)
        bytes[i] = out.Bytes()[i];
    return bytes;
}

bool ReadPlaceableHeader(const BYTE *bytes, size_t size, PlaceableHeader *header)
{
    ByteReader in(bytes, size);
    PlaceableHeader h;
    h.key = in.U32();
    h.handle = static_cast<SHORT>(in.I16());
    h.left = static_cast<SHORT>(in.I16());
    h.top = static_cast<SHORT>(in.I16());
    h.right = static_cast<SHORT>(in.I16());
    h.bottom = static_cast<SHORT>(in.I16());
    h.inch = in.U16();
    h.reserved = in.U32();
    h.checksum = in.U16();
    // The result is assigned only after this test, so on failure the caller's header keeps its
    // values.
    if (!in.Ok() || h.key != PLACEABLE_KEY)
        return false;
    *header = h;
    return true;
}
