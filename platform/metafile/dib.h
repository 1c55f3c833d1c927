// Device-independent bitmaps as metafile records carry them: a bitmap
// information header with its colour table, and the pixel rows, bottom-up
// unless the height is negative. Platform-internal: includes Qt.
#pragma once
#include "byte_io.h"
#include <QImage>
#include <cstdint>
#include <vector>

// The 40-byte information header and 24-bit rows, bottom-up.
struct EncodedDib {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
};
EncodedDib EncodeDib(const QImage &image);

// Null image when the header is damaged, the rows do not fit in bits, the
// bitmap is larger than the decoder allows, or its form is not supported
// (run-length compressed rows). usage: DIB_RGB_COLORS or DIB_PAL_COLORS.
QImage DecodeDib(ByteReader info, ByteReader bits, unsigned usage);
// The same for a DIB whose rows follow its colour table in one block.
QImage DecodePackedDib(ByteReader packed, unsigned usage);

// Bitmaps with more pixels than this are not decoded.
constexpr int64_t MAX_DIB_PIXELS = int64_t(1) << 26;
