#include "where_page.h"
#include "database_open.h"
#include "define_prompt_dialog.h"
#include "kelm_text.h"
#include "message_box.h"
#include "odbc_session.h"
#include "platform/ui/cursors.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/window_messages.h"
#include "query_messages.h"
#include "sql_field.h"
#include "sql_lists.h"
#include "sql_table.h"
#include "string_table.h"
#include "wizard_step_data.h"

namespace {

constexpr UINT IDC_FIELD_TREE = 1000, IDC_CRITERIA_GRID = 1019, IDC_FUNCTION_LIST = 1045, IDC_PROMPT_BUTTON = 1069;
constexpr UINT IDD_TABLE_SELECT_TEMPLATE = 4051;

} // namespace

KV_IMPLEMENT_DYNAMIC(CWherePage, CDataSourcePropertyBase)

KV_BEGIN_MESSAGE_MAP(CWherePage, CDataSourcePropertyBase)
    MapNotify(NM_DBLCLK, IDC_FIELD_TREE, &CWherePage::OnTreeDblClk),
    MapControl(LBN_DBLCLK, IDC_FUNCTION_LIST, &CWherePage::OnFunctionDblClk),
    MapControl(EN_CHANGE, IDC_CRITERIA_GRID, &CWherePage::OnGridChange),
    MapCommand(IDC_PROMPT_BUTTON, &CWherePage::OnPromptForValue),
    MapMessage(WMU_QUERY_CHANGED, &CWherePage::OnGridNotice),
KV_END_MESSAGE_MAP()

CWherePage::CWherePage() : CDataSourcePropertyBase(IDD_WHERE_PAGE) {}

void CWherePage::SetData(WhereStepData *record)
{
    data = record;
    gridOwnsText = false;
}

void CWherePage::DoDataExchange(DataExchange *dx)
{
    CDataSourcePropertyBase::DoDataExchange(dx);
    ExchangeControl(dx, IDC_FIELD_TREE, tree);
    ExchangeControl(dx, IDC_FUNCTION_LIST, functions);
}

BOOL CWherePage::OnInitDialog()
{
    const BOOL result = CDataSourcePropertyBase::OnInitDialog();
    tree.SetSession(session);
    tree.InitImages();
    EnableToolTips(TRUE);
    RECT place {136, 62, 380, 200};
    if (Window *placeholder = GetDlgItem(IDC_CRITERIA_GRID)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->DestroyWindow();
    }
    if (data && !data->gridContents.empty()) {
        grid.SetPendingContents(data->gridContents);
        gridOwnsText = true;
    }
    grid.SetConnection(session);
    grid.SetFieldChoices(QueryFields());
    grid.CreateGrid(place, this, IDC_CRITERIA_GRID);
    if (Font *font = GetFont())
        grid.SetFont(font);
    return result;
}

std::vector<const CSQLField *> CWherePage::QueryFields() const
{
    std::vector<const CSQLField *> out;
    if (!tables)
        return out;
    for (CSQLTable *table : *tables) {
        if (!IsItemSelected(table))
            continue;
        if (table->GetColumnCount() == 0 && session && session->IsOpen())
            session->EnsureColumns(table);
        size_t position = 0;
        for (CSQLField *field = table->GetFirstColumn(position); field; field = table->GetNextColumn(position))
            out.push_back(field);
    }
    return out;
}

BOOL CWherePage::FillFieldTree()
{
    if (!GetQuery())
        return FALSE;
    tree.DeleteAllItems();
    if (tables)
        for (CSQLTable *table : *tables)
            if (IsItemSelected(table))
                if (HTREEITEM item = tree.InsertSQLItem(table, nullptr))
                    tree.Expand(item, TVE_EXPAND);
    return TRUE;
}

BOOL CWherePage::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    if (CDatabaseOpen *query = GetQuery()) {
        query->ShowFinishButton(TRUE);
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    }
    FillFieldTree();
    // The data source may have changed since the step was last shown.
    if (session && functions.GetSafeHwnd())
        functions.Fill(session->GetDriverInfo());
    grid.SetFieldChoices(QueryFields());
    if (Window *button = GetDlgItem(IDC_PROMPT_BUTTON))
        button->EnableWindow(CWhereGrid::IsExpressionColumn(grid.Cells().GetCurrentCol()));
    return TRUE;
}

bool CWherePage::HasIncompleteRow()
{
    for (int row = 1; row <= grid.Cells().GetRowCount(); ++row)
        if (!grid.IsRowComplete(row) && !grid.IsRowEmpty(row)) {
            QwMessageBox(QwLoadString(IDS_INCOMPLETE_EXPRESSION));
            return true;
        }
    return false;
}

LRESULT CWherePage::OnWizardNext()
{
    if (HasIncompleteRow())
        return -1;
    StoreGrid();
    return CDataSourcePropertyBase::OnWizardNext();
}

