// The controllers of the "History" and "Work" sheets: free sheets where
// every cell may be edited, cut, cleared and pasted; the popup menu
// follows whether whole rows or whole columns are selected.
#pragma once
#include "sheet_controller.h"

class LIST_SHEET_CTRL : public SHEET_CONTROLLER {
public:
    using SHEET_CONTROLLER::SHEET_CONTROLLER;

    void UpdateClipboardCommand(CmdUI *cmdUI) override;
    void UpdateClearCommand(CmdUI *cmdUI) override;
    int GetMenuId() override;
    void SelectionChanged() override { RememberFirstCell(); }
    void SetupHeaders() override { SetupCommon(false); }
};

class HISTORY_SHEET_CTRL : public LIST_SHEET_CTRL {
public:
    HISTORY_SHEET_CTRL() : LIST_SHEET_CTRL(4, MENU_LIST_COLUMNS) {}
};

class WORK_SHEET_CTRL : public LIST_SHEET_CTRL {
public:
    WORK_SHEET_CTRL() : LIST_SHEET_CTRL(5, MENU_LIST_COLUMNS) {}
};
