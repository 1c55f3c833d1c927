/*
 * Builds device contexts by choosing the matching PaintBackend for an image, a device or an active
 * painter, together with the capabilities to report, and moves images in and out of bitmaps.
 */
#include "qt_device.h"
#include "bitmap_data.h"
#include "painter_backend.h"
#include <QPainter>

SurfaceDC::SurfaceDC(QImage *image) : DeviceContext(PaintBackend::OnImage(image), ScreenCaps(), false) {}

SurfaceDC::SurfaceDC(QPaintDevice *device, bool printing)
    : DeviceContext(device->devType() == QInternal::Image ? PaintBackend::OnImage(static_cast<QImage *>(device))
                                                          : PaintBackend::OnDevice(device),
                    PaintDeviceCaps(device, printing), printing)
{
}

SurfaceDC::SurfaceDC(QPainter *painter, bool printing)
    : DeviceContext(PaintBackend::OnPainter(painter), PaintDeviceCaps(painter->device(), printing), printing)
{
}

SurfaceDC::SurfaceDC(const DeviceCaps &caps) : DeviceContext(nullptr, caps, true) {}

void SurfaceDC::DrawWith(QPainter *painter, const DeviceCaps &caps)
{
    // Letting go of the old surface first puts its painter's restore() before the new save(); on
    // the same painter the other order would unwind the wrong state.
    SetSurface(nullptr, caps);
    if (painter)
        SetSurface(PaintBackend::OnPainter(painter), caps);
}

DeviceCaps PrinterCaps(QPaintDevice *device)
{
    return PaintDeviceCaps(device, true);
}

QImage *BitmapImage(Bitmap &bitmap)
{
    return bitmap.Data() ? &bitmap.Data()->image : nullptr;
}

void SetBitmapImage(Bitmap &bitmap, const QImage &image)
{
    auto pixels = std::make_shared<BitmapData>();
    // RGB32 has no alpha channel, so transparency in the source image is not kept.
    pixels->image = image.convertToFormat(QImage::Format_RGB32);
    bitmap.Adopt(std::move(pixels));
}
