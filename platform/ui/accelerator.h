// Accelerator tables: keys that become commands before a window sees them.
#pragma once
#include "ui_types.h"
#include <vector>

class AcceleratorTable {
public:
    std::vector<ACCEL> entries;
};

// Tables loaded from the resources live as long as the program, as on Windows.
HACCEL LoadAccelerators(HINSTANCE instance, UINT id);
HACCEL CreateAcceleratorTable(const ACCEL *entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);

// When msg is a key-down (or character) message matching an entry, sends
// WM_COMMAND (command, 1) to the window and answers TRUE. The Shift, Ctrl
// and Alt state comes from GetKeyState.
int TranslateAccelerator(HWND window, HACCEL table, const MSG *msg);
