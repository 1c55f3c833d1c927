// Manage Data Queries (template 238, tool id 372, modal): the queries of
// the current sheet by name, on a copy of the document's list. Delete
// empties the copy's slot (so the other items' indexes stay), Rename edits
// a name in place, Refresh runs the selected queries again at once on the
// document's own list; OK hands the names back into the copy and drops the
// emptied slots.
#pragma once
#include "tab_dialog.h"
#include "platform/ui/list_ctrl.h"
#include <string>

class QUERY_LIST;
class VANTO_DOC;

class MANAGE_QUERIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(MANAGE_QUERIES_DLG)
public:
    static constexpr UINT IDD = 238;
    static constexpr int TOOL_ID = 372;
    static constexpr int IDC_LIST = 1000, IDC_DELETE = 1001, IDC_REFRESH = 1002, IDC_FILE = 1003,
                         IDC_RANGE = 1004, IDC_PARAMETERS = 1005, IDC_MESSAGE = 1006, IDC_RENAME = 1008;

    MANAGE_QUERIES_DLG(Window *parent, VANTO_DOC *doc, QUERY_LIST &copy, int sheet);

    // Sets the document's hook to run this dialog (on) or none.
    static void Install(bool on);
    // The connect string with the value of its PWD item as asterisks.
    static std::string MaskPassword(const std::string &connect);

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnOK() override;

    ListCtrl &List() { return list; }
    void OnDelete();
    void OnRefresh();
    void OnRename();

protected:
    void OnItemChanged(NMHDR *, LRESULT *result);
    void OnEndLabelEdit(NMHDR *header, LRESULT *result);
    KV_DECLARE_MESSAGE_MAP()

private:
    void UpdateDetails();
    void UpdateButtons();
    int SelectedItem(int after = -1) const { return list.GetNextItem(after, LVNI_SELECTED); }

    ListCtrl list;
    VANTO_DOC *document;
    QUERY_LIST &queries;
    int sheet;
    std::string queryFile, range, parameters, message;
};
