// The worksheet view's path commands on a fixed path list: Sort on the
// Analysis sheet, Identify Paths with its History entry, and Path
// Statistics, with the dialogs answered by a stand-in.
#include "common/test_util.h"
#include "document/identify_request.h"
#include "document/path_windows.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/path_record.h"
#include "outside/workbook/cell_format.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "views/analysis_sheet_ctrl.h"
#include "views/main_ss_view.h"
#include "settings/preferences.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace kvtest;

namespace {

// The dialogs' answers, and what they were shown.
class ScriptedWindows : public PathWindows {
public:
    ScriptedWindows() { SetCurrent(this); }
    ~ScriptedWindows() override { SetCurrent(nullptr); }

    bool AskSortKeys(const std::vector<std::string> &headings, std::vector<int> &keys) override
    {
        sortHeadings = headings;
        keys = sortKeys;
        return !sortKeys.empty();
    }
    bool AskIdentify(const std::vector<std::pair<std::string, int>> &fields, const bool exists[3],
                     IDENTIFY_REQUEST &request) override
    {
        identifyFields = fields;
        std::copy(exists, exists + 3, typesExisting);
        request = identify;
        return true;
    }
    void ShowIdentifyResults(const IDENTIFY_REQUEST &request) override { shown = request; }
    bool AskNewPath(std::string &name, std::string &description) override
    {
        offeredName = name;
        if (newName.empty())
            return false;
        name = newName;
        description = newDescription;
        return true;
    }
    void ShowPathStatistics(const PATH_RECORD &record, const std::string &name,
                            const std::string &description) override
    {
        statsId = record.id;
        statsName = name;
        statsDescription = description;
    }

    std::vector<int> sortKeys;
    std::vector<std::string> sortHeadings;
    std::string offeredName, newName, newDescription; // an empty new name cancels
    IDENTIFY_REQUEST identify;
    std::vector<std::pair<std::string, int>> identifyFields;
    bool typesExisting[3] = {};
    IDENTIFY_REQUEST shown;
    int32_t statsId = -1;
    std::string statsName, statsDescription;
};

// The sample flowchart in analysis mode in a worksheet view of its own,
// with the field "Cost" and four saved paths: two analysis paths costing
// 12, a manual one costing 5 and an analysis one costing 7.
class PathCommands : public testing::Test {
protected:
    void SetUp() override
    {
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
        Book().SetNumberOnSheet(1, Box("Take the order")->sheetRow, FIRST_FIELD_COL, 5);
        Book().SetNumberOnSheet(1, Box("Ship it")->sheetRow, FIRST_FIELD_COL, 7);
        Book().SetNumberOnSheet(1, Box("Reorder")->sheetRow, FIRST_FIELD_COL, 7);
        shipped = AddPath(0, {"Take the order", "Ship it"});
        reordered = AddPath(0, {"Take the order", "Reorder"});
        manual = AddPath(1, {"Take the order"});
        cheap = AddPath(0, {"Ship it"});
        // The two of the order are the likeliest analysis paths, tied.
        for (auto [id, probability] : {std::pair{shipped, 0.4f}, {reordered, 0.4f}, {cheap, 0.2f}})
            doc->model.paths.FindById(id)->probability = probability;
        doc->analysisMode = 1;
        doc->model.analysisMode = true;
        view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        PumpWaitingMessages();
    }

