// The canvas's commands: the in-place text editors, Delete, and the
// drawing, space, break-point, glue and stacking tools.
#include "diagram_view.h"
#include "document/diagram_command_ids.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/command_flags.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/lane_label.h"
#include "model/line_label.h"
#include "model/undo_record.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"

// --- In-place editing

// Pointers are compared only: the item may be gone (an undo replaced it).
bool DIAGRAM_VIEW::HoldsItem(const DIAGRAM_ITEM *item) const
{
    // The pointer is looked up in turn among boxes, free objects and titles, lines and their
    // labels, and deploy table labels. It is never dereferenced, so a pointer to a deleted item is
    // a valid argument; null gives false.
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram || !item)
        return false;
    for (const BOX *box : diagram->Boxes())
        if (box == item)
            return true;
    for (OBJ_LIST *list : {static_cast<OBJ_LIST *>(&diagram->freeObjects), static_cast<OBJ_LIST *>(&diagram->titles)})
        for (const DIAGRAM_ITEM *own : Elements<DIAGRAM_ITEM>(*list))
            if (own == item)
                return true;
    // A label is reached through the line that owns it. A line without a label yields null here,
    // which cannot match because a null item was turned away above.
    for (CONNECTION_LIST *list : {&diagram->flowConnections, &diagram->gotoConnections, &diagram->drawingLines})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list))
            if (line == item || static_cast<const DIAGRAM_ITEM *>(line->GetLabel()) == item)
                return true;
    // The labels on the sides of a table are searched, not the table itself. The loop needs the
    // side constants from LABEL_LEFT to LABEL_BOTTOM to be consecutive.
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(diagram->deployTables))
        for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
            for (const DIAGRAM_ITEM *label : Elements<DIAGRAM_ITEM>(table->LabelList(side)))
                if (label == item)
                    return true;
    return false;
}

// The slots are fixed: the box editor first, the line editor second. A slot is null when that
// editor has no window or is not active, so callers must test both.
std::array<INPLACE_EDIT *, 2> DIAGRAM_VIEW::OpenEditors()
{
    std::array<INPLACE_EDIT *, 2> open{&boxEdit, &lineEdit};
    // The loop variable is a reference to the pointer, so that assigning null clears the slot in
    // the array and not a copy.
    for (INPLACE_EDIT *&edit : open)
        if (!edit->GetSafeHwnd() || !edit->IsActive())
            edit = nullptr;
    return open;
}

// The message is sent, not posted, so the editors have handled it before the caller goes on to
// change the selection or the model.
void DIAGRAM_VIEW::EndTextEditing()
{
    for (INPLACE_EDIT *edit : OpenEditors())
        if (edit)
            edit->SendMessage(WMU_EDIT_TEXT, 0, 0);
    SetTextEditActive(0);
}

// Unlike EndTextEditing, this sends no closing message. It applies the text of an open editor, and
// skips one whose text was not modified.
LRESULT DIAGRAM_VIEW::OnCommitTyping(WPARAM, LPARAM)
{
    for (INPLACE_EDIT *edit : OpenEditors())
        if (edit && edit->GetModify())
            edit->ApplyText();
    return 0;
}

void DIAGRAM_VIEW::OpenLineEditor(DIAGRAM_ITEM *item)
{
    if (!lineEdit.GetSafeHwnd() || !item)
        return;
    // Posted, so the editor opens after the current handler has returned. The item travels as a
    // bare pointer and may be deleted in between; HoldsItem can tell whether the diagram still has
    // it.
    lineEdit.PostMessage(WMU_EDIT_TEXT, SW_SHOW, reinterpret_cast<LPARAM>(item));
    SetTextEditActive(1);
}

void DIAGRAM_VIEW::EditSelectionText()
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_ITEM *item = document ? document->currentObject.Get() : nullptr;
    if (!item || !item->HasText() || !boxEdit.GetSafeHwnd())
        return;
    // Connections and free objects are edited in the line editor. Other items with text use the
    // box editor, provided they have a size.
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

