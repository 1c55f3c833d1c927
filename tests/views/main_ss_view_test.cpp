// The worksheet view: the five sheets, box rows following the boxes, the
// column-A conversions around a save, analysis mode in and out, and a
// damaged workbook block.
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "document/worksheet_link.h"
#include "model/box.h"
#include "model/outline_item.h"
#include "model/path_record.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "views/analysis_sheet_ctrl.h"
#include "views/data_sheet_ctrl.h"
#include "views/sheet_controller.h"
#include "views/main_ss_view.h"
#include "views/worksheet_command_ids.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace kvtest;

namespace {

// A worksheet view on a document, in a frame of its own.
class SheetView {
public:
    explicit SheetView(VANTO_DOC &document) : doc(document)
    {
        BookControl::Register();
        frame = new FrameWnd;
        frame->Create(nullptr, "Sheet", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, nullptr, 0);
        CreateContext context;
        context.newViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);
        context.currentDoc = &doc;
        view = static_cast<MAIN_SS_VIEW *>(frame->CreateView(&context));
        frame->SetActiveView(view);
        frame->RecalcLayout();
        view->OnInitialUpdate();
        PumpWaitingMessages();
    }
    ~SheetView()
    {
        frame->DestroyWindow();
        PumpWaitingMessages();
    }
    SheetView(const SheetView &) = delete;
    SheetView &operator=(const SheetView &) = delete;

    CF1Book &Book() const { return *view->Book(); }

    VANTO_DOC &doc;
    FrameWnd *frame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
};

// A document typed from the sample flowchart.
std::unique_ptr<VANTO_DOC> NewDocument()
{
    auto doc = std::make_unique<VANTO_DOC>();
    doc->autoDelete = FALSE;
    EXPECT_TRUE(doc->OnNewDocument());
    TypeDiagram(*doc);
    return doc;
}

BOX *BoxNamed(VANTO_DOC &doc, const std::string &text)
{
    for (BOX *box : doc.model.Boxes())
        if (box->GetText() && std::string(box->GetText()).ends_with(text))
            return box;
    return nullptr;
}

// Adds a data field after the existing ones, with its initial value.
void AddField(SheetView &sheet, const std::string &name, const std::string &initial)
{
    sheet.view->SelectSheet(1);
    const int col = FIRST_FIELD_COL + sheet.view->CountDataFields();
    sheet.Book().SetText(DATA_HEADER_ROW, col, name);
    sheet.Book().SetEntry(DATA_INITIAL_ROW, col, initial);
    sheet.view->UpdateDataColumns();
}

} // namespace

TEST(MainSsView, NewDocumentHasFiveNamedSheetsAndARowPerBox)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    ASSERT_EQ(book.SheetCount(), SHEET_COUNT);
    const char *names[] = {"Data", "Path", "Analysis", "History", "Work"};
    for (int i = 1; i <= SHEET_COUNT; ++i)
        EXPECT_EQ(book.SheetName(i), names[i - 1]);
    EXPECT_EQ(book.TextOnSheet(1, 1, 1), "Line #");
    EXPECT_EQ(book.TextOnSheet(1, 2, 3), "Initial Field Values");
    std::map<int, BOX *> rows;
    for (BOX *box : doc->model.Boxes()) {
        EXPECT_GE(box->sheetRow, FIRST_BOX_ROW);
        EXPECT_EQ(book.NumberOnSheet(1, box->sheetRow, 1), box->boxId);
        EXPECT_TRUE(rows.emplace(box->sheetRow, box).second) << "two boxes share row " << box->sheetRow;
    }
    EXPECT_EQ(int(rows.size()), doc->model.GetCount());
    EXPECT_EQ(doc->model.sheet != nullptr, true);
    EXPECT_EQ(doc->worksheet != nullptr, true);
}

