// The workbook files made at build time into the program folder.
#include "outside/workbook/cf1book.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// The program folder of the run, or else that of the build the test belongs to.
std::string ProgramFile(const char *name)
{
    // An unset variable gives null and the compiled-in folder is used instead. A variable set to
    // nothing still counts as set, so the path would then begin at the slash.
    const char *folder = std::getenv("KV_PROGRAM_DIR");
    return std::string(folder ? folder : KV_BUILD_PROGRAM_DIR) + "/" + name;
}

TEST(ShippedFiles, MainHoldsTheFiveWorksheets)
{
    const std::string path = ProgramFile("main.vts");
    CF1Book b;
    // Both checks stop the test on failure, because the loop and the cell reads below need a
    // loaded book with sheets 1 to 5.
    ASSERT_EQ(b.ReadFile(path, WB_FILE_NATIVE_BOOK), WB_FILE_NATIVE);
    ASSERT_EQ(b.SheetCount(), 5);
    const char *names[] = {"Data", "Path", "Analysis", "History", "Work"};
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(b.SheetName(s), names[s - 1]);
    // Cell reads name no sheet and go to the current one: here the sheet current after loading,
    // later sheets 2 and 3 once selected.
    EXPECT_EQ(b.Text(1, 3), "Box Text");
    EXPECT_EQ(b.Text(2, 3), "Initial Field Values");
    b.SetCurrentSheet(2);
    EXPECT_EQ(b.Text(2, 3), "TOTALS:");
    b.SetCurrentSheet(3);
    EXPECT_EQ(b.Text(1, 4), "Description");
}

TEST(ShippedFiles, GridsCarryTheirHeadings)
{
    struct Grid {
        const char *file;
        int cols;
        const char *lastHeading;
        int activeCol;
    };
    // The column count is also the number of the last heading: attach.vts must use 4 columns and
    // carry "Launch Tag" over column 4.
    for (const Grid &g : {Grid{"attach.vts", 4, "Launch Tag", 1}, Grid{"conns.vts", 5, "Line Text", 5}, Grid{"data.vts", 2, "Value", 1}}) {
        const std::string path = ProgramFile(g.file);
        CF1Book b;
        b.ReadFile(path, WB_FILE_AUTO);
        EXPECT_EQ(b.ColsInUse(), g.cols) << g.file;
        EXPECT_EQ(b.ColHeading(g.cols), g.lastHeading) << g.file;
        EXPECT_EQ(b.ActiveCol(), g.activeCol) << g.file;
    }
    for (const char *report : {"dataf.vts", "notes.vts"}) {
        CF1Book b;
        EXPECT_EQ(b.ReadFile(ProgramFile(report), WB_FILE_AUTO), WB_FILE_NATIVE) << report;
    }
}

} // namespace
