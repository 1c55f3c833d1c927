// The canvas's mouse, key and cursor handling, and the tool and text-edit
// commands. A press records what is under the button; a move with the
// button held for 100 ms or more starts a drag (capture and a feedback
// context on the window's backing image), which the release applies.
#include "diagram_view.h"
#include "attachment_menu.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/line_label.h"
#include "platform/ui/app.h"
#include "platform/ui/cursors.h"
#include "platform/ui/input_state.h"
#include "platform/ui/paint_dc.h"
#include "platform/win_math.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>
namespace {

constexpr DWORD DRAG_DELAY = 100;      // ms of movement with the button down before a drag starts
constexpr int AUTO_SCROLL_STEP = 48;   // at most this far per move beyond the window's edge
constexpr int MIN_BAND = 10;           // a rubber band is at least this wide and high
constexpr UINT ID_DELETE = 32808;
constexpr UINT ID_INSERT_NEW_ITEM = 32770;
// After an object other than a box moved: no visible box may lie left of or
// above the origin; where one does, the boxes and their lines move back by
// the overshoot plus the least box distance.
void ShiftOntoCanvas(DIAGRAM_MODEL &diagram)
{
    // The any flag lets the first visible box set both minimums. Starting from 0 alone would hide
    // how far inside the canvas the boxes lie.
    LONG left = 0, top = 0;
    bool any = false;
    for (BOX *box : diagram.Boxes())
        if (box->attributes.IsVisible()) {
            const RECT r = box->GetRect();
            left = any ? std::min(left, r.left) : r.left;
            top = any ? std::min(top, r.top) : r.top;
            any = true;
        }
    if (!any || (left >= 0 && top >= 0))
        return;
    // With the leftmost box at -30 and a box distance of 20, dx is 30 + 20 = 50 and that box ends
    // at 20. An axis without overshoot gets 0 and does not move.
    const int dx = left < 0 ? -left + diagram.settings.boxDistanceX : 0;
    const int dy = top < 0 ? -top + diagram.settings.boxDistanceY : 0;
    for (BOX *box : diagram.Boxes())
        if (box->attributes.IsVisible())
            box->OffsetBy(dx, dy);
    // Flow and goto connections follow the boxes by the same offset. Free objects and drawing-tool
    // lines stay where they are.
    for (CONNECTION_LIST *list : {&diagram.flowConnections, &diagram.gotoConnections})
        for (DIAGRAM_ITEM *line : Elements<DIAGRAM_ITEM>(*list))
            line->OffsetBy(dx, dy);
}
} // namespace

bool DIAGRAM_VIEW::IsLineItem(const DIAGRAM_ITEM *item)
{
    return item && (item->kind == ITEM_CONNECTION || item->kind == ITEM_TOOL_LINE);
}

// The result is in scrolled device pixels with the zoom still applied; hit tests need
// PointToCanvas as well. A client point (10, 20) scrolled by (100, 0) gives (110, 20).
POINT DIAGRAM_VIEW::Scrolled(POINT client) const
{
    const POINT scroll = GetDeviceScrollPosition();
    return {client.x + scroll.x, client.y + scroll.y};
}
// --- Drags

