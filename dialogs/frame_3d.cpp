/*
 * Builds raised and sunken edges from one-pixel filled strips: each edge is two nested Draw3dRect
 * rings, the rectangle shrunk by one pixel between them. Which system colours go to the top left
 * and which to the bottom right makes the shape look raised or pressed.
 */
#include "frame_3d.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/system_metrics.h"
#include "platform/win_math.h"

void Draw3dRect(DeviceContext &dc, const RECT &r, COLORREF topLeft, COLORREF bottomRight)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The top and left strips stop one pixel short, leaving the shared corners to the second
    // colour. For a 10 x 6 rectangle the top is 9 wide, the left 5 high, the right 6 high and the
    // bottom 10 wide.
    dc.FillSolidRect(r.left, r.top, width - 1, 1, topLeft);
    dc.FillSolidRect(r.left, r.top, 1, height - 1, topLeft);
    dc.FillSolidRect(r.right - 1, r.top, 1, height, bottomRight);
    dc.FillSolidRect(r.left, r.bottom - 1, width, 1, bottomRight);
}

void DrawButtonFrame(DeviceContext &dc, const RECT &rect, bool pushed)
{
    RECT r = rect;
    dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    if (pushed) {
        Draw3dRect(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        InflateRect(&r, -1, -1);
        Draw3dRect(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
        return;
    }
    Draw3dRect(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    InflateRect(&r, -1, -1);
    Draw3dRect(dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawSunkenSwatch(DeviceContext &dc, const RECT &rect, COLORREF color)
{
    RECT r = rect;
    Draw3dRect(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    InflateRect(&r, -1, -1);
    Draw3dRect(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
    dc.FillSolidRect(&r, color);
}
