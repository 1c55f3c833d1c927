// What the mouse does on the canvas while a button is held or a tool is
// chosen: the selection moved or sized by its grips, line points dragged,
// the drawing tools and the space tools drawn, break points, glue and the
// stacking order. It keeps the drag's feedback in scrolled device units and
// draws it with XOR operations on the canvas's feedback context, so that a
// second drawing takes it away; the model does the change at the end.
//
// Sources: canvas_tracker.cpp (moving and sizing), canvas_tracker_tools.cpp
// (the drawing and space tools, break points, glue), canvas_tracker_layers.cpp
// (the stacking order).
#pragma once
#include "platform/win_types.h"
#include <array>
#include <vector>

class CONNECTION_LINE;
class DIAGRAM_ITEM;
class DIAGRAM_MODEL;
class DIAGRAM_VIEW;
class DeviceContext;
class VANTO_DOC;

// The tool commands of the canvas.
enum CANVAS_TOOL : int {
    TOOL_POINTER = 33794,
    TOOL_TEXT = 33795,
    TOOL_LINE = 33796,
    TOOL_POLYLINE = 33797,
    TOOL_ARC = 33798,
    TOOL_RECTANGLE = 33799,
    TOOL_ROUND_RECT = 33800,
    TOOL_ELLIPSE = 33801,
    TOOL_POLYGON = 33802,
    TOOL_FORWARD = 33805,
    TOOL_BACKWARD = 33806,
    TOOL_INSERT_VERTICAL = 32828,
    TOOL_INSERT_HORIZONTAL = 32829,
    TOOL_REMOVE_VERTICAL = 32830,
    TOOL_REMOVE_HORIZONTAL = 32831,
    TOOL_TABLE_FRONT = 32973,
    TOOL_TABLE_BACK = 32974,
    TOOL_ADD_BREAK = 34069,
    TOOL_REMOVE_BREAK = 34070,
    TOOL_ALL_FRONT = 34089,
    TOOL_ALL_BACK = 34090,
    TOOL_GLUE = 34091,
    TOOL_RIGHT_ANGLED_CONNECT = 32859,
};

// The COMMAND_FLAGS entry that shows a tool chosen; -1 for none.
int ToolCommandFlag(int id);
// Sets the tool's entry of the diagram's command flags.
void SetToolCommandFlag(DIAGRAM_MODEL &diagram, int id, int value);
// The control points of the arc from a to e (the last step of an arc
// tool); the slope is taken only when the rise is above limit.
void ArcControlPoints(POINT a, POINT e, double limit, POINT &c1, POINT &c2);

class CANVAS_TRACKER {
public:
    static constexpr int BODY = 10000; // the hit code of the selection's body

    explicit CANVAS_TRACKER(DIAGRAM_VIEW *owner) : view(owner) {}

    void Reset();
    // Starts the tool of the command (the stacking commands run at once).
    void BeginTool(int id);
    void BeginToolAt(POINT point);
    void ToolFeedback(POINT point);
    // Finishes the tool's action at the point; false while a polyline or
    // polygon goes on, or when nothing was done.
    bool EndTool(POINT point, bool doubleClick);
    // The dragged items for the current object; answers their union.
    RECT CollectFeedback(int mode);
    void BeginMoveOrSize();
    void MoveOrSizeTo(int dx, int dy, int hit);
    void EndMoveOrSize(int hit, int mode);
    void RubberBandTo(POINT point);
    // Draws the feedback as it stands (a second call takes it away).
    void DrawFeedback(DeviceContext &dc);
    void ChangeLayer(int id);

    int mode = 0; // 0 idle, 1 moving or sizing, 2 tool
    int toolCommand = 0;
    RECT feedbackRect{};
    std::vector<POINT> points; // the reshaped or drawn line, scrolled device units
    POINT anchor{};
    POINT lastDrawn{};
    DIAGRAM_ITEM *hitItem = nullptr;
    bool feedbackShown = false; // the feedback is on the picture now

private:
    struct LINE_ENTRY {
        CONNECTION_LINE *line;
        std::vector<POINT> points; // scrolled device units
        int style;                 // 0 polyline, 1 closed polygon, 2 Bezier curve
    };
    struct LABEL_DRAG {
        RECT drawn{}; // the label's feedback, widened across its table
        bool active = false;
    };

    // Moving and sizing.
    DIAGRAM_ITEM *Current() const;
    DIAGRAM_MODEL *Diagram() const;
    VANTO_DOC *Document() const;
    void DrawMoveFeedback(DeviceContext &dc);
    void DrawTableFeedback(DeviceContext &dc);
    void SizeBy(int dx, int dy, int hit);
    void MoveTableFeedback(int dx, int dy, int hit);
    void MoveLinePoints(int dx, int dy, int hit);
    void ApplySized(DIAGRAM_ITEM *item, int hit, int mode);
    void ApplyLines(int hit);
    static void SnapPoint(std::vector<POINT> &pts, int index);
    int MaxBoxSize() const;

    // Tools (canvas_tracker_tools.cpp).
    void AddPoint(POINT point);
    void DrawToolFeedback(DeviceContext &dc, POINT to);
    RECT SpaceBand(POINT to) const;
    bool FinishLine(POINT point);
    bool FinishArc(POINT point);
    bool MakeShapeObject(POINT point);
    bool MakeGlue(POINT point);
    bool EditBreakPoint(POINT point);
    void AfterCreate();

    // Stacking (canvas_tracker_layers.cpp).
    void ChangeItemLayer(DIAGRAM_ITEM *item, int id);
    int FrontLayer(DIAGRAM_ITEM *item);
    void CountLayers(DIAGRAM_ITEM *item);
    void ShiftLayers(int lo, int hi, int delta);
    int NextFreeUp(int a) const;
    int NextFreeDown(int a) const;

    DIAGRAM_VIEW *view;
    std::vector<RECT> dragged;     // snapshots of the moved items, scrolled device units
    std::vector<LINE_ENTRY> lines; // the selected drawing-tool lines
    LABEL_DRAG labelDrag;
    std::vector<DIAGRAM_ITEM *> references; // the items the stacking commands count
    std::array<int, 12> histogram{};
    int lineStyle = 0; // of the point list while a connection line is reshaped
};
