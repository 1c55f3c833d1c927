// The worksheet view's commands on saved paths: sorting the Analysis rows,
// Identify Paths with its History entry and the highlighting of what it
// found, and Path Statistics. The dialogs come through PathWindows.
#include "main_ss_view.h"
#include "analysis_sheet_ctrl.h"
#include "worksheet_command_ids.h"
#include "analysis/analysis_run.h"
#include "document/identify_request.h"
#include "document/path_windows.h"
#include "document/vanto_doc.h"
#include "document/worksheet_link.h"
#include "model/path_record.h"
#include "model/path_trace.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>
#include <ctime>

namespace {

constexpr int ANALYSIS_SHEET = 3, HISTORY_SHEET = 4, WORK_SHEET = 5;
// Field index 0 stands in column 5 of the Analysis sheet, after these four.
constexpr int FIXED_COLUMNS = 4;  // id, in sync, name, description
constexpr size_t MAX_SORT_KEYS = 10;

// Makes a sheet current for a while and the old one current again.
class SheetVisit {
public:
    // Unlike SheetScope, this leaves notify alone, so a switch of sheets can still run the
    // selection handler when events are on.
    SheetVisit(MAIN_SS_VIEW &owner, int sheet) : view(owner), previous(owner.GetCurrentSheet())
    {
        view.SelectSheet(sheet);
    }
    ~SheetVisit() { view.SelectSheet(previous); }
    SheetVisit(const SheetVisit &) = delete;
    SheetVisit &operator=(const SheetVisit &) = delete;

private:
    MAIN_SS_VIEW &view;
    int previous;
};

} // namespace

bool MAIN_SS_VIEW::CanSortSelection() const
{
    // Only the first range is looked at, and it must span two rows or more. On the Analysis sheet
    // it must also start at or below the first path row, which keeps the headings out of the sort.
    CF1Book *book = Book();
    if (!book || book->SelectionCount() == 0)
        return false;
    const CellRange range = book->SelectionRange(0);
    if (currentSheet == ANALYSIS_SHEET)
        return range.r1 >= ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW && range.r2 > range.r1;
    return (currentSheet == HISTORY_SHEET || currentSheet == WORK_SHEET) && range.r2 > range.r1;
}

void MAIN_SS_VIEW::OnUpdateSort(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(doc && doc->analysisMode && !doc->IsWalking() && !doc->simulationRunning && CanSortSelection());
}

void MAIN_SS_VIEW::SortCommand(BookControl &control)
{
    if (!CanSortSelection())
        return;
    if (currentSheet != ANALYSIS_SHEET) {
        control.SortDlg();
        return;
    }
    CF1Book &book = *Book();
    std::vector<std::string> headings;
    // With two fields this gives six headings, columns 1 to 6, the same columns that are sorted
    // below.
    for (int col = 1; col <= fieldCount + FIXED_COLUMNS; ++col)
        headings.push_back(book.Text(1, col));
    std::vector<int> keys;
    PathWindows *windows = PathWindows::Current();
    // Leaving here, before MarkChanged, means that a cancelled dialog adds no undo level.
    if (!windows || !windows->AskSortKeys(headings, keys) || keys.empty())
        return;
    if (keys.size() > MAX_SORT_KEYS)
        keys.resize(MAX_SORT_KEYS);
    // A path's row moves whole, whatever part of it is selected: its id
    // stays with its name, description and totals.
    const CellRange range = book.SelectionRange(0);
    MarkChanged();
    book.SortByKeys(range.r1, 1, range.r2, fieldCount + FIXED_COLUMNS, true, keys);
    control.Refresh();
}

void MAIN_SS_VIEW::OnUpdateIdentifyPaths(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(doc && doc->analysisMode && !doc->IsWalking() && !doc->simulationRunning &&
                  doc->model.GetHead() != nullptr);
}

