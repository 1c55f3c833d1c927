// Process files built byte by byte for tests and fuzz seeds: the head of
// 128 section offsets (-1 absent), then the sections in the order given.
#pragma once
#include "platform/metafile/byte_io.h"
#include <cstdint>
#include <vector>

namespace kvtest {

// Sections: pairs of a section number and its bytes, in file order.
template <class Sections> std::vector<uint8_t> ProcessFile(const Sections &sections)
{
    ByteWriter out;
    for (int k = 0; k < 128; ++k)
        out.I32(-1);
    for (const auto &[k, bytes] : sections) {
        out.PatchU32(size_t(k) * 4, uint32_t(out.Size()));
        out.Append(bytes.data(), bytes.size());
    }
    return out.Bytes();
}

// A look record: element code, colour, then 14 unused bytes.
inline void Look(ByteWriter &out, uint16_t elementCode, uint8_t color)
{
    out.U16(elementCode);
    out.U8(color);
    out.Zeros(14);
}

} // namespace kvtest
