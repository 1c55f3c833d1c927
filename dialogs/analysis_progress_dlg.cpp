/*
 * Shows the counters of a run while it goes on, or the result of a finished one; the mode field
 * decides which caption, rows and texts appear. Each setter stores its value before showing it, so
 * Refresh can rebuild the window from the fields at any time. Stop and Escape on the modeless
 * window do not end the run themselves: they raise STOP_REQUEST and take the window away, while
 * the object and its counters remain. The main frame stays disabled from CreateModeless to
 * DestroyProgressWindow.
 */
#include "analysis_progress_dlg.h"
#include "analysis/stop_request.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include <cstdio>

KV_IMPLEMENT_DYNAMIC(ANALYSIS_PROGRESS_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(ANALYSIS_PROGRESS_DLG, TOOL_DIALOG)
    MapCommand(ANALYSIS_PROGRESS_DLG::IDC_STOP, &ANALYSIS_PROGRESS_DLG::OnStop),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_SIMULATING = 4942, IDS_ANALYZING = 4943, IDS_PLAYING = 4944, IDS_ANALYSIS_DONE = 4945,
               IDS_SIMULATION_DONE = 4946;
constexpr UINT IDS_COMPLETED = 4948, IDS_INFINITE_LOOP = 4949, IDS_NO_PATHS = 4951, IDS_NONE = 4952;
constexpr const char *DONE_TEXT = "Done";

Window *MainFrame()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

int32_t ModeOfTemplate(UINT templateId)
{
    switch (templateId) {
    case IDD_ANALYZE_PROGRESS:
        return ANALYSIS_PROGRESS_DLG::MODE_ANALYZING;
    case IDD_SIMULATE_PROGRESS:
        return ANALYSIS_PROGRESS_DLG::MODE_SIMULATING;
    default:
        return ANALYSIS_PROGRESS_DLG::MODE_PLAYING;
    }
}

} // namespace

ANALYSIS_PROGRESS_DLG::ANALYSIS_PROGRESS_DLG() : TOOL_DIALOG(1)
{
    STOP_REQUEST = 0;
}

ANALYSIS_PROGRESS_DLG::ANALYSIS_PROGRESS_DLG(UINT templateId, Window *parent, const RUN_SUMMARY &summary)
    : TOOL_DIALOG(templateId, parent, 1)
{
    STOP_REQUEST = 0;
    // Any template other than the simulation's counts as an analysis result. The fields are filled
    // here because OnInitDialog shows them through Refresh.
    mode = templateId == IDD_SIMULATE_PROGRESS ? MODE_SIMULATION_DONE : MODE_ANALYSIS_DONE;
    elapsedSeconds = summary.elapsedSeconds;
    total = summary.total;
    currentPath = summary.currentPath;
    stepsProcessed = summary.steps;
    terminating = summary.terminating;
    recursive = summary.recursive;
}

ANALYSIS_PROGRESS_DLG::~ANALYSIS_PROGRESS_DLG()
{
    STOP_REQUEST = 0;
    if (GetSafeHwnd())
        DestroyProgressWindow();
}

BOOL ANALYSIS_PROGRESS_DLG::CreateModeless(UINT templateId, Window *parent)
{
    if (Window *main = MainFrame(); main && main->IsWindowEnabled())
        main->EnableWindow(FALSE);
    // Set before Create, because OnInitDialog runs during the creation and its Refresh picks the
    // caption by mode.
    mode = ModeOfTemplate(templateId);
    if (Create(templateId, parent))
        return TRUE;
    // Without a progress window nothing would enable the frame later, so a failed creation has to
    // do it here.
    if (Window *main = MainFrame())
        main->EnableWindow(TRUE);
    return FALSE;
}

void ANALYSIS_PROGRESS_DLG::DestroyProgressWindow()
{
    // The frame is enabled before the window goes, since a disabled window cannot take over the
    // activation.
    if (Window *main = MainFrame(); main && !main->IsWindowEnabled())
        main->EnableWindow(TRUE);
    STOP_REQUEST = 1;
    DestroyWindow();
}

// The document owns the object: its window going must not delete it.
void ANALYSIS_PROGRESS_DLG::PostNcDestroy()
{
}

BOOL ANALYSIS_PROGRESS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    // A modal window shows a finished run, so its button has nothing to stop and only closes it.
    if (IsModal())
        SetDlgItemText(IDC_STOP, DONE_TEXT);
    // The running time counts from here, so it has to be set before Refresh shows it.
    startTick = GetTickCount();
    Refresh();
    return TRUE;
}

void ANALYSIS_PROGRESS_DLG::OnCancel()
{
    if (IsModal())
        EndDialog(IDCANCEL);
    else
        DestroyProgressWindow();
}

void ANALYSIS_PROGRESS_DLG::OnStop()
{
    if (IsModal())
        EndDialog(IDOK);
    else
        DestroyProgressWindow();
}

