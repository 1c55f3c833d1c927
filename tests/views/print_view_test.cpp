// The outline as text: printed with its line numbers, exported with each
// construct's end marker, and printed into PDF from the outline view
// through a print view that goes away afterwards.
#include "outline_view_fixture.h"
#include "common/pdf_probe.h"
#include "document/outline_text_export.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/framework_ids.h"
#include "settings/outline_prefs.h"
#include "views/print_view.h"
#include <gtest/gtest.h>

using kvtest::OutlineViewFixture;

namespace {

// The first line is the title, and two spaces of indent make one level. The exact texts expected
// below are derived from this, so a change here has to be carried into them.
constexpr const char *ORDERS = "Orders\n"
                               "  Take the order\n"
                               "  In stock?\n"
                               "    (Yes) Ship it\n"
                               "    (No) Reorder\n";

TEST(OutlineText, LineFormat)
{
    EXPECT_EQ(FormatOutlineLine("Title", 0, 0), "\tTitle\r\n"); // number 0 is not written
    // The number is right-aligned in four places, then comes one tab, then one tab per level: 12
    // at level 2 gives two spaces, "12" and three tabs.
    EXPECT_EQ(FormatOutlineLine("Step", 2, 12), "  12\t\t\tStep\r\n");
    // A number of -1 drops the number column together with its tab, so the single tab here is the
    // level's. Number 0 above keeps that tab and leaves out the digits.
    EXPECT_EQ(FormatOutlineLine("Step", 1, -1), "\tStep\r\n");
}

TEST(OutlineText, PrintedLinesAreNumberedFromZeroWithAnEmptyLineAfterTheTitle)
{
    OutlineViewFixture f(ORDERS);
    // The empty line takes no number, so the first step is 1. A step at level 1 has two tabs, one
    // closing the number column and one for its level.
    EXPECT_EQ(OutlinePrintText(f.doc->model.outline, true), "\tOrders\r\n"
                                                              "\r\n"
                                                              "   1\t\tTake the order\r\n"
                                                              "   2\t\tIn stock?\r\n"
                                                              "   3\t\t\t(Yes) Ship it\r\n"
                                                              "   4\t\t\t(No) Reorder\r\n");
}

TEST(OutlineText, ExportAddsEndMarkersAndShowsLineBreaks)
{
    OutlineViewFixture f(ORDERS);
    // The first line is the title, so the step to change is the one after it.
    OUTLINE_ITEM *take = f.doc->model.outline.FirstLine()->NextLine();
    take->SetText("Take the\norder");
    // Export indents one level less than the outline, so top steps have no tab. The full stop is
    // left off the title and after a question mark. The line break becomes the marker from the
    // preferences, read here so that the test holds for whatever marker is set.
    EXPECT_EQ(OutlineExportText(f.doc->model.outline), "Orders\r\n"
                                                       "\r\n"
                                                       "Take the " + GetOutlinePrefs().newTextLine + " order.\r\n"
                                                       "In stock?\r\n"
                                                       "\t(Yes) Ship it.\r\n"
                                                       "\t(No) Reorder.\r\n");
}

TEST(PrintView, OutlinePrintsIntoPdfAndThePrintViewGoes)
{
    OutlineViewFixture f(ORDERS);
    const std::string path = f.folder.File("outline.pdf");
    // The script answers in place of a user. The cast is valid because the print dialog is the one
    // this command brings up; another kind of dialog here would be misread.
    SetCommonDialogScript([path](CommonDialog &dialog) -> INT_PTR {
        static_cast<PrintDialog &>(dialog).outputFile = path;
        return IDOK;
    });
    f.view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    PumpWaitingMessages();
    // The script is global to the dialogs, so it is removed before it can answer one in a later
    // test.
    SetCommonDialogScript(nullptr);
    ASSERT_EQ(kvtest::PdfPageCount(path), 1);
    const std::string text = kvtest::PdfPageText(path, 1);
    for (const char *line : {"Orders", "Take the order", "(No) Reorder"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(f.view->GetDlgItem(PRINT_VIEW::ID), nullptr);
}

TEST(PrintView, ExportWritesTheFileAndCancelledPrintingCloses)
{
    OutlineViewFixture f(ORDERS);
    // The test does not delete the print view. Its window goes by itself after the export, so the
    // pointer must not be used once messages have been pumped.
    auto *printView = new PRINT_VIEW;
    ASSERT_TRUE(printView->CreateHidden(f.view));
    EXPECT_FALSE(printView->IsWindowVisible());
    const std::string path = f.folder.File("outline.txt");
    EXPECT_TRUE(printView->ExportText(path));
    PumpWaitingMessages();
    const std::vector<uint8_t> bytes = kvtest::ReadBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), OutlineExportText(f.doc->model.outline));
    EXPECT_EQ(f.view->GetDlgItem(PRINT_VIEW::ID), nullptr);

    printView = new PRINT_VIEW;
    ASSERT_TRUE(printView->CreateHidden(f.view));
    SetCommonDialogScript([](CommonDialog &) -> INT_PTR { return IDCANCEL; });
    printView->RunPrintCommand(ID_FILE_PRINT);
    SetCommonDialogScript(nullptr);
    // Read before the pump below, after which the view is gone. Cancel leaves 0 here, not the
    // value of IDCANCEL.
    EXPECT_EQ(printView->printDialogResult, 0);
    PumpWaitingMessages();
    EXPECT_EQ(f.view->GetDlgItem(PRINT_VIEW::ID), nullptr);
}

} // namespace
