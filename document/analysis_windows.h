// What the document's analysis commands ask of the windows above it: the
// run confirmations, the progress window of a run and its result, the
// settings window and the Walk Navigator. The dialogs layer implements it
// and the application makes it current; without one (a document in a test
// or a tool) runs go ahead unconfirmed and silently.
#pragma once
#include <cstdint>

class VANTO_DOC;
class Window;

// The progress window of a running analysis, simulation or path play, as
// the document drives it. Its owner deletes it; Stop and closing only
// destroy its window (and raise the stop request).
class AnalysisProgress {
public:
    virtual ~AnalysisProgress() = default;
    virtual void SetCurrentPath(int32_t path) = 0;
    virtual void SetTotalPaths(int32_t total) = 0;
    virtual void SetStepsProcessed(int32_t steps) = 0;
    virtual void SetTerminatingCount(int32_t count) = 0;
    virtual void SetRecursiveCount(int32_t count) = 0;
    virtual void WarnInfiniteLoop() = 0;
    virtual bool HasWindow() const = 0;
    virtual int32_t ElapsedSeconds() const = 0;
    virtual bool InfiniteLoopWarned() const = 0;
    // Destroys the window: the main frame is enabled again and the stop
    // request raised, as at Stop.
    virtual void DestroyProgressWindow() = 0;
};

// What a finished run's result window shows.
struct RUN_SUMMARY {
    int32_t elapsedSeconds = 0;
    int32_t total = 0;       // paths made (analysis) or runs (simulation)
    int32_t currentPath = 0;
    int32_t steps = 0;
    int32_t terminating = 0; // among the paths made (analysis)
    int32_t recursive = 0;
    bool infiniteLoopWarned = false;
};

// Template ids of the run windows.
constexpr unsigned IDD_ANALYZE_PROGRESS = 221;
constexpr unsigned IDD_SIMULATE_PROGRESS = 245;
constexpr unsigned IDD_PLAY_PROGRESS = 246;
constexpr unsigned IDD_ANALYZE_CONFIRM = 241;
constexpr unsigned IDD_SIMULATE_CONFIRM = 242;

class AnalysisWindows {
public:
    virtual ~AnalysisWindows() = default;

    static AnalysisWindows *Current();
    static void SetCurrent(AnalysisWindows *windows);

    // The confirmation of a run (IDD_ANALYZE_CONFIRM or IDD_SIMULATE_CONFIRM)
    // for the document: true to run.
    virtual bool ConfirmRun(unsigned templateId, VANTO_DOC &document) = 0;
    // A new modeless progress window on the template, shown, with the main
    // frame disabled; null when it could not be made.
    virtual AnalysisProgress *OpenProgress(unsigned templateId, Window *parent) = 0;
    // The modal result window of a finished run (IDD_ANALYZE_PROGRESS or
    // IDD_SIMULATE_PROGRESS).
    virtual void ShowSummary(unsigned templateId, const RUN_SUMMARY &summary) = 0;
    // The modal Analysis & Simulation Settings window.
    virtual void EditSettings() = 0;
    // Opens the Walk Navigator when it is not open.
    virtual void ShowWalkNavigator() = 0;
};
