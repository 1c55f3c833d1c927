// The canvas's mouse, key and cursor handling, and the tool and text-edit
// commands. A press records what is under the button; a move with the
// button held for 100 ms or more starts a drag (capture and a feedback
// context on the window's backing image), which the release applies.
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/free_object.h"
#include "model/line_label.h"
#include "model/undo_record.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/cursors.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/input_state.h"
#include "platform/ui/paint_dc.h"
#include "platform/win_math.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>

namespace {

constexpr DWORD DRAG_DELAY = 100;      // ms of movement with the button down before a drag starts
constexpr int AUTO_SCROLL_STEP = 48;   // at most this far per move beyond the window's edge
constexpr int MIN_BAND = 10;           // a rubber band is at least this wide and high
constexpr UINT ID_DELETE = 32808;
constexpr UINT ID_INSERT_NEW_ITEM = 32770;
constexpr UINT ID_EDIT_BOX_TEXT = 32898;
constexpr UINT ID_EDIT_LINE_TEXT = 32899;
constexpr int WALK_CURSOR = 29;

// Entries 0 to 10 of the cursor table are the system's.
constexpr UINT SYSTEM_CURSORS[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,  IDC_UPARROW, IDC_SIZEALL,
                                   IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_NO};
// Entries 11 to 29 are the program's cursor resources 101 to 119; where one
// is not in the resource set the nearest system cursor stands in.
constexpr UINT PROGRAM_STAND_INS[] = {
    IDC_ARROW, IDC_ARROW, IDC_CROSS,  IDC_CROSS, // 11-14: 13, 14 connect
    IDC_SIZENS, IDC_SIZEWE,                      // 15, 16: vertical and horizontal space
    IDC_ARROW, IDC_CROSS, IDC_CROSS, IDC_CROSS,  // 17-20: polygon, ellipse, arc
    IDC_CROSS, IDC_CROSS, IDC_CROSS, IDC_CROSS,  // 21-24: polyline, rectangles, line
    IDC_IBEAM, IDC_HAND, IDC_CROSS, IDC_CROSS,   // 25 text, 26 glue, 27 and 28 break points
    IDC_HAND,                                    // 29 walk
};
constexpr UINT GRIP_CURSORS[] = {AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW,
                                 AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,   AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,
                                 AFX_IDC_MOVE4WAY};

HCURSOR TableCursor(int n)
{
    if (n >= 0 && n < 11)
        return LoadCursor(nullptr, SYSTEM_CURSORS[n]);
    if (n >= 11 && n <= 29) {
        if (HCURSOR own = LoadCursor(GetResourceHandle(), UINT(n + 90)))
            return own;
        return LoadCursor(nullptr, PROGRAM_STAND_INS[n - 11]);
    }
    return LoadCursor(nullptr, IDC_ARROW);
}

HCURSOR GripCursor(int grip)
{
    grip = std::clamp(grip, 0, 8);
    if (HCURSOR tracker = LoadCursor(GetResourceHandle(), GRIP_CURSORS[grip]))
        return tracker;
    static constexpr UINT fallback[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                        IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
    return LoadCursor(nullptr, fallback[grip]);
}

// The cursor entry of a tool command.
int ToolCursor(int id, bool gluePending)
{
    switch (id) {
    case TOOL_POINTER: return 0;
    case TOOL_TEXT: return 25;
    case TOOL_LINE: return 24;
    case TOOL_POLYLINE: return 21;
    case TOOL_ARC: return 20;
    case TOOL_RECTANGLE: return 22;
    case TOOL_ROUND_RECT: return 23;
    case TOOL_ELLIPSE: return 19;
    case TOOL_POLYGON: return 18;
    case TOOL_INSERT_VERTICAL:
    case TOOL_REMOVE_VERTICAL: return 15;
    case TOOL_INSERT_HORIZONTAL:
    case TOOL_REMOVE_HORIZONTAL: return 16;
    case TOOL_ADD_BREAK: return 27;
    case TOOL_REMOVE_BREAK: return 28;
    case TOOL_GLUE: return 26;
    case TOOL_FORWARD:
    case TOOL_ALL_FRONT:
    case TOOL_BACKWARD:
    case TOOL_ALL_BACK: return 0;
    case TOOL_RIGHT_ANGLED_CONNECT: return gluePending ? 14 : 13;
    default: return 3;
    }
}

bool IsBodyOfLine(const DIAGRAM_ITEM *item)
{
    return item && (item->kind == ITEM_CONNECTION || item->kind == ITEM_TOOL_LINE);
}

// After an object other than a box moved: no visible box may lie left of or
// above the origin; where one does, the boxes and their lines move back by
// the overshoot plus the least box distance.
void ShiftOntoCanvas(DIAGRAM_MODEL &diagram)
{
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
    const int dx = left < 0 ? -left + diagram.settings.boxDistanceX : 0;
    const int dy = top < 0 ? -top + diagram.settings.boxDistanceY : 0;
    for (BOX *box : diagram.Boxes())
        if (box->attributes.IsVisible())
            box->OffsetBy(dx, dy);
    for (CONNECTION_LIST *list : {&diagram.flowConnections, &diagram.gotoConnections})
        for (DIAGRAM_ITEM *line : Elements<DIAGRAM_ITEM>(*list))
            line->OffsetBy(dx, dy);
}

} // namespace

POINT DIAGRAM_VIEW::Scrolled(POINT client) const
{
    const POINT scroll = GetDeviceScrollPosition();
    return {client.x + scroll.x, client.y + scroll.y};
}

// --- In-place editing

void DIAGRAM_VIEW::EndTextEditing()
{
    for (INPLACE_EDIT *edit : {static_cast<INPLACE_EDIT *>(&boxEdit), static_cast<INPLACE_EDIT *>(&lineEdit)})
        if (edit->GetSafeHwnd() && edit->IsActive())
            edit->SendMessage(WMU_EDIT_TEXT, 0, 0);
    SetTextEditActive(0);
}

void DIAGRAM_VIEW::OpenLineEditor(DIAGRAM_ITEM *item)
{
    if (!lineEdit.GetSafeHwnd() || !item)
        return;
    lineEdit.PostMessage(WMU_EDIT_TEXT, SW_SHOW, reinterpret_cast<LPARAM>(item));
    SetTextEditActive(1);
}

void DIAGRAM_VIEW::EditSelectionText()
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *item = document ? document->currentObject.Get() : nullptr;
    if (!item || !item->HasText() || !boxEdit.GetSafeHwnd())
        return;
    if (item->kind == ITEM_CONNECTION) {
        OpenLineEditor(item);
        return;
    }
    if (item->kind == ITEM_FREE_OBJECT) {
        OpenLineEditor(item);
        return;
    }
    if (!item->IsSized())
        return;
    boxEdit.PostMessage(WMU_EDIT_TEXT, SW_SHOW, reinterpret_cast<LPARAM>(item));
    SetTextEditActive(1);
}

