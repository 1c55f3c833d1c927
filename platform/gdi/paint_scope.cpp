/*
 * Sets up a painter for one drawing operation of a device context and brings the result onto the
 * surface. Begin hands out either the surface's own painter, for plain copies and mixes Qt can do
 * in place, or a transparent layer whose touched pixels the destructor mixes into the surface
 * image. The surface's painter is shared between contexts, so the backend remembers whose clip it
 * carries, while pen, brush and background are set for each scope. Outlines then take one of three
 * ways: smoothed paths, exact pixel lines or Qt's own stroking.
 */
#include "paint_scope.h"
#include "gdi_to_qt.h"
#include "painter_backend.h"
#include "pixel_line.h"
#include <algorithm>
#include <cmath>

namespace {

// The mixes of the drawing API on 24-bit colours.
uint32_t MixRop2(int rop, uint32_t pen, uint32_t dst)
{
    // The complements also flip the bits above the 24 colour bits, so the caller has to mask the
    // result.
    switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(pen | dst);
    case R2_MASKNOTPEN: return ~pen & dst;
    case R2_NOTCOPYPEN: return ~pen;
    case R2_MASKPENNOT: return pen & ~dst;
    case R2_NOT: return ~dst;
    case R2_XORPEN: return pen ^ dst;
    case R2_NOTMASKPEN: return ~(pen & dst);
    case R2_MASKPEN: return pen & dst;
    case R2_NOTXORPEN: return ~(pen ^ dst);
    case R2_NOP: return dst;
    case R2_MERGENOTPEN: return ~pen | dst;
    case R2_MERGEPENNOT: return pen | ~dst;
    case R2_MERGEPEN: return pen | dst;
    case R2_WHITE: return 0xFFFFFF;
    default: return pen;
    }
}

