/*
 * Decodes the embedded image files: the bytes found for a type and id become a toolkit image, and
 * the bitmap loader passes that image on to a Bitmap, flattened first if it has an alpha channel.
 */
#include "bitmap_resource.h"
#include "resource_images.h"
#include "resources.h"
#include "../gdi/bitmap.h"
#include "../gdi/qt_device.h"
#include <QPainter>

QImage LoadResourceImage(UINT type, UINT id)
{
    const auto bytes = FindResourceData(type, id);
    if (bytes.empty())
        return QImage();
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

BOOL LoadBitmap(Bitmap *bitmap, UINT id)
{
    if (!bitmap)
        return FALSE;
    QImage image = LoadResourceImage(RT_BITMAP, id);
    if (image.isNull())
        return FALSE;
    if (image.hasAlphaChannel()) { // transparent parts show the window colour, as a bitmap has no alpha
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // The temporary painter ends with this statement, so painting is finished before opaque is
        // assigned.
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    SetBitmapImage(*bitmap, image);
    return TRUE;
}