void DIAGRAM_VIEW::BeginFeedback(int mode)
{
    // A non-null feedbackDC is the sign of a drag in progress throughout the view, so a second
    // call changes nothing.
    if (feedbackDC)
        return;
    SetCapture();
    feedbackDC = new ClientDC(this);
    const POINT scroll = GetDeviceScrollPosition();
    // With the scroll position as origin, feedback can be drawn in the same scrolled coordinates
    // that lastPoint uses.
    feedbackDC->SetWindowOrg(scroll.x, scroll.y);
    tracker.feedbackShown = false;
    // The caller's mode counts for a drag of the body alone; a drag by a grip collects its
    // feedback with 1.
    const RECT all = tracker.CollectFeedback(hitCode == CANVAS_TRACKER::BODY ? mode : 1);
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    // R2_NOT inverts the pixels, so drawing the same shape a second time removes it.
    if (tracker.mode == 2 || IsLineItem(current))
        feedbackDC->SetROP2(R2_NOT);
    RECT client{};
    GetClientRect(&client);
    ClientToScreen(&client);
    // The pointer is kept far enough inside the window that the dragged shape stays clear of the
    // left and top edges. Without scrolling, a window edge at screen x 200, a press at 150 and a
    // shape starting at 120 give 200 + 150 - 120 + 1 = 231 as the leftmost pointer position.
    if (hitCode == CANVAS_TRACKER::BODY && !IsRectEmpty(&all)) {
        client.left = std::max<LONG>(client.left, client.left + lastPoint.x - scroll.x - all.left + 1);
        client.top = std::max<LONG>(client.top, client.top + lastPoint.y - scroll.y - all.top + 1);
    }
    ClipCursor(&client);
}

// May be called with no drag under way. It does not erase feedback still on the screen, nor reset
// tracker.mode or hitCode; callers see to those.
void DIAGRAM_VIEW::EndMouseTracking()
{
    if (feedbackDC) {
        delete feedbackDC;
        feedbackDC = nullptr;
    }
    tracker.feedbackShown = false;
    if (GetCapture() == this)
        ReleaseCapture();
    ClipCursor(nullptr);
}

POINT DIAGRAM_VIEW::DragDelta(POINT p) const
{
    const VANTO_DOC *document = GetDiagramDocument();
    const DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    const POINT &l = lastPoint;
    if (current && current->IsSized()) {
        // For a sized item a grip's delta is growth, positive when the item gets larger. Grips 0
        // to 3 are the corners clockwise from the top left, 4 to 7 the top, right, bottom and left
        // edges. Dragging grip 0 from (100, 100) to (90, 95) gives (10, 5).
        switch (hitCode) {
        case 0: return {l.x - p.x, l.y - p.y};
        case 1: return {p.x - l.x, l.y - p.y};
        case 2: return {p.x - l.x, p.y - l.y};
        case 3: return {l.x - p.x, p.y - l.y};
        case 4: return {0, l.y - p.y};
        case 5: return {p.x - l.x, 0};
        case 6: return {0, p.y - l.y};
        case 7: return {l.x - p.x, 0};
        default: break;
        }
    }
    // The Shift lock comes after the grips, so it does not affect sizing by them: 7 keeps the
    // horizontal part of the move, 6 the vertical.
    if (axisLock == 7)
        return {p.x - l.x, 0};
    if (axisLock == 6)
        return {0, p.y - l.y};
    return {p.x - l.x, p.y - l.y};
}

DIAGRAM_ITEM *DIAGRAM_VIEW::HitTestForSelection(POINT canvasPoint)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    VANTO_DOC *document = GetDiagramDocument();
    if (!diagram)
        return nullptr;
    DIAGRAM_ITEM *item = diagram->HitTest(canvasPoint);
    // In analysis mode only boxes can be hit; another item counts as empty canvas.
    if (document && document->analysisMode && item && item->kind != ITEM_BOX)
        return nullptr;
    // During a walk a click on a box is the walk's next step, not a selection.
    if (document && item && document->CanWalk()) {
        document->WalkTo(static_cast<BOX *>(item));
        return nullptr;
    }
    return item;
}

