// What the diagram's analysis runs and walks ask of the document around
// them: the progress dialog of a run, the message pump between the steps,
// and the worksheet's termination condition and Path sheet counters. The
// document implements it and registers itself with its diagram model; a
// model without one runs silently, with no condition and no worksheet.
#pragma once

class BOX;

class AnalysisLink {
public:
    virtual ~AnalysisLink() = default;

    // Dispatches the waiting window messages. Runs call it between their
    // steps, very often, so it should return at once when nothing waits; a
    // Stop button may raise the stop request meanwhile.
    virtual void PumpMessages() {}

    // The progress dialog, while one is open: the steps of the current
    // path or the visits of the run ("Steps Processed"), one more saved
    // path ("Current Path:"), and the simulation's infinite-loop warning.
    virtual void ShowStepsProcessed(int /*steps*/) {}
    virtual void CountSavedPath() {}
    virtual void WarnInfiniteLoop() {}

    // The worksheet: whether the Data sheet holds a termination condition,
    // whether it holds now, and the Path sheet's counter of a box's row.
    virtual bool HasTerminationCondition() { return false; }
    virtual bool TerminationConditionHolds() { return false; }
    // 1 the condition holds, 0 not yet, -1 it never can: its formula gives
    // an error, and the run stops rather than go on for ever.
    virtual int TerminationConditionState() { return TerminationConditionHolds() ? 1 : 0; }
    virtual void RaisePathCounter(BOX & /*box*/) {}
    // The worksheet scrolls to a box's "Data" sheet row (0: the box has none).
    virtual void ShowSheetRow(int /*row*/) {}
    virtual void ClearPathCounters() {}
    // The walk's last step was taken back: the Path sheet, when it is the
    // current sheet, lowers the box's counter and answers what is left
    // (-1 when it counts nothing); with no step left the sheet shows its
    // first rows again.
    virtual int LowerPathCounter(BOX & /*box*/) { return -1; }
    virtual void OnWalkEmptied() {}
};
