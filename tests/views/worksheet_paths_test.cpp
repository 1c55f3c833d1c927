// The saved paths beyond their rows: the History log of runs, Recalculate
// Totals, and the simulation's termination condition built from the
// Condition for Termination rows and evaluated while it runs.
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "document/worksheet_link.h"
#include "model/box.h"
#include "model/path_record.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "settings/preferences.h"
#include "views/analysis_sheet_ctrl.h"
#include "views/path_sheet_ctrl.h"
#include "views/condition_item.h"
#include "views/main_ss_view.h"
#include <gtest/gtest.h>
#include <memory>

using namespace kvtest;

namespace {

constexpr int HISTORY = 4;

// A document typed from the sample flowchart with one field "Cost" (Take
// the order 5, Ship it 7), its worksheet view in a frame, in analysis mode.
class WorksheetPaths : public testing::Test {
protected:
    void SetUp() override
    {
        saved = GetProgramPreferences().analysis;
        doc = std::make_unique<VANTO_DOC>();
        doc->autoDelete = FALSE;
        ASSERT_TRUE(doc->OnNewDocument());
        TypeDiagram(*doc);
        BookControl::Register();
        frame = new FrameWnd;
        frame->Create(nullptr, "Sheet", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, nullptr, 0);
        CreateContext context;
        context.newViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);
        context.currentDoc = doc.get();
        view = static_cast<MAIN_SS_VIEW *>(frame->CreateView(&context));
        frame->SetActiveView(view);
        frame->RecalcLayout();
        view->OnInitialUpdate();
        PumpWaitingMessages();
        view->SelectSheet(1);
        Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL, "Cost");
        Book().SetEntry(DATA_INITIAL_ROW, FIRST_FIELD_COL, "0");
        view->UpdateDataColumns();
        SetValue("Take the order", 5);
        SetValue("Ship it", 7);
        doc->SetAnalysisMode(1);
        view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript({});
        GetProgramPreferences().analysis = saved;
        doc->SetAnalysisMode(0);
        frame->DestroyWindow();
        PumpWaitingMessages();
    }

    CF1Book &Book() const { return *view->Book(); }
    BOX *Box(const std::string &text) const
    {
        for (BOX *box : doc->model.Boxes())
            if (box->GetText() && std::string(box->GetText()).ends_with(text))
                return box;
        return nullptr;
    }
    void SetValue(const char *box, double value) { Book().SetNumberOnSheet(1, Box(box)->sheetRow, FIRST_FIELD_COL, value); }
    PATH_RECORD *AddPath(std::initializer_list<const char *> boxes)
    {
        auto *record = new PATH_RECORD;
        for (const char *name : boxes)
            record->boxes.push_back(Box(name));
        return doc->model.paths.AddRecord(record);
    }
    PATH_RECORD *FirstPath() { return static_cast<PATH_RECORD *>(doc->model.paths.GoTo(0)); }
    PATH_RECORD *LastPath() { return static_cast<PATH_RECORD *>(doc->model.paths.GoTo(doc->model.paths.GetCount() - 1)); }
    double TotalOf(int32_t id) { return Book().NumberOnSheet(3, view->AnalysisController().RowOfPathId(id), 5); }
    int HistoryRows()
    {
        const int sheet = Book().CurrentSheet();
        Book().SetCurrentSheet(HISTORY);
        const int rows = Book().LastUsedRow();
        Book().SetCurrentSheet(sheet);
        return rows;
    }
    // One simulation run of the given cycles, stopping as onStop says.
    void Simulate(int cycles, int onStop)
    {
        ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
        settings.numberOfRuns = 1;
        settings.numberOfCycles = cycles;
        settings.onStop = onStop;
        settings.showSimulationAnimation = 0;
        settings.clearSimulationPaths = 1;
        doc->RunSimulation();
    }

    ANALYSIS_SETTINGS saved;
    std::unique_ptr<VANTO_DOC> doc;
    FrameWnd *frame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
    std::vector<std::string> messages;
};

} // namespace

