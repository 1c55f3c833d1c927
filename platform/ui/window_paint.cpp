// Window painting: the backing image, the invalid region, WM_PAINT and the
// device contexts that draw on the image. Each context draws through an
// image of its own over the backing image's pixels, so that a client
// context kept through a drag and the contexts of WM_PAINT can draw at the
// same time.
#include "paint_dc.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../gdi/painter_backend.h"
#include <QPainter>
#include <QWidget>

// Lets windows draw at any time into a backing image and keeps the region that still has to be
// painted. InvalidateRect collects areas; PaintInvalid moves them into the paint state and sends
// WM_PAINT, whose PaintDC clips to them and has the background erased. Each context shares
// ownership of the pixels it began with, so it can go on drawing after a resize has replaced the
// backing image. When a context on the current image is destroyed, the client widget is asked to
// show the result.
struct WindowSurface {
    std::shared_ptr<QImage> pixels; // keeps the backing buffer alive
    QImage view; // over the buffer's bits
};

namespace {

// Uses constBits because bits() could detach and copy the image, and drawing would then miss the
// shared buffer. The view does not own the pixels, so the caller must keep the image alive.
QImage ViewOf(const std::shared_ptr<QImage> &image)
{
    return QImage(const_cast<uchar *>(image->constBits()), image->width(), image->height(), image->bytesPerLine(),
                  image->format());
}

std::shared_ptr<WindowSurface> MakeSurface(Window *window)
{
    // The surface itself is never null; without a window, a handle or painting its pixels stay
    // empty, and Backend then supplies no backend.
    auto surface = std::make_shared<WindowSurface>();
    if (!window || !window->GetSafeHwnd() || !window->State().paints)
        return surface;
    EnsureBacking(window);
    surface->pixels = window->State().backing;
    if (surface->pixels)
        surface->view = ViewOf(surface->pixels);
    return surface;
}

QRect ClientRect(const Window *window)
{
    return QRect(QPoint(0, 0), ClientSize(window));
}

} // namespace

// --- The backing image

void EnsureBacking(Window *window)
{
    WindowState &state = window->State();
    if (!state.paints)
        return;
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    const QSize size = ClientSize(window).expandedTo(QSize(1, 1));
    if (state.backing && state.backing->size() == size)
        return;
    auto image = std::make_shared<QImage>(size, QImage::Format_RGB32);
    image->fill(ToQColor(state.background));
    // After a resize the old picture is kept at the top left over the background colour; a first
    // image is marked wholly invalid instead.
    if (state.backing) {
        QPainter painter(image.get());
        painter.drawImage(0, 0, *state.backing);
    } else {
        state.invalid = QRegion(QRect(QPoint(0, 0), size));
        state.eraseNeeded = true;
    }
    state.backing = std::move(image);
}

void PaintInvalid(Window *window)
{
    WindowState &state = window->State();
    if (!state.paints || state.inPaint)
        return;
    EnsureBacking(window);
    const QRegion region = state.invalid & ClientRect(window);
    // Cleared before WM_PAINT, so whatever a handler invalidates while painting is kept for the
    // next round.
    state.invalid = QRegion();
    if (region.isEmpty())
        return;
    state.inPaint = true;
    state.paintRegion = region;
    state.paintErase = state.eraseNeeded;
    state.eraseNeeded = false;
    const HWND handle = window->GetSafeHwnd();
    window->SendMessage(WM_PAINT);
    // The handler may have destroyed the window, and state with it.
    if (!IsWindow(handle))
        return;
    state.inPaint = false;
    state.paintRegion = QRegion();
    state.paintErase = false;
}

void ShowBacking(Window *window, const QRegion &region)
{
    if (QWidget *client = window->ClientWidget())
        client->update(region);
}

// --- Device contexts

WindowDC::WindowDC(Window *window) : WindowDC(window, MakeSurface(window)) {}

// Backend reads windowSurface, so the holder base has to be constructed before DeviceContext.
WindowDC::WindowDC(Window *window, std::shared_ptr<WindowSurface> surface)
    : WindowSurfaceHolder{std::move(surface)}, DeviceContext(Backend(windowSurface), ScreenCaps(), false),
      handle(window ? window->GetSafeHwnd() : nullptr)
{
    if (Window *w = Window::FromHandle(handle)) {
        ++w->State().liveDCs;
        SetSmoothing(w->State().smoothDrawing);
    }
}

WindowDC::~WindowDC()
{
    // The context may outlive its window, so the window is found by handle and not by a stored
    // pointer.
    if (Window *w = Window::FromHandle(handle)) {
        --w->State().liveDCs;
        // Pixels that a resize has since replaced are no longer on show, so there is nothing to
        // update for them.
        if (windowSurface->pixels && windowSurface->pixels == w->State().backing)
            ShowBacking(w, ClientRect(w));
    }
}

std::shared_ptr<PaintBackend> WindowDC::Backend(const std::shared_ptr<WindowSurface> &surface)
{
    return surface->pixels ? PaintBackend::OnImage(&surface->view) : nullptr;
}