// A new box takes the row after the last used one, never one before row 5,
// and starts with the fields' initial values; a deleted box's row is marked
// gone and compaction removes it, keeping every other box's values.
TEST(MainSsView, BoxRowsFollowAddDeleteAndCompaction)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "7");
    EXPECT_EQ(sheet.view->DataFieldCount(), 1);

    const int lastBefore = book.LastUsedRow();
    book.SetText(lastBefore + 3, 5, "stray"); // an empty row in between does not get reused
    auto *added = new BOX;
    added->SetText("Pack it");
    doc->model.AddBox(added);
    EXPECT_EQ(added->sheetRow, lastBefore + 4);
    EXPECT_EQ(book.NumberOnSheet(1, added->sheetRow, FIRST_FIELD_COL), 7);

    BOX *ship = BoxNamed(*doc, "Ship it");
    BOX *invoice = BoxNamed(*doc, "Send the invoice");
    ASSERT_TRUE(ship && invoice);
    book.SetNumberOnSheet(1, invoice->sheetRow, FIRST_FIELD_COL, 42);
    const int shipRow = ship->sheetRow;
    doc->model.DeleteBox(ship);
    EXPECT_EQ(book.NumberOnSheet(1, shipRow, 1), -1);

    sheet.view->OnCompactBoxRows();
    for (int row = FIRST_BOX_ROW; row <= book.LastUsedRow(); ++row)
        EXPECT_NE(book.NumberOnSheet(1, row, 1), -1) << "row " << row;
    EXPECT_EQ(book.NumberOnSheet(1, invoice->sheetRow, FIRST_FIELD_COL), 42);
    EXPECT_EQ(book.NumberOnSheet(1, invoice->sheetRow, 1), invoice->boxId);
}

// Column A holds box numbers only in the file: after the save it holds the
// references again, and the reopened document finds each value at its own
// box even though a row was gone. A template is written the same way.
TEST(MainSsView, SaveAndReopenKeepsFieldValuesWithTheirBoxes)
{
    for (const bool asTemplate : {false, true}) {
        SCOPED_TRACE(asTemplate ? "template" : "document");
        TempFolder folder;
        const std::string path = folder.File(asTemplate ? "fields.kvt" : "fields.kvm");
        std::map<std::string, double> values;
        {
            auto doc = NewDocument();
            SheetView sheet(*doc);
            CF1Book &book = sheet.Book();
            AddField(sheet, "Minutes", "0");
            doc->model.DeleteBox(BoxNamed(*doc, "Reorder"));
            double value = 10;
            for (BOX *box : doc->model.Boxes()) {
                book.SetNumberOnSheet(1, box->sheetRow, FIRST_FIELD_COL, value);
                values[box->GetText()] = value;
                value += 5;
            }
            if (asTemplate)
                doc->WriteTemplateFile(path);
            else
                ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
            for (BOX *box : doc->model.Boxes())
                EXPECT_EQ(book.NumberOnSheet(1, box->sheetRow, 1), box->boxId);
        }
        auto reopened = std::make_unique<VANTO_DOC>();
        reopened->autoDelete = FALSE;
        ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
        SheetView sheet(*reopened);
        EXPECT_EQ(sheet.view->DataFieldCount(), 1);
        std::string name;
        ASSERT_TRUE(sheet.view->GetDataFieldName(0, name));
        EXPECT_EQ(name, "Minutes");
        EXPECT_EQ(sheet.view->FindDataField("Minutes"), FIRST_FIELD_COL);
        EXPECT_EQ(sheet.view->FindDataField("minutes"), 0);
        ASSERT_EQ(int(values.size()), reopened->model.GetCount());
        for (BOX *box : reopened->model.Boxes()) {
            std::string text;
            ASSERT_TRUE(sheet.view->GetBoxFieldText(*box, 0, text)) << box->GetText();
            EXPECT_EQ(text, std::to_string(int(values[box->GetText()]))) << box->GetText();
        }
        EXPECT_EQ(sheet.Book().LastUsedRow(), FIRST_BOX_ROW + reopened->model.GetCount() - 1);
    }
}

