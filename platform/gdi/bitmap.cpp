/*
 * Builds, fills, describes and drops the pixels behind a bitmap. Both create calls check the
 * request, have MakePixels build a complete black image and store it in data as their last step,
 * so a failed call leaves the earlier pixels in place. Pixels are held as 32-bit colour whatever
 * depth was asked for; bitsPixel remembers that depth for GetBitmap.
 */
#include "bitmap.h"
#include "bitmap_data.h"

namespace {

// Refuses sizes whose pixels would not fit in a sane allocation.
bool AcceptableSize(int width, int height)
{
    // The limit is 134,217,728 pixels, 512 MiB at four bytes each; the product is taken in 64 bits
    // so that two large ints cannot overflow it.
    constexpr long long maxPixels = 1LL << 27;
    return width > 0 && height > 0 && static_cast<long long>(width) * height <= maxPixels;
}

std::shared_ptr<BitmapData> MakePixels(int width, int height, int bitsPixel)
{
    auto pixels = std::make_shared<BitmapData>();
    pixels->image = QImage(width, height, QImage::Format_RGB32);
    if (pixels->image.isNull())
        return nullptr;
    pixels->image.fill(0xFF000000u);
    pixels->bitsPixel = bitsPixel;
    return pixels;
}

int RowBytes(int width, int bitsPixel)
{
    // Monochrome rows are padded to 16 bits: width 17 gives (17 + 15) / 16 * 2 = 4 bytes.
    return bitsPixel == 1 ? (width + 15) / 16 * 2 : width * 4;
}

// The highest bit of a byte is its leftmost pixel: x = 10 tests mask 0x20 of byte 1.
void CopyMonochrome(QImage &image, const BYTE *bits)
{
    const int rowBytes = RowBytes(image.width(), 1);
    for (int y = 0; y < image.height(); ++y) {
        const BYTE *row = bits + static_cast<size_t>(y) * rowBytes;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
    }
}

// The fourth byte of each pixel is skipped; qRgb makes the result opaque.
void CopyColour(QImage &image, const BYTE *bits)
{
    for (int y = 0; y < image.height(); ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        const BYTE *row = bits + static_cast<size_t>(y) * image.width() * 4;
        for (int x = 0; x < image.width(); ++x, row += 4)
            out[x] = qRgb(row[2], row[1], row[0]);
    }
}

} // namespace

Bitmap::Bitmap() = default;
Bitmap::~Bitmap() = default;

BOOL Bitmap::CreateCompatibleBitmap(DeviceContext *, int width, int height)
{
    // One zero side is enough: 0 by 50 also becomes 1 by 1, while negative sizes are refused
    // below.
    if (width == 0 || height == 0)
        width = height = 1;
    if (!AcceptableSize(width, height))
        return FALSE;
    auto pixels = MakePixels(width, height, 32);
    if (!pixels)
        return FALSE;
    data = std::move(pixels);
    return TRUE;
}

BOOL Bitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) || !AcceptableSize(width, height))
        return FALSE;
    auto pixels = MakePixels(width, height, static_cast<int>(bitsPerPixel));
    if (!pixels)
        return FALSE;
    if (bits && bitsPerPixel == 1)
        CopyMonochrome(pixels->image, static_cast<const BYTE *>(bits));
    else if (bits)
        CopyColour(pixels->image, static_cast<const BYTE *>(bits));
    data = std::move(pixels);
    return TRUE;
}

int Bitmap::GetBitmap(BITMAP *info) const
{
    if (!data || !info)
        return 0;
    *info = BITMAP();
    info->bmWidth = data->image.width();
    info->bmHeight = data->image.height();
    info->bmWidthBytes = RowBytes(info->bmWidth, data->bitsPixel);
    info->bmBitsPixel = static_cast<WORD>(data->bitsPixel);
    return static_cast<int>(sizeof(BITMAP));
}

BOOL Bitmap::DeleteObject()
{
    if (!data)
        return FALSE;
    data.reset();
    return TRUE;
}
