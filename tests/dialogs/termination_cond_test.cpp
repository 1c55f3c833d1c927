// Condition for Termination: the rows it offers, the formula OK builds
// from them, Clear removing the condition, and a hand-edited formula kept
// unless the user agrees to lose it.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/termination_cond_dlg.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "views/main_ss_view.h"
#include <functional>

using namespace kvtest;

namespace {

class TerminationCondTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BookControl::Register();
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            boxes.push_back(request.text);
            return answer;
        });
        document.autoDelete = FALSE;
        ASSERT_TRUE(document.OnNewDocument());
        TypeDiagram(document);
        sheetFrame = new FrameWnd;
        sheetFrame->Create(nullptr, "Sheet", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, nullptr, 0);
        CreateContext context;
        context.newViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);
        context.currentDoc = &document;
        view = static_cast<MAIN_SS_VIEW *>(sheetFrame->CreateView(&context));
        sheetFrame->SetActiveView(view);
        sheetFrame->RecalcLayout();
        view->OnInitialUpdate();
        PumpWaitingMessages();
        view->SelectSheet(1);
        Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL, "Cost");
        Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL + 1, "Time");
        view->UpdateDataColumns();
    }
    void TearDown() override
    {
        SetModalDialogScript({});
        sheetFrame->DestroyWindow();
        PumpWaitingMessages();
        DialogTest::TearDown();
    }
    CF1Book &Book() { return *view->Book(); }
    std::string Formula() { return Book().FormulaOnSheet(1, DATA_CONDITION_ROW, 3); }
    // Runs the command with the window answered by fill, then OK.
    bool Run(std::function<void(TERMINATION_COND_DLG &)> fill)
    {
        opened = false;
        SetModalDialogScript([this, fill](Dialog &dialog) {
            if (auto *window = dynamic_cast<TERMINATION_COND_DLG *>(&dialog)) {
                opened = true;
                fill(*window);
                window->OnOK();
            }
        });
        return TERMINATION_COND_DLG::Run(*view);
    }

    VANTO_DOC document;
    FrameWnd *sheetFrame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
    int answer = IDYES;
    bool opened = false;
};

} // namespace

// One row per field; a threshold on the first builds its formula, the
// second row without one is left out; the next opening shows the choices
// again; Show Condition keeps row 3 visible; Clear removes the condition.
TEST_F(TerminationCondTest, RowsBuildTheConditionAndClearRemovesIt)
{
    view->SelectSheet(3);
    ASSERT_TRUE(Run([](TERMINATION_COND_DLG &dialog) {
        ASSERT_EQ(dialog.RowCount(), 2);
        dialog.SetRow(1, 5, "5.9", 1); // <> 5, OR
        dialog.SetRow(2, 0, "", -1);
        dialog.CheckDlgButton(TERMINATION_COND_DLG::IDC_SHOW_CONDITION, BST_CHECKED);
    }));
    EXPECT_EQ(view->GetCurrentSheet(), 3);
    EXPECT_EQ(Formula(), "Path!$D$2<>$D$3"); // as the control keeps it
    EXPECT_EQ(Book().NumberOnSheet(1, DATA_CONDITION_ROW, FIRST_FIELD_COL), 5);
    view->SelectSheet(1);
    EXPECT_FALSE(Book().RowHidden(DATA_CONDITION_ROW));

    ASSERT_TRUE(Run([](TERMINATION_COND_DLG &dialog) {
        int comparison = -1, connector = -1;
        std::string threshold;
        dialog.GetRow(1, comparison, threshold, connector);
        EXPECT_EQ(comparison, 5);
        EXPECT_EQ(threshold, "5");
        EXPECT_EQ(connector, 1);
        dialog.GetRow(2, comparison, threshold, connector);
        EXPECT_EQ(threshold, "");
        EXPECT_EQ(connector, -1); // the last row joins nothing
        EXPECT_EQ(dialog.IsDlgButtonChecked(TERMINATION_COND_DLG::IDC_SHOW_CONDITION), UINT(BST_CHECKED));
        dialog.CheckDlgButton(TERMINATION_COND_DLG::IDC_SHOW_CONDITION, BST_UNCHECKED);
        dialog.OnClear();
    }));
    EXPECT_EQ(Formula(), "");
    EXPECT_FALSE(view->HasTerminationCondition());
    EXPECT_TRUE(Book().RowHidden(DATA_CONDITION_ROW));
    EXPECT_EQ(Book().CellType(DATA_CONDITION_ROW, FIRST_FIELD_COL), WB_TYPE_EMPTY);
}

// A formula edited by hand: No to the question keeps it without opening
// the window, Yes replaces it. Without data fields nothing happens.
TEST_F(TerminationCondTest, AHandEditedFormulaIsKeptUnlessGivenUp)
{
    Book().SetFormulaOnSheet(1, DATA_CONDITION_ROW, 3, "Path!D2+Path!E2>100");
    view->formulaModified = 1;
    answer = IDNO;
    EXPECT_FALSE(Run([](TERMINATION_COND_DLG &dialog) { dialog.SetRow(1, 0, "1", 0); }));
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Formula has been modified manually.\nAll changes will be lost.");
    EXPECT_EQ(Formula(), "Path!D2+Path!E2>100");

    answer = IDYES;
    EXPECT_TRUE(Run([](TERMINATION_COND_DLG &dialog) {
        dialog.SetRow(1, 0, "1", 0);
        dialog.SetRow(2, 1, "2", -1);
    }));
    EXPECT_EQ(Formula(), "AND(Path!$E$2<$E$3,(Path!$D$2>$D$3))");
    EXPECT_EQ(view->formulaModified, 0);

    view->SelectSheet(1);
    Book().ClearRange(DATA_HEADER_ROW, FIRST_FIELD_COL, DATA_HEADER_ROW, FIRST_FIELD_COL + 1, WB_CLEAR_ALL);
    view->UpdateDataColumns();
    EXPECT_FALSE(Run([](TERMINATION_COND_DLG &) {}));
    EXPECT_FALSE(opened);
}