    CF1Book &Book() const { return *view->Book(); }
    BOX *Box(const std::string &text)
    {
        for (BOX *box : doc->model.Boxes())
            if (box->GetText() && std::string(box->GetText()).ends_with(text))
                return box;
        return nullptr;
    }
    int32_t AddPath(int32_t type, std::initializer_list<const char *> boxes)
    {
        auto *record = new PATH_RECORD;
        record->type = type;
        for (const char *name : boxes)
            record->boxes.push_back(Box(name));
        return doc->model.paths.AddRecord(record)->id;
    }
    // The path ids of the Analysis rows, top down.
    std::vector<int32_t> RowOrder()
    {
        std::vector<int32_t> ids;
        view->SelectSheet(3);
        for (int row = ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW; row <= Book().LastUsedRow(); ++row)
            ids.push_back(view->AnalysisController().PathIdOfRow(row));
        return ids;
    }
    bool Enabled(UINT command)
    {
        struct Probe : CmdUI {
            void Enable(BOOL on) override
            {
                enabled = on;
                CmdUI::Enable(on);
            }
            BOOL enabled = FALSE;
        } probe;
        probe.id = command;
        probe.DoUpdate(view, TRUE);
        return probe.enabled;
    }

    ScriptedWindows windows;
    std::unique_ptr<VANTO_DOC> doc;
    FrameWnd *frame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
    int32_t shipped = 0, reordered = 0, manual = 0, cheap = 0;
};

constexpr UINT SORT = 33082, IDENTIFY = 33085, PATH_STATISTICS = 33326;

} // namespace

// Sort takes only a selection of path rows spanning rows; the dialog gets
// the headings of the fixed and field columns, and its keys sort the rows
// (a descending key first, equal totals then by the ascending id).
TEST_F(PathCommands, SortOrdersTheSelectedPathRowsByTheKeys)
{
    const std::vector<int32_t> listed = RowOrder();
    ASSERT_EQ(listed, (std::vector<int32_t>{shipped, reordered, manual, cheap}));
    const int first = ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW, last = first + 3;

    windows.sortKeys = {-5, 1};
    Book().Select(1, 1, last, 5); // reaches into the headings
    EXPECT_FALSE(Enabled(SORT));
    view->SendMessage(WM_COMMAND, SORT);
    EXPECT_TRUE(windows.sortHeadings.empty()) << "no dialog";
    Book().Select(first, 1, first, 5); // a single row
    EXPECT_FALSE(Enabled(SORT));

    Book().Select(first, 1, last, 5);
    EXPECT_TRUE(Enabled(SORT));
    view->SendMessage(WM_COMMAND, SORT);
    ASSERT_EQ(windows.sortHeadings.size(), 5u);
    EXPECT_EQ(windows.sortHeadings[4], "Cost");
    EXPECT_EQ(RowOrder(), (std::vector<int32_t>{shipped, reordered, cheap, manual}));

    // Rows selected by a part of their columns move whole: every id keeps
    // its own name and totals, and a key outside the selection still sorts.
    std::map<int32_t, std::string> rowOf;
    for (int row = first; row <= last; ++row)
        rowOf[view->AnalysisController().PathIdOfRow(row)] = Book().Text(row, 3) + Book().FormattedText(row, 5);
    windows.sortKeys = {1};
    Book().Select(first, 1, last, 1);
    view->SendMessage(WM_COMMAND, SORT);
    EXPECT_EQ(RowOrder(), (std::vector<int32_t>{shipped, reordered, manual, cheap}));
    for (int row = first; row <= last; ++row)
        EXPECT_EQ(Book().Text(row, 3) + Book().FormattedText(row, 5), rowOf[view->AnalysisController().PathIdOfRow(row)]);
    windows.sortKeys = {-5};
    Book().Select(first, 1, last, 2);
    view->SendMessage(WM_COMMAND, SORT);
    EXPECT_EQ(RowOrder(), (std::vector<int32_t>{shipped, reordered, cheap, manual}));

    doc->simulationRunning = true;
    Book().Select(first, 1, last, 5);
    EXPECT_FALSE(Enabled(SORT));
}

