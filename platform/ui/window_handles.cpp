// Window handles and the widget-to-window map. A handle is a number handed
// out once and never again, so a message sent to the handle of a destroyed
// window finds nothing, however many windows come after it.
#include "window_state.h"
#include <unordered_map>

namespace {

constexpr uintptr_t FIRST_HANDLE = 0x10000;
constexpr uintptr_t HANDLE_STEP = 2;

uintptr_t nextHandle = FIRST_HANDLE;

std::unordered_map<uintptr_t, Window *> &Handles()
{
    static std::unordered_map<uintptr_t, Window *> handles;
    return handles;
}

std::unordered_map<const QObject *, Window *> &Widgets()
{
    static std::unordered_map<const QObject *, Window *> widgets;
    return widgets;
}

} // namespace

HWND AllocateHandle(Window *window)
{
    const uintptr_t value = nextHandle;
    nextHandle += HANDLE_STEP;
    Handles()[value] = window;
    return reinterpret_cast<HWND>(value);
}

void ReleaseHandle(HWND handle)
{
    Handles().erase(reinterpret_cast<uintptr_t>(handle));
}

void RebindHandle(HWND handle, Window *window)
{
    const auto found = Handles().find(reinterpret_cast<uintptr_t>(handle));
    if (found != Handles().end())
        found->second = window;
}

Window *Window::FromHandle(HWND window)
{
    const auto found = Handles().find(reinterpret_cast<uintptr_t>(window));
    return found == Handles().end() ? nullptr : found->second;
}

BOOL IsWindow(HWND window)
{
    return Window::FromHandle(window) != nullptr;
}

Window *WindowFromWidget(const QObject *widget)
{
    const auto found = Widgets().find(widget);
    return found == Widgets().end() ? nullptr : found->second;
}

Window *WindowAtOrAbove(const QObject *widget)
{
    for (const QObject *o = widget; o; o = o->parent())
        if (Window *window = WindowFromWidget(o))
            return window;
    return nullptr;
}

void MapWidget(const QObject *widget, Window *window)
{
    Widgets()[widget] = window;
}

void UnmapWidget(const QObject *widget)
{
    Widgets().erase(widget);
}

void UnmapWindow(const Window *window)
{
    std::erase_if(Widgets(), [window](const auto &entry) { return entry.second == window; });
}
