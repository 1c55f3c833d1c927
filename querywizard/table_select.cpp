/*
 * Runs the wizard step where fields are chosen, and writes the chosen fields as a select list.
 * Activating a tree item drops it on the list control, whose notices come back here to discard the
 * variable names and refresh the wizard buttons. The step, its base class and the list control are
 * given the same field list, so SetFieldList has to run before the dialog is filled. GetSelectList
 * later reads that list and assigns variable names if the map is empty.
 */
#include "table_select.h"
#include "database_open.h"
#include "kelm_settings.h"
#include "odbc_session.h"
#include "query_messages.h"
#include "sql_field.h"
#include "sql_lists.h"
#include "sql_table.h"
#include "string_map.h"

// Returned by OnWizardNext to jump straight to the page with this dialog template.
constexpr UINT IDD_WHERE_PAGE_TEMPLATE = 4053;

KV_IMPLEMENT_DYNAMIC(CTableSelect, CDataSourcePropertyBase)

KV_BEGIN_MESSAGE_MAP(CTableSelect, CDataSourcePropertyBase)
    MapCommand(IDC_SORT_FIELDS, &CTableSelect::OnSortFields),
    MapNotify(NM_DBLCLK, IDC_TABLE_TREE, &CTableSelect::OnTreeActivate),
    MapNotify(NM_RETURN, IDC_TABLE_TREE, &CTableSelect::OnTreeActivate),
    MapNotify(NM_DBLCLK, IDC_SELECTED_FIELDS, &CTableSelect::OnListActivate),
    MapNotify(NM_RETURN, IDC_SELECTED_FIELDS, &CTableSelect::OnListActivate),
    MapNotify(LVN_INSERTITEM, IDC_SELECTED_FIELDS, &CTableSelect::OnListChanged),
    MapNotify(LVN_DELETEALLITEMS, IDC_SELECTED_FIELDS, &CTableSelect::OnListChanged),
    MapNotify(LVN_DELETEITEM, IDC_SELECTED_FIELDS, &CTableSelect::OnListDeleteItem),
    MapWm<WM_DESTROY>(&CTableSelect::OnDestroy),
KV_END_MESSAGE_MAP()

CTableSelect::CTableSelect() : CDataSourcePropertyBase(IDD_TABLE_SELECT_PAGE) {}

void CTableSelect::SetStringMaps(StringMap *variables, StringMap *second)
{
    // Only the pointers are kept, so the maps must outlive their use by this step.
    variableNames = variables;
    secondMap = second;
}

void CTableSelect::SetFieldList(CSQLTables *tableList, CSQLFields *fieldList)
{
    CDataSourcePropertyBase::SetFieldList(tableList, fieldList);
    list.SetFieldList(fieldList);
}

void CTableSelect::DoDataExchange(DataExchange *dx)
{
    CDataSourcePropertyBase::DoDataExchange(dx);
    ExchangeControl(dx, IDC_TABLE_TREE, tree);
    ExchangeControl(dx, IDC_SELECTED_FIELDS, list);
    ExchangeCheck(dx, IDC_SORT_FIELDS, sortFlag);
}

BOOL CTableSelect::OnInitDialog()
{
    // Read before the base class initializes the dialog, so that a data exchange made there puts
    // the stored setting into the check box.
    sortFlag = ReadSortFields() ? 1 : 0;
    const BOOL result = CDataSourcePropertyBase::OnInitDialog();
    tree.SetSession(session);
    tree.SetSortFields(sortFlag);
    tree.InitImages();
    list.SetNotifyWindow(GetSheet());
    list.InitList();
    // Shows the fields that were already selected before the dialog was created.
    if (fields)
        for (CSQLField *field : *fields)
            list.InsertSQLItem(field, -1);
    return result;
}

BOOL CTableSelect::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    CheckDlgButton(IDC_SORT_FIELDS, tree.GetSortFields() ? BST_CHECKED : BST_UNCHECKED);
    // The tree is rebuilt from the session at each activation, while the selected fields are
    // dropped only if the source has changed.
    tree.DeleteAllItems();
    if (session && session->IsSourceChanged())
        list.DeleteAllItems();
    if (session) {
        size_t position = 0;
        for (CSQLTable *table = session->GetFirstTable(position); table; table = session->GetNextTable(position))
            tree.InsertSQLItem(table, nullptr);
    }
    UpdateWizardButtons();
    return TRUE;
}

void CTableSelect::UpdateWizardButtons()
{
    // A change notice reaches the step while another one shows.
    CDatabaseOpen *query = GetQuery();
    if (!query || query->GetActivePage() != this)
        return;
    query->ShowFinishButton(TRUE);
    if (!fields || fields->IsEmpty()) {
        query->SetStepButtons(PSWIZB_BACK);
        return;
    }
    const JoinEditorData &joins = query->GetStepData().joins;
    // Two or more tables without a join cannot be finished yet, so only Back and Next are offered.
    // With one table, or once an automatic or user join exists, Finish is enabled too.
    if (CountSelectedTables() >= 2 && joins.GetAutomaticJoins().empty() && joins.GetUserJoins().empty())
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT);
    else
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
}

