// The worksheet view of a diagram document: a form view holding one
// spreadsheet control whose workbook of five sheets ("Data", "Path",
// "Analysis", "History", "Work") is the document's worksheet data. It sits
// above the outline in the document window, with no height in diagram mode.
// The "Data" sheet keeps one row per box from row 5 (column A: the box's
// reference at run time, its outline-line index in analysis mode, its box
// number in the stored block) and the data fields as the headers of row 1
// from column D on.
//
// Sources: main_ss_view.cpp (creation, links, sheets, the message map),
// main_ss_view_events.cpp (the control's events), main_ss_view_rows.cpp
// (box rows, column-A conversions, the workbook block),
// main_ss_view_fields.cpp (data fields, their commands, the undo bracket),
// main_ss_view_reports.cpp (printed reports, the Excel and HTML exports),
// main_ss_view_analysis.cpp (entering and leaving analysis mode, the Path
// sheet and Analysis columns rebuild), main_ss_view_commands.cpp (the
// worksheet commands), main_ss_view_objects.cpp (charts and data templates).
#pragma once
#include "outside/workbook/ui/book_events.h"
#include "outside/workbook/wb_types.h"
#include "condition_item.h"
#include "platform/ui/form_view.h"
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BOX;
class CmdUI;
struct CmdHandlerInfo;
class BookControl;
class CF1Book;
class DIAGRAM_MODEL;
class IDENTIFY_REQUEST;
class OUTLINE_ITEM;
class VANTO_DOC;
class SHEET_CONTROLLER;
class DATA_SHEET_CTRL;
class PATH_SHEET_CTRL;
class ANALYSIS_SHEET_CTRL;

// The layout of the "Data" sheet.
constexpr int DATA_HEADER_ROW = 1, DATA_INITIAL_ROW = 2, DATA_CONDITION_ROW = 3, DATA_SHOWN_ROW = 4;
constexpr int FIRST_BOX_ROW = 5;
constexpr int FIRST_FIELD_COL = 4;
constexpr int LAST_FIELD_COL = 256;
constexpr int MAX_DATA_FIELDS = LAST_FIELD_COL - FIRST_FIELD_COL + 1; // 253
constexpr int SHEET_COUNT = 5;

class MAIN_SS_VIEW : public FormView, public BookEventSink {
    KV_DECLARE_DYNCREATE(MAIN_SS_VIEW)
public:
    static constexpr int VIEW_KIND = 2; // VIEW_KIND_SHEET
    static constexpr unsigned TEMPLATE_ID = 139;
    static constexpr int CONTROL_ID = 400;

    MAIN_SS_VIEW();
    ~MAIN_SS_VIEW() override;

    void OnInitialUpdate() override;
    void OnBookEvent(BookControl &control, BookEvent &event) override;

    BookControl *GetControl() const;
    CF1Book *Book() const; // null without the control window
    VANTO_DOC *GetDoc() const;
    DIAGRAM_MODEL *GetModel() const;

    // ---- sheets and controllers
    // Makes sheet n (1..5) current with its controller; nothing when it is.
    void SelectSheet(int n);
    int GetCurrentSheet() const { return currentSheet; }
    SHEET_CONTROLLER &Controller(int sheet) const;
    SHEET_CONTROLLER &CurrentController() const { return Controller(currentSheet); }
    DATA_SHEET_CTRL &DataController() const;
    PATH_SHEET_CTRL &PathController() const;
    ANALYSIS_SHEET_CTRL &AnalysisController() const;

    // ---- data fields (main_ss_view_fields.cpp)
    int CountDataFields();
    int DataFieldCount() const { return fieldCount; }
    bool FieldShownInAnalysis(int index) const;
    // The row-1 text of field index (0-based); false when there is none.
    bool GetDataFieldName(int index, std::string &name);
    // The column of the field named so on the current sheet, or 0.
    int FindDataField(const std::string &name);
    void UpdateDataColumns();
    // The box's value of field index as the control formats it.
    bool GetBoxFieldText(const BOX &box, int index, std::string &text);
    // One value into column col of every box row.
    void FillFieldColumn(int col, const std::string &value);
    // The initial value of the field in column col (row 2) into every box row.
    void ApplyInitialValue(int col);
    void DeleteAllDataFields();
    // The undo bracket of workbook changes.
    void MarkChanged();
    void UndoChange();
    void AcceptChange();
    void AcceptAllChanges();
    // What else the last saved state's undo puts back (the boxes' shown
    // items after a data-field edit): run after the workbook is restored.
    void AlsoOnUndo(std::function<void()> action);
    int UndoDepth() const { return undoDepth; }
    bool CanUndoChange() const;
    bool IsEditing() const { return editing != 0; }

