// A bounds-checked little-endian reader over a resource payload: a read past
// the end yields zeros and clears ok, so parsers check once at the end.
#pragma once
#include <cstdint>
#include <span>
#include <string>

class ResourceReader {
public:
    explicit ResourceReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    bool ok = true;

    uint8_t U8() { return Take(1) ? bytes[position - 1] : 0; }
    uint16_t U16()
    {
        if (!Take(2))
            return 0;
        return static_cast<uint16_t>(bytes[position - 2] | (bytes[position - 1] << 8));
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::string Text()
    {
        const uint16_t length = U16();
        if (!Take(length))
            return {};
        return std::string(reinterpret_cast<const char *>(bytes.data()) + position - length, length);
    }
    size_t Remaining() const { return bytes.size() - position; }

private:
    bool Take(size_t count)
    {
        if (!ok || count > bytes.size() - position) {
            ok = false;
            return false;
        }
        position += count;
        return true;
    }

    std::span<const uint8_t> bytes;
    size_t position = 0;
};
