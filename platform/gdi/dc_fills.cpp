// Device context: rectangle fills, inversions, the focus rectangle, single
// pixels and the region fills.
#include "device_context.h"
#include "gdi_to_qt.h"
#include "paint_scope.h"
#include "painter_backend.h"
#include "region.h"

namespace {

// A null QRect adds nothing to a union, so the result covers the listed rectangles alone, and an
// empty list gives back a null rectangle.
QRect BoundingRect(const std::vector<QRect> &rects)
{
    QRect bounds;
    for (const QRect &r : rects)
        bounds |= r;
    return bounds;
}

void FillAll(PaintScope &scope, const std::vector<QRect> &rects, const QBrush &brush)
{
    for (const QRect &r : rects)
        scope->fillRect(r, brush);
}

} // namespace

void DeviceContext::FillRect(const RECT *rect, const Brush *brush)
{
    if (!rect || !brush || !brush->IsValid())
        return;
    const QRect device = ToQRect(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom));
    PaintScope scope(*this, device, R2_COPYPEN);
    if (scope && !device.isEmpty())
        scope->fillRect(device, RealiseBrush(brush->Value()));
}

// A border one logical unit wide, inside the rectangle.
void DeviceContext::FrameRect(const RECT *rect, const Brush *brush)
{
    if (!rect || !brush || !brush->IsValid() || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // The side edges leave out the rows the other two cover: {0, 0, 10, 5} gives rows 0 and 4 in
    // full, and columns 0 and 9 from row 1 to row 3. At a height of one unit the sides come out
    // inverted, and ToDeviceRect sorts them back inside.
    const RECT edges[4] = {{l, t, r, t + 1}, {l, b - 1, r, b}, {l, t + 1, l + 1, b - 1}, {r - 1, t + 1, r, b - 1}};
    std::vector<QRect> device;
    for (const RECT &e : edges)
        device.push_back(ToQRect(ToDeviceRect(e.left, e.top, e.right, e.bottom)));
    PaintScope scope(*this, BoundingRect(device), R2_COPYPEN);
    if (scope)
        FillAll(scope, device, RealiseBrush(brush->Value()));
}

void DeviceContext::InvertRect(const RECT *rect)
{
    if (!rect)
        return;
    const QRect device = ToQRect(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom));
    // R2_NOT inverts what is already there and ignores the source colour, so the black used below
    // has no effect on the result.
    PaintScope scope(*this, device, R2_NOT, true);
    if (scope && !device.isEmpty())
        scope->fillRect(device, Qt::black);
}

// Every other pixel of a one-pixel border, inverted.
void DeviceContext::DrawFocusRect(const RECT *rect)
{
    if (!rect)
        return;
    const QRect d = ToQRect(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom));
    if (d.width() < 1 || d.height() < 1)
        return;
    // A pixel may be listed only once, because a second XOR would undo the first. A 5 by 4
    // rectangle gives two rows of 5 and two columns of 2, with the corners in the rows alone.
    std::vector<QRect> edges{QRect(d.left(), d.top(), d.width(), 1)};
    if (d.height() > 1)
        edges.push_back(QRect(d.left(), d.bottom(), d.width(), 1));
    if (d.height() > 2) {
        edges.push_back(QRect(d.left(), d.top() + 1, 1, d.height() - 2));
        if (d.width() > 1)
            edges.push_back(QRect(d.right(), d.top() + 1, 1, d.height() - 2));
    }
    PaintScope scope(*this, d, R2_XORPEN);
    if (!scope)
        return;
    // In opaque mode the gaps of the pattern would be painted in the background colour and XORed
    // into the pixels too.
    scope->setBackgroundMode(Qt::TransparentMode);
    FillAll(scope, edges, QBrush(Qt::white, Qt::Dense4Pattern));
}