    // ---- box rows (main_ss_view_rows.cpp)
    int AddBoxRow(BOX *box);
    void DropBoxRow(BOX &box);
    void OnCompactBoxRows();
    void DeleteBoxRows();
    void SetRowsInUse();
    void BoxRefsToNumbers();
    void BoxNumbersToRefs();
    void AnalysisRowsToNumbers();
    void AnalysisRowsFromItems();
    int32_t SaveWorkbookToMemory();
    // The save order's steps before and after the document's write.
    void PrepareWrite(bool analysis);
    void FinishWrite(bool analysis);
    // Loads the model's block into the control (frees it); false when the
    // control refuses it, leaving the workbook as it was.
    bool LoadWorkbookBlock();
    // Takes the model's block again after an undo snapshot replaced the
    // diagram, and gives every box its row.
    void ReloadWorkbook();
    // Rows for boxes that have none (all boxes, unless each has one).
    void AppendMissingBoxRows();
    // Column A of a row as an integer; -1 for anything but a whole number.
    // Walks over many rows pass the book they took once: finding the
    // control window on every row cost more than the rows.
    int ColumnAValue(int row) const;
    static int ColumnAValue(CF1Book &book, int row);
    // Column A holds the number -1: the row's box is gone.
    static bool IsGoneRow(CF1Book &book, int row);
    // The live boxes by their run-time reference (their box id).
    std::unordered_map<int, BOX *> BoxesByReference() const;
    // The outline's lines by index, for column A in analysis mode.
    std::vector<OUTLINE_ITEM *> OutlineLines() const;
    // The box of the outline line at index, or null.
    static BOX *BoxOfLine(const std::vector<OUTLINE_ITEM *> &lines, int index);

    // ---- analysis mode (main_ss_view_analysis.cpp)
    LRESULT OnEnterAnalysis(WPARAM = 0, LPARAM = 0);
    LRESULT OnPrepareAnalysis(WPARAM = 0, LPARAM = 0);
    LRESULT OnLeaveAnalysis(WPARAM = 0, LPARAM = 0);
    LRESULT OnEndAnalysis(WPARAM = 0, LPARAM = 0);
    LRESULT OnShowRow(WPARAM wParam, LPARAM = 0);
    LRESULT OnSheetSelectionChanged(WPARAM = 0, LPARAM = 0);
    void RebuildPathAndAnalysis();
    int AddToPathCounter(BOX &box, int delta);
    void ClearPathCounters();
    bool HasTerminationCondition();
    bool TerminationConditionHolds();
    void ShowNewPaths();
    // As ShowNewPaths; the row of path id gets the name and description
    // before the new rows are logged to the History.
    void ShowNewPathNamed(int32_t id, const std::string &name, const std::string &description);
    // The Analysis sheet's In Sync column shows the saved paths' sync
    // states as they now are; the current sheet stays.
    void RefreshInSync();

    // ---- paths, totals and the History log (main_ss_view_paths.cpp)
    // Copies row firstRow of the Analysis sheet (-1: the selection's first
    // row, or 1) to the end of the History sheet, after the title of the
    // kind (HISTORY_TITLE_*); nothing once the History holds 65535 rows.
    // The current sheet stays.
    void LogToHistory(int firstRow, int titleKind, bool edited = false);
    static std::string HistoryTitle(int titleKind, bool edited);
    // The Analysis sheet's totals of the paths in sync (all: every path)
    // computed again from the box values; the boxes' changed marks go.
    void RecalculateTotals(bool all);
    // Recalculate Totals (33079) and Condition for Termination (33026).
    void OnRecalculateTotals();
    void OnTerminationCondition();
    void OnUpdateRecalculateTotals(CmdUI *cmdUI);
    void OnUpdateTermination(CmdUI *cmdUI);
    // Delete Path (33312): the selected path rows of the Analysis sheet go.
    // Append Path (33313): a walk goes on with the boxes of the path of the
    // one selected row.
    void OnDeletePath();
    void OnAppendPath();
    // The History entry of a saved edit: title, header row and the path's
    // row, its totals computed again first.
    void LogEditedPath(int32_t id);
    // Save Path As New (33311): the document's while a path is walked,
    // else the selected path row's copy (SaveSelectedPathAsNew).
    void OnSavePathAsNew();
    void OnUpdateSavePathAsNew(CmdUI *cmdUI);
    void SaveSelectedPathAsNew();
    // A path just saved becomes the selected one, its row selected on the
    // Analysis sheet (the old sheet stays current).
    void SelectSavedPath(int32_t id);
    void OnUpdateDeletePath(CmdUI *cmdUI);
    void OnUpdateAppendPath(CmdUI *cmdUI);
    // The termination condition's dialog lives with the dialogs, which set
    // it here; it answers whether the user pressed OK.
    using TerminationEditor = bool (*)(MAIN_SS_VIEW &view);
    static void SetTerminationEditor(TerminationEditor editor);
    // 0 the condition does not hold, 1 it holds, -1 its formula gives an
    // error value (error text in *error when asked).
    int TerminationConditionState(std::string *error = nullptr);