// Analysis mode writes the outline-line indexes, box ids and texts into
// columns A to C; leaving it turns A back into references and clears C.
TEST(MainSsView, AnalysisModeWritesAndClearsTheBoxColumns)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "1");
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDOK; });
    doc->analysisMode = 1;
    doc->model.analysisMode = true;
    sheet.view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);

    std::vector<OUTLINE_ITEM *> lines = sheet.view->OutlineLines();
    int previousIndex = -1;
    for (int row = FIRST_BOX_ROW; row <= book.LastUsedRow(); ++row) {
        const int index = int(book.NumberOnSheet(1, row, 1));
        BOX *box = MAIN_SS_VIEW::BoxOfLine(lines, index);
        ASSERT_NE(box, nullptr) << "row " << row;
        EXPECT_GT(index, previousIndex) << "rows follow the outline";
        previousIndex = index;
        EXPECT_EQ(box->sheetRow, row);
        EXPECT_EQ(book.NumberOnSheet(1, row, 2), box->boxId);
        EXPECT_TRUE(std::string(box->GetText()).ends_with(book.TextOnSheet(1, row, 3))) << box->GetText();
        EXPECT_NE(book.TextOnSheet(1, row, 3), "");
    }
    // A branch step's connection text leaves no blank behind.
    EXPECT_EQ(book.TextOnSheet(1, BoxNamed(*doc, "Ship it")->sheetRow, 3), "Ship it");
    EXPECT_EQ(book.TextOnSheet(1, BoxNamed(*doc, "Reorder")->sheetRow, 3), "Reorder");
    // The Path sheet multiplies each value by the row's counter.
    BOX *take = BoxNamed(*doc, "Take the order");
    book.SetNumberOnSheet(1, take->sheetRow, FIRST_FIELD_COL, 4);
    sheet.view->AddToPathCounter(*take, 3);
    EXPECT_EQ(book.NumberOnSheet(2, take->sheetRow, FIRST_FIELD_COL), 12);
    EXPECT_EQ(book.NumberOnSheet(2, 2, FIRST_FIELD_COL), 12);

    doc->analysisMode = 0;
    doc->model.analysisMode = false;
    sheet.view->SendMessage(WMU_SHEET_LEAVE_ANALYSIS);
    for (BOX *box : doc->model.Boxes()) {
        EXPECT_EQ(book.NumberOnSheet(1, box->sheetRow, 1), box->boxId);
        EXPECT_EQ(book.TextOnSheet(1, box->sheetRow, 3), "");
    }
    SetMessageBoxScript(nullptr);
}

TEST(MainSsView, DataSheetMenusAndEditableCells)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    DATA_SHEET_CTRL &data = sheet.view->DataController();
    struct Case {
        int r1, c1, r2, c2, menu;
    } cases[] = {
        {1, 4, 65536, 4, MENU_DATA_FIELDS}, // whole field columns
        {1, 4, 1, 4, MENU_DATA_HEADERS},    // one field header
        {5, 4, 9, 6, MENU_DATA_CELLS},      // field values
        {3, 3, 3, 3, MENU_DATA_CELLS},      // the termination condition
        {1, 1, 2, 2, MENU_DATA_HEADERS},    // the view's own columns
    };
    for (const Case &c : cases) {
        book.Select(c.r1, c.c1, c.r2, c.c2);
        EXPECT_EQ(data.GetMenuId(), c.menu) << book.SelectionText();
    }
    EXPECT_TRUE(data.CanEditCell(3, 3));
    EXPECT_TRUE(data.CanEditCell(7, 4));
    EXPECT_FALSE(data.CanEditCell(1, 4));
    EXPECT_FALSE(data.CanEditCell(4, 5));
    EXPECT_FALSE(data.CanEditCell(7, 3));
    EXPECT_FALSE(data.CanEditCell(7, 1));
}

// A block whose image the control cannot read opens the diagram with the
// workbook of a new document, and the user is told.
TEST(MainSsView, DamagedWorkbookBlockOpensWithNewWorksheets)
{
    auto doc = NewDocument();
    std::vector<uint8_t> block{12, 0, 0, 0, 'n', 'o', 't', ' ', 'a', ' ', 'b', 'o', 'o', 'k', '!', '!'};
    doc->model.workbookBlock = block;
    std::string told;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        told = request.text;
        return IDOK;
    });
    SheetView sheet(*doc);
    SetMessageBoxScript(nullptr);
    EXPECT_NE(told.find("damaged"), std::string::npos);
    EXPECT_EQ(sheet.Book().SheetCount(), SHEET_COUNT);
    for (BOX *box : doc->model.Boxes())
        EXPECT_GE(box->sheetRow, FIRST_BOX_ROW);
    EXPECT_TRUE(doc->model.workbookBlock.empty());
}

