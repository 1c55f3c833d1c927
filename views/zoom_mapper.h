// The canvas's zoom and scroll mapping: canvas units (96 per inch) to the
// view's scrolled device units by a zoom percentage, the extents of the
// screen mapping, the scroll sizes of the diagram area, and keeping the
// window's centre (or the current box) in view when the zoom or the window
// size changes. Nothing here stops at 16 bits: every part of the largest
// diagram can be scrolled to at every zoom.
#pragma once
#include "platform/win_types.h"

class DIAGRAM_BASE_VIEW;

class ZOOM_MAPPER {
public:
    static constexpr int MAX_ZOOM = 200;

    explicit ZOOM_MAPPER(DIAGRAM_BASE_VIEW *owner) : view(owner) {}

    // zoom x value / 100, rounded half up (toward zero after adding a half,
    // so -1.7 gives -1).
    int ToDevice(int canvasValue) const { return ToDeviceAt(canvasValue, zoom); }
    // value x 100 / zoom, rounded the same way.
    int ToCanvas(int deviceValue) const { return ToCanvasAt(deviceValue, zoom); }
    static int ToDeviceAt(int canvasValue, int percent);
    static int ToCanvasAt(int deviceValue, int percent);
    void PointToDevice(POINT &pt) const;
    void PointToCanvas(POINT &pt) const;
    void RectToDevice(RECT &rect) const;
    void RectToCanvas(RECT &rect) const;

    // The screen mapping: window and viewport extents in the ratio 100 to
    // the zoom, reduced. The ratio is exact, so that drawing lands where
    // the conversions above put it however far from the origin (extents
    // taken from the page grid and rounded to whole units drew the far end
    // of a large diagram pixels away from where it scrolls and is hit).
    SIZE GetWindowExtent() const;
    SIZE GetViewportExtent() const;
    // The scroll view's total size: the area scrolled over, in device units,
    // plus one. That area is the page grid, widened to the diagram's extent
    // where the diagram reaches past it (the grid of a very large diagram
    // is cut to a bounded number of pages).
    SIZE GetScrollSize() const;
    void UpdateScrollSizes();
    // Scrolls to the device position; an axis on which the whole diagram
    // fits the window scrolls to 0.
    void ScrollTo(int x, int y);
    // New scroll sizes and position after a zoom or size change: the canvas
    // point at the window's centre stays there, or the current box comes
    // to the centre when asked. A change of zoom keeps the centre of the
    // part of the chart in view instead, when some of it is in view.
    void Rezoom(bool centreOnBox);
    void Refresh();
    void SetZoom(int percent);
    // The largest zoom (1 to 200) at which the whole page grid fits the
    // window; nothing in a window of 20 pixels or less on a side.
    void ZoomToFit();
    POINT GetCenterOnCanvas() const;

    int zoom = 50;          // percent
    int previousZoom = -2;  // the zoom before the last change
    int scrollX = 0;        // the scroll position read last
    int scrollY = 0;
    DIAGRAM_BASE_VIEW *view;

private:
    // Columns x page width by rows x page height, in canvas units.
    SIZE DiagramArea() const;
    // That area, or the diagram's extent on an axis where it is larger.
    SIZE ScrollArea() const;
    // The centre of the chart's part within the visible canvas rectangle,
    // or, when the window would show no box there at the zoom, the box in
    // view nearest it; the window's centre when none of the chart is in view.
    POINT ChartCentreIn(const RECT &visible, POINT windowCentre) const;
    SIZE ClientSize() const;
};
