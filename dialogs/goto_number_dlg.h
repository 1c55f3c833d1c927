// The modal Goto Box Number (template 156) and Goto Page Number (157)
// dialogs: a number above 0 and below a limit, or the dialog stays open
// with "Number not in the valid range.".
#pragma once
#include "tool_dialog.h"
#include <climits>
#include <string>

class GOTO_NUMBER_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(GOTO_NUMBER_DLG)
public:
    static constexpr UINT IDD_BOX = 156, IDD_PAGE = 157;
    static constexpr int IDC_NUMBER = 600;
    static constexpr UINT IDS_OUT_OF_RANGE = 239;

    GOTO_NUMBER_DLG(UINT templateId, Window *parent);

    void SetLimit(int n) { limit = n; }
    // Pages are numbered 1 to the count, so the last page is taken too.
    void SetPageCount(int pages) { limit = pages < INT_MAX ? pages + 1 : INT_MAX; }
    int GetNumber() const { return number; }
    // The decimal value of the text as the C library reads it: leading
    // blanks skipped, digits up to the first other character, 0 for none.
    static int ParseNumber(const std::string &text);

    void OnOK() override;
    int GetToolId() override { return toolId; }

private:
    std::string text;
    int limit = 0;
    int number = 0;
    int toolId;
};