BOOL CWherePage::OnWizardFinish()
{
    if (HasIncompleteRow())
        return FALSE;
    StoreGrid();
    return CDataSourcePropertyBase::OnWizardFinish();
}

// Fields of one table need no relationships: back to the field selection.
LRESULT CWherePage::OnWizardBack()
{
    if (!fields || fields->IsEmpty())
        return -1;
    StoreGrid();
    return CountSelectedTables() == 1 ? IDD_TABLE_SELECT_TEMPLATE : 0;
}

std::string CWherePage::GetWhereClause()
{
    if (!data)
        return {};
    if (grid.GetSafeHwnd() && gridOwnsText)
        grid.BuildWhereText(data->criteriaText, QueryFields());
    std::string text = data->criteriaText;
    ResolveTableNames(text);
    return text.empty() ? std::string() : "(" + text + ")";
}

void CWherePage::ResolveTableNames(std::string &text) const
{
    if (!session || session->GetCorrelationNames() == 0)
        return;
    std::vector<CSQLTable *> selected;
    CollectSelectedTables(selected);
    for (const CSQLTable *table : selected) {
        std::string fullName;
        table->BuildFullName(fullName, false);
        if (!table->GetAlias().empty())
            text = ReplaceAll(fullName, table->GetAliasQuoted(), text, nullptr, nullptr);
    }
}

void CWherePage::StoreGrid()
{
    if (!data || !grid.GetSafeHwnd())
        return;
    grid.TransferCurrentCell();
    data->gridContents = grid.StoreContents();
    if (gridOwnsText)
        grid.BuildWhereText(data->criteriaText, QueryFields());
}

void CWherePage::ResetCriteria()
{
    if (data)
        data->Reset();
    grid.EmptyContents();
    gridOwnsText = grid.GetSafeHwnd() != nullptr;
}

void CWherePage::Reset() { ResetCriteria(); }

LRESULT CWherePage::OnQueryChanged(WPARAM code, LPARAM)
{
    if (code == QC_SOURCE_CHANGED || code == QC_TABLE_REMOVED)
        ResetCriteria();
    return 0;
}

LRESULT CWherePage::OnGridNotice(WPARAM code, LPARAM lParam)
{
    if (code == QC_EXPRESSION_CELL)
        if (Window *button = GetDlgItem(IDC_PROMPT_BUTTON))
            button->EnableWindow(lParam == 1);
    return 0;
}

void CWherePage::OnGridChange()
{
    gridOwnsText = true;
    StoreGrid();
    if (PropertySheet *sheet = GetSheet())
        sheet->SendMessage(WMU_QUERY_CHANGED, QC_CRITERIA_CHANGED, 0);
}

void CWherePage::OnTreeDblClk(NMHDR *, LRESULT *result)
{
    *result = 1; // handled: a double-clicked table neither opens nor closes
    if (HTREEITEM item = tree.GetSelectedItem())
        InsertTreeField(tree.GetItemSQL(item));
}

void CWherePage::InsertTreeField(CSQLItem *item)
{
    const int row = grid.Cells().GetCurrentRow(), col = grid.Cells().GetCurrentCol();
    if (item && item->GetImage() == 1 && CWhereGrid::IsExpressionColumn(col))
        grid.InsertField(row, col, item->GetFullDisplayName());
}

void CWherePage::OnFunctionDblClk() { InsertFunction(functions.GetCurSel()); }

void CWherePage::InsertFunction(int index)
{
    const std::string text = functions.GetTemplate(index);
    if (!text.empty())
        grid.InsertTemplate(text);
}

void CWherePage::OnPromptForValue()
{
    grid.StoreEdit();
    const int row = grid.Cells().GetCurrentRow(), col = grid.Cells().GetCurrentCol();
    CDefinePromptDialog dialog(this);
    dialog.SetFromCall(grid.Cells().GetText(row, col));
    if (dialog.DoModal() == IDOK && grid.Cells().HasCurrentCell() && CWhereGrid::IsExpressionColumn(col))
        grid.SetCellText(row, col, dialog.GetResultCall());
}

BOOL CWherePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    auto *header = reinterpret_cast<NMHDR *>(lParam);
    if (header && header->code == TTN_NEEDTEXT &&
        header->idFrom == reinterpret_cast<UINT_PTR>(functions.GetSafeHwnd())) {
        auto *tip = reinterpret_cast<TOOLTIPTEXT *>(lParam);
        POINT cursor {};
        GetCursorPos(&cursor);
        const std::string text = functions.GetTipText(cursor);
        text.copy(tip->szText, sizeof tip->szText - 1);
        tip->szText[std::min(text.size(), sizeof tip->szText - 1)] = '\0';
        tip->lpszText = nullptr;
        return TRUE;
    }
    return CDataSourcePropertyBase::OnNotify(wParam, lParam, result);
}
