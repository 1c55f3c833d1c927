// The control's own dialogs: what OK does to the book, and that a form the
// book refuses stays open with the reason and changes nothing.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "outside/workbook/ui/book_printer.h"
#include "outside/workbook/ui/cells_shift_dialog.h"
#include "outside/workbook/ui/color_button.h"
#include "outside/workbook/ui/define_name_dialog.h"
#include "outside/workbook/ui/format_cells_dialog.h"
#include "outside/workbook/ui/goto_dialog.h"
#include "outside/workbook/ui/line_size_dialog.h"
#include "outside/workbook/ui/page_setup_dialog.h"
#include "outside/workbook/ui/paste_choices_dialog.h"
#include "outside/workbook/ui/sort_dialog.h"
#include "outside/workbook/ui/worksheet_dialog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

TEST(BookDialogsTest, GoToSelectsAReferenceANameOrAnotherSheetsCells)
{
    CF1Book book;
    book.SetSheetCount(2);
    book.SetSheetName(2, "Data");
    // The name points at sheet 2 while sheet 1 is current, so going to it has to change the sheet
    // as well as the selection.
    book.SetDefinedName("Totals", "Data!$B$3:$C$4");
    {
        GotoDialog dialog(book, nullptr);
        dialog.Reference()->setText("d12");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(book.SelectionText(), "$D$12");
    }
    {
        GotoDialog dialog(book, nullptr);
        // Typed in lower case although it was defined as "Totals": names are found whatever their
        // case.
        dialog.Reference()->setText("totals");
        dialog.accept();
        EXPECT_EQ(book.CurrentSheet(), 2);
        EXPECT_EQ(book.SelectionText(), "$B$3:$C$4");
        EXPECT_EQ(book.ActiveRow(), 3);
    }
    // These fail in different ways: a sheet that does not exist, a range without its second
    // corner, and a cell beyond the last column and row. After each, the selection left by the
    // previous step must still stand.
    for (const char *bad : {"Nowhere!A1", "A1:", "ZZ99999"}) {
        GotoDialog dialog(book, nullptr);
        dialog.Reference()->setText(bad);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << bad;
        EXPECT_FALSE(dialog.Error().isEmpty()) << bad;
        EXPECT_EQ(book.SelectionText(), "$B$3:$C$4") << bad;
    }
}

TEST(BookDialogsTest, RowHeightInPointsAndColumnWidthInCharactersSetTwips)
{
    CF1Book book;
    book.Select(2, 2, 3, 4);
    LineSizeDialog width(book, LineSizeDialog::COL_WIDTH, nullptr);
    EXPECT_DOUBLE_EQ(width.Size()->value(), 8.43); // the standard 960 twips
    width.Size()->setValue(20);
    width.accept();
    // At 15 twips a pixel, 2175 twips are 145 pixels, which fits 20 characters of 7 pixels plus 5.
    // The standard 960 fits the same rule: 64 pixels, and (64 - 5) / 7 is 8.43. Column 5 lies just
    // outside the selection and shows that the change stops there.
    EXPECT_EQ(book.ColWidth(2), 2175);
    EXPECT_EQ(book.ColWidth(4), 2175);
    EXPECT_EQ(book.ColWidth(5), 960);
    LineSizeDialog height(book, LineSizeDialog::ROW_HEIGHT, nullptr);
    height.Size()->setValue(30);
    height.accept();
    // A point is 20 twips, so 30 points make 600. Row 3 is the last row of the selection.
    EXPECT_EQ(book.RowHeight(3), 600);
    LineSizeDialog back(book, LineSizeDialog::COL_WIDTH, nullptr);
    back.Standard()->setChecked(true);
    back.accept();
    EXPECT_EQ(book.ColWidth(3), 960);
}