// A command that changes cells saves a workbook state first; the document's
// Undo in analysis mode gives it back, and only while a state is saved.
TEST(MainSsView, AnalysisUndoRestoresTheCellsACommandChanged)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "3");
    doc->analysisMode = 1;
    doc->model.analysisMode = true;
    sheet.view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
    BOX *take = BoxNamed(*doc, "Take the order");
    book.SetNumberOnSheet(1, take->sheetRow, FIRST_FIELD_COL, 9);
    book.Select(take->sheetRow, FIRST_FIELD_COL, take->sheetRow, FIRST_FIELD_COL);

    doc->SetModifiedFlag(FALSE);
    sheet.view->SendMessage(WM_COMMAND, ID_SHEET_CLEAR_CONTENTS);
    EXPECT_EQ(book.TextOnSheet(1, take->sheetRow, FIRST_FIELD_COL), "");
    EXPECT_EQ(sheet.view->UndoDepth(), 1);
    EXPECT_TRUE(doc->IsModified());

    doc->OnEditUndo();
    EXPECT_EQ(book.NumberOnSheet(1, take->sheetRow, FIRST_FIELD_COL), 9);
    EXPECT_EQ(sheet.view->UndoDepth(), 0);
    doc->OnEditUndo(); // nothing left to undo
    EXPECT_EQ(book.NumberOnSheet(1, take->sheetRow, FIRST_FIELD_COL), 9);
    doc->analysisMode = 0;
    doc->model.analysisMode = false;
}

// Freeze Panes freezes the rows and columns between the top-left visible
// cell and the selection; a second time it unfreezes them.
TEST(MainSsView, FreezePanesFollowsTheSelection)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    struct Case {
        int top, left, row, col, rows, cols;
    } cases[] = {
        {1, 1, 3, 2, 2, 1},
        {4, 2, 6, 5, 2, 3},
        {1, 1, 1, 1, 0, 0}, // at the top-left visible cell: nothing frozen
    };
    for (const Case &c : cases) {
        book.SetTopRow(c.top);
        book.SetLeftCol(c.left);
        book.Select(c.row, c.col, c.row, c.col);
        sheet.view->ToggleFreezePanes();
        EXPECT_EQ(book.FrozenRows(), c.rows);
        EXPECT_EQ(book.FrozenCols(), c.cols);
        EXPECT_EQ(book.TopRow(), c.top);
        EXPECT_EQ(sheet.view->PanesFrozen(), c.rows > 0 || c.cols > 0);
        if (sheet.view->PanesFrozen()) {
            sheet.view->ToggleFreezePanes();
            EXPECT_FALSE(sheet.view->PanesFrozen());
        }
    }
}

// The Path sheet multiplies each box's values by its visit counter (text
// counts 0) and totals them in row 2; the termination condition in C3 of
// the Data sheet reads those totals.
TEST(MainSsView, PathSheetTotalsAndTheTerminationCondition)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "0");
    doc->analysisMode = 1;
    doc->model.analysisMode = true;
    sheet.view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
    BOX *take = BoxNamed(*doc, "Take the order");
    BOX *ship = BoxNamed(*doc, "Ship it");
    book.SetNumberOnSheet(1, take->sheetRow, FIRST_FIELD_COL, 5);
    book.SetTextOnSheet(1, ship->sheetRow, FIRST_FIELD_COL, "n/a");
    const std::string row = std::to_string(take->sheetRow);
    EXPECT_EQ(book.FormulaOnSheet(2, take->sheetRow, FIRST_FIELD_COL),
              "IF(ISNUMBER(Data!$D$" + row + "),Data!$D$" + row + "*$A$" + row + ",0)"); // as the control keeps it

    EXPECT_FALSE(doc->HasTerminationCondition());
    book.SetFormulaOnSheet(1, DATA_CONDITION_ROW, 3, "Path!D2>10");
    EXPECT_TRUE(doc->HasTerminationCondition());
    for (int visit = 0; visit < 2; ++visit) {
        doc->RaisePathCounter(*take);
        doc->RaisePathCounter(*ship);
    }
    EXPECT_FALSE(doc->TerminationConditionHolds()); // 2 x 5 + 2 x 0
    doc->RaisePathCounter(*take);
    EXPECT_TRUE(doc->TerminationConditionHolds());  // 3 x 5
    EXPECT_EQ(book.NumberOnSheet(2, 2, FIRST_FIELD_COL), 15);
    EXPECT_EQ(book.NumberOnSheet(2, ship->sheetRow, FIRST_FIELD_COL), 0);

    doc->ClearPathCounters();
    EXPECT_FALSE(doc->TerminationConditionHolds());
    doc->analysisMode = 0;
    doc->model.analysisMode = false;
}

