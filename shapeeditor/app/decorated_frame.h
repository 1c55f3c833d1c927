// Gorva's main frame: an MDI frame with the standard, "Area Operations" and
// "Draw Tools" toolbars in one row at the top and a status bar whose second
// pane shows the shape editor's mouse position.
#pragma once
#include "platform/ui/mdi_frame.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"

class DECORATED_FRAME : public MdiFrame {
    KV_DECLARE_DYNCREATE(DECORATED_FRAME)
public:
    static constexpr UINT AREA_OPERATIONS_BAR = 59400, DRAW_TOOLS_BAR = 59401;

    ToolBar &GetStandardBar() { return standardBar; }
    ToolBar &GetAreaOperationsBar() { return areaBar; }
    ToolBar &GetDrawToolsBar() { return drawBar; }
    StatusBar &GetStatusBar() { return statusBar; }

protected:
    // A frame of the default size gets three quarters of the screen, as the
    // system gives an overlapped window.
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    int OnCreate(CREATESTRUCT *cs);
    void OnToggleDrawTools();
    void OnToggleAreaOperations();
    void OnUpdateDrawTools(CmdUI *cmdUI);
    void OnUpdateAreaOperations(CmdUI *cmdUI);
    // The position pane has no command behind it: without this the idle
    // update would disable it and its text would never be seen.
    void OnUpdatePositionPane(CmdUI *cmdUI);
    LRESULT OnShowPosition(WPARAM, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    // A toolbar from its resource, captioned, dockable, docked at the top
    // right of the rectangle given (none: at the start of the row).
    BOOL CreateBar(ToolBar &bar, UINT id, UINT resource, UINT caption, RECT *after);
    void ToggleBar(ToolBar &bar);

    ToolBar standardBar;
    ToolBar areaBar;
    ToolBar drawBar;
    StatusBar statusBar;
};
