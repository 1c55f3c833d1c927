// Printing the diagram from its canvas into PDF: the cells of the page grid
// that hold something become pages (all of them when empty pages print),
// each box's text lands on a page, scaling to fit lasts only for the job,
// and the preview shows as many pages as print.
#include "canvas_fixture.h"
#include "common/pdf_probe.h"
#include "model/page_setup.h"
#include "model/program_shapes.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/print_dc.h"
#include "platform/ui/print_preview.h"
#include <gtest/gtest.h>
#include <set>

using kvtest::CanvasFixture;

namespace {

// Two branches of steps, long enough to reach past one small page.
constexpr const char *LONG_FLOWCHART = "Orders\n"
                                       "  Take the order\n"
                                       "  Check the stock\n"
                                       "  In stock?\n"
                                       "    (Yes) Pick the goods\n"
                                       "    (Yes) Pack the parcel\n"
                                       "    (Yes) Ship it\n"
                                       "    (No) Reorder\n"
                                       "    (No) Wait for delivery\n"
                                       "  Send the invoice\n"
                                       "  Book the payment\n"
                                       "  File the order\n";

class CanvasPrint : public testing::Test {
protected:
    CanvasPrint() : shapes(LoadProgramShapes(KV_PALETTE_DIR)), f(LONG_FLOWCHART)
    {
        // A small page (3 x 2.5 inches) so that the diagram needs several.
        PAGE_LAYOUT &layout = f.doc->model.pageLayout;
        PAGE_LAYOUT_SETTINGS settings;
        layout.GetSettings(settings);
        settings.header.flags = 0;
        settings.footer.flags = 0;
        layout.SetSettings(settings);
        layout.SetPrintableSize(SIZE{3000, 2500});
        layout.UpdatePageSize();
        f.doc->model.pageBreaks.pageWidth = layout.GetPageSize().cx;
        f.doc->model.pageBreaks.pageHeight = layout.GetPageSize().cy;
        f.doc->model.Rebuild(0);
        f.doc->SetModifiedFlag(FALSE);
    }
    ~CanvasPrint() override
    {
        SetCommonDialogScript(nullptr);
        FreeProgramShapes();
    }

    PAGE_LAYOUT_SETTINGS Settings() const
    {
        PAGE_LAYOUT_SETTINGS settings;
        f.doc->model.pageLayout.GetSettings(settings);
        return settings;
    }
    void Change(const std::function<void(PAGE_LAYOUT_SETTINGS &)> &edit)
    {
        PAGE_LAYOUT_SETTINGS settings = Settings();
        edit(settings);
        f.doc->model.pageLayout.SetSettings(settings);
    }

    // Prints with the print dialog answered by a file; the dialog's last
    // page is kept.
    std::string Print(const std::string &name)
    {
        const std::string path = f.folder.File(name);
        SetCommonDialogScript([this, path](CommonDialog &dialog) -> INT_PTR {
            dialogLastPage = int(static_cast<PrintDialog &>(dialog).maxPage);
            static_cast<PrintDialog &>(dialog).outputFile = path;
            return IDOK;
        });
        f.Command(ID_FILE_PRINT);
        return path;
    }

    int Cells() const { return f.doc->model.pageBreaks.pagesAcross * f.doc->model.pageBreaks.pagesDown; }
    int NonEmptyCells() const
    {
        DIAGRAM_MODEL &model = f.doc->model;
        const int w = model.pageBreaks.pageWidth, h = model.pageBreaks.pageHeight, across = model.pageBreaks.pagesAcross;
        int count = 0;
        for (int i = 0; i < Cells(); ++i) {
            const RECT cell{w * (i % across), h * (i / across), w * (i % across) + w, h * (i / across) + h};
            count += !model.IsAreaEmpty(cell);
        }
        return count;
    }

    SHAPE_LIBRARY *shapes;
    CanvasFixture f;
    int dialogLastPage = 0;
};

TEST_F(CanvasPrint, EveryCellPrintsOnLetterPaperWithEveryBoxText)
{
    ASSERT_GT(Cells(), 1);
    const std::string path = Print("all.pdf");
    ASSERT_EQ(kvtest::PdfPageCount(path), Cells());
    EXPECT_EQ(kvtest::PdfPageSize(path, 1), std::make_pair(612, 792));
    std::string all;
    for (int page = 1; page <= Cells(); ++page)
        all += kvtest::PdfPageText(path, page);
    for (const char *text : {"Take the", "parcel", "delivery", "invoice", "File the"})
        EXPECT_NE(all.find(text), std::string::npos) << text;
    EXPECT_FALSE(f.doc->IsModified());
}

// Without a printer the diagram's paper is letter; Page Setup starts on that
// paper (not on the toolkit's own default), and the preview and the PDF
// print on it too.
TEST_F(CanvasPrint, WithoutAPrinterPageSetupPreviewAndPdfShareThePaper)
{
    PAGE_SETUP setup;
    setup.InitFromDefaultPrinter(); // no printer answers here
    PAGE_LAYOUT &layout = f.doc->model.pageLayout;
    setup.ApplyToLayout(layout);
    ASSERT_EQ(layout.GetPaperSize(), (SIZE{816, 1056}));
    const auto points = [](const PrintPaper &paper) {
        PrintDC sheet(PrintDC::Output::preview, "", paper);
        const SIZE size = sheet.GetSheetSize();
        return std::make_pair(int(size.cx * 72L / sheet.GetDeviceCaps(LOGPIXELSX)),
                              int(size.cy * 72L / sheet.GetDeviceCaps(LOGPIXELSY)));
    };
    std::pair<int, int> shown;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        shown = points(static_cast<PageSetupDialog &>(dialog).StartingPaper());
        return IDCANCEL;
    });
    EXPECT_EQ(setup.RunDialog(&layout), 0);
    EXPECT_EQ(shown, std::make_pair(612, 792));

    // A paper without a code is shown at its own size: A4 from the layout.
    PAGE_SETUP a4;
    a4.unitCode = UNITS_HUNDREDTHS_MM;
    a4.paperSize = {21000, 29700};
    a4.ApplyToLayout(layout);
    EXPECT_EQ(setup.RunDialog(&layout), 0);
    EXPECT_EQ(shown, std::make_pair(595, 841));

    setup.ApplyToLayout(layout);
    f.doc->model.Rebuild(0);
    const std::string path = Print("setup.pdf");
    ASSERT_GE(kvtest::PdfPageCount(path), 1);
    EXPECT_EQ(kvtest::PdfPageSize(path, 1), std::make_pair(612, 792));
}

