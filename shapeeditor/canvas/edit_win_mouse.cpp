// The canvas's mouse protocol: picking, moving and sizing parts, and
// handing presses, moves and releases to the active draw tool.
#include "edit_win.h"
#include "shape_editor_ids.h"
#include "shapes/joined_area.h"
#include "shapes/line_area.h"
#include "shapes/shape.h"
#include "shapes/text_area.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "platform/ui/app.h"
#include "platform/ui/cursors.h"
#include "platform/ui/system_metrics.h"

namespace {
// A drag begins this long after the press that armed it.
constexpr DWORD DRAG_DELAY = 99;

// Client point (60, 54) becomes shape point (12, 6), matching the origin set for painting.
POINT ShapePoint(POINT client)
{
    return {client.x - EDIT_WIN::ORIGIN, client.y - EDIT_WIN::ORIGIN};
}

// Dragging a grip past the opposite edge swaps the sides: {30, 10, 12, 40} becomes {12, 10, 30,
// 40}.
RECT Normalized(RECT r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// How the tracker's points of an object are drawn: POINT_CHAIN's modes.
int ChainMode(const AREA_OBJECT &object)
{
    // The cast is unchecked, so callers must test IsPointList first.
    const int mode = static_cast<const LINE_AREA &>(object).Mode();
    return mode == POINTS_BEZIER ? 2 : mode == POINTS_POLYGON ? 1 : 0;
}
} // namespace

void EDIT_WIN::OnLButtonDown(UINT flags, POINT point)
{
    const POINT p = SHAPE_TRACKER::Snap(ShapePoint(point));
    lastPoint = p;
    if (tracker.InToolMode()) {
        if (trackDC)
            return; // the tool tracks already: its vertices come from releases
        pressTime = GetTickCount();
        ToolPress(p);
        grip = GRIP_INSIDE;
        return;
    }
    PressIdle(flags, p);
}

void EDIT_WIN::PressIdle(UINT flags, POINT p)
{
    tracker.shown = 0;
    // A grip of the current part wins over whatever else lies under the mouse, so the selection
    // stays and only a drag is armed. With MK_SHIFT this test is skipped, so that the press can
    // pick another part.
    if (selection.current && !(flags & MK_SHIFT)) {
        const int g = selection.current->HitTestGrip(p);
        if (g >= 0) {
            grip = g;
            pressTime = GetTickCount();
            return;
        }
        grip = -1;
    }
    selection.Select(flags, shape->HitTest(p));
    if (selection.current)
        grip = GRIP_INSIDE;
    Invalidate(FALSE);
}

void EDIT_WIN::OnMouseMove(UINT flags, POINT point)
{
    const POINT p = SHAPE_TRACKER::Snap(ShapePoint(point));
    ShowPosition(p);
    if ((flags & MK_LBUTTON) && grip != -1) {
        // A quick click therefore moves nothing: at 99 ms the move is still ignored, at 100 ms
        // tracking starts. The unsigned subtraction stays right when the tick count wraps.
        if (!trackDC && GetTickCount() - pressTime <= DRAG_DELAY)
            return;
        if (!trackDC) {
            // Must come before BeginDrag, whose first feedback is drawn on the DC made here.
            BeginTracking();
            if (tracker.mode == TRACK_IDLE && selection.current)
                BeginDrag();
        }
        if (tracker.mode == TRACK_TOOL) {
            ToolMove(p);
        } else if (tracker.mode == TRACK_DRAG && selection.current) {
            DragStep(p);
            lastPoint = p;
            modified = true;
        }
    } else if (trackDC && tracker.mode == TRACK_TOOL) {
        // Tools that take several clicks keep following the mouse while the button is up.
        ToolMove(p);
    }
}

void EDIT_WIN::OnLButtonUp(UINT, POINT point)
{
    const POINT p = SHAPE_TRACKER::Snap(ShapePoint(point));
    // A release on a text area is used up by the renumber tool and leaves its tracking as it is; a
    // miss goes on to the general tool release below.
    if (tracker.mode == TRACK_TOOL && tracker.tool == ID_RENUMBER) {
        AREA_OBJECT *hit = shape->HitTest(p);
        if (hit && hit->IsTextArea()) {
            RenumberClick(hit);
            return;
        }
    }
    // While the object is unfinished, the capture and the DC are kept for the next vertex.
    if (tracker.mode == TRACK_TOOL && !ToolRelease(p, false))
        return;
    selection.lastClicked = nullptr;
    const bool dragged = tracker.mode == TRACK_DRAG;
    // EndDrag erases the last feedback on the tracking DC, so it has to run before EndTracking
    // releases it.
    if (dragged)
        EndDrag();
    EndTracking();
    if (dragged)
        tracker.mode = TRACK_IDLE;
    grip = -1;
    modified = true;
    Invalidate(FALSE);
}

void EDIT_WIN::OnLButtonDblClk(UINT, POINT point)
{
    if (!tracker.InToolMode())
        return;
    ToolRelease(ShapePoint(point), true);
    EndTracking();
    grip = -1;
    Invalidate(FALSE);
}

void EDIT_WIN::BeginTracking()
{
    SetCapture();
    RECT screen;
    GetWindowRect(&screen);
    // ClipCursor and GetWindowRect both use screen coordinates, so the rectangle needs no
    // conversion.
    ClipCursor(&screen);
    trackDC = GetDC();
    trackDC->SetWindowOrg(-ORIGIN, -ORIGIN);
    // R2_NOT inverts the pixels, so drawing the same chain twice restores them. Rectangles don't
    // need it, because DrawFocusRect inverts by itself.
    if (tracker.InToolMode() || (selection.current && selection.current->IsPointList()))
        trackDC->SetROP2(R2_NOT);
}

void EDIT_WIN::EndTracking()
{
    // trackDC marks whether tracking is on, which makes repeated calls harmless.
    if (!trackDC)
        return;
    ReleaseDC(trackDC);
    trackDC = nullptr;
    if (GetCapture() == this)
        ReleaseCapture();
    ClipCursor(nullptr);
}

void EDIT_WIN::BeginDrag()
{
    AREA_OBJECT *current = selection.current;
    if (current->IsRectBased()) {
        // The drag works on copies in the tracker; the part itself keeps its geometry until
        // EndDrag.
        tracker.rubber = static_cast<RECT_AREA *>(current)->rect;
    } else if (current->IsPointList()) {
        const auto *line = static_cast<LINE_AREA *>(current);
        tracker.points.DeleteAll();
        if (line->points)
            line->points->FillChain(tracker.points);
    }
    // The first feedback is drawn here, so that every step erases its predecessor.
    DrawDragFeedback();
    tracker.shown = 1;
    tracker.mode = TRACK_DRAG;
}

void EDIT_WIN::DrawDragFeedback()
{
    if (!trackDC)
        return;
    AREA_OBJECT *current = selection.current;
    if (current->IsRectBased()) {
        const RECT r = Normalized(tracker.rubber);
        trackDC->DrawFocusRect(&r);
    } else if (current->IsPointList()) {
        tracker.points.Draw(*trackDC, ChainMode(*current));
    }
}

void EDIT_WIN::DragStep(POINT p)
{
    AREA_OBJECT *current = selection.current;
    // Movement since the last step, not since the press: from (12, 12) to (18, 12) gives dx = 6,
    // dy = 0. OnMouseMove updates lastPoint after each step.
    const int dx = p.x - lastPoint.x, dy = p.y - lastPoint.y;
    RECT &w = tracker.working;
    w = tracker.rubber;
    // A sizing grip puts its edges at the mouse position itself; other grips shift the whole
    // rectangle by the step.
    if (current->IsRectBased() && grip >= 0 && grip <= 7) {
        switch (grip) {
        case 0: w.left = p.x; w.top = p.y; break;
        case 1: w.right = p.x; w.top = p.y; break;
        case 2: w.right = p.x; w.bottom = p.y; break;
        case 3: w.left = p.x; w.bottom = p.y; break;
        case 4: w.top = p.y; break;
        case 5: w.right = p.x; break;
        case 6: w.bottom = p.y; break;
        default: w.left = p.x; break;
        }
    } else {
        OffsetRect(&w, dx, dy);
    }
    w = Normalized(w);
    // Erases the previous feedback, so it must run while rubber and points still hold the values
    // it was drawn with.
    if (tracker.shown)
        DrawDragFeedback();
    tracker.shown = 1;
    if (current->IsRectBased()) {
        tracker.rubber = w;
    } else if (current->IsPointList()) {
        if (grip == GRIP_INSIDE) {
            // Inside the outline all vertices move together; otherwise grip is the index of the
            // one vertex to move, and an index without a node moves nothing.
            tracker.points.OffsetAll(dx, dy);
        } else if (auto *node = static_cast<POINT_NODE *>(tracker.points.GoTo(grip))) {
            node->x += dx;
            node->y += dy;
        }
    }
    DrawDragFeedback();
}

void EDIT_WIN::EndDrag()
{
    AREA_OBJECT *current = selection.current;
    if (!current)
        return;
    // A join is fitted into the target rectangle whether it was moved or sized, so the rectangle
    // branches below leave it out.
    if (current->IsJoined()) {
        auto *join = static_cast<JOINED_AREA *>(current);
        const RECT target = SHAPE_TRACKER::DraggedRect(tracker.rubber);
        join->FitIntoRect(target, target.left, target.top);
        join->rect = target;
    }
    if (tracker.shown)
        DrawDragFeedback();
    if (current->IsRectBased()) {
        auto *framed = static_cast<RECT_AREA *>(current);
        const RECT r = SHAPE_TRACKER::DraggedRect(tracker.rubber);
        if (grip == GRIP_INSIDE && !current->IsJoined()) {
            // The move is measured between centres: from {0, 0, 60, 36} to {12, 6, 72, 42} they go
            // from (30, 18) to (42, 24), so dx = 12 and dy = 6. The loop applies it to the
            // selected rectangle-based parts of the list, which include the current one.
            const LONG dx = (r.left + r.right) / 2 - (framed->rect.left + framed->rect.right) / 2;
            const LONG dy = (r.top + r.bottom) / 2 - (framed->rect.top + framed->rect.bottom) / 2;
            for (AREA_OBJECT *part : LIST_ELEMENTS<AREA_OBJECT>(*current->GetOwner()))
                if (part->selected && part->IsRectBased())
                    part->Offset(dx, dy);
        } else if (!current->IsJoined()) {
            framed->rect = r;
        }
    } else if (current->IsPointList()) {
        auto *line = static_cast<LINE_AREA *>(current);
        if (line->points)
            line->points->SetFromChain(tracker.points);
        // Has to follow SetFromChain, so that it sees the new points.
        if (current->IsTextArea())
            static_cast<TEXT_AREA *>(current)->UpdateExtremes();
    }
    tracker.tool = 0;
    tracker.points.DeleteAll();
}

// The status bar's position pane shows the mouse's shape point in design units.
void EDIT_WIN::ShowPosition(POINT p)
{
    Window *main = GetMainWnd();
    if (!main)
        return;
    // The array lives on the stack, which works because SendMessage returns only after the message
    // is handled; a posted message would outlive it. Point (72, 30) is sent as (12, 5).
    int xy[2] = {static_cast<int>(p.x / 6), static_cast<int>(p.y / 6)};
    main->SendMessage(WMU_SHOW_POSITION, 0, reinterpret_cast<LPARAM>(xy));
}