TEST(BookDialogsTest, SortOrdersTheSelectionOnTheChosenKeys)
{
    CF1Book book;
    const double values[][2] = {{1, 5}, {2, 9}, {1, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            book.SetNumber(r + 1, c + 1, values[r][c]);
    book.Select(1, 1, 3, 2);
    SortDialog dialog(book, nullptr);
    ASSERT_EQ(dialog.Key(0)->count(), 3); // "(none)", A, B
    // Entry 0 is "(none)", so entry 1 is column A and entry 2 is column B.
    dialog.Key(0)->setCurrentIndex(1);
    dialog.Key(1)->setCurrentIndex(2);
    dialog.Descending(1)->setChecked(true);
    dialog.accept();
    // Ascending A puts both rows with 1 before the row with 2, and descending B puts 7 before 5
    // among the equals. The rows (1,5), (2,9), (1,7) therefore become (1,7), (1,5), (2,9).
    EXPECT_EQ(book.Number(1, 2), 7);
    EXPECT_EQ(book.Number(2, 2), 5);
    EXPECT_EQ(book.Number(3, 2), 9);
    SortDialog none(book, nullptr);
    // Without a first key there is nothing to sort on, and the dialog must give a reason instead
    // of closing quietly.
    none.Key(0)->setCurrentIndex(0);
    none.accept();
    EXPECT_FALSE(none.Error().isEmpty());
}

TEST(BookDialogsTest, InsertAndDeleteShiftTheCellsAsChosen)
{
    CF1Book book;
    book.SetNumber(2, 1, 1);
    book.SetNumber(2, 2, 2);
    book.Select(2, 1, 2, 1);
    CellsShiftDialog insert(book, CellsShiftDialog::INSERT, nullptr);
    insert.Choice(2)->setChecked(true); // entire row
    insert.accept();
    // Only A2 was selected, but a whole row went in, so the 2 in column B moved down as well.
    // Shifting cells down in column A alone would have left it in row 2.
    EXPECT_EQ(book.Number(3, 2), 2);
    CellsShiftDialog remove(book, CellsShiftDialog::DELETE, nullptr);
    // The selection is set after the dialog was built, so this also checks that the dialog takes
    // the selection at OK. Row 3 holds 1 and 2 by now, and removing A3 pulls the 2 into column A.
    book.Select(3, 1, 3, 1);
    remove.Choice(0)->setChecked(true); // shift cells left
    remove.accept();
    EXPECT_EQ(book.Number(3, 1), 2);
}

TEST(BookDialogsTest, FormatCellsAppliesOnlyWhatWasChanged)
{
    CF1Book book;
    book.Select(1, 1, 1, 1);
    book.SetFont("Courier New", 12, false, false, false, false, 0);
    // The selection now covers a Courier New cell and a cell with the default font, so the dialog
    // opens on a mixed font. Writing back every field would make the two cells alike.
    book.Select(1, 1, 1, 2);
    FormatCellsDialog dialog(book, FORMAT_PAGE_ALIGNMENT | FORMAT_PAGE_FONT | FORMAT_PAGE_FILL, nullptr);
    EXPECT_EQ(dialog.Pages()->count(), 3);
    dialog.fontStyle[0]->setChecked(true); // bold: the font page changes
    dialog.horizontal->setCurrentIndex(ALIGN_CENTER);
    dialog.accept();
    EXPECT_EQ(book.FormatOf(1, 2).fontStyle, FONT_BOLD);
    EXPECT_EQ(book.FormatOf(1, 2).alignHorizontal, ALIGN_CENTER);
    EXPECT_EQ(book.FormatOf(1, 2).fillPattern, 0); // fill untouched
    EXPECT_EQ(book.FormatOf(1, 2).numberFormat, "General");

    // A page mask of 0 stands for all six pages rather than none.
    FormatCellsDialog fill(book, 0, nullptr);
    EXPECT_EQ(fill.Pages()->count(), 6);
    fill.fillPattern->setCurrentIndex(1);
    fill.fillForeground->SetColor(0x00FF00);
    fill.borderStyle[0]->setCurrentIndex(3); // outline medium
    fill.numberFormat->setEditText("0.00");
    fill.accept();
    // The first cell keeps its own font: only the fill, border and number format changed.
    EXPECT_EQ(book.FormatOf(1, 1).fontName, "Courier New");
    EXPECT_EQ(book.FormatOf(1, 1).fillForeground, 0x00FF00u);
    // An outline runs around the selected block, not around each cell: A1 has its left edge, while
    // the left edge of B1 is inside the block and stays empty. List entry 3 is stored as style 2.
    EXPECT_EQ(book.FormatOf(1, 1).borders[BORDER_LEFT].style, 2);
    EXPECT_EQ(book.FormatOf(1, 2).borders[BORDER_LEFT].style, 0);
    EXPECT_EQ(book.FormatOf(1, 2).numberFormat, "0.00");
}

TEST(BookDialogsTest, DefineNameAddsChangesAndDeletesNames)
{
    CF1Book book;
    book.SetSheetName(1, "Work");
    book.Select(2, 2, 4, 3);
    DefineNameDialog dialog(book, nullptr);
    // The dialog starts with the selection as an absolute reference with its sheet, and AddName
    // stores that text under the typed name.
    EXPECT_EQ(dialog.Reference()->text(), "Work!$B$2:$C$4");
    dialog.Name()->setText("Block");
    dialog.AddName();
    EXPECT_EQ(book.DefinedName("Block"), "Work!$B$2:$C$4");
    EXPECT_EQ(dialog.Names()->count(), 1);
    dialog.Name()->setText("2bad");
    // AddName lets the book's refusal through as an exception; a name may not begin with a digit.
    EXPECT_THROW(dialog.AddName(), WorkbookError);
    // The refused text is still in the field and DeleteName goes by the field, so the good name is
    // put back first.
    dialog.Name()->setText("Block");
    dialog.DeleteName();
    EXPECT_TRUE(book.DefinedNames().empty());
}

TEST(BookDialogsTest, PageSetupChecksBothReferencesBeforeChangingEither)
{
    CF1Book book;
    PrintSettings settings;
    BookPageSetupDialog dialog(book, settings, nullptr);
    dialog.printArea->setText("$A$1:$D$20");
    dialog.printTitles->setText("not a reference");
    dialog.landscape->setChecked(true);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The print area was valid, yet it must not reach the book when the titles fail. Setting each
    // reference as soon as it is read would leave the setup half changed. The landscape choice is
    // held back in the same way.
    EXPECT_EQ(book.PrintArea(), "");
    EXPECT_FALSE(settings.landscape);
    // The same open dialog is corrected and accepted again, so the other entries must have
    // survived the refusal.
    dialog.printTitles->setText("$1:$2");
    dialog.accept();
    EXPECT_EQ(book.PrintArea(), "$A$1:$D$20");
    EXPECT_EQ(book.PrintTitles(), "$1:$2");
    EXPECT_TRUE(settings.landscape);
}

TEST(BookDialogsTest, WorksheetRenamesAndSetsTheSheetsView)
{
    CF1Book book;
    book.SetSheetCount(2);
    WorksheetDialog dialog(book, nullptr);
    dialog.name->setText("Sheet2"); // taken by the other sheet
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.name->setText("Plan");
    dialog.zoom->setValue(150);
    dialog.editing->setChecked(false);
    dialog.accept();
    EXPECT_EQ(book.SheetName(1), "Plan");
    EXPECT_EQ(book.Zoom(), 150);
    EXPECT_FALSE(book.EditSwitch());
}

TEST(BookDialogsTest, PasteSpecialPutsDownValuesOrFormatsOnly)
{
    CF1Book book;
    book.SetNumber(1, 1, 4);
    book.SetFormula(1, 2, "A1*2");
    book.Select(1, 2, 1, 2);
    // B1 now holds a formula with the value 8 and a fill, which lets the pastes below show which
    // of the three they carry.
    book.SetFill(1, 0xFF, 0xFF);
    book.EditCopy();
    book.Select(5, 5, 5, 5);
    // Set after the copy, so this format belongs to the target alone and would be lost if the
    // paste brought formats along.
    book.SetNumberFormat("0.00");
    PasteSpecialDialog values(book, nullptr);
    values.Choice(2)->setChecked(true);
    values.accept();
    // The 8 arrives as a plain number. A pasted formula would have left text here.
    EXPECT_EQ(book.Formula(5, 5), "");
    EXPECT_EQ(book.Number(5, 5), 8);
    EXPECT_EQ(book.FormatOf(5, 5).numberFormat, "0.00"); // the target keeps its format
    EXPECT_EQ(book.FormatOf(5, 5).fillPattern, 0);
    book.Select(7, 7, 7, 7);
    book.SetNumber(7, 7, 3);
    // The copied cell is still on the clipboard after the first paste and can be put down a second
    // time.
    PasteSpecialDialog formats(book, nullptr);
    formats.Choice(3)->setChecked(true);
    formats.accept();
    EXPECT_EQ(book.Number(7, 7), 3);
    EXPECT_EQ(book.FormatOf(7, 7).fillPattern, 1);
}
