/*
 * Lists the data sources and, on Next, opens the chosen one. A row's item data says whether it may
 * be opened: 1 after a fill, 0 once refused, and both the button state and OnWizardNext read it.
 * The remembered name is compared with the selected row to tell a new source from the old one, and
 * the session's source-changed flag carries the answer to ConnectChosenSource. An empty list leads
 * to the administrator program, after which the list is read again.
 */
#include "data_source_selection.h"
#include "connect_login_dialog.h"
#include "database_open.h"
#include "load_status_dialog.h"
#include "message_box.h"
#include "odbc_session.h"
#include "platform/ui/cursors.h"
#include "sql_exception.h"
#include "string_table.h"
#include "wizard_step_data.h"
#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; posix_spawn below takes it to give the child this
// process's environment.
extern char **environ;

namespace {

constexpr UINT IDB_DATA_SOURCE = 142;

// The data-source administrators of the driver manager's desktop tools, in
// the order they are tried.
const char *const ADMINISTRATORS[] = {"ODBCManageDataSourcesQ5", "ODBCManageDataSourcesQ4"};

// Walks PATH from colon to colon; min turns a missing colon into the end of the text. With
// "/usr/bin:/bin" the folders are 0 to 8 and 9 to 13, then start is 14, past the size of 13, and
// the loop ends. An empty entry, which a shell takes for the current folder, is skipped.
std::string FindOnPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

} // namespace

KV_IMPLEMENT_DYNAMIC(CDataSourceSelection, CDataSourcePropertyBase)

KV_BEGIN_MESSAGE_MAP(CDataSourceSelection, CDataSourcePropertyBase)
    MapNotify(NM_DBLCLK, IDC_DATA_SOURCES, &CDataSourceSelection::OnListDoubleClick),
    MapNotify(LVN_ITEMCHANGED, IDC_DATA_SOURCES, &CDataSourceSelection::OnListItemChanged),
    MapCommand(IDC_ADD_DATA_SOURCE, &CDataSourceSelection::OnAddDataSource),
KV_END_MESSAGE_MAP()

CDataSourceSelection::CDataSourceSelection() : CDataSourcePropertyBase(IDD_DATA_SOURCE_PAGE) {}

// Returns a reference because OnWizardNext assigns to it and clears it: the change goes to the
// query's record when there is one, else to the page's own string.
std::string &CDataSourceSelection::RememberedName()
{
    return data ? data->rememberedName : ownName;
}

void CDataSourceSelection::DoDataExchange(DataExchange *dx)
{
    CDataSourcePropertyBase::DoDataExchange(dx);
    ExchangeControl(dx, IDC_DATA_SOURCES, list);
}