namespace {

// A saved path through the named boxes, of a path type.
PATH_RECORD *AddPath(VANTO_DOC &doc, int32_t type, std::initializer_list<const char *> boxes)
{
    auto *record = new PATH_RECORD;
    record->type = type;
    for (const char *name : boxes)
        record->boxes.push_back(BoxNamed(doc, name));
    return doc.model.paths.AddRecord(record);
}

// A Cost field with a cost on each named box, then analysis mode entered.
void AnalyseCosts(VANTO_DOC &doc, SheetView &sheet, std::initializer_list<std::pair<const char *, double>> costs)
{
    AddField(sheet, "Cost", "0");
    for (const auto &[box, cost] : costs)
        sheet.Book().SetNumberOnSheet(1, BoxNamed(doc, box)->sheetRow, FIRST_FIELD_COL, cost);
    doc.analysisMode = 1;
    doc.model.analysisMode = true;
    sheet.view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
}

} // namespace

// Entering analysis mode lists every saved path with its totals; Identify
// Paths' critical evaluation lists the paths tied on every criterion and
// stops at the first that differs; rows go by path type, and a path whose
// row is gone leaves the list when the sheet is synchronised.
TEST(MainSsView, AnalysisSheetPathRows)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    const int32_t shipped = AddPath(*doc, 0, {"Take the order", "Ship it"})->id;     // 12
    const int32_t reordered = AddPath(*doc, 0, {"Take the order", "Reorder"})->id;   // 12
    const int32_t manual = AddPath(*doc, 1, {"Take the order"})->id;                 // 5
    const int32_t cheap = AddPath(*doc, 0, {"Ship it"})->id;                         // 7
    AnalyseCosts(*doc, sheet, {{"Take the order", 5}, {"Ship it", 7}, {"Reorder", 7}});

    ANALYSIS_SHEET_CTRL &analysis = sheet.view->AnalysisController();
    const int shippedRow = analysis.RowOfPathId(shipped);
    ASSERT_GE(shippedRow, ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW);
    EXPECT_EQ(book.NumberOnSheet(3, shippedRow, 5), 12);
    EXPECT_EQ(book.TextOnSheet(3, shippedRow, 2), "Yes");
    EXPECT_EQ(analysis.RowOfPathId(999), 1);
    book.SetTextOnSheet(3, shippedRow, 1, "   ");
    EXPECT_EQ(analysis.PathIdOfRow(shippedRow), -1); // blanks name no path
    book.SetNumberOnSheet(3, shippedRow, 1, shipped);

    const bool analysisPaths[3] = {true, false, false};
    std::vector<std::string> names;
    EXPECT_EQ(analysis.FindExtremePaths({0}, true, analysisPaths, names), shipped);
    EXPECT_EQ(names.size(), 2u); // the two paths of 12; the one of 7 stops the list
    EXPECT_EQ(analysis.RowOfPathId(shipped), shippedRow); // the sheet is as it was
    EXPECT_EQ(analysis.FindExtremePaths({0}, false, analysisPaths, names), cheap);
    EXPECT_EQ(names.size(), 1u);

    sheet.view->SendMessage(WM_COMMAND, 33071); // the manual paths' rows
    EXPECT_EQ(analysis.RowOfPathId(manual), 1);
    EXPECT_GE(analysis.RowOfPathId(reordered), ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW);
    EXPECT_NE(doc->model.paths.FindById(manual), nullptr); // until the sheet is synchronised
    doc->model.paths.FindById(cheap)->flags |= PATH_RECORD::OUT_OF_SYNC;
    sheet.view->SendMessage(WM_COMMAND, 33073); // out-of-sync rows go with their paths at once
    EXPECT_EQ(analysis.RowOfPathId(cheap), 1);
    EXPECT_EQ(doc->model.paths.FindById(cheap), nullptr);
    EXPECT_GE(analysis.RowOfPathId(shipped), ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW);
    const int32_t simulated = AddPath(*doc, 2, {"Ship it"})->id; // a run's new path, not yet listed
    doc->analysisMode = 0;
    doc->model.analysisMode = false;
    sheet.view->SendMessage(WMU_SHEET_LEAVE_ANALYSIS);
    EXPECT_EQ(doc->model.paths.FindById(manual), nullptr);
    EXPECT_NE(doc->model.paths.FindById(shipped), nullptr);
    EXPECT_NE(doc->model.paths.FindById(simulated), nullptr);
    EXPECT_GE(analysis.RowOfPathId(simulated), ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW);
}

