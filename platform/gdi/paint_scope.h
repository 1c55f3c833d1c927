// One drawing call's use of a context's surface: the painter set up with the
// context's clip, pen, brush and background, in device pixels. Raster
// operations other than copying must combine each pixel once, but Qt draws
// a figure's fill and outline over each other; so on image surfaces the call
// draws on a transparent layer, and each pixel it covered is then combined
// once with the surface. Calls that cover each pixel once anyway skip the
// layer and use Qt's raster operations. Drawing layer only.
#pragma once
#include "device_context.h"
#include <QImage>
#include <QPainter>
#include <QPainterPath>

class PaintBackend;

class PaintScope {
public:
    // bounds: the device pixels the call may touch (null: the whole surface).
    // rop: the raster operation, by default the context's ROP2.
    // singleCoverage: the call paints no pixel twice.
    PaintScope(const DeviceContext &dc, const QRect &bounds, int rop, bool singleCoverage = false);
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
    // The device pixels this call can change: the surface within the clip.
    QRect Reach() const;
    // True when lines go through pixel_line.h: a one-pixel pen on pixels.
    bool PixelLines() const;
    // Outlines with the context's pen.
    void StrokeLines(const QPolygon &points, bool closed);
    // True when this call draws its lines and figures anti-aliased: a
    // smoothing context copying onto pixels, with a solid pen or none.
    bool Smooth() const;
    // A figure drawn anti-aliased: the brush inside the path, the pen along
    // it. Device coordinates name pixels, so under a pen of odd width the
    // path runs through their centres, where the exact outline runs.
    void DrawSmooth(const QPainterPath &path);

private:
    void Begin(const QRect &bounds, bool singleCoverage);
    bool BeginLayer(const QRect &bounds);
    void ApplyClip(QPainter *target);
    void ApplyAttributes();
    void ApplyLayer();
    void StrokeSmooth(const QPolygon &points, bool closed);
    QPointF PixelCentres() const;

    const DeviceContext &dc;
    PaintBackend *backend = nullptr;
    QPainter *painter = nullptr;
    QImage layer;
    QPainter layerPainter;
    QPoint layerOrigin;
    int rop;
    bool vector = false;
};
