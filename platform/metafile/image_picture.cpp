/*
 * Decodes an image file into a 32-bit bitmap, selects that into a memory context and records a
 * single blit from it, so the metafile carries the pixels itself and no longer needs the image
 * file.
 */
#include "image_picture.h"
#include "dib.h"
#include "enh_metafile_dc.h"
#include "../gdi/bitmap.h"
#include "../gdi/device_context.h"
#include <QImage>
#include <QImageReader>
#include <QString>

HENHMETAFILE ImageFileToEnhMetaFile(const char *path)
{
    if (!path)
        return nullptr;
    QImageReader reader(QString::fromLocal8Bit(path));
    const QSize size = reader.size();
    // The size is checked before any pixel is decoded.
    if (!size.isValid() || size.isEmpty() || int64_t(size.width()) * size.height() > MAX_DIB_PIXELS)
        return nullptr;
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    image = image.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    // Copied row by row because QImage may lay its scan lines out with its own stride, while rows
    // is packed at width * 4 bytes.
    for (int y = 0; y < height; ++y)
        std::copy_n(image.constScanLine(y), size_t(width) * 4, rows.data() + size_t(y) * width * 4);
    Bitmap bitmap;
    if (!bitmap.CreateBitmap(width, height, 1, 32, rows.data()))
        return nullptr;
    DeviceContext memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return nullptr;
    Bitmap *old = memory.SelectObject(&bitmap);
    EnhMetaFileDC recorder;
    // The recorder takes the pixels during this call, so the bitmap can be deselected before
    // Close.
    recorder.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return recorder.Close();
}
