// The controller of the "Analysis" sheet: one row per saved path from row
// 4 (id, in-sync state, name, description, then the path's total of every
// data field from column E), kept in step with the diagram's path list.
#pragma once
#include "sheet_controller.h"
#include <cstdint>
#include <string>
#include <vector>

class PATH_RECORD;

class ANALYSIS_SHEET_CTRL : public SHEET_CONTROLLER {
public:
    static constexpr int FIRST_PATH_ROW = 4;

    ANALYSIS_SHEET_CTRL() : SHEET_CONTROLLER(3, MENU_ANALYSIS) {}

    void UpdateClipboardCommand(CmdUI *cmdUI) override;
    void UpdateClearCommand(CmdUI *cmdUI) override;
    bool CanEditCell(int row, int col) override;
    void SelectionChanged() override;
    void SetupHeaders() override;
    void ApplyPreferences() override;

    // The path a row names: -1 for rows 1 and -1 and for an A cell that is
    // empty after trimming blanks.
    int32_t PathIdOfRow(int row);
    // The path of a one-row selection below row 1, else -1.
    int32_t SelectedPathId();
    // Column 5 + i shows field i of the Data sheet, formatted as its row-2
    // cell; the columns after the last field go.
    void RebuildFieldColumns(const std::vector<std::string> &formats);
    // Paths no row names are deleted from the path list.
    void SyncWithPathList();
    // A row for the path after the last used one (row 4 at least), with
    // its totals in the given number formats; the name and description
    // default to the path's label and description. Returns the row.
    int AppendPathRow(const PATH_RECORD &record, const std::vector<double> &totals,
                      const std::vector<std::string> &formats, const std::string &name = {},
                      const std::string &description = {});
    // Every saved path that no row names gets one, with its totals from the
    // Path sheet.
    void ListMissingPaths();

    int outOfSyncListed = 0;
    int identifying = 0;

private:
    // The selection lies in the name and description cells of path rows.
    bool InEditableArea() const;
};