PaintDC::PaintDC(Window *window) : WindowDC(window)
{
    paint.hdc = this;
    if (!window || !window->GetSafeHwnd())
        return;
    WindowState &state = window->State();
    if (!state.inPaint) { // outside WM_PAINT: paint what is invalid now
        state.paintRegion = state.invalid & ClientRect(window);
        state.paintErase = state.eraseNeeded;
        state.invalid = QRegion();
        state.eraseNeeded = false;
    }
    const QRect box = state.paintRegion.boundingRect();
    paint.rcPaint = box.isEmpty() ? RECT{} : ToRECT(box);
    // The clip is set before the erase message, which keeps the background fill inside the area
    // being painted.
    IntersectClipRect(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
    const bool erase = state.paintErase;
    // Cleared before sending, so a second context during the same WM_PAINT does not erase what has
    // been drawn.
    state.paintErase = false;
    if (!state.inPaint)
        state.paintRegion = QRegion();
    // The cast to DeviceContext matters: with several bases its address may differ from this, and
    // the receiver casts wParam straight back to DeviceContext. fErase is true when the handler
    // returned 0.
    paint.fErase = erase ? !window->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<DeviceContext *>(this)))
                         : FALSE;
}

// --- Window calls

void Window::Invalidate(BOOL erase)
{
    InvalidateRect(nullptr, erase);
}

void Window::InvalidateRect(const RECT *rect, BOOL erase)
{
    if (!state->client)
        return;
    const QRect area = rect ? ToQRect(*rect) & ClientRect(this) : ClientRect(this);
    if (state->paints) {
        state->invalid |= area;
        // A call without erase does not take back an earlier request; the flag stays until the
        // next paint.
        if (erase)
            state->eraseNeeded = true;
    }
    state->client->update(area);
}

void Window::ValidateRect(const RECT *rect)
{
    if (rect)
        state->invalid -= ToQRect(*rect);
    else
        state->invalid = QRegion();
}

BOOL Window::GetUpdateRect(RECT *rect, BOOL)
{
    // One box round all invalid parts: 10 by 10 squares at 0,0 and 50,50 give a box of 60 by 60.
    const QRect box = (state->invalid & ClientRect(this)).boundingRect();
    if (rect)
        *rect = box.isEmpty() ? RECT{} : ToRECT(box);
    return !box.isEmpty();
}

void Window::UpdateWindow()
{
    if (!state->paints)
        return;
    // Saved first, because PaintInvalid empties the invalid region.
    const QRegion region = state->invalid & ClientRect(this);
    PaintInvalid(this);
    if (state->handle && !region.isEmpty())
        ShowBacking(this, region);
}

BOOL Window::RedrawWindow(const RECT *rect, UINT flags)
{
    if (flags & RDW_INVALIDATE)
        InvalidateRect(rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    if (flags & RDW_ALLCHILDREN)
        for (Window *child : GetChildren())
            child->RedrawWindow(nullptr, flags);
    return TRUE;
}

void Window::ScrollWindow(int dx, int dy, const RECT *scrollRect, const RECT *clipRect)
{
    if (!state->client)
        return;
    const QRect client = ClientRect(this);
    const QRect area = scrollRect ? ToQRect(*scrollRect) & client : client;
    const QRect clip = clipRect ? ToQRect(*clipRect) & client : client;
    if (state->paints && state->backing) {
        // Source and target overlap in the same buffer, so the pixels are copied out before they
        // are drawn at the new place.
        const QImage moved = state->backing->copy(area);
        QImage view = ViewOf(state->backing);
        QPainter painter(&view);
        painter.setClipRect(area & clip);
        painter.drawImage(area.topLeft() + QPoint(dx, dy), moved);
        painter.end();
        const QRegion inside = state->invalid & area;
        // What the shifted area no longer covers: a 100 by 100 area moved by dy -10 leaves rows 90
        // to 99 exposed.
        const QRegion exposed = QRegion(area & clip) - QRegion(area.translated(dx, dy) & clip);
        // Invalid parts inside the area travel with the pixels, those outside stay, and the
        // exposed strip is added.
        state->invalid = (state->invalid - area) | (inside.translated(dx, dy) & area) | exposed;
        if (!exposed.isEmpty())
            state->eraseNeeded = true;
    }
    // Children move along only when the whole client area is scrolled.
    if (!scrollRect)
        for (Window *child : GetChildren())
            if (QWidget *w = child->Widget())
                w->move(w->pos() + QPoint(dx, dy));
    state->client->update(area);
}

void Window::SetSmoothDrawing(BOOL smooth)
{
    state->smoothDrawing = smooth != FALSE;
}

BOOL Window::GetSmoothDrawing() const
{
    return state->smoothDrawing;
}

DeviceContext *Window::GetDC()
{
    // The caller owns the context and gives it back through ReleaseDC, whose delete also triggers
    // the update on screen.
    return new ClientDC(this);
}

int Window::ReleaseDC(DeviceContext *dc)
{
    auto *windowDC = dynamic_cast<WindowDC *>(dc);
    if (!windowDC)
        return 0;
    delete windowDC;
    return 1;
}

DeviceContext *Window::BeginPaint(PAINTSTRUCT *paint)
{
    auto *dc = new PaintDC(this);
    // The copy carries hdc, the context's own address, by which EndPaint finds and deletes it.
    if (paint)
        *paint = dc->paint;
    return dc;
}

void Window::EndPaint(const PAINTSTRUCT *paint)
{
    if (paint)
        delete dynamic_cast<PaintDC *>(paint->hdc);
}

BOOL InvalidateRect(HWND window, const RECT *rect, BOOL erase)
{
    // The result only tells whether the handle belongs to a window.
    Window *w = Window::FromHandle(window);
    if (w)
        w->InvalidateRect(rect, erase);
    return w != nullptr;
}

BOOL UpdateWindow(HWND window)
{
    Window *w = Window::FromHandle(window);
    if (w)
        w->UpdateWindow();
    return w != nullptr;
}
