// The data-field dialogs over a plain book standing in for the worksheet:
// the field window's name checks and its initial value, and the list's
// insert, change and delete on the Data sheet's columns.
#include "dialog_fixture.h"
#include "dialogs/data_field_sheet.h"
#include "dialogs/data_fields_dlg.h"
#include "dialogs/new_field_dlg.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/gdi/recording_dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/owner_draw.h"
#include "platform/ui/message_box.h"
#include <functional>

namespace {

class FakeSheet : public DataFieldSheet {
public:
    CF1Book &Book() override { return book; }
    int CountDataFields() override
    {
        int n = 0;
        while (FIRST_FIELD_COLUMN + n <= LAST_COLUMN && !book.Text(NAME_ROW, FIRST_FIELD_COLUMN + n).empty())
            ++n;
        return n;
    }
    void UpdateDataColumns() override { ++updates; }
    void SetModified() override { ++modified; }

    CF1Book book;
    int updates = 0;
    int modified = 0;
};

class DataFieldsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BookControl::Register();
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            boxes.push_back(request.text);
            return answer;
        });
    }
    void TearDown() override
    {
        SetModalDialogScript({});
        DialogTest::TearDown();
    }
    // Fields by name with initial values 1, 2, ...; boxRows rows of box values 10 * row + field.
    void MakeFields(const std::vector<std::string> &names, int boxRows)
    {
        CF1Book &book = sheet.book;
        book.SetText(1, 1, "Line #");
        for (size_t i = 0; i < names.size(); ++i) {
            const int c = DataFieldSheet::FIRST_FIELD_COLUMN + static_cast<int>(i);
            book.SetText(1, c, names[i]);
            book.SetNumber(2, c, static_cast<double>(i + 1));
            for (int r = 0; r < boxRows; ++r)
                book.SetNumber(5 + r, c, 10.0 * (5 + r) + static_cast<double>(i));
        }
        for (int r = 0; r < boxRows; ++r)
            book.SetNumber(5 + r, 1, r);
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int c = DataFieldSheet::FIRST_FIELD_COLUMN; !sheet.book.Text(1, c).empty(); ++c)
            names.push_back(sheet.book.Text(1, c));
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
    // Runs the list dialog with an operation at once; its result.
    INT_PTR RunOperation(int op, int index)
    {
        DATA_FIELDS_DLG dialog(&frame);
        dialog.SetSheet(&sheet);
        dialog.SetOperation(op);
        dialog.SetFieldIndex(index);
        return dialog.DoModal();
    }

    FakeSheet sheet;
    int answer = IDYES;
};

// Blank, too long and another field's names are refused with their
// messages and the window stays; a field's own name in change mode and a
// new name pass.
TEST_F(DataFieldsTest, FieldWindowChecksTheName)
{
    MakeFields({"Cost", "Time"}, 0);
    const struct {
        const char *name;
        int changeColumn; // 0: insert
        const char *message;
    } cases[] = {
        {"", 0, "A data field needs a name.\nPlease type one."},
        {"   ", 0, "A data field needs a name.\nPlease type one."},
        {"Time", 0, "Data field already exists.\nPlease select a different name."},
        {"Time", 4, "Data field already exists.\nPlease select a different name."},
        {"Cost", 4, nullptr},
        {"Risk", 0, nullptr},
        {"cost", 0, nullptr},
    };
    for (const auto &c : cases) {
        boxes.clear();
        NEW_FIELD_DLG dialog(&frame);
        dialog.SetSheetView(&sheet);
        if (c.changeColumn)
            dialog.SetChangeMode(c.changeColumn);
        ASSERT_TRUE(dialog.Create(NEW_FIELD_DLG::IDD, &frame));
        Name(dialog, c.name);
        dialog.OnOK();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0], c.message) << c.name;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
        }
        dialog.DestroyWindow();
    }
    boxes.clear();
    NEW_FIELD_DLG dialog(&frame);
    dialog.SetSheetView(&sheet);
    ASSERT_TRUE(dialog.Create(NEW_FIELD_DLG::IDD, &frame));
    Name(dialog, std::string(256, 'x').c_str());
    dialog.OnOK();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The data field name is too long.\nPlease use at most 255 characters.");
}

