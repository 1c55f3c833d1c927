// Documents through their template and frame: saving and opening through an
// archive, the question to save changes, files opened from the File Open
// dialog and dropped on the frame; the status bar and saved bar layouts.
#include "common/test_util.h"
#include "platform/archive.h"
#include "platform/ui/app.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/document.h"
#include "platform/ui/drop_files.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view.h"
#include "sample_ids.h"
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// These tests drive a document that holds a single number through the template, frame and archive
// code, so what a save writes can be checked byte by byte. The fixture owns an App with one
// single-document template; NewDocument() opens an untitled document through it, and the frame
// that comes along is found in app.mainWindow. Nothing waits for a user: a message box script
// records each question and returns the preset answer, and tests that reach a file dialog install
// their own script. TearDown removes both scripts before it takes the windows down.
class NumberDoc : public Document {
    KV_DECLARE_DYNCREATE(NumberDoc)
public:
    int32_t number = 0;
    void Serialize(Archive &archive) override
    {
        // Both directions must move the same fields in the same order. Reading needs all four
        // bytes of the number; a shorter file makes the open fail.
        if (archive.IsStoring())
            archive << number;
        else
            archive >> number;
    }
    // One document object serves file after file, so whatever Serialize loads has to be reset here
    // too.
    void DeleteContents() override { number = 0; }
};
KV_IMPLEMENT_DYNCREATE(NumberDoc, Document)

class NumberView : public View {
    KV_DECLARE_DYNCREATE(NumberView)
public:
    void OnDraw(DeviceContext *) override {}
};
KV_IMPLEMENT_DYNCREATE(NumberView, View)

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        docTemplate = new SingleDocTemplate(IDR_SAMPLE, KV_RUNTIME_CLASS(NumberDoc), KV_RUNTIME_CLASS(FrameWnd),
                                            KV_RUNTIME_CLASS(NumberView));
        app.AddDocTemplate(docTemplate);
        // The script reads answer when the box comes up, so a test can change it between two
        // questions.
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            questions.push_back(request.text);
            return answer;
        });
    }
    void TearDown() override
    {
        // The scripts refer to the fixture and to locals of the test body, which are already gone
        // here, so they are dropped before anything else runs.
        SetMessageBoxScript({});
        SetCommonDialogScript({});
        // The handle is kept instead of the pointer because closing the documents may destroy the
        // frame; looking the handle up afterwards shows whether a window is left to destroy.
        const HWND main = app.mainWindow ? app.mainWindow->GetSafeHwnd() : nullptr;
        app.mainWindow = nullptr; // the test program goes on after the frame
        app.CloseAllDocuments(TRUE); // takes the document's frame with it
        if (Window *left = Window::FromHandle(main))
            left->DestroyWindow();
        PumpWaitingMessages();
    }
    NumberDoc *NewDocument() { return dynamic_cast<NumberDoc *>(docTemplate->OpenDocumentFile(nullptr)); }

    App app{"Numbers"};
    SingleDocTemplate *docTemplate = nullptr;
    kvtest::TempFolder folder;
    std::vector<std::string> questions;
    // No lets a modified document go without saving, unless a test chooses otherwise.
    int answer = IDNO;
};

TEST_F(DocumentTest, ClassesAreCreatedByName)
{
    const RuntimeClass *documentClass = RuntimeClass::FromName("NumberDoc");
    ASSERT_EQ(documentClass, KV_RUNTIME_CLASS(NumberDoc));
    std::unique_ptr<CmdTarget> made(documentClass->CreateObject());
    EXPECT_TRUE(made->IsKindOf(KV_RUNTIME_CLASS(Document)));
    EXPECT_FALSE(made->IsKindOf(KV_RUNTIME_CLASS(View)));
    // View is registered, so the lookup finds its class and only the creation yields null; an
    // unknown name already fails at the lookup.
    EXPECT_EQ(RuntimeClass::FromName("View")->CreateObject(), nullptr); // not created dynamically
    EXPECT_EQ(RuntimeClass::FromName("NoSuchClass"), nullptr);
}

TEST_F(DocumentTest, SavedDocumentsOpenAgainWithTheirContents)
{
    NumberDoc *document = NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), "Sample");
    document->number = 1234;
    const std::string path = folder.File("one.smp");
    ASSERT_TRUE(document->DoSave(path.c_str()));
    EXPECT_EQ(document->GetTitle(), "one.smp");
    // 1234 is 0x04D2, stored low byte first as D2 04 00 00, with no header around it.
    EXPECT_EQ(kvtest::ReadBytes(path), (std::vector<uint8_t>{0xD2, 0x04, 0, 0}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1); // no file left beside it

    // Zeroed so that the 1234 expected below can only come from the file.
    document->number = 0;
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(docTemplate->OpenDocumentFile(path.c_str()), document); // one document at a time
    EXPECT_EQ(document->number, 1234);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(app.OpenDocumentFile(path.c_str()), document); // already open
}

TEST_F(DocumentTest, ADamagedFileLeavesAnEmptyDocumentAndSaysSo)
{
    NewDocument();
    const std::string path = folder.File("short.smp");
    // Two bytes where Serialize reads four, so the load breaks off inside the number.
    kvtest::WriteBytes(path, {1, 2});
    EXPECT_EQ(docTemplate->OpenDocumentFile(path.c_str()), nullptr);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("short.smp could not be opened"), std::string::npos);
}

