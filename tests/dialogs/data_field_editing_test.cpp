// Editing a document's data fields through its worksheet view: the boxes'
// shown fields follow inserts, deletes and a whole edit; Cancel restores
// the workbook; the view's commands act on the selected field columns.
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/data_field_editing.h"
#include "dialogs/data_fields_dlg.h"
#include "dialogs/new_field_dlg.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/dialog.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "views/main_ss_view.h"
#include "views/worksheet_command_ids.h"
#include <functional>

using namespace kvtest;

namespace {

class DataFieldEditingTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BookControl::Register();
        DATA_FIELD_EDITING::Install(true);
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
        box = document.model.Boxes()[1];
    }
    void TearDown() override
    {
        SetModalDialogScript({});
        DATA_FIELD_EDITING::Install(false);
        sheetFrame->DestroyWindow();
        PumpWaitingMessages();
        DialogTest::TearDown();
    }
    CF1Book &Book() { return *view->Book(); }
    // Fields with initial values "1", "2", ... in every box row.
    void MakeFields(const std::vector<std::string> &names)
    {
        view->SelectSheet(1);
        for (size_t i = 0; i < names.size(); ++i) {
            Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL + int(i), names[i]);
            Book().SetEntry(DATA_INITIAL_ROW, FIRST_FIELD_COL + int(i), std::to_string(i + 1));
            view->ApplyInitialValue(FIRST_FIELD_COL + int(i));
        }
        view->UpdateDataColumns();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        std::string name;
        for (int i = 0; view->GetDataFieldName(i, name); ++i)
            names.push_back(name);
        return names;
    }
    // Answers each field window opened with fill, then OK.
    void AnswerFieldWindow(std::function<void(NEW_FIELD_DLG &)> fill)
    {
        SetModalDialogScript([fill](Dialog &dialog) {
            if (auto *field = dynamic_cast<NEW_FIELD_DLG *>(&dialog)) {
                fill(*field);
                field->OnOK();
            }
        });
    }
    static void Name(NEW_FIELD_DLG &dialog, const char *name) { dialog.SetDlgItemText(NEW_FIELD_DLG::IDC_NAME, name); }
    void SelectFieldColumns(int first, int last)
    {
        view->SelectSheet(1);
        Book().Select(1, FIRST_FIELD_COL + first, 65536, FIRST_FIELD_COL + last);
    }

    VANTO_DOC document;
    FrameWnd *sheetFrame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
    BOX *box = nullptr;
    int answer = IDYES;
};

// A field added from the selected field's column, its value shown in a
// box; the box keeps showing the same field while another is inserted in
// front of it and renamed; deleting it leaves the box its text.
TEST_F(DataFieldEditingTest, BoxesKeepTheirFieldsThroughInsertRenameAndDelete)
{
    MakeFields({"Cost"});
    box->showItems.codes = {10};
    EXPECT_EQ(box->GetDisplayText(), "Cost: 1");

    AnswerFieldWindow([](NEW_FIELD_DLG &dialog) {
        Name(dialog, "Time");
        dialog.Grid()->Book().SetNumber(1, 1, 8);
    });
    view->SendMessage(WMU_EDIT_DATA_FIELDS, DATA_FIELD_EDITING::INSERT, -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Time", "Cost"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{11}));
    EXPECT_EQ(Book().TextOnSheet(1, box->sheetRow, FIRST_FIELD_COL), "8") << "every box starts with the value";

    AnswerFieldWindow([](NEW_FIELD_DLG &dialog) { Name(dialog, "Price"); });
    EXPECT_EQ(view->SendMessage(WMU_EDIT_DATA_FIELDS, DATA_FIELD_EDITING::PROPERTIES, 1), 1);
    EXPECT_EQ(box->GetDisplayText(), "Price: 1");

    view->SendMessage(WMU_EDIT_DATA_FIELDS, DATA_FIELD_EDITING::DELETE, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Time"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{2}));
    EXPECT_TRUE(document.IsModified());
}

// Delete Data Field over three selected field columns removes the three
// adjacent fields; a box showing the field after them keeps it. Answered
// No, the first question ends it: the same field is not asked about again.
TEST_F(DataFieldEditingTest, DeleteCommandOverThreeColumnsRemovesThreeFields)
{
    MakeFields({"A", "B", "C", "D", "E"});
    box->showItems.codes = {14, 10};
    SelectFieldColumns(1, 3);
    view->SendMessage(WM_COMMAND, ID_WS_DELETE_FIELD);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{11, 10}));
    EXPECT_EQ(boxes.size(), 3u);

    boxes.clear();
    answer = IDNO;
    SelectFieldColumns(0, 1);
    view->SendMessage(WM_COMMAND, ID_WS_DELETE_FIELD);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(boxes.size(), 1u);
}