// Change mode opens on the field's name, switch and initial value with its format.
TEST_F(DataFieldsTest, FieldWindowOpensOnTheField)
{
    MakeFields({"Cost", "Time"}, 0);
    sheet.book.Select(2, 5, 2, 5);
    sheet.book.SetNumberFormat("0.00");
    sheet.book.Select(4, 5, 4, 5);
    sheet.book.SetProtection(true, true);
    NEW_FIELD_DLG dialog(&frame);
    dialog.SetSheetView(&sheet);
    dialog.SetChangeMode(5);
    ASSERT_TRUE(dialog.Create(NEW_FIELD_DLG::IDD, &frame));
    EXPECT_EQ(TextOf(dialog.GetDlgItem(NEW_FIELD_DLG::IDC_NAME)), "Time");
    EXPECT_EQ(dialog.IsDlgButtonChecked(NEW_FIELD_DLG::IDC_SHOW), BST_UNCHECKED);
    ASSERT_NE(dialog.Grid(), nullptr);
    EXPECT_EQ(dialog.Grid()->Book().FormattedText(1, 1), "2.00");
    EXPECT_EQ(TextOf(&dialog), "Data Field Properties");
}

// A new field with initial value 5 in format "0.00", kept out of the
// totals, goes right after the field given; every box row gets 5, row 3
// only the format; the fields after it move one column right.
TEST_F(DataFieldsTest, InsertAfterTheFieldGivesEveryBoxTheInitialValue)
{
    MakeFields({"Cost", "Time"}, 3);
    AnswerFieldWindow([](NEW_FIELD_DLG &dialog) {
        Name(dialog, "Risk");
        CF1Book &cell = dialog.Grid()->Book();
        cell.SetNumber(1, 1, 5);
        cell.SetNumberFormat("0.00");
        dialog.CheckDlgButton(NEW_FIELD_DLG::IDC_SHOW, BST_UNCHECKED);
    });
    EXPECT_EQ(RunOperation(DATA_FIELDS_DLG::OP_INSERT, 0), IDOK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cost", "Risk", "Time"}));
    CF1Book &book = sheet.book;
    EXPECT_EQ(book.FormattedText(2, 5), "5.00");
    for (int r = 5; r <= 7; ++r)
        EXPECT_EQ(book.FormattedText(r, 5), "5.00") << r;
    EXPECT_EQ(book.Number(7, 6), 71) << "Time's values moved with it";
    EXPECT_EQ(book.CellType(3, 5), WB_TYPE_EMPTY);
    EXPECT_EQ(book.FormatOf(3, 5).numberFormat, "0.00");
    EXPECT_TRUE(book.FormatOf(4, 5).hidden);
    EXPECT_EQ(sheet.modified, 1);
    EXPECT_GE(sheet.updates, 1);
}

// Nothing given: the new field goes in front of all, at column 4; a sheet
// without box rows gets the value in row 2 only.
TEST_F(DataFieldsTest, InsertWithoutAFieldGoesFirst)
{
    MakeFields({"Cost"}, 0);
    AnswerFieldWindow([](NEW_FIELD_DLG &dialog) {
        Name(dialog, "Risk");
        dialog.Grid()->Book().SetNumber(1, 1, 7);
    });
    DATA_FIELDS_DLG dialog(&frame);
    dialog.SetSheet(&sheet);
    dialog.SetOperation(DATA_FIELDS_DLG::OP_INSERT);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Risk", "Cost"}));
    EXPECT_EQ(sheet.book.Number(2, 4), 7);
    EXPECT_EQ(sheet.book.LastUsedRow(), 2);
    EXPECT_EQ(dialog.OriginalFields(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(dialog.InsertedAfter(), -1);
}

// A Data sheet whose last used column is 256 refuses Insert before asking.
TEST_F(DataFieldsTest, InsertRefusedAtTheLastColumn)
{
    MakeFields({"Cost"}, 0);
    sheet.book.SetText(1, DataFieldSheet::LAST_COLUMN, "far");
    bool asked = false;
    SetModalDialogScript([&asked](Dialog &dialog) { asked |= dynamic_cast<NEW_FIELD_DLG *>(&dialog) != nullptr; });
    EXPECT_EQ(RunOperation(DATA_FIELDS_DLG::OP_INSERT, 0), IDCANCEL);
    EXPECT_FALSE(asked);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Worksheet has 256 columns.\nThis operation will exceed the limit.");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cost"}));
}

// Delete over three selected columns sends the same index three times: the
// three adjacent fields go with their values; the question names each.
// Answered No, nothing goes and the dialog ends with Cancel.
TEST_F(DataFieldsTest, DeleteAtOneIndexThreeTimesRemovesThreeAdjacentFields)
{
    MakeFields({"A", "B", "C", "D", "E"}, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RunOperation(DATA_FIELDS_DLG::OP_DELETE, 1), IDOK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(sheet.book.Number(6, 5), 64) << "E's values moved with it";
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("data field 'B'"), std::string::npos);
    EXPECT_NE(boxes[2].find("data field 'D'"), std::string::npos);

    answer = IDNO;
    EXPECT_EQ(RunOperation(DATA_FIELDS_DLG::OP_DELETE, 0), IDCANCEL);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(sheet.modified, 3);
}