// Critical among analysis paths lists the two paths tied at 12 and stops
// at the one of 7; optimal finds the one of 7; normalized lists the two
// analysis paths tied at the highest probability. The History gets a bold title and one row per name, and
// the results are shown; the first path found is highlighted.
TEST_F(PathCommands, IdentifyFindsTiesWritesHistoryAndShowsResults)
{
    IDENTIFY_REQUEST &request = windows.identify;
    request.criteria = {{"Cost", 0}};
    request.find[IDENTIFY_REQUEST::MOST_LIKELY] = false;
    request.scope[1] = request.scope[2] = false; // analysis paths only
    EXPECT_TRUE(Enabled(IDENTIFY));
    view->SelectSheet(3);
    view->SendMessage(WM_COMMAND, IDENTIFY);

    ASSERT_EQ(windows.identifyFields.size(), 1u);
    EXPECT_EQ(windows.identifyFields[0].first, "Cost");
    EXPECT_TRUE(windows.typesExisting[0] && windows.typesExisting[1]);
    EXPECT_FALSE(windows.typesExisting[2]);

    const IDENTIFY_REQUEST &found = windows.shown;
    EXPECT_EQ(found.criteriaText, "Cost");
    EXPECT_EQ(found.result[IDENTIFY_REQUEST::CRITICAL], shipped);
    EXPECT_EQ(found.names[IDENTIFY_REQUEST::CRITICAL].size(), 2u);
    EXPECT_EQ(found.result[IDENTIFY_REQUEST::OPTIMAL], cheap);
    EXPECT_EQ(found.names[IDENTIFY_REQUEST::OPTIMAL], (std::vector<std::string>{view->AnalysisPathName(cheap)}));
    EXPECT_EQ(found.result[IDENTIFY_REQUEST::MOST_LIKELY], -1);
    EXPECT_EQ(found.names[IDENTIFY_REQUEST::NORMALIZED],
              (std::vector<std::string>{view->AnalysisPathName(shipped), view->AnalysisPathName(reordered)}));
    EXPECT_EQ(found.result[IDENTIFY_REQUEST::NORMALIZED], reordered);
    EXPECT_EQ(view->GetCurrentSheet(), 3) << "the sheet the command started on";
    EXPECT_NE(RowOrder(), std::vector<int32_t>{}) << "the rows are all still there";
    EXPECT_EQ(RowOrder().size(), 4u);

    CF1Book &book = Book();
    const int title = 1;
    EXPECT_EQ(book.TextOnSheet(4, title, 1).rfind("Identify Path Results: ", 0), 0u);
    view->SelectSheet(4);
    EXPECT_TRUE(book.FormatOf(title, 1).fontStyle & FONT_BOLD);
    EXPECT_EQ(book.TextOnSheet(4, title + 1, 1),
              "Critical Path Identified(Cost): " + found.names[IDENTIFY_REQUEST::CRITICAL][0]);
    EXPECT_EQ(book.TextOnSheet(4, title + 3, 1),
              "Optimal Path Identified(Cost): " + found.names[IDENTIFY_REQUEST::OPTIMAL][0]);
    EXPECT_EQ(book.TextOnSheet(4, title + 4, 1).rfind("Normalized Path Identified: ", 0), 0u);
    EXPECT_EQ(book.LastUsedRow(), title + 5);

    // A second run goes below the first.
    view->SendMessage(WM_COMMAND, IDENTIFY);
    view->SelectSheet(4);
    EXPECT_EQ(book.TextOnSheet(4, title + 6, 1).rfind("Identify Path Results: ", 0), 0u);
}

// Path Statistics shows the selected path with its Analysis row's name and
// description; without a selected path it is off.
TEST_F(PathCommands, PathStatisticsShowsTheSelectedPath)
{
    view->selectedPathId = -1;
    EXPECT_FALSE(Enabled(PATH_STATISTICS));
    view->SelectSheet(3);
    view->selectedPathId = manual;
    EXPECT_TRUE(Enabled(PATH_STATISTICS));
    view->SendMessage(WM_COMMAND, PATH_STATISTICS);
    EXPECT_EQ(windows.statsId, manual);
    EXPECT_EQ(windows.statsName, view->AnalysisPathName(manual));
    EXPECT_FALSE(windows.statsName.empty());
    EXPECT_FALSE(windows.statsDescription.empty());
}

