// The controller of the "Path" sheet: one path at a time as visit counters
// in column A beside the box rows of the "Data" sheet, each field cell the
// Data value times the counter, and row 2 the path's totals (SUM of each
// field column).
#pragma once
#include "sheet_controller.h"
#include <vector>

class PATH_SHEET_CTRL : public SHEET_CONTROLLER {
public:
    PATH_SHEET_CTRL() : SHEET_CONTROLLER(2, MENU_PATH) {}

    void UpdateClipboardCommand(CmdUI *cmdUI) override;
    void UpdateClearCommand(CmdUI *cmdUI) override;
    bool CanEditCell(int, int) override { return false; }
    void SelectionChanged() override;
    void ShowRow(int row) override;
    void SetupHeaders() override;

    // Rows 5.. get counter 0 and are hidden.
    void ClearCounters();
    // The counter of row raised by delta, at least 0; a row at 0 is
    // hidden. Returns the new counter.
    int AddToCounter(int row, int delta);
    // The counter set to n (1 for 0); the row is shown.
    void SetCounter(int row, int n);
    // The saved path's boxes counted (only the counters cleared for an id
    // that names no path).
    void ShowPath(int32_t id);
    // The walk's steps counted afresh.
    void RedrawFromWalk();
    void StartNewPath();
    // The references, formulas and totals for box rows startRow..endRow,
    // each cell in the number format of its column's row-2 cell on the Data
    // sheet (formats from column C on).
    void Rebuild(int startRow, int endRow, const std::vector<std::string> &formats);
    // The totals of every field (row 2) and their number formats.
    void CurrentTotals(std::vector<double> &totals, std::vector<std::string> &formats);

private:
    int LastRow() const;
};