// Two analysis runs: each logs its title and the Analysis header row, then
// every new path's row; with "SaveToHistory" off only the titles and
// header rows go to the History.
TEST_F(WorksheetPaths, AnalysisRunsAreLoggedInTheHistory)
{
    ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
    settings.clearAnalysisPaths = 1;
    settings.showAnalysisAnimation = 0;
    for (const int saveRows : {1, 0}) {
        SCOPED_TRACE(saveRows ? "rows logged" : "titles only");
        settings.saveToHistory = saveRows;
        view->SelectSheet(HISTORY);
        Book().ClearRange(1, 1, WB_MAX_ROW, WB_MAX_COL, WB_CLEAR_ALL);
        view->SelectSheet(1);
        doc->OnAnalyzeProcess();
        const int paths = doc->model.paths.GetCount();
        ASSERT_EQ(paths, 2); // shipped or reordered
        doc->OnAnalyzeProcess();
        EXPECT_EQ(view->GetCurrentSheet(), 1);
        const int perRun = 2 + (saveRows ? paths : 0);
        EXPECT_EQ(Book().TextOnSheet(1, 1, 4), "Cost") ;
        ASSERT_EQ(HistoryRows(), 2 * perRun);
        for (const int first : {1, 1 + perRun}) {
            EXPECT_TRUE(Book().TextOnSheet(HISTORY, first, 1).starts_with("Results of Analysis Run, "));
            EXPECT_TRUE(Book().TextOnSheet(HISTORY, first, 1).ends_with(": All Paths"));
            EXPECT_EQ(Book().TextOnSheet(HISTORY, first + 1, 5), "Cost"); // the header row
        }
        if (saveRows) {
            // The second run's rows: its paths with their totals.
            const PATH_RECORD *last = LastPath();
            EXPECT_EQ(Book().NumberOnSheet(HISTORY, 2 * perRun, 1), last->id);
            EXPECT_EQ(Book().NumberOnSheet(HISTORY, 2 * perRun, 5), TotalOf(last->id));
        }
    }
}

// A full History logs nothing more and leaves the current sheet; a
// simulation's title names its settings.
TEST_F(WorksheetPaths, AFullHistoryLogsNothing)
{
    GetProgramPreferences().analysis.numberOfCycles = 4;
    GetProgramPreferences().analysis.numberOfRuns = 3;
    GetProgramPreferences().analysis.onStop = 2;
    EXPECT_EQ(MAIN_SS_VIEW::HistoryTitle(HISTORY_TITLE_SIMULATION, false),
              "Results of Simulation Run: 4 Cycles, 3 Runs, Terminating on Cycle & Condition");
    EXPECT_EQ(MAIN_SS_VIEW::HistoryTitle(HISTORY_TITLE_MANUAL, true), "Path Edited Manually");
    Book().SetTextOnSheet(HISTORY, 65535, 1, "last");
    view->SelectSheet(2);
    view->LogToHistory(1, HISTORY_TITLE_ANALYSIS);
    EXPECT_EQ(view->GetCurrentSheet(), 2);
    EXPECT_EQ(HistoryRows(), 65535);
}

// A run that makes or clears saved paths, or writes its rows into the
// sheets, leaves the document to save: Exit asks "Save changes?". So does
// a walk saved as a path.
TEST_F(WorksheetPaths, RunsAndSavedWalksMarkTheDocumentModified)
{
    ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
    settings.showAnalysisAnimation = 0;
    settings.showNavigatorOnWalk = 0;
    auto saved = [this] { // as a save leaves them
        doc->SetModifiedFlag(FALSE);
        Book().SetChanged(false);
    };
    saved();
    doc->OnAnalyzeProcess();
    ASSERT_EQ(doc->model.paths.GetCount(), 2);
    EXPECT_TRUE(doc->IsModified()) << "analysis";
    saved();
    Simulate(3, 0);
    EXPECT_TRUE(doc->IsModified()) << "simulation";

    saved();
    view->SelectSheet(2);
    doc->OnStartNewPath();
    doc->WalkTo(Box("Take the order"));
    doc->WalkTo(Box("In stock?"));
    doc->OnSavePath();
    EXPECT_TRUE(doc->IsModified()) << "walk";
    doc->OnEndEditPath();
}

