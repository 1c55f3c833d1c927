// The document in analysis mode: the mode switch, the runs of Analyze
// Process, Simulate Process and Play Path with their progress and result
// windows, and the document's side of the runs (AnalysisLink).
#include "vanto_doc.h"
#include "worksheet_link.h"
#include "analysis_commands.h"
#include "analysis_windows.h"
#include "wmu_messages.h"
#include "analysis/analysis_engine.h"
#include "analysis/analysis_run.h"
#include "analysis/stop_request.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "settings/preferences.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include <chrono>
#include <memory>

namespace {

// Index into the preferences' warnings array. Confirmed reads the entry there, and a value of 1
// means the run starts without asking.
constexpr int WARN_ANALYZE_CONFIRM = 6;
constexpr const char *OUT_OF_SYNC_TEXT =
    "This path is out of sync with the diagram: a box on it was changed or deleted since the path was "
    "saved.\nRun Analyze Process again, or delete the unsynchronized paths.";
constexpr int WARN_SIMULATE_CONFIRM = 7;

Window *MainWindow()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

// The running progress window, owned for the length of a run; the
// document's pointer to it is cleared before it goes.
class RUNNING_PROGRESS {
public:
    // The stop flag is cleared before the window opens, so a Stop left over from an earlier run
    // can't end this one at its first test. Without AnalysisWindows nothing is opened and
    // document.progress stays null, which is why the runs test the pointer before using it.
    RUNNING_PROGRESS(VANTO_DOC &owner, unsigned templateId, Window *parent) : document(owner)
    {
        STOP_REQUEST = 0;
        if (AnalysisWindows *windows = AnalysisWindows::Current())
            window.reset(windows->OpenProgress(templateId, parent));
        document.progress = window.get();
    }
    ~RUNNING_PROGRESS() { document.progress = nullptr; }
    RUNNING_PROGRESS(const RUNNING_PROGRESS &) = delete;
    RUNNING_PROGRESS &operator=(const RUNNING_PROGRESS &) = delete;

    AnalysisProgress *Get() const { return window.get(); }
    // The window is let go of by the document; it stays until destroyed.
    void Forget() { document.progress = nullptr; }
    // Works after Forget too, since it goes by the owned window and not by the document's pointer.
    // HasWindow is asked because the object can outlive its window on screen; the object itself is
    // freed only with this holder, at the end of the run's scope.
    void Destroy()
    {
        document.progress = nullptr;
        if (window && window->HasWindow())
            window->DestroyProgressWindow();
    }

private:
    VANTO_DOC &document;
    std::unique_ptr<AnalysisProgress> window;
};

// The saved paths as the file stores them: a run that adds a path raises
// the next id, one that clears paths lowers the count.
class PathsStamp {
public:
    // Has to be built before a run clears old paths. Both numbers are needed: a run that deletes
    // three paths and adds three ends with the same count, and only the risen next id shows that
    // the list is different.
    explicit PathsStamp(PATH_LIST &paths) : count(paths.GetCount()), nextId(paths.nextId) {}
    bool Differs(PATH_LIST &paths) const { return paths.GetCount() != count || paths.nextId != nextId; }

private:
    int count;
    int32_t nextId;
};

// Asks through the confirmation window unless the user's preference skips it. Without
// AnalysisWindows there is nobody to ask, and the run goes ahead.
bool Confirmed(unsigned templateId, int warning, VANTO_DOC &document)
{
    if (GetProgramPreferences().warnings[warning] == 1)
        return true;
    AnalysisWindows *windows = AnalysisWindows::Current();
    return !windows || windows->ConfirmRun(templateId, document);
}

} // namespace

std::chrono::milliseconds VANTO_DOC::pumpInterval{30};

void VANTO_DOC::SetAnalysisMode(int32_t mode)
{
    const int32_t previous = analysisMode;
    // Any nonzero mode counts as 1, and the model keeps its own bool copy, so the two have to be
    // set together.
    analysisMode = mode ? 1 : 0;
    model.analysisMode = analysisMode != 0;
    // Only a box may stay the current object across a switch. The cast also fails for an outline
    // line, a title or no object at all, and each of these ends as no current object.
    if (!dynamic_cast<BOX *>(currentObject.Get()))
        currentObject.Set(0, nullptr);
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(model);
    if (!analysisMode) {
        model.ResetVisits();
        // Saving comes first, while the engine still holds the start and end boxes that the next
        // call clears. Entering analysis mode goes the other way and builds the engine's nodes
        // again with Rebuild.
        engine.SaveStartEndBoxes();
        engine.ClearStartEndBoxes();
        engine.DeleteNodes();
    } else {
        engine.Rebuild();
    }
    // No step recorded in one mode can be undone in the other.
    ResetUndoHistory();
    // The main window is told the new mode, the document's window the one just left. Both are
    // sent, not posted, so they have dealt with the switch before the canvas is repainted.
    if (Window *main = MainWindow())
        main->SendMessage(WMU_ANALYSIS_MODE, 0, analysisMode);
    if (docWindow)
        docWindow->SendMessage(WMU_ANALYSIS_MODE, 0, previous);
    RepaintCanvas();
}

