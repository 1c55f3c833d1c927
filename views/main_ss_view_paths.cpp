// The saved paths in the worksheets beyond their rows: the History log of
// runs and paths, Recalculate Totals, and the termination condition's
// value and dialog command.
#include "main_ss_view.h"
#include "analysis_sheet_ctrl.h"
#include "document/vanto_doc.h"
#include "document/worksheet_link.h"
#include "model/canvas_link.h"
#include "model/diagram_model.h"
#include "model/path_record.h"
#include "model/path_trace.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cmd_ui.h"
#include "settings/preferences.h"
#include <algorithm>
#include <array>
#include <utility>
#include <vector>
#include <cstdio>
#include <ctime>

namespace {

// Sheet 4 takes the log. LogToHistory tests the full row against the last used row before it
// writes a title or a path, so a full log stays as it is.
constexpr int HISTORY_SHEET = 4;
constexpr int HISTORY_FULL_ROW = 65535;

// Shared by all the views of the program, since it is no member. It is null until
// SetTerminationEditor is called, and OnTerminationCondition then does nothing.
MAIN_SS_VIEW::TerminationEditor terminationEditor = nullptr;

// Gives text such as "Mon Jan  5 09:03:07 2026", the day padded with a blank. If the time can't be
// converted the buffer stays zeroed and the text is empty.
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[64] = {};
    if (localtime_r(&now, &local))
        std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
    return buffer;
}

// Errors a formula gives whatever the totals are: a misspelt function or
// name, a reference to a lost cell. Runs stop on them.
bool IsLastingError(const std::string &text)
{
    // An error outside this list, such as #DIV/0!, may go away as the totals change, so it counts
    // as a condition not yet met.
    return text == "#NAME?" || text == "#REF!" || text == "#NULL!";
}

// The current sheet made current again when the scope ends.
class SheetKeeper {
public:
    // The sheet is noted here, so the keeper has to be made before the first SelectSheet of its
    // scope.
    explicit SheetKeeper(MAIN_SS_VIEW &owner) : view(owner), sheet(owner.GetCurrentSheet()) {}
    ~SheetKeeper() { view.SelectSheet(sheet); }
    SheetKeeper(const SheetKeeper &) = delete;
    SheetKeeper &operator=(const SheetKeeper &) = delete;

private:
    MAIN_SS_VIEW &view;
    int sheet;
};

} // namespace

// The edited flag counts for the manual kind only. A kind that matches no branch gives an empty
// title.
std::string MAIN_SS_VIEW::HistoryTitle(int titleKind, bool edited)
{
    char buffer[256] = {};
    if (titleKind == HISTORY_TITLE_ANALYSIS) {
        std::snprintf(buffer, sizeof buffer, "Results of Analysis Run, %s: All Paths", LocalTimeText().c_str());
    } else if (titleKind == HISTORY_TITLE_MANUAL) {
        return edited ? "Path Edited Manually" : "Manual Path Created";
    } else if (titleKind == HISTORY_TITLE_SIMULATION) {
        static constexpr std::array<const char *, 3> stops = {"Last Cycle", "Condition", "Cycle & Condition"};
        const ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
        // A stored setting outside 0 to 2 would index past the array; a 5, for example, is taken
        // as 0, "Last Cycle".
        const int stop = settings.onStop >= 0 && settings.onStop < 3 ? settings.onStop : 0;
        std::snprintf(buffer, sizeof buffer, "Results of Simulation Run: %d Cycles, %d Runs, Terminating on %s",
                      int(settings.numberOfCycles), int(settings.numberOfRuns), stops[size_t(stop)]);
    }
    return buffer;
}

// Adds one row of sheet 3 below the last used row of the log, under a title unless the kind is
// HISTORY_TITLE_NONE. A firstRow of -1 stands for the first selected row, or row 1 when nothing is
// selected.
void MAIN_SS_VIEW::LogToHistory(int firstRow, int titleKind, bool edited)
{
    CF1Book *book = Book();
    if (!book)
        return;
    const SheetKeeper keep(*this);
    // The selection and the cells below are read from the current sheet, so sheet 3 must be
    // current first.
    SelectSheet(3);
    if (firstRow == -1)
        firstRow = book->SelectionCount() > 0 ? book->SelectionRange(0).r1 : 1;
    const int lastCol = std::min(fieldCount + 4, WB_MAX_COL);
    if (firstRow < 1 || firstRow > WB_MAX_ROW)
        return;
    // The log keeps what the row shows now: its formulas (the field names
    // of the header row) go in as their values.
    std::vector<std::pair<int, std::string>> values; // type and text of each formula cell
    // Types, texts and numbers are all gathered before the log becomes current; the same calls
    // made later would read the log's cells.
    for (int col = 1; col <= lastCol; ++col)
        values.emplace_back(book->CellType(firstRow, col), book->Text(firstRow, col));
    std::vector<double> numbers;
    for (int col = 1; col <= lastCol; ++col)
        numbers.push_back(book->Number(firstRow, col));
    SelectSheet(HISTORY_SHEET);
    const int last = book->LastUsedRow();
    if (last >= HISTORY_FULL_ROW)
        return;
    // With 10 rows used, a title goes to row 11 and the path to row 12; without a title the path
    // takes row 11.
    int target = last + 1;
    if (titleKind != HISTORY_TITLE_NONE)
        book->SetText(target++, 1, HistoryTitle(titleKind, edited));
    // The title may have taken the last row of the sheet, which leaves none for the path.
    if (target > WB_MAX_ROW)
        return;
    // The copy brings the row's formulas along; the loop after it replaces them, and cells without
    // a formula stay as copied.
    book->CopyRangeFromSheet(HISTORY_SHEET, target, 1, target, lastCol, 3, firstRow, 1);
    for (int col = 1; col <= lastCol; ++col) {
        if (book->Formula(target, col).empty())
            continue;
        // Columns count from 1 and the vectors from 0: column 3 is found at index 2.
        const auto &[type, text] = values[size_t(col - 1)];
        // Only a numeric result stays a number. A logical or error result goes in as the text it
        // showed.
        if (type == WB_TYPE_NUMBER)
            book->SetNumber(target, col, numbers[size_t(col - 1)]);
        else
            book->SetText(target, col, text);
    }
}