// The search fills the request, and the History entry, the results window and the highlighting
// then all read from it, so IdentifyPaths must come first. A cancelled question ends the command
// before anything is searched or written.
void MAIN_SS_VIEW::OnIdentifyPaths()
{
    DIAGRAM_MODEL *model = GetModel();
    PathWindows *windows = PathWindows::Current();
    if (!model || !Book() || !windows)
        return;
    std::vector<std::pair<std::string, int>> fields;
    std::string name;
    // A hidden field is left out, but each kept name carries its index on the Data sheet, so the
    // criteria need no translation when columns are skipped.
    for (int field = 0; field < fieldCount; ++field)
        if (FieldShownInAnalysis(field) && GetDataFieldName(field, name))
            fields.emplace_back(name, field);
    // Tells the dialog which of the types 0 to 2 have a saved path; records of other types are
    // passed over.
    bool exists[3] = {};
    for (const PATH_RECORD *record : model->paths.Records())
        if (record->type >= 0 && record->type <= 2)
            exists[record->type] = true;
    IDENTIFY_REQUEST request;
    if (!windows->AskIdentify(fields, exists, request))
        return;
    {
        // The criteria's headings are read with the Analysis sheet current. The visit ends before
        // HighlightIdentified, which depends on the sheet the user is on.
        const SheetVisit visit(*this, ANALYSIS_SHEET);
        request.criteriaText.clear();
        for (const IDENTIFY_CRITERION &criterion : request.criteria) {
            if (!request.criteriaText.empty())
                request.criteriaText += ',';
            request.criteriaText += Book()->Text(1, criterion.index + FIXED_COLUMNS + 1);
        }
        IdentifyPaths(request);
    }
    WriteIdentifyResults(request, std::time(nullptr));
    windows->ShowIdentifyResults(request);
    HighlightIdentified(request);
}

// The name of the path's Analysis row, or "" when no row names it.
std::string MAIN_SS_VIEW::AnalysisPathName(int32_t id)
{
    CF1Book *book = Book();
    const SheetVisit visit(*this, ANALYSIS_SHEET);
    // Without a workbook last is 0 and the loop does not run. The name is copied into the result
    // before the visit switches the sheet back.
    const int last = book ? book->LastUsedRow() : 0;
    for (int row = ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW; row <= last; ++row)
        if (AnalysisController().PathIdOfRow(row) == id)
            return book->Text(row, 3);
    return {};
}

void MAIN_SS_VIEW::NamePathRow(int32_t id, const std::string &name, const std::string &description)
{
    CF1Book *book = Book();
    if (!book)
        return;
    const SheetVisit visit(*this, ANALYSIS_SHEET);
    const int last = book->LastUsedRow();
    // Only the first row with this id is named; an id with no row leaves the sheet's texts as they
    // were.
    for (int row = ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW; row <= last; ++row)
        if (AnalysisController().PathIdOfRow(row) == id) {
            book->SetText(row, 3, name);
            book->SetText(row, 4, description);
            return;
        }
}

