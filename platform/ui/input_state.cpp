/*
 * Keeps one up or down bit for each of 256 virtual keys, mouse buttons included, and answers key
 * queries from them. The Note calls write the bits, and GetKeyState and CurrentKeyFlags read them,
 * so an answer is only as fresh as the last Note call. The window noted for the mouse is kept
 * beside them.
 */
#include "input_state.h"
#include "window_messages.h"
#include <bitset>

namespace {

std::bitset<256> &Down()
{
    static std::bitset<256> down;
    return down;
}

HWND mouseWindow = nullptr;

void Set(UINT key, bool down)
{
    // The bitset's index operator does not check its range.
    if (key < 256)
        Down()[key] = down;
}

} // namespace

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey >= 256)
        return 0;
    // Left and right variants read the common key, the one NoteModifierState writes.
    if (virtualKey == static_cast<int>(VK_LSHIFT) || virtualKey == static_cast<int>(VK_RSHIFT))
        virtualKey = VK_SHIFT;
    if (virtualKey == static_cast<int>(VK_LCONTROL) || virtualKey == static_cast<int>(VK_RCONTROL))
        virtualKey = VK_CONTROL;
    if (virtualKey == static_cast<int>(VK_LMENU) || virtualKey == static_cast<int>(VK_RMENU))
        virtualKey = VK_MENU;
    // As a SHORT, 0x8000 is -32768, hence negative.
    return Down()[static_cast<size_t>(virtualKey)] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey)
{
    return GetKeyState(virtualKey);
}

void NoteModifierState(bool shift, bool control, bool alt)
{
    Set(VK_SHIFT, shift);
    Set(VK_CONTROL, control);
    Set(VK_MENU, alt);
}

void NoteButtonState(bool left, bool right, bool middle)
{
    Set(VK_LBUTTON, left);
    Set(VK_RBUTTON, right);
    Set(VK_MBUTTON, middle);
}

void NoteKey(UINT virtualKey, bool down)
{
    Set(virtualKey, down);
}

void SetKeyStateForTest(int virtualKey, bool down)
{
    if (virtualKey >= 0)
        Set(static_cast<UINT>(virtualKey), down);
}

UINT CurrentKeyFlags()
{
    UINT flags = 0;
    if (Down()[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (Down()[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (Down()[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (Down()[VK_SHIFT]) flags |= MK_SHIFT;
    if (Down()[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

void NoteMouseWindow(HWND window)
{
    mouseWindow = window;
}

HWND MouseWindow()
{
    return mouseWindow;
}