// Saved paths whose boxes changed say "In Sync: No" as soon as analysis
// mode is entered again; such a path is neither played nor edited, and the
// user is told why.
TEST_F(WorksheetPaths, PathsOutOfSyncSayNoAndAreNotPlayed)
{
    ANALYSIS_SETTINGS &settings = GetProgramPreferences().analysis;
    settings.showAnalysisAnimation = 0;
    settings.showNavigatorOnWalk = 0;
    doc->OnAnalyzeProcess();
    ASSERT_EQ(doc->model.paths.GetCount(), 2);
    const PATH_RECORD *reordered = nullptr, *shipped = nullptr;
    for (const PATH_RECORD *record : doc->model.paths.Records())
        (std::count(record->boxes.begin(), record->boxes.end(), Box("Reorder")) ? reordered : shipped) = record;
    ASSERT_TRUE(reordered && shipped);
    const int32_t stale = reordered->id, kept = shipped->id;
    auto inSync = [this](int32_t id) {
        return Book().TextOnSheet(3, view->AnalysisController().RowOfPathId(id), 2);
    };
    ASSERT_EQ(inSync(stale), "Yes");

    view->SendMessage(WMU_SHEET_LEAVE_ANALYSIS);
    doc->SetAnalysisMode(0);
    doc->model.DeleteBox(Box("Reorder"));
    doc->SetAnalysisMode(1);
    view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
    EXPECT_EQ(inSync(stale), "No");
    EXPECT_EQ(inSync(kept), "Yes");

    messages.clear();
    view->SelectSheet(3);
    view->selectedPathId = stale; // chosen on the Analysis sheet
    doc->OnPlayPath();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("out of sync"), std::string::npos) << messages[0];
    view->SelectSheet(2);
    doc->OnEditPath();
    EXPECT_FALSE(doc->IsWalking());
    EXPECT_EQ(messages.size(), 2u);
    // A path in sync plays and is edited as before, without a word.
    view->selectedPathId = kept;
    doc->OnEditPath();
    EXPECT_TRUE(doc->IsWalking());
    EXPECT_EQ(messages.size(), 2u);
    doc->OnEndEditPath();
}

// A click in a field cell of a box row keeps that cell: its box becomes
// current and its row is shown without the selection leaving the column,
// so that typing goes into the cell. A box made current elsewhere shows
// its row from column A.
TEST_F(WorksheetPaths, AClickInAFieldCellKeepsItsColumn)
{
    view->SelectSheet(1);
    const int row = Box("Ship it")->sheetRow;
    Book().Select(row, FIRST_FIELD_COL, row, FIRST_FIELD_COL);
    BookEvent changed;
    changed.id = BOOK_EVENT_SEL_CHANGE;
    view->OnBookEvent(*view->GetControl(), changed);
    view->SendMessage(WMU_SHEET_SHOW_ROW, WPARAM(row)); // as the current box is shown
    PumpWaitingMessages();
    EXPECT_EQ(doc->currentObject.Get(), Box("Ship it"));
    EXPECT_EQ(Book().SelectionText(), Book().ReferenceText(row, FIRST_FIELD_COL, true));
    EXPECT_TRUE(Book().EditSwitch()); // typing edits the value
    const int other = Box("Reorder")->sheetRow;
    view->SendMessage(WMU_SHEET_SHOW_ROW, WPARAM(other));
    EXPECT_EQ(Book().SelectionText(), Book().ReferenceText(other, 1, true));
}

