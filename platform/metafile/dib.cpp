// Bitmap information header, 40 bytes: size, width, height, planes (2),
// bit count (2), compression, image size, x and y resolution, colours used,
// colours important. The 12-byte core form has 16-bit width and height,
// planes and bit count; the 108 and 124-byte forms extend the 40-byte one.
#include "dib.h"
#include "metafile_records.h"
#include <algorithm>

namespace {

// Both header families end up in this one form. The masks keep their 8-8-8 defaults unless the
// compression is BI_BITFIELDS.
struct DibHeader {
    uint32_t size = 0;
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
};

// Leaves the reader at the colour table. It must start at offset 0, because the seek past a longer
// header counts from the reader's start.
bool ReadHeader(ByteReader &in, DibHeader &h)
{
    h.size = in.U32();
    if (h.size == 12) {
        h.width = in.U16();
        h.height = in.I16();
        in.U16();
        h.bitCount = in.U16();
        return in.Ok();
    }
    if (h.size < 40)
        return false;
    h.width = in.I32();
    h.height = in.I32();
    in.U16();
    h.bitCount = in.U16();
    h.compression = in.U32();
    // Passes over the image size and both resolutions; the size needed is worked out from the
    // dimensions later.
    in.Skip(12);
    h.colorsUsed = in.U32();
    in.Skip(4);
    // The masks follow the 40-byte form and sit at the same place inside the longer ones.
    if (h.compression == BI_BITFIELDS)
        for (uint32_t &m : h.masks)
            m = in.U32();
    // In a 108-byte header the masks end at byte 52, so the rest has to be passed over; after a
    // 40-byte one the reader already stands at the table.
    if (h.size > 40)
        in.Seek(h.size);
    return in.Ok();
}

// A table that is read always has 2^bitCount entries, so no pixel value can index past it.
std::vector<QRgb> ReadColours(ByteReader &in, const DibHeader &h, unsigned usage)
{
    std::vector<QRgb> table;
    if (h.bitCount > 8)
        return table;
    const uint32_t max = 1u << h.bitCount;
    // Zero means a full table, and a larger count than the depth can address is cut to it.
    const uint32_t count = h.colorsUsed == 0 || h.colorsUsed > max ? max : h.colorsUsed;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
        // Entries are 16-bit here: index 5 of a 16-colour table becomes 5 * 255 / 15 = 85.
        if (usage == DIB_PAL_COLORS) {
            // Indices into a logical palette this layer does not keep: a grey ramp stands in.
            const int grey = static_cast<int>(in.U16() * 255 / std::max<uint32_t>(1, max - 1)) & 0xFF;
            table.push_back(qRgb(grey, grey, grey));
            continue;
        }
        const uint8_t b = in.U8(), g = in.U8(), r = in.U8();
        // Entries after a core header have three bytes, the others a fourth unused one.
        if (h.size != 12)
            in.U8();
        table.push_back(qRgb(r, g, b));
    }
    // Entries the file leaves out become black.
    table.resize(max, qRgb(0, 0, 0));
    return table;
}