void DIAGRAM_VIEW::OnEditText(UINT)
{
    EditSelectionText();
}

// --- Drags

void DIAGRAM_VIEW::BeginFeedback(int mode)
{
    if (feedbackDC)
        return;
    SetCapture();
    feedbackDC = new ClientDC(this);
    const POINT scroll = GetDeviceScrollPosition();
    feedbackDC->SetWindowOrg(scroll.x, scroll.y);
    tracker.feedbackShown = false;
    const RECT all = tracker.CollectFeedback(hitCode == CANVAS_TRACKER::BODY ? mode : 1);
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    if (tracker.mode == 2 || IsBodyOfLine(current))
        feedbackDC->SetROP2(R2_NOT);
    RECT client{};
    GetClientRect(&client);
    ClientToScreen(&client);
    if (hitCode == CANVAS_TRACKER::BODY && !IsRectEmpty(&all)) {
        client.left = std::max<LONG>(client.left, client.left + lastPoint.x - scroll.x - all.left + 1);
        client.top = std::max<LONG>(client.top, client.top + lastPoint.y - scroll.y - all.top + 1);
    }
    ClipCursor(&client);
}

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
    if (document && document->analysisMode && item && item->kind != ITEM_BOX)
        return nullptr;
    // FIXME: during a path walk in the worksheet's walk mode a click on a box
    // makes it the next walk step, once the worksheet view has that mode.
    return item;
}

void DIAGRAM_VIEW::SelectInRubberBand(RECT rect)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    VANTO_DOC *document = GetDiagramDocument();
    if (!diagram || !document || (rect.left == rect.right && rect.top == rect.bottom))
        return;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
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
        if (r.left >= rect.left && r.right <= rect.right && r.top >= rect.top && r.bottom <= rect.bottom) {
            if (!box->selected)
                box->Select(1);
            last = box;
        }
    }
    Invalidate(FALSE);
    if (last)
        document->currentObject.Set(0, last);
}

