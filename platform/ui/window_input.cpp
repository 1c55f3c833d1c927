// Window: timers, mouse capture, keyboard focus, activation, dropped files.
#include "window_state.h"
#include "system_metrics.h"
#include <QApplication>
#include <QTimer>

namespace {

// Keeps track of which window has the mouse capture and which the focus, runs timers and passes
// activation on to the toolkit. Capture and focus are stored as handles and looked up at each use,
// so a destroyed window simply reads as none. Both are updated before the windows concerned are
// told, so a handler that asks already sees the new state. The calls on handles at the end look up
// the window and forward to its method.
HWND captureHandle = nullptr;
HWND focusHandle = nullptr;

} // namespace

// Moves the focus as Windows does: WM_KILLFOCUS to the window losing it
// (wParam the new one), WM_SETFOCUS to the window getting it (wParam the old one).
void ChangeFocus(Window *newFocus)
{
    const HWND oldHandle = focusHandle;
    const HWND newHandle = newFocus ? newFocus->GetSafeHwnd() : nullptr;
    if (oldHandle == newHandle)
        return;
    // Set before either message, which also makes a repeated call for the same window return at
    // once.
    focusHandle = newHandle;
    if (Window *old = Window::FromHandle(oldHandle))
        old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(newHandle));
    // Looked up only now, because the WM_KILLFOCUS handler may have destroyed the window about to
    // get the focus.
    if (Window *now = Window::FromHandle(newHandle))
        now->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldHandle));
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT elapse, TimerProc proc)
{
    if (!state->handle)
        return 0;
    // An id already in use finds its old timer, which is then restarted with the new interval and
    // callback instead of running twice.
    QTimer *&timer = state->timers[id];
    if (!timer)
        timer = new QTimer;
    timer->disconnect();
    // The toolkit takes a signed interval, so 0xFFFFFFFF is cut to 0x7FFFFFFF rather than turning
    // negative.
    timer->setInterval(static_cast<int>(std::min<UINT>(elapse, 0x7FFFFFFF)));
    const HWND handle = state->handle;
    // Captures the handle, not the window, so a tick after the window's end finds nothing to call.
    // A given proc takes the place of WM_TIMER.
    QObject::connect(timer, &QTimer::timeout, [handle, id, proc]() {
        Window *window = FromHandle(handle);
        if (!window)
            return;
        if (proc)
            proc(handle, WM_TIMER, id, GetTickCount());
        else
            window->SendMessage(WM_TIMER, id, 0);
    });
    timer->start();
    return id ? id : 1;
}

BOOL Window::KillTimer(UINT_PTR id)
{
    const auto found = state->timers.find(id);
    if (found == state->timers.end())
        return FALSE;
    found->second->stop();
    // Deletion is deferred because this may be called from the timer's own tick.
    found->second->deleteLater();
    state->timers.erase(found);
    return TRUE;
}

Window *Window::SetCapture()
{
    Window *previous = GetCapture();
    captureHandle = state->handle;
    // An invisible client does not grab the mouse, but the capture is recorded all the same.
    if (state->client && state->client->isVisible())
        state->client->grabMouse();
    if (previous && previous != this)
        previous->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(state->handle));
    return previous;
}

Window *Window::GetCapture()
{
    return FromHandle(captureHandle);
}

BOOL ReleaseCapture()
{
    Window *previous = Window::GetCapture();
    captureHandle = nullptr;
    if (!previous)
        return FALSE;
    // The grab is released only if this client still holds it; another widget may have taken it
    // since.
    if (QWidget *client = previous->ClientWidget(); client && QWidget::mouseGrabber() == client)
        client->releaseMouse();
    previous->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

Window *Window::SetFocus()
{
    Window *previous = GetFocus();
    if (!state->client)
        return previous;
    state->client->setFocus(Qt::OtherFocusReason);
    // The toolkit gives the focus only within the active window; the
    // program's idea of the focus follows the call regardless.
    if (focusHandle != state->handle)
        ChangeFocus(this);
    return previous;
}

Window *Window::GetFocus()
{
    return FromHandle(focusHandle);
}

Window *Window::SetActiveWindow()
{
    Window *previous = GetActiveWindow();
    if (state->widget) {
        state->widget->window()->raise();
        state->widget->window()->activateWindow();
    }
    return previous;
}

Window *Window::GetActiveWindow()
{
    // The toolkit's active widget may have no window of its own, so the nearest one above it is
    // returned, or null if there is none.
    return WindowAtOrAbove(QApplication::activeWindow());
}

BOOL Window::SetForegroundWindow()
{
    SetActiveWindow();
    return TRUE;
}

void Window::DragAcceptFiles(BOOL accept)
{
    ModifyStyleEx(accept ? 0 : WS_EX_ACCEPTFILES, accept ? WS_EX_ACCEPTFILES : 0);
}

HWND SetFocus(HWND window)
{
    Window *w = Window::FromHandle(window);
    // An unknown handle leaves the focus where it is and returns null.
    Window *previous = w ? w->SetFocus() : nullptr;
    return previous ? previous->GetSafeHwnd() : nullptr;
}

HWND GetFocus()
{
    Window *w = Window::GetFocus();
    return w ? w->GetSafeHwnd() : nullptr;
}

HWND SetCapture(HWND window)
{
    Window *w = Window::FromHandle(window);
    Window *previous = w ? w->SetCapture() : nullptr;
    return previous ? previous->GetSafeHwnd() : nullptr;
}

HWND GetCapture()
{
    Window *w = Window::GetCapture();
    return w ? w->GetSafeHwnd() : nullptr;
}
