// Cursors: the system's by IDC_ number, the program's cursor resources, and
// the framework's tracker cursors. Handles live as long as the program.
#pragma once
#include "ui_types.h"
#include "window_styles.h"

// A null instance loads a system cursor (IDC_ARROW, ...); any other loads a
// cursor resource of the program, or one of the framework's tracker cursors
// (AFX_IDC_TRACKNWSE, ...). Null when there is no such cursor.
HCURSOR LoadCursor(HINSTANCE instance, UINT id);
// Shows the cursor over the window that has the mouse (the capture window
// while there is one) until the next WM_SETCURSOR; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor); // nothing to do: cursors are shared
BOOL GetCursorPos(POINT *point); // screen coordinates
BOOL SetCursorPos(int x, int y);
// The toolkit cannot confine the pointer; the rectangle is kept for
// GetClipCursor only.
BOOL ClipCursor(const RECT *rect);
BOOL GetClipCursor(RECT *rect);

// The hourglass while an object of this class lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    void Restore(); // shows the hourglass again after a message box
};
