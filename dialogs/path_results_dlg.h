// The modeless Identify Path Results window (template 248, TOOL_ID 375):
// the paths the last Identify Paths run found, with its warnings. A later
// run shows its request through WMU_SHOW_PATH_RESULTS.
#pragma once
#include "tool_dialog.h"
#include "document/identify_request.h"

class ListCtrl;

class PATH_RESULTS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(PATH_RESULTS_DLG)
public:
    static constexpr UINT IDD = 248;
    static constexpr int TOOL_ID = 375;
    static constexpr int IDC_LIST = 1000, IDC_WARNINGS = 1005;

    PATH_RESULTS_DLG() : TOOL_DIALOG(1) {}

    BOOL OnInitDialog() override;
    int GetToolId() override { return TOOL_ID; }
    // lParam: the IDENTIFY_REQUEST to show, or null to show nothing.
    LRESULT OnShowResults(WPARAM, LPARAM lParam);

    IDENTIFY_REQUEST request;

private:
    void ShowRequest();
    void SizeColumns(ListCtrl &list);
    KV_DECLARE_MESSAGE_MAP()
};
