// A zip of stored (uncompressed) members, for tests that build workbook
// packages by hand: per member a local header (signature, version 20,
// flags, method 0, time, date, CRC-32, sizes, name length, no extra), the
// name and the bytes; then the central directory and its end record.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace kvtest {

inline std::vector<uint8_t> StoredZip(const std::vector<std::pair<std::string, std::string>> &members)
{
    std::vector<uint8_t> out, central;
    const auto le = [](std::vector<uint8_t> &to, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.push_back(uint8_t(value >> (8 * i)));
    };
    for (const auto &[name, text] : members) {
        const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(text.data()), uInt(text.size())));
        const auto size = uint32_t(text.size()), offset = uint32_t(out.size());
        le(out, 0x04034b50, 4), le(out, 20, 2), le(out, 0, 2), le(out, 0, 2), le(out, 0, 2), le(out, 0x21, 2);
        le(out, crc, 4), le(out, size, 4), le(out, size, 4), le(out, uint32_t(name.size()), 2), le(out, 0, 2);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), text.begin(), text.end());
        le(central, 0x02014b50, 4), le(central, 20, 2), le(central, 20, 2), le(central, 0, 2), le(central, 0, 2);
        le(central, 0, 2), le(central, 0x21, 2), le(central, crc, 4), le(central, size, 4), le(central, size, 4);
        le(central, uint32_t(name.size()), 2), le(central, 0, 2), le(central, 0, 2), le(central, 0, 2);
        le(central, 0, 2), le(central, 0, 4), le(central, offset, 4);
        central.insert(central.end(), name.begin(), name.end());
    }
    const auto start = uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    le(out, 0x06054b50, 4), le(out, 0, 2), le(out, 0, 2), le(out, uint32_t(members.size()), 2);
    le(out, uint32_t(members.size()), 2), le(out, uint32_t(central.size()), 4), le(out, start, 4), le(out, 0, 2);
    return out;
}

} // namespace kvtest
