// The splash window: the start-up picture (bitmap 2054) in a topmost pop-up
// that the user may drag after holding the left button for 100 ms. The
// application closes it from idle processing once 2500 ms have passed.
#pragma once
#include "platform/ui/window.h"

class SPLASH_WINDOW : public Window {
public:
    void Open();  // shows the picture centred on the screen, once
    void Close();
    // The application's idle processing with the splash open: asks for more
    // idle calls until its time is up, then closes it and repaints the main
    // window. `more` is what the rest of the idle processing answered.
    BOOL OnAppIdle(BOOL more, Window *mainWindow, DWORD shownMs);

    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);

    int32_t moving = 0;    // the window follows the mouse
    DWORD pressTime = 0;   // tick count of the last left-button press
    int32_t pressX = 0;    // client coordinates of that press
    int32_t pressY = 0;
    DWORD shownTime = 0;   // tick count when it was shown

protected:
    KV_DECLARE_MESSAGE_MAP()
};