// Fills result and names for the kinds asked for. A most likely or normalized search without a
// match leaves its result as it came in; HighlightIdentified reads a negative one as nothing
// found.
void MAIN_SS_VIEW::IdentifyPaths(IDENTIFY_REQUEST &request)
{
    DIAGRAM_MODEL *model = GetModel();
    ANALYSIS_SHEET_CTRL &analysis = AnalysisController();
    const bool *included = request.scope;
    // Raised for the whole search and lowered at the end, so an early return added in between must
    // lower it too.
    ++analysis.identifying;
    std::vector<int> fields;
    for (const IDENTIFY_CRITERION &criterion : request.criteria)
        fields.push_back(criterion.index);
    // Both extremes are measured by the criteria fields, so without a criterion neither is
    // searched for.
    for (IDENTIFY_REQUEST::Kind kind : {IDENTIFY_REQUEST::CRITICAL, IDENTIFY_REQUEST::OPTIMAL})
        if (request.find[kind] && !fields.empty())
            request.result[kind] = analysis.FindExtremePaths(fields, kind == IDENTIFY_REQUEST::CRITICAL, included,
                                                             request.names[kind]);
    if (model && !model->paths.IsEmpty()) {
        if (request.find[IDENTIFY_REQUEST::MOST_LIKELY]) {
            // The current path counts only if it is saved and its type is in the request's scope.
            // The range test on type comes first because type then indexes the array.
            const int32_t id = FindCurrentPath(*model);
            const PATH_RECORD *record = id >= 0 ? model->paths.FindById(id) : nullptr;
            if (record && record->type >= 0 && record->type <= 2 && included[record->type]) {
                request.result[IDENTIFY_REQUEST::MOST_LIKELY] = id;
                request.names[IDENTIFY_REQUEST::MOST_LIKELY].push_back(AnalysisPathName(id));
            }
        }
        // The normalized paths: the analysis paths in sync of the highest
        // probability, every one of them when several share it.
        if (request.find[IDENTIFY_REQUEST::NORMALIZED] && included[PATH_ANALYSIS])
            for (const PATH_RECORD *record = model->paths.FindMostProbable(); record;
                 record = model->paths.FindNextEqualProbability(record)) {
                // When several paths tie, names collects each one while the result holds the id of
                // the last.
                request.result[IDENTIFY_REQUEST::NORMALIZED] = record->id;
                request.names[IDENTIFY_REQUEST::NORMALIZED].push_back(AnalysisPathName(record->id));
            }
    }
    --analysis.identifying;
}

// Below the History sheet's last used row: the title in bold, then one row
// per path found.
void MAIN_SS_VIEW::WriteIdentifyResults(const IDENTIFY_REQUEST &request, std::time_t when)
{
    CF1Book *book = Book();
    if (!book)
        return;
    const SheetVisit visit(*this, HISTORY_SHEET);
    // One undo level covers the whole entry. If the last used row is 12, the title goes to row 13
    // and the first path to row 14.
    MarkChanged();
    int row = book->LastUsedRow() + 1;
    const std::vector<std::string> lines = request.HistoryLines(when);
    for (size_t i = 0; i < lines.size(); ++i, ++row) {
        book->SetText(row, 1, lines[i]);
        if (i == 0) {
            // SetFont takes no cell address and works on the selection, so the title cell is
            // selected first; this moves the History sheet's selection.
            book->Select(row, 1, row, 1);
            book->SetFont("", 0, true, false, false, false, 0);
        }
    }
}

// The first path found, by the order of the results, is shown on the
// canvas and its Analysis row selected.
void MAIN_SS_VIEW::HighlightIdentified(const IDENTIFY_REQUEST &request)
{
    VANTO_DOC *doc = GetDoc();
    for (int32_t id : request.result)
        if (id >= 0) {
            // The row is selected only when the user is already on the Analysis sheet; the canvas
            // is highlighted either way.
            if (currentSheet == ANALYSIS_SHEET)
                AnalysisController().SelectPathId(id);
            if (doc)
                doc->HighlightPath(id);
            return;
        }
}

void MAIN_SS_VIEW::OnUpdatePathStatistics(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(doc && (currentSheet == 2 || currentSheet == ANALYSIS_SHEET) && selectedPathId != -1 &&
                  !doc->IsWalking() && !doc->simulationRunning);
}

void MAIN_SS_VIEW::OnPathStatistics()
{
    DIAGRAM_MODEL *model = GetModel();
    PathWindows *windows = PathWindows::Current();
    if (!model || selectedPathId == -1 || !windows)
        return;
    const PATH_RECORD *record = model->paths.FindById(selectedPathId);
    if (!record) {
        MessageBeep(0);
        return;
    }
    std::string name, description;
    {
        // The visit ends before the window opens, so the user's sheet is current again by then. A
        // path without a row is still shown, with an empty name and description.
        CF1Book *book = Book();
        const SheetVisit visit(*this, ANALYSIS_SHEET);
        const int last = book ? book->LastUsedRow() : 0;
        for (int row = ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW; row <= last; ++row)
            if (AnalysisController().PathIdOfRow(row) == selectedPathId) {
                name = book->Text(row, 3);
                description = book->Text(row, 4);
                break;
            }
    }
    windows->ShowPathStatistics(*record, name, description);
}

