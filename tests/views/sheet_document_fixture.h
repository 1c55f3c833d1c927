// A document typed from the sample flowchart with its worksheet view in a
// frame of its own, a "Cost" data field and notes on some boxes.
#pragma once
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_loop.h"
#include "views/main_ss_view.h"
#include <gtest/gtest.h>
#include <string>

namespace kvtest {

// The document's worksheet view, in a new frame of its own.
inline MAIN_SS_VIEW *OpenSheetView(VANTO_DOC &document, FrameWnd *&frame)
{
    BookControl::Register();
    frame = new FrameWnd;
    frame->Create(nullptr, "Sheet", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, nullptr, 0);
    CreateContext context;
    context.newViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);
    context.currentDoc = &document;
    auto *view = static_cast<MAIN_SS_VIEW *>(frame->CreateView(&context));
    frame->SetActiveView(view);
    frame->RecalcLayout();
    view->OnInitialUpdate();
    PumpWaitingMessages();
    return view;
}

class SheetDocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        BookControl::Register();
        doc.autoDelete = FALSE;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetTitle("Orders");
        TypeDiagram(doc);
        view = OpenSheetView(doc, frame);
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        PumpWaitingMessages();
    }
    CF1Book &Book() { return *view->Book(); }
    BOX *Box(const std::string &text)
    {
        for (BOX *box : doc.model.Boxes())
            if (box->GetText() && std::string(box->GetText()).ends_with(text))
                return box;
        return nullptr;
    }
    // A "Cost" field whose value in each box row is ten times the box number.
    void AddCostField()
    {
        view->SelectSheet(1);
        Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL, "Cost");
        view->UpdateDataColumns();
        for (BOX *box : doc.model.Boxes())
            Book().SetNumber(box->sheetRow, FIRST_FIELD_COL, 10 * box->treeNode->preorderNumber);
    }
    void AddNotes()
    {
        Box("Ship it")->SetNotes("By courier");
        Box("Take the order")->SetNotes("Phone or mail");
        Box("Reorder")->SetNotes("");
    }

    VANTO_DOC doc;
    FrameWnd *frame = nullptr;
    MAIN_SS_VIEW *view = nullptr;
};

} // namespace kvtest
