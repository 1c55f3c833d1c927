/*
 * Wraps one drawing target and hands out the painter for it, beginning its own on the first
 * Painter() call and reusing that one until End() drops it. A painter passed in by a caller is
 * used in place of an own one and gets its state back in the destructor. The image pointer is set
 * only where the pixels can be addressed in device coordinates. The functions at the end measure
 * the screen or a paint device for the capabilities a context reports.
 */
#include "painter_backend.h"
#include "bitmap_data.h"
#include "stock_objects.h"
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QScreen>
#include <cmath>

std::shared_ptr<PaintBackend> PaintBackend::OnImage(QImage *image)
{
    std::shared_ptr<PaintBackend> backend(new PaintBackend);
    backend->image = image;
    backend->device = image;
    return backend;
}

std::shared_ptr<PaintBackend> PaintBackend::OnDevice(QPaintDevice *device)
{
    std::shared_ptr<PaintBackend> backend(new PaintBackend);
    backend->device = device;
    return backend;
}

std::shared_ptr<PaintBackend> PaintBackend::OnPainter(QPainter *painter)
{
    std::shared_ptr<PaintBackend> backend(new PaintBackend);
    backend->borrowed = painter;
    backend->device = painter->device();
    // Paired with restore() in the destructor, so clips, pens and other state set while drawing do
    // not leak to the painter's owner.
    painter->save();
    if (painter->hasClipping())
        backend->baseClip = painter->clipRegion();
    // Under a shift or scale, painter coordinates would no longer name image pixels, so image
    // stays null then and only device is set.
    if (backend->device && backend->device->devType() == QInternal::Image && painter->transform().isIdentity())
        backend->image = static_cast<QImage *>(backend->device);
    return backend;
}

std::shared_ptr<PaintBackend> PaintBackend::OnBitmap(std::shared_ptr<BitmapData> pixels)
{
    std::shared_ptr<PaintBackend> backend(new PaintBackend);
    backend->SetBitmap(std::move(pixels));
    return backend;
}

PaintBackend::~PaintBackend()
{
    End();
    if (borrowed)
        borrowed->restore();
}

void PaintBackend::End()
{
    if (own && own->isActive())
        own->end();
    own.reset();
    // A new painter starts without the context's clip; a stale owner here would make that clip
    // look already applied.
    clipOwner = nullptr;
}

void PaintBackend::SetBitmap(std::shared_ptr<BitmapData> pixels)
{
    // Must come before the assignment, which may free the pixels the painter is still active on.
    End();
    bitmap = std::move(pixels);
    // The shared 1 by 1 default bitmap is never drawn on.
    const bool drawable = bitmap && bitmap != DefaultBitmap()->Data();
    image = drawable ? &bitmap->image : nullptr;
    device = image;
}

QPainter *PaintBackend::Painter()
{
    // A borrowed painter that its owner has ended yields null; no own painter is begun instead.
    if (borrowed)
        return borrowed->isActive() ? borrowed : nullptr;
    if (own)
        return own.get();
    if (!device)
        return nullptr;
    auto painter = std::make_unique<QPainter>();
    // own stays empty when begin() fails, so the next call tries again.
    if (!painter->begin(device))
        return nullptr;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    own = std::move(painter);
    return own.get();
}

QImage *PaintBackend::Image() const
{
    return image;
}

bool PaintBackend::IsVector()
{
    // Asking may begin the painter; with nothing to draw on the answer is false.
    QPainter *painter = Painter();
    return painter && painter->paintEngine() && painter->paintEngine()->type() != QPaintEngine::Raster;
}

QRect PaintBackend::Bounds() const
{
    if (!device)
        return QRect();
    return QRect(0, 0, device->width(), device->height());
}

bool DeviceContext::VectorSurface() const
{
    return surface && surface->IsVector();
}

DeviceCaps ScreenCaps()
{
    DeviceCaps caps;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return caps;
    caps.pixelsX = screen->geometry().width();
    caps.pixelsY = screen->geometry().height();
    caps.millimetresX = static_cast<int>(std::lround(screen->physicalSize().width()));
    caps.millimetresY = static_cast<int>(std::lround(screen->physicalSize().height()));
    return caps;
}

DeviceCaps PaintDeviceCaps(QPaintDevice *device, bool printing)
{
    if (!printing)
        return ScreenCaps();
    DeviceCaps caps;
    caps.pixelsX = device->width();
    caps.pixelsY = device->height();
    caps.millimetresX = device->widthMM();
    caps.millimetresY = device->heightMM();
    caps.dpiX = device->logicalDpiX();
    caps.dpiY = device->logicalDpiY();
    caps.technology = DT_RASPRINTER;
    caps.physicalWidth = caps.pixelsX;
    caps.physicalHeight = caps.pixelsY;
    // A device without a page layout keeps the defaults above: the physical page equals the pixel
    // size. Otherwise the offsets are the margins, so a paint area starting 100 pixels into the
    // page gives offsetX 100.
    if (auto *paged = dynamic_cast<QPagedPaintDevice *>(device)) {
        const QPageLayout layout = paged->pageLayout();
        const QRect full = layout.fullRectPixels(caps.dpiX);
        const QRect paint = layout.paintRectPixels(caps.dpiX);
        caps.physicalWidth = full.width();
        caps.physicalHeight = full.height();
        caps.offsetX = paint.left() - full.left();
        caps.offsetY = paint.top() - full.top();
    }
    return caps;
}