// In the list: deleting the last row selects the one before it; a change
// renames the field, keeps it in place and gives all its values the new
// format; the original fields are tracked through both.
TEST_F(DataFieldsTest, ListDeleteAndChangeTrackTheFields)
{
    MakeFields({"Cost", "Risk", "Time"}, 2);
    DATA_FIELDS_DLG dialog(&frame);
    dialog.SetSheet(&sheet);
    ASSERT_TRUE(dialog.Create(DATA_FIELDS_DLG::IDD, &frame));
    Pump();
    ELLIPSIS_LIST_CTRL &list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 2), "Yes");
    EXPECT_EQ(list.GetItemText(1, 3), "2");

    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(dialog.Delete());
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    AnswerFieldWindow([](NEW_FIELD_DLG &field) {
        Name(field, "Price");
        field.Grid()->Book().SetNumberFormat("0.0");
    });
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, 0, LVIS_SELECTED);
    EXPECT_TRUE(dialog.Change());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Price", "Risk"}));
    EXPECT_EQ(list.GetItemText(0, 0), "Price");
    EXPECT_EQ(list.GetItemText(0, 1), "0.0");
    EXPECT_EQ(sheet.book.FormattedText(6, 4), "60.0");
    EXPECT_EQ(dialog.OriginalFields(), (std::vector<int>{0, 1}));
    dialog.DestroyWindow();
}

// A row draws each cell in its column, opaque and clipped, 2 pixels in and
// 1 down; a name wider than its column is cut with "...".
TEST_F(DataFieldsTest, ListRowDrawsEachCellInItsColumn)
{
    MakeFields({std::string(80, 'W'), "Time"}, 0);
    DATA_FIELDS_DLG dialog(&frame);
    dialog.SetSheet(&sheet);
    ASSERT_TRUE(dialog.Create(DATA_FIELDS_DLG::IDD, &frame));
    ELLIPSIS_LIST_CTRL &list = dialog.List();
    RecordingDC dc;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTVIEW;
    item.itemID = 0;
    item.hDC = &dc;
    item.rcItem = RECT{0, 10, 400, 26};
    list.DrawItem(&item);
    const auto texts = dc.CallsNamed("ExtTextOut");
    ASSERT_EQ(texts.size(), 4u);
    int left = 0;
    for (int column = 0; column < 4; ++column) {
        const auto &args = texts[size_t(column)].args;
        ASSERT_GE(args.size(), 7u);
        EXPECT_EQ(args[0], left + 2) << column;
        EXPECT_EQ(args[1], 11) << column;
        EXPECT_EQ(args[2], int(ETO_OPAQUE | ETO_CLIPPED)) << column;
        EXPECT_EQ(args[5], left + list.GetColumnWidth(column)) << "the cell ends with its column";
        left += list.GetColumnWidth(column);
    }
    EXPECT_TRUE(texts[0].text.ends_with("...")) << texts[0].text;
    EXPECT_LT(texts[0].text.size(), 80u);
    EXPECT_EQ(texts[2].text, "Yes");
    dialog.DestroyWindow();
}

// A cell text wider than its column is cut to its longest beginning that
// fits with "..." within the 4-pixel margin; a text that fits stays, and so
// does one where even "..." would not fit; a failed measure changes nothing.
TEST(EllipsisListCtrl, FitTextCutsWithEllipsis)
{
    const ELLIPSIS_LIST_CTRL::Measure tenEach = [](const std::string &text, int &width) {
        width = 10 * static_cast<int>(text.size());
        return true;
    };
    const struct {
        const char *text;
        int width;
        const char *expected;
    } cases[] = {
        {"abcdef", 64, "abcdef"}, {"abcdef", 63, "ab..."}, {"abcdef", 34, "..."},
        {"abcdef", 33, "abcdef"}, {"", 0, ""},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        EXPECT_TRUE(ELLIPSIS_LIST_CTRL::FitText(text, c.width, tenEach));
        EXPECT_EQ(text, c.expected) << c.text << " in " << c.width;
    }
    std::string text = "abcdef";
    EXPECT_FALSE(ELLIPSIS_LIST_CTRL::FitText(text, 20, [](const std::string &, int &) { return false; }));
    EXPECT_EQ(text, "abcdef");
}

} // namespace