// The row shows the saved path's own totals before it is logged: the
// edit changed its boxes, and the log keeps what the row shows.
void MAIN_SS_VIEW::LogEditedPath(int32_t id)
{
    CF1Book *book = Book();
    if (!book)
        return;
    int row = -1;
    {
        const SheetVisit visit(*this, ANALYSIS_SHEET);
        AnalysisController().RewriteTotals(false, id);
        const int last = book->LastUsedRow();
        for (int r = ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW; r <= last && row < 0; ++r)
            if (AnalysisController().PathIdOfRow(r) == id)
                row = r;
    }
    // Row 1, the headings, is logged under the manual title even when no row was found; the path's
    // own row follows only if one was.
    LogToHistory(1, HISTORY_TITLE_MANUAL, true);
    if (row > 0)
        LogToHistory(row, HISTORY_TITLE_NONE);
}

void MAIN_SS_VIEW::OnSavePathAsNew()
{
    VANTO_DOC *doc = GetDoc();
    // During a walk the document handles the saving; otherwise the path of the selected Analysis
    // row is copied.
    if (doc && doc->IsWalking())
        doc->OnSavePathAsNew();
    else
        SaveSelectedPathAsNew();
}

void MAIN_SS_VIEW::OnUpdateSavePathAsNew(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(doc && doc->analysisMode && !doc->simulationRunning &&
                  (doc->IsWalking() ? !doc->model.pathTrace.IsEmpty() : currentSheet == ANALYSIS_SHEET && selectedPathId >= 0));
}

// The copy is a new saved path with a row of its own; no path is edited
// afterwards and the walk is cleared. The old sheet stays current.
void MAIN_SS_VIEW::SaveSelectedPathAsNew()
{
    CF1Book *book = Book();
    VANTO_DOC *doc = GetDoc();
    if (!book || !doc || !doc->analysisMode)
        return;
    const SheetVisit visit(*this, ANALYSIS_SHEET);
    // The path is taken from the selected row, not from selectedPathId, so the first range must be
    // exactly one row high.
    if (book->SelectionCount() == 0 || book->SelectionRange(0).r1 != book->SelectionRange(0).r2)
        return;
    const int row = book->SelectionRange(0).r1;
    const int32_t id = AnalysisController().PathIdOfRow(row);
    if (id < 0 || !doc->model.paths.FindById(id))
        return;
    std::string name = book->Text(row, 3), description = book->Text(row, 4);
    PathWindows *windows = PathWindows::Current();
    // Cancelling leaves the model untouched, because the duplicate is made only after the answer.
    if (!windows || !windows->AskNewPath(name, description))
        return;
    PATH_RECORD *copy = doc->model.paths.DuplicatePath(id);
    if (!copy)
        return;
    // Only the id is used from here on, so nothing below depends on the record's address while the
    // new row is made.
    const int32_t copyId = copy->id;
    ShowNewPathNamed(copyId, name, description);
    doc->model.paths.editedId = -1;
    doc->model.pathTrace.Clear();
    doc->SetModified();
}

void MAIN_SS_VIEW::SelectSavedPath(int32_t id)
{
    DIAGRAM_MODEL *model = GetModel();
    PATH_RECORD *record = model && id >= 0 ? model->paths.FindById(id) : nullptr;
    if (!record || !Book())
        return;
    const int previousNotify = notify;
    // Events are off so that the selection handler does not react to this selection; the fields of
    // the selected path are then set from the record.
    notify = 0;
    AnalysisController().SelectPathId(id);
    notify = previousNotify;
    selectedPathId = id;
    selectedPathType = record->type;
    selectedInSync = record->IsInSync();
    // SelectionRange works on the current sheet, so the row is read during a visit, after
    // SelectPathId has placed the selection.
    const SheetVisit visit(*this, ANALYSIS_SHEET);
    if (Book()->SelectionCount() > 0)
        selectedPathRow = Book()->SelectionRange(0).r1;
}
