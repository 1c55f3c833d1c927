// The modeless Connections window (template 155, TOOL_ID 348): the
// connections page for the current box, or why there is none to show (no
// box, several boxes, analysis mode).
#pragma once
#include "tool_dialog.h"
#include <memory>

class BOXINFO_CONNS_PAGE;

class CONNECTIONS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(CONNECTIONS_DLG)
public:
    static constexpr UINT IDD = 155;
    static constexpr int TOOL_ID = 348;
    static constexpr int IDC_STATUS = 1037;

    CONNECTIONS_DLG();
    ~CONNECTIONS_DLG() override;

    BOOL OnInitDialog() override;
    int GetToolId() override { return TOOL_ID; }
    void OnCancel() override;
    void Refresh(LPARAM item = 0);
    BOXINFO_CONNS_PAGE *GetPage() const { return page.get(); }

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM lParam);
    LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetToolIdMessage(WPARAM, LPARAM lParam);
    void OnPageCommand(UINT id);
    void OnSize(UINT type, int cx, int cy);
    void OnActivate(UINT state, Window *, BOOL);
    KV_DECLARE_MESSAGE_MAP()

private:
    void Layout(int width, int height);
    void UpdateTitleAndStatus();

    std::unique_ptr<BOXINFO_CONNS_PAGE> page;
};
