// The confirmation before a run: Analyze Process (template 241, TOOL_ID
// 373) or Simulate Process (242, TOOL_ID 374). It shows the settings the
// run will use, marks the switches that are on and what the document
// holds, and with "Do Not Show this Dialog Again" checked, Run makes later
// runs of its kind start at once.
#pragma once
#include "tool_dialog.h"
#include <cstdint>

class VANTO_DOC;

class RUN_PROCESS_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(RUN_PROCESS_DLG)
public:
    static constexpr int IDC_DONT_SHOW = 1000, IDC_INCLUDE_PATHS = 1001, IDC_MARK_CLEAR = 1002,
                         IDC_MARK_ANIMATE = 1003, IDC_MARK_START_END = 1004, IDC_MARK_STARTS = 1005,
                         IDC_MARK_ENDS = 1006, IDC_TERMINATE_ON = 1007, IDC_MARK_CONDITION = 1008,
                         IDC_CYCLES = 1009, IDC_RUNS = 1010;

    // templateId 241 or 242; the document is the active one (may be null).
    RUN_PROCESS_DLG(UINT templateId, Window *parent, VANTO_DOC *activeDocument);

    BOOL OnInitDialog() override;
    void OnOK() override;
    int GetToolId() override;
    bool IsSimulation() const;

    int32_t dontShowAgain = 0; // check box 1000

private:
    void ShowMark(int id, bool on);
    VANTO_DOC *document;
};
