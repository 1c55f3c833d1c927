// The worksheet's print preview: the control's pages shown in the frame's
// preview mode, which gives the frame back when it closes.
#include "sheet_document_fixture.h"
#include "platform/ui/print_preview.h"
#include "views/worksheet_command_ids.h"

namespace {

using SheetPreview = kvtest::SheetDocumentTest;

TEST_F(SheetPreview, PreviewShowsTheSheetsPagesInTheFrame)
{
    for (int r = 1; r <= 150; ++r)
        Book().SetText(r, 1, "row " + std::to_string(r));
    frame->ShowWindow(SW_SHOW);
    view->SendMessage(WM_COMMAND, ID_WS_PREVIEW, 0);
    PrintPreview *preview = PrintPreview::Of(view);
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->GetPageCount(), 3); // 150 rows of 17 pixels
    EXPECT_FALSE(view->IsWindowVisible());
    preview->Close();
    PumpWaitingMessages();
    EXPECT_EQ(PrintPreview::Of(view), nullptr);
    EXPECT_TRUE(view->IsWindowVisible());
}

} // namespace
