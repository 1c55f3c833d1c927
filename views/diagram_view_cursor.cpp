// The canvas's cursor: the tool's while a tool is chosen, else the grip
// or body cursor of the current object under the mouse.
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "model/free_object.h"
#include "platform/ui/cursors.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/resources.h"
#include <algorithm>

namespace {

// Entries 0 to 10 of the cursor table are the system's.
constexpr UINT SYSTEM_CURSORS[] = {IDC_ARROW,    IDC_IBEAM,    IDC_WAIT,   IDC_CROSS,  IDC_UPARROW, IDC_SIZEALL,
                                   IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_NO};
// Entries 11 to 29 are the program's cursor resources 101 to 119.
constexpr int WALK_CURSOR = 29; // over the canvas while a path is walked
constexpr UINT GRIP_CURSORS[] = {AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW,
                                 AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,   AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,
                                 AFX_IDC_MOVE4WAY};

HCURSOR TableCursor(int n)
{
    if (n >= 0 && n < 11)
        return LoadCursor(nullptr, SYSTEM_CURSORS[n]);
    if (n >= 11 && n <= 29)
        if (HCURSOR own = LoadCursor(GetResourceHandle(), UINT(n + 90)))
            return own;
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
} // namespace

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
    if (IsLineItem(current)) {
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
    SetCursor(TableCursor(document->analysisMode && document->IsWalking() ? WALK_CURSOR : 0));
    return TRUE;
}
