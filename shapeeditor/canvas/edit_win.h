// The drawing canvas of a shape editing window. It shows the editor's copy
// of the shape (six editor units to a design unit) with its logical origin
// at (48, 48) over a grid of dots and the design frame, and lets the user
// pick, move and size its parts and draw new ones with the draw tools. The
// commands of the editing window (joins, stacking, the parts clipboard)
// work on it.
#pragma once
#include "edit_selection.h"
#include "shape_tracker.h"
#include "platform/ui/window.h"
#include <memory>

class SHAPE;

class EDIT_WIN : public Window {
    KV_DECLARE_DYNAMIC(EDIT_WIN)
public:
    // The canvas owns the shape it edits.
    explicit EDIT_WIN(std::unique_ptr<SHAPE> editedShape);
    ~EDIT_WIN() override;

    SHAPE &GetShape() const { return *shape; }
    EDIT_SELECTION &Selection() { return selection; }
    SHAPE_TRACKER &Tracker() { return tracker; }
    bool IsModified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    bool IsTracking() const { return trackDC != nullptr; }

    // The tool commands (SHAPE_TRACKER::ChooseTool and what a tool does to
    // the text-area order).
    void ChooseTool(UINT id);
    // Joins the two picked parts with a JOIN_MODE; false (and a message)
    // when the result would be empty.
    bool Join(int mode);
    // Breaks the current joined area up into its two operands.
    void Break();
    // Bring to Front, Send to Back, Bring Forward, Send Backward.
    void Stack(UINT id);
    void CopyParts();
    void PasteParts();
    void DeleteCurrent();
    bool CanJoin() const;
    bool CanBreak() const;
    bool CanStack() const;

    // --- Handlers
    void OnPaint();
    BOOL OnEraseBkgnd(DeviceContext *dc);
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnRButtonUp(UINT flags, POINT point);
    BOOL OnSetCursor(Window *window, UINT hitTest, UINT message);
    void OnDestroy();

    // The canvas's logical origin in its client area.
    static constexpr int ORIGIN = 48;

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    // Painting.
    void DrawGrid(DeviceContext &dc);
    // Mouse protocol.
    void PressIdle(UINT flags, POINT p);
    void BeginTracking();
    void EndTracking();
    void BeginDrag();
    void DragStep(POINT p);
    void EndDrag();
    void DrawDragFeedback();
    void ShowPosition(POINT p);
    // Tools.
    void ToolPress(POINT p);
    void ToolMove(POINT p);
    // Runs the tool's release step; false while the object is not finished.
    bool ToolRelease(POINT p, bool finishing);
    AREA_OBJECT *FinishPoints(POINT p);
    AREA_OBJECT *FinishArc(POINT p);
    AREA_OBJECT *MakeRectObject(POINT p);
    void AfterTool(AREA_OBJECT *made);
    void RenumberClick(AREA_OBJECT *textArea);

    std::unique_ptr<SHAPE> shape;
    EDIT_SELECTION selection;
    SHAPE_TRACKER tracker;
    DeviceContext *trackDC = nullptr; // exists only while the mouse is tracked
    POINT lastPoint{};
    int grip = -1;
    DWORD pressTime = 0;
    bool modified = false;
};
