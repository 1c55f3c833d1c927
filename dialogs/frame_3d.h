// Frames in the system's 3-D colours for the owner-drawn controls of the
// property pages: button faces, sunken colour cells and etched lines.
#pragma once
#include "platform/win_types.h"

class DeviceContext;

// A one-pixel frame: top and left in one colour, right and bottom in the other.
void Draw3dRect(DeviceContext &dc, const RECT &rect, COLORREF topLeft, COLORREF bottomRight);
// A push button's two-pixel frame, sunken while pushed, with the face filled.
void DrawButtonFrame(DeviceContext &dc, const RECT &rect, bool pushed);
// A colour cell: a sunken two-pixel edge around a square of the colour.
void DrawSunkenSwatch(DeviceContext &dc, const RECT &rect, COLORREF color);
