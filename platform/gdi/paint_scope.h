// One drawing call's use of a context's surface: the painter set up with the
// context's clip, pen, brush and background, in device pixels. Raster
// operations other than copying are done exactly on image surfaces: the
// call draws on a transparent layer, and each pixel it covered is then
// combined once with the surface. Drawing layer only.
#pragma once
#include "device_context.h"
#include <QImage>
#include <QPainter>

class PaintBackend;

class PaintScope {
public:
    // bounds: the device pixels the call may touch (null: the whole surface).
    // rop: the raster operation, by default the context's ROP2.
    PaintScope(const DeviceContext &dc, const QRect &bounds, int rop);
    PaintScope(const DeviceContext &dc, const QRect &bounds);
    ~PaintScope();
    PaintScope(const PaintScope &) = delete;
    PaintScope &operator=(const PaintScope &) = delete;

    explicit operator bool() const { return painter != nullptr; }
    QPainter *operator->() const { return painter; }
    QPainter &Painter() const { return *painter; }
    // Printers and PDF: no pixel rules.
    bool Vector() const { return vector; }
    // Clips this call further to a device rectangle.
    void ClipTo(const QRect &rect);
    // True when lines go through pixel_line.h: a one-pixel pen on pixels.
    bool PixelLines() const;
    // Outlines with the context's pen.
    void StrokeLines(const QPolygon &points, bool closed);

private:
    void Begin(const QRect &bounds);
    bool BeginLayer(const QRect &bounds);
    void ApplyClip(QPainter *target);
    void ApplyAttributes();
    void ApplyLayer();

    const DeviceContext &dc;
    PaintBackend *backend = nullptr;
    QPainter *painter = nullptr;
    QImage layer;
    QPainter layerPainter;
    QPoint layerOrigin;
    int rop;
    bool vector = false;
};