BOOL CDataSourceSelection::OnInitDialog()
{
    const BOOL result = CDataSourcePropertyBase::OnInitDialog();
    static ImageList sourceImages; // shared by every wizard, kept while the library is loaded
    if (!sourceImages.GetSafeHandle())
        sourceImages.Create(IDB_DATA_SOURCE, 16, 0, RGB(255, 255, 255));
    list.SetImageList(&sourceImages, LVSIL_SMALL);
    list.SetImageList(&sourceImages, LVSIL_NORMAL);
    // Column 0 has to exist before the fill, which sets its width.
    list.InsertColumn(0, "", LVCFMT_LEFT, 100);
    FillDataSourceList();
    if (!RememberedName().empty()) {
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        find.psz = RememberedName().c_str();
        if (const int item = list.FindItem(&find); item >= 0)
            list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return result;
}

int CDataSourceSelection::FillDataSourceList()
{
    // Repeats until a pass finds a source or the user gives up. Each pass starts from an empty
    // list, so earlier refusals are forgotten with their rows.
    for (;;) {
        list.DeleteAllItems();
        int widest = 0;
        std::string name, description;
        if (session)
            for (int answer = session->GetFirstDataSource(name, description); answer == 0;
                 answer = session->GetNextDataSource(name, description)) {
                const int item = list.InsertItem(list.GetItemCount(), name.c_str(), 0);
                list.SetItemData(item, 1);
                widest = std::max(widest, list.GetStringWidth(name.c_str()));
            }
        if (list.GetItemCount() > 0) {
            // The name, its image and the margins, and at least the list's width.
            RECT client{};
            list.GetClientRect(&client);
            // With a widest name of 190 the column becomes 230 in a list 200 wide; with 120 it
            // becomes 200, not 160.
            list.SetColumnWidth(0, std::max<int>(widest + 40, client.right - client.left));
            return list.GetItemCount();
        }
        // Without an administrator that ran, asking again could never end.
        if (QwAskYesNoCancel(QwLoadString(IDS_NO_DATA_SOURCES), QwBoxIcon::exclamation) != IDYES ||
            !RunOdbcAdministrator()) {
            // Posted rather than sent: the cancel waits in the queue until this call, which may
            // come from OnInitDialog, has returned.
            if (PropertySheet *sheet = GetSheet())
                sheet->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        }
    }
}

void CDataSourceSelection::OnAddDataSource()
{
    if (!RunOdbcAdministrator())
        return;
    // The old selection goes with the old rows, so the buttons have to be worked out again
    // afterwards.
    FillDataSourceList();
    UpdateWizardButtons();
}

bool CDataSourceSelection::RunOdbcAdministrator()
{
    std::string program;
    // The first name found wins, since later ones are looked up only while program is empty.
    for (const char *name : ADMINISTRATORS)
        if (program.empty())
            program = FindOnPath(name);
    if (program.empty()) {
        QwMessageBox(QwLoadString(IDS_NO_ODBC_ADMIN));
        return false;
    }
    char *arguments[] = {program.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    Window *button = GetDlgItem(IDC_ADD_DATA_SOURCE);
    if (button)
        button->EnableWindow(FALSE);
    int status = 0;
    // Blocks this thread until the child ends. A signal can break the wait with EINTR, and without
    // the repeat the list would be read while the administrator is still open. The exit status is
    // not looked at.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (button)
        button->EnableWindow(TRUE);
    if (PropertySheet *sheet = GetSheet())
        sheet->BringWindowToTop();
    list.SetFocus();
    return true;
}

void CDataSourceSelection::UpdateWizardButtons()
{
    CDatabaseOpen *query = GetQuery();
    if (!query)
        return;
    // Before the list has a window this counts as no selection.
    const int item = list.GetSafeHwnd() ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
    const bool ready = item >= 0 ? list.GetItemData(item) == 1
                                 : session && !session->IsSourceChanged() && !RememberedName().empty();
    // The second value contains neither the Back nor the Next flag, so both are disabled while
    // Finish shows greyed.
    query->SetStepButtons(ready ? PSWIZB_NEXT : PSWIZB_DISABLEDFINISH);
}

BOOL CDataSourceSelection::OnSetActive()
{
    CDataSourcePropertyBase::OnSetActive();
    UpdateWizardButtons();
    return TRUE;
}

void CDataSourceSelection::OnListDoubleClick(NMHDR *, LRESULT *result)
{
    if (PropertySheet *sheet = GetSheet())
        sheet->PressButton(PSBTN_NEXT);
    *result = 0;
}

void CDataSourceSelection::OnListItemChanged(NMHDR *, LRESULT *result)
{
    UpdateWizardButtons();
    *result = 0;
}

void CDataSourceSelection::RefuseItem(int item)
{
    if (item >= 0)
        list.SetItemData(item, 0);
}

// A source that refuses the connect for want of a login is asked again
// with the user id and password the user gives, until it takes them or the
// user cancels.
int CDataSourceSelection::OpenWithLogin()
{
    std::string user, password;
    for (;;) {
        try {
            // Inside the try block, so the wait cursor is gone before the handler opens the login
            // dialog.
            WaitCursor wait;
            // The first attempt passes null for both, as nothing has been asked yet; later ones
            // pass what the dialog returned.
            return session->OpenDataSource(RememberedName().c_str(), user.empty() ? nullptr : user.c_str(),
                                           password.empty() ? nullptr : password.c_str());
        } catch (const CSQLException &error) {
            // Any other error goes on to OnWizardNext, which shows it and refuses the row.
            if (!IsLoginRefused(error.GetSqlState()))
                throw;
            session->Disconnect();
            if (!AskConnectLogin(error.GetErrorMessage(), this, user, password))
                return CONNECT_CANCELLED;
        }
    }
}

int CDataSourceSelection::ConnectChosenSource(TableLoadStatus *status)
{
    // A changed source is opened by name, and the sheet is told first: the message is sent, so the
    // old command text is already cleared when the open begins. An unchanged source is only
    // connected again, without the notice, and the command text stays.
    if (session->IsSourceChanged()) {
        session->Disconnect();
        session->SetStatusWindow(status);
        if (PropertySheet *sheet = GetSheet())
            sheet->SendMessage(WMU_QUERY_CHANGED, QC_SOURCE_CHANGED, 0);
        return OpenWithLogin();
    }
    WaitCursor wait;
    session->Disconnect();
    session->SetStatusWindow(status);
    return session->Connect();
}

LRESULT CDataSourceSelection::OnWizardNext()
{
    const int item = list.GetNextItem(-1, LVNI_SELECTED);
    // Returning -1 keeps the wizard on this step. The row is tested here as well because a double
    // click presses Next without looking at it.
    if (!session || item < 0 || list.GetItemData(item) == 0)
        return -1;
    const std::string text = list.GetItemText(item, 0);
    // Case is ignored: "Sales" after "SALES" is the same source, and an open connection is kept.
    // The size test comes first so that std::equal cannot run past the remembered name.
    const bool changed = text.size() != RememberedName().size() ||
                         !std::equal(text.begin(), text.end(), RememberedName().begin(), [](char a, char b) {
                             return std::tolower(static_cast<unsigned char>(a)) ==
                                    std::tolower(static_cast<unsigned char>(b));
                         });
    if (changed) {
        session->SetSourceChanged(TRUE);
        RememberedName() = text;
        list.SetItemData(item, 1);
    } else {
        session->SetSourceChanged(FALSE);
    }
    if (!session->IsSourceChanged() && session->IsOpen())
        return 0;
    if (RememberedName().empty()) {
        QwMessageBox(QwLoadString(IDS_NO_DATA_SOURCE_CHOSEN));
        RefuseItem(item);
        return -1;
    }
    // A local window that the session points to while it connects, so the returns below set the
    // session's pointer back to null first.
    CLoadStatusDialog status(this);
    status.Create(this);
    try {
        const int result = ConnectChosenSource(&status);
        if (result == CONNECT_CANCELLED || result == CONNECT_MANAGER_FAILED || result == CONNECT_CANCELLED_NOTHING) {
            session->SetStatusWindow(nullptr);
            session->SetSourceChanged(TRUE);
            // CONNECT_CANCELLED_NOTHING leaves the row open for another try; the other two close
            // it. This precedes UpdateWizardButtons, which reads the item data.
            if (result != CONNECT_CANCELLED_NOTHING)
                RefuseItem(item);
            session->Disconnect();
            UpdateWizardButtons();
            return -1;
        }
        if (result != 0 && result != 1)
            session->RaiseError();
    } catch (const CSQLException &error) {
        QwMessageBox(error.what());
        RefuseItem(item);
        session->SetStatusWindow(nullptr);
        // With the name forgotten, the next named row chosen counts as changed and is opened by
        // name, even if it is the same source.
        RememberedName().clear();
        session->SetSourceChanged(TRUE);
        UpdateWizardButtons();
        return -1;
    }
    session->SetStatusWindow(nullptr);
    status.DestroyWindow();
    return 0;
}
