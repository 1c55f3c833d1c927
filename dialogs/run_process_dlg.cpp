/*
 * Shows the analysis or simulation settings before a run and returns IDOK when the user goes
 * ahead. One class serves both templates: the template id decides which settings are read, which
 * fields are filled and which warning OK turns off.
 */
#include "run_process_dlg.h"
#include "document/analysis_windows.h"
#include "document/vanto_doc.h"
#include "analysis/analysis_engine.h"
#include "settings/preferences.h"
#include "platform/ui/resources.h"
#include <string>

KV_IMPLEMENT_DYNAMIC(RUN_PROCESS_DLG, TOOL_DIALOG)

namespace {

// The setting, 0 to 2, is added to the first id, so the three texts must stay consecutive: setting
// 2 loads 4938.
constexpr UINT IDS_ALL_PATHS = 4936;  // to 4938, by the include-paths setting
constexpr UINT IDS_LAST_CYCLE = 4939; // to 4941, by the terminate-on setting
// Positions in the warnings array of the preferences, one for each kind of run.
constexpr int WARN_ANALYZE_CONFIRM = 6, WARN_SIMULATE_CONFIRM = 7;

std::string Number(int32_t value)
{
    return std::to_string(value);
}

} // namespace

RUN_PROCESS_DLG::RUN_PROCESS_DLG(UINT templateId, Window *parent, VANTO_DOC *activeDocument)
    : TOOL_DIALOG(templateId, parent, 1), document(activeDocument)
{
}

bool RUN_PROCESS_DLG::IsSimulation() const
{
    return GetTemplateId() == IDD_SIMULATE_CONFIRM;
}

int RUN_PROCESS_DLG::GetToolId()
{
    return IsSimulation() ? 374 : 373;
}

void RUN_PROCESS_DLG::ShowMark(int id, bool on)
{
    // A mark missing from the template is skipped, so shared code can name marks that only one
    // template has.
    if (Window *mark = GetDlgItem(id))
        mark->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

BOOL RUN_PROCESS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    const ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
    const bool simulation = IsSimulation();
    ShowMark(IDC_MARK_CLEAR, simulation ? settings.clearSimulationPaths : settings.clearAnalysisPaths);
    ShowMark(IDC_MARK_ANIMATE, simulation ? settings.showSimulationAnimation : settings.showAnalysisAnimation);
    ShowMark(IDC_MARK_START_END, simulation ? settings.simulationBetweenStartEnd : settings.analysisBetweenStartEnd);
    // Without a document the start and end marks are left as the template has them.
    if (document) {
        const ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document->model);
        ShowMark(IDC_MARK_STARTS, !engine.userStartNodes.empty());
        ShowMark(IDC_MARK_ENDS, !engine.userEndNodes.empty());
    }
    if (!simulation) {
        // A stored value outside 0 to 2 would load an unrelated string, so the field is then left
        // alone.
        if (settings.findPath >= 0 && settings.findPath <= 2)
            SetDlgItemText(IDC_INCLUDE_PATHS, LoadResourceString(IDS_ALL_PATHS + UINT(settings.findPath)).c_str());
        // The remaining fields are for simulation only.
        return TRUE;
    }
    ShowMark(IDC_MARK_CONDITION, document && document->HasTerminationCondition());
    if (settings.onStop >= 0 && settings.onStop <= 2)
        SetDlgItemText(IDC_TERMINATE_ON, LoadResourceString(IDS_LAST_CYCLE + UINT(settings.onStop)).c_str());
    SetDlgItemText(IDC_CYCLES, Number(settings.numberOfCycles).c_str());
    SetDlgItemText(IDC_RUNS, Number(settings.numberOfRuns).c_str());
    return TRUE;
}

void RUN_PROCESS_DLG::OnOK()
{
    dontShowAgain = IsDlgButtonChecked(IDC_DONT_SHOW) == BST_CHECKED ? 1 : 0;
    // The warning is only ever switched off here; an unchecked box leaves the preference
    // unchanged.
    if (dontShowAgain)
        GetProgramPreferences().warnings[IsSimulation() ? WARN_SIMULATE_CONFIRM : WARN_ANALYZE_CONFIRM] = 1;
    EndDialog(IDOK);
}