void DIAGRAM_VIEW::RepaintAll()
{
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
    UpdateWindow();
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
    lastPoint = Scrolled(point);
    POINT at = lastPoint;
    zoomMapper.PointToCanvas(at);
    if (tracker.mode == 2) {
        if (feedbackDC)
            return;
        buttonDownTime = GetTickCount();
        tracker.BeginToolAt(lastPoint);
        hitCode = CANVAS_TRACKER::BODY;
        return;
    }
    DIAGRAM_MODEL &diagram = document->model;
    if (DIAGRAM_ITEM *current = document->currentObject.Get()) {
        tracker.hitItem = diagram.HitTest(at);
        if (!tracker.hitItem)
            for (DIAGRAM_ITEM *line : Elements<DIAGRAM_ITEM>(diagram.drawingLines))
                if (line->HitTestGrip(at) >= 0) {
                    tracker.hitItem = line;
                    break;
                }
        (void)current;
        hitCode = document->currentObject.HitGrip(at);
        if (hitCode >= 0 && hitCode < CANVAS_TRACKER::BODY) {
            buttonDownTime = GetTickCount();
            return;
        }
    }
    DIAGRAM_ITEM *item = HitTestForSelection(at);
    if (document->currentObject.Set(int(flags), item))
        UpdateWindow();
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
    const bool due = GetTickCount() - buttonDownTime >= DRAG_DELAY || feedbackDC;
    if (held && hitCode != -1 && due && feedbackDC)
        AutoScroll(point);
    if (!current && held && hitCode != -1 && due && tracker.mode == 0) {
        BeginFeedback(0);
        tracker.RubberBandTo(Scrolled(point));
        lastPoint = Scrolled(point);
        return;
    }
    if (held && hitCode != -1 && due) {
        if (!feedbackDC) {
            BeginFeedback((flags & MK_CONTROL) ? 1 : 2);
            if (tracker.mode == 0) {
                tracker.mode = 1;
                tracker.BeginMoveOrSize();
            }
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
                lastPoint = p;
            }
        }
        return;
    }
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
    axisLock = 10000;
    bool repaint = false;
    RECT band = tracker.feedbackRect;
    if (tracker.mode == 2) {
        const int tool = tracker.toolCommand;
        if (tool == TOOL_POINTER) {
            tracker.Reset();
        } else {
            const RECT saved = tracker.feedbackRect;
            band = saved;
            if (!tracker.EndTool(Scrolled(point), false))
                return;
            if (tool >= TOOL_INSERT_VERTICAL && tool <= TOOL_REMOVE_HORIZONTAL) {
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
    const bool dragged = feedbackDC != nullptr;
    if (tracker.mode == 0 && feedbackDC && tracker.feedbackShown)
        tracker.DrawFeedback(*feedbackDC);
    EndMouseTracking();
    if (tracker.mode == 1) {
        DIAGRAM_ITEM *current = document->currentObject.Get();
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
    // FIXME: a double-click on a box's attachment mark launches its default
    // attachment, once attachments can be launched.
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
    document->currentObject.Set(item && item->selected ? 0 : int(flags), item);
    UpdateWindow();
    Default();
}

// --- Delete

// The selected boxes go with their outline lines (the outline is the
// diagram's source, and the boxes are built from it again); selected free
// objects and drawing-tool lines go from their lists. One undo step.
void DIAGRAM_VIEW::OnDelete(UINT)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    if (!current || document->analysisMode)
        return;
    EndTextEditing();
    DIAGRAM_MODEL &diagram = document->model;
    if (current->kind == ITEM_BOX) {
        document->SaveUndoFull();
        diagram.outline.DeleteSelectedLines();
        document->currentObject.Set(0, nullptr);
        if (View *outline = document->FindView(VIEW_KIND_OUTLINE)) {
            outline->SendMessage(WMU_OUTLINE_CHANGED, VIEW_KIND_OUTLINE, 0);
        } else {
            diagram.outline.SyncGotoLines();
            diagram.outline.BuildBoxArray();
            diagram.outline.BuildTree();
            diagram.Rebuild(0);
        }
        diagram.outline.needsRebuild = 0;
    } else if (current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE) {
        OBJ_LIST *list = current->GetList();
        if (!list)
            return;
        diagram.SaveUndo(list, UNDO_DELETED);
        std::vector<DIAGRAM_ITEM *> doomed;
        for (DIAGRAM_ITEM *item = list->FirstSelected(); item; item = list->NextSelected())
            doomed.push_back(item);
        document->currentObject.Set(0, nullptr);
        for (DIAGRAM_ITEM *item : doomed) {
            item->Invalidate();
            diagram.ForgetObject(item);
            delete item;
        }
    } else {
        return;
    }
    document->SetModified();
    document->UpdateExtent();
    RepaintAll();
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_SELECTION_CHANGED);
}

void DIAGRAM_VIEW::OnUpdateDelete(CmdUI *cmdUI)
{
    const VANTO_DOC *document = GetDiagramDocument();
    const DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    cmdUI->Enable(current && !document->analysisMode &&
                  (current->kind == ITEM_BOX || current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE));
}

// --- Keys

void DIAGRAM_VIEW::NudgeSelection(int dx, int dy)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    if (!current || feedbackDC || tracker.mode != 0)
        return;
    if (!current->IsSized() && current->kind != ITEM_TOOL_LINE)
        return;
    tracker.CollectFeedback(2);
    tracker.mode = 1;
    hitCode = CANVAS_TRACKER::BODY;
    tracker.BeginMoveOrSize();
    tracker.feedbackShown = false;
    tracker.MoveOrSizeTo(dx, dy, hitCode);
    tracker.feedbackShown = false;
    tracker.EndMoveOrSize(hitCode, 2);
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
        NudgeSelection(key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0,
                       key == VK_UP ? -step : key == VK_DOWN ? step : 0);
        return;
    }
    default: return;
    }
}

