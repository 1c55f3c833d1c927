/*
 * Gives the wizard's steps their common ground: the shared session and lists, the connect and the
 * Finish. The session, table list and field list are borrowed pointers, stored here and not
 * deleted here. Which tables are selected is not stored but worked out from the selected fields at
 * each call. GetQuery finds the wizard through the sheet, and its result is tested because it can
 * be null. The connect and the Finish both turn a CSQLException into a message box.
 */
#include "data_source_property_base.h"
#include "database_open.h"
#include "message_box.h"
#include "odbc_session.h"
#include "platform/gdi/font.h"
#include "platform/capture_command.h"
#include "platform/sql_statement_check.h"
#include "platform/ui/cursors.h"
#include "sql_exception.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <cctype>

namespace {

// The sizes are compared first so that b[i] stays in range. The casts are needed because tolower
// is undefined for negative char values.
bool SameText(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

Font *StepTitleFont(Font *dialogFont)
{
    // Built from the first dialog font that yields a description, then kept: later calls ignore
    // their argument. A failed attempt leaves it invalid, so the next call tries again.
    static Font title;
    if (!title.IsValid() && dialogFont) {
        LOGFONT description;
        if (dialogFont->GetLogFont(&description)) {
            description.lfHeight *= 2;
            title.CreateFontIndirect(&description);
        }
    }
    return title.IsValid() ? &title : nullptr;
}

KV_IMPLEMENT_DYNAMIC(CDataSourcePropertyBase, PropertyPage)

CDataSourcePropertyBase::CDataSourcePropertyBase(UINT dialogId) : PropertyPage(dialogId), pageId(dialogId) {}

void CDataSourcePropertyBase::SetFieldList(CSQLTables *tableList, CSQLFields *fieldList)
{
    tables = tableList;
    fields = fieldList;
}

CDatabaseOpen *CDataSourcePropertyBase::GetQuery() const
{
    // Null when the page has no sheet or the sheet is not a query.
    return dynamic_cast<CDatabaseOpen *>(GetSheet());
}

int CDataSourcePropertyBase::CollectSelectedTables(std::vector<CSQLTable *> &out) const
{
    if (fields)
        for (CSQLField *field : *fields) {
            CSQLTable *table = field->GetTable();
            // A field without a table starts as known, which skips it and keeps the loop below
            // from reading a null table.
            bool known = !table;
            for (const CSQLTable *seen : out)
                known = known || seen->GetName() == table->GetName();
            if (!known)
                out.push_back(table);
        }
    return static_cast<int>(out.size());
}

int CDataSourcePropertyBase::CountSelectedTables() const
{
    std::vector<CSQLTable *> list;
    return CollectSelectedTables(list);
}

BOOL CDataSourcePropertyBase::IsItemSelected(const CSQLItem *item) const
{
    if (!fields || !item)
        return FALSE;
    // The item's real type decides the comparison: a table is held against the fields' tables,
    // anything else against the fields. Names are compared, not pointers, so an equal item from
    // another list matches.
    const bool isTable = dynamic_cast<const CSQLTable *>(item) != nullptr;
    const std::string name = item->GetQualifiedName();
    for (const CSQLField *field : *fields) {
        const CSQLItem *candidate = isTable ? static_cast<const CSQLItem *>(field->GetTable()) : field;
        if (candidate && SameText(candidate->GetQualifiedName(), name))
            return TRUE;
    }
    return FALSE;
}

BOOL CDataSourcePropertyBase::OnInitDialog()
{
    const BOOL result = PropertyPage::OnInitDialog();
    if (Window *title = GetDlgItem(IDC_STEP_TITLE))
        if (Font *font = StepTitleFont(GetFont()))
            title->SetFont(font);
    return result;
}

BOOL CDataSourcePropertyBase::OnSetActive()
{
    DialogTemplate step;
    if (PropertySheet *sheet = GetSheet(); sheet && LoadDialogTemplate(pageId, step) && !step.caption.empty())
        sheet->SetTitle(step.caption.c_str());
    return PropertyPage::OnSetActive();
}

BOOL CDataSourcePropertyBase::ConnectDataSource()
{
    WaitCursor wait;
    CDatabaseOpen *query = GetQuery();
    try {
        session->Disconnect();
        const int result = session->Connect();
        if (result == CONNECT_CANCELLED) {
            session->SetSourceChanged(TRUE);
            if (query)
                query->SetActivePage(0);
            return FALSE;
        }
        // Results 0 and 1 count as connected. RaiseError's exception lands in the handler below,
        // which leads back to step 1 as a cancel does.
        if (result != 0 && result != 1)
            session->RaiseError();
        return TRUE;
    } catch (const CSQLException &error) {
        QwMessageBox(error.what());
        session->SetStatusWindow(nullptr);
        session->SetSourceChanged(TRUE);
        if (query)
            query->SetActivePage(0);
        return FALSE;
    }
}

BOOL CDataSourcePropertyBase::OnWizardFinish()
{
    CDatabaseOpen *query = GetQuery();
    if (!query)
        return TRUE;
    // Set before the text is built and taken back below when the statement is refused, as
    // EmptyVariableNames keeps the names while it is set.
    query->SetFinished(1);
    query->CheckOuterJoinTables();
    std::string text;
    if (GetSafeHwnd()) {
        UpdateData(TRUE);
        text = query->GetSyntax();
    }
    // The statement from its marker outside the quoted connect string, as
    // the program that places the query cuts it.
    const std::string statement = CaptureSqlText(text);
    if (session && session->IsOpen()) {
        // A query file from elsewhere may hold any text: only one SELECT
        // runs, as in the program that places the query.
        if (!statement.empty() && !IsSingleSelect(statement)) {
            query->SetFinished(0);
            QwMessageBox(QwLoadString(IDS_NOT_SINGLE_SELECT));
            return FALSE;
        }
        if (!statement.empty()) {
            try {
                session->ExecuteDirect(statement);
            } catch (const CSQLException &error) {
                // A failing statement is reported but does not keep the wizard open; only the
                // refusal above returns FALSE.
                QwMessageBox(error.what());
            }
        }
    }
    return TRUE;
}