int MaskShift(uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales the masked field to 0..255: with mask 0x7C00 the field's maximum is 31, so a field of 16
// gives 16 * 255 / 31 = 131.
int MaskValue(uint32_t pixel, uint32_t mask)
{
    if (!mask)
        return 0;
    const uint32_t bits = mask >> MaskShift(mask);
    return static_cast<int>(((pixel & mask) >> MaskShift(mask)) * 255 / bits);
}

QRgb Pixel(const uint8_t *row, int x, const DibHeader &h, const std::vector<QRgb> &table)
{
    switch (h.bitCount) {
    // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
    case 1: return table[(row[x / 8] >> (7 - x % 8)) & 1];
    // Even columns sit in the high half of the byte.
    case 4: return table[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
    case 8: return table[row[x]];
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 16: {
        const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        if (h.compression == BI_BITFIELDS)
            return qRgb(MaskValue(v, h.masks[0]), MaskValue(v, h.masks[1]), MaskValue(v, h.masks[2]));
        // Without masks, 16-bit pixels are 5-5-5 and the top bit is ignored.
        return qRgb(MaskValue(v, 0x7C00), MaskValue(v, 0x03E0), MaskValue(v, 0x001F));
    }
    default: {
        const uint32_t v = row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) | (uint32_t(row[4 * x + 3]) << 24);
        if (h.compression == BI_BITFIELDS)
            return qRgb(MaskValue(v, h.masks[0]), MaskValue(v, h.masks[1]), MaskValue(v, h.masks[2]));
        return qRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    }
}

QImage DecodeRows(const DibHeader &h, const std::vector<QRgb> &table, ByteReader bits)
{
    // A negative height marks rows stored top first. It is widened before negation, since the
    // lowest 32-bit value has no positive counterpart.
    const int64_t width = h.width, height = h.height < 0 ? -int64_t(h.height) : h.height;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
    const int64_t stride = (width * h.bitCount + 31) / 32 * 4;
    // Settles before anything is allocated that each row lies within the bits, so the loop below
    // needs no checks of its own.
    if (width <= 0 || height <= 0 || width * height > MAX_DIB_PIXELS || stride * height > int64_t(bits.Size()))
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t *row = bits.Data() + y * stride;
        // Bottom-up data: with height 3, stored row 0 becomes image row 2.
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(h.height < 0 ? y : height - 1 - y)));
        for (int x = 0; x < width; ++x)
            out[x] = Pixel(row, x, h, table);
    }
    return image;
}

} // namespace

QImage DecodeDib(ByteReader info, ByteReader bits, unsigned usage)
{
    DibHeader h;
    if (!ReadHeader(info, h))
        return {};
    // Here the bits are a complete JPEG or PNG stream, so its own dimensions count, not the
    // header's, and the pixel limit is applied after decoding.
    if (h.compression == BI_JPEG || h.compression == BI_PNG) {
        QImage image = QImage::fromData(bits.Data(), static_cast<int>(std::min<size_t>(bits.Size(), INT32_MAX)));
        const bool sane = !image.isNull() && int64_t(image.width()) * image.height() <= MAX_DIB_PIXELS;
        return sane ? image.convertToFormat(QImage::Format_RGB32) : QImage();
    }
    const bool supported = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16 ||
                           h.bitCount == 24 || h.bitCount == 32;
    // Run-length compression is refused, as are masks below 16 bits a pixel; both give a null
    // image.
    const bool plain = h.compression == BI_RGB || (h.compression == BI_BITFIELDS && h.bitCount >= 16);
    if (!supported || !plain)
        return {};
    const std::vector<QRgb> table = ReadColours(info, h, usage);
    if (!info.Ok())
        return {};
    return DecodeRows(h, table, bits);
}

QImage DecodePackedDib(ByteReader packed, unsigned usage)
{
    // A copy reads through header and colours just to find where the pixels begin: a 40-byte
    // header with a full 8-bit table ends at 40 + 256 * 4 = 1064. DecodeDib then reads both parts
    // afresh.
    ByteReader probe = packed;
    DibHeader h;
    if (!ReadHeader(probe, h))
        return {};
    (void)ReadColours(probe, h, usage);
    if (!probe.Ok())
        return {};
    const size_t infoSize = probe.Position();
    return DecodeDib(packed.Range(0, infoSize), packed.Range(infoSize, packed.Size() - infoSize), usage);
}

// Writes a 40-byte header and uncompressed 24-bit rows, bottom row first, so no colour table is
// needed and alpha is dropped.
EncodedDib EncodeDib(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int stride = (width * 24 + 31) / 32 * 4;
    ByteWriter info;
    info.U32(40);
    info.I32(width);
    info.I32(height);
    info.U16(1);
    info.U16(24);
    info.U32(BI_RGB);
    info.U32(static_cast<uint32_t>(stride * height));
    info.I32(3780); // 96 dpi in pixels per metre
    info.I32(3780);
    info.U32(0);
    info.U32(0);
    // Zero-filled, so the padding at the end of each row needs no separate write.
    EncodedDib dib{std::move(info.Bytes()), std::vector<uint8_t>(size_t(stride) * height, 0)};
    for (int y = 0; y < height; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(height - 1 - y));
        uint8_t *row = dib.bits.data() + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uint8_t>(qBlue(in[x]));
            row[3 * x + 1] = static_cast<uint8_t>(qGreen(in[x]));
            row[3 * x + 2] = static_cast<uint8_t>(qRed(in[x]));
        }
    }
    return dib;
}
