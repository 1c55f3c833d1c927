/*
 * Lists the queries of one sheet and lets the user delete, rename or refresh them. Each row stores
 * its record's index in queries, and that number leads every action from a row to its record.
 * Deleting clears records at once but leaves their places, and new names stay in the list control
 * until OK. OnOK then writes the names and drops the emptied records. Refresh works on the
 * document and not on queries.
 */
#include "manage_queries_dlg.h"
#include "document/vanto_doc.h"
#include "document/worksheet_link.h"
#include "model/query_list.h"
#include "platform/ui/app.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/cursors.h"
#include "platform/ui/data_exchange.h"
#include <cctype>

KV_IMPLEMENT_DYNAMIC(MANAGE_QUERIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(MANAGE_QUERIES_DLG, TAB_DIALOG)
    MapCommand(MANAGE_QUERIES_DLG::IDC_DELETE, &MANAGE_QUERIES_DLG::OnDelete),
    MapCommand(MANAGE_QUERIES_DLG::IDC_REFRESH, &MANAGE_QUERIES_DLG::OnRefresh),
    MapCommand(MANAGE_QUERIES_DLG::IDC_RENAME, &MANAGE_QUERIES_DLG::OnRename),
    MapNotify(LVN_ITEMCHANGED, MANAGE_QUERIES_DLG::IDC_LIST, &MANAGE_QUERIES_DLG::OnItemChanged),
    MapNotify(LVN_ENDLABELEDIT, MANAGE_QUERIES_DLG::IDC_LIST, &MANAGE_QUERIES_DLG::OnEndLabelEdit),
KV_END_MESSAGE_MAP()

namespace {

constexpr const char *NONE_SELECTED = "No query selected. Click on the query name to select.";
constexpr const char *MANY_SELECTED = "Multiple queries selected.";

// True only when the dialog was closed with OK, which tells the caller whether the edits in copy
// are wanted.
bool RunDialog(VANTO_DOC &doc, QUERY_LIST &copy, int sheet)
{
    Window *main = GetApp() ? GetApp()->GetMainWnd() : nullptr;
    MANAGE_QUERIES_DLG dialog(main, &doc, copy, sheet);
    return dialog.DoModal() == IDOK;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

MANAGE_QUERIES_DLG::MANAGE_QUERIES_DLG(Window *parent, VANTO_DOC *doc, QUERY_LIST &copy, int currentSheet)
    : TAB_DIALOG(IDD, parent), document(doc), queries(copy), sheet(currentSheet)
{
    toolId = TOOL_ID;
}

// VANTO_DOC gets a plain function pointer with which to open the dialog; passing false withdraws
// it.
void MANAGE_QUERIES_DLG::Install(bool on)
{
    VANTO_DOC::SetManageQueriesDialog(on ? &RunDialog : nullptr);
}

// Items are "KEY=value" separated by ';'; the value of PWD, whatever its
// letter case, becomes as many asterisks.
std::string MANAGE_QUERIES_DLG::MaskPassword(const std::string &connect)
{
    std::string out;
    size_t at = 0;
    // The <= gives one more, empty item after a trailing ';' and also ends the loop, as at then
    // moves past the size.
    while (at <= connect.size()) {
        size_t end = connect.find(';', at);
        if (end == std::string::npos)
            end = connect.size();
        std::string item = connect.substr(at, end - at);
        const size_t equals = item.find('=');
        // For "pwd=abc" the '=' is at 3 and the size is 7, so 7 - 3 - 1 = 3 asterisks replace the
        // value. An item without '=' is copied as it stands.
        if (equals != std::string::npos && Upper(item.substr(0, equals)) == "PWD")
            item.replace(equals + 1, std::string::npos, item.size() - equals - 1, '*');
        out += item;
        // A separator is added only where one was found, so the result is as long as the input.
        if (end < connect.size())
            out += ';';
        at = end + 1;
    }
    return out;
}

void MANAGE_QUERIES_DLG::DoDataExchange(DataExchange *dx)
{
    TAB_DIALOG::DoDataExchange(dx);
    ExchangeText(dx, IDC_FILE, queryFile);
    ExchangeText(dx, IDC_RANGE, range);
    ExchangeText(dx, IDC_PARAMETERS, parameters);
    ExchangeText(dx, IDC_MESSAGE, message);
}

BOOL MANAGE_QUERIES_DLG::OnInitDialog()
{
    TAB_DIALOG::OnInitDialog();
    list.SubclassDlgItem(IDC_LIST, this);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, " ", LVCFMT_LEFT, 1000);
    for (int i = 0; i < queries.GetCount(); ++i) {
        const QUERY_RECORD *record = queries.Get(i);
        if (!record || record->sheet != sheet)
            continue;
        const int item = list.InsertItem(list.GetItemCount(), record->queryName.c_str());
        // Rows and records are numbered differently because other sheets' records are skipped: the
        // first row may be record 3.
        list.SetItemData(item, DWORD_PTR(i));
    }
    if (list.GetItemCount() > 0)
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Called directly as well, since with an empty list no row is selected and no change
    // notification arrives.
    UpdateDetails();
    UpdateButtons();
    // FALSE tells the system not to set the focus itself, as UpdateDetails has already given it to
    // the list.
    return FALSE;
}

// One selected query shows its range and what it runs; none or several
// show a message in the place of the parameters.
void MANAGE_QUERIES_DLG::UpdateDetails()
{
    const UINT count = list.GetSelectedCount();
    queryFile.clear(), range.clear(), parameters.clear();
    // With exactly one row selected this also picks the text for several, but the message control
    // is hidden then.
    message = count == 0 ? NONE_SELECTED : MANY_SELECTED;
    if (count == 1) {
        if (const QUERY_RECORD *record = queries.Get(int(list.GetItemData(SelectedItem())))) {
            // The connection string is masked before it goes on screen; an edit control needs
            // "\r\n" to start the SQL on a new line.
            parameters = MaskPassword(record->connectString) + "\r\n" + record->sqlText;
            range = record->range;
            queryFile = record->queryFile;
        }
    }
    if (Window *edit = GetDlgItem(IDC_PARAMETERS))
        edit->ShowWindow(count == 1 ? SW_SHOW : SW_HIDE);
    if (Window *text = GetDlgItem(IDC_MESSAGE))
        text->ShowWindow(count == 1 ? SW_HIDE : SW_SHOW);
    // Has to follow all the assignments above, because it copies the members into the controls.
    UpdateData(FALSE);
    GotoDlgCtrl(&list);
}

void MANAGE_QUERIES_DLG::UpdateButtons()
{
    const UINT count = list.GetSelectedCount();
    for (int id : {IDC_DELETE, IDC_REFRESH})
        if (Window *button = GetDlgItem(id))
            button->EnableWindow(count > 0);
    if (Window *rename = GetDlgItem(IDC_RENAME))
        rename->EnableWindow(count == 1);
}

void MANAGE_QUERIES_DLG::OnItemChanged(NMHDR *, LRESULT *result)
{
    UpdateDetails();
    UpdateButtons();
    *result = 0;
}

// From the last selected item back, so the items still to go keep theirs.
void MANAGE_QUERIES_DLG::OnDelete()
{
    // The rows are collected first because deleting shifts the ones below: of rows 1 and 3, row 3
    // goes first and row 1 keeps its number.
    std::vector<int> selected;
    for (int item = SelectedItem(); item >= 0; item = SelectedItem(item))
        selected.push_back(item);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        // The record is emptied and not taken out, so the indexes stored in the remaining rows
        // still fit.
        queries.Clear(int(list.GetItemData(*it)));
        list.DeleteItem(*it);
    }
    // Selects the first remaining row, so that the details and buttons have a query to work on.
    if (list.GetItemCount() > 0)
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateDetails();
    UpdateButtons();
}

// Runs on the document's own list at once; Cancel does not take it back.
void MANAGE_QUERIES_DLG::OnRefresh()
{
    if (!document || !document->worksheet)
        return;
    {
        // The inner block ends the wait cursor before the focus returns to the list.
        WaitCursor wait;
        for (int item = SelectedItem(); item >= 0; item = SelectedItem(item)) {
            const int index = int(list.GetItemData(item));
            // The index was taken from queries but is used on the document's list, so both must
            // hold the same query at the same position.
            if (index >= 0 && index < queries.GetCount())
                document->worksheet->RefreshQuery(index);
        }
    }
    GotoDlgCtrl(&list);
}

void MANAGE_QUERIES_DLG::OnRename()
{
    const int item = SelectedItem();
    if (item >= 0) {
        // A list view starts a label edit only while it has the focus.
        list.SetFocus();
        list.EditLabel(item);
    }
}

// An empty or cancelled edit keeps the old name.
void MANAGE_QUERIES_DLG::OnEndLabelEdit(NMHDR *header, LRESULT *result)
{
    // The text is null after a cancelled edit. TRUE makes the list keep the new text, which stays
    // in the row until OnOK reads it.
    const auto *info = reinterpret_cast<NMLVDISPINFO *>(header);
    *result = info->item.pszText && info->item.pszText[0] ? TRUE : FALSE;
}

void MANAGE_QUERIES_DLG::OnOK()
{
    // The names must be written before RemoveEmpty, which shifts the records and would make the
    // stored indexes wrong.
    for (int item = 0; item < list.GetItemCount(); ++item) {
        const std::string name = list.GetItemText(item, 0);
        if (QUERY_RECORD *record = queries.Get(int(list.GetItemData(item))); record && !name.empty())
            record->queryName = name;
    }
    queries.RemoveEmpty();
    TAB_DIALOG::OnOK();
}
