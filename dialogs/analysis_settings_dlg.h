// Analysis & Simulation Settings (template 223, TOOL_ID 367, modal): two
// pages, "Analysis" (225) and "Simulation" (226), over a copy of the
// application's analysis settings. OK hands the pages' values back into
// the application's record; Cancel changes nothing. The rest of the
// record (path animation, the analysis view options) passes through.
#pragma once
#include "tab_dialog.h"
#include "settings/preferences.h"

class ANALYSIS_SETTINGS_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(ANALYSIS_SETTINGS_DLG)
public:
    static constexpr UINT IDD = 223;
    static constexpr UINT IDD_ANALYSIS_PAGE = 225, IDD_SIMULATION_PAGE = 226;
    static constexpr int TOOL_ID = 367;

    explicit ANALYSIS_SETTINGS_DLG(Window *parent);

    void CreatePages() override;
    BOOL OnInitDialog() override;
    // A number typed outside its range is refused and the window stays.
    void OnOK() override;
    void Apply() override;

    ANALYSIS_SETTINGS settings;   // the window's copy
    ANALYSIS_SETTINGS analysis;   // the Analysis page's copy
    ANALYSIS_SETTINGS simulation; // the Simulation page's copy
};
