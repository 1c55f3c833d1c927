// The state of the keyboard and mouse as of the message being handled, as
// GetKeyState reports it: a negative value while a key or button is down.
#pragma once
#include "ui_types.h"

SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);

// --- Layer internals
// Records the state of the modifiers and buttons an input event carried.
void NoteModifierState(bool shift, bool control, bool alt);
void NoteButtonState(bool left, bool right, bool middle);
void NoteKey(UINT virtualKey, bool down);
// For tests that drive windows by messages: makes a key or button read as down.
void SetKeyStateForTest(int virtualKey, bool down);
// The MK_ flags of the current state.
UINT CurrentKeyFlags();
// The window that received the last mouse message.
void NoteMouseWindow(HWND window);
HWND MouseWindow();
