// What diagram items ask of the canvas view that shows their diagram: its
// zoom, invalidation in window units, and a device context for measuring.
// The canvas view implements it and registers itself with its diagram
// model; a model without a canvas has none, and items then skip the work.
#pragma once
#include "platform/win_types.h"

class DeviceContext;

class CanvasLink {
public:
    virtual ~CanvasLink() = default;

    virtual int GetZoom() const = 0;  // percent
    // Canvas units to window units (canvas x zoom / 100, rounded half up).
    virtual RECT RectToDevice(const RECT &canvasRect) const = 0;
    virtual POINT GetScrollPosition() const = 0; // horizontal and vertical
    virtual void InvalidateRect(const RECT *windowRect, BOOL erase) = 0; // null: the whole window
    virtual void UpdateWindow() = 0;
    virtual DeviceContext *GetDC() = 0;
    virtual void ReleaseDC(DeviceContext *dc) = 0;
    // Posts a private message to the canvas view (a title whose height
    // changed asks for a rebuild this way); a canvas that only answers
    // measurements takes none.
    virtual void PostMessage(UINT, WPARAM, LPARAM) {}
    // Sends a private message to the canvas view (a rebuild tells it that
    // the diagram's extent changed).
    virtual LRESULT SendMessage(UINT, WPARAM, LPARAM) { return 0; }
    // The document's zoom requests: a percentage, or 1 for fit in window;
    // answers the zoom the canvas took.
    virtual int SetZoom(int percent) { return percent; }
    // After a load the canvas takes the zoom stored with the diagram.
    virtual void RestoreZoom() {}
    // The canvas's drawing switch: while off it paints nothing.
    virtual void SetDrawEnabled(bool) {}
};

// The tolerance of line hit tests at a zoom: 3 at 100 % and above, 300 /
// zoom below.
inline int HitTolerance(int zoom)
{
    return zoom >= 100 || zoom <= 0 ? 3 : 300 / zoom;
}