void DIAGRAM_VIEW::SelectInRubberBand(RECT rect)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    VANTO_DOC *document = GetDiagramDocument();
    // A band without width and height, from a press that never moved, selects nothing.
    if (!diagram || !document || (rect.left == rect.right && rect.top == rect.bottom))
        return;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    // InflateRect adds the amount on both sides, so a band from 100 to 104 grows by 6 each way to
    // 94 to 110. This is done before the zoom is undone, so the minimum is in screen pixels.
    if (rect.right - rect.left < MIN_BAND)
        InflateRect(&rect, MIN_BAND - (rect.right - rect.left), 0);
    if (rect.bottom - rect.top < MIN_BAND)
        InflateRect(&rect, 0, MIN_BAND - (rect.bottom - rect.top));
    zoomMapper.RectToCanvas(rect);
    BOX *last = nullptr;
    for (BOX *box : diagram->Boxes()) {
        if (!box->attributes.IsVisible())
            continue;
        const RECT r = box->GetRect();
        // A box must lie wholly inside the band; touching or overlapping it is not enough.
        if (r.left >= rect.left && r.right <= rect.right && r.top >= rect.top && r.bottom <= rect.bottom) {
            if (!box->selected)
                box->Select(1);
            last = box;
        }
    }
    Invalidate(FALSE);
    // Of the boxes found, the last in the model's order becomes the current object.
    if (last)
        document->currentObject.Set(0, last);
}

void DIAGRAM_VIEW::RepaintAll()
{
    // The picture must be marked stale before the window is painted; UpdateWindow then paints at
    // once instead of waiting for the message queue.
    picture.MarkAllStale();
    Invalidate(FALSE);
    UpdateWindow();
}

// The window scrolls toward the point by at most a step; the feedback is
// taken away before and drawn again after, so that none of it stays behind.
void DIAGRAM_VIEW::AutoScroll(POINT client)
{
    RECT area{};
    GetClientRect(&area);
    // With a right edge of 500, a pointer at 520 scrolls by 21 and one at 600 by the full 48. Left
    // of the window the step is negative, down to -48.
    int dx = 0, dy = 0;
    if (client.x < area.left)
        dx = std::max(client.x - area.left, -AUTO_SCROLL_STEP);
    else if (client.x >= area.right)
        dx = std::min<int>(client.x - area.right + 1, AUTO_SCROLL_STEP);
    if (client.y < area.top)
        dy = std::max(client.y - area.top, -AUTO_SCROLL_STEP);
    else if (client.y >= area.bottom)
        dy = std::min<int>(client.y - area.bottom + 1, AUTO_SCROLL_STEP);
    if ((dx == 0 && dy == 0) || !feedbackDC)
        return;
    const POINT before = GetDeviceScrollPosition();
    const bool shown = tracker.feedbackShown;
    if (shown)
        tracker.DrawFeedback(*feedbackDC);
    ScrollToDevicePosition(POINT{std::max(0, int(before.x) + dx), std::max(0, int(before.y) + dy)});
    // The uncovered area is painted before the feedback returns; a later paint would wipe out part
    // of it and the next erasing pass would draw there instead.
    UpdateWindow();
    // The position is read back, not computed, because the scroll may have stopped short at the
    // end of its range.
    const POINT after = GetDeviceScrollPosition();
    feedbackDC->SetWindowOrg(after.x, after.y);
    if (shown)
        tracker.DrawFeedback(*feedbackDC);
}

// --- Mouse messages

