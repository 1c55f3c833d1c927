/*
 * Lets the user relate the query's tables, and refuses Next and Finish while there is no join.
 * SetData supplies the record and builds the rules; OnInitDialog then hands those rules and the
 * session to the editor, so the data must be set before the window is made. Table changes arrive
 * through OnQueryChanged, which alters the joins at once but only marks the editor stale;
 * OnSetActive refills it on the next entry.
 */
#include "later_steps.h"
#include "database_open.h"
#include "join_editor_data.h"
#include "kelm_settings.h"
#include "odbc_session.h"
#include "query_messages.h"
#include "sql_table.h"
#include "string_table.h"
#include "wizard_step_data.h"

namespace {

constexpr UINT IDC_JOIN_EDITOR = 1013, IDC_AUTO_JOIN = 1057;

} // namespace

KV_IMPLEMENT_DYNAMIC(CJoinsPage, CDataSourcePropertyBase)

KV_BEGIN_MESSAGE_MAP(CJoinsPage, CDataSourcePropertyBase)
    MapCommand(IDC_AUTO_JOIN, &CJoinsPage::OnAutoJoin),
    MapCommandEx(IDC_INNER_JOIN, &CJoinsPage::OnJoinKind),
    MapCommandEx(IDC_LEFT_OUTER_JOIN, &CJoinsPage::OnJoinKind),
    MapCommandEx(IDC_RIGHT_OUTER_JOIN, &CJoinsPage::OnJoinKind),
    MapWm<WM_DESTROY>(&CJoinsPage::OnDestroy),
KV_END_MESSAGE_MAP()

CJoinsPage::CJoinsPage() : CDataSourcePropertyBase(IDD_JOINS_PAGE) {}

BOOL CJoinsPage::OnInitDialog()
{
    const BOOL result = CDataSourcePropertyBase::OnInitDialog();
    // Client coordinates used as they stand when the template has no placeholder control.
    RECT place {7, 70, 345, 209};
    if (Window *placeholder = GetDlgItem(IDC_JOIN_EDITOR)) {
        // The placeholder only marks the editor's place. Its screen rectangle is turned into
        // client coordinates, and it is destroyed before the editor is created under the same
        // control id.
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        placeholder->DestroyWindow();
    }
    // The editor gets a bare pointer; the page keeps ownership of the rules.
    editor.SetRules(rules.get());
    editor.SetSession(session);
    if (editor.Create(nullptr, "Join Editor", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
                      place, this, IDC_JOIN_EDITOR))
        editor.SetFocus();
    CreateJoinKindBar();
    // The stored setting reaches only the box here; OnSetActive passes the box's state on to the
    // rules.
    CheckDlgButton(IDC_AUTO_JOIN, ReadAutoJoin() ? BST_CHECKED : BST_UNCHECKED);
    refresh = TRUE;
    return result;
}