// The sorted rows and the History entry are the workbook's: saved with the
// document, they come back when it is opened in a new view.
TEST_F(PathCommands, SortedRowsAndHistoryAreSavedAndReopened)
{
    windows.sortKeys = {-5, -1};
    view->SelectSheet(3);
    Book().Select(ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW, 1, ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW + 3, 5);
    view->SendMessage(WM_COMMAND, SORT);
    const std::vector<int32_t> sorted = RowOrder();
    EXPECT_EQ(sorted, (std::vector<int32_t>{reordered, shipped, cheap, manual}));
    windows.identify.criteria = {{"Cost", 0}};
    view->SendMessage(WM_COMMAND, IDENTIFY);
    const std::string title = Book().TextOnSheet(4, 1, 1);
    ASSERT_FALSE(title.empty());

    kvtest::TempFolder folder;
    const std::string path = folder.File("paths.kvm");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    TearDown();
    doc = std::make_unique<VANTO_DOC>();
    doc->autoDelete = FALSE;
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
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
    EXPECT_EQ(Book().TextOnSheet(4, 1, 1), title);
    EXPECT_EQ(Book().TextOnSheet(4, 2, 1).rfind("Critical Path Identified(Cost): ", 0), 0u);
    EXPECT_EQ(RowOrder(), sorted);
}

// A new walk is saved under the name the user gives it; cancelling the
// name window keeps the walk, at Save Path and at End Edit Path alike.
TEST_F(PathCommands, SavePathNamesANewWalk)
{
    const int before = doc->model.paths.GetCount();
    view->SelectSheet(2); // walks show on the Path sheet
    doc->OnStartNewPath();
    ASSERT_TRUE(doc->IsWalking());
    doc->WalkTo(Box("Take the order"));
    doc->WalkTo(Box("Ship it"));
    doc->OnSavePath();
    EXPECT_EQ(windows.offeredName.rfind("Manual Path ", 0), 0u);
    EXPECT_EQ(doc->model.paths.GetCount(), before) << "cancelled";
    EXPECT_EQ(doc->model.pathTrace.GetCount(), 2);
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDYES; });
    doc->OnEndEditPath(); // "save this path?" answered Yes, then cancelled
    SetMessageBoxScript({});
    EXPECT_TRUE(doc->IsWalking());

    windows.newName = "Express";
    windows.newDescription = "straight to shipping";
    doc->OnSavePath();
    ASSERT_EQ(doc->model.paths.GetCount(), before + 1);
    const int32_t id = static_cast<PATH_RECORD *>(doc->model.paths.GetTail())->id;
    EXPECT_EQ(view->AnalysisPathName(id), "Express");
    view->SelectSheet(3);
    const int row = view->AnalysisController().RowOfPathId(id);
    EXPECT_EQ(Book().Text(row, 4), "straight to shipping");
}

namespace {

constexpr UINT SAVE_PATH_AS_NEW_ROW = 33311, SAVE_PATH_AS_NEW = 33033;
constexpr int HISTORY = 4;

// The user selects the path's row on the Analysis sheet.
void SelectPathRow(MAIN_SS_VIEW &view, int32_t id)
{
    view.SelectSheet(3);
    const int row = view.AnalysisController().RowOfPathId(id);
    view.Book()->Select(row, 2, row, 2);
    BookEvent changed;
    changed.id = BOOK_EVENT_SEL_CHANGE;
    view.OnBookEvent(*view.GetControl(), changed);
}

} // namespace

