/*
 * Keeps a grid of variable names in step with the name map and with the cells stored in the step's
 * data. LoadGrid goes from map to grid, CommitVariableNames from grid to map on Next or Finish,
 * and both renew the stored cells. A change to the query empties all three through Reset and sets
 * reloadFlag, so the next OnSetActive lists the fields anew.
 */
#include "define_variables.h"
#include "database_open.h"
#include "query_messages.h"
#include "sql_lists.h"
#include "string_map.h"
#include "wizard_step_data.h"

namespace {

constexpr UINT IDC_VARIABLE_GRID = 1068;

} // namespace

KV_IMPLEMENT_DYNAMIC(CDefineVariables, CDataSourcePropertyBase)

KV_BEGIN_MESSAGE_MAP(CDefineVariables, CDataSourcePropertyBase)
    MapControl(EN_CHANGE, IDC_VARIABLE_GRID, &CDefineVariables::OnGridChange),
KV_END_MESSAGE_MAP()

CDefineVariables::CDefineVariables() : CDataSourcePropertyBase(IDD_VARIABLES_PAGE) {}

BOOL CDefineVariables::OnInitDialog()
{
    const BOOL result = CDataSourcePropertyBase::OnInitDialog();
    // Used only when the dialog has no placeholder control to take the position from.
    RECT place {8, 70, 380, 220};
    if (Window *placeholder = GetDlgItem(IDC_VARIABLE_GRID)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        // The grid takes over the placeholder's id, under which the message map expects its change
        // notices.
        placeholder->DestroyWindow();
    }
    grid.SetConnection(session);
    grid.CreateGrid(place, this, IDC_VARIABLE_GRID);
    if (Font *font = GetFont())
        grid.SetFont(font);
    // The names come from the map (a query file's too), which the grid's
    // stored cells only repeat without the fields' display names.
    LoadGrid();
    return result;
}

void CDefineVariables::LoadGrid()
{
    if (!grid.GetSafeHwnd() || !fields || !variableNames)
        return;
    grid.LoadRows(*fields, *variableNames);
    if (data)
        data->gridContents = grid.StoreContents();
}

BOOL CDefineVariables::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    if (data && data->reloadFlag) {
        LoadGrid();
        data->reloadFlag = 0;
    }
    if (CDatabaseOpen *query = GetQuery()) {
        query->ShowFinishButton(TRUE);
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    }
    return TRUE;
}

BOOL CDefineVariables::CommitVariableNames()
{
    // Without a map or a grid window there is nothing to commit, and the wizard may go on.
    if (!variableNames || !grid.GetSafeHwnd())
        return TRUE;
    const BOOL committed = grid.CommitVariableNames(*variableNames);
    // Stored even when the commit fails, so the user's entries are kept.
    if (data)
        data->gridContents = grid.StoreContents();
    return committed;
}

LRESULT CDefineVariables::OnWizardNext()
{
    // -1 keeps the wizard on this page.
    return CommitVariableNames() ? CDataSourcePropertyBase::OnWizardNext() : -1;
}

BOOL CDefineVariables::OnWizardFinish()
{
    return CommitVariableNames() ? CDataSourcePropertyBase::OnWizardFinish() : FALSE;
}

// Typing renews only the stored cells; the map waits for the commit.
void CDefineVariables::OnGridChange()
{
    if (data)
        data->gridContents = grid.StoreContents();
}

void CDefineVariables::Reset()
{
    grid.EmptyContents();
    if (data) {
        data->gridContents.clear();
        data->reloadFlag = 1;
    }
    if (variableNames)
        variableNames->RemoveAll();
}

LRESULT CDefineVariables::OnQueryChanged(WPARAM code, LPARAM)
{
    switch (code) {
    // Names belong to one particular selection, so these changes discard them all, not only those
    // of the field or table concerned.
    case QC_FIELD_REMOVED:
    case QC_TABLE_REMOVED:
    case QC_SOURCE_CHANGED:
    case QC_TABLE_ADDED:
    case QC_SELECTION_EMPTIED:
    case QC_FIELD_ADDED:
        Reset();
        break;
    default:
        break;
    }
    return 0;
}