void DIAGRAM_VIEW::OnLButtonDown(UINT flags, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return;
    tracker.hitItem = nullptr;
    EndTextEditing();
    SetFocus();
    // lastPoint stays in scrolled device pixels, as drags are measured in them, while hit tests
    // use the canvas point.
    lastPoint = Scrolled(point);
    POINT at = lastPoint;
    zoomMapper.PointToCanvas(at);
    if (tracker.mode == 2) {
        // A tool that runs over several clicks already has its feedback open; its next point is
        // taken on the release, not here.
        if (feedbackDC)
            return;
        buttonDownTime = GetTickCount();
        tracker.BeginToolAt(lastPoint);
        hitCode = CANVAS_TRACKER::BODY;
        return;
    }
    DIAGRAM_MODEL &diagram = document->model;
    // With a current object its grips are tried before a new selection is made, so a press on a
    // grip that overlaps another item still sizes the current one. A hit on the body, or a miss,
    // goes on to the selection below.
    if (document->currentObject.Get()) {
        tracker.hitItem = diagram.HitTest(at);
        if (!tracker.hitItem)
            for (DIAGRAM_ITEM *line : Elements<DIAGRAM_ITEM>(diagram.drawingLines))
                if (line->HitTestGrip(at) >= 0) {
                    tracker.hitItem = line;
                    break;
                }
        hitCode = document->currentObject.HitGrip(at);
        if (hitCode >= 0 && hitCode < CANVAS_TRACKER::BODY) {
            buttonDownTime = GetTickCount();
            return;
        }
    }
    DIAGRAM_ITEM *item = HitTestForSelection(at);
    if (document->currentObject.Set(int(flags), item))
        UpdateWindow();
    // -1 keeps OnMouseMove from starting a drag. A press on empty canvas gets BODY just below, so
    // that it can open a rubber band from a zero-sized rectangle.
    hitCode = document->currentObject.Get() ? CANVAS_TRACKER::BODY : -1;
    if (!item && !feedbackDC) {
        tracker.anchor = lastPoint;
        tracker.feedbackRect = {lastPoint.x, lastPoint.y, lastPoint.x, lastPoint.y};
        hitCode = CANVAS_TRACKER::BODY;
    }
    buttonDownTime = GetTickCount();
}

void DIAGRAM_VIEW::OnMouseMove(UINT flags, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || document->analysisMode) {
        Default();
        return;
    }
    DIAGRAM_ITEM *current = document->currentObject.Get();
    const bool held = flags & MK_LBUTTON;
    // The unsigned subtraction stays right when the tick counter wraps round. After a press at
    // 1000, a move at 1060 is too early and one at 1100 is due; once feedback exists, each move
    // counts.
    const bool due = GetTickCount() - buttonDownTime >= DRAG_DELAY || feedbackDC;
    if (held && hitCode != -1 && due && feedbackDC)
        AutoScroll(point);
    // With nothing current and no tool, the drag is a rubber band. tracker.mode stays 0, which is
    // how OnLButtonUp recognises it.
    if (!current && held && hitCode != -1 && due && tracker.mode == 0) {
        BeginFeedback(0);
        tracker.RubberBandTo(Scrolled(point));
        lastPoint = Scrolled(point);
        return;
    }
    if (held && hitCode != -1 && due) {
        if (!feedbackDC) {
            // Ctrl is read when the drag starts, and OnLButtonUp reads it again on release.
            BeginFeedback((flags & MK_CONTROL) ? 1 : 2);
            if (tracker.mode == 0) {
                tracker.mode = 1;
                tracker.BeginMoveOrSize();
            }
            // The direction is fixed by the first due move: the same y as the press locks to
            // horizontal, a different y to vertical.
            if (flags & MK_SHIFT)
                axisLock = Scrolled(point).y == lastPoint.y ? 7 : 6;
        }
        const POINT p = Scrolled(point);
        if (tracker.mode == 2) {
            tracker.ToolFeedback(p);
        } else if (tracker.mode == 1 && current) {
            const bool textObject = current->kind == ITEM_FREE_OBJECT &&
                                    static_cast<FREE_OBJECT *>(current)->IsTextObject();
            if (!textObject || hitCode == CANVAS_TRACKER::BODY) {
                const POINT d = DragDelta(p);
                tracker.MoveOrSizeTo(d.x, d.y, hitCode);
                // The reference point moves along, so the next delta covers just the step since
                // this move and not the whole drag.
                lastPoint = p;
            }
        }
        return;
    }
    // Between the clicks of a tool such as the polyline, the feedback follows the mouse with the
    // button up.
    if (!held && feedbackDC && tracker.mode == 2) {
        tracker.ToolFeedback(Scrolled(point));
        return;
    }
    if (hitCode == -1)
        Default();
}