// Save Path As New on a selected Analysis row copies the path under the
// name the user gives (the row's name offered); Cancel copies nothing.
TEST_F(PathCommands, SavePathAsNewCopiesTheSelectedPath)
{
    view->SelectSheet(3);
    Book().SetText(view->AnalysisController().RowOfPathId(reordered), 3, "Backorder");
    SelectPathRow(*view, reordered);
    const int before = doc->model.paths.GetCount();
    view->SendMessage(WM_COMMAND, SAVE_PATH_AS_NEW_ROW);
    EXPECT_EQ(windows.offeredName, "Backorder");
    EXPECT_EQ(doc->model.paths.GetCount(), before) << "cancelled";

    windows.newName = "Backorder again";
    windows.newDescription = "a copy";
    view->SendMessage(WM_COMMAND, SAVE_PATH_AS_NEW_ROW);
    ASSERT_EQ(doc->model.paths.GetCount(), before + 1);
    const auto *copy = static_cast<PATH_RECORD *>(doc->model.paths.GetTail());
    const PATH_RECORD *original = doc->model.paths.FindById(reordered);
    EXPECT_NE(copy->id, reordered);
    EXPECT_EQ(copy->boxes, original->boxes);
    EXPECT_EQ(copy->type, original->type);
    EXPECT_EQ(view->AnalysisPathName(copy->id), "Backorder again");
    EXPECT_EQ(view->GetCurrentSheet(), 3);
    EXPECT_EQ(doc->model.paths.editedId, -1);
    EXPECT_TRUE(doc->model.pathTrace.IsEmpty());
    EXPECT_TRUE(doc->IsModified());
}

// A walk saved as a new path is named before its row reaches the History,
// and a saved edit logs the path's row with the totals of its new boxes.
TEST_F(PathCommands, HistoryRowsOfNamedWalksAndSavedEdits)
{
    GetProgramPreferences().analysis.saveToHistory = 1;
    view->SelectSheet(2);
    doc->OnStartNewPath();
    doc->WalkTo(Box("Take the order"));
    windows.newName = "Express";
    doc->OnSavePath(); // then edits the new path
    ASSERT_TRUE(doc->IsWalking());
    int last = 0;
    {
        view->SelectSheet(HISTORY);
        last = Book().LastUsedRow();
        view->SelectSheet(2);
    }
    EXPECT_EQ(Book().TextOnSheet(HISTORY, last - 2, 1), "Manual Path Created");
    EXPECT_EQ(Book().TextOnSheet(HISTORY, last, 3), "Express");
    EXPECT_EQ(Book().NumberOnSheet(HISTORY, last, 5), 5);

    doc->WalkTo(Box("Ship it"));
    const int32_t express = doc->SelectedPathId();
    doc->OnSavePath();
    view->SelectSheet(HISTORY);
    const int end = Book().LastUsedRow();
    view->SelectSheet(2);
    ASSERT_EQ(end, last + 3);
    EXPECT_EQ(Book().TextOnSheet(HISTORY, last + 1, 1), "Path Edited Manually");
    EXPECT_EQ(Book().TextOnSheet(HISTORY, last + 2, 5), "Cost");
    EXPECT_EQ(Book().NumberOnSheet(HISTORY, end, 1), express);
    EXPECT_EQ(Book().NumberOnSheet(HISTORY, end, 5), 12) << "the edited path's own totals";
    doc->OnEndEditPath();
}

// During a walk, Save Path As New keeps the edited path as it was and goes
// on editing the new one.
TEST_F(PathCommands, SavePathAsNewDuringAnEditKeepsTheOriginal)
{
    SelectPathRow(*view, manual);
    view->SelectSheet(2);
    ASSERT_EQ(doc->SelectedPathId(), manual);
    doc->OnEditPath();
    ASSERT_TRUE(doc->IsWalking());
    doc->WalkTo(Box("In stock?"));
    windows.newName = "Longer";
    const int before = doc->model.paths.GetCount();
    doc->OnCmdMsg(SAVE_PATH_AS_NEW, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(doc->model.paths.GetCount(), before + 1);
    EXPECT_EQ(doc->model.paths.FindById(manual)->boxes.size(), 1u);
    const auto *added = static_cast<PATH_RECORD *>(doc->model.paths.GetTail());
    EXPECT_EQ(added->boxes.size(), 2u);
    EXPECT_EQ(doc->model.paths.editedId, added->id);
    EXPECT_EQ(view->AnalysisPathName(added->id), "Longer");
    doc->OnEndEditPath();
}
