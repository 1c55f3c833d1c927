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
class CF1Book;
struct HTML_OPTIONS;

// The modes of WorksheetLink::SyncQueryNames.
constexpr int QUERY_NAMES_READ = 1, QUERY_NAMES_DEFINE = 2, QUERY_NAMES_DELETE = 3;

// The titles of the History log.
constexpr int HISTORY_TITLE_NONE = -1, HISTORY_TITLE_ANALYSIS = 0, HISTORY_TITLE_MANUAL = 1,
              HISTORY_TITLE_SIMULATION = 2;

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
    // The condition's state: 0 it does not hold, 1 it holds, -1 its formula
    // gives an error no total can mend (its text in error).
    virtual int TerminationConditionState(std::string &error) = 0;
    // The History sheet: a title of the kind (-1 none, 0 analysis run, 1
    // manual path, 2 simulation run) and row firstRow of the Analysis sheet
    // (-1: its selection's first row).
    virtual void LogToHistory(int firstRow, int titleKind, bool edited) = 0;
    // The Analysis sheet's totals of the paths in sync (all: every path).
    virtual void RecalculateTotals(bool all) = 0;
    // The data queries (see MAIN_SS_VIEW): whether one may be placed at the
    // active cell, running one into the current sheet, running the listed
    // query at index again, keeping the ranges and the workbook's names in
    // step, and defining one name.
    virtual int CanRunQuery() { return 0; }
    virtual int RunQuery(const std::string &connect, const std::string &sql, std::string &range)
    {
        (void)connect, (void)sql, (void)range;
        return 0;
    }
    virtual int RefreshQuery(int index)
    {
        (void)index;
        return 0;
    }
    virtual void SyncQueryNames(int mode) { (void)mode; }
    virtual void DefineName(const std::string &name, const std::string &reference) { (void)name, (void)reference; }
    // Makes sheet n (1..5) current.
    virtual void SelectSheet(int n) { (void)n; }
    // The Analysis row of a listed path gets the name and description the
    // user gave it.
    virtual void NamePath(int32_t id, const std::string &name, const std::string &description)
    {
        (void)id, (void)name, (void)description;
    }
    // The count of data fields of the "Data" sheet.
    virtual int DataFieldCount() { return 0; }
    // The workbook with its "Data" sheet made current, for an import that
    // writes data-field names, views and values into it; null without one.
    virtual CF1Book *DataWorkbook() { return nullptr; }
    // The data fields are counted again from the "Data" sheet's names.
    virtual void UpdateDataColumns() {}
    // The chosen sheets as web pages in the folder, named after the page
    // path; their links stored in the options. False with the error text
    // when one could not be written.
    virtual bool WriteHtmlPages(const std::string &pagePath, const std::string &folder, HTML_OPTIONS &options,
                                std::string &error)
    {
        (void)pagePath, (void)folder, (void)options, (void)error;
        return false;
    }
    // As ShowNewPaths, the row of path id (-1 none) named before any row
    // goes to the History.
    virtual void ShowNewPathNamed(int32_t id, const std::string &name, const std::string &description)
    {
        ShowNewPaths();
        NamePath(id, name, description);
    }
    // An edited path was saved: the History gets "Path Edited Manually",
    // the header row and the path's row with its totals as they now are.
    virtual void LogEditedPath(int32_t id)
    {
        (void)id;
        LogToHistory(1, HISTORY_TITLE_MANUAL, true);
        LogToHistory(-1, HISTORY_TITLE_NONE, false);
    }
    // The saved path becomes the selected one (its Analysis row selected).
    virtual void SelectSavedPath(int32_t id) { (void)id; }
    // Save Path As New without a walk: the path of the selected Analysis
    // row copied under the name and description the user gives.
    virtual void SaveSelectedPathAsNew() {}
    // Whether a cell of the workbook changed since analysis mode began or
    // the document was last written.
    virtual bool SheetsChanged() { return false; }
    // The In Sync column shows each listed path's sync state as it now is.
    virtual void RefreshInSync() {}
};