// Recalculate Totals brings the totals of the paths in sync up to date
// with the values; an out-of-sync path keeps its old totals, and without
// paths nothing changes, not even the current sheet.
TEST_F(WorksheetPaths, RecalculateTotalsFollowsTheValues)
{
    view->SelectSheet(2);
    view->SendMessage(WM_COMMAND, 33079);
    EXPECT_EQ(view->GetCurrentSheet(), 2);

    const int32_t shipped = AddPath({"Take the order", "In stock?", "Ship it"})->id;
    // No line leads from the first box to the second: out of sync, which
    // the list does not know yet.
    PATH_RECORD *stale = AddPath({"Take the order", "Ship it"});
    doc->worksheet->ShowNewPaths();
    ASSERT_EQ(TotalOf(shipped), 12);
    ASSERT_EQ(TotalOf(stale->id), 12);
    ASSERT_EQ(Book().TextOnSheet(3, view->AnalysisController().RowOfPathId(stale->id), 2), "Yes");
    SetValue("Ship it", 10);
    Box("Ship it")->attributes.stateWord |= 1u << 12; // marked as changed
    doc->SetModifiedFlag(FALSE);
    view->SendMessage(WM_COMMAND, 33079);
    EXPECT_EQ(TotalOf(shipped), 15);
    EXPECT_EQ(TotalOf(stale->id), 12);
    EXPECT_EQ(Book().TextOnSheet(3, view->AnalysisController().RowOfPathId(stale->id), 2), "No");
    EXPECT_EQ(Book().TextOnSheet(3, view->AnalysisController().RowOfPathId(shipped), 2), "Yes");
    EXPECT_EQ(view->GetCurrentSheet(), 2);
    EXPECT_FALSE(doc->model.AnyBit12());
    EXPECT_TRUE(doc->IsModified()); // the totals are the workbook's
    view->RecalculateTotals(true);
    EXPECT_EQ(TotalOf(stale->id), 15);
}

// The rows of the Condition for Termination window become the formula in
// C3 of the Data sheet and the thresholds in row 3: one row alone, several
// nested from the last, a row without threshold left out.
TEST_F(WorksheetPaths, ConditionRowsBuildTheFormula)
{
    view->SelectSheet(1);
    Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL + 1, "Time");
    Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL + 2, "Risk");
    auto item = [](int col, int threshold, int comparison, int connector) {
        CONDITION_ITEM it;
        it.column = col;
        it.threshold = threshold;
        it.comparison = comparison;
        it.connector = connector;
        return it;
    };
    const int d = FIRST_FIELD_COL, e = d + 1, f = d + 2;
    struct CASE {
        const char *name;
        std::vector<CONDITION_ITEM> items;
        std::string formula;
    } cases[] = {
        {"one row", {item(d, 5, 5, -1)}, "Path!$D$2<>$D$3"},
        {"three rows", {item(d, 1, 0, 0), item(e, 2, 3, 1), item(f, 3, 1, -1)},
         "OR(Path!$F$2<$F$3,AND(Path!$E$2>=$E$3,(Path!$D$2>$D$3)))"},
        {"a row without threshold", {item(d, 1, 0, 0), item(e, -1, 3, 1), item(f, 3, 1, -1)},
         "AND(Path!$F$2<$F$3,(Path!$D$2>$D$3))"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        Book().ClearRange(DATA_CONDITION_ROW, 3, DATA_CONDITION_ROW, f, WB_CLEAR_CONTENTS);
        ASSERT_TRUE(WriteTerminationCondition(Book(), c.items));
        std::string formula = Book().FormulaOnSheet(1, DATA_CONDITION_ROW, 3);
        std::erase(formula, ' ');
        EXPECT_EQ(formula, c.formula);
        for (const CONDITION_ITEM &it : c.items) {
            if (it.threshold >= 0) {
                EXPECT_EQ(Book().NumberOnSheet(1, DATA_CONDITION_ROW, it.column), it.threshold);
            }
        }
    }
    EXPECT_FALSE(WriteTerminationCondition(Book(), {item(d, -1, 0, -1)}));
}

// A simulation of ten cycles: each cycle takes the order once (5). It runs
// all ten without a condition, and stops at the third once the total
// reaches 15; "Condition" alone runs uncounted cycles until then.
TEST_F(WorksheetPaths, TheConditionEndsTheSimulation)
{
    SetValue("Ship it", 0);
    CONDITION_ITEM reached;
    reached.column = FIRST_FIELD_COL;
    reached.threshold = 15;
    reached.comparison = 3; // >=
    ASSERT_TRUE(WriteTerminationCondition(Book(), {reached}));
    const struct {
        int onStop;
        double total;
    } cases[] = {{0, 50}, {2, 15}, {1, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.onStop);
        Simulate(10, c.onStop);
        ASSERT_EQ(doc->model.paths.GetCount(), 1);
        const PATH_RECORD *path = FirstPath();
        int taken = 0;
        for (size_t i = 0; i < path->boxes.size(); ++i)
            if (path->boxes[i] == Box("Take the order"))
                taken += path->HasValues() ? path->values[i] : 1;
        EXPECT_EQ(5 * taken, c.total);
        EXPECT_EQ(path->cycles, int(c.total) / 5);
    }
    EXPECT_TRUE(messages.empty());
}