void MAIN_SS_VIEW::RecalculateTotals(bool all)
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    VANTO_DOC *doc = GetDoc();
    if (!book || !model || !doc || !doc->analysisMode || model->paths.IsEmpty())
        return;
    // Totals are rewritten only for the paths still in sync with the diagram.
    doc->RecheckPathSync();
    // The old value is put back at the end rather than a fixed one, so a caller that had already
    // set notify to 0 keeps it so.
    const int previousNotify = notify;
    notify = 0;
    {
        // This block ends before notify is put back, so the return to the user's sheet also runs
        // with notify at 0.
        const SheetKeeper keep(*this);
        SelectSheet(3);
        const std::string selection = book->SelectionText();
        AnalysisController().RewriteTotals(all);
        // The saved selection belongs to sheet 3, so that sheet is made current again whatever the
        // rewrite left.
        SelectSheet(3);
        if (!selection.empty())
            book->SetSelectionText(selection);
    }
    notify = previousNotify;
    model->SetBit12All(false);
    if (book->Changed())
        doc->SetModified();
    if (BookControl *control = GetControl())
        control->Refresh();
}

void MAIN_SS_VIEW::OnRecalculateTotals()
{
    RecalculateTotals(false);
}

void MAIN_SS_VIEW::SetTerminationEditor(TerminationEditor editor)
{
    terminationEditor = editor;
}

void MAIN_SS_VIEW::OnTerminationCondition()
{
    if (terminationEditor && Book())
        terminationEditor(*this);
}

// Recalculate Totals needs saved paths.
void MAIN_SS_VIEW::OnUpdateRecalculateTotals(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    DIAGRAM_MODEL *model = GetModel();
    cmdUI->Enable(Book() && doc && doc->analysisMode && !doc->simulationRunning && model &&
                  model->paths.GetCount() > 0);
}

// The condition is a formula over the data fields: none, nothing to edit.
void MAIN_SS_VIEW::OnUpdateTermination(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(Book() && doc && doc->analysisMode && !doc->IsWalking() && !doc->simulationRunning &&
                  DataFieldCount() != 0);
}

// Returns 1 when the condition is met, 0 when it is not met or there is none, and -1 for a lasting
// error, whose text goes to error unless that is null.
int MAIN_SS_VIEW::TerminationConditionState(std::string *error)
{
    CF1Book *book = Book();
    if (!HasTerminationCondition())
        return 0;
    // The sheet is switched on the book itself, not through SelectSheet, and switched back before
    // any return below.
    const int previous = book->CurrentSheet();
    book->SetCurrentSheet(1);
    const int type = book->CellType(DATA_CONDITION_ROW, 3);
    const double value = book->Number(DATA_CONDITION_ROW, 3);
    const std::string text = type == WB_TYPE_ERROR ? book->Text(DATA_CONDITION_ROW, 3) : std::string();
    book->SetCurrentSheet(previous);
    if (type == WB_TYPE_ERROR && IsLastingError(text)) {
        if (error)
            *error = text;
        return -1;
    }
    // Only a value of exactly 1 counts as met: a formula that gives 2, or the text "1", returns 0.
    return (type == WB_TYPE_NUMBER || type == WB_TYPE_LOGICAL) && value == 1 ? 1 : 0;
}

void MAIN_SS_VIEW::OnDeletePath()
{
    if (currentSheet != 3 || !Book())
        return;
    MarkChanged();
    AnalysisController().DeleteSelectedRows();
}

void MAIN_SS_VIEW::OnUpdateDeletePath(CmdUI *cmdUI)
{
    cmdUI->Enable(currentSheet == 3 && Book() && Book()->SelectionCount() > 0);
}

void MAIN_SS_VIEW::OnAppendPath()
{
    DIAGRAM_MODEL *model = GetModel();
    if (currentSheet != 3 || !model)
        return;
    // A negative id means no path is selected; an id without a record in the model also ends the
    // command.
    const int32_t id = AnalysisController().SelectedPathId();
    const PATH_RECORD *record = id >= 0 ? model->paths.FindById(id) : nullptr;
    if (!record)
        return;
    model->pathTrace.AddSteps(*record);
    redrawFromWalk = true;
    if (VANTO_DOC *doc = GetDoc())
        doc->walkChanged = true;
    if (model->canvas)
        model->canvas->InvalidateRect(nullptr, TRUE);
}

void MAIN_SS_VIEW::OnUpdateAppendPath(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(currentSheet == 3 && doc && doc->IsWalking() && AnalysisController().SelectedPathId() >= 0);
}
