// The canvas's context menu: the menu of what is current, tracked at the
// mouse with the main window as the target of its commands.
#include "diagram_view.h"
#include "attachment_menu.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/diagram_item.h"
#include "model/outline_item.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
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
    case ITEM_DEPLOY_TABLE: return IDR_DEPLOY_TABLE_POPUP;
    case ITEM_ROW_LABEL_LEFT:
    case ITEM_ROW_LABEL_RIGHT:
    case ITEM_COLUMN_LABEL_TOP:
    case ITEM_COLUMN_LABEL_BOTTOM: return IDR_DEPLOY_LABEL_POPUP;
    default: return 0;
    }
}

// Analysis mode has a menu of its own; a box whose attachment mark is under
// the mouse gets the attachments menu. A menu asked for from the keyboard
// (no mouse point) opens at the top left of the canvas.
UINT DIAGRAM_VIEW::ContextMenuAt(VANTO_DOC &document, POINT screen)
{
    if (document.analysisMode)
        return IDR_ANALYSIS_POPUP;
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (current && current->kind == ITEM_BOX && !(screen.x == -1 && screen.y == -1)) {
        POINT at = screen;
        ScreenToClient(&at);
        at = Scrolled(at);
        zoomMapper.PointToCanvas(at);
        if (static_cast<BOX *>(current)->HitTestAttachmentMark(at))
            return IDR_ATTACHMENTS_POPUP;
    }
    return ContextMenuFor(current);
}

void DIAGRAM_VIEW::OnContextMenu(Window *, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return;
    const UINT id = ContextMenuAt(*document, point);
    Menu menu;
    if (!id || !menu.LoadMenu(id))
        return;
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ATTACHMENT_MENU(&menu, document->currentObject.Get());
    if (point.x == -1 && point.y == -1) {
        point = POINT{0, 0};
        ClientToScreen(&point);
    }
    Window *main = GetMainWnd();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, main ? main : this);
}

// The attachment commands act on the current box (or an outline line's);
// "More..." opens the Attachments page of Box Information.
void DIAGRAM_VIEW::OnLaunchAttachment(UINT id)
{
    if (VANTO_DOC *document = GetDiagramDocument())
        ATTACHMENT_COMMAND(id, document->currentObject.Get(), document);
}

void DIAGRAM_VIEW::OnUpdateLaunchAttachment(CmdUI *cmdUI)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    if (current && current->kind == ITEM_OUTLINE_LINE)
        current = static_cast<OUTLINE_ITEM *>(current)->GetBox();
    const BOX *box = current && current->kind == ITEM_BOX ? static_cast<const BOX *>(current) : nullptr;
    const bool any = box && box->GetAttachments() && *box->GetAttachments();
    cmdUI->Enable(any);
}