// A condition whose formula gives an error that no total mends stops the
// run with a message and saves nothing, even with "Condition" alone, which
// would otherwise cycle for ever.
TEST_F(WorksheetPaths, AConditionInErrorStopsTheRun)
{
    Book().SetFormulaOnSheet(1, DATA_CONDITION_ROW, 3, "NOSUCHFUNCTION(Path!D2)>1");
    std::string error;
    ASSERT_EQ(doc->worksheet->TerminationConditionState(error), -1);
    EXPECT_EQ(error, "#NAME?");
    Simulate(10, 1);
    EXPECT_EQ(doc->model.paths.GetCount(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("termination condition"), std::string::npos);
}

// The condition, the History and the path totals are the workbook's and
// come back with the reopened document.
TEST_F(WorksheetPaths, SavedAndReopened)
{
    CONDITION_ITEM reached;
    reached.column = FIRST_FIELD_COL;
    reached.threshold = 15;
    reached.comparison = 3;
    ASSERT_TRUE(WriteTerminationCondition(Book(), {reached}));
    const int32_t shipped = AddPath({"Take the order", "Ship it"})->id;
    view->LogToHistory(1, HISTORY_TITLE_MANUAL);
    doc->worksheet->ShowNewPaths();
    const int logged = HistoryRows();
    ASSERT_EQ(logged, 3);
    TempFolder folder;
    const std::string path = folder.File("paths.kvd");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));

    auto reopened = std::make_unique<VANTO_DOC>();
    reopened->autoDelete = FALSE;
    ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
    auto *again = new FrameWnd;
    again->Create(nullptr, "Again", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, nullptr, 0);
    CreateContext context;
    context.newViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);
    context.currentDoc = reopened.get();
    auto *other = static_cast<MAIN_SS_VIEW *>(again->CreateView(&context));
    other->OnInitialUpdate();
    CF1Book &book = *other->Book();
    EXPECT_EQ(book.FormulaOnSheet(1, DATA_CONDITION_ROW, 3), "Path!$D$2>=$D$3");
    EXPECT_EQ(book.NumberOnSheet(1, DATA_CONDITION_ROW, FIRST_FIELD_COL), 15);
    EXPECT_EQ(book.TextOnSheet(HISTORY, 1, 1), "Manual Path Created");
    EXPECT_EQ(book.NumberOnSheet(HISTORY, 3, 1), shipped);
    EXPECT_EQ(book.NumberOnSheet(HISTORY, 3, 5), 12);
    EXPECT_NE(reopened->model.paths.FindById(shipped), nullptr);
    again->DestroyWindow();
    PumpWaitingMessages();
}

// A new walk starts from an empty Path sheet: the path shown there before
// leaves no counts and no totals behind.
TEST_F(WorksheetPaths, StartNewPathEmptiesThePathSheet)
{
    GetProgramPreferences().analysis.showNavigatorOnWalk = 0;
    const int32_t shipped = AddPath({"Take the order", "Ship it"})->id;
    view->SelectSheet(2);
    view->PathController().ShowPath(shipped);
    const int row = Box("Ship it")->sheetRow;
    ASSERT_EQ(Book().NumberOnSheet(2, row, 1), 1);
    ASSERT_EQ(Book().NumberOnSheet(2, 2, FIRST_FIELD_COL), 12);
    doc->OnStartNewPath();
    EXPECT_EQ(Book().NumberOnSheet(2, row, 1), 0);
    EXPECT_EQ(Book().NumberOnSheet(2, 2, FIRST_FIELD_COL), 0);
}