// Fields of one table need no relationships: the wizard goes on to the
// criteria.
LRESULT CTableSelect::OnWizardNext()
{
    // In a property sheet wizard, -1 keeps the current page, 0 goes to the next one and a template
    // number goes to that page.
    if (!fields || fields->IsEmpty())
        return -1;
    return CountSelectedTables() == 1 ? IDD_WHERE_PAGE_TEMPLATE : 0;
}

LRESULT CTableSelect::OnWizardBack()
{
    // The selection goes first, while the session whose tables own the fields is still connected.
    EmptySelection();
    if (session)
        session->Disconnect();
    return 0;
}

void CTableSelect::OnSortFields()
{
    sortFlag = IsDlgButtonChecked(IDC_SORT_FIELDS) ? 1 : 0;
    tree.SetSortFields(sortFlag);
}

void CTableSelect::OnTreeActivate(NMHDR *, LRESULT *result)
{
    *result = 1;
    // A clicked item takes precedence over the tree's selection. It is reset at once, so that a
    // later activation by the Return key does not use an old click.
    HTREEITEM item = tree.GetButtonClickedItem();
    tree.ResetButtonClickedItem();
    if (!item)
        item = tree.GetSelectedItem();
    // A table's columns must be loaded before it is dropped; if that fails, nothing is added.
    if (!item || !tree.EnsureTableColumns(item))
        return;
    // The list hands out its drop handler as the message's result, so activation takes the same
    // path as a drop.
    auto *handler = reinterpret_cast<CDragDropHandler *>(list.SendMessage(WMU_GET_DROP_HANDLER));
    if (handler)
        handler->Drop(0, 0, tree.GetItemSQL(item));
}

void CTableSelect::OnListActivate(NMHDR *, LRESULT *result)
{
    list.DeleteSelection();
    *result = 1;
}

void CTableSelect::OnListChanged(NMHDR *, LRESULT *result)
{
    *result = 0;
    // While the list is moving items, its inserts and deletes leave the same fields selected, so
    // the variable names are kept.
    if (!list.IsMoving())
        if (CDatabaseOpen *query = GetQuery())
            query->EmptyVariableNames();
    UpdateWizardButtons();
}

void CTableSelect::OnListDeleteItem(NMHDR *header, LRESULT *result)
{
    // The notice comes before the item goes: the last one is still counted.
    if (!list.IsMoving() && list.GetItemCount() == 1)
        if (PropertySheet *sheet = GetSheet())
            sheet->SendMessage(WMU_QUERY_CHANGED, QC_SELECTION_EMPTIED, 0);
    OnListChanged(header, result);
}

LRESULT CTableSelect::OnQueryChanged(WPARAM code, LPARAM)
{
    if (code == QC_SOURCE_CHANGED)
        EmptySelection();
    UpdateWizardButtons();
    return 0;
}

void CTableSelect::EmptySelection()
{
    if (list.GetSafeHwnd())
        list.DeleteAllItems();
    // Removes what the list control did not, as when it has no window yet. The loop ends only
    // because RemoveField takes the field out of this same list; from the back, the others keep
    // their positions.
    while (fields && !fields->IsEmpty())
        list.RemoveField(fields->GetAt(fields->GetCount() - 1));
}

void CTableSelect::OnDestroy()
{
    WriteSortFields(tree.GetSortFields() ? 1 : 0);
    Default();
}

void CTableSelect::GetSelectList(std::string &out)
{
    if (!fields)
        return;
    // Names are assigned only while the map is empty, so names already in it are kept from one
    // call to the next.
    if (variableNames && variableNames->IsEmpty())
        fields->AssignVariableNames(*variableNames);
    const std::string quote = session ? session->GetQuoteText() : std::string();
    size_t count = 0;
    for (const CSQLField *field : *fields) {
        const CSQLTable *table = field->GetTable();
        out += " ";
        out += (table ? table->GetAliasQuoted() : std::string()) + "." + field->GetQuotedName();
        const std::string *name = variableNames ? variableNames->Find(field->GetQualifiedName()) : nullptr;
        if (name && !name->empty())
            out += " AS " + quote + *name + quote;
        ++count;
        // With five fields, commas follow the first four, and line breaks follow the fourth and
        // the fifth. With exactly four, both conditions below hold at once and still give one
        // break.
        if (count < fields->GetCount())
            out += ", ";
        if (count % 4 == 0 || count == fields->GetCount())
            out += "\r\n";
    }
}
