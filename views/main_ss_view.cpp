// The worksheet view: creation, the links to the diagram and document,
// sheets and controllers, the control's events.
#include "main_ss_view.h"
#include "analysis_sheet_ctrl.h"
#include "data_sheet_ctrl.h"
#include "history_sheet_ctrl.h"
#include "path_sheet_ctrl.h"
#include "worksheet_command_ids.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "document/worksheet_link.h"
#include "model/box.h"
#include "model/path_record.h"
#include "model/sheet_link.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include "settings/app_settings.h"
#include <algorithm>
#include <filesystem>

// Lets the framework create the view from its class at run time, which is why the constructor
// takes no arguments.
KV_IMPLEMENT_DYNCREATE(MAIN_SS_VIEW, FormView)

// What the diagram and the document ask of the view.
class MAIN_SS_VIEW::Link : public SheetLink, public WorksheetLink {
public:
    // Keeps a reference only, so the link must not outlive its view. The view owns it and takes it
    // out of the document in UnregisterLinks.
    explicit Link(MAIN_SS_VIEW &owner) : view(owner) {}

    bool GetDataFieldName(int field, std::string &name) override { return view.GetDataFieldName(field, name); }
    bool GetDataFieldValue(int field, const BOX &box, std::string &value) override
    {
        // The view's method takes the box before the field, the reverse of the interface.
        return view.GetBoxFieldText(box, field, value);
    }
    int AddBoxRow(BOX &box) override { return view.AddBoxRow(&box); }
    void DropBoxRow(BOX &box) override { view.DropBoxRow(box); }
    int32_t SaveWorkbookToMemory() override { return view.SaveWorkbookToMemory(); }

    void PrepareWrite(bool analysis) override { view.PrepareWrite(analysis); }
    void FinishWrite(bool analysis) override { view.FinishWrite(analysis); }
    int GetCurrentSheet() override { return view.GetCurrentSheet(); }
    int32_t SelectedPathId() override { return view.selectedPathId; }
    bool CanUndo() override { return view.CanUndoChange(); }
    void Undo() override { view.UndoChange(); }
    void DeleteBoxRows() override { view.DeleteBoxRows(); }
    void ReloadWorkbook() override { view.ReloadWorkbook(); }
    int AddToPathCounter(BOX &box, int delta) override { return view.AddToPathCounter(box, delta); }
    void ClearPathCounters() override { view.ClearPathCounters(); }
    bool HasTerminationCondition() override { return view.HasTerminationCondition(); }
    bool TerminationConditionHolds() override { return view.TerminationConditionHolds(); }
    void ShowNewPaths() override { view.ShowNewPaths(); }
    int TerminationConditionState(std::string &error) override { return view.TerminationConditionState(&error); }
    void LogToHistory(int firstRow, int titleKind, bool edited) override
    {
        view.LogToHistory(firstRow, titleKind, edited);
    }
    void RecalculateTotals(bool all) override { view.RecalculateTotals(all); }
    int CanRunQuery() override { return view.CanRunQuery(); }
    int RunQuery(const std::string &connect, const std::string &sql, std::string &range) override
    {
        return view.RunQuery(connect, sql, range);
    }
    int RefreshQuery(int index) override { return view.RefreshQuery(index); }
    void SyncQueryNames(int mode) override { view.SyncQueryNames(mode); }
    void DefineName(const std::string &name, const std::string &reference) override
    {
        // Without a control there is no workbook, and the name is silently not defined.
        if (CF1Book *book = view.Book()) {
            try {
                book->SetDefinedName(name, reference);
            } catch (const WorkbookError &) {
                // The record keeps its range; the next use reads an empty one.
            }
        }
    }
    void SelectSheet(int n) override { view.SelectSheet(n); }
    void NamePath(int32_t id, const std::string &name, const std::string &description) override
    {
        view.NamePathRow(id, name, description);
    }
    int DataFieldCount() override { return view.CountDataFields(); }
    CF1Book *DataWorkbook() override
    {
        // The caller gets the workbook with the Data sheet current, so the sheet shown before is
        // not kept. The result is null while the control does not exist.
        view.SelectSheet(1);
        return view.Book();
    }
    void UpdateDataColumns() override { view.UpdateDataColumns(); }
    bool WriteHtmlPages(const std::string &pagePath, const std::string &folder, HTML_OPTIONS &options,
                        std::string &error) override
    {
        return view.WriteHtmlPages(pagePath, folder, options, error);
    }
    void ShowNewPathNamed(int32_t id, const std::string &name, const std::string &description) override
    {
        view.ShowNewPathNamed(id, name, description);
    }
    void LogEditedPath(int32_t id) override { view.LogEditedPath(id); }
    void SelectSavedPath(int32_t id) override { view.SelectSavedPath(id); }
    void SaveSelectedPathAsNew() override { view.SaveSelectedPathAsNew(); }
    // Reads the workbook's own changed flag, which InitialiseSheets clears at the end of the
    // setup.
    bool SheetsChanged() override { return view.Book() && view.Book()->Changed(); }
    void RefreshInSync() override { view.RefreshInSync(); }

private:
    MAIN_SS_VIEW &view;
};

