// What a document asks of its worksheet view: the steps around a write
// that turn the "Data" sheet's box references into box numbers and back,
// the workbook's own undo in analysis mode, the view's answers the
// analysis commands depend on, and the reload of the workbook when an undo
// snapshot replaces the diagram. The worksheet view implements it and
// registers itself with its document; a document without a window has
// none.
#pragma once
#include <cstdint>
#include <string>

class BOX;

class WorksheetLink {
public:
    virtual ~WorksheetLink() = default;

    // Before the document writes its file (analysis: the document's mode),
    // and after.
    virtual void PrepareWrite(bool analysis) = 0;
    virtual void FinishWrite(bool analysis) = 0;
    virtual int GetCurrentSheet() = 0;    // 1 "Data" .. 5 "Work"
    virtual int32_t SelectedPathId() = 0; // the Analysis sheet's selected path; -1 none
    // The workbook's undo: available when no cell is being edited and a
    // state is saved.
    virtual bool CanUndo() = 0;
    virtual void Undo() = 0;
    // The diagram is about to be replaced: the box rows go.
    virtual void DeleteBoxRows() = 0;
    // The diagram was replaced: the workbook is taken from the model's
    // block (when it holds one) and every box gets its row again.
    virtual void ReloadWorkbook() = 0;
    // The counter of the box's row on the "Path" sheet raised by delta (at
    // least 0); answers the new counter, or -1 without a row.
    virtual int AddToPathCounter(BOX &box, int delta) = 0;
    // Every counter of the "Path" sheet back to 0 (their rows hidden).
    virtual void ClearPathCounters() = 0;
    // The termination condition: a formula in C3 of the "Data" sheet, and
    // whether it holds on the current totals.
    virtual bool HasTerminationCondition() = 0;
    virtual bool TerminationConditionHolds() = 0;
    // Saved paths the "Analysis" sheet does not list yet get their rows.
    virtual void ShowNewPaths() = 0;
    // The Analysis row of a listed path gets the name and description the
    // user gave it.
    virtual void NamePath(int32_t id, const std::string &name, const std::string &description)
    {
        (void)id, (void)name, (void)description;
    }
};
