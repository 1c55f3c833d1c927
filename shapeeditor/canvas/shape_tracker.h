// The state of a drag or a draw tool on the shape canvas, and the geometry
// the tools turn the mouse's points into. All points are shape points in
// editor units (six to a design unit).
#pragma once
#include "shapes/point_chain.h"
#include "platform/win_types.h"

enum TRACKER_MODE { TRACK_IDLE = 0, TRACK_DRAG = 1, TRACK_TOOL = 2 };

// The grip value of a press inside an object (a move).
constexpr int GRIP_INSIDE = 10000;
// Vertices closer than this (|dx| + |dy|) to the previous one are left out.
constexpr int VERTEX_DISTANCE = 9;
// Rectangles are at least this wide and high.
constexpr int MIN_RECT_SIZE = 10;

class SHAPE_TRACKER {
public:
    // The tool becomes id and the mode TRACK_TOOL; the Select Cursor command
    // (32781) ends any tool instead. The canvas adds what a tool does to the
    // shape's text-area order.
    void ChooseTool(UINT id);
    // Back to no tool and no points.
    void Idle();
    bool InToolMode() const { return mode == TRACK_TOOL; }
    // Tools that collect vertices one by one and finish on a double click.
    bool IsMultiClickTool() const;
    // Tools that draw a vertex list (line, polyline, arc, polygon, text area).
    bool IsPointTool() const;
    // Tools that drag a rectangle (rectangle, rounded rectangle, ellipse, picture).
    bool IsRectTool() const;

    // Adds the point as a vertex when it lies VERTEX_DISTANCE or more from
    // the last vertex; an accepted vertex becomes the anchor.
    bool AddVertex(POINT p);
    void AddVertex(LONG x, LONG y) { AddVertex(POINT{x, y}); }
    POINT LastVertex() const;

    // Snapping to the grid of 6, truncating toward zero.
    static LONG Snap(LONG c) { return c / 6 * 6; }
    static POINT Snap(POINT p) { return {Snap(p.x), Snap(p.y)}; }
    // The rectangle a rectangle tool makes from a to b: normalised, at
    // least MIN_RECT_SIZE wide and high (grown to the right and down).
    static RECT ToolRect(POINT a, POINT b);
    // A dragged rectangle at its end: normalised, and a side below
    // MIN_RECT_SIZE widened by the shortfall on both ends.
    static RECT DraggedRect(RECT r);
    // The two control points of the S-shaped arc from a to e, snapped.
    static void ArcControlPoints(POINT a, POINT e, POINT *c1, POINT *c2);

    int mode = TRACK_IDLE;
    UINT tool = 0;
    RECT rubber{};    // the rectangle shown while drawn or dragged
    RECT working{};   // the rectangle of the current drag step
    int shown = 0;    // 1 once a dragged rectangle's feedback was drawn
    POINT_CHAIN points;
    POINT anchor{};
    POINT last{};
};