// A range entry sends a run of consecutive command ids to one handler, which is told the id. The
// order inside a run can matter too: OnUpdateDeletePathRows works out the path type from an id's
// distance to ID_WS_DELETE_ALL_PATHS, so renumbering those commands would enable them for the
// wrong paths.
KV_BEGIN_MESSAGE_MAP(MAIN_SS_VIEW, FormView)
    MapWm<WM_CREATE>(&MAIN_SS_VIEW::OnCreate),
    MapWm<WM_DESTROY>(&MAIN_SS_VIEW::OnDestroy),
    MapWm<WM_SIZE>(&MAIN_SS_VIEW::OnSize),
    MapMessage(WMU_GET_VIEW_KIND, &MAIN_SS_VIEW::OnGetViewKind),
    MapMessage(WMU_COMPACT_BOX_ROWS, &MAIN_SS_VIEW::OnCompactMessage),
    MapMessage(WMU_DELETE_BOX_ROWS, &MAIN_SS_VIEW::OnDeleteBoxRowsMessage),
    MapMessage(WMU_SHEET_ENTER_ANALYSIS, &MAIN_SS_VIEW::OnEnterAnalysis),
    MapMessage(WMU_SHEET_PREPARE_ANALYSIS, &MAIN_SS_VIEW::OnPrepareAnalysis),
    MapMessage(WMU_SHEET_LEAVE_ANALYSIS, &MAIN_SS_VIEW::OnLeaveAnalysis),
    MapMessage(WMU_SHEET_END_ANALYSIS, &MAIN_SS_VIEW::OnEndAnalysis),
    MapMessage(WMU_SHEET_SHOW_ROW, &MAIN_SS_VIEW::OnShowRow),
    MapMessage(WMU_SHEET_SELECTION_CHANGED, &MAIN_SS_VIEW::OnSheetSelectionChanged),
    MapMessage(WMU_EDIT_DATA_FIELDS, &MAIN_SS_VIEW::OnEditDataFields),
    MapMessage(WMU_PRINT_WORKBOOK, &MAIN_SS_VIEW::OnPrintWorkbook),
    MapMessage(WMU_EXPORT_XLS, &MAIN_SS_VIEW::OnExportXls),
    MapCommandRange(ID_WS_INSERT_FIELD, ID_WS_DELETE_FIELD, &MAIN_SS_VIEW::OnDataFieldCommand),
    MapUpdateRange(ID_WS_INSERT_FIELD, ID_WS_DELETE_FIELD, &MAIN_SS_VIEW::OnUpdateDataFieldCommand),
    MapCommandRange(ID_WS_DATA_FIELDS, ID_WS_DATA_FIELDS, &MAIN_SS_VIEW::OnDataFieldCommand),
    // Clipboard and clearing, by the current sheet's rules.
    MapCommandRange(ID_SHEET_PASTE, ID_SHEET_PASTE, &MAIN_SS_VIEW::OnEditCommand),
    MapCommandRange(ID_SHEET_COPY, ID_SHEET_CUT, &MAIN_SS_VIEW::OnEditCommand),
    MapCommandRange(ID_WS_CUT, ID_WS_PASTE, &MAIN_SS_VIEW::OnEditCommand),
    MapUpdate(ID_SHEET_PASTE, &MAIN_SS_VIEW::OnUpdateClipboard),
    MapUpdateRange(ID_SHEET_COPY, ID_SHEET_CUT, &MAIN_SS_VIEW::OnUpdateClipboard),
    MapUpdateRange(ID_WS_CUT, ID_WS_PASTE, &MAIN_SS_VIEW::OnUpdateClipboard),
    MapCommandRange(ID_SHEET_CLEAR_ALL, ID_SHEET_CLEAR_CONTENTS, &MAIN_SS_VIEW::OnEditCommand),
    MapUpdateRange(ID_SHEET_CLEAR_ALL, ID_SHEET_CLEAR_CONTENTS, &MAIN_SS_VIEW::OnUpdateClear),
    MapCommandRange(ID_WS_PASTE_SPECIAL, ID_WS_DELETE_CELLS, &MAIN_SS_VIEW::OnEditCommand),
    MapUpdateRange(ID_WS_PASTE_SPECIAL, ID_WS_PASTE_SPECIAL, &MAIN_SS_VIEW::OnUpdateAlways),
    MapUpdateRange(ID_WS_INSERT_COLUMNS, ID_WS_INSERT_ROWS, &MAIN_SS_VIEW::OnUpdateListSheetsOnly),
    MapUpdateRange(ID_WS_DELETE_COLUMNS, ID_WS_DELETE_ROWS, &MAIN_SS_VIEW::OnUpdateAlways),
    MapUpdate(ID_WS_INSERT_CELLS, &MAIN_SS_VIEW::OnUpdateListSheetsOnly),
    MapUpdate(ID_WS_DELETE_CELLS, &MAIN_SS_VIEW::OnUpdateClipboard),
    MapCommandRange(ID_WS_FILL_DOWN, ID_WS_FILL_RIGHT, &MAIN_SS_VIEW::OnEditCommand),
    MapUpdateRange(ID_WS_FILL_DOWN, ID_WS_FILL_RIGHT, &MAIN_SS_VIEW::OnUpdateListSheetsOnly),
    MapCommandRange(ID_WS_FORMAT_CELLS, ID_WS_FORMAT_CELLS, &MAIN_SS_VIEW::OnEditCommand),
    MapCommandRange(ID_WS_SORT_FIRST_COLUMN, ID_WS_SAVE_EXCEL, &MAIN_SS_VIEW::OnEditCommand),
    MapCommandRange(ID_WS_DESIGNER, ID_WS_DESIGNER, &MAIN_SS_VIEW::OnEditCommand),
    MapCommandRange(ID_WS_PRINT_REPORT, ID_WS_PRINT_REPORT, &MAIN_SS_VIEW::OnEditCommand),
    MapCommandRange(ID_WS_PRINT, ID_WS_PREVIEW, &MAIN_SS_VIEW::OnEditCommand),
    // The analysis menu's worksheet commands.
    MapCommandRange(ID_WS_COPY_FORMAT, ID_WS_COPY_FORMAT, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_PAGE_SETUP, ID_WS_PAGE_SETUP, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_NAME, ID_WS_AUTO_FIT, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_ROW_HEIGHT, ID_WS_FREEZE, &MAIN_SS_VIEW::OnSheetCommand),
    MapUpdate(ID_WS_FREEZE, &MAIN_SS_VIEW::OnUpdateFreezePanes),
    MapCommandRange(ID_WS_SET_TITLES, ID_WS_CLEAR_AREA, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_WORKSHEET, ID_WS_WORKSHEET, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_FORMULA_BAR, ID_WS_FORMULA_BAR, &MAIN_SS_VIEW::OnSheetCommand),
    MapUpdate(ID_WS_FORMULA_BAR, &MAIN_SS_VIEW::OnUpdateFormulaBar),
    MapCommandRange(ID_WS_ZOOM_200, ID_WS_ZOOM_25, &MAIN_SS_VIEW::OnZoomCommand),
    MapUpdateRange(ID_WS_ZOOM_200, ID_WS_ZOOM_25, &MAIN_SS_VIEW::OnUpdateZoom),
    MapCommandRange(ID_WS_SAVE_AS, ID_WS_SAVE_AS, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_CLEAR_HISTORY, ID_WS_CLEAR_HISTORY, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommandRange(ID_WS_SORT, ID_WS_SORT, &MAIN_SS_VIEW::OnSheetCommand),
    MapCommand(ID_WS_RECALC_TOTALS, &MAIN_SS_VIEW::OnRecalculateTotals),
    MapUpdate(ID_WS_RECALC_TOTALS, &MAIN_SS_VIEW::OnUpdateRecalculateTotals),
    MapCommand(ID_WS_TERMINATION, &MAIN_SS_VIEW::OnTerminationCondition),
    MapCommand(ID_WS_DELETE_PATH, &MAIN_SS_VIEW::OnDeletePath),
    MapUpdate(ID_WS_DELETE_PATH, &MAIN_SS_VIEW::OnUpdateDeletePath),
    MapCommand(ID_WS_APPEND_PATH, &MAIN_SS_VIEW::OnAppendPath),
    MapUpdate(ID_WS_APPEND_PATH, &MAIN_SS_VIEW::OnUpdateAppendPath),
    MapUpdate(ID_WS_TERMINATION, &MAIN_SS_VIEW::OnUpdateTermination),
    MapCommand(ID_WS_PAGE_BREAK, &MAIN_SS_VIEW::OnPageBreak),
    MapUpdate(ID_WS_PAGE_BREAK, &MAIN_SS_VIEW::OnUpdateAlways),
    MapCommand(ID_WS_MENU_PASTE_SPECIAL, &MAIN_SS_VIEW::OnMenuPasteSpecial),
    MapUpdate(ID_WS_MENU_PASTE_SPECIAL, &MAIN_SS_VIEW::OnUpdateAlways),
    MapCommand(ID_WS_MENU_APPEND_PATH, &MAIN_SS_VIEW::OnAppendPath),
    MapUpdate(ID_WS_MENU_APPEND_PATH, &MAIN_SS_VIEW::OnUpdateAppendPath),
    MapUpdate(ID_WS_SORT, &MAIN_SS_VIEW::OnUpdateSort),
    MapCommand(ID_WS_IDENTIFY_PATHS, &MAIN_SS_VIEW::OnIdentifyPaths),
    MapUpdate(ID_WS_IDENTIFY_PATHS, &MAIN_SS_VIEW::OnUpdateIdentifyPaths),
    MapCommand(ID_WS_PATH_STATISTICS, &MAIN_SS_VIEW::OnPathStatistics),
    MapUpdate(ID_WS_PATH_STATISTICS, &MAIN_SS_VIEW::OnUpdatePathStatistics),
    MapCommandRange(ID_WS_DELETE_ALL_PATHS, ID_WS_DELETE_UNSYNCED_PATHS, &MAIN_SS_VIEW::OnDeletePathRows),
    MapUpdateRange(ID_WS_DELETE_ALL_PATHS, ID_WS_DELETE_UNSYNCED_PATHS, &MAIN_SS_VIEW::OnUpdateDeletePathRows),
    MapCommand(ID_WS_SAVE_PATH_AS_NEW, &MAIN_SS_VIEW::OnSavePathAsNew),
    MapUpdate(ID_WS_SAVE_PATH_AS_NEW, &MAIN_SS_VIEW::OnUpdateSavePathAsNew),
    MapCommand(ID_WS_CHART, &MAIN_SS_VIEW::OnChart),
    MapUpdate(ID_WS_CHART, &MAIN_SS_VIEW::OnUpdateChart),
    MapCommand(ID_WS_LOAD_DATA_TEMPLATE, &MAIN_SS_VIEW::OnLoadDataTemplate),
    MapUpdate(ID_WS_LOAD_DATA_TEMPLATE, &MAIN_SS_VIEW::OnUpdateLoadDataTemplate),
KV_END_MESSAGE_MAP()

namespace {

// Sheet numbers start at 1 and this table at 0, so sheet 3 is "Analysis" at index 2. The order
// must match that of the controllers.
constexpr const char *SHEET_NAMES[SHEET_COUNT] = {"Data", "Path", "Analysis", "History", "Work"};

} // namespace

// The link only stores the reference here, so passing the unfinished view is harmless. The
// document learns of the link later, in OnInitialUpdate.
MAIN_SS_VIEW::MAIN_SS_VIEW() : FormView(TEMPLATE_ID), link(std::make_unique<Link>(*this))
{
    CreateControllers();
}

// OnDestroy has normally done this already. A second call changes nothing, since UnregisterLinks
// clears only pointers that still lead to this view's link.
MAIN_SS_VIEW::~MAIN_SS_VIEW()
{
    UnregisterLinks();
}

// The positions are fixed: DataController, PathController and AnalysisController cast the
// controllers of sheets 1, 2 and 3 to their classes without a check. The controllers cannot work
// on a workbook until OnInitialUpdate binds them.
void MAIN_SS_VIEW::CreateControllers()
{
    controllers[0] = std::make_unique<DATA_SHEET_CTRL>();
    controllers[1] = std::make_unique<PATH_SHEET_CTRL>();
    controllers[2] = std::make_unique<ANALYSIS_SHEET_CTRL>();
    controllers[3] = std::make_unique<HISTORY_SHEET_CTRL>();
    controllers[4] = std::make_unique<WORK_SHEET_CTRL>();
}

// Looked up afresh at each call and null before the window exists or after it is gone, so callers
// test the result. The cast also gives null if the dialog item is of another class.
BookControl *MAIN_SS_VIEW::GetControl() const
{
    return GetSafeHwnd() ? dynamic_cast<BookControl *>(GetDlgItem(CONTROL_ID)) : nullptr;
}

// The workbook belongs to the control, so the pointer is good only as long as the control's window
// object; it is fetched when needed and not stored in the view.
CF1Book *MAIN_SS_VIEW::Book() const
{
    BookControl *control = GetControl();
    return control ? &control->Book() : nullptr;
}

VANTO_DOC *MAIN_SS_VIEW::GetDoc() const
{
    return dynamic_cast<VANTO_DOC *>(GetDocument());
}

DIAGRAM_MODEL *MAIN_SS_VIEW::GetModel() const
{
    VANTO_DOC *doc = GetDoc();
    return doc ? &doc->model : nullptr;
}

// A number out of range is pulled to the nearest sheet instead of failing: 0 gives the Data
// controller at index 0, and 9 gives the Work controller at index 4.
SHEET_CONTROLLER &MAIN_SS_VIEW::Controller(int sheet) const
{
    return *controllers[size_t(std::clamp(sheet, 1, SHEET_COUNT) - 1)];
}

DATA_SHEET_CTRL &MAIN_SS_VIEW::DataController() const
{
    return static_cast<DATA_SHEET_CTRL &>(Controller(1));
}

PATH_SHEET_CTRL &MAIN_SS_VIEW::PathController() const
{
    return static_cast<PATH_SHEET_CTRL &>(Controller(2));
}

ANALYSIS_SHEET_CTRL &MAIN_SS_VIEW::AnalysisController() const
{
    return static_cast<ANALYSIS_SHEET_CTRL &>(Controller(3));
}

// Numbers outside 1 to SHEET_COUNT are ignored, as is a call without a control, so the earlier
// sheet stays current. Callers that go on to edit cells rely on the sheet having been switched.
void MAIN_SS_VIEW::SelectSheet(int n)
{
    CF1Book *book = Book();
    if (!book || n < 1 || n > SHEET_COUNT)
        return;
    // Both values are compared because the workbook can be on another sheet than the view
    // remembers, for instance after a file was read into it. Setting currentSheet to 0 beforehand
    // makes sure that the switch is carried out.
    if (n == currentSheet && book->CurrentSheet() == n)
        return;
    book->SetCurrentSheet(n);
    currentSheet = n;
}

// A result of -1 makes Windows abandon the window, so nothing more is set up when the base class
// fails. The document is not touched yet: the links and the workbook wait for OnInitialUpdate.
int MAIN_SS_VIEW::OnCreate(CREATESTRUCT *cs)
{
    if (FormView::OnCreate(cs) == -1)
        return -1;
    // With an extent of one pixel the form itself has nothing to scroll; OnSize stretches the
    // control over the whole client area instead.
    SetScrollSizes(MM_TEXT, SIZE{1, 1});
    if (BookControl *control = GetControl())
        control->SetEventSink(this);
    return 0;
}

// The links go first, so that the diagram and document no longer call into a view being torn down.
// The event sink is cleared while the control can still be found, before the base class handles
// the message.
void MAIN_SS_VIEW::OnDestroy()
{
    UnregisterLinks();
    if (BookControl *control = GetControl())
        control->SetEventSink(nullptr);
    FormView::OnDestroy();
}

void MAIN_SS_VIEW::OnSize(UINT, int cx, int cy)
{
    // WM_SIZE can arrive before the control has been created, hence the test.
    if (Window *control = GetDlgItem(CONTROL_ID))
        control->MoveWindow(0, 0, cx, cy);
}

// The kind is returned and, when the sender passes a pointer, also stored through it. The pointer
// is used as it comes, so only senders within this process may pass one.
LRESULT MAIN_SS_VIEW::OnGetViewKind(WPARAM, LPARAM lParam)
{
    if (auto *kind = reinterpret_cast<int *>(lParam))
        *kind = VIEW_KIND;
    return VIEW_KIND;
}

LRESULT MAIN_SS_VIEW::OnCompactMessage(WPARAM, LPARAM)
{
    OnCompactBoxRows();
    return 0;
}

LRESULT MAIN_SS_VIEW::OnDeleteBoxRowsMessage(WPARAM, LPARAM)
{
    DeleteBoxRows();
    return 0;
}

// Both pointers lead to the same Link object, once as the diagram's SheetLink and once as the
// document's WorksheetLink. Neither of them owns it.
void MAIN_SS_VIEW::RegisterLinks()
{
    if (VANTO_DOC *doc = GetDoc()) {
        doc->model.sheet = link.get();
        doc->worksheet = link.get();
    }
}

void MAIN_SS_VIEW::UnregisterLinks()
{
    VANTO_DOC *doc = GetDoc();
    if (!doc)
        return;
    // Each pointer is cleared only if it is still this view's link, so a view that closes does not
    // cut off another one that has registered since.
    if (doc->model.sheet == link.get())
        doc->model.sheet = nullptr;
    if (doc->worksheet == link.get())
        doc->worksheet = nullptr;
}

// Runs once: a document read from a file brings its workbook, a new one
// gets the initial workbook and a row per box.
void MAIN_SS_VIEW::OnInitialUpdate()
{
    FormView::OnInitialUpdate();
    CF1Book *book = Book();
    VANTO_DOC *doc = GetDoc();
    // Leaving early for want of a control or document does not set the flag, so a later call can
    // still do the setup. Once it is set, further calls stop here and the workbook is not loaded
    // over the user's changes.
    if (initialised || !book || !doc)
        return;
    initialised = true;
    // Stays 0 during the whole setup, and InitialiseSheets sets it to 1 as its last step.
    notify = 0;
    // Every controller is bound before the first sheet is set up, because InitialiseSheets calls
    // each of them in turn.
    for (auto &controller : controllers)
        controller->Bind(this, doc, book);
    // No sheet has the number 0, so the early return in SelectSheet cannot apply and the workbook
    // really is set to sheet 1.
    currentSheet = 0;
    SelectSheet(1);
    // Registered before the workbook is filled, so that the model already has its sheet link when
    // InitialiseNewWorkbook has it announce its contents.
    RegisterLinks();
    // A block of 4 bytes or fewer counts as no workbook, so 4 bytes lead to a new one and 5 to a
    // load. A document marked as damaged takes the reading path whatever its block's size, since
    // only that path can tell the user.
    if (doc->model.workbookBlock.size() > 4 || doc->model.workbookDamaged)
        InitialiseReadWorkbook();
    else
        InitialiseNewWorkbook();
    InitialiseSheets();
}

// The count is set first, so that each of the numbers 1 to SHEET_COUNT has a sheet when it is
// named. The workbook must exist, as it is not tested here.
void MAIN_SS_VIEW::NameSheets()
{
    CF1Book *book = Book();
    book->SetSheetCount(SHEET_COUNT);
    for (int sheet = 1; sheet <= SHEET_COUNT; ++sheet)
        book->SetSheetName(sheet, SHEET_NAMES[sheet - 1]);
}

// A missing or unreadable "main.vts" leaves the five named, empty sheets.
void MAIN_SS_VIEW::InitialiseNewWorkbook()
{
    CF1Book *book = Book();
    // The named sheets are made before the file is looked for, so they are there if it is missing.
    NameSheets();
    const std::string initial = GetProgramFolder() + "/main.vts";
    // With an error code the test does not throw; a path that cannot be examined simply counts as
    // no file.
    std::error_code error;
    if (std::filesystem::is_regular_file(initial, error)) {
        try {
            book->ReadFile(initial, WB_FILE_NATIVE_BOOK);
        } catch (const std::exception &) {
            // A read that fails may already have altered the workbook, so the count and names are
            // set again.
            NameSheets();
        }
        // A file can be read without error and still hold another number of sheets, which the
        // controllers' fixed numbering could not work with.
        if (book->SheetCount() != SHEET_COUNT)
            NameSheets();
    }
    // Reading the file may have changed the workbook's current sheet, so the remembered number is
    // dropped to force the switch.
    currentSheet = 0;
    SelectSheet(1);
    CountDataFields();
    if (DIAGRAM_MODEL *model = GetModel())
        model->AnnounceAllToSheet();
}

// A block the control refuses leaves the workbook of a new document, and
// the user is told: the diagram itself is not lost.
void MAIN_SS_VIEW::InitialiseReadWorkbook()
{
    if (!LoadWorkbookBlock()) {
        // The flag is cleared before the fallback; from here on the document has an ordinary new
        // workbook.
        if (DIAGRAM_MODEL *model = GetModel())
            model->workbookDamaged = false;
        AppMessageBox("The worksheet data of this document is damaged and could not be read.\n"
                      "The document opens with empty worksheets.",
                      MB_OK | MB_ICONEXCLAMATION);
        InitialiseNewWorkbook();
        return;
    }
    // These steps need the loaded workbook, so the failure path above returns before them. Missing
    // rows are appended last, once the rows already there have had their box numbers turned into
    // references.
    FixCodePageFont();
    CountDataFields();
    BoxNumbersToRefs();
    AppendMissingBoxRows();
}

void MAIN_SS_VIEW::FixCodePageFont()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    // Nothing is done unless the settings name a font and the document's code page differs from
    // the system's ANSI code page. On a system with code page 1252, a document of 1252 keeps its
    // fonts and one of 1250 gets the named font.
    if (!book || !model || !settings || settings->defaultCodePageFontName.empty() ||
        UINT(model->codePage) == GetACP())
        return;
    const int previous = currentSheet;
    for (int sheet = 1; sheet <= SHEET_COUNT; ++sheet) {
        SelectSheet(sheet);
        // Setting the font works on the selection, so each sheet's own is saved as text before
        // Select replaces it, and put back afterwards. Empty text means that there was none, which
        // SelectNone restores.
        const std::string selection = book->SelectionText();
        book->Select(-1, -1, -1, -1);
        book->SetFontName(settings->defaultCodePageFontName);
        book->SetFontCharSet(ANSI_CHARSET);
        if (selection.empty())
            book->SelectNone();
        else
            book->SetSelectionText(selection);
    }
    SelectSheet(previous);
}

