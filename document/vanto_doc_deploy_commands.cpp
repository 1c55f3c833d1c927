// The deployment table commands the document carries out: association
// with the hierarchy, Adjust to Diagram, inserting and deleting lanes,
// selecting and deleting the table, and their enabling. Each change is one
// undo step and marks the document modified.
#include "vanto_doc.h"
#include "diagram_command_ids.h"
#include "warning_once.h"
#include "model/command_flags.h"
#include "model/deploy_table_list.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/window.h"
#include <vector>

void VANTO_DOC::AfterDeployChange(DEPLOY_TABLE *table)
{
    if (table && table->headingBox)
        model.Rebuild(0);
    UpdateExtent();
    SetModified();
    RepaintCanvas();
}

// With several hierarchies the user is warned first; Cancel stops.
int VANTO_DOC::ToggleDeployAssociation(bool recordUndo)
{
    DEPLOY_TABLE *table = model.deployTables.First();
    auto ready = [&](bool several) {
        if (several && ShowWarningOnce(WARNING_ASSOCIATE_DEPLOY, 2) == -1)
            return false;
        if (recordUndo)
            SaveUndoFull();
        return true;
    };
    if (!table || !table->ToggleAssociation(ready))
        return 0;
    UpdateExtent();
    SetModified();
    RepaintCanvas();
    return 1;
}

// Every lane shrinks to the cell padding; the layout, told to align the
// members to their lanes' starts, grows the lanes around them again.
int VANTO_DOC::AdjustDeployTable()
{
    DEPLOY_TABLE *table = model.deployTables.First();
    if (!table)
        return 0;
    SaveUndoDeployment();
    table->EqualizeColumns();
    table->EqualizeRows();
    table->forceAlignment = 1;
    model.Rebuild(0);
    table->forceAlignment = 0;
    UpdateExtent();
    SetModified();
    RepaintCanvas();
    return 1;
}

// A lane before each selected label of the kind, in the table of the first
// selected label.
int VANTO_DOC::InsertDeployLanes(bool rows)
{
    LANE_LABEL *label = model.deployTables.FindSelectedLabel();
    DEPLOY_TABLE *table = label ? label->table : nullptr;
    if (!table || label->IsRowLabel() != rows)
        return 0;
    SaveUndoDeployment();
    if (rows)
        table->InsertRows();
    else
        table->InsertColumns();
    AfterDeployChange(table);
    return 1;
}

// The selected labels' lanes go (rows, columns or both by the command); a
// table keeps at least one lane each way.
int VANTO_DOC::DeleteDeployLanes(UINT id)
{
    LANE_LABEL *label = model.deployTables.FindSelectedLabel();
    DEPLOY_TABLE *table = label ? label->table : nullptr;
    if (!table)
        return 0;
    const bool rows = id == ID_DEPLOY_DELETE_ROW, columns = id == ID_DEPLOY_DELETE_COLUMN;
    bool rowPicked = false, columnPicked = false;
    table->ForEachLabel([&](LANE_LABEL *each) {
        if (each->selected)
            (each->IsRowLabel() ? rowPicked : columnPicked) = true;
    });
    const bool rowsGo = !columns && rowPicked && table->RowCount() > 1;
    const bool columnsGo = !rows && columnPicked && table->ColumnCount() > 1;
    if (!rowsGo && !columnsGo)
        return 0;
    SaveUndoDeployment();
    table->SetLabelsMarkFlag(1, 0);
    currentObject.Set(0, nullptr);
    table->ForEachLabel([this](LANE_LABEL *each) {
        if (each->marked)
            currentObject.Forget(each);
    });
    if (rows)
        table->DeleteMarkedRows();
    else if (columns)
        table->DeleteMarkedColumns();
    else
        table->DeleteMarkedLanes();
    table->SetLabelsMarkFlag(0, 1);
    AfterDeployChange(table);
    if (id == ID_DEPLOY_DELETE_LANES)
        PostSelectionChanged(0);
    return 1;
}

