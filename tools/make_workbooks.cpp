// Makes the workbook files the program reads from its folder: "main.vts"
// (the five sheets of a new document), "dataf.vts" and "notes.vts" (the
// report layouts), "attach.vts", "conns.vts" and "data.vts" (the grids of
// the Box Information pages). Run at build time:
//     kv_make_workbooks <program folder>
#include "outside/workbook/cf1book.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t DARK_GREY = 0x323232;   // RGB 50, 50, 50
constexpr uint32_t LIGHT_GREY = 0xC0C0C0;

// Takes (column, text) pairs, so a row can skip columns: the "Path" sheet fills columns 1 and 3
// and leaves 2 empty. The text lands on whichever sheet is current.
void Headers(CF1Book &b, int row, const std::vector<std::pair<int, const char *>> &cells)
{
    for (const auto &[col, text] : cells)
        b.SetText(row, col, text);
}

// Works by moving the book's selection to columns 1 to lastCol of the row and formatting what is
// selected. The selection stays there afterwards, so a caller that styles another cell must select
// it first.
void BoldRow(CF1Book &b, int row, int lastCol)
{
    b.Select(row, 1, row, lastCol);
    b.SetFont("Arial", 10, true, false, false, false, 0);
    b.SetFill(1, LIGHT_GREY, LIGHT_GREY);
}

// Every cell, width and selection call acts on the current sheet, so each block starts with
// SetCurrentSheet and its order inside matters: text, then formatting through the selection, then
// MakeActive.
void MakeMain(const std::string &folder)
{
    CF1Book b;
    b.SetSheetCount(5);
    const char *names[] = {"Data", "Path", "Analysis", "History", "Work"};
    // Sheets count from 1 and the array from 0, so sheet 3 takes names[2], "Analysis".
    for (int s = 1; s <= 5; ++s)
        b.SetSheetName(s, names[s - 1]);

    b.SetCurrentSheet(1);
    Headers(b, 1, {{1, "Line #"}, {2, "Box ID"}, {3, "Box Text"}});
    b.SetText(2, 3, "Initial Field Values");
    BoldRow(b, 1, 3);
    b.Select(2, 3, 2, 3);
    b.SetFont("Arial", 10, false, true, false, false, 0);
    b.SetColWidth(3, 3, 3600);
    b.SetShowFormulaBar(true);
    // Comes after the formatting, which left the selection on row 2, column 3; the sheet is to
    // start at its first cell.
    b.MakeActive(1, 1);

    b.SetCurrentSheet(2);
    Headers(b, 1, {{1, "Counter"}, {3, "Box Text"}});
    b.SetText(2, 3, "TOTALS:");
    BoldRow(b, 1, 3);
    b.Select(2, 3, 2, 3);
    b.SetFont("Arial", 10, true, false, false, false, 0);
    b.SetColWidth(3, 3, 3600);
    // Column 2 is the one without a heading above; hiding it puts "Counter" next to "Box Text"
    // while the text keeps column 3, as on the first sheet.
    b.SetColHidden(2, true);
    b.MakeActive(1, 1);

    b.SetCurrentSheet(3);
    Headers(b, 1, {{1, "Path ID"}, {2, "In Sync"}, {3, "Path Name"}, {4, "Description"}});
    BoldRow(b, 1, 4);
    b.SetColWidth(3, 3, 2400);
    b.SetColWidth(4, 4, 4800);
    b.MakeActive(1, 1);

    for (int s : {4, 5}) {
        b.SetCurrentSheet(s);
        b.MakeActive(1, 1);
    }
    for (int s = 1; s <= 5; ++s) {
        b.SetCurrentSheet(s);
        b.SetShowFormulaBar(true);
    }
    // The loop ends on sheet 5, so the first sheet is made current again before the book is
    // written.
    b.SetCurrentSheet(1);
    b.WriteFile(folder + "/main.vts", WB_FILE_NATIVE);
}

// A report sheet: columns of the given widths, word wrap and top alignment.
void MakeReport(const std::string &path, const char *sheetName, const std::vector<int> &widths)
{
    CF1Book b;
    b.SetSheetName(1, sheetName);
    // The position in widths decides the column: {1000, 3600, 6000} sets columns 1, 2 and 3.
    for (size_t i = 0; i < widths.size(); ++i)
        b.SetColWidth(static_cast<int>(i) + 1, static_cast<int>(i) + 1, widths[i]);
    b.Select(-1, 1, -1, static_cast<int>(widths.size()));
    b.SetAlignment(ALIGN_GENERAL, true, VALIGN_TOP);
    b.MakeActive(1, 1);
    b.WriteFile(path, WB_FILE_NATIVE);
}

// A Box Information grid: heading texts and widths of its columns, the
// columns in use, and the cell selected at the start.
void MakeGrid(const std::string &path, const std::vector<std::pair<const char *, int>> &columns, int activeCol)
{
    // The order of columns gives the column numbers, counted from 1, and activeCol uses the same
    // count: 5 in "conns.vts" is "Line Text".
    CF1Book b;
    const int count = static_cast<int>(columns.size());
    for (int c = 1; c <= count; ++c) {
        b.SetColHeading(c, columns[static_cast<size_t>(c) - 1].first);
        b.SetColWidth(c, c, columns[static_cast<size_t>(c) - 1].second);
    }
    b.SetColsInUse(count);
    b.SetRowsInUse(1);
    b.Select(-1, -1, -1, -1);
    b.SetFont("Arial", 10, false, false, false, false, 0);
    b.SetBorder(-1, 1, 1, 1, 1, 0, 0, 0, 0, 0);
    // Narrows the selection to the first row, so the fill reaches only its count cells, while the
    // font and border above went to the wider selection.
    b.Select(1, 1, 1, count);
    b.SetFill(0, DARK_GREY, WHITE);
    b.MakeActive(1, activeCol);
    b.WriteFile(path, WB_FILE_NATIVE);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The files are written one after another, and a WorkbookError ends the run with code 1: those
    // already written stay, the later ones are not made. The folder must exist, as nothing here
    // creates it.
    try {
        MakeMain(folder);
        MakeReport(folder + "/dataf.vts", "Data Report", {1000, 4000});
        MakeReport(folder + "/notes.vts", "Box Notes", {1000, 3600, 6000});
        MakeGrid(folder + "/attach.vts", {{"Default", 480}, {"Attachment", 3600}, {"Parameters", 2000}, {"Launch Tag", 1500}}, 1);
        MakeGrid(folder + "/conns.vts", {{"Type", 1300}, {"To Box #", 1100}, {"To Line #", 1100}, {"Show", 1500}, {"Line Text", 3600}}, 5);
        MakeGrid(folder + "/data.vts", {{"Data Field", 4500}, {"Value", 3600}}, 1);
    } catch (const WorkbookError &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
