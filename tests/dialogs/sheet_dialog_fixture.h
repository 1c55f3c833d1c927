// The dialogs' fixture with a document typed from the sample flowchart and
// its worksheet view in a frame of its own, the Work sheet current.
#pragma once
#include "dialog_fixture.h"
#include "document/sample_diagram.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_loop.h"
#include "views/main_ss_view.h"

// Gives tests a live worksheet view by hand-building what a document template would: a new
// document, a frame, and a view created from its runtime class. The view must be initialized
// before a sheet is selected. Derived fixtures call this SetUp first and then work through Book()
// and view.
constexpr int WORK_SHEET = 5;

class SheetDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BookControl::Register();
        // The document is a member of the fixture, so it must not delete itself when its view
        // closes.
        document.autoDelete = FALSE;
        ASSERT_TRUE(document.OnNewDocument());
        kvtest::TypeDiagram(document);
        frame.document = &document;
        sheetFrame = new FrameWnd;
        sheetFrame->Create(nullptr, "Sheet", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, nullptr, 0);
        CreateContext context;
        context.newViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);
        context.currentDoc = &document;
        view = static_cast<MAIN_SS_VIEW *>(sheetFrame->CreateView(&context));
        sheetFrame->SetActiveView(view);
        sheetFrame->RecalcLayout();
        view->OnInitialUpdate();
        PumpWaitingMessages();
        view->SelectSheet(WORK_SHEET);
    }
    void TearDown() override
    {
        // The view goes first, while its document still exists, and pumping lets its remaining
        // messages run.
        sheetFrame->DestroyWindow();
        PumpWaitingMessages();
        frame.document = nullptr;
        DialogTest::TearDown();
    }
    CF1Book &Book() { return *view->Book(); }

    VANTO_DOC document;
    FrameWnd *sheetFrame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
};