TEST_F(DocumentTest, ModifiedDocumentsAskBeforeTheyClose)
{
    NumberDoc *document = NewDocument();
    document->SetModifiedFlag();
    answer = IDCANCEL;
    EXPECT_FALSE(document->SaveModified());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Save changes to Sample?");
    // No allows the close but leaves the document marked as modified, which is why the next
    // SaveModified() still has something to save.
    answer = IDNO;
    EXPECT_TRUE(document->SaveModified());
    // Yes asks for a name (Save As) when the document has none.
    answer = IDYES;
    const std::string path = folder.File("named.smp");
    // Stands in for the user: it checks that this is a save dialog with the template's filter,
    // then fills in the path and confirms.
    SetCommonDialogScript([&](CommonDialog &dialog) {
        auto &files = dynamic_cast<FileDialog &>(dialog);
        EXPECT_FALSE(files.openFile);
        EXPECT_EQ(files.Filters().front(), (std::pair<std::string, std::string>{"Sample Files (*.smp)", "*.smp"}));
        files.paths = {path};
        return static_cast<INT_PTR>(IDOK);
    });
    EXPECT_TRUE(document->SaveModified());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DocumentTest, FilesComeFromTheOpenDialogAndFromDrops)
{
    NumberDoc *document = NewDocument();
    document->number = 77;
    const std::string path = folder.File("dropped.smp");
    ASSERT_TRUE(document->OnSaveDocument(path.c_str()));
    // Starts the same document afresh, so that the 77 has to be read back from the file; the same
    // is done again before the drop.
    document->OnNewDocument();

    SetCommonDialogScript([&](CommonDialog &dialog) {
        dynamic_cast<FileDialog &>(dialog).paths = {path};
        return static_cast<INT_PTR>(IDOK);
    });
    app.OnFileOpen();
    EXPECT_EQ(document->number, 77);
    EXPECT_EQ(document->GetPathName(), path);

    document->OnNewDocument();
    auto *frame = dynamic_cast<FrameWnd *>(app.mainWindow);
    ASSERT_NE(frame, nullptr);
    frame->DragAcceptFiles();
    DeliverDroppedFiles(frame, {path}, POINT{5, 5});
    EXPECT_EQ(document->number, 77);
}

TEST_F(DocumentTest, StatusBarPanesAndSavedBarLayouts)
{
    NewDocument();
    auto *frame = dynamic_cast<FrameWnd *>(app.mainWindow);
    ASSERT_NE(frame, nullptr);
    StatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    ASSERT_TRUE(status.SetIndicators(indicators, 2));
    EXPECT_EQ(status.GetPaneText(1), "CAP");
    // Sent with 0, the message puts the idle text into pane 0, the pane made from ID_SEPARATOR.
    frame->SendMessage(WM_SETMESSAGESTRING, 0);
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    frame->SetMessageText("Working");
    EXPECT_EQ(status.GetPaneText(0), "Working");

    ToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    // The bar has to be visible when the layout is saved, since loading it is expected to undo the
    // hiding that follows.
    bar.ShowWindow(SW_SHOW);
    frame->SaveBarState("Layout");
    frame->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    frame->LoadBarState("Layout");
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    // The View menu's bar command shows and hides it.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    // The bars are locals while the frame lives on until TearDown, so their windows are destroyed
    // before the objects go out of scope.
    bar.DestroyWindow();
    status.DestroyWindow();
}

// Bars docked in rows come back in the rows they were saved in, not in the
// order they were made: the second bar made, moved to the top row, stays
// there after a restart.
TEST_F(DocumentTest, SavedBarRowsComeBackInTheirOrder)
{
    NewDocument();
    auto *frame = dynamic_cast<FrameWnd *>(app.mainWindow);
    ASSERT_NE(frame, nullptr);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    const UINT ids[] = {0xE880, 0xE881, 0xE882};
    const UINT button[] = {ID_FILE_OPEN};
    ToolBar bars[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(bars[i].CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{}, ids[i]));
        bars[i].SetButtons(button, 1);
        bars[i].EnableDocking(CBRS_ALIGN_ANY);
    }
    // Each call docks its bar in a row below the earlier ones, so the rows from top to bottom are
    // 1, 0, 2.
    for (int i : {1, 0, 2})
        frame->DockControlBar(&bars[i], AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    PumpWaitingMessages();
    // Measures afresh on each call, so the layout must be settled first. The tops are only
    // compared with each other, and a smaller one is a higher row.
    const auto top = [&](int i) {
        RECT rect;
        bars[i].GetWindowRect(&rect);
        return rect.top;
    };
    ASSERT_LT(top(1), top(0));
    ASSERT_LT(top(0), top(2));
    frame->SaveBarState("Rows");
    // Docking in the order of creation gives the rows 0, 1, 2, as a fresh start would.
    for (int i : {0, 1, 2})
        frame->DockControlBar(&bars[i], AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();
    PumpWaitingMessages();
    // Proves that the saved order is really gone; otherwise the checks after LoadBarState would
    // pass even if it did nothing.
    ASSERT_LT(top(0), top(1));
    frame->LoadBarState("Rows");
    PumpWaitingMessages();
    EXPECT_LT(top(1), top(0));
    EXPECT_LT(top(0), top(2));
    for (ToolBar &bar : bars)
        bar.DestroyWindow();
}

} // namespace
