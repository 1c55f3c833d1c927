// Device contexts on a window: they draw on the window's backing image,
// which the screen shows. ClientDC draws at any time (drag feedback with
// XOR raster operations included); PaintDC is the one a WM_PAINT handler
// makes, clipped to what is being painted, and it erases the background
// first (WM_ERASEBKGND) when the invalid area asked for it.
#pragma once
#include "../gdi/device_context.h"
#include "ui_types.h"
#include <memory>

class Window;
struct WindowSurface;

// Holds the image the context draws on from before the context is built
// until after it is gone.
struct WindowSurfaceHolder {
    std::shared_ptr<WindowSurface> windowSurface;
};

class WindowDC : private WindowSurfaceHolder, public DeviceContext {
public:
    explicit WindowDC(Window *window);
    ~WindowDC() override;
    HWND GetWindowHandle() const { return handle; }

private:
    WindowDC(Window *window, std::shared_ptr<WindowSurface> surface);
    static std::shared_ptr<PaintBackend> Backend(const std::shared_ptr<WindowSurface> &surface);

    HWND handle;
};

class ClientDC : public WindowDC {
public:
    explicit ClientDC(Window *window) : WindowDC(window) {}
};

class PaintDC : public WindowDC {
public:
    explicit PaintDC(Window *window);
    PAINTSTRUCT paint;
};
