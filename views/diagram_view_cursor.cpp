// The canvas's cursor: the tool's while a tool is chosen, else the grip
// or body cursor of the current object under the mouse.
#include "diagram_view.h"
#include "cursor_table.h"
#include "document/vanto_doc.h"
#include "model/free_object.h"
#include "platform/ui/cursors.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/resources.h"
#include <algorithm>

namespace {

constexpr int WALK_CURSOR = 29; // over the canvas while a path is walked

HCURSOR TableCursor(int n)
{
    return CURSOR_TABLE::Program().Get(n);
}

// Out-of-range grips are brought to the nearest end: 12 gives entry 8, and -1 gives entry 0.
HCURSOR GripCursor(int grip)
{
    return CURSOR_TABLE::Program().GetTracker(std::clamp(grip, 0, 8));
}

// The cursor entry of a tool command.
int ToolCursor(int id, bool gluePending)
{
    // gluePending matters to the right-angled connect tool alone, where it picks 14 over 13. Ids
    // without a case get entry 3.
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
    // The point is in canvas coordinates. A null result means there is no special cursor here, and
    // OnSetCursor then falls back to a table entry.
    const VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return nullptr;
    if (tracker.mode == 2) {
        const int entry = ToolCursor(tracker.toolCommand, false);
        // A chosen tool's cursor wins over whatever lies under the mouse. TOOL_REMOVE_BREAK goes
        // on instead, so that the grips of the current line can still show.
        if (tracker.toolCommand != TOOL_REMOVE_BREAK)
            return TableCursor(entry);
    }
    const DIAGRAM_ITEM *current = document->currentObject.Get();
    if (!current)
        return tracker.mode == 2 ? TableCursor(ToolCursor(tracker.toolCommand, false)) : nullptr;
    int g = document->currentObject.HitGrip(at);
    // OnMouseMove does not size text objects, so their grips show the same cursor as the body.
    if (current->kind == ITEM_FREE_OBJECT && static_cast<const FREE_OBJECT *>(current)->IsTextObject() && g >= 0 &&
        g <= 8)
        g = 8;
    // For lines, -2 gives the body cursor and -1 is a miss, which gives the tool's cursor or the
    // pointer. Other results are grips and give entry 3.
    if (IsLineItem(current)) {
        if (g == -2)
            return GripCursor(8);
        if (g == -1)
            return tracker.mode == 2 ? TableCursor(ToolCursor(tracker.toolCommand, false)) : TableCursor(0);
        return TableCursor(3);
    }
    if (g == -1)
        return tracker.mode == 2 ? TableCursor(ToolCursor(tracker.toolCommand, false)) : nullptr;
    // These two hit codes are themselves table entries. Other codes above 8 are capped, so 12
    // would show the cursor of grip 8.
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
    // The mouse position goes from screen to client, then adds the scroll offset, then undoes the
    // zoom; CanvasCursor compares it with canvas coordinates.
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
    // Reached in analysis mode, or when CanvasCursor found nothing. The walk cursor needs both
    // analysis mode and a walk in progress; otherwise entry 0 is set.
    SetCursor(TableCursor(document->analysisMode && document->IsWalking() ? WALK_CURSOR : 0));
    return TRUE;
}