void VANTO_DOC::RepaintCanvas()
{
    if (model.canvas)
        model.canvas->InvalidateRect(nullptr, TRUE);
}

void VANTO_DOC::PostSelectionChanged()
{
    // Posted, so the main window handles it from the message loop later and not in the middle of
    // the caller's change.
    if (Window *main = MainWindow())
        main->PostMessage(WMU_SELECTION_CHANGED, 0);
}

int VANTO_DOC::CurrentSheet() const
{
    // Without a worksheet the path sheet is assumed, which lets OnUpdatePlayPath still offer the
    // command.
    return worksheet ? worksheet->GetCurrentSheet() : SHEET_PATH;
}

int32_t VANTO_DOC::SelectedPathId() const
{
    // The worksheet's choice wins; the document's selectedPathId, which the runs set to their
    // first new path, counts only when there is no worksheet.
    return worksheet ? worksheet->SelectedPathId() : selectedPathId;
}

void VANTO_DOC::StepProgressCounter(bool restart)
{
    if (!progress || !progress->HasWindow())
        return;
    // Names the path being worked on, not those finished: a run starts at 1, and after three calls
    // of CountSavedPath it stands at 4.
    progressCounter = restart ? 1 : progressCounter + 1;
    progress->SetCurrentPath(progressCounter);
}

// The counter stood one ahead of the paths made: it ends on the last one.
static void SettleProgressCounter(VANTO_DOC &document)
{
    // Takes off two because StepProgressCounter adds one again and also shows the result: 4
    // becomes 2 and then 3 after three paths, and 1 becomes -1 and then 0 when no path was made.
    if (document.progressCounter > 0)
        document.progressCounter -= 2;
    document.StepProgressCounter(false);
}

void VANTO_DOC::OnAnalyzeProcess()
{
    if (!Confirmed(IDD_ANALYZE_CONFIRM, WARN_ANALYZE_CONFIRM, *this))
        return;
    // A copy, so the run keeps one set of values even if the preferences change while it handles
    // messages.
    const ANALYSIS_SETTINGS settings = GetProgramPreferences().analysis;
    const PathsStamp stamp(model.paths);
    if (settings.clearAnalysisPaths)
        model.paths.DeleteOfType(PATH_ANALYSIS);
    model.ResetVisits();
    model.pathTrace.Clear();
    RepaintCanvas();
    // Counted after the old analysis paths were deleted, so it is the number of records standing
    // in front of those this run adds.
    const int before = model.paths.GetCount();
    RUNNING_PROGRESS running(*this, IDD_ANALYZE_PROGRESS, docWindow);
    StepProgressCounter(true);
    PumpWaitingMessages();
    const RUN_STATUS status = AnalyzeProcess(model, settings);
    SettleProgressCounter(*this);
    if (!settings.showAnalysisAnimation)
        RepaintCanvas();
    RUN_SUMMARY summary;
    int index = 0;
    // Relies on new records being added at the end of the list. With before at 2 and five records,
    // indexes 0 and 1 are skipped and three are counted. The first of the three becomes the
    // selected path; if none was made, the earlier selection stays.
    for (const PATH_RECORD *record : model.paths.Records()) {
        if (index++ < before)
            continue;
        if (summary.total++ == 0)
            selectedPathId = record->id;
        if (record->termination == TERMINATED_RECURSIVE)
            ++summary.recursive;
        else
            ++summary.terminating;
    }
    summary.currentPath = summary.total;
    // From here the document no longer reaches the window, so messages can't change its counters,
    // but the object lives on and its elapsed time can still be read below.
    running.Forget();
    summary.steps = stepsShown;
    if (AnalysisProgress *window = running.Get())
        summary.elapsedSeconds = window->ElapsedSeconds();
    if (worksheet) {
        worksheet->LogToHistory(1, HISTORY_TITLE_ANALYSIS, false);
        worksheet->ShowNewPaths();
    }
    model.paths.GoTo(0);
    // The stamp dates from before the clearing, so a run that only removed old paths marks the
    // document as modified too.
    MarkModifiedByRun(stamp.Differs(model.paths));
    // Read before the window is destroyed, so the answer can't depend on what closing it does. A
    // stopped run gets neither a limit message nor a summary.
    const bool stopped = STOP_REQUEST != 0;
    running.Destroy();
    if (!stopped)
        FinishRun(IDD_ANALYZE_PROGRESS, summary, status);
}

