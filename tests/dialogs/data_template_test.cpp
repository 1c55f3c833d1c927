// Load Data Template: the picker lists the fields of the chosen template's
// worksheet and adds them to the Data sheet, after the fields there or in
// their place, as one undoable change.
#include "sheet_dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/data_field_editing.h"
#include "dialogs/data_template_dlg.h"
#include "model/box.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include <fstream>

namespace {

// Runs the template dialog against a live Data sheet, with template files written into a temporary
// folder. WriteTemplate saves a document holding a small workbook, the dialog previews it, and
// OnOK copies its fields into the sheet, where Fields reads the names back. Message boxes are
// answered by a script that records each text in boxes and returns answer, so a test sets answer
// before it calls OnOK.
class DataTemplateTest : public SheetDialogTest {
protected:
    void SetUp() override
    {
        SheetDialogTest::SetUp();
        // The lambda reads answer when a box opens, not when the script is set, so a test can give
        // No to one dialog and Yes to the next.
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            boxes.push_back(request.text);
            return answer;
        });
        std::filesystem::create_directories(folder.File("Data"));
        std::filesystem::create_directories(folder.File("General"));
    }
    void TearDown() override
    {
        // The script holds this, so it is taken out before the fixture goes away.
        SetMessageBoxScript(nullptr);
        SheetDialogTest::TearDown();
    }
    // A template whose worksheet's first sheet has the fields of row 1 from
    // column 4 (up to the first empty name) with row 2's values and formats.
    void WriteTemplate(const std::string &name, const std::vector<std::array<std::string, 3>> &fields, bool gapThenMore = false)
    {
        CF1Book book;
        book.SetSheetName(1, "Data");
        int col = FIRST_FIELD_COL;
        for (const auto &[field, format, value] : fields) {
            book.SetText(DATA_HEADER_ROW, col, field);
            // The value goes in as typed text and the sheet reads it: "2.5" becomes a number and
            // "1/2/05" a date.
            book.SetEntry(DATA_INITIAL_ROW, col, value);
            // SetNumberFormat takes no cell and works on the selection, so the cell is selected
            // first.
            book.Select(DATA_INITIAL_ROW, col, DATA_INITIAL_ROW, col);
            book.SetNumberFormat(format);
            ++col;
        }
        // The loop leaves col one past the last field. With three fields in columns 4 to 6, column
        // 7 stays empty and this name lands in 8, where the preview must not reach it.
        if (gapThenMore)
            book.SetText(DATA_HEADER_ROW, col + 1, "After the gap");
        VANTO_DOC source;
        // The document is a local variable, so it must not delete itself.
        source.autoDelete = FALSE;
        ASSERT_TRUE(source.OnNewDocument());
        kvtest::TypeDiagram(source);
        source.model.workbookBlock = book.WriteToBlock();
        source.WriteTemplateFile(folder.File(name));
    }
    std::vector<std::string> Fields()
    {
        std::vector<std::string> names;
        for (int i = 0; i < view->CountDataFields(); ++i)
            names.push_back(Book().TextOnSheet(1, DATA_HEADER_ROW, FIRST_FIELD_COL + i));
        return names;
    }
    void AddField(const std::string &name, double value)
    {
        // The first free column: with one field there, 4 + 1 = 5.
        const int col = FIRST_FIELD_COL + view->CountDataFields();
        Book().SetTextOnSheet(1, DATA_HEADER_ROW, col, name);
        for (BOX *box : document.model.Boxes())
            Book().SetNumberOnSheet(1, box->sheetRow, col, value);
        view->UpdateDataColumns();
    }
    bool OkEnabled(DATA_TEMPLATE_DLG &dialog) { return dialog.GetDlgItem(IDOK)->IsWindowEnabled(); }

    kvtest::TempFolder folder;
    int answer = IDYES;
};

TEST_F(DataTemplateTest, ListsTheFieldsOfTheFirstDataTemplateUpToAnEmptyName)
{
    WriteTemplate("Data/Costs.kvt", {{{"Cost", "$#,##0.00", "2.5"}, {"Owner", "General", "Pat"}, {"Due", "m/d/yy", "1/2/05"}}}, true);
    WriteTemplate("General/Other.kvt", {{{"Other", "General", "1"}}});
    // "Broken" sorts before "Costs", so the dialog opens on a file it cannot read and must show an
    // empty list with OK disabled.
    std::ofstream(folder.File("Data/Broken.kvt")) << "not a diagram";
    DATA_TEMPLATE_DLG dialog(folder.Path(), view, &frame);
    ASSERT_TRUE(dialog.Create(DATA_TEMPLATE_DLG::IDD, &frame));
    Pump();
    EXPECT_EQ(dialog.chosenPath, folder.File("Data/Broken.kvt")) << "the Data folder's first template";
    EXPECT_EQ(dialog.list.GetItemCount(), 0);
    EXPECT_FALSE(OkEnabled(dialog));

    // Setting the path alone changes nothing in the list; LoadPreview reads the file.
    dialog.chosenPath = folder.File("Data/Costs.kvt");
    dialog.LoadPreview();
    ASSERT_EQ(dialog.list.GetItemCount(), 3);
    EXPECT_EQ(dialog.list.GetItemText(0, 0), "Cost");
    EXPECT_EQ(dialog.list.GetItemText(0, 1), "$#,##0.00");
    EXPECT_EQ(dialog.list.GetItemText(0, 2), "$2.50");
    EXPECT_EQ(dialog.list.GetItemText(2, 2), "1/2/05");
    EXPECT_TRUE(OkEnabled(dialog));
    dialog.DestroyWindow();
}