// Totals that show alike are a tie: 0.1 + 0.2 and 0.3 both show 0.3, so
// each is critical and each optimal, as a spreadsheet compares them.
TEST(MainSsView, TotalsEqualToFifteenDigitsTie)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    AddPath(*doc, 0, {"Take the order", "Ship it"});
    AddPath(*doc, 0, {"Reorder"});
    AnalyseCosts(*doc, sheet, {{"Take the order", 0.1}, {"Ship it", 0.2}, {"Reorder", 0.3}});

    ANALYSIS_SHEET_CTRL &analysis = sheet.view->AnalysisController();
    const bool analysisPaths[3] = {true, false, false};
    std::vector<std::string> names;
    for (const bool critical : {true, false}) {
        analysis.FindExtremePaths({0}, critical, analysisPaths, names);
        EXPECT_EQ(names.size(), 2u) << critical;
    }
}

// Undoing a change of the diagram brings the workbook of the snapshot back
// with the boxes: each value is found at its own box again, the deleted
// box's too, and no box is left without a row.
TEST(MainSsView, DiagramUndoKeepsValuesWithTheirBoxes)
{
    TempFolder folder;
    auto doc = NewDocument();
    if (doc->undoFilePath.empty()) {
        doc->undoFilePath = folder.File("undo1.und");
        WriteBytes(doc->undoFilePath, {});
    }
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "0");
    std::map<std::string, double> values;
    double value = 3;
    for (BOX *box : doc->model.Boxes()) {
        book.SetNumberOnSheet(1, box->sheetRow, FIRST_FIELD_COL, value);
        values[box->GetText()] = value++;
    }
    doc->SaveUndoFull();
    doc->model.DeleteBox(BoxNamed(*doc, "Ship it"));
    auto *added = new BOX;
    added->SetText("Pack it");
    doc->model.AddBox(added);
    ASSERT_FALSE(doc->undoSteps.IsEmpty());
    doc->OnEditUndo();

    ASSERT_EQ(int(values.size()), doc->model.GetCount());
    for (BOX *box : doc->model.Boxes()) {
        ASSERT_GE(box->sheetRow, FIRST_BOX_ROW) << box->GetText();
        EXPECT_EQ(book.NumberOnSheet(1, box->sheetRow, 1), box->boxId);
        EXPECT_EQ(book.NumberOnSheet(1, box->sheetRow, FIRST_FIELD_COL), values[box->GetText()]) << box->GetText();
    }
    EXPECT_EQ(sheet.view->DataFieldCount(), 1);
}

namespace {

std::vector<std::pair<WPARAM, LPARAM>> editorCalls;

// Whether the view enables a command, as a menu asks it.
struct CmdUIProbe : CmdUI {
    CmdUIProbe(MAIN_SS_VIEW &view, UINT command)
    {
        id = command;
        DoUpdate(&view, TRUE);
    }
    void Enable(BOOL on) override
    {
        enabled = on;
        CmdUI::Enable(on);
    }
    BOOL enabled = FALSE;
};

LRESULT RecordEdit(MAIN_SS_VIEW &, WPARAM mode, LPARAM index)
{
    editorCalls.emplace_back(mode, index);
    return 1;
}

} // namespace

// The data-field commands hand the field of the selection's first column to
// the editor; Delete over three columns asks three times for the same field.
TEST(MainSsView, DataFieldCommandsAskTheEditorForTheSelectedField)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    for (const char *name : {"A", "B", "C", "D"})
        AddField(sheet, name, "0");
    MAIN_SS_VIEW::SetDataFieldEditor(&RecordEdit);
    editorCalls.clear();
    book.Select(-1, FIRST_FIELD_COL + 1, -1, FIRST_FIELD_COL + 3);
    CmdUIProbe probe(*sheet.view, 33317);
    EXPECT_TRUE(probe.enabled);
    sheet.view->SendMessage(WM_COMMAND, 33317);
    const std::vector<std::pair<WPARAM, LPARAM>> deletes{{3, 1}, {3, 1}, {3, 1}};
    EXPECT_EQ(editorCalls, deletes);
    editorCalls.clear();
    book.Select(1, FIRST_FIELD_COL, 1, FIRST_FIELD_COL); // a header cell alone: no field commands
    EXPECT_FALSE(CmdUIProbe(*sheet.view, 33315).enabled);
    book.Select(-1, FIRST_FIELD_COL + 2, -1, FIRST_FIELD_COL + 2);
    sheet.view->SendMessage(WM_COMMAND, 33315);
    const std::vector<std::pair<WPARAM, LPARAM>> inserts{{1, 2}};
    EXPECT_EQ(editorCalls, inserts);
    MAIN_SS_VIEW::SetDataFieldEditor(nullptr);
}

