// A worksheet view that answers the document's questions with "nothing
// there": tests derive from it and give only what they look at.
#pragma once
#include "document/worksheet_link.h"
#include <string>

namespace kvtest {

class IdleWorksheet : public WorksheetLink {
public:
    void PrepareWrite(bool) override {}
    void FinishWrite(bool) override {}
    int GetCurrentSheet() override { return 1; }
    int32_t SelectedPathId() override { return -1; }
    bool CanUndo() override { return false; }
    void Undo() override {}
    void DeleteBoxRows() override {}
    void ReloadWorkbook() override {}
    int AddToPathCounter(BOX &, int) override { return -1; }
    void ClearPathCounters() override {}
    bool HasTerminationCondition() override { return false; }
    bool TerminationConditionHolds() override { return false; }
    void ShowNewPaths() override {}
    int TerminationConditionState(std::string &) override { return 0; }
    void LogToHistory(int, int, bool) override {}
    void RecalculateTotals(bool) override {}
};

} // namespace kvtest