// Insert Data Field puts the new field after the selected one.
TEST_F(DataFieldEditingTest, InsertCommandGoesAfterTheSelectedField)
{
    MakeFields({"A", "B"});
    box->showItems.codes = {11};
    AnswerFieldWindow([](NEW_FIELD_DLG &dialog) { Name(dialog, "New"); });
    SelectFieldColumns(0, 0);
    view->SendMessage(WM_COMMAND, ID_WS_INSERT_FIELD);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "New", "B"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{12}));
}

// The whole list: a field deleted, one renamed and one inserted in front,
// then Cancel restores the workbook and leaves the boxes alone; the same
// edit with OK moves the boxes' codes with the fields, the renamed one too.
TEST_F(DataFieldEditingTest, WholeEditFollowsTheFieldsAndCancelRestoresThem)
{
    MakeFields({"Cost", "Risk", "Time"});
    box->showItems.codes = {1, 10, 11, 12};
    document.SetModifiedFlag(FALSE);
    for (const int ending : {IDCANCEL, IDOK}) {
        std::vector<const char *> names = {"Price", "New"};
        SetModalDialogScript([&names, ending](Dialog &dialog) {
            if (auto *field = dynamic_cast<NEW_FIELD_DLG *>(&dialog)) {
                Name(*field, names.front());
                names.erase(names.begin());
                field->OnOK();
                return;
            }
            auto *list = dynamic_cast<DATA_FIELDS_DLG *>(&dialog);
            if (!list)
                return;
            ELLIPSIS_LIST_CTRL &rows = list->List();
            rows.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            list->Delete(); // Risk
            rows.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            rows.SetItemState(1, 0, LVIS_SELECTED);
            list->Change(); // Cost becomes Price
            rows.SetItemState(0, 0, LVIS_SELECTED);
            list->Insert(); // New, in front
            list->PostMessage(WM_COMMAND, ending);
        });
        // Data Fields... reaches the worksheet through the document in analysis mode.
        document.analysisMode = 1;
        EXPECT_TRUE(document.OnCmdMsg(ID_WS_DATA_FIELDS, CN_COMMAND, nullptr, nullptr));
        document.analysisMode = 0;
        if (ending == IDCANCEL) {
            EXPECT_FALSE(document.IsModified());
            EXPECT_EQ(Names(), (std::vector<std::string>{"Cost", "Risk", "Time"}));
            EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{1, 10, 11, 12}));
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"New", "Price", "Time"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{1, 11, 12}));
}

} // namespace

// Undo after an accepted edit puts the boxes' shown fields back with the
// fields themselves: the box shows the deleted field again, not its text.
TEST_F(DataFieldEditingTest, UndoOfAnAcceptedDeleteGivesTheBoxesTheirFieldsBack)
{
    MakeFields({"Cost", "Time"});
    box->showItems.codes = {11};
    view->SendMessage(WMU_EDIT_DATA_FIELDS, DATA_FIELD_EDITING::DELETE, 0);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Time"}));
    ASSERT_EQ(box->showItems.codes, (std::vector<uint8_t>{10}));

    ASSERT_TRUE(view->CanUndoChange());
    view->UndoChange();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cost", "Time"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{11}));
    EXPECT_EQ(box->GetDisplayText(), "Time: 2");
}