void VANTO_DOC::OnSimulateProcess()
{
    // Set before the run starts, so the run commands are disabled while the posted message is
    // still waiting. RunSimulation clears it again on each of its ways out, including a refused
    // confirmation.
    simulationRunning = true;
    PumpWaitingMessages();
    if (docWindow)
        docWindow->PostMessage(WMU_RUN_SIMULATION, 0);
    else
        RunSimulation();
}

void VANTO_DOC::RunSimulation()
{
    if (!Confirmed(IDD_SIMULATE_CONFIRM, WARN_SIMULATE_CONFIRM, *this)) {
        simulationRunning = false;
        return;
    }
    const ANALYSIS_SETTINGS settings = GetProgramPreferences().analysis;
    const PathsStamp stamp(model.paths);
    model.ResetVisits();
    model.pathTrace.Clear();
    RepaintCanvas();
    if (settings.clearSimulationPaths)
        model.paths.DeleteOfType(PATH_SIMULATION);
    RUNNING_PROGRESS running(*this, IDD_SIMULATE_PROGRESS, docWindow);
    if (progress)
        progress->SetTotalPaths(settings.numberOfRuns);
    StepProgressCounter(true);
    const int before = model.paths.GetCount();
    RUN_STATUS status = RUN_COMPLETED;
    for (int run = 0; run < settings.numberOfRuns; ++run) {
        // A stop is noticed here between runs, before the next one begins. One that comes during
        // the last run ends the loop without the beep, but is still seen by the test of
        // STOP_REQUEST further down.
        if (STOP_REQUEST) {
            MessageBeep(0);
            break;
        }
        PumpMessages();
        status = SimulateRun(model, settings.numberOfCycles, settings);
        // The first run that doesn't complete ends the series, and its status goes on to
        // FinishRun. With zero runs asked for, the status stays RUN_COMPLETED.
        if (status != RUN_COMPLETED)
            break;
    }
    SettleProgressCounter(*this);
    running.Forget();
    // A run stopped in its animation leaves its last level selected.
    model.BOX_LIST::DeselectAll();
    RepaintCanvas();
    const int made = model.paths.GetCount() - before;
    // Records are counted from 0, so with four old paths GoTo(4) gives the first new one. The
    // list's position is set back to the start afterwards.
    if (made > 0)
        if (auto *first = static_cast<PATH_RECORD *>(model.paths.GoTo(before)))
            selectedPathId = first->id;
    model.paths.GoTo(0);
    const bool stopped = STOP_REQUEST != 0;
    if (worksheet) {
        worksheet->LogToHistory(1, HISTORY_TITLE_SIMULATION, false);
        worksheet->ShowNewPaths();
    }
    MarkModifiedByRun(stamp.Differs(model.paths));
    // After a stopped run the visits are left as they are; otherwise they are reset, with a
    // repaint only if the animation had been drawing.
    if (!stopped) {
        model.ResetVisits();
        if (settings.showSimulationAnimation)
            RepaintCanvas();
    }
    simulationRunning = false;
    RUN_SUMMARY summary;
    // Here the total is the number of runs asked for and currentPath the number of paths made, so
    // the two differ when a run ends early. OnAnalyzeProcess sets both to the same count.
    summary.total = settings.numberOfRuns;
    summary.currentPath = made;
    summary.steps = stepsShown;
    if (AnalysisProgress *window = running.Get()) {
        summary.elapsedSeconds = window->ElapsedSeconds();
        summary.infiniteLoopWarned = window->InfiniteLoopWarned();
    }
    running.Destroy();
    if (!stopped)
        FinishRun(IDD_SIMULATE_PROGRESS, summary, status);
}

// The saved paths are part of the file and the sheets' values of the
// workbook it holds: a run that changed either leaves the document to save.
void VANTO_DOC::MarkModifiedByRun(bool pathsChanged)
{
    if (pathsChanged || (worksheet && worksheet->SheetsChanged()))
        SetModified();
}

void VANTO_DOC::FinishRun(unsigned templateId, RUN_SUMMARY summary, int status)
{
    // RunLimitText gives null for a status that needs no message. The limit is reported before the
    // summary, so the user knows why the figures may be short.
    if (const char *limit = RunLimitText(RUN_STATUS(status)))
        AppMessageBox(limit, MB_OK | MB_ICONEXCLAMATION);
    if (AnalysisWindows *windows = AnalysisWindows::Current())
        windows->ShowSummary(templateId, summary);
}