// Surfaces without accessible pixels get Qt's nearest composition mode.
QPainter::CompositionMode CompositionFor(int rop)
{
    switch (rop) {
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

PaintScope::PaintScope(const DeviceContext &dc, const QRect &bounds, int rop, bool singleCoverage)
    : dc(dc), rop(rop)
{
    Begin(bounds, singleCoverage);
}

PaintScope::PaintScope(const DeviceContext &dc, const QRect &bounds) : PaintScope(dc, bounds, dc.GetROP2()) {}

PaintScope::~PaintScope()
{
    // The layer reaches the surface only here, so nothing drawn through it shows before the scope
    // ends. When BeginLayer found no area, painter was never pointed at the layer and nothing is
    // applied.
    if (painter == &layerPainter)
        ApplyLayer();
}

void PaintScope::Begin(const QRect &bounds, bool singleCoverage)
{
    backend = dc.surface.get();
    if (!backend || rop == R2_NOP)
        return;
    QPainter *target = backend->Painter();
    if (!target)
        return;
    vector = backend->IsVector();
    // Qt has no raster operation for the constant mixes.
    const bool mixesOnce = singleCoverage && rop != R2_BLACK && rop != R2_WHITE;
    // The layer is for mixes on readable pixels where a figure may cover a pixel more than once:
    // an exclusive-or applied twice would cancel itself. With singleCoverage the caller promises
    // one touch per pixel, and Qt's raster operation can work directly on the surface.
    const bool exact = rop != R2_COPYPEN && backend->Image() && !mixesOnce;
    if (exact && !BeginLayer(bounds))
        return;
    if (!exact) {
        painter = target;
        ApplyClip(target);
        painter->setCompositionMode(vector ? QPainter::CompositionMode_SourceOver : CompositionFor(rop));
    }
    ApplyAttributes();
}

bool PaintScope::BeginLayer(const QRect &bounds)
{
    QRegion clip(backend->Image()->rect());
    if (dc.state.clipped)
        clip &= ToQRegion(dc.state.clip);
    if (backend->baseClip)
        clip &= *backend->baseClip;
    // Null bounds stand for everything inside the clip. The clip starts from the image's
    // rectangle, so the layer never extends past the surface and ApplyLayer can index its pixels
    // without further checks.
    const QRect area = bounds.isNull() ? clip.boundingRect() : clip.boundingRect() & bounds;
    if (area.isEmpty())
        return false;
    layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(0);
    layerOrigin = area.topLeft();
    layerPainter.begin(&layer);
    // The shift lets callers keep using device coordinates on the small layer. It has to precede
    // the clip, which Qt reads in the painter's current coordinates.
    layerPainter.translate(-layerOrigin);
    layerPainter.setClipRegion(clip);
    painter = &layerPainter;
    return true;
}

void PaintScope::ApplyClip(QPainter *target)
{
    // Rebuilding a region is needed only when another context used the painter last or this
    // context's clip has changed since.
    if (backend->clipOwner == &dc && backend->clipSerial == dc.state.clipSerial)
        return;
    if (dc.state.clipped) {
        QRegion clip = ToQRegion(dc.state.clip);
        target->setClipRegion(backend->baseClip ? clip & *backend->baseClip : clip);
    } else if (backend->baseClip) {
        target->setClipRegion(*backend->baseClip);
    } else {
        target->setClipping(false);
    }
    backend->clipOwner = &dc;
    backend->clipSerial = dc.state.clipSerial;
}

void PaintScope::ApplyAttributes()
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setPen(RealisePen(dc.state.pen.value, dc.PenDeviceWidth()));
    painter->setBrush(RealiseBrush(dc.state.brush.value));
    painter->setBrushOrigin(0, 0);
    painter->setBackground(QBrush(ToQColor(dc.state.bkColor)));
    painter->setBackgroundMode(dc.state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

void PaintScope::ClipTo(const QRect &rect)
{
    if (!painter)
        return;
    // Intersecting needs an existing clip to narrow; without one the rectangle becomes the clip.
    painter->setClipRect(rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The surface's painter now carries a narrower clip than the context's, so forgetting the
    // owner makes the next scope set it again.
    if (painter != &layerPainter)
        backend->clipOwner = nullptr;
}

QRect PaintScope::Reach() const
{
    if (!painter)
        return {};
    QRect area = painter == &layerPainter ? QRect(layerOrigin, layer.size()) : backend->Bounds();
    if (painter->hasClipping())
        area &= painter->clipBoundingRect().toAlignedRect();
    return area;
}

void PaintScope::ApplyLayer()
{
    // The layer's painter must finish before its pixels are read.
    layerPainter.end();
    QImage &surface = *backend->Image();
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(surface.scanLine(y + layerOrigin.y())) + layerOrigin.x();
        // Alpha 0 marks pixels the figure left alone. Each remaining one is mixed once, however
        // often it was drawn over. White XOR 0xFF0000FF gives 0x00FFFF00; masking and restoring
        // the alpha makes it 0xFFFFFF00.
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(src[x]) != 0)
                dst[x] = 0xFF000000u | (MixRop2(rop, src[x], dst[x]) & 0xFFFFFFu);
    }
}

bool PaintScope::PixelLines() const
{
    return !vector && dc.PenDeviceWidth() == 0 && dc.state.pen.value.lopnStyle != static_cast<UINT>(PS_NULL);
}

void PaintScope::StrokeLines(const QPolygon &points, bool closed)
{
    if (Smooth())
        return StrokeSmooth(points, closed);
    if (!PixelLines()) {
        // drawPolygon would also fill the shape with the selected brush, and only the outline is
        // wanted.
        painter->setBrush(Qt::NoBrush);
        closed ? painter->drawPolygon(points) : painter->drawPolyline(points);
        return;
    }
    const LineInk ink{ToQColor(dc.state.pen.value.lopnColor), dc.state.pen.value.lopnStyle,
                      dc.state.bkMode == OPAQUE, ToQColor(dc.state.bkColor)};
    DrawPixelLine(*painter, points, closed, ink, Reach());
}

bool PaintScope::Smooth() const
{
    if (!painter || painter == &layerPainter || vector || dc.printing || rop != R2_COPYPEN || !dc.smoothing)
        return false;
    const UINT style = dc.state.pen.value.lopnStyle;
    const bool solid = style == static_cast<UINT>(PS_SOLID) || style == static_cast<UINT>(PS_INSIDEFRAME) ||
                       style == static_cast<UINT>(PS_NULL);
    return solid || dc.PenDeviceWidth() > 1; // wider pens draw solid whatever their style
}

// How far the path moves so that a pen of odd width straddles the pixels
// its points name.
QPointF PaintScope::PixelCentres() const
{
    const bool penless = dc.state.pen.value.lopnStyle == static_cast<UINT>(PS_NULL);
    const int width = std::max(1, dc.PenDeviceWidth());
    // A 3-pixel pen on x = 10 is centred at 10.5 and covers 9 to 12, which is pixels 9, 10 and 11.
    // A 2-pixel pen stays at 10 and fills pixels 9 and 10 whole.
    return penless || width % 2 == 0 ? QPointF(0, 0) : QPointF(0.5, 0.5);
}

// The pen's outline is made into a path and filled, so that each pixel is
// covered by its share of the whole outline once: corners and overlaps
// take no second coat. Square ends and mitred corners keep lines along the
// axes on whole pixels, so that a line drawn twice (a paint of part of the
// window draws what meets that part) covers its pixels exactly as once.
void PaintScope::DrawSmooth(const QPainterPath &path)
{
    const QPainterPath centred = path.translated(PixelCentres());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Taken before the painter's pen is put aside for the fill, because its style and colour are
    // still needed for the outline.
    const QPen pen = painter->pen();
    painter->setPen(Qt::NoPen);
    if (painter->brush().style() != Qt::NoBrush)
        painter->drawPath(centred);
    if (pen.style() != Qt::NoPen) {
        QPainterPathStroker stroker;
        stroker.setWidth(std::max(1, dc.PenDeviceWidth()));
        // One-pixel lines had their ends placed by StrokeSmooth, and a square cap would add half a
        // pixel to each again.
        stroker.setCapStyle(dc.PenDeviceWidth() == 0 ? Qt::FlatCap : Qt::SquareCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        painter->fillPath(stroker.createStroke(centred), pen.color());
    }
    painter->restore();
}

// A one-pixel line leaves out its last pixel as the exact one does: its
// ends move back half a pixel along their segments, so that flat caps
// cover the first pixel whole and none of the last.
void PaintScope::StrokeSmooth(const QPolygon &points, bool closed)
{
    QPolygonF line(points);
    // A line from x = 0 to 10 becomes -0.5 to 9.5, and the half-pixel shift in DrawSmooth makes it
    // 0 to 10: pixels 0 to 9 are covered and pixel 10 is left out.
    if (!closed && dc.PenDeviceWidth() == 0 && line.size() >= 2) {
        auto backHalf = [](QPointF &end, const QPointF &from, const QPointF &to) {
            const QPointF d = to - from;
            const double length = std::hypot(d.x(), d.y());
            // Two equal points give no direction, so that end stays where it is and no division by
            // zero occurs.
            if (length > 0)
                end -= d * (0.5 / length);
        };
        const int last = static_cast<int>(line.size()) - 1;
        // Directions come from the untouched integer points, so moving one end of a two-point line
        // cannot affect the other.
        backHalf(line[last], points[last - 1], points[last]);
        backHalf(line[0], points[0], points[1]);
    }
    QPainterPath path;
    path.addPolygon(line);
    if (closed)
        path.closeSubpath();
    painter->save();
    painter->setPen(RealisePen(dc.state.pen.value, dc.PenDeviceWidth())); // a figure's fill may have put it aside
    painter->setBrush(Qt::NoBrush);
    DrawSmooth(path);
    painter->restore();
}