TEST_F(DataTemplateTest, LoadingAddsFieldsAfterTheExistingOnesWithTheirValues)
{
    AddField("Minutes", 3);
    AddField("Staff", 1);
    WriteTemplate("Data/Costs.kvt", {{{"Cost", "$#,##0.00", "2.5"}, {"Owner", "General", "Pat"}, {"staff", "General", "9"}}});
    DATA_TEMPLATE_DLG dialog(folder.Path(), view, &frame);
    ASSERT_TRUE(dialog.Create(DATA_TEMPLATE_DLG::IDD, &frame));
    Pump();
    // The preview still counts "staff"; the duplicate is dropped only on loading.
    ASSERT_EQ(dialog.FieldCount(), 3);
    // Taken after both AddField calls, so the difference below comes from the load alone.
    const int depth = view->UndoDepth();
    dialog.OnOK();
    // "staff" is there already (names ignore case): left out, and said so.
    EXPECT_EQ(Fields(), (std::vector<std::string>{"Minutes", "Staff", "Cost", "Owner"}));
    ASSERT_EQ(boxes.size(), 1u);
    // Minutes and Staff hold columns 4 and 5, so Cost lands in 6 and Owner in 7.
    const int row = document.model.Boxes()[2]->sheetRow;
    EXPECT_EQ(Book().NumberOnSheet(1, row, 6), 2.5) << "the value as the template holds it";
    EXPECT_EQ(Book().TextOnSheet(1, row, 7), "Pat");
    EXPECT_EQ(Book().NumberOnSheet(1, row, 4), 3);
    // FormattedText and FormatOf take no sheet number, unlike NumberOnSheet, so the Data sheet is
    // selected first.
    view->SelectSheet(1);
    EXPECT_EQ(Book().FormattedText(row, 6), "$2.50");
    EXPECT_EQ(Book().FormatOf(100, 6).numberFormat, "$#,##0.00") << "the whole column's format";
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(view->UndoDepth(), depth + 1);
    view->UndoChange();
    EXPECT_EQ(Fields(), (std::vector<std::string>{"Minutes", "Staff"}));
}

TEST_F(DataTemplateTest, ReplacingAsksAndTheBoxesShowingOldFieldsShowTheirText)
{
    AddField("Minutes", 3);
    BOX *box = document.model.Boxes()[1];
    // Code 10 has the box show the Minutes field; once that field is replaced, the box falls back
    // to code 2, its text.
    box->showItems.codes = {10};
    WriteTemplate("Data/Costs.kvt", {{{"Cost", "General", "4"}}});
    DATA_TEMPLATE_DLG dialog(folder.Path(), view, &frame);
    ASSERT_TRUE(dialog.Create(DATA_TEMPLATE_DLG::IDD, &frame));
    Pump();
    dialog.CheckDlgButton(DATA_TEMPLATE_DLG::IDC_REPLACE, BST_CHECKED);
    answer = IDNO;
    // Answering No must leave the fields as they were, after exactly one question.
    dialog.OnOK();
    EXPECT_EQ(Fields(), (std::vector<std::string>{"Minutes"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("will be lost"), std::string::npos);

    DATA_TEMPLATE_DLG again(folder.Path(), view, &frame);
    ASSERT_TRUE(again.Create(DATA_TEMPLATE_DLG::IDD, &frame));
    Pump();
    again.CheckDlgButton(DATA_TEMPLATE_DLG::IDC_REPLACE, BST_CHECKED);
    answer = IDYES;
    again.OnOK();
    EXPECT_EQ(Fields(), (std::vector<std::string>{"Cost"}));
    EXPECT_EQ(Book().NumberOnSheet(1, box->sheetRow, FIRST_FIELD_COL), 4);
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{2})) << "the replaced field is no longer shown";
    // A single undo brings back both the old column and the box's own codes, so the two belong to
    // one step.
    view->UndoChange();
    EXPECT_EQ(Fields(), (std::vector<std::string>{"Minutes"}));
    EXPECT_EQ(box->showItems.codes, (std::vector<uint8_t>{10}));
}

} // namespace
