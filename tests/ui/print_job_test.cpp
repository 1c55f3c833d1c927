// Print jobs of a view: into a PDF file page by page, with the paper the job
// asks for, through the print dialog when no printer is installed, and into
// the frame's preview mode with the same pages.
#include "common/pdf_probe.h"
#include "common/test_util.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/print_dc.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/view.h"
#include "sample_ids.h"
#include <gtest/gtest.h>

namespace {

// Three pages, each with its number; the calls it gets are counted.
class PagedView : public View {
    KV_DECLARE_DYNCREATE(PagedView)
public:
    // The test's choices must be in the info before DoPreparePrinting runs, because that call may
    // open the dialog and settles whether there is a job at all. Its result goes back unchanged,
    // so a cancelled dialog stops the job before OnBeginPrinting.
    BOOL OnPreparePrinting(PrintInfo *info) override
    {
        info->SetMaxPage(3);
        info->paper = paper;
        // Left empty, the member leaves the info's own file name alone, and the dialog's script
        // supplies one instead.
        if (!outputFile.empty())
            info->outputFile = outputFile;
        // Overwrites whatever the command set, so a test picks the dialog or the direct way
        // through this member, not through the command id.
        info->direct = direct;
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(DeviceContext *, PrintInfo *) override { ++begun; }
    void OnEndPrinting(DeviceContext *, PrintInfo *) override { ++ended; }
    // OnDraw gets no page number, so it reads the one OnPrint stored.
    void OnDraw(DeviceContext *dc) override
    {
        const std::string text = "Sheet " + std::to_string(page);
        dc->TextOut(100, 100, text.c_str(), int(text.size()));
    }
    void OnPrint(DeviceContext *dc, PrintInfo *info) override
    {
        // Must come before View::OnPrint, which leads to OnDraw; set later, each sheet would carry
        // the number of the page before it.
        page = int(info->curPage);
        View::OnPrint(dc, info);
    }

    void OnPrintCommand() { OnFilePrint(); }
    void OnPreviewCommand() { OnFilePrintPreview(); }

    PrintPaper paper;
    std::string outputFile;
    BOOL direct = TRUE;
    int page = 0, begun = 0, ended = 0;

protected:
    KV_DECLARE_MESSAGE_MAP()
};
KV_IMPLEMENT_DYNCREATE(PagedView, View)
KV_BEGIN_MESSAGE_MAP(PagedView, View)
    MapCommand(ID_FILE_PRINT, &PagedView::OnPrintCommand),
    MapCommand(ID_FILE_PRINT_DIRECT, &PagedView::OnPrintCommand),
    MapCommand(ID_FILE_PRINT_PREVIEW, &PagedView::OnPreviewCommand),
KV_END_MESSAGE_MAP()

class PrintJobTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Frame and view are made with new and never deleted here; TearDown ends both by
        // destroying the frame's window.
        frame = new FrameWnd;
        ASSERT_TRUE(frame->LoadFrame(IDR_SAMPLE));
        view = new PagedView;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, frame, AFX_IDW_PANE_FIRST));
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // A script may capture a test's locals by reference, and those are gone by now, so it is
        // removed before anything else runs.
        SetCommonDialogScript(nullptr);
        frame->DestroyWindow();
        // Runs what the destruction may have left in the queue, so that it does not reach the next
        // test.
        PumpWaitingMessages();
    }

    kvtest::TempFolder folder;
    FrameWnd *frame = nullptr;
    PagedView *view = nullptr;
};

TEST_F(PrintJobTest, PrintsEachPageIntoThePdfOnTheJobsPaper)
{
    const std::string path = folder.File("job.pdf");
    view->outputFile = path;
    view->paper.paperCode = DMPAPER_A4;
    view->paper.orientation = DMORIENT_LANDSCAPE;
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(view->begun, 1);
    EXPECT_EQ(view->ended, 1);
    ASSERT_EQ(kvtest::PdfPageCount(path), 3);
    // A4 is 210 x 297 mm. In points of 1/72 inch that is 297 / 25.4 * 72 = 842 by 210 / 25.4 * 72
    // = 595, with the long side first because of the landscape orientation.
    EXPECT_EQ(kvtest::PdfPageSize(path, 2), std::make_pair(842, 595));
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(kvtest::PdfPageText(path, page).find("Sheet " + std::to_string(page)), std::string::npos);
}

