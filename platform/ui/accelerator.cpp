/*
 * Turns key messages into WM_COMMAND by searching a table of entries. Tables read from the
 * resources are parsed once and owned by the map in Loaded, while those from
 * CreateAcceleratorTable belong to the caller until DestroyAcceleratorTable, which tells the two
 * apart by looking for the pointer in that map.
 */
#include "accelerator.h"
#include "input_state.h"
#include "resource_reader.h"
#include "resources.h"
#include "window.h"
#include <map>
#include <memory>

namespace {

std::map<UINT, std::unique_ptr<AcceleratorTable>> &Loaded()
{
    static std::map<UINT, std::unique_ptr<AcceleratorTable>> loaded;
    return loaded;
}

bool Down(UINT key)
{
    return GetKeyState(static_cast<int>(key)) < 0;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE, UINT id)
{
    if (const auto found = Loaded().find(id); found != Loaded().end())
        return found->second.get();
    const auto bytes = FindResourceData(RT_ACCELERATOR, id);
    if (bytes.empty())
        return nullptr;
    ResourceReader in(bytes);
    const uint16_t count = in.U16();
    // An entry takes 5 bytes (flags 1, key 2, command 2), so a count of 3 needs 15 bytes left. A
    // count the data cannot hold is refused before the loop.
    if (!in.ok || count > in.Remaining() / 5)
        return nullptr;
    auto table = std::make_unique<AcceleratorTable>();
    for (uint16_t i = 0; i < count; ++i) {
        ACCEL entry;
        entry.fVirt = in.U8();
        entry.key = in.U16();
        entry.cmd = in.U16();
        table->entries.push_back(entry);
    }
    if (!in.ok)
        return nullptr;
    return (Loaded()[id] = std::move(table)).get();
}

HACCEL CreateAcceleratorTable(const ACCEL *entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    auto *table = new AcceleratorTable;
    table->entries.assign(entries, entries + count);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    for (const auto &[id, loaded] : Loaded())
        if (loaded.get() == table)
            return FALSE; // tables from the resources stay
    delete table;
    return table != nullptr;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG *msg)
{
    if (!table || !msg || !IsWindow(window))
        return 0;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL), alt = Down(VK_MENU);
    for (const ACCEL &entry : table->entries) {
        const bool virtualKey = entry.fVirt & FVIRTKEY;
        if (virtualKey != keyDown || entry.key != msg->wParam)
            continue;
        // Character entries skip this test because Shift and Ctrl have already shaped the
        // character; Alt is compared for both kinds.
        if (virtualKey && (shift != static_cast<bool>(entry.fVirt & FSHIFT) ||
                           control != static_cast<bool>(entry.fVirt & FCONTROL)))
            continue;
        if (alt != static_cast<bool>(entry.fVirt & FALT))
            continue;
        SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        // The first match ends the search, and the message counts as used whatever the window made
        // of the command.
        return 1;
    }
    return 0;
}
