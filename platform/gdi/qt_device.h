// Device contexts over Qt surfaces, and the Qt side of bitmaps. For the UI
// and the platform layer only: model code sees DeviceContext alone.
#pragma once
#include "device_context.h"
#include <QImage>

class QPainter;
class QPaintDevice;

class SurfaceDC : public DeviceContext {
public:
    // Draws on an image owned elsewhere, such as a window's backing image;
    // the image must outlive the context.
    explicit SurfaceDC(QImage *image);
    // Draws on a paint device with a painter of its own. Printing: a printer
    // or PDF writer, whose page and resolution GetDeviceCaps reports.
    SurfaceDC(QPaintDevice *device, bool printing);
    // Draws with a painter that is already active (a paint event, a print
    // preview); the painter's state is restored when the context goes.
    explicit SurfaceDC(QPainter *painter, bool printing = false);

protected:
    // A printing context reporting these capabilities, with nothing to
    // draw on until DrawOn gives it a device.
    explicit SurfaceDC(const DeviceCaps &caps);
    // Draws with a painter that is already active from now on (null:
    // nothing), reporting caps; the painter's state is restored when the
    // context moves on.
    void DrawWith(QPainter *painter, const DeviceCaps &caps);
};

// What a printer or PDF writer reports through GetDeviceCaps: its page's
// pixels, resolution and printable area.
DeviceCaps PrinterCaps(QPaintDevice *device);

// The pixels of a bitmap, null for an empty one.
QImage *BitmapImage(Bitmap &bitmap);
// Makes the bitmap hold a copy of the image.
void SetBitmapImage(Bitmap &bitmap, const QImage &image);