void CJoinsPage::OnAutoJoin()
{
    if (rules) {
        rules->SetAutoJoin(IsDlgButtonChecked(IDC_AUTO_JOIN) ? TRUE : FALSE);
        // The box is set again from the rules' answer, so it shows what they hold and not merely
        // what was clicked.
        CheckDlgButton(IDC_AUTO_JOIN, rules->GetAutoJoin() ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateWizardButtons();
}

void CJoinsPage::OnDestroy()
{
    // Without rules the stored setting stays as it was.
    if (rules)
        WriteAutoJoin(rules->GetAutoJoin() ? 1 : 0);
    Default();
}

void CJoinsPage::SelectionChanged(CFieldJoin *join)
{
    UpdateJoinKindBar(join);
    UpdateWizardButtons();
}

void CJoinsPage::JoinsChanged()
{
    if (editor.GetSafeHwnd())
        editor.Invalidate();
}

// Replacing the record destroys the former rules; null leaves the page without any. The record is
// kept by pointer, so it must outlive its use here.
void CJoinsPage::SetData(JoinEditorData *record)
{
    data = record;
    rules = record ? std::make_unique<JoinRules>(*record, *this) : nullptr;
}

std::vector<CSQLTable *> CJoinsPage::QueryTables() const
{
    std::vector<CSQLTable *> selected;
    CollectSelectedTables(selected);
    std::vector<CSQLTable *> tables;
    // Selected tables are swapped for the session's own objects of the same name; unknown ones are
    // left out, and without a session the list is empty. Missing columns are loaded only over an
    // open connection.
    for (CSQLTable *table : selected)
        if (CSQLTable *known = session ? session->FindTable(table->GetName()) : nullptr) {
            if (known->GetColumnCount() == 0 && session->IsOpen())
                session->EnsureColumns(known);
            tables.push_back(known);
        }
    return tables;
}

int CJoinsPage::BuildFromClause(std::string &innerJoins, std::string &from) const
{
    std::vector<CSQLTable *> selected;
    CollectSelectedTables(selected);
    // Cleared first, so that both texts are empty when there are no rules.
    innerJoins.clear();
    from.clear();
    if (rules)
        rules->BuildFromClause(selected, innerJoins, from);
    return 0;
}

void CJoinsPage::Reset()
{
    if (rules)
        rules->ResetJoins();
}

BOOL CJoinsPage::OnSetActive()
{
    // Rules exist only together with a record, so data needs no test of its own below.
    CDataSourcePropertyBase::OnSetActive();
    if (rules && session && session->IsOpen())
        data->SetOuterJoinCaps(session->GetOuterJoinCapabilities());
    // While the editor has no window the mark stays set, so the refill is put off and not lost.
    if (refresh && rules && editor.GetSafeHwnd()) {
        editor.SetTables(QueryTables());
        rules->SetAutoJoin(IsDlgButtonChecked(IDC_AUTO_JOIN) ? TRUE : FALSE);
        CheckDlgButton(IDC_AUTO_JOIN, rules->GetAutoJoin() ? BST_CHECKED : BST_UNCHECKED);
        refresh = FALSE;
    }
    // Without outer joins at the source the kinds stay disabled.
    CFieldJoin *selected = rules ? rules->GetSelectedJoin() : nullptr;
    UpdateJoinKindBar(selected && session && session->HasOuterJoins() ? selected : nullptr);
    CheckOuterJoinTables();
    UpdateWizardButtons();
    return TRUE;
}

void CJoinsPage::UpdateWizardButtons()
{
    CDatabaseOpen *query = GetQuery();
    if (!query)
        return;
    query->ShowFinishButton(TRUE);
    // Finish is withheld only when two or more tables have no join at all: three tables with one
    // join already offer it.
    if (CountSelectedTables() > 1 && (!rules || rules->GetJoinCount() == 0))
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT);
    else
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
}

bool CJoinsPage::RefuseWithoutJoin()
{
    // Missing rules count as having no join.
    if (rules && rules->GetJoinCount() > 0)
        return false;
    ShowMessage(IDS_NO_JOIN);
    return true;
}

LRESULT CJoinsPage::OnWizardNext()
{
    // A result of -1 keeps the wizard on this page.
    return RefuseWithoutJoin() ? -1 : CDataSourcePropertyBase::OnWizardNext();
}

BOOL CJoinsPage::OnWizardFinish()
{
    return RefuseWithoutJoin() ? FALSE : CDataSourcePropertyBase::OnWizardFinish();
}

void CJoinsPage::CheckOuterJoinTables()
{
    if (rules)
        rules->CheckOuterJoinTables();
}

LRESULT CJoinsPage::OnQueryChanged(WPARAM code, LPARAM item)
{
    if (!rules)
        return 0;
    // Only the added and removed codes carry a table; a source change is sent with 0.
    auto *table = reinterpret_cast<CSQLTable *>(item);
    switch (code) {
    case QC_TABLE_REMOVED:
        // The sender's table is looked up by name, so the rules work on the session's object; a
        // table the session does not know is ignored.
        if (CSQLTable *known = table && session ? session->FindTable(table->GetName()) : nullptr)
            rules->RemoveTableJoins(*known);
        break;
    case QC_SOURCE_CHANGED:
    case QC_SELECTION_EMPTIED:
        rules->ResetJoins();
        break;
    case QC_TABLE_ADDED:
        if (CSQLTable *known = table && session ? session->FindTable(table->GetName()) : nullptr)
            rules->AutoJoinTable(known);
        break;
    default:
        break;
    }
    refresh = TRUE;
    return 0;
}
