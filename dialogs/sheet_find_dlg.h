// The worksheet's Find and Replace: a modal window of two pages (Find, and
// Find and Replace) over the cells of the current sheet of a worksheet
// view. Both pages exchange their controls with the program's one
// SHEET_FIND_SETTINGS record and share the window's search.
#pragma once
#include "tab_dialog.h"
#include "views/sheet_cell_search.h"

class MAIN_SS_VIEW;
class SHEET_FIND_DLG;

class SHEET_FIND_PAGE : public Dialog {
public:
    static constexpr UINT IDD_FIND = 234, IDD_REPLACE = 235;
    enum CONTROL : UINT {
        IDC_REPLACE = 1000, IDC_REPLACE_ALL = 1001, IDC_FIND_NEXT = 1002, IDC_FIND_TEXT = 1003,
        IDC_SEARCH = 1004, IDC_LOOK_IN = 1005, IDC_MATCH_CASE = 1006, IDC_ENTIRE_CELL = 1007,
        IDC_REPLACE_TEXT = 1008, IDC_HELP_BUTTON = 321,
    };
    static constexpr UINT IDS_NOT_FOUND = 4925, IDS_FINISHED = 4924, IDS_NOTHING = 4923, IDS_PROTECTED = 4922;

    SHEET_FIND_PAGE(UINT templateId, SHEET_FIND_DLG &owner);

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

protected:
    // The controls into the settings and the settings into the search.
    void TakeControls();
    void OnFindTextChanged();
    void OnClose();
    void OnCancel() override { OnClose(); }
    void OnOK() override { OnFindNext(); }
    KV_DECLARE_MESSAGE_MAP()

private:
    SHEET_FIND_DLG &owner;
    UINT templateId;
};

class SHEET_FIND_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(SHEET_FIND_DLG)
public:
    static constexpr UINT IDD = 233;
    static constexpr int32_t TOOL_ID = 371;
    static constexpr UINT IDS_FIND_TAB = 4916, IDS_REPLACE_TAB = 4917;

    // startPage: 0 Find, 1 Find and Replace; the search runs on the view's current sheet.
    SHEET_FIND_DLG(Window *parent, MAIN_SS_VIEW *view, int startPage);

    BOOL OnInitDialog() override;
    void CreatePages() override;

    SHEET_FIND_SETTINGS &settings;
    SHEET_CELL_SEARCH search;

protected:
    void OnCloseMessage();
    KV_DECLARE_MESSAGE_MAP()
};
