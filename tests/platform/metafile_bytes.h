// Metafile bits built record by record, for tests that need records this
// layer does not write or that no sound writer would.
#pragma once
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/metafile_records.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace metafile_test {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Put16(Bytes &b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// An enhanced-metafile record of 32-bit values; size overrides the true size.
inline Bytes Emr(DWORD type, std::vector<uint32_t> values, int64_t size = -1)
{
    Bytes r;
    Put32(r, type);
    Put32(r, size >= 0 ? static_cast<uint32_t>(size) : static_cast<uint32_t>(8 + 4 * values.size()));
    for (uint32_t v : values)
        Put32(r, v);
    return r;
}

// A sound header (with handles for 10 objects), the records, an end record.
inline Bytes Emf(const std::vector<Bytes> &records)
{
    EnhMetaFileDC empty;
    std::unique_ptr<EnhMetaFile> picture(empty.Close());
    Bytes bits(picture->Bits().begin(), picture->Bits().begin() + picture->Header().nSize);
    for (const Bytes &r : records)
        bits.insert(bits.end(), r.begin(), r.end());
    const Bytes eof = Emr(EMR_EOF, {0, 16, 20});
    bits.insert(bits.end(), eof.begin(), eof.end());
    const uint32_t size = static_cast<uint32_t>(bits.size());
    for (int i = 0; i < 4; ++i)
        bits[48 + i] = static_cast<uint8_t>(size >> (8 * i));
    bits[56] = 10;
    return bits;
}

// A Windows-metafile record of 16-bit words; size (in words) overrides the true size.
inline Bytes Meta(WORD function, std::vector<uint32_t> words, int64_t size = -1)
{
    Bytes r;
    Put32(r, size >= 0 ? static_cast<uint32_t>(size) : static_cast<uint32_t>(3 + words.size()));
    Put16(r, function);
    for (uint32_t w : words)
        Put16(r, w);
    return r;
}

inline Bytes Wmf(const std::vector<Bytes> &records)
{
    Bytes bits = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    for (const Bytes &r : records)
        bits.insert(bits.end(), r.begin(), r.end());
    const Bytes eof = Meta(META_EOF, {});
    bits.insert(bits.end(), eof.begin(), eof.end());
    return bits;
}

} // namespace metafile_test
