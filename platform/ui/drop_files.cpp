/*
 * Keeps the set of drop handles that are still alive and answers queries about them.
 * DeliverDroppedFiles registers a new drop and sends WM_DROPFILES, and the handler queries the
 * handle and may free it with DragFinish. The queries look a handle up in the set before they read
 * through it.
 */
#include "drop_files.h"
#include "window.h"
#include <cstring>
#include <unordered_set>

struct DropTag {
    std::vector<std::string> files;
    POINT point;
    bool inClient = true;
};

namespace {

std::unordered_set<const DropTag *> &LiveDrops()
{
    static std::unordered_set<const DropTag *> live;
    return live;
}

bool IsLive(HDROP drop)
{
    return drop && LiveDrops().count(drop) > 0;
}

} // namespace

UINT DragQueryFile(HDROP drop, UINT index, char *buffer, UINT bufferMax)
{
    if (!IsLive(drop))
        return 0;
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    const std::string &name = drop->files[index];
    if (!buffer || bufferMax == 0)
        return static_cast<UINT>(name.size());
    // One byte is kept for the terminator: a name of 9 bytes with bufferMax 5 gives 4 bytes and a
    // zero.
    const size_t copied = std::min(name.size(), static_cast<size_t>(bufferMax - 1));
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT *point)
{
    if (!IsLive(drop) || !point)
        return FALSE;
    *point = drop->point;
    return drop->inClient;
}

void DragFinish(HDROP drop)
{
    if (!IsLive(drop))
        return;
    LiveDrops().erase(drop);
    delete drop;
}

void DragAcceptFiles(HWND window, BOOL accept)
{
    if (Window *w = Window::FromHandle(window))
        w->DragAcceptFiles(accept);
}

void DeliverDroppedFiles(Window *window, std::vector<std::string> files, POINT point)
{
    auto *drop = new DropTag{std::move(files), point, true};
    LiveDrops().insert(drop);
    window->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
    // Does nothing when the handler already called DragFinish, as the handle has then left the
    // set.
    DragFinish(drop);
}
