/*
 * Shows a picture in a pop-up window, lets the mouse drag it, and closes it when its time is up.
 * Open records the tick count that OnAppIdle measures against, so the closing depends on idle
 * calls still arriving. The button handlers and the move handler share the press time, the press
 * point and the moving flag.
 */
#include "splash_window.h"
#include "resources/dorvin/resource_ids.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/cursors.h"
#include "platform/ui/input_state.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_class.h"

namespace {

constexpr DWORD DRAG_DELAY_MS = 100;

} // namespace

KV_BEGIN_MESSAGE_MAP(SPLASH_WINDOW, Window)
    MapWm<WM_PAINT>(&SPLASH_WINDOW::OnPaint),
    MapWm<WM_LBUTTONDOWN>(&SPLASH_WINDOW::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&SPLASH_WINDOW::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&SPLASH_WINDOW::OnLButtonUp),
KV_END_MESSAGE_MAP()

void SPLASH_WINDOW::Open()
{
    if (IsWindow(GetSafeHwnd()))
        return;
    Bitmap bitmap;
    if (!LoadBitmap(&bitmap, IDB_SPLASH))
        return;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    const char *className = RegisterWindowClass(CS_GLOBALCLASS);
    const RECT rect{0, 0, info.bmWidth, info.bmHeight};
    if (!CreateEx(WS_EX_TOPMOST, className, "", WS_POPUP | WS_DLGFRAME, rect, nullptr, 0))
        return;
    CenterWindow();
    ShowWindow(SW_SHOW);
    // Paints at once, without waiting for the message loop.
    UpdateWindow();
    shownTime = GetTickCount();
}

void SPLASH_WINDOW::Close()
{
    if (IsWindow(GetSafeHwnd()))
        SendMessage(WM_CLOSE);
}

BOOL SPLASH_WINDOW::OnAppIdle(BOOL more, Window *mainWindow, DWORD shownMs)
{
    if (!IsWindow(GetSafeHwnd()))
        return more;
    // TRUE keeps the idle calls coming until the time is up. The unsigned difference stays right
    // when the tick count wraps.
    if (GetTickCount() - shownTime <= shownMs)
        return TRUE;
    SendMessage(WM_CLOSE);
    if (mainWindow)
        mainWindow->UpdateWindow();
    return more;
}

void SPLASH_WINDOW::OnPaint()
{
    // Made before the early returns, because a window whose painting is never begun keeps
    // receiving WM_PAINT.
    PaintDC dc(this);
    Bitmap bitmap;
    if (!LoadBitmap(&bitmap, IDB_SPLASH))
        return;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    DeviceContext memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    Bitmap *old = memory.SelectObject(&bitmap);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory context before either of them is destroyed.
    memory.SelectObject(old);
}

void SPLASH_WINDOW::OnLButtonDown(UINT, POINT point)
{
    Default();
    pressTime = GetTickCount();
    pressX = point.x;
    pressY = point.y;
}

void SPLASH_WINDOW::OnMouseMove(UINT flags, POINT point)
{
    if (moving) {
        RECT rect;
        GetWindowRect(&rect);
        // The point is relative to the window, which moves along, so its distance from the press
        // point is the step still to go: pressed at x 10 and now at 14, the window moves 4 right.
        MoveWindow(rect.left + point.x - pressX, rect.top + point.y - pressY, rect.right - rect.left,
                   rect.bottom - rect.top, TRUE);
    }
    // The first move that qualifies only sets the flag; the window follows from the next one.
    if ((flags & MK_LBUTTON) && (GetTickCount() - pressTime >= DRAG_DELAY_MS || moving)) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
        moving = 1;
    }
    Default();
}

void SPLASH_WINDOW::OnLButtonUp(UINT, POINT)
{
    if (moving)
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    moving = 0;
    Default();
}
