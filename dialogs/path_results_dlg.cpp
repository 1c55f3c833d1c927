/*
 * Shows an identify request as a three-column list with its warnings below. The columns are made
 * once at initialization; each WMU_SHOW_PATH_RESULTS message then replaces the stored request and
 * refills the list from it.
 */
#include "path_results_dlg.h"
#include "document/wmu_messages.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(PATH_RESULTS_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(PATH_RESULTS_DLG, TOOL_DIALOG)
    MapMessage(WMU_SHOW_PATH_RESULTS, &PATH_RESULTS_DLG::OnShowResults),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_IDENTIFIED = 4957, IDS_PATH_NAME = 1395, IDS_CRITERIA = 4958;
constexpr int MIN_WIDTH = 60;

} // namespace

BOOL PATH_RESULTS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    if (auto *list = dynamic_cast<ListCtrl *>(GetDlgItem(IDC_LIST))) {
        list->InsertColumn(0, LoadResourceString(IDS_IDENTIFIED).c_str(), LVCFMT_LEFT, MIN_WIDTH);
        list->InsertColumn(1, LoadResourceString(IDS_PATH_NAME).c_str(), LVCFMT_LEFT, MIN_WIDTH);
        list->InsertColumn(2, LoadResourceString(IDS_CRITERIA).c_str(), LVCFMT_LEFT, MIN_WIDTH);
    }
    // No message has come yet, so this shows the request as constructed.
    ShowRequest();
    return TRUE;
}

// "Identified" takes a third of the list's width, the name and the
// criteria half of the rest each; done at each showing, when the list has
// its final size.
void PATH_RESULTS_DLG::SizeColumns(ListCtrl &list)
{
    RECT client{};
    list.GetClientRect(&client);
    const int width = client.right - client.left;
    // Under 180 pixels the columns keep the widths they have.
    if (width < 3 * MIN_WIDTH)
        return;
    const int first = width / 3;
    list.SetColumnWidth(0, first);
    // A width of 320 gives 106, then (320 - 106) / 2 = 107 for each of the others.
    list.SetColumnWidth(1, (width - first) / 2);
    list.SetColumnWidth(2, (width - first) / 2);
}

LRESULT PATH_RESULTS_DLG::OnShowResults(WPARAM, LPARAM lParam)
{
    // Reset first, so a null lParam empties the window. Otherwise the request is copied, and the
    // sender may discard its own afterwards.
    request.Reset();
    if (lParam)
        request = *reinterpret_cast<const IDENTIFY_REQUEST *>(lParam);
    ShowRequest();
    return 0;
}

void PATH_RESULTS_DLG::ShowRequest()
{
    auto *list = dynamic_cast<ListCtrl *>(GetDlgItem(IDC_LIST));
    if (!list)
        return;
    SizeColumns(*list);
    list->DeleteAllItems();
    int item = 0;
    for (const IDENTIFY_REQUEST::ResultRow &row : request.ResultRows()) {
        // InsertItem makes the row and fills column 0; it must come before the texts of columns 1
        // and 2.
        list->InsertItem(item, row.identified.c_str());
        list->SetItemText(item, 1, row.name.c_str());
        list->SetItemText(item, 2, row.criteria.c_str());
        ++item;
    }
    SetDlgItemText(IDC_WARNINGS, request.Warnings().c_str());
}
