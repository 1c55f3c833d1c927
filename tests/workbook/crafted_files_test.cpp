// Crafted workbook files (inputs/, made by make_crafted_xlsx.py) that once
// crashed the program or cost it time and memory without bound: each is
// refused with the program's own error, or read with what it holds, at once.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/xlsx_package.h"
#include "common/test_util.h"
#include <gtest/gtest.h>

namespace {

std::string Input(const char *name)
{
    return std::string(KV_WORKBOOK_INPUTS) + "/" + name;
}

// Refused whole: the book keeps what it held. The same bytes named .xls
// (File > Open of any workbook) are taken as the package they are.
TEST(CraftedFiles, DamagedPackagesAreRefused)
{
    for (const char *name : {"cell-in-cell.xlsx", "entities-name.xlsx", "entities-sheet-name.xlsx"}) {
        CF1Book b;
        b.SetText(1, 1, "kept");
        EXPECT_THROW(b.ReadFile(Input(name), WB_FILE_AUTO), WorkbookError) << name;
        EXPECT_THROW(b.ReadFile(Input(name), WB_FILE_EXCEL), WorkbookError) << name;
        EXPECT_EQ(b.Text(1, 1), "kept") << name;
    }
}

// The copies of one long shared string are charged to the reading's budget
// of memory: with a budget of 1 MB the 340 MB of copies are refused after
// about 32 cells (the program's own budget is 256 MB).
TEST(CraftedFiles, CopiesOfSharedStringsAreBounded)
{
    EXPECT_THROW(ReadXlsxPackage(Input("shared-string-copies.xlsx"), WB_MAX_ROW, WB_MAX_COL, WB_MAX_SHEETS, 1u << 20), XlsxError);
}

// A formula longer than the program takes keeps the value the file stores,
// also under an .xls name (File > Open).
TEST(CraftedFiles, ALongFormulaKeepsItsStoredValue)
{
    kvtest::TempFolder dir;
    kvtest::WriteBytes(dir.File("long-formula.xls"), kvtest::ReadBytes(Input("long-formula.xlsx")));
    for (const std::string &path : {Input("long-formula.xlsx"), dir.File("long-formula.xls")}) {
        CF1Book b;
        ASSERT_EQ(b.ReadFile(path, WB_FILE_EXCEL), WB_FILE_EXCEL_BOOK);
        EXPECT_EQ(b.Formula(1, 1), "");
        EXPECT_EQ(b.Number(1, 1), 20000);
        EXPECT_EQ(b.Number(1, 2), 7);
    }
}

// Functions with arguments that once ran without end or past their types,
// and a text doubled down 40 rows: every value is worked out at once.
TEST(CraftedFiles, CostlyFunctionsEndAtOnce)
{
    CF1Book b;
    ASSERT_EQ(b.ReadFile(Input("costly-functions.xlsx"), WB_FILE_AUTO), WB_FILE_EXCEL_BOOK);
    const char *values[] = {"0", "0", "#NUM!", "#NUM!", "#REF!"};
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(b.Text(row, 1), values[row - 1]) << row;
    EXPECT_EQ(b.Text(12, 2).size(), 10u << 11); // 20,480 characters
    EXPECT_EQ(b.Text(13, 2), "#VALUE!");        // 40,960 would pass what a cell holds
    EXPECT_EQ(b.Text(40, 2), "#VALUE!");
}

} // namespace
