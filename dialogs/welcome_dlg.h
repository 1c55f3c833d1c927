// The start-up screen: a blank flow chart, a blank organisation chart, a
// diagram from a template, a blank page, an existing file or a recently
// used one, beside one "Tip of the Day" at a time from the tips file in the
// program folder. The position of the next tip is kept in the registry, so
// the next start goes on where this one stopped.
#pragma once
#include <string>
#include <vector>
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include <cstdint>
#include <cstdio>
#include <string>

class WELCOME_DLG : public Dialog {
public:
    static constexpr UINT IDD = 243;
    static constexpr UINT IDC_FLOW_CHART = 1260, IDC_ORG_CHART = 1261, IDC_TEMPLATE = 1262, IDC_BLANK_PAGE = 1263,
                          IDC_BROWSE = 1264, IDC_RECENT = 1265, IDC_DONT_DISPLAY = 1266, IDC_RECENT_LIST = 1267,
                          IDC_NEXT_TIP = 1268, IDC_TIP_PANEL = 1269, IDC_TIP_ICON = 1271, IDC_TIP_TEXT = 1272;
    // The words beside the picture buttons, 1280 to 1285 in the buttons' order.
    static constexpr UINT IDC_FIRST_LABEL = 1280;
    static constexpr size_t MAX_TIP_LINE = 999;

    // Opens the tips file (the program folder's "Tips.tip" when none is given)
    // and reads the tip at the saved position.
    explicit WELCOME_DLG(Window *parent = nullptr, std::string tipsPath = {});
    // Saves the position of the next tip and closes the tips file.
    ~WELCOME_DLG() override;

    // Reads lines from the current position to the next tip line, going back
    // to the start at the end of the file.
    void GetNextTip();

    BOOL OnInitDialog() override;
    // Close and Esc take the check box too: it is stored even then.
    void OnCancel() override;
    void DoDataExchange(DataExchange *dx) override;

    // The buttons: what they chose and how the dialog ends.
    void OnFlowChart();
    void OnOrgChart();
    void OnTemplate();
    void OnBlankPage();
    void OnBrowse();
    void OnRecent();
    void OnRecentDropped();
    void OnRecentChosen();
    void OnRecentCloseUp();
    LRESULT OnRecentClosed(WPARAM, LPARAM);
    BOOL PreTranslateMessage(MSG *msg) override;
    void OnNextTip();

    int32_t choice = -1;
    std::string templatePath;
    std::string recentPath;
    std::string templatesFolder;
    FILE *tipsFile = nullptr;
    std::string tipText;
    ComboBox recentList;
    std::vector<std::string> recentPaths; // the list's entries, shown by name
    bool recentDropped = false;           // the list is open, or has just closed
    int dontDisplay = 0;

protected:
    void OnPaint();
    void OnDestroy();
    KV_DECLARE_MESSAGE_MAP()

private:
    void FillRecentFiles();
    void SetPictures();
    void EndWithTemplate(int32_t chosen, UINT nameId, int result);
    // The Flags key path, where the tips position is kept; empty without settings.
    static std::string FlagsKey();
    RECT TipPanel() const;
    void PaintTip(DeviceContext &dc, const RECT &panel);
    int panelHidden = 0;
};
