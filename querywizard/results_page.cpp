/*
 * Shows the command text, takes the output choice and file path, and saves the query when the
 * wizard finishes. The page's state lives in data, which UpdateData exchanges with the controls.
 * An empty commandText marks it as stale: change notices clear it and OnSetActive builds it again.
 * OnWizardFinish reads the controls, activates the earlier pages, and saves before the base class
 * finishes.
 */
#include "results_page.h"
#include "database_open.h"
#include "entry_points.h"
#include "message_box.h"
#include "odbc_session.h"
#include "platform/ui/common_dialogs.h"
#include "sql_exception.h"
#include "string_table.h"
#include "wizard_step_data.h"
#include <filesystem>

KV_IMPLEMENT_DYNAMIC(CResultsPage, CDataSourcePropertyBase)

KV_BEGIN_MESSAGE_MAP(CResultsPage, CDataSourcePropertyBase)
    MapCommand(IDC_BROWSE_QUERY, &CResultsPage::OnBrowse),
    MapCommandRange(static_cast<UINT>(RESULTS_CHOICE_TEXT), static_cast<UINT>(RESULTS_CHOICE_EXECUTE), &CResultsPage::OnOutputChoice),
KV_END_MESSAGE_MAP()

CResultsPage::CResultsPage() : CDataSourcePropertyBase(IDD_RESULTS_PAGE) {}

void CResultsPage::Reset()
{
    if (data)
        data->Reset();
}

LRESULT CResultsPage::OnQueryChanged(WPARAM code, LPARAM)
{
    // Edits the user made to the text are dropped with it; without such a notice they survive
    // leaving and reopening the page.
    if (data && ((code >= QC_FIELD_REMOVED && code <= QC_SELECTION_EMPTIED + 1) || code == QC_CRITERIA_CHANGED))
        data->commandText.clear();
    return 0;
}

void CResultsPage::DoDataExchange(DataExchange *dx)
{
    CDataSourcePropertyBase::DoDataExchange(dx);
    if (!data)
        return;
    ExchangeText(dx, IDC_COMMAND_TEXT, data->commandText);
    ExchangeText(dx, IDC_QUERY_PATH, data->outputPath);
}

BOOL CResultsPage::OnInitDialog()
{
    const BOOL result = CDataSourcePropertyBase::OnInitDialog();
    // A query read from a file opens here: its session connects again.
    if (session && !session->IsOpen()) {
        try {
            session->RemoveAllTables();
            const std::string name = session->GetDataSourceName(), user = session->GetUserId();
            session->OpenDataSource(name.c_str(), user.c_str(), session->GetPassword().c_str());
        } catch (const CSQLException &error) {
            QwMessageBox(error.what());
        }
    }
    if (data)
        CheckRadioButton(RESULTS_CHOICE_TEXT, RESULTS_CHOICE_EXECUTE, data->outputChoice);
    return result;
}

BOOL CResultsPage::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    CDatabaseOpen *query = GetQuery();
    if (data && query && data->commandText.empty())
        query->BuildSyntax(data->commandText);
    UpdateData(FALSE);
    if (query) {
        query->SetStepButtons(PSWIZB_BACK | PSWIZB_FINISH);
        query->ShowFinishButton(TRUE);
    }
    return TRUE;
}

// Going back discards this page's entries. Reset works on the stored data only, so the two edit
// controls are emptied separately.
LRESULT CResultsPage::OnWizardBack()
{
    const LRESULT target = CDataSourcePropertyBase::OnWizardBack();
    Reset();
    SetDlgItemText(IDC_COMMAND_TEXT, "");
    SetDlgItemText(IDC_QUERY_PATH, "");
    return target;
}

void CResultsPage::OnBrowse()
{
    if (!data)
        return;
    // Typed text is fetched first, because the UpdateData(FALSE) below writes both fields back and
    // would undo edits not yet stored.
    UpdateData(TRUE);
    FileDialog dialog(FALSE, "KMQ", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "KELM Query File (*.kmq) |*.kmq| All Files (*.*) |*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    data->outputPath = dialog.GetPathName().substr(0, 259);
    UpdateData(FALSE);
}

void CResultsPage::OnOutputChoice(UINT id)
{
    if (data)
        data->outputChoice = static_cast<int32_t>(id);
    CheckRadioButton(RESULTS_CHOICE_TEXT, RESULTS_CHOICE_EXECUTE, static_cast<int>(id));
}

// Returns false only when the user cancels, which stops the finish; an empty path and the answer
// No both return true without saving. The caller must have checked that data is set.
bool CResultsPage::SaveToPath()
{
    std::string &path = data->outputPath;
    if (path.empty())
        return true;
    // A plain "orders" becomes "orders.kmq" before the existence test, so the question concerns
    // the name that will be written.
    if (path.find('.') == std::string::npos) {
        path += ".kmq";
        SetDlgItemText(IDC_QUERY_PATH, path.c_str());
    }
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const int answer = QwAskYesNoCancel(QwLoadString(IDS_FILE_EXISTS), QwBoxIcon::exclamation);
        if (answer == IDCANCEL) {
            if (Window *edit = GetDlgItem(IDC_QUERY_PATH))
                edit->SetFocus();
            return false;
        }
        if (answer != IDYES)
            return true;
    }
    SaveCaptureQuery(GetQuery(), path.c_str());
    return true;
}

BOOL CResultsPage::OnWizardFinish()
{
    UpdateData(TRUE);
    if (CDatabaseOpen *query = GetQuery()) {
        // The pages are activated in turn, ending on this one, whose OnSetActive builds the
        // command text if a change notice emptied it. The UpdateData(TRUE) above must come first,
        // as that activation writes the data over the controls.
        query->SetActivePage(3);
        query->SetActivePage(4);
        query->SetActivePage(5);
    }
    if (data && !SaveToPath())
        return FALSE;
    return CDataSourcePropertyBase::OnWizardFinish();
}