void DeviceContext::FillSolidRect(const RECT *rect, COLORREF color)
{
    // The new background colour stays set afterwards. ExtTextOut, given no characters, only fills
    // the rectangle with it; a null rectangle paints nothing.
    SetBkColor(color);
    ExtTextOut(0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void DeviceContext::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, color);
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color)
{
    const POINT p = ToDevice(x, y);
    const QRect pixel(p.x, p.y, 1, 1);
    PaintScope scope(*this, pixel, R2_COPYPEN);
    if (!scope || !PtVisible(x, y))
        return CLR_INVALID;
    scope->fillRect(pixel, ToQColor(color));
    // The colour asked for comes back, not one read from the surface. Without its top byte it
    // cannot equal CLR_INVALID.
    return color & 0xFFFFFF;
}

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    const QImage *image = surface ? surface->Image() : nullptr;
    const POINT p = ToDevice(x, y);
    // The range test must come before the read, as QImage::pixel gives no meaningful value outside
    // the image.
    if (!image || !image->rect().contains(p.x, p.y) || !PtVisible(x, y))
        return CLR_INVALID;
    return FromQRgb(image->pixel(p.x, p.y));
}

// A region's rectangles in device units.
static std::vector<QRect> DeviceRects(const DeviceContext &dc, const Region *region)
{
    std::vector<QRect> rects;
    for (RECT r : region->Rects()) {
        dc.LPtoDP(&r);
        // A flipped axis swaps the mapped edges, so they are sorted. QRect's second corner is
        // inclusive, hence the 1 taken off: edges 10 and 20 give pixels 10 to 19.
        rects.push_back(QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
                              QPoint(std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1)));
    }
    return rects;
}

BOOL DeviceContext::FillRgn(const Region *region, const Brush *brush)
{
    if (!region || !brush || !brush->IsValid())
        return FALSE;
    const std::vector<QRect> rects = DeviceRects(*this, region);
    PaintScope scope(*this, BoundingRect(rects));
    if (scope)
        FillAll(scope, rects, RealiseBrush(brush->Value()));
    // TRUE says that the arguments were usable; it comes back even when the scope does not open
    // and nothing is drawn.
    return TRUE;
}

BOOL DeviceContext::PaintRgn(const Region *region)
{
    if (!region)
        return FALSE;
    const std::vector<QRect> rects = DeviceRects(*this, region);
    PaintScope scope(*this, BoundingRect(rects));
    // The brush comes from the value stored at selection, so the Brush object itself need not
    // exist any more.
    if (scope)
        FillAll(scope, rects, RealiseBrush(state.brush.value));
    return TRUE;
}

// The region less the region shrunk by the frame's width and height: a
// pixel stays inside when the pixels that far left, right, up and down are
// all in the region.
BOOL DeviceContext::FrameRgn(const Region *region, const Brush *brush, int width, int height)
{
    if (!region || !brush || !brush->IsValid())
        return FALSE;
    std::vector<RECT> deviceRects;
    for (const QRect &r : DeviceRects(*this, region))
        deviceRects.push_back(ToRECT(r));
    const QRegion whole = ToQRegion(deviceRects);
    const int w = std::max(1, WidthToDevice(width)), h = std::max(1, HeightToDevice(height));
    // With w and h of 2, a 10 by 10 square keeps the 6 by 6 in its middle, and the frame is the
    // other 64 pixels. A square 4 pixels wide keeps none and is filled whole.
    const QRegion inner = whole & whole.translated(w, 0) & whole.translated(-w, 0) & whole.translated(0, h) &
                          whole.translated(0, -h);
    const QRegion frame = whole - inner;
    PaintScope scope(*this, frame.boundingRect());
    if (scope)
        for (const QRect &r : frame)
            scope->fillRect(r, RealiseBrush(brush->Value()));
    return TRUE;
}

BOOL DeviceContext::InvertRgn(const Region *region)
{
    if (!region)
        return FALSE;
    const std::vector<QRect> rects = DeviceRects(*this, region);
    PaintScope scope(*this, BoundingRect(rects), R2_NOT, true);
    if (scope)
        FillAll(scope, rects, QBrush(Qt::black));
    return TRUE;
}
