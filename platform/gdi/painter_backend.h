// The Qt surface behind a device context: an image, a bitmap's pixels, a
// paint device (printer, PDF writer, pixmap) or a painter someone else has
// begun. Drawing layer only.
#pragma once
#include "device_context.h"
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>

class PaintBackend {
public:
    static std::shared_ptr<PaintBackend> OnImage(QImage *image);
    static std::shared_ptr<PaintBackend> OnDevice(QPaintDevice *device);
    static std::shared_ptr<PaintBackend> OnPainter(QPainter *painter);
    static std::shared_ptr<PaintBackend> OnBitmap(std::shared_ptr<BitmapData> pixels);
    ~PaintBackend();

    // Begun on first use; null when there is nothing to draw on.
    QPainter *Painter();
    // The pixels drawn on, when the surface is an image in device coordinates.
    QImage *Image() const;
    // Printers and PDF: figures as paths, no raster operations.
    bool IsVector();
    QRect Bounds() const; // device pixels
    // Memory contexts: draw on other pixels from now on.
    void SetBitmap(std::shared_ptr<BitmapData> pixels);

    // The context whose clip the painter holds, so an unchanged clip is not set again.
    const DeviceContext *clipOwner = nullptr;
    uint64_t clipSerial = 0;
    // A borrowed painter's own clip, kept under the context's clip.
    std::optional<QRegion> baseClip;

private:
    PaintBackend() = default;
    void End();

    QImage *image = nullptr;
    QPaintDevice *device = nullptr;
    QPainter *borrowed = nullptr;
    std::unique_ptr<QPainter> own;
    std::shared_ptr<BitmapData> bitmap;
};

// The capabilities of the screen, which memory and image contexts report.
DeviceCaps ScreenCaps();
// The capabilities of a paint device; printers and PDF writers report their page.
DeviceCaps PaintDeviceCaps(QPaintDevice *device, bool printing);
