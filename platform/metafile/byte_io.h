// Little-endian byte cursors for the metafile records: a writer that
// appends, and a reader that never reads past its end. Every read checks
// what remains; a short read sets the reader's failed flag and gives zero,
// so a decoder reads a whole record and then tests Ok() once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteWriter {
public:
    std::vector<uint8_t> &Bytes() { return bytes; }
    const std::vector<uint8_t> &Bytes() const { return bytes; }
    size_t Size() const { return bytes.size(); }

    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Raw(v, 2); }
    void U32(uint32_t v) { Raw(v, 4); }
    void I16(int32_t v) { U16(static_cast<uint16_t>(static_cast<int16_t>(v))); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Append(const void *data, size_t count)
    {
        const auto *p = static_cast<const uint8_t *>(data);
        bytes.insert(bytes.end(), p, p + count);
    }
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    void PadTo(size_t multiple)
    {
        while (bytes.size() % multiple)
            bytes.push_back(0);
    }
    // Overwrites a 32-bit or 16-bit value written earlier.
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void PatchU16(size_t at, uint16_t v)
    {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }

private:
    void Raw(uint32_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes;
};

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t *data, size_t size) : data(data), size(size) {}

    bool Ok() const { return !failed; }
    size_t Position() const { return pos; }
    size_t Remaining() const { return size - pos; }
    size_t Size() const { return size; }
    const uint8_t *Data() const { return data; }
    const uint8_t *Here() const { return data + pos; }

    // True when count more bytes are there; otherwise the reader fails.
    bool Need(size_t count)
    {
        if (failed || count > size - pos) {
            failed = true;
            return false;
        }
        return true;
    }
    void Skip(size_t count)
    {
        if (Need(count))
            pos += count;
    }
    // Moves to an offset from the start; past the end fails.
    void Seek(size_t offset)
    {
        if (offset > size)
            failed = true;
        else
            pos = offset;
    }
    uint8_t U8() { return static_cast<uint8_t>(Raw(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Raw(2)); }
    uint32_t U32() { return Raw(4); }
    int32_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // A sub-reader over the next count bytes, which are skipped here.
    ByteReader Slice(size_t count)
    {
        if (!Need(count))
            return ByteReader(nullptr, 0).Failed();
        ByteReader part(data + pos, count);
        pos += count;
        return part;
    }
    // A reader over [offset, offset + count) of this one's bytes, checked.
    ByteReader Range(size_t offset, size_t count) const
    {
        if (failed || offset > size || count > size - offset)
            return ByteReader(nullptr, 0).Failed();
        return ByteReader(data + offset, count);
    }

private:
    ByteReader Failed()
    {
        failed = true;
        return *this;
    }
    uint32_t Raw(int count)
    {
        if (!Need(static_cast<size_t>(count)))
            return 0;
        uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        pos += static_cast<size_t>(count);
        return v;
    }

    const uint8_t *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool failed = false;
};
