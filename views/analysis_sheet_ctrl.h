// The controller of the "Analysis" sheet: one row per saved path from row
// 4 (id, in-sync state, name, description, then the path's total of every
// data field from column E), kept in step with the diagram's path list.
#pragma once
#include "sheet_controller.h"
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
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
    // Paths whose rows were deleted go from the path list; paths never
    // listed (new since the sheet was last synchronised) get their rows.
    void SyncWithPathList();
    // A row for the path after the last used one (row 4 at least), with
    // its totals in the given number formats; the name and description
    // default to the path's label and description. Returns the row.
    int AppendPathRow(const PATH_RECORD &record, const std::vector<double> &totals,
                      const std::vector<std::string> &formats, const std::string &name = {},
                      const std::string &description = {});
    // Every saved path that no row names and that was never listed gets
    // one, with its totals from the Path sheet. Answers the rows made.
    std::vector<int> ListMissingPaths();
    // The totals of the rows of paths in sync (all: of every path)
    // computed again from the Data sheet's values.
    // only: that path's row alone (-1: every path the first argument takes).
    void RewriteTotals(bool all, int32_t only = -1);
    // Rows naming a path the list no longer holds go.
    void DropRowsOfMissingPaths();

    // The row naming the path: -1 with fewer than 4 rows, 1 when none does.
    int RowOfPathId(int32_t id);
    // Selects A of the path's row, or A1.
    void SelectPathId(int32_t id);
    // Column B and the fill of column A show each listed path's sync
    // state; out-of-sync paths are marked red.
    void RefreshInSync();
    // The rows of the first selected range, when one of them names a path;
    // the paths go at the next synchronisation.
    void DeleteSelectedRows();
    // 33069 all path rows, 33070 analysis, 33071 manual, 33072 simulation
    // (by path type), 33073 the out-of-sync ones (outside an
    // identification their paths go from the list at once).
    void DeletePathRows(unsigned command);
    void Print() override;
    void PrintPreview() override;
    // Critical (highest totals first) or optimal (lowest first) paths by
    // the Analysis columns of the given field indexes, among the paths in
    // sync whose type is included (by PATH_TYPE): the winner's id (or -1)
    // and the names of the winner and of every following path with equal
    // values in all criteria. The sheet is left as it was.
    int32_t FindExtremePaths(const std::vector<int> &fields, bool critical, const bool included[3],
                             std::vector<std::string> &names);

    int outOfSyncListed = 0;
    int identifying = 0;

private:
    // Deletes the path rows whose path id the test picks; returns those ids.
    std::vector<int32_t> DeleteRowsWhere(const std::function<bool(int32_t)> &goes);
    // The path's total of every data field, from the Data sheet (current).
    std::vector<double> PathTotals(const PATH_RECORD &record);
    // The paths that have had a row on this sheet: a path without a row
    // among them was deleted by the user, any other is new.
    std::unordered_set<int32_t> listedIds;
    // The selection lies in the name and description cells of path rows.
    bool InEditableArea() const;
};