    // ---- data queries (main_ss_view_queries.cpp)
    // 1 when a query may be placed at the active cell: any cell of "Work",
    // a box row's data-field cell of "Data".
    int CanRunQuery();
    // Runs the query into the current sheet at the active cell, or at the
    // first cell of range when it is given; 1 with the filled range in
    // range ("Work!$A$1:$C$9"), 0 after telling the user why not.
    int RunQuery(const std::string &connect, const std::string &sql, std::string &range);
    // The cells the range text names, the selection left as it was.
    int ParseRange(const std::string &range, int &r1, int &c1, int &r2, int &c2);
    // The query at index of the document's list run again where its range
    // name now points; 1 on success.
    int RefreshQuery(int index);
    // QUERY_NAMES_READ: each query's range from its defined name;
    // QUERY_NAMES_DEFINE: each name defined from the range;
    // QUERY_NAMES_DELETE: each name deleted.
    void SyncQueryNames(int mode);

    // ---- commands (main_ss_view_commands.cpp)
    // The data-field editing that WMU_EDIT_DATA_FIELDS asks for (wParam:
    // 0 edit all, 1 insert, 2 properties, 3 delete; lParam: the field
    // index) lives with its dialogs, which set it here; without one the
    // message does nothing.
    using DataFieldEditor = LRESULT (*)(MAIN_SS_VIEW &view, WPARAM mode, LPARAM index);
    static void SetDataFieldEditor(DataFieldEditor editor);
    // Insert, Properties and Delete Data Field (33315 to 33317) on the
    // selection's first column, and Data Fields (33306).
    void OnDataFieldCommand(UINT id);
    void OnUpdateDataFieldCommand(CmdUI *cmdUI);

    // ---- reports and exports (main_ss_view_reports.cpp)
    // Print Workbook (kind 2) and Print Notes (kind 3) through a hidden
    // report grid; in analysis mode kind 2 prints the workbook itself.
    LRESULT OnPrintWorkbook(WPARAM kind, LPARAM = 0);
    // lParam: the path (const char *); answers 1 when the file was written.
    LRESULT OnExportXls(WPARAM, LPARAM lParam);
    // The boxes' notes and data fields as an Excel workbook; the reason in
    // error when it fails.
    bool ExportXls(const std::string &path, std::string &error);
    // The Data, Analysis and Work sheets that options chooses as HTML pages
    // named after the page path, in the folder; each page's file name, in
    // double quotes, goes into options. False with the reason when a write fails.
    bool WriteHtmlPages(const std::string &pagePath, const std::string &folder, struct HTML_OPTIONS &options,
                        std::string &error);

    // Freeze Panes: frozen rows and columns from the selection's first
    // cell and the top-left visible cell, or none when some are frozen.
    void ToggleFreezePanes();
    bool PanesFrozen() const;

