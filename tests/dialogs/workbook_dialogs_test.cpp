// Open Workbook and Import Data from File: the lists of sheets and names,
// a named range joined or isolated, the text file's import, the Data
// sheet's limits and protected columns, and a file that cannot be read.
#include "sheet_dialog_fixture.h"
#include "common/test_util.h"
#include "dialogs/workbook_dialogs.h"
#include "platform/ui/controls.h"
#include <functional>

namespace {

// A modal dialog that runs its script once it is ready.
template <class DIALOG> class Scripted : public DIALOG {
public:
    template <class... ARGS>
    explicit Scripted(std::function<void(DIALOG &)> body, ARGS &&...args)
        : DIALOG(std::forward<ARGS>(args)...), script(std::move(body))
    {
    }
    BOOL OnInitDialog() override
    {
        if (DIALOG::OnInitDialog())
            script(*this);
        return TRUE;
    }

private:
    std::function<void(DIALOG &)> script;
};

class WorkbookDialogsTest : public SheetDialogTest {
protected:
    // A workbook of two sheets; "Costs" holds a three-column block under
    // the names "Block" and "Kestrova" (the latter on the second sheet).
    std::string WriteWorkbook(bool preferredName, const char *name = "book.vts", int type = WB_FILE_NATIVE)
    {
        CF1Book book;
        book.SetSheetCount(2);
        book.SetSheetName(1, "Notes");
        book.SetSheetName(2, "Costs");
        book.SetTextOnSheet(1, 1, 1, "first");
        book.SetCurrentSheet(2);
        const char *cells[2][3] = {{"Pen", "blue", "2"}, {"Ink", "black", "5"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                book.SetEntry(r + 3, c + 2, cells[r][c]);
        book.SetDefinedName("Block", "Costs!$B$3:$D$4");
        if (preferredName)
            book.SetDefinedName("Kestrova", "Costs!$C$3:$D$4");
        const std::string path = dir.File(name);
        book.WriteFile(path, type);
        return path;
    }
    static std::string Chosen(Dialog &d, UINT combo)
    {
        auto *box = static_cast<ComboBox *>(d.GetDlgItem(combo));
        std::string text;
        box->GetLBText(box->GetCurSel(), text);
        return text;
    }
    static void Choose(Dialog &d, UINT combo, const std::string &text)
    {
        auto *box = static_cast<ComboBox *>(d.GetDlgItem(combo));
        for (int i = 0; i < box->GetCount(); ++i) {
            std::string entry;
            box->GetLBText(i, entry);
            if (entry == text)
                box->SetCurSel(i);
        }
    }

    kvtest::TempFolder dir;
};

} // namespace

TEST_F(WorkbookDialogsTest, ImportsANamedRangeAloneAtTheActiveCell)
{
    const std::string path = WriteWorkbook(true);
    Book().MakeActive(10, 5);
    Scripted<IMPORT_DATA_DLG> dialog(
        [&](IMPORT_DATA_DLG &d) {
            EXPECT_EQ(Chosen(d, IMPORT_DATA_DLG::IDC_NAMES), "Kestrova");
            EXPECT_EQ(Chosen(d, IMPORT_DATA_DLG::IDC_SHEETS), "Notes");
            Choose(d, IMPORT_DATA_DLG::IDC_NAMES, "Block");
            d.PostMessage(WM_COMMAND, IDOK);
        },
        &frame, path, view);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.result, 0);
    EXPECT_EQ(Book().Text(10, 5), "Pen");
    EXPECT_EQ(Book().Text(11, 6), "black");
    EXPECT_EQ(Book().Number(11, 7), 5);
    EXPECT_EQ(Book().LastUsedRow(), 11);
    EXPECT_EQ(Book().LastUsedCol(), 7);
}

// An .xlsx workbook (the program's own Excel export) lists its sheets and
// names in Open Workbook as an .xls one does, and its choice is written.
TEST_F(WorkbookDialogsTest, OpenWorkbookListsAnXlsxWorkbook)
{
    const std::string path = WriteWorkbook(true, "book.xlsx", WB_FILE_EXCEL_BOOK);
    std::vector<std::string> sheets;
    Scripted<OPEN_WORKBOOK_DLG> dialog(
        [&](OPEN_WORKBOOK_DLG &d) {
            auto *box = static_cast<ComboBox *>(d.GetDlgItem(OPEN_WORKBOOK_DLG::IDC_SHEETS));
            for (int i = 0; i < box->GetCount(); ++i) {
                std::string entry;
                box->GetLBText(i, entry);
                sheets.push_back(entry);
            }
            EXPECT_EQ(Chosen(d, OPEN_WORKBOOK_DLG::IDC_NAMES), "Kestrova");
            Choose(d, OPEN_WORKBOOK_DLG::IDC_NAMES, "Block");
            d.PostMessage(WM_COMMAND, IDOK);
        },
        &frame, path, dir.File("out.txt"));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(sheets, (std::vector<std::string>{"Notes", "Costs"}));
    const std::vector<uint8_t> written = kvtest::ReadBytes(dir.File("out.txt"));
    EXPECT_EQ(std::string(written.begin(), written.end()), "Pen blue 2\nInk black 5\n");
}

TEST_F(WorkbookDialogsTest, TextFileImportsWholeWithListsOff)
{
    const std::string path = dir.File("rows.TXT");
    kvtest::WriteBytes(path, {'a', '\t', 'b', '\r', '\n', 'c', '\t', '7', '\r', '\n'});
    Book().MakeActive(1, 1);
    Scripted<IMPORT_DATA_DLG> dialog(
        [&](IMPORT_DATA_DLG &d) {
            EXPECT_FALSE(d.GetDlgItem(IMPORT_DATA_DLG::IDC_SHEETS)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IMPORT_DATA_DLG::IDC_NAMES)->IsWindowEnabled());
            d.PostMessage(WM_COMMAND, IDOK);
        },
        &frame, path, view);
    dialog.DoModal();
    EXPECT_EQ(dialog.result, 0);
    EXPECT_EQ(Book().Text(1, 2), "b");
    EXPECT_EQ(Book().Number(2, 2), 7);