void VANTO_DOC::OnPlayPath()
{
    model.ResetVisits();
    currentObject.Set(0, nullptr);
    RepaintCanvas();
    // The path the user chose in the worksheet, not the one a run left chosen.
    const int32_t id = SelectedPathId();
    // A negative id means no path is chosen. The id may also belong to no record, so the result is
    // tested before PathUsable looks at it.
    PATH_RECORD *record = id >= 0 ? model.paths.FindById(id) : nullptr;
    if (!record || !PathUsable(*record))
        return;
    {
        RUNNING_PROGRESS running(*this, IDD_PLAY_PROGRESS, MainWindow());
        // Shows the path's own id, not a running count as in the other two runs. The inner block
        // makes sure the document's pointer is cleared before the selection is dropped and the
        // canvas repainted.
        if (progress)
            progress->SetCurrentPath(record->id);
        PumpWaitingMessages();
        PlayPath(model, *record, GetProgramPreferences().analysis);
        running.Destroy();
    }
    model.DeselectAll();
    RepaintCanvas();
}

void VANTO_DOC::RecheckPathSync()
{
    if (!analysisMode)
        return;
    ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(model);
    // With nodes in place a check against them is enough. Without them the engine has to be
    // rebuilt first, and either way the worksheet is refreshed last so that it shows the new
    // result.
    if (engine.HasNodes())
        model.paths.CheckAllSync(&engine);
    else
        engine.Rebuild(); // which checks every path
    if (worksheet)
        worksheet->RefreshInSync();
}

bool VANTO_DOC::PathUsable(const PATH_RECORD &record)
{
    if (record.IsInSync())
        return true;
    AppMessageBox(OUT_OF_SYNC_TEXT, MB_OK | MB_ICONINFORMATION);
    return false;
}

void VANTO_DOC::OnAnalysisSettings()
{
    if (AnalysisWindows *windows = AnalysisWindows::Current())
        windows->EditSettings();
}

int VANTO_DOC::HighlightPath(int32_t n)
{
    // A negative id takes the highlight away. An id that isn't found does the same further down
    // and still returns 1; 0 is returned only when there are no paths.
    if (n < 0) {
        model.ResetVisits();
        model.paths.SetShown(nullptr);
        RepaintCanvas();
        return 1;
    }
    if (model.paths.IsEmpty())
        return 0;
    model.ResetVisits();
    PATH_RECORD *record = model.paths.FindById(n);
    // Bit 0x01 is set with OR, so the other bits of stateByte survive and a box that occurs twice
    // on the path does no harm. Entries may be null and are passed over.
    if (record)
        for (BOX *box : record->boxes)
            if (box)
                box->stateByte |= 0x01;
    model.paths.SetShown(record);
    RepaintCanvas();
    return 1;
}

// Only in analysis mode: in diagram mode the item would do nothing.
void VANTO_DOC::OnUpdateToFlowChartMode(CmdUI *cmdUI)
{
    cmdUI->Enable(analysisMode && !IsWalking() && !simulationRunning);
}

void VANTO_DOC::OnUpdateAlways(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
}

void VANTO_DOC::OnUpdateRunCommand(CmdUI *cmdUI)
{
    cmdUI->Enable(!IsWalking() && !simulationRunning && !model.Boxes().empty());
}

void VANTO_DOC::OnUpdatePlayPath(CmdUI *cmdUI)
{
    const int sheet = CurrentSheet();
    // A path that is being edited (editedPathId of 0 or more) blocks playing, as do a walk in
    // progress and any sheet other than the path and analysis sheets.
    cmdUI->Enable((sheet == SHEET_PATH || sheet == SHEET_ANALYSIS) && !IsWalking() && editedPathId < 0 &&
                  !model.paths.IsEmpty() && SelectedPathId() >= 0);
}

// --- AnalysisLink

// Runs ask after every step; the window is shown and the messages handled
// a few dozen times a second, which keeps Stop at hand without the run
// spending its time on drawing.
void VANTO_DOC::PumpMessages()
{
    // The steady clock never runs backwards, so a change of the system time can't hold up the
    // pumping. At 30 ms, calls 10 and 29 ms after the last pump return at once, and one at 30 ms
    // goes through.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump < pumpInterval)
        return;
    // Noted before the messages are handled, so a call that comes back in here from one of them
    // within the interval returns at once.
    lastPump = now;
    if (progress && progress->HasWindow())
        progress->SetStepsProcessed(stepsShown);
    PumpWaitingMessages();
}

void VANTO_DOC::ShowStepsProcessed(int steps)
{
    // Only stored: PumpMessages takes the latest number to the window, and the summary reads it
    // after the run, so steps reported between two pumps cost no drawing.
    stepsShown = steps;
}

void VANTO_DOC::CountSavedPath()
{
    StepProgressCounter(false);
}

void VANTO_DOC::ShowSheetRow(int row)
{
    if (View *sheet = FindView(VIEW_KIND_SHEET))
        sheet->PostMessage(WMU_SHEET_SHOW_ROW, WPARAM(row));
}

void VANTO_DOC::WarnInfiniteLoop()
{
    if (progress && progress->HasWindow())
        progress->WarnInfiniteLoop();
}
