/*
 * Keeps the open tool windows with their keys and publishes one list through a file-wide pointer,
 * which stays null until MakeCurrent is called. Windows are held by plain pointer, so each must be
 * removed before its object goes.
 */
#include "tool_window_list.h"
#include "platform/ui/window.h"
#include <algorithm>

namespace {

TOOL_WINDOW_LIST *g_current = nullptr;

} // namespace

TOOL_WINDOW_LIST::~TOOL_WINDOW_LIST()
{
    // Destroying a list that is not the current one must leave the pointer alone.
    if (g_current == this)
        g_current = nullptr;
}

TOOL_WINDOW_LIST *TOOL_WINDOW_LIST::Current()
{
    return g_current;
}

void TOOL_WINDOW_LIST::MakeCurrent()
{
    g_current = this;
}

Window *TOOL_WINDOW_LIST::Find(int32_t key) const
{
    for (const NODE &node : nodes)
        if (node.key == key)
            return node.window;
    return nullptr;
}

void TOOL_WINDOW_LIST::Add(Window *window, int32_t key)
{
    if (window)
        nodes.push_back({window, key});
}

void TOOL_WINDOW_LIST::Remove(Window *window)
{
    if (!window)
        return;
    const auto found = std::find_if(nodes.begin(), nodes.end(), [window](const NODE &n) { return n.window == window; });
    // Only the first entry for the window goes; a window added twice would stay listed once.
    if (found != nodes.end())
        nodes.erase(found);
}

// A window may close itself while it handles the message: the handles are
// taken first and each is asked again.
void TOOL_WINDOW_LIST::Broadcast(UINT message, WPARAM wParam, LPARAM lParam) const
{
    std::vector<HWND> handles;
    for (const NODE &node : nodes)
        handles.push_back(node.window->GetSafeHwnd());
    for (HWND handle : handles)
        if (IsWindow(handle))
            ::SendMessage(handle, message, wParam, lParam);
}

void TOOL_WINDOW_LIST::ShowAll(int command) const
{
    // Handles are copied first, as in Broadcast, because a window that closes during the loop
    // would change the nodes being walked.
    std::vector<HWND> handles;
    for (const NODE &node : nodes)
        handles.push_back(node.window->GetSafeHwnd());
    for (HWND handle : handles)
        if (IsWindow(handle))
            ::ShowWindow(handle, command);
}