// A custom paper without a code keeps its size.
TEST_F(PrintJobTest, PaperWithoutCodeKeepsItsSize)
{
    const std::string path = folder.File("custom.pdf");
    PrintPaper paper;
    // The size is in thousandths of an inch: 5000 * 72 / 1000 = 360 points and 7000 * 72 / 1000 =
    // 504, the page size expected below.
    paper.size = SIZE{5000, 7000};
    PrintDC dc(PrintDC::Output::pdf, path, paper);
    PrintInfo info;
    info.SetMaxPage(1);
    ASSERT_TRUE(RunPrintJob(view, dc, info));
    EXPECT_EQ(kvtest::PdfPageSize(path, 1), std::make_pair(360, 504));
}

// The dialog's page range and its file choice decide the job.
TEST_F(PrintJobTest, DialogChoosesRangeAndFile)
{
    const std::string path = folder.File("range.pdf");
    view->direct = FALSE;
    // Stands in for the user: it fills in the dialog's fields, and its return value is the button
    // pressed. The cast relies on the print dialog being the one dialog this test opens.
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto &print = static_cast<PrintDialog &>(dialog);
        EXPECT_EQ(print.maxPage, 3u);
        print.flags |= PD_PAGENUMS;
        print.fromPage = 2;
        print.toPage = 3;
        print.outputFile = path;
        return IDOK;
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // Pages 2 to 3 make two pages in the file. They keep the document's numbering, so the file's
    // first page reads "Sheet 2".
    ASSERT_EQ(kvtest::PdfPageCount(path), 2);
    EXPECT_NE(kvtest::PdfPageText(path, 1).find("Sheet 2"), std::string::npos);
}

TEST_F(PrintJobTest, CancelledDialogPrintsNothing)
{
    view->direct = FALSE;
    SetCommonDialogScript([](CommonDialog &) -> INT_PTR { return IDCANCEL; });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_EQ(view->begun, 0);
}

// Walks the order a job needs, StartDoc, StartPage, EndPage, EndDoc, and tries StartPage both too
// early and twice. The refused calls leave no trace: one page is kept, and it can still be read
// after EndDoc.
TEST_F(PrintJobTest, ContextsOutsideAJobRefuseJobCalls)
{
    DeviceContext plain;
    EXPECT_EQ(plain.StartDoc(nullptr), SP_ERROR);
    PrintDC dc(PrintDC::Output::preview, "", PrintPaper{});
    EXPECT_EQ(dc.StartPage(), SP_ERROR); // no document yet
    EXPECT_GT(dc.StartDoc(nullptr), 0);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_EQ(dc.StartPage(), SP_ERROR); // a page is open
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(dc.PreviewPages().size(), 1u);
}

// The frame's open tool windows hide while the preview shows and come back
// after it; a closed one stays closed.
TEST_F(PrintJobTest, PreviewShowsThePrintedPagesInTheFrame)
{
    Window open, closed;
    for (Window *tool : {&open, &closed})
        ASSERT_TRUE(tool->CreateEx(WS_EX_TOOLWINDOW, nullptr, "Tools", WS_POPUP | WS_CAPTION,
                                   RECT{10, 10, 110, 110}, frame, 0));
    open.ShowWindow(SW_SHOW);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_FALSE(open.IsWindowVisible());
    PrintPreview *preview = PrintPreview::Of(view);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCount(), 3);
    EXPECT_EQ(view->ended, 1); // the job is over once the pages are drawn
    // With two pages side by side the last possible first page is 3 - 2 + 1 = 2, which is where
    // the second NextPage stops.
    preview->SetTwoPages(true);
    preview->NextPage();
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    preview->NextPage(); // pages 2 and 3 are the last two
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    preview->ZoomIn();
    preview->ZoomIn();
    preview->ZoomIn();
    EXPECT_EQ(preview->GetZoom(), PrintPreview::ZOOM_LEVELS - 1);
    preview->Close();
    // Close may leave work in the queue, so the messages run before the checks on what it
    // restored.
    PumpWaitingMessages();
    EXPECT_EQ(PrintPreview::Of(view), nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
    EXPECT_TRUE(open.IsWindowVisible());
    EXPECT_FALSE(closed.IsWindowVisible());
    // Both tools are locals owned by the frame, so their windows go before the objects leave scope
    // and before TearDown destroys the frame.
    open.DestroyWindow();
    closed.DestroyWindow();
}

} // namespace
