// The manual walk of a diagram in analysis mode: a new path walked box by
// box, or a saved path loaded for editing, and the enabling of its
// commands.
#include "vanto_doc.h"
#include "worksheet_link.h"
#include "analysis_commands.h"
#include "analysis_windows.h"
#include "path_windows.h"
#include "wmu_messages.h"
#include "analysis/analysis_engine.h"
#include "model/box.h"
#include "model/path_texts.h"
#include "settings/preferences.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include "platform/ui/system_metrics.h"
#include <ctime>

namespace {

constexpr UINT IDS_SAVE_PATH_QUESTION = 345;

void ShowNavigatorForWalk()
{
    if (!GetProgramPreferences().analysis.showNavigatorOnWalk)
        return;
    if (AnalysisWindows *windows = AnalysisWindows::Current())
        windows->ShowWalkNavigator();
}

} // namespace

bool VANTO_DOC::CanWalk() const
{
    return analysisMode && IsWalking() && CurrentSheet() == SHEET_PATH;
}

void VANTO_DOC::WalkTo(BOX *box)
{
    if (!box || !CanWalk())
        return;
    box->MakeCurrentWalkStep();
    walkChanged = true;
    PostSelectionChanged();
}

int VANTO_DOC::LowerPathCounter(BOX &box)
{
    if (box.visitCount > 0)
        --box.visitCount;
    if (worksheet && CurrentSheet() == SHEET_PATH)
        worksheet->AddToPathCounter(box, -1);
    return box.visitCount;
}

void VANTO_DOC::RaisePathCounter(BOX &box)
{
    if (worksheet)
        worksheet->AddToPathCounter(box, 1);
}

void VANTO_DOC::ClearPathCounters()
{
    if (worksheet)
        worksheet->ClearPathCounters();
}

bool VANTO_DOC::HasTerminationCondition()
{
    return worksheet && worksheet->HasTerminationCondition();
}

bool VANTO_DOC::TerminationConditionHolds()
{
    return worksheet && worksheet->TerminationConditionHolds();
}

int VANTO_DOC::TerminationConditionState()
{
    std::string error;
    return worksheet ? worksheet->TerminationConditionState(error) : 0;
}

void VANTO_DOC::OnStartNewPath()
{
    ShowNavigatorForWalk();
    walkState = WALK_NEW_PATH;
    model.SetMoveMarkAll(false);
    model.pathTrace.Clear();
    model.ResetVisits();
    // The Path sheet starts empty too, not with the counts of the path shown before.
    ClearPathCounters();
    walkChanged = true;
    RepaintCanvas();
    walkPathType = PATH_MANUAL;
    model.pathTrace.type = PATH_MANUAL;
    PostSelectionChanged();
}

void VANTO_DOC::OnNextStep()
{
    if (BOX *next = ANALYSIS_ENGINE::Of(model).FirstStepTarget())
        WalkTo(next);
}

void VANTO_DOC::OnCancelPrevStep()
{
    if (!CanWalk() || model.pathTrace.IsEmpty())
        return;
    model.pathTrace.RemoveLastStep();
    walkChanged = true;
    PostSelectionChanged();
}

void VANTO_DOC::OnClearPath()
{
    while (!model.pathTrace.IsEmpty())
        model.pathTrace.RemoveLastStep();
    walkChanged = true;
    PostSelectionChanged();
}

// A walk stored as a new saved path, which becomes the selected one; a
// name or description given goes into its Analysis row.
void VANTO_DOC::StoreWalkAsNewPath(const std::string &name, const std::string &description)
{
    model.pathTrace.type = walkPathType;
    PATH_RECORD *record = model.SaveCurrentPath();
    if (record)
        selectedPathId = record->id;
    if (worksheet) {
        worksheet->LogToHistory(1, HISTORY_TITLE_MANUAL, false);
        worksheet->ShowNewPathNamed(record ? record->id : -1, name, description);
        if (record)
            worksheet->SelectSavedPath(record->id);
    }
    model.paths.GoTo(0);
    MarkModifiedByRun(true);
    RepaintCanvas();
    model.pathTrace.Clear();
    model.ResetVisits();
}

// A new walk is named in the Save Path As New window first (Cancel keeps
// the walk); an edited path replaces its saved one.
bool VANTO_DOC::SaveNewWalk()
{
    std::string name = FormatPathLabel(walkPathType, model.paths.nextId);
    std::string description = CtimeText(std::time(nullptr));
    PathWindows *windows = PathWindows::Current();
    if (windows && !windows->AskNewPath(name, description))
        return false;
    StoreWalkAsNewPath(name, description);
    walkChanged = false;
    return true;
}