// Delete Path takes the selected rows off the Analysis sheet (their paths
// go at the next synchronisation); Append Path goes on from a walk with
// the boxes of the selected path, and is offered only while walking.
TEST_F(WorksheetPaths, DeleteAndAppendPathRows)
{
    GetProgramPreferences().analysis.showNavigatorOnWalk = 0;
    const int32_t first = AddPath({"Take the order", "In stock?"})->id;
    const int32_t second = AddPath({"Ship it", "Send the invoice"})->id;
    doc->worksheet->ShowNewPaths();
    ANALYSIS_SHEET_CTRL &analysis = view->AnalysisController();
    view->SelectSheet(3);
    const int row = analysis.RowOfPathId(second);
    Book().Select(row, 1, row, 1);
    doc->OnStartNewPath();
    const size_t before = doc->model.pathTrace.Boxes().size();
    view->SendMessage(WM_COMMAND, 33313);
    const std::vector<BOX *> walked = doc->model.pathTrace.Boxes();
    ASSERT_EQ(walked.size(), before + 2);
    EXPECT_EQ(walked.back(), Box("Send the invoice"));
    EXPECT_TRUE(view->redrawFromWalk);

    view->SelectSheet(3);
    Book().Select(analysis.RowOfPathId(first), 1, analysis.RowOfPathId(first), 1);
    view->SendMessage(WM_COMMAND, 33312);
    EXPECT_EQ(analysis.RowOfPathId(first), 1);
    EXPECT_GE(analysis.RowOfPathId(second), ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW);
}

// With "AutoRecalcTotals" on, a value edited on the Data sheet marks its
// box, and the Analysis sheet's totals follow when the user turns to it;
// with it off they wait for Recalculate Totals.
TEST_F(WorksheetPaths, TotalsFollowAnEditWhenTheAnalysisSheetIsShown)
{
    const int32_t shipped = AddPath({"Take the order", "In stock?", "Ship it"})->id;
    doc->worksheet->ShowNewPaths();
    BookControl &control = *view->GetControl();
    for (const int automatic : {0, 1}) {
        SCOPED_TRACE(automatic);
        GetProgramPreferences().analysis.autoRecalcTotals = automatic;
        view->SelectSheet(1);
        const int row = Box("Ship it")->sheetRow;
        SetValue("Ship it", 10 + automatic);
        Book().Select(row, FIRST_FIELD_COL, row, FIRST_FIELD_COL);
        BookEvent edited;
        edited.id = BOOK_EVENT_END_EDIT;
        view->OnBookEvent(control, edited); // as the user's edit ends
        Book().SetCurrentSheet(3);
        BookEvent turned;
        turned.id = BOOK_EVENT_SEL_CHANGE;
        view->OnBookEvent(control, turned); // the user turns to the Analysis sheet
        EXPECT_EQ(TotalOf(shipped), automatic ? 16 : 12);
        EXPECT_EQ(doc->model.AnyBit12(), !automatic);
    }
}

// Values typed on the Data sheet count in the path totals as the sheet reads
// them (a time typed alone as its fraction of a day), and a total shows in
// its field's format, rounded half away from zero.
TEST_F(WorksheetPaths, TypedValuesCountInTotalsShownAsTheFieldsFormat)
{
    const struct {
        const char *format, *first, *second;
        double total;
        const char *shown;
    } cases[] = {{"0", "5", "7.5", 12.5, "13"}, {"h:mm", "0:30", "1:15", 1.75 / 24, "1:45"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        view->SelectSheet(1);
        Book().Select(DATA_INITIAL_ROW, FIRST_FIELD_COL, DATA_INITIAL_ROW, FIRST_FIELD_COL);
        Book().SetNumberFormat(c.format);
        Book().SetEntry(Box("Take the order")->sheetRow, FIRST_FIELD_COL, c.first);
        Book().SetEntry(Box("Ship it")->sheetRow, FIRST_FIELD_COL, c.second);
        const int32_t id = AddPath({"Take the order", "In stock?", "Ship it"})->id;
        doc->worksheet->ShowNewPaths();
        EXPECT_DOUBLE_EQ(TotalOf(id), c.total);
        view->SelectSheet(3);
        EXPECT_EQ(Book().FormattedText(view->AnalysisController().RowOfPathId(id), 5), c.shown);
    }
}