// The table of the selected label, else the last table, becomes the
// current, selected object.
int VANTO_DOC::SelectDeployTable()
{
    DEPLOY_TABLE_LIST &tables = model.deployTables;
    LANE_LABEL *label = tables.FindSelectedLabel();
    DEPLOY_TABLE *table = label ? label->table : static_cast<DEPLOY_TABLE *>(tables.GetTail());
    if (!table)
        return 0;
    if (label)
        table->SetLabelsDrawnFlag(0, 1);
    else
        for (DEPLOY_TABLE *each : Elements<DEPLOY_TABLE>(tables))
            each->SetLabelsDrawnFlag(0, 1);
    currentObject.Set(0, nullptr);
    currentObject.Set(0, table);
    RepaintCanvas();
    return 1;
}

// The selected tables go after a full undo snapshot; no box is left in a lane.
int VANTO_DOC::DeleteDeployTables()
{
    DEPLOY_TABLE_LIST &tables = model.deployTables;
    if (!tables.FirstSelectedTable())
        return 0;
    std::vector<DEPLOY_TABLE *> doomed;
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(tables))
        if (table->selected)
            doomed.push_back(table);
    SaveUndoFull();
    currentObject.Set(0, nullptr);
    model.ResetLayoutCells();
    for (DEPLOY_TABLE *table : doomed)
        RemoveDeployTable(table);
    SetModified();
    UpdateExtent();
    RepaintCanvas();
    PostSelectionChanged(0);
    return 1;
}

void VANTO_DOC::RemoveDeployTable(DEPLOY_TABLE *table)
{
    table->ForEachLabel([this](LANE_LABEL *label) {
        currentObject.Forget(label);
        model.ForgetObject(label);
    });
    currentObject.Forget(table);
    model.ForgetObject(table);
    table->Invalidate();
    model.deployTables.Detach(table);
    delete table;
}

void VANTO_DOC::OnDeployCommand(UINT id)
{
    if (analysisMode)
        return;
    switch (id) {
    case ID_DEPLOY_DELETE_TABLE:
        if (Window *main = GetMainWnd())
            main->PostMessage(WM_COMMAND, ID_DELETE_SELECTION, 0);
        break;
    case ID_DEPLOY_SELECT_TABLE: SelectDeployTable(); break;
    case ID_DEPLOY_INSERT_LANE:
        if (LANE_LABEL *label = model.deployTables.FindSelectedLabel())
            InsertDeployLanes(label->IsRowLabel());
        break;
    case ID_DEPLOY_INSERT_ROW: InsertDeployLanes(true); break;
    case ID_DEPLOY_INSERT_COLUMN: InsertDeployLanes(false); break;
    case ID_DEPLOY_DELETE_ROW:
    case ID_DEPLOY_DELETE_COLUMN:
    case ID_DEPLOY_DELETE_LANES: DeleteDeployLanes(id); break;
    case ID_DEPLOY_ASSOCIATE: ToggleDeployAssociation(true); break;
    case ID_DEPLOY_ADJUST: AdjustDeployTable(); break;
    default: break;
    }
}

// Association is offered while the first table is associated (checked) or
// a hierarchy lies inside it.
void VANTO_DOC::OnUpdateDeployCommand(CmdUI *cmdUI)
{
    const int id = int(cmdUI->id);
    bool enable = !analysisMode && COMMAND_FLAGS::DeployCommandEnabled(&model, id, currentObject.Get());
    if (cmdUI->id == ID_DEPLOY_ASSOCIATE) {
        DEPLOY_TABLE *first = model.deployTables.First();
        const bool associated = first && first->headingBox;
        enable = enable && first && (associated || first->FindTopNodeInside());
        cmdUI->SetCheck(associated ? 1 : 0);
    }
    cmdUI->Enable(enable);
}