void VANTO_DOC::OnSavePath()
{
    if (walkState == WALK_NEW_PATH && !model.pathTrace.IsEmpty()) {
        if (SaveNewWalk())
            OnEditPath();
        return;
    }
    if (walkState != WALK_EDIT_PATH) {
        MessageBeep(0);
        return;
    }
    SaveEditedWalk();
    model.paths.FindById(editedPathId);
    selectedPathId = editedPathId;
    walkChanged = false;
    OnEditPath();
}

void VANTO_DOC::SaveEditedWalk()
{
    const int32_t id = model.paths.editedId;
    model.paths.SaveEdit();
    if (worksheet && id >= 0)
        worksheet->LogEditedPath(id);
    model.SetBit12All(true);
    MarkModifiedByRun(true);
}

void VANTO_DOC::OnSavePathAsNew()
{
    if (!IsWalking()) {
        if (worksheet)
            worksheet->SaveSelectedPathAsNew();
        return;
    }
    if (model.pathTrace.IsEmpty()) {
        MessageBeep(0);
        return;
    }
    // A new record leaves the edited one as it was saved.
    if (SaveNewWalk())
        OnEditPath();
}

void VANTO_DOC::OnUpdateSavePathAsNew(CmdUI *cmdUI)
{
    cmdUI->Enable(analysisMode && !simulationRunning &&
                  (IsWalking() ? !model.pathTrace.IsEmpty() : SelectedPathId() >= 0 && worksheet));
}

void VANTO_DOC::OnEditPath()
{
    const int32_t id = SelectedPathId();
    PATH_RECORD *record = id >= 0 ? model.paths.FindById(id) : nullptr;
    if (!record) {
        MessageBeep(0);
        return;
    }
    if (!PathUsable(*record))
        return;
    if (walkState != WALK_NEW_PATH && walkState != WALK_EDIT_PATH)
        ShowNavigatorForWalk();
    walkState = WALK_EDIT_PATH;
    editedPathId = id;
    model.ResetVisits();
    model.SetMoveMarkAll(false);
    model.paths.BeginEdit();
    walkPathType = record->type;
    walkChanged = false;
    RepaintCanvas();
    PostSelectionChanged();
}

// A new walk that changed is kept as a new path on Yes, named in the Save
// Path As New window; cancelling that window keeps the walk going.
void VANTO_DOC::OnEndEditPath()
{
    if (!IsWalking()) {
        MessageBeep(0);
        return;
    }
    if (walkChanged && !model.pathTrace.IsEmpty()) {
        const int answer = AppMessageBox(IDS_SAVE_PATH_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            if (walkState == WALK_EDIT_PATH)
                SaveEditedWalk();
            else if (!SaveNewWalk())
                return; // the walk stays until it is named or dropped
        } else {
            HighlightPath(walkState == WALK_EDIT_PATH ? editedPathId : SelectedPathId());
        }
    }
    walkState = WALK_NONE;
    editedPathId = -1;
    model.paths.editedId = -1;
    model.pathTrace.Clear();
    model.SetMoveMarkAll(false);
    RepaintCanvas();
    PostSelectionChanged();
}

void VANTO_DOC::OnUpdateStartNewPath(CmdUI *cmdUI)
{
    cmdUI->Enable(analysisMode && CurrentSheet() == SHEET_PATH && !IsWalking());
}

void VANTO_DOC::OnUpdateNextStep(CmdUI *cmdUI)
{
    cmdUI->Enable(CanWalk() && ANALYSIS_ENGINE::Of(model).CanStepOn());
}

void VANTO_DOC::OnUpdateStepBack(CmdUI *cmdUI)
{
    cmdUI->Enable(CanWalk() && !model.pathTrace.IsEmpty());
}

void VANTO_DOC::OnUpdateSavePath(CmdUI *cmdUI)
{
    cmdUI->Enable(walkState == WALK_EDIT_PATH || (walkState == WALK_NEW_PATH && !model.pathTrace.IsEmpty()));
}

void VANTO_DOC::OnUpdateEditPath(CmdUI *cmdUI)
{
    const PATH_RECORD *record = nullptr;
    for (const PATH_RECORD *each : model.paths.Records())
        if (each->id == SelectedPathId())
            record = each;
    cmdUI->Enable(analysisMode && CurrentSheet() == SHEET_PATH && !IsWalking() && editedPathId < 0 && record &&
                  record->type != PATH_SIMULATION);
}

void VANTO_DOC::OnUpdateEndEditPath(CmdUI *cmdUI)
{
    cmdUI->Enable(IsWalking());
}