void ANALYSIS_PROGRESS_DLG::Refresh()
{
    // Indexed by mode, so the order must follow the MODE enum: mode 3, MODE_ANALYSIS_DONE, picks
    // IDS_ANALYSIS_DONE.
    static constexpr UINT CAPTIONS[] = {IDS_ANALYZING, IDS_SIMULATING, IDS_PLAYING, IDS_ANALYSIS_DONE,
                                        IDS_SIMULATION_DONE};
    // MODE_NONE is 5, one past the last caption, and leaves the title as it is.
    if (mode >= 0 && mode < MODE_NONE) {
        std::string caption;
        if (LoadResourceString(CAPTIONS[mode], caption))
            SetWindowText(caption.c_str());
    }
    if (mode == MODE_ANALYSIS_DONE)
        for (int id : {IDC_TOTAL, IDC_TERMINATING, IDC_RECURSIVE, IDC_TOTAL_LABEL, IDC_TERMINATING_LABEL,
                       IDC_RECURSIVE_LABEL})
            if (Window *control = GetDlgItem(id))
                control->ShowWindow(SW_SHOW);
    ShowNumber(IDC_CURRENT_PATH, currentPath);
    ShowNumber(IDC_TOTAL, total);
    // Cleared first, because ShowElapsed writes nothing in MODE_PLAYING and the box then stays
    // empty.
    SetDlgItemText(IDC_ELAPSED, "");
    ShowNumber(IDC_STEPS, stepsProcessed);
    ShowNumber(IDC_TERMINATING, terminating);
    ShowNumber(IDC_RECURSIVE, recursive);
    ShowElapsed();
    if (mode == MODE_ANALYZING || mode == MODE_SIMULATING) {
        // The placeholder goes in first; ShowWarnings replaces it only if the loop warning was
        // already raised.
        SetDlgItemText(IDC_WARNINGS, LoadResourceString(IDS_NONE).c_str());
        ShowWarnings();
    }
    // A result without paths gets both texts in one box, this one ahead of the completion text.
    if (mode == MODE_ANALYSIS_DONE && total == 0)
        AppendWarning(IDS_NO_PATHS);
    if (mode == MODE_ANALYSIS_DONE || mode == MODE_SIMULATION_DONE)
        AppendWarning(IDS_COMPLETED);
}

void ANALYSIS_PROGRESS_DLG::ShowNumber(int id, int32_t value)
{
    if (!GetSafeHwnd())
        return;
    // The longest value, -2147483648, takes 11 characters and the closing zero, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(id, text);
}

int32_t ANALYSIS_PROGRESS_DLG::ElapsedSeconds() const
{
    // A finished run reports the time handed over in its summary; the tick count would measure how
    // long the result window has been open.
    if (mode != MODE_ANALYZING && mode != MODE_SIMULATING && mode != MODE_PLAYING)
        return elapsedSeconds;
    // Whole seconds, rounded down: 65,900 ticks after the start give 65.
    return int32_t((GetTickCount() - startTick) / 1000);
}

// "minutes:seconds", the seconds in two digits: 65 seconds read 1:05.
void ANALYSIS_PROGRESS_DLG::ShowElapsed()
{
    if (!GetSafeHwnd())
        return;
    // Path play is left out here although ElapsedSeconds counts for it too.
    const bool running = mode == MODE_ANALYZING || mode == MODE_SIMULATING;
    if (!running && mode != MODE_ANALYSIS_DONE && mode != MODE_SIMULATION_DONE)
        return;
    const auto seconds = uint32_t(running ? ElapsedSeconds() : elapsedSeconds);
    char text[24];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    SetDlgItemText(IDC_ELAPSED, text);
}

void ANALYSIS_PROGRESS_DLG::AppendWarning(UINT stringId)
{
    std::string text;
    GetDlgItemText(IDC_WARNINGS, text);
    // The "none" text is a placeholder, so the first real warning replaces it and later ones are
    // added behind.
    if (text == LoadResourceString(IDS_NONE))
        text.clear();
    SetDlgItemText(IDC_WARNINGS, (text + LoadResourceString(stringId)).c_str());
}

void ANALYSIS_PROGRESS_DLG::ShowWarnings()
{
    if (infiniteLoopWarning == 1 && GetSafeHwnd())
        SetDlgItemText(IDC_WARNINGS, LoadResourceString(IDS_INFINITE_LOOP).c_str());
}

void ANALYSIS_PROGRESS_DLG::WarnInfiniteLoop()
{
    if (infiniteLoopWarning)
        return;
    infiniteLoopWarning = 1;
    ShowWarnings();
}

void ANALYSIS_PROGRESS_DLG::SetCurrentPath(int32_t path)
{
    // Stored even when the window is gone, as after Stop; ShowNumber then does nothing.
    currentPath = path;
    ShowNumber(IDC_CURRENT_PATH, path);
}

void ANALYSIS_PROGRESS_DLG::SetTotalPaths(int32_t value)
{
    total = value;
    ShowNumber(IDC_TOTAL, value);
}

void ANALYSIS_PROGRESS_DLG::SetStepsProcessed(int32_t steps)
{
    stepsProcessed = steps;
    ShowNumber(IDC_STEPS, steps);
    ShowElapsed();
}

void ANALYSIS_PROGRESS_DLG::SetTerminatingCount(int32_t count)
{
    terminating = count;
    ShowNumber(IDC_TERMINATING, count);
}

void ANALYSIS_PROGRESS_DLG::SetRecursiveCount(int32_t count)
{
    recursive = count;
    ShowNumber(IDC_RECURSIVE, count);
}
