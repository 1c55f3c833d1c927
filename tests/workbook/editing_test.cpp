// Sorting, range copies between sheets and books, fill, the clipboard,
// undo states and the sheet limits.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/workbook_clipboard.h"
#include <gtest/gtest.h>

namespace {

// Column A of rows r1..r2 as one text, "|" between cells.
std::string Column(CF1Book &b, int col, int r1, int r2)
{
    std::string out;
    for (int r = r1; r <= r2; ++r)
    {
        if (r > r1)
            out += '|';
        out += b.Text(r, col);
    }
    return out;
}

TEST(Sort, MixedKeysAndDirections)
{
    CF1Book b;
    // Rows 2..7: A name, B group (text or number), C score; row 1 is a header outside the range.
    const char *rows[][3] = {{"ann", "x", "5"}, {"bob", "2", "7"}, {"cid", "", "1"},
                             {"dan", "x", "9"}, {"eve", "2", "7"}, {"fay", "TRUE", "3"}};
    b.SetText(1, 1, "Name");
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            b.SetEntry(2 + i, 1 + c, rows[i][c]);
    b.SetFormula(2, 4, "C2*10"); // moves with its row and keeps pointing at it

    // Group ascending (numbers, texts, logicals, empty last), score descending.
    b.Sort(2, 1, 7, 4, true, 2, -3, 0);
    EXPECT_EQ(Column(b, 1, 1, 7), "Name|bob|eve|dan|ann|fay|cid");
    EXPECT_EQ(b.Formula(5, 4), "C5*10");
    EXPECT_EQ(b.Number(5, 4), 50);

    // A key array: score descending, then name descending; empties stay last.
    b.SortByKeys(2, 1, 7, 4, true, {-3, -1});
    EXPECT_EQ(Column(b, 1, 2, 7), "dan|eve|bob|ann|fay|cid");

    EXPECT_THROW(b.Sort(2, 1, 7, 3, true, 4, 0, 0), WorkbookError);
}

TEST(Sort, ByColumns)
{
    CF1Book b;
    b.SetEntry(1, 1, "3");
    b.SetEntry(1, 2, "1");
    b.SetEntry(1, 3, "2");
    b.SetText(2, 1, "c");
    b.SetText(2, 2, "a");
    b.SetText(2, 3, "b");
    b.Sort(1, 1, 2, 3, false, 1, 0, 0);
    EXPECT_EQ(b.Text(2, 1) + b.Text(2, 2) + b.Text(2, 3), "abc");
}

TEST(RangeCopy, BetweenBooksKeepsValuesFormatsAndSheetReferences)
{
    CF1Book src, dst;
    src.SetSheetCount(2);
    src.SetSheetName(2, "Data");
    dst.SetSheetCount(2);
    dst.SetSheetName(2, "Data");
    src.SetNumberOnSheet(2, 1, 1, 5);
    dst.SetNumberOnSheet(2, 1, 1, 50);
    src.SetNumber(3, 2, 1.5);
    src.SetFormula(3, 3, "B3*2+Data!$A$1");
    src.SetFormula(4, 3, "Nowhere!A1+Other!A1");
    src.Select(3, 2, 3, 2);
    src.SetNumberFormat("0.00");

    dst.SetText(10, 6, "old"); // inside the target area: replaced by the empty source cell
    dst.CopyRangeFromBook(10, 5, 11, 6, src, 3, 2);
    EXPECT_EQ(dst.FormattedText(10, 5), "1.50");
    EXPECT_EQ(dst.Formula(10, 6), "E10*2+Data!$A$1");
    EXPECT_EQ(dst.Number(10, 6), 53);   // Data!A1 of the destination book
    EXPECT_EQ(dst.Text(11, 6), "#REF!"); // a sheet the destination book does not have
    EXPECT_EQ(dst.CellType(11, 5), WB_TYPE_EMPTY);

    EXPECT_THROW(dst.CopyRangeFromBook(1, 1, 2, 2, src, 65536, 1), WorkbookError);
}

TEST(RangeCopy, BetweenSheetsAndFill)
{
    CF1Book b;
    b.SetSheetCount(2);
    b.SetText(1, 1, "Path ID");
    b.SetNumber(1, 2, 4);
    b.SetFormula(1, 3, "B1+1");
    b.CopyRangeFromSheet(2, 7, 1, 7, 3, 1, 1, 1);
    EXPECT_EQ(b.TextOnSheet(2, 7, 1), "Path ID");
    EXPECT_EQ(b.FormulaOnSheet(2, 7, 3), "B7+1");
    EXPECT_EQ(b.NumberOnSheet(2, 7, 3), 5);

    b.Select(1, 3, 4, 3);
    b.FillDown();
    EXPECT_EQ(b.Formula(4, 3), "B4+1");
    b.Select(1, 1, 1, 3);
    b.FillRight();
    EXPECT_EQ(b.Text(1, 3), "Path ID");
}

TEST(Clipboard, CopyPasteTilesAndCarriesFormats)
{
    WorkbookClipboard::Clear();
    CF1Book a, b;
    a.SetNumber(2, 4, 5);
    a.Select(2, 4, 2, 4);
    a.SetNumberFormat("0.0");
    a.EditCopy();
    EXPECT_EQ(WorkbookClipboard::Text(), "5.0\n");
    b.Select(5, 4, 8, 4); // a one-cell copy fills the whole selection
    b.EditPaste();
    EXPECT_EQ(b.FormattedText(8, 4), "5.0");

    a.Select(2, 4, 2, 4);
    a.EditCut();
    EXPECT_EQ(a.CellType(2, 4), WB_TYPE_EMPTY);
}

TEST(Clipboard, ForeignTextIsPastedAsEntries)
{
    WorkbookClipboard::Clear();
    std::string system = "name\t12\n=1+1\t3/4/2005\r\n";
    WorkbookClipboard::SetSystemHooks([&](const std::string &t) { system = t; }, [&] { return std::optional<std::string>(system); });
    CF1Book b;
    b.Select(2, 2, 2, 2);
    EXPECT_TRUE(b.CanPaste());
    b.EditPaste();
    EXPECT_EQ(b.Text(2, 2), "name");
    EXPECT_EQ(b.Number(2, 3), 12);
    EXPECT_EQ(b.Number(3, 2), 2);
    EXPECT_EQ(b.FormattedText(3, 3), "3/4/2005");
    WorkbookClipboard::SetSystemHooks(nullptr, nullptr);
}

TEST(Clipboard, ForeignTextThatDoesNotFitChangesNothing)
{
    WorkbookClipboard::Clear();
    CF1Book b;
    b.SetNumber(65535, 255, 1);
    // Too many rows, then too many columns in a later line: refused before any cell is written.
    for (const char *text : {"a\nb\nc\n", "a\tb\nc\td\te\n"}) {
        EXPECT_THROW(WorkbookClipboard::PasteText(b, 65535, 255, text), WorkbookError) << text;
        EXPECT_EQ(b.Number(65535, 255), 1) << text;
        EXPECT_EQ(b.CellType(65536, 255), WB_TYPE_EMPTY) << text;
    }
    // A formula that does not parse comes in as the text it is; the rest goes on.
    WorkbookClipboard::PasteText(b, 1, 1, "=1+\t=2*3\n");
    EXPECT_EQ(b.Text(1, 1), "=1+");
    EXPECT_EQ(b.Number(1, 2), 6);
}

TEST(Undo, StatesRestoreTheWholeBookInOrder)
{
    CF1Book b;
    b.SetNumber(1, 1, 1);
    b.SetFormula(1, 2, "A1*2");
    b.SaveUndoState();
    b.SetNumber(1, 1, 2);
    b.SetSheetCount(3);
    b.SaveUndoState();
    b.DeleteRange(1, 1, 1, 1, WB_SHIFT_ROWS);
    EXPECT_EQ(b.UndoStateCount(), 2);

    EXPECT_TRUE(b.RestoreUndoState());
    EXPECT_EQ(b.Number(1, 2), 4);
    EXPECT_EQ(b.SheetCount(), 3);
    EXPECT_TRUE(b.RestoreUndoState());
    EXPECT_EQ(b.Number(1, 2), 2);
    EXPECT_EQ(b.SheetCount(), 1);
    b.SetNumber(1, 1, 7); // recalculation still works after a restore
    EXPECT_EQ(b.Number(1, 2), 14);
    EXPECT_FALSE(b.RestoreUndoState());

    b.SaveUndoState();
    b.SetNumber(1, 1, 8);
    EXPECT_TRUE(b.DropUndoState());
    EXPECT_FALSE(b.DropUndoState());
    EXPECT_EQ(b.Number(1, 1), 8);
}

TEST(Limits, OperationsPastTheSheetFailCleanly)
{
    CF1Book b;
    EXPECT_THROW(b.SetNumber(65537, 1, 1), WorkbookError);
    EXPECT_THROW(b.SetText(1, 257, "x"), WorkbookError);
    EXPECT_THROW(b.Text(0, 1), WorkbookError);
    EXPECT_THROW(b.Select(1, 1, 1, 300), WorkbookError);
    EXPECT_THROW(b.SetSelectionText("$A$1:$IW$2"), WorkbookError);
    EXPECT_THROW(b.SetCurrentSheet(2), WorkbookError);
    b.SetNumber(65536, 256, 1);
    EXPECT_THROW(b.InsertRange(1, 1, 1, 1, WB_SHIFT_ROWS), WorkbookError);
    EXPECT_THROW(b.InsertRange(1, 1, 1, 1, WB_SHIFT_COLS), WorkbookError);
    EXPECT_EQ(b.Number(65536, 256), 1);
    b.SetFormula(1, 1, "IV65536+1");
    EXPECT_EQ(b.Number(1, 1), 2);
    b.SetFormula(1, 1, "IW1"); // past the last column: a name, and no name is defined
    EXPECT_EQ(b.Text(1, 1), "#NAME?");
    b.Select(1, 1, 2, 1);
    b.EditCopy();
    b.Select(65536, 1, 65536, 1);
    EXPECT_THROW(b.EditPaste(), WorkbookError);
}

TEST(Selection, TextAndRangesAgree)
{
    CF1Book b;
    b.SetSheetName(1, "Work");
    b.SetSelectionText("Work!$B$2:$C$5,D7");
    EXPECT_EQ(b.SelectionText(), "$B$2:$C$5,$D$7");
    EXPECT_EQ(b.SelectionRange(1), (CellRange{7, 4, 7, 4}));
    b.Select(-1, 4, -1, 6);
    EXPECT_EQ(b.SelectionRange(0), (CellRange{1, 4, 65536, 6}));
    EXPECT_EQ(b.SelectionText(), "$D:$F");
    EXPECT_THROW(b.SetSelectionText("Other!A1"), WorkbookError);
    EXPECT_EQ(b.ReferenceText(3, 3, true), "$C$3");
    b.SelectNone();
    EXPECT_EQ(b.SelectionText(), "");
}

} // namespace