void DIAGRAM_VIEW::OnEditText(UINT id)
{
    // Edit Title edits the diagram's title only.
    VANTO_DOC *document = GetDiagramDocument();
    const DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    // The title command needs a title as the current object and at least one title in the model.
    // Other command ids go straight on to the current object.
    if (id == ID_EDIT_TITLE && (!current || current->kind != ITEM_TITLE || !document->model.titles.First()))
        return;
    EditSelectionText();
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
    // Editors are closed before anything is deleted, as one may be open on an item that is about
    // to go.
    EndTextEditing();
    DIAGRAM_MODEL &diagram = document->model;
    if (current->kind == ITEM_BOX) {
        // The undo state is saved before the lines go, so that it holds them.
        document->SaveUndoFull();
        diagram.outline.DeleteSelectedLines();
        // The current object is cleared before the rebuild, which replaces the boxes and would
        // leave it pointing at a deleted one.
        document->currentObject.Set(0, nullptr);
        if (View *outline = document->FindView(VIEW_KIND_OUTLINE)) {
            // Sent, so the outline view has handled the change before the code goes on. With no
            // outline view open, the other branch brings the goto lines, the tree and the diagram
            // up to date itself, in that order.
            outline->SendMessage(WMU_OUTLINE_CHANGED, VIEW_KIND_OUTLINE, 0);
            outline->PostMessage(WMU_EDIT_TEXT, 0, 0); // the pane shows the lines that are left
        } else {
            diagram.outline.SyncGotoLines();
            diagram.outline.BuildTree();
            diagram.Rebuild(0);
        }
        diagram.outline.needsRebuild = 0;
    } else if (current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE) {
        OBJ_LIST *list = current->GetList();
        if (!list)
            return;
        diagram.SaveUndo(list, UNDO_DELETED);
        // The selected items are gathered first and deleted afterwards, because FirstSelected and
        // NextSelected walk the very list that the deletions change.
        std::vector<DIAGRAM_ITEM *> doomed;
        for (DIAGRAM_ITEM *item = list->FirstSelected(); item; item = list->NextSelected())
            doomed.push_back(item);
        document->currentObject.Set(0, nullptr);
        for (DIAGRAM_ITEM *item : doomed) {
            // The order matters: the item must still exist to invalidate its area, and the model
            // must drop its references before the memory is freed.
            item->Invalidate();
            diagram.ForgetObject(item);
            delete item;
        }
    } else if (current->kind == ITEM_DEPLOY_TABLE) {
        // This branch returns past the modified flag, extent, repaint and notification below,
        // which serve the box and list branches.
        document->DeleteDeployTables();
        return;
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
    // Enables the kinds that OnDelete handles; a deploy table must in addition be selected itself,
    // not just be current.
    cmdUI->Enable(current && !document->analysisMode &&
                  (current->kind == ITEM_BOX || current->kind == ITEM_FREE_OBJECT || current->kind == ITEM_TOOL_LINE ||
                   (current->kind == ITEM_DEPLOY_TABLE && current->selected)));
}
// --- Tool commands

// The document's commands reach the canvas: the drawing tools empty the
// selection first; break points, glue and stacking act on it.
void DIAGRAM_VIEW::OnToolCommand(UINT id)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document || document->analysisMode)
        return;
    // The range test relies on the ids from TOOL_ALL_FRONT to TOOL_GLUE being consecutive.
    const bool onSelection = id == TOOL_FORWARD || id == TOOL_BACKWARD || id == TOOL_ADD_BREAK ||
                             id == TOOL_REMOVE_BREAK || (id >= TOOL_ALL_FRONT && id <= TOOL_GLUE) ||
                             id == TOOL_TABLE_FRONT || id == TOOL_TABLE_BACK;
    EndTextEditing();
    // A tool that draws or changes space starts from an empty selection with no drag under way.
    // The others keep the selection, since it is what they work on.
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
    // Commands not named below, such as the drawing tools, stay enabled whenever a document is
    // open outside analysis mode.
    bool enable = true;
    if (id == TOOL_ADD_BREAK || id == TOOL_REMOVE_BREAK)
        enable = IsLineItem(current);
    else if (id == TOOL_GLUE)
        enable = document->model.CanGlue() != 0;
    else if (id == TOOL_TABLE_FRONT || id == TOOL_TABLE_BACK)
        enable = COMMAND_FLAGS::DeployCommandEnabled(&document->model, id, current);
    else if (id == TOOL_FORWARD || id == TOOL_BACKWARD || id == TOOL_ALL_FRONT || id == TOOL_ALL_BACK)
        enable = current != nullptr && current->kind != ITEM_OUTLINE_LINE;
    cmdUI->Enable(enable);
    // While a tool is active (mode 2) its own command is checked. In the other modes the pointer
    // command is checked instead.
    cmdUI->SetCheck(tracker.mode == 2 && tracker.toolCommand == id ? 1 : id == TOOL_POINTER && tracker.mode != 2);
}