// --- Cursor

HCURSOR DIAGRAM_VIEW::CanvasCursor(POINT at) const
{
    const VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return nullptr;
    if (tracker.mode == 2) {
        const int entry = ToolCursor(tracker.toolCommand, false);
        if (tracker.toolCommand != TOOL_REMOVE_BREAK)
            return TableCursor(entry);
    }
    const DIAGRAM_ITEM *current = document->currentObject.Get();
    if (!current)
        return tracker.mode == 2 ? TableCursor(ToolCursor(tracker.toolCommand, false)) : nullptr;
    int g = document->currentObject.HitGrip(at);
    if (current->kind == ITEM_FREE_OBJECT && static_cast<const FREE_OBJECT *>(current)->IsTextObject() && g >= 0 &&
        g <= 8)
        g = 8;
    if (IsBodyOfLine(current)) {
        if (g == -2)
            return GripCursor(8);
        if (g == -1)
            return tracker.mode == 2 ? TableCursor(ToolCursor(tracker.toolCommand, false)) : TableCursor(0);
        return TableCursor(3);
    }
    if (g == -1)
        return tracker.mode == 2 ? TableCursor(ToolCursor(tracker.toolCommand, false)) : nullptr;
    if (g == 15 || g == 16)
        return TableCursor(g);
    return GripCursor(std::min(g, 8));
}

BOOL DIAGRAM_VIEW::OnSetCursor(Window *window, UINT, UINT)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (window != this || !document) {
        Default();
        return TRUE;
    }
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    pt = Scrolled(pt);
    zoomMapper.PointToCanvas(pt);
    if (!document->analysisMode) {
        if (HCURSOR cursor = CanvasCursor(pt)) {
            SetCursor(cursor);
            return TRUE;
        }
    }
    // FIXME: during a path walk in analysis mode the walk cursor shows here,
    // once walks run on the canvas.
    (void)WALK_CURSOR;
    SetCursor(TableCursor(0));
    return TRUE;
}

// --- Tool commands

// The document's commands reach the canvas: the drawing tools empty the
// selection first; break points, glue and stacking act on it.
void DIAGRAM_VIEW::OnToolCommand(UINT id)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || document->analysisMode)
        return;
    const bool onSelection = id == TOOL_FORWARD || id == TOOL_BACKWARD || id == TOOL_ADD_BREAK ||
                             id == TOOL_REMOVE_BREAK || (id >= TOOL_ALL_FRONT && id <= TOOL_GLUE) ||
                             id == TOOL_TABLE_FRONT || id == TOOL_TABLE_BACK;
    EndTextEditing();
    if (!onSelection) {
        document->model.DeselectAll();
        EndMouseTracking();
        RepaintAll();
    }
    tracker.BeginTool(int(id));
}

void DIAGRAM_VIEW::OnUpdateToolCommand(CmdUI *cmdUI)
{
    VANTO_DOC *document = GetDiagramDocument();
    const int id = int(cmdUI->id);
    if (!document || document->analysisMode) {
        cmdUI->Enable(FALSE);
        return;
    }
    DIAGRAM_ITEM *current = document->currentObject.Get();
    bool enable = true;
    if (id == TOOL_ADD_BREAK || id == TOOL_REMOVE_BREAK)
        enable = IsBodyOfLine(current);
    else if (id == TOOL_GLUE)
        enable = document->model.CanGlue() != 0;
    else if (id == TOOL_FORWARD || id == TOOL_BACKWARD || id == TOOL_ALL_FRONT || id == TOOL_ALL_BACK)
        enable = current != nullptr && current->kind != ITEM_OUTLINE_LINE;
    cmdUI->Enable(enable);
    cmdUI->SetCheck(tracker.mode == 2 && tracker.toolCommand == id ? 1 : id == TOOL_POINTER && tracker.mode != 2);
}
