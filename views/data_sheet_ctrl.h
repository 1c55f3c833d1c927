// The controller of the "Data" sheet: the box rows and field columns. Rows
// 1 to 4 and columns A and B are the view's own; a user edits the field
// values of the box rows, the initial values, thresholds and the
// termination condition in C3.
#pragma once
#include "sheet_controller.h"
#include <string>
#include <vector>

class BOX;

class DATA_SHEET_CTRL : public SHEET_CONTROLLER {
public:
    DATA_SHEET_CTRL() : SHEET_CONTROLLER(1, MENU_DATA_HEADERS) {}

    void UpdateClipboardCommand(CmdUI *cmdUI) override;
    void UpdateClearCommand(CmdUI *cmdUI) override;
    int GetMenuId() override;
    bool CanEditCell(int row, int col) override;
    void SelectionChanged() override;
    void ShowRow(int row) override;
    void SetupHeaders() override;
    void ToBoxReferences() override;
    void ClearBoxTexts() override;
    void RowsForAnalysis() override;
    void RowsToBoxes() override;
    void ApplyPreferences() override;

    // The number formats of C2 .. (fields + 3)2, in column order.
    std::vector<std::string> RowTwoFormats();
    // After a paste, clear or edit: with saved paths, the boxes of the
    // selected rows are marked changed for the totals.
    void MarkSelectedBoxes();

    // Column C's text of a box row.
    static std::string RowText(const BOX &box);

private:
    // The selection starts right of column C below row 1.
    bool InFieldCells() const;
};