void DIAGRAM_VIEW::OnLButtonUp(UINT flags, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || document->analysisMode)
        return;
    // A value other than 6 or 7 means no axis lock for the next drag.
    axisLock = 10000;
    bool repaint = false;
    // The band is copied now, before the tracker is reset or ends its tool, and is used at the
    // very end.
    RECT band = tracker.feedbackRect;
    if (tracker.mode == 2) {
        const int tool = tracker.toolCommand;
        if (tool == TOOL_POINTER) {
            tracker.Reset();
        } else {
            const RECT saved = tracker.feedbackRect;
            band = saved;
            if (!tracker.EndTool(Scrolled(point), false)) {
                // A polyline goes on; a break point or glue that found
                // nothing to act on ends the tool and any drag with it.
                if (tracker.mode != 2) {
                    EndMouseTracking();
                    hitCode = -1;
                }
                return;
            }
            if (tool >= TOOL_INSERT_VERTICAL && tool <= TOOL_REMOVE_HORIZONTAL) {
                // The drag ends first, then the undo state is saved, and only then do the edges
                // move, so that undo holds the old layout.
                EndMouseTracking();
                RECT r = saved;
                zoomMapper.RectToCanvas(r);
                document->SaveUndoCanvas();
                document->model.MoveEdge(tool - 32827, r);
                document->UpdateExtent();
                RepaintAll();
            }
        }
        repaint = true;
    }
    // Noted before EndMouseTracking deletes the context, which is the only record that there was a
    // drag.
    const bool dragged = feedbackDC != nullptr;
    // Drawing the rubber band again removes it. This must come before EndMouseTracking, which
    // deletes the context and clears feedbackShown.
    if (tracker.mode == 0 && feedbackDC && tracker.feedbackShown)
        tracker.DrawFeedback(*feedbackDC);
    EndMouseTracking();
    if (tracker.mode == 1) {
        DIAGRAM_ITEM *current = document->currentObject.Get();
        // hitCode still holds what was pressed; BODY means the item was moved, not sized. It must
        // not be reset before EndMoveOrSize has used it.
        const bool moved = hitCode == CANVAS_TRACKER::BODY;
        tracker.EndMoveOrSize(hitCode, (flags & MK_CONTROL) ? 1 : 2);
        tracker.mode = 0;
        if (current && current->kind != ITEM_BOX && moved)
            ShiftOntoCanvas(document->model);
        document->UpdateExtent();
        picture.MarkAllStale();
        Invalidate(FALSE);
        if (Window *main = GetMainWnd())
            main->SendMessage(WMU_SELECTION_CHANGED);
        repaint = true;
    }
    hitCode = -1;
    if (!document->currentObject.Get() && dragged)
        SelectInRubberBand(band);
    if (dragged || repaint)
        UpdateWindow();
}

void DIAGRAM_VIEW::OnLButtonDblClk(UINT, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || document->analysisMode)
        return;
    const POINT p = Scrolled(point);
    if (tracker.mode == 2) {
        // A double click finishes the tool, with true where the release handler passes false; this
        // is how a polyline that goes on from click to click comes to its end.
        tracker.EndTool(p, true);
        EndMouseTracking();
        hitCode = -1;
        RepaintAll();
        return;
    }
    POINT at = p;
    zoomMapper.PointToCanvas(at);
    DIAGRAM_ITEM *item = document->model.HitTest(at);
    if (!item || !item->HasText())
        return;
    if (item->kind == ITEM_CONNECTION || item->kind == ITEM_TOOL_LINE) {
        auto *line = static_cast<CONNECTION_LINE *>(item);
        // A line without a label gets one at the clicked spot, in canvas coordinates, so that the
        // editor has something to edit.
        if (!line->GetLabel()) {
            line->EnsureLabel();
            line->GetLabel()->x = at.x;
            line->GetLabel()->y = at.y;
        }
        OpenLineEditor(item);
        return;
    }
    if (item->kind == ITEM_LINE_LABEL ||
        (item->kind == ITEM_FREE_OBJECT && static_cast<FREE_OBJECT *>(item)->IsTextObject())) {
        OpenLineEditor(item);
        return;
    }
    // A double click on the attachment mark launches the default attachment instead of opening the
    // text of the box.
    if (item->kind == ITEM_BOX && static_cast<BOX *>(item)->HitTestAttachmentMark(at)) {
        ATTACHMENT_COMMAND(ID_LAUNCH_DEFAULT, item, GetDiagramDocument());
        return;
    }
    if (!item->IsSized())
        return;
    boxEdit.PostMessage(WMU_EDIT_TEXT, SW_SHOW, reinterpret_cast<LPARAM>(item));
    SetTextEditActive(1);
}