// Works in two passes: all headers are set up first, then the data columns and the rows in use are
// brought up to date, and only then are the preferences applied. Both paths of OnInitialUpdate end
// here, so it must suit a loaded workbook as well as a new one.
void MAIN_SS_VIEW::InitialiseSheets()
{
    CF1Book *book = Book();
    for (int sheet = 1; sheet <= SHEET_COUNT; ++sheet) {
        SelectSheet(sheet);
        Controller(sheet).SetupHeaders();
    }
    // The loop above ends on the last sheet, so the Data sheet is made current again before the
    // columns are updated.
    SelectSheet(1);
    UpdateDataColumns();
    SetRowsInUse();
    for (int sheet = 1; sheet <= SHEET_COUNT; ++sheet) {
        SelectSheet(sheet);
        Controller(sheet).ApplyPreferences();
    }
    SelectSheet(1);
    book->SetApplicationName("Kestrova");
    // The setup itself has altered the workbook. Clearing the flag after the last of these steps
    // keeps SheetsChanged from reporting a document the user has not edited.
    book->SetChanged(false);
    if (BookControl *control = GetControl())
        control->Refresh();
    // Set last, so that none of the changes made above happen with it on.
    notify = 1;
}

// The command id goes on unchanged and tells the controller which kind of rows to delete. The
// conditions are tested only in OnUpdateDeletePathRows, not again here.
void MAIN_SS_VIEW::OnDeletePathRows(UINT id)
{
    AnalysisController().DeletePathRows(id);
    if (BookControl *control = GetControl())
        control->Refresh();
}

// The rows can go only while no path is walked and no simulation runs, and
// only when there are paths of the kind: any (33069), analysis, manual or
// simulation paths (33070 to 33072), or paths out of sync (33073).
void MAIN_SS_VIEW::OnUpdateDeletePathRows(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    DIAGRAM_MODEL *model = GetModel();
    // Stays false without a model, which leaves the command disabled.
    bool any = false;
    if (model && cmdUI->id == ID_WS_DELETE_ALL_PATHS)
        any = model->paths.GetCount() > 0;
    else if (model && cmdUI->id == ID_WS_DELETE_UNSYNCED_PATHS)
        for (const PATH_RECORD *record : model->paths.Records())
            any = any || !record->IsInSync();
    else if (model)
        any = model->paths.HasPathOfType(int32_t(cmdUI->id - ID_WS_DELETE_ALL_PATHS - 1));
    // The document is tested before its state is read, so a view without one disables the command
    // instead of failing.
    cmdUI->Enable(any && doc && doc->analysisMode && !doc->IsWalking() && !doc->simulationRunning);
}
