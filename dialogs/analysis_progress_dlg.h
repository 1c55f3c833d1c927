// The progress window of a run (templates 221 analysis, 245 simulation, 246
// path play; TOOL_ID 370) and, modal on the same templates, the result of
// a finished analysis or simulation. While it runs it is modeless with the
// main frame disabled, and its Stop button, Escape or closing raise the
// program's stop request. The document that runs owns it: its window may go
// at Stop, the object stays until the run has ended.
#pragma once
#include "tool_dialog.h"
#include "document/analysis_windows.h"
#include <cstdint>
#include <string>

class ANALYSIS_PROGRESS_DLG : public TOOL_DIALOG, public AnalysisProgress {
    KV_DECLARE_DYNAMIC(ANALYSIS_PROGRESS_DLG)
public:
    static constexpr int TOOL_ID = 370;
    static constexpr int IDC_STOP = 1000, IDC_CURRENT_PATH = 1001, IDC_TOTAL = 1002, IDC_ELAPSED = 1003,
                         IDC_STEPS = 1004, IDC_WARNINGS = 1005, IDC_TERMINATING = 1006, IDC_RECURSIVE = 1007,
                         IDC_TOTAL_LABEL = 1008, IDC_TERMINATING_LABEL = 1009, IDC_RECURSIVE_LABEL = 10010;
    enum MODE : int32_t {
        MODE_ANALYZING = 0,
        MODE_SIMULATING = 1,
        MODE_PLAYING = 2,
        MODE_ANALYSIS_DONE = 3,
        MODE_SIMULATION_DONE = 4,
        MODE_NONE = 5,
    };

    // A progress window, made with CreateModeless. The stop request is
    // lowered: a new run starts with no stop pending.
    ANALYSIS_PROGRESS_DLG();
    // The modal result of a finished run on its template (221 or 245).
    ANALYSIS_PROGRESS_DLG(UINT templateId, Window *parent, const RUN_SUMMARY &summary);
    // Lowers the stop request, then destroys a window that still exists.
    ~ANALYSIS_PROGRESS_DLG() override;

    // Disables the main frame when it is enabled and makes the window on
    // the template (221, 245 or 246); the caller shows it.
    BOOL CreateModeless(UINT templateId, Window *parent);
    // Enables the main frame again, raises the stop request, destroys the
    // window.
    void DestroyProgressWindow() override;

    void SetCurrentPath(int32_t path) override;
    void SetTotalPaths(int32_t total) override;
    void SetStepsProcessed(int32_t steps) override;
    void SetTerminatingCount(int32_t count) override;
    void SetRecursiveCount(int32_t count) override;
    // The simulation's too-many-visits warning: the first one shows its
    // text in the warnings box, later ones change nothing.
    void WarnInfiniteLoop() override;
    void ShowWarnings();
    bool HasWindow() const override { return GetSafeHwnd() != nullptr; }
    int32_t ElapsedSeconds() const override;
    bool InfiniteLoopWarned() const override { return infiniteLoopWarning != 0; }
    int GetToolId() override { return TOOL_ID; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Everything shown again: caption, counters, elapsed time, warnings.
    void Refresh();

    int32_t mode = MODE_NONE;
    int32_t infiniteLoopWarning = 0;
    int32_t elapsedSeconds = 0; // the result's, handed over
    int32_t total = 0;
    int32_t currentPath = 0;
    int32_t stepsProcessed = 0;
    int32_t terminating = 0;
    int32_t recursive = 0;
    uint32_t startTick = 0;

protected:
    void PostNcDestroy() override;
    void OnStop();
    KV_DECLARE_MESSAGE_MAP()

private:
    void ShowNumber(int id, int32_t value);
    void ShowElapsed();
    void AppendWarning(UINT stringId);
};