TEST_F(CanvasPrint, EmptyCellsAreSkippedAndThePreviewShowsTheSamePages)
{
    Change([](PAGE_LAYOUT_SETTINGS &s) { s.scaling.printEmptyPages = 0; });
    const int printed = NonEmptyCells();
    ASSERT_LT(printed, Cells());
    const std::string path = Print("skipped.pdf");
    EXPECT_EQ(dialogLastPage, printed);
    EXPECT_EQ(kvtest::PdfPageCount(path), printed);
    f.Command(ID_FILE_PRINT_PREVIEW);
    PrintPreview *preview = PrintPreview::Of(f.view);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), printed);
    preview->Close();
    PumpWaitingMessages();
}

TEST_F(CanvasPrint, ScaleToFitPrintsOnePageAndLeavesTheDiagramAsItWas)
{
    const int across = f.doc->model.pageBreaks.pagesAcross, down = f.doc->model.pageBreaks.pagesDown;
    const int width = f.doc->model.pageBreaks.pageWidth;
    const int steps = f.doc->undoSteps.GetCount();
    Change([](PAGE_LAYOUT_SETTINGS &s) {
        s.scaling.flags = 1;
        s.scaling.pagesAcross = 1;
        s.scaling.pagesDown = 1;
    });
    const std::string path = Print("fit.pdf");
    ASSERT_EQ(kvtest::PdfPageCount(path), 1);
    const std::string text = kvtest::PdfPageText(path, 1);
    for (const char *box : {"Take the", "parcel", "delivery", "File the"})
        EXPECT_NE(text.find(box), std::string::npos) << box;
    EXPECT_EQ(f.doc->model.pageBreaks.pagesAcross, across);
    EXPECT_EQ(f.doc->model.pageBreaks.pagesDown, down);
    EXPECT_EQ(f.doc->model.pageBreaks.pageWidth, width);
    EXPECT_EQ(f.doc->undoSteps.GetCount(), steps);
    EXPECT_FALSE(f.doc->IsModified());
}

// A print dialog cancelled after the scaling leaves no scaled diagram behind.
TEST_F(CanvasPrint, CancelledDialogUndoesTheScaling)
{
    const int width = f.doc->model.pageBreaks.pageWidth;
    const int steps = f.doc->undoSteps.GetCount();
    Change([](PAGE_LAYOUT_SETTINGS &s) {
        s.scaling.flags = 1;
        s.scaling.pagesAcross = 1;
        s.scaling.pagesDown = 1;
    });
    SetCommonDialogScript([](CommonDialog &) -> INT_PTR { return IDCANCEL; });
    f.Command(ID_FILE_PRINT);
    EXPECT_EQ(f.doc->model.pageBreaks.pageWidth, width);
    EXPECT_EQ(f.doc->undoSteps.GetCount(), steps);
}

} // namespace

namespace {

// A page size stored without the bands (measured where nothing could
// measure them) would put the footer below the paper's printable area:
// printing takes the room the bands leave, and both bands print.
TEST_F(CanvasPrint, BothBandsPrintWhenThePageSizeLeftThemOut)
{
    Change([](PAGE_LAYOUT_SETTINGS &s) {
        s.header.flags = s.footer.flags = PAGE_HEADER::PRINT;
        s.scaling.printEmptyPages = 0;
    });
    const int stored = f.doc->model.pageBreaks.pageHeight;
    const std::string path = Print("bands.pdf");
    ASSERT_GE(kvtest::PdfPageCount(path), 1);
    const std::string text = kvtest::PdfPageText(path, 1);
    const size_t first = text.find("Page ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("Page ", first + 1), std::string::npos) << "the footer's page number";
    EXPECT_LT(f.doc->model.pageBreaks.pageHeight, stored);
    EXPECT_EQ(f.doc->model.pageBreaks.pageHeight, f.doc->model.pageLayout.GetPageSize().cy);
}

} // namespace
