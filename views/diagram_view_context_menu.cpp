// The canvas's context menu: the menu of what is current, tracked at the
// mouse with the main window as the target of its commands.
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "model/diagram_item.h"
#include "model/outline_item.h"
#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include "resources/dorvin/resource_ids.h"

// An outline line stands for its box or title.
UINT DIAGRAM_VIEW::ContextMenuFor(const DIAGRAM_ITEM *current)
{
    if (!current)
        return IDR_DIAGRAM_POPUP;
    if (current->kind == ITEM_OUTLINE_LINE) {
        const DIAGRAM_ITEM *linked = static_cast<const OUTLINE_ITEM *>(current)->GetLinked();
        return linked && linked->kind != ITEM_OUTLINE_LINE ? ContextMenuFor(linked) : 0;
    }
    switch (current->kind) {
    case ITEM_BOX: return IDR_BOX_POPUP;
    case ITEM_CONNECTION: return IDR_LINE_POPUP;
    case ITEM_FREE_OBJECT: return current->HasText() ? IDR_TEXT_OBJECT_POPUP : IDR_FREE_OBJECT_POPUP;
    case ITEM_TOOL_LINE: return IDR_TOOL_LINE_POPUP;
    case ITEM_TITLE: return IDR_TITLE_POPUP;
    default: return 0;
    }
}

// A menu asked for from the keyboard (no mouse point) opens at the top
// left of the canvas.
// FIXME: the analysis-mode menu, the attachments menu of a box's
// attachment mark, the Launch submenu and the deployment-table menus come
// with analysis, attachments and the deployment commands.
void DIAGRAM_VIEW::OnContextMenu(Window *, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || document->analysisMode)
        return;
    const UINT id = ContextMenuFor(document->currentObject.Get());
    Menu menu;
    if (!id || !menu.LoadMenu(id))
        return;
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    if (point.x == -1 && point.y == -1) {
        point = POINT{0, 0};
        ClientToScreen(&point);
    }
    Window *main = GetMainWnd();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, main ? main : this);
}