// A stored row whose column A names no box position (out of range, not a
// whole number, text, or a position another row took already) reads as
// gone; every box without a row gets a new one.
TEST(MainSsView, StoredBoxNumbersOutOfRangeReadAsGone)
{
    auto source = NewDocument();
    std::vector<uint8_t> block;
    {
        SheetView sheet(*source);
        CF1Book &book = sheet.Book();
        book.DeleteRange(FIRST_BOX_ROW, -1, book.LastUsedRow(), -1, WB_SHIFT_ROWS);
        book.SetNumber(5, 1, 1);     // the second box
        book.SetNumber(6, 1, 99);    // past the boxes
        book.SetNumber(7, 1, -5);
        book.SetNumber(8, 1, 0.5);
        book.SetText(9, 1, "box");
        book.SetNumber(10, 1, 1);    // the second box again
        book.SetNumber(11, 1, -1);   // gone already
        sheet.view->SaveWorkbookToMemory();
        block = source->model.workbookBlock;
    }
    auto doc = NewDocument();
    doc->model.workbookBlock = block;
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    BOX *second = doc->model.Boxes()[1];
    EXPECT_EQ(second->sheetRow, 5);
    for (int row = 6; row <= 11; ++row)
        EXPECT_EQ(book.NumberOnSheet(1, row, 1), -1) << "row " << row;
    for (BOX *box : doc->model.Boxes()) {
        EXPECT_GE(box->sheetRow, FIRST_BOX_ROW);
        EXPECT_EQ(book.NumberOnSheet(1, box->sheetRow, 1), box->boxId);
    }
}

// Filling a field column writes a non-zero integer as a number and anything
// else as text; a field's initial value reaches every box row without the
// user's clipboard being touched; all fields can go at once.
TEST(MainSsView, FieldColumnsFillAndTakeTheirInitialValue)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "0");
    AddField(sheet, "Owner", "nobody");
    struct Case {
        const char *value;
        int type;
    } cases[] = {{"12", WB_TYPE_NUMBER}, {"-3", WB_TYPE_NUMBER}, {"0", WB_TYPE_TEXT}, {"1.5", WB_TYPE_TEXT}, {"x", WB_TYPE_TEXT}};
    const int row = doc->model.Boxes()[0]->sheetRow;
    for (const Case &c : cases) {
        sheet.view->FillFieldColumn(FIRST_FIELD_COL, c.value);
        book.SetCurrentSheet(1);
        EXPECT_EQ(book.CellType(row, FIRST_FIELD_COL), c.type) << c.value;
        EXPECT_EQ(book.Text(row, FIRST_FIELD_COL), c.value);
    }

    const std::string own = "the user's own text";
    ASSERT_TRUE(OpenClipboard());
    EmptyClipboard();
    SetClipboardData(CF_TEXT, own.data(), own.size());
    CloseClipboard();
    book.SetEntry(DATA_INITIAL_ROW, FIRST_FIELD_COL + 1, "Ann");
    sheet.view->ApplyInitialValue(FIRST_FIELD_COL + 1);
    for (BOX *box : doc->model.Boxes())
        EXPECT_EQ(book.TextOnSheet(1, box->sheetRow, FIRST_FIELD_COL + 1), "Ann");
    EXPECT_EQ(GetClipboardText(), own);

    sheet.view->DeleteAllDataFields();
    EXPECT_EQ(sheet.view->DataFieldCount(), 0);
    EXPECT_EQ(book.TextOnSheet(1, row, FIRST_FIELD_COL), "");
}

// A box showing a data field shows its name and its value from the sheet,
// follows a renamed field and shows nothing of a removed one.
TEST(MainSsView, BoxesShowTheirDataFields)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "12");
    BOX *box = BoxNamed(*doc, "Ship it");
    box->showItems.codes = {10};
    EXPECT_EQ(box->GetDisplayText(), "Cost: ") << "rows made before the field have no value";
    sheet.view->ApplyInitialValue(FIRST_FIELD_COL);
    EXPECT_EQ(box->GetDisplayText(), "Cost: 12");
    book.SetTextOnSheet(1, DATA_HEADER_ROW, FIRST_FIELD_COL, "Price");
    book.SetNumberOnSheet(1, box->sheetRow, FIRST_FIELD_COL, 30);
    sheet.view->UpdateDataColumns();
    EXPECT_EQ(box->GetDisplayText(), "Price: 30");
    sheet.view->DeleteAllDataFields();
    EXPECT_EQ(box->GetDisplayText(), ": ");
}