    Scripted<IMPORT_DATA_DLG> missing([](IMPORT_DATA_DLG &) {}, &frame, dir.File("gone.txt"), view);
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    EXPECT_EQ(missing.result, -1);
    EXPECT_TRUE(missing.loadFailed);

    struct Case {
        const char *file;
        int32_t kind;
    } kinds[] = {{"a.xls", IMPORT_DATA_DLG::KIND_XLS}, {"b.Vts", IMPORT_DATA_DLG::KIND_VTS},
                 {"c.txt", IMPORT_DATA_DLG::KIND_TXT}, {"d.csv", IMPORT_DATA_DLG::KIND_OTHER},
                 {"e.xls/name", IMPORT_DATA_DLG::KIND_OTHER}, {"f.XLSX", IMPORT_DATA_DLG::KIND_XLS}};
    for (const Case &c : kinds)
        EXPECT_EQ(IMPORT_DATA_DLG::KindOf(c.file), c.kind) << c.file;
}

TEST_F(WorkbookDialogsTest, DataSheetImportStaysWithinItsUsedPartAndEditableCells)
{
    view->SelectSheet(1);
    Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL, "Cost");
    view->UpdateDataColumns();
    const int lastRow = Book().LastUsedRow(), lastCol = Book().LastUsedCol();
    const std::string boxRef = Book().Entry(FIRST_BOX_ROW, 1);
    CF1Book source;
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 3; ++c)
            source.SetNumber(r, c, 100 * r + c);
    Book().MakeActive(FIRST_BOX_ROW, 1);
    EXPECT_EQ(IMPORT_DATA_DLG::ImportInto(source, view), 0);
    EXPECT_EQ(Book().LastUsedRow(), lastRow);
    EXPECT_EQ(Book().LastUsedCol(), lastCol);
    EXPECT_EQ(Book().Entry(FIRST_BOX_ROW, 1), boxRef); // the box's reference is kept
    EXPECT_EQ(Book().Number(FIRST_BOX_ROW, FIRST_FIELD_COL), 0); // beyond the block
    Book().MakeActive(FIRST_BOX_ROW, FIRST_FIELD_COL);
    EXPECT_EQ(IMPORT_DATA_DLG::ImportInto(source, view), 0);
    EXPECT_EQ(Book().Number(FIRST_BOX_ROW + 1, FIRST_FIELD_COL), 201);
    EXPECT_EQ(Book().LastUsedRow(), lastRow);
    EXPECT_EQ(IMPORT_DATA_DLG::ImportInto(source, nullptr), -1);
}

// The choice is written as a text outline that reads as the worksheet
// does: each row's first filled cell after a tab for each column before it
// (a named range's row joins the texts from there on), numbers as the
// sheet shows them; logicals and errors are no texts.
TEST_F(WorkbookDialogsTest, OpenWorkbookWritesTheChoiceAsText)
{
    const std::string path = WriteWorkbook(false);
    CF1Book book;
    book.ReadFile(path, WB_FILE_NATIVE);
    const auto written = [&](int sheet, const std::string &name) {
        OPEN_WORKBOOK_DLG::WriteChoice(book, sheet, name, dir.File("choice.txt"));
        const std::vector<uint8_t> bytes = kvtest::ReadBytes(dir.File("choice.txt"));
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(written(1, "Block"), "Pen blue 2\nInk black 5\n");
    book.SetCurrentSheet(2);
    book.SetEntry(5, 3, "Wrap");
    book.SetEntry(5, 4, "up");
    book.SetDefinedName("Tall", "Costs!$B$3:$D$5");
    EXPECT_EQ(written(1, "Tall"), "Pen blue 2\nInk black 5\n\tWrap up\n");
    // The entire worksheet is the chosen sheet's used block, whichever
    // sheet was current.
    book.SetCurrentSheet(1);
    EXPECT_EQ(written(2, ""), "\n\n\tPen\n\tInk\n\t\tWrap\n");
    book.SetCurrentSheet(1);
    book.SetNumber(2, 2, 1234567);
    book.SetNumber(3, 3, 3.14159265);
    book.SetEntry(4, 1, "TRUE");
    book.SetFormula(4, 2, "1/0");
    book.SetEntry(4, 3, "  Last  ");
    EXPECT_EQ(written(1, ""), "first\n\t1234567\n\t\t3.14159265\n\t\tLast  \n");

    // Only an Excel workbook opens; anything else ends the dialog at once.
    Scripted<OPEN_WORKBOOK_DLG> refused([](OPEN_WORKBOOK_DLG &) {}, &frame, path, dir.File("out.txt"));
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    EXPECT_EQ(refused.result, -1);
}
