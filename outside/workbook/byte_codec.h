// Little-endian writing and bounds-checked reading of the workbook block.
// Every read checks what remains; a short or damaged block raises
// WorkbookError naming what was being read.
#pragma once
#include "outside/workbook/wb_types.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Turns numbers and strings into a growing run of bytes and back. Fixed-width numbers wider than a
// byte are split and joined by shifting, so the stored order does not depend on the machine. No
// type marks are stored, so reads must follow the order and widths of the writes. The reader only
// moves forward through bytes it does not own, which must outlive it.
class ByteWriter {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        Put(bits, 8);
    }
    void Str(const std::string &s)
    {
        // The length goes first and no terminator follows: "AB" becomes 02 00 00 00 41 42.
        U32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Raw(const char *p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<uint8_t> &Bytes() { return bytes; }

private:
    void Put(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes;
};

class ByteReader {
public:
    ByteReader(const uint8_t *data, size_t size) : p(data), end(data + size) {}
    size_t Remaining() const { return static_cast<size_t>(end - p); }
    uint8_t U8(const char *what) { return static_cast<uint8_t>(Get(1, what)); }
    uint16_t U16(const char *what) { return static_cast<uint16_t>(Get(2, what)); }
    uint32_t U32(const char *what) { return static_cast<uint32_t>(Get(4, what)); }
    int32_t I32(const char *what) { return static_cast<int32_t>(static_cast<uint32_t>(Get(4, what))); }
    double F64(const char *what)
    {
        const uint64_t bits = Get(8, what);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    std::string Str(const char *what)
    {
        const uint32_t n = U32(what);
        // Checked before the string is built, so a damaged length cannot cause a huge allocation
        // or a read past the end.
        Need(n, what);
        std::string s(reinterpret_cast<const char *>(p), n);
        p += n;
        return s;
    }
    // A count of records of at least minSize bytes each that must fit in what remains.
    uint32_t Count(const char *what, size_t minSize)
    {
        const uint32_t n = U32(what);
        // Dividing avoids the overflow that n * minSize could have. With 10 bytes left and records
        // of 4, 10 / 4 allows 2, so a count of 3 fails.
        if (minSize > 0 && n > Remaining() / minSize)
            Fail(what);
        return n;
    }
    [[noreturn]] static void Fail(const char *what)
    {
        throw WorkbookError(std::string("workbook block is damaged (") + what + ")");
    }

private:
    void Need(size_t n, const char *what)
    {
        if (n > Remaining())
            Fail(what);
    }
    uint64_t Get(int n, const char *what)
    {
        Need(static_cast<size_t>(n), what);
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(p[i]) << (8 * i);
        p += n;
        return v;
    }
    const uint8_t *p;
    const uint8_t *end;
};
