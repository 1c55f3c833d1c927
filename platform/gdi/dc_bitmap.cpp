// Device context: BitBlt and StretchBlt between contexts, with the source
// and the pattern raster operations.
#include "device_context.h"
#include "blit_crop.h"
#include "gdi_to_qt.h"
#include "paint_scope.h"
#include "painter_backend.h"
#include <algorithm>
#include <cstdint>

namespace {

// Splits the raster operations in two: these five read source pixels and go through BlitSource,
// the rest are fills in Blit. An operation added here also needs a case in SourceMode, or it draws
// as a plain copy.
bool UsesSource(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY;
}

QPainter::CompositionMode SourceMode(DWORD rop)
{
    switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
    }
}

// Stops a 64-bit sum at the int limits instead of letting it wrap: 2147483647 + 10 stays
// 2147483647.
int Clamped(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A rectangle given by two corners, possibly reversed, and whether it is.
struct Corners {
    QRect rect;
    bool flipX, flipY;
};

Corners MakeCorners(POINT a, POINT b)
{
    // The far corner is exclusive but QRect counts both corners in, hence the -1. Corners (10, 0)
    // and (4, 5) give columns 4 to 9 and rows 0 to 4 with flipX set; corners that share an x or y
    // give an empty rectangle.
    return {QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1)),
            b.x < a.x, b.y < a.y};
}

} // namespace

// Equal logical sizes can still scale, since each context maps its own rectangle to device units.
BOOL DeviceContext::BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                           DWORD rop)
{
    return Blit(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL DeviceContext::StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                               int sourceWidth, int sourceHeight, DWORD rop)
{
    return Blit(x, y, width, height, source, xSource, ySource, sourceWidth, sourceHeight, rop);
}

BOOL DeviceContext::Blit(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, DWORD rop)
{
    BLIT_RECTS blit{x, y, width, height, xSource, ySource, sourceWidth, sourceHeight};
    RECT sourceBox{};
    // The crop changes blit in place, so everything below must read blit and not the parameters. A
    // null source skips it and fails later in BlitSource.
    if (UsesSource(rop) && source && source->GetSurfaceBox(&sourceBox) && !CropBlitToSource(blit, sourceBox))
        return TRUE; // no source pixel lies in the source rectangle
    // Both corners are mapped, rather than an origin and a size, so that a negative extent or a
    // reversed axis shows up as a flip.
    const Corners dest = MakeCorners(ToDevice(Clamped(blit.x), Clamped(blit.y)),
                                     ToDevice(Clamped(blit.x + blit.width), Clamped(blit.y + blit.height)));
    if (UsesSource(rop))
        return BlitSource(ToRECT(dest.rect), dest.flipX, dest.flipY, source, Clamped(blit.xSource),
                          Clamped(blit.ySource), Clamped(blit.sourceWidth), Clamped(blit.sourceHeight), rop);
    if (rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT)
        return FALSE;
    // R2_NOT inverts the destination whatever the brush colour; the other fills replace it,
    // regardless of the context's own drawing mode.
    PaintScope scope(*this, dest.rect, rop == DSTINVERT ? R2_NOT : R2_COPYPEN);
    if (!scope || dest.rect.isEmpty())
        return TRUE;
    const QBrush brush = rop == PATCOPY ? RealiseBrush(state.brush.value)
                                        : QBrush(rop == WHITENESS ? Qt::white : Qt::black);
    scope->fillRect(dest.rect, brush);
    return TRUE;
}

// Takes the destination in device units, already mapped by Blit, but the source rectangle in the
// source context's logical units.
BOOL DeviceContext::BlitSource(const RECT &destRect, bool flipX, bool flipY, DeviceContext *source, int xSource,
                               int ySource, int sourceWidth, int sourceHeight, DWORD rop)
{
    const QRect dest = ToQRect(destRect);
    const QImage *image = source && source->surface ? source->surface->Image() : nullptr;
    if (!image)
        return FALSE;
    const Corners from = MakeCorners(source->ToDevice(xSource, ySource),
                                     source->ToDevice(Clamped(int64_t{xSource} + sourceWidth),
                                                      Clamped(int64_t{ySource} + sourceHeight)));
    if (dest.isEmpty() || from.rect.isEmpty())
        return TRUE;
    // A copy, so that a context can blit from its own surface.
    QImage pixels = image->copy(from.rect);
    // Two reversals on the same axis cancel out, so the pixels are mirrored only where source and
    // destination run in different directions.
    if (flipX != from.flipX || flipY != from.flipY)
        pixels = pixels.mirrored(flipX != from.flipX, flipY != from.flipY);
    PaintScope scope(*this, dest, R2_COPYPEN);
    if (!scope)
        return TRUE;
    // On a vector surface the mode is left alone, so every source operation draws there as a plain
    // image.
    if (!scope.Vector())
        scope->setCompositionMode(SourceMode(rop));
    scope->drawImage(QRectF(dest), pixels, QRectF(pixels.rect()));
    return TRUE;
}
