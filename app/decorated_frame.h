// The main window: an MDI frame with the status bar, the Standard toolbar
// and its zoom box, ten customizable toolbars and the alignment sub-bar. It
// shows the diagram group of bars while the active document is in diagram
// mode and the analysis group in analysis mode, keeps the bars' layout and
// docking in the registry, and answers most of the program's private
// messages (the active document, a control bar, help, zoom, the mode).
#pragma once
#include "custom_toolbar.h"
#include "main_toolbar.h"
#include "sub_toolbar.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/status_bar.h"
#include <vector>

class DECORATED_FRAME : public MdiFrame {
public:
    // Bar ids; the bar number in registry value names is id - 59395.
    static constexpr UINT IN_PLACE_BAR = 59402, OUTLINE_BAR = 59399, CONNECT_BAR = 59396,
                          SMART_TOOLS_BAR = 59398, FORMATTING_BAR = 59400, DRAWING_BAR = 59397, BOX_BAR = 59401,
                          DEPLOYMENT_BAR = 59403, ANALYSIS_BAR = 59404, DATA_BAR = 59406, ALIGN_SUB_BAR = 59405;

    int OnCreate(CREATESTRUCT *cs);
    void OnClose();
    void OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu);
    // The viewer's forms (decorated_frame_viewer.cpp, built into the viewer only).
    int OnCreateViewer(CREATESTRUCT *cs);
    void OnCloseViewer();
    void OnInitMenuPopupViewer(Menu *popup, UINT index, BOOL systemMenu);
    // File > Launch, the third item from the end of the File menu.
    void FillLaunchMenu(Menu &fileMenu);
    void ShowFreezePanesState(Menu &popup);

    LRESULT OnRecalcLayoutMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetActiveDocument(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreferencesChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowZoom(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpContext(WPARAM wParam, LPARAM lParam);
    LRESULT OnNothing(WPARAM wParam, LPARAM lParam);
    LRESULT OnExportNextLinked(WPARAM wParam, LPARAM lParam);
    LRESULT OnAnalysisMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetControlBar(WPARAM wParam, LPARAM lParam);

    void OnUpdateZoomBox(CmdUI *cmdUI);
    void OnCustomize();
    void OnUpdateCustomize(CmdUI *cmdUI);

    Menu diagramMenu;  // 129
    Menu analysisMenu; // 181
    StatusBar statusBar;
    MAIN_TOOLBAR mainToolbar;
    CUSTOM_TOOLBAR inPlaceBar;
    CUSTOM_TOOLBAR drawingBar;
    CUSTOM_TOOLBAR outlineBar;
    CUSTOM_TOOLBAR connectBar;
    CUSTOM_TOOLBAR smartToolsBar;
    CUSTOM_TOOLBAR formattingBar;
    CUSTOM_TOOLBAR boxBar;
    CUSTOM_TOOLBAR deploymentBar;
    CUSTOM_TOOLBAR analysisBar;
    CUSTOM_TOOLBAR dataBar;
    SUB_TOOLBAR alignBar;
    std::vector<CUSTOM_TOOLBAR *> diagramGroup;  // not owning
    std::vector<CUSTOM_TOOLBAR *> analysisGroup;
    int32_t analysisShown = 0; // the analysis group is the one shown

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    BOOL CreateBars();
    void ArrangeBars();
    // Shows the group in its own mode, otherwise remembers its visibility and hides it.
    void ShowGroup(const std::vector<CUSTOM_TOOLBAR *> &group, bool show);
};