// A date past 9999-12-31, as a damaged block can hold one, shows as too wide
// for its cell, as a negative date does.
TEST(Formats, DatesPastTheYear9999ShowAsTooWide)
{
    CF1Book b;
    b.SetNumber(1, 1, 2958465);
    b.SetNumber(2, 1, 2958466);
    b.SetNumber(3, 1, 1e155);
    b.Select(1, 1, 3, 1);
    b.SetNumberFormat("m/d/yyyy");
    EXPECT_EQ(b.FormattedText(1, 1), "12/31/9999");
    EXPECT_EQ(b.FormattedText(2, 1), "#####");
    EXPECT_EQ(b.FormattedText(3, 1), "#####");
}

// Manual page breaks move with inserted and deleted whole rows and columns;
// a break on a deleted line goes, and Remove Page Break takes the break at
// the active cell away. Cells shifted in a band leave the breaks alone.
TEST(PageBreaks, MoveWithInsertedAndDeletedLines)
{
    CF1Book b;
    for (const auto &[row, col] : {std::pair{5, 3}, {9, 1}, {12, 6}}) {
        b.MakeActive(row, col);
        b.InsertPageBreak();
    }
    b.InsertRange(2, 1, 3, 1, WB_SHIFT_ROWS); // two rows above every break
    EXPECT_EQ(b.RowPageBreaks(), (std::set<int>{7, 11, 14}));
    b.DeleteRange(7, 1, 8, 1, WB_SHIFT_ROWS); // the break at 7 goes, 11 and 14 rise by 2
    EXPECT_EQ(b.RowPageBreaks(), (std::set<int>{9, 12}));
    b.InsertRange(1, 4, 1, 4, WB_SHIFT_COLS); // between the column breaks C and F
    EXPECT_EQ(b.ColPageBreaks(), (std::set<int>{3, 7}));
    b.DeleteRange(1, 1, 1, 1, WB_SHIFT_COLS);
    EXPECT_EQ(b.ColPageBreaks(), (std::set<int>{2, 6}));
    b.InsertRange(1, 1, 5, 1, WB_SHIFT_VERTICAL); // cells only
    EXPECT_EQ(b.RowPageBreaks(), (std::set<int>{9, 12}));
    b.MakeActive(12, 6);
    b.RemovePageBreak();
    EXPECT_EQ(b.RowPageBreaks(), (std::set<int>{9}));
    EXPECT_EQ(b.ColPageBreaks(), (std::set<int>{2}));
}