// After a run the new paths get their rows with the totals the Path sheet
// would give (a simulation path counts its visits), and rows of paths the
// run cleared from the list go.
TEST(MainSsView, NewPathsOfARunAreListed)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    CF1Book &book = sheet.Book();
    AddField(sheet, "Cost", "0");
    book.SetNumberOnSheet(1, BoxNamed(*doc, "Take the order")->sheetRow, FIRST_FIELD_COL, 5);
    book.SetNumberOnSheet(1, BoxNamed(*doc, "Ship it")->sheetRow, FIRST_FIELD_COL, 7);
    const int32_t cleared = AddPath(*doc, 0, {"Ship it"})->id;
    doc->analysisMode = 1;
    doc->model.analysisMode = true;
    sheet.view->SendMessage(WMU_SHEET_ENTER_ANALYSIS);
    ANALYSIS_SHEET_CTRL &analysis = sheet.view->AnalysisController();
    ASSERT_GE(analysis.RowOfPathId(cleared), ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW);

    doc->model.paths.DeleteById(cleared);
    const int32_t walked = AddPath(*doc, 0, {"Take the order", "Ship it"})->id;
    PATH_RECORD *simulated = AddPath(*doc, 2, {"Take the order"});
    simulated->values = {3};
    ASSERT_NE(doc->worksheet, nullptr);
    doc->worksheet->ShowNewPaths();

    EXPECT_EQ(analysis.RowOfPathId(cleared), 1);
    EXPECT_EQ(book.NumberOnSheet(3, analysis.RowOfPathId(walked), 5), 12);
    EXPECT_EQ(book.NumberOnSheet(3, analysis.RowOfPathId(simulated->id), 5), 15);
    sheet.view->SelectSheet(3);
    EXPECT_EQ(book.LastUsedRow(), ANALYSIS_SHEET_CTRL::FIRST_PATH_ROW + 1); // two rows
    doc->analysisMode = 0;
    doc->model.analysisMode = false;
}

namespace {

// Once a visible window of the kind shows, acts on it as the user would.
template <typename Shown>
void WhenShown(std::function<void(Shown &)> act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<Shown *>(widget); shown && shown->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(*shown);
                return;
            }
    });
    poll->start(20);
}

void TypeInto(QWidget &widget, const QString &text)
{
    widget.setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
}

} // namespace

// Save Workbook As with an existing diagram's name typed, and Yes to the
// dialog's "already exists": the diagram is untouched, and the workbook is
// written under the name with its own extension. An .xls name becomes
// that of the .xlsx file it is.
TEST(MainSsView, SaveWorkbookAsGivesTheWorkbookItsOwnExtension)
{
    auto doc = NewDocument();
    SheetView sheet(*doc);
    TempFolder folder;
    const std::string victim = folder.File("victim.kvm");
    std::ofstream(victim, std::ios::binary) << "diagram";
    struct Case {
        std::string typed, written;
    } cases[] = {{"victim.kvm", "victim.kvm.xlsx"}, {"book.xls", "book.xlsx"}, {"plain", "plain.xlsx"}};
    for (const Case &c : cases) {
        WhenShown<QFileDialog>([&](QFileDialog &files) {
            files.setDirectory(QString::fromStdString(folder.Path()));
            WhenShown<QMessageBox>([](QMessageBox &question) {
                for (QAbstractButton *button : question.buttons())
                    if (question.buttonRole(button) == QMessageBox::YesRole)
                        button->click();
            });
            auto *name = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            TypeInto(*name, QString::fromStdString(c.typed));
        });
        sheet.view->SendMessage(WM_COMMAND, ID_WS_SAVE_AS);
        const std::vector<uint8_t> bytes = ReadBytes(folder.File(c.written));
        ASSERT_GT(bytes.size(), 2u) << c.typed;
        EXPECT_EQ(bytes[0], 'P') << c.typed; // a zip: the .xlsx
        EXPECT_EQ(bytes[1], 'K') << c.typed;
    }
    EXPECT_EQ(ReadBytes(victim), std::vector<uint8_t>({'d', 'i', 'a', 'g', 'r', 'a', 'm'}));
    EXPECT_FALSE(std::filesystem::exists(folder.File("book.xls")));
}
