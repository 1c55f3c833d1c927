// The open modeless tool windows keyed by their TOOL_ID, one window per
// key. The list does not own the windows: each removes itself when its
// window is destroyed. The application keeps the program's list and makes
// it current, so that the tool windows reach it from below.
#pragma once
#include "platform/ui/ui_types.h"
#include <cstdint>
#include <functional>
#include <vector>

class Window;

class TOOL_WINDOW_LIST {
public:
    TOOL_WINDOW_LIST() = default;
    ~TOOL_WINDOW_LIST();
    TOOL_WINDOW_LIST(const TOOL_WINDOW_LIST &) = delete;
    TOOL_WINDOW_LIST &operator=(const TOOL_WINDOW_LIST &) = delete;

    static TOOL_WINDOW_LIST *Current();
    void MakeCurrent();

    Window *Find(int32_t key) const; // the first window with the key, or null
    void Add(Window *window, int32_t key); // a null window is ignored; keys are not tested
    void Remove(Window *window);
    // Sends the message to every listed window that still exists.
    void Broadcast(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void ShowAll(int command) const;
    int GetCount() const { return static_cast<int>(nodes.size()); }

private:
    struct NODE {
        Window *window;
        int32_t key;
    };
    std::vector<NODE> nodes;
};