    // Sheet events act only while set; cleared around programmatic rebuilds.
    int notify = 0;
    int editing = 0;          // an allowed in-cell edit is on
    int formulaModified = 0;  // the user edited the termination condition by hand
    std::string lastSelection;
    // The Analysis sheet's selection.
    int selectedPathRow = -1;
    int32_t selectedPathId = -1;
    int32_t selectedPathType = -1;
    bool selectedInSync = false;
    bool redrawFromWalk = false; // the Path sheet is to be redrawn from the walk
    // The Condition for Termination window's rows, from its first opening.
    std::vector<CONDITION_ITEM> conditionItems;

protected:
    int OnCreate(CREATESTRUCT *cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnGetViewKind(WPARAM, LPARAM lParam);
    LRESULT OnCompactMessage(WPARAM, LPARAM);
    LRESULT OnDeleteBoxRowsMessage(WPARAM, LPARAM);
    LRESULT OnEditDataFields(WPARAM mode, LPARAM index);
    // Cut, Copy, Paste, Paste Special, Clear, Insert, Delete, Fill, Format
    // Cells, Sort, the Excel copy, the designer, Print and Preview.
    void OnEditCommand(UINT id);
    // The analysis menu's Paste Special, as the sheet menus' (33319).
    void OnMenuPasteSpecial();
    // Insert > Page Break: a manual page break at the active cell, which
    // the printing of the sheet honours.
    void OnPageBreak();
    void OnUpdateClipboard(CmdUI *cmdUI);
    void OnUpdateClear(CmdUI *cmdUI);
    void OnUpdateListSheetsOnly(CmdUI *cmdUI);
    void OnUpdateAlways(CmdUI *cmdUI);
    // The analysis menu's worksheet commands.
    void OnSheetCommand(UINT id);
    void OnZoomCommand(UINT id);
    void OnUpdateZoom(CmdUI *cmdUI);
    void OnUpdateFormulaBar(CmdUI *cmdUI);
    void OnUpdateFreezePanes(CmdUI *cmdUI);
    void OnDeletePathRows(UINT id);
    void OnUpdateDeletePathRows(CmdUI *cmdUI);
    // Chart (33025) and Load Data Template (33036), main_ss_view_objects.cpp.
    void OnChart();
    void OnUpdateChart(CmdUI *cmdUI);
    void OnLoadDataTemplate();
    void OnUpdateLoadDataTemplate(CmdUI *cmdUI);
    // Saved paths (main_ss_view_paths.cpp): Sort, Identify Paths, Path
    // Statistics.
    void OnUpdateSort(CmdUI *cmdUI);
    void OnIdentifyPaths();
    void OnUpdateIdentifyPaths(CmdUI *cmdUI);
    void OnPathStatistics();
    void OnUpdatePathStatistics(CmdUI *cmdUI);
    KV_DECLARE_MESSAGE_MAP()

public:
    // Sort on the Analysis sheet: the path rows of a selection from row 4
    // spanning rows; on the History and Work sheets: the control's dialog.
    bool CanSortSelection() const;
    void SortCommand(BookControl &control);
    // The critical, optimal, most likely and normalized paths the request
    // asks for, found among its path types (the Analysis sheet current).
    void IdentifyPaths(IDENTIFY_REQUEST &request);
    // The request's History entry below the History sheet's last row.
    void WriteIdentifyResults(const IDENTIFY_REQUEST &request, std::time_t when);
    std::string AnalysisPathName(int32_t id);
    // Columns C and D of the path's Analysis row.
    void NamePathRow(int32_t id, const std::string &name, const std::string &description);

    // Where Chart places its chart for a selection (cell units x1, y1, x2,
    // y2): over the selected cells on the Data and Path sheets, else 4
    // columns by 10 rows from the selection's last cell.
    static std::array<double, 4> ChartPlace(int sheet, const CellRange &selection);

    // The data-template picker lives with the dialogs, which set it here.
    using DataTemplatePicker = void (*)(MAIN_SS_VIEW &view);
    static void SetDataTemplatePicker(DataTemplatePicker picker);
    // Adds the fields of the template book's first sheet (columns 4 on, row
    // 1 the names, row 2 the initial values and formats) to the Data sheet,
    // after the existing fields or in their place.
    void LoadDataTemplate(CF1Book &source, int count, bool replace);

private:
    void HighlightIdentified(const IDENTIFY_REQUEST &request);

private:
    int RunConnectedQuery(CF1Book &book, const std::string &sql, std::string &range);
    class Link;
    void CreateControllers();
    void InitialiseNewWorkbook();
    void InitialiseReadWorkbook();
    void InitialiseSheets();
    void NameSheets();
    // A document of another code page shows its cells in the font the
    // settings name for it.
    void FixCodePageFont();
    void RegisterLinks();
    void UnregisterLinks();
    void HandleBookEvent(BookControl &control, BookEvent &event);
    void OnControlSelectionChange(BookControl &control);
    void OnControlEndEdit(BookEvent &event);
    void OnControlRightClick();
    void OnControlDoubleClick(BookEvent &event);
    bool RunCellCommand(UINT id, CF1Book &book, const CellRange &range);
    bool RunDialogCommand(UINT id, BookControl &control);
    void SaveAsExcel();
    void SaveWorkbookAs();
    void ToggleFormulaBar();

    std::unique_ptr<Link> link;
    std::array<std::unique_ptr<SHEET_CONTROLLER>, SHEET_COUNT> controllers;
    int currentSheet = 1;
    int fieldCount = 0;
    std::vector<uint8_t> fieldShown; // per field: 1 when shown in analysis
    int undoDepth = 0;
    std::vector<std::function<void()>> undoActions; // one per saved state
    int sheetBeforeWrite = 1; // the sheet made current again after a write in analysis mode
    bool initialised = false;
};