void DIAGRAM_VIEW::OnRButtonDown(UINT flags, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    EndTextEditing();
    lastPoint = Scrolled(point);
    if (!document) {
        Default();
        return;
    }
    POINT at = lastPoint;
    zoomMapper.PointToCanvas(at);
    DIAGRAM_ITEM *item = HitTestForSelection(at);
    // For an item already selected the mouse and key flags are replaced by 0, so a held Ctrl or
    // Shift has no effect on it.
    document->currentObject.Set(item && item->selected ? 0 : int(flags), item);
    UpdateWindow();
    Default();
}
// --- Keys

void DIAGRAM_VIEW::NudgeSelection(int dx, int dy)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    // Refused during a drag or while a tool is chosen, since the nudge takes over tracker.mode and
    // hitCode for its own move.
    if (!current || feedbackDC || tracker.mode != 0)
        return;
    if (!current->IsSized() && current->kind != ITEM_TOOL_LINE)
        return;
    // A whole drag is run in one go without the mouse: collect, begin, move once, end. The 2 is
    // what a mouse drag without Ctrl passes.
    tracker.CollectFeedback(2);
    tracker.mode = 1;
    hitCode = CANVAS_TRACKER::BODY;
    tracker.BeginMoveOrSize();
    // There is no feedback context here, so the flag is held false around the move and nothing is
    // taken to be on the screen.
    tracker.feedbackShown = false;
    tracker.MoveOrSizeTo(dx, dy, hitCode);
    tracker.feedbackShown = false;
    tracker.EndMoveOrSize(hitCode, 2);
    // Back to the idle state, or the next mouse move would be taken for part of a drag.
    tracker.mode = 0;
    hitCode = -1;
    if (current->kind != ITEM_BOX)
        ShiftOntoCanvas(document->model);
    document->UpdateExtent();
    RepaintAll();
}

void DIAGRAM_VIEW::OnKeyDown(UINT key, UINT, UINT)
{
    Default();
    VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_ESCAPE:
        // During a drag, Escape erases the feedback while the context still exists, then abandons
        // the drag and keeps the selection. Without a drag it clears the selection.
        if (feedbackDC) {
            if (tracker.feedbackShown)
                tracker.DrawFeedback(*feedbackDC);
            tracker.Reset();
            EndMouseTracking();
            hitCode = -1;
            RepaintAll();
        } else {
            document->model.DeselectAll();
            RepaintAll();
        }
        return;
    case VK_DELETE:
        if (document->currentObject.Get())
            if (Window *main = GetMainWnd())
                main->PostMessage(WM_COMMAND, ID_DELETE, 0);
        return;
    case VK_RETURN:
        if (control && document->currentObject.Get() && document->currentObject.Get()->kind == ITEM_BOX)
            PostMessage(WM_COMMAND, ID_INSERT_NEW_ITEM, 0);
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        // The arrows move the selection by a pixel, ten with Ctrl.
        const int step = control ? 10 : 1;
        // Ctrl+Left gives (-10, 0) and Down alone gives (0, 1). NudgeSelection ignores the key
        // when nothing suitable is current.
        NudgeSelection(key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0,
                       key == VK_UP ? -step : key == VK_DOWN ? step : 0);
        return;
    }
    default: ScrollByKey(key, control); return;
    }
}
