// Frames with documents and views: the MDI frame's children and their
// activation, the command route from the view to the application, update
// handlers for menus (with the recent-file list) and toolbars, splitters.
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/document.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/menu_data.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/print_dc.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/recent_files.h"
#include "platform/ui/splitter.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/controls.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view.h"
#include "sample_ids.h"
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> route;

// Every part of the route records the command and passes it on.
#define KV_PASS_ON(Class, name)                                                                                    \
    BOOL OnSampleFirst(UINT) { route.push_back(name); return FALSE; }

class SampleDoc : public Document {
    KV_DECLARE_DYNCREATE(SampleDoc)
public:
    KV_PASS_ON(SampleDoc, "document")
    void OnUpdateFirst(CmdUI *cmdUI) { cmdUI->SetCheck(1); }

protected:
    KV_DECLARE_MESSAGE_MAP()
};
KV_IMPLEMENT_DYNCREATE(SampleDoc, Document)
KV_BEGIN_MESSAGE_MAP(SampleDoc, Document)
    MapCommandEx(ID_SAMPLE_FIRST, &SampleDoc::OnSampleFirst),
    MapUpdate(ID_SAMPLE_FIRST, &SampleDoc::OnUpdateFirst),
KV_END_MESSAGE_MAP()

class SampleView : public View {
    KV_DECLARE_DYNCREATE(SampleView)
public:
    void OnDraw(DeviceContext *) override {}
    void OnActivateView(BOOL activate, View *activated, View *deactivated) override
    {
        if (activate && activated == this)
            ++activations;
        View::OnActivateView(activate, activated, deactivated);
    }
    KV_PASS_ON(SampleView, "view")
    int activations = 0;

protected:
    KV_DECLARE_MESSAGE_MAP()
};
KV_IMPLEMENT_DYNCREATE(SampleView, View)
KV_BEGIN_MESSAGE_MAP(SampleView, View)
    MapCommandEx(ID_SAMPLE_FIRST, &SampleView::OnSampleFirst),
KV_END_MESSAGE_MAP()

class SampleChild : public MdiChild {
    KV_DECLARE_DYNCREATE(SampleChild)
public:
    KV_PASS_ON(SampleChild, "child frame")
    void OnMDIActivate(BOOL activate, Window *activated, Window *deactivated)
    {
        route.push_back(std::string(activate ? "activate " : "deactivate ") + GetActiveDocument()->GetTitle());
        MdiChild::OnMDIActivate(activate, activated, deactivated);
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};
KV_IMPLEMENT_DYNCREATE(SampleChild, MdiChild)
KV_BEGIN_MESSAGE_MAP(SampleChild, MdiChild)
    MapCommandEx(ID_SAMPLE_FIRST, &SampleChild::OnSampleFirst),
    MapWm<WM_MDIACTIVATE>(&SampleChild::OnMDIActivate),
KV_END_MESSAGE_MAP()

class MainFrame : public MdiFrame {
public:
    KV_PASS_ON(MainFrame, "main frame")

protected:
    KV_DECLARE_MESSAGE_MAP()
};
KV_BEGIN_MESSAGE_MAP(MainFrame, MdiFrame)
    MapCommandEx(ID_SAMPLE_FIRST, &MainFrame::OnSampleFirst),
KV_END_MESSAGE_MAP()

class SampleApp : public App {
public:
    SampleApp() : App("Sample") {}
    KV_PASS_ON(SampleApp, "application")

protected:
    KV_DECLARE_MESSAGE_MAP()
};
KV_BEGIN_MESSAGE_MAP(SampleApp, App)
    MapCommand(ID_FILE_NEW, &SampleApp::OnFileNew),
    MapCommandEx(ID_SAMPLE_FIRST, &SampleApp::OnSampleFirst),
KV_END_MESSAGE_MAP()

class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        route.clear();
        app.AddDocTemplate(new MultiDocTemplate(IDR_SAMPLE, KV_RUNTIME_CLASS(SampleDoc), KV_RUNTIME_CLASS(SampleChild),
                                                KV_RUNTIME_CLASS(SampleView)));
        frame = new MainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_SAMPLE));
        app.mainWindow = frame;
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        const HWND handle = frame->GetSafeHwnd();
        app.mainWindow = nullptr; // the test program goes on after the frame
        app.CloseAllDocuments(TRUE);
        if (Window *left = Window::FromHandle(handle))
            left->DestroyWindow();
        PumpWaitingMessages();
    }

    SampleApp app;
    MainFrame *frame = nullptr;
};

TEST_F(FrameTest, NewDocumentsOpenInActiveChildFrames)
{
    Document *first = app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    Document *second = app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTitle(), "Sample1");
    EXPECT_EQ(second->GetTitle(), "Sample2");
    EXPECT_EQ(frame->GetChildFrames().size(), 2u);
    EXPECT_EQ(frame->GetActiveDocument(), second);

    route.clear();
    auto *firstChild = dynamic_cast<MdiChild *>(first->GetViews().front()->GetParentFrame());
    frame->MDIActivate(firstChild);
    EXPECT_EQ(route, (std::vector<std::string>{"deactivate Sample2", "activate Sample1"}));
    EXPECT_EQ(frame->MDIGetActive(), firstChild);
    EXPECT_EQ(frame->GetActiveDocument(), first);
    auto *view = dynamic_cast<SampleView *>(firstChild->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), first);
    EXPECT_GE(view->activations, 1);
    // The frame shows the template's menu while a document is active.
    EXPECT_EQ(frame->GetMenu(), app.GetDocTemplates().front()->GetSharedMenu());

    // Closing the document closes its window; the other becomes active.
    first->OnCloseDocument();
    PumpWaitingMessages();
    EXPECT_EQ(frame->GetChildFrames().size(), 1u);
    EXPECT_EQ(frame->GetActiveDocument(), second);
}

TEST_F(FrameTest, CommandsRouteFromTheViewToTheApplication)
{
    app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    route.clear();
    frame->SendMessage(WM_COMMAND, ID_SAMPLE_FIRST);
    EXPECT_EQ(route, (std::vector<std::string>{"view", "document", "child frame", "main frame", "application"}));
}

// Files of the same name from different folders are told apart in the
// File menu by as many of their folders as it takes; a name of its own
// stays bare.
TEST_F(FrameTest, RecentFilesOfTheSameNameShowTheirFolders)
{
    app.LoadStdProfileSettings(6);
    for (const char *path : {"/srv/a/orders/fulfilment.kvm", "/home/kim/fulfilment.kvm", "/srv/b/orders/fulfilment.kvm",
                             "/tmp/plan.kvm", "fulfilment.kvm"})
        app.AddToRecentFileList(path);
    app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    Menu *file = frame->GetMenu()->GetSubMenu(0);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
    const char *const shown[] = {"&1 fulfilment.kvm", "&2 plan.kvm", "&3 b/orders/fulfilment.kvm",
                                 "&4 kim/fulfilment.kvm", "&5 a/orders/fulfilment.kvm"};
    for (UINT i = 0; i < std::size(shown); ++i) {
        std::string text;
        file->GetMenuString(ID_FILE_MRU_FILE1 + i, text, MF_BYCOMMAND);
        EXPECT_EQ(text, shown[i]);
    }
}

TEST_F(FrameTest, MenuItemsFollowTheirUpdateHandlers)
{
    app.LoadStdProfileSettings(4);
    app.AddToRecentFileList("/tmp/one.smp");
    app.AddToRecentFileList("/tmp/two.smp");
    app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    Menu *file = frame->GetMenu()->GetSubMenu(0);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
    // ID_FILE_NEW has a handler; ID_FILE_OPEN and ID_APP_EXIT have none here.
    EXPECT_FALSE(file->GetMenuState(ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(file->GetMenuState(ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(file->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
    // The recent files replace their placeholder, newest first, by name,
    // each with its whole path as its tip.
    std::string text;
    file->GetMenuString(ID_FILE_MRU_FILE1, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&1 two.smp");
    file->GetMenuString(ID_FILE_MRU_FILE2, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&2 one.smp");
    for (const MenuItemData &item : MenuOf(file->GetSafeHmenu())->items) {
        if (item.id == ID_FILE_MRU_FILE2) {
            EXPECT_EQ(item.tip, "/tmp/one.smp");
        }
    }
    EXPECT_EQ(file->GetMenuItemCount(), 7);
    // Opening the popup again does not add the entries twice.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
    EXPECT_EQ(file->GetMenuItemCount(), 7);

    Menu *sample = frame->GetMenu()->GetSubMenu(1);
    sample->CheckMenuItem(ID_SAMPLE_FIRST, MF_BYCOMMAND | MF_UNCHECKED);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sample->GetSafeHmenu()), 1);
    EXPECT_TRUE(sample->GetMenuState(ID_SAMPLE_FIRST, MF_BYCOMMAND) & MF_CHECKED); // the document's handler
    // A disabled command does not run from an accelerator or the menu.
    route.clear();
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    EXPECT_TRUE(route.empty());
}

TEST_F(FrameTest, ToolBarButtonsUpdateOnIdle)
{
    ToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE));
    EXPECT_EQ(bar.GetButtonCount(), 3);
    EXPECT_EQ(bar.GetItemID(2), static_cast<UINT>(ID_SAMPLE_FIRST));
    EXPECT_EQ(bar.GetImageCount(), 2);
    app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    app.OnIdle(0);
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FILE_NEW));
    EXPECT_TRUE(bar.IsButtonChecked(ID_SAMPLE_FIRST));
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &bar);

    // The layout goes to the registry and comes back in its order.
    bar.DeleteButton(0);
    bar.SaveState(HKEY_CURRENT_USER, "Software\\KvTest\\Bars", "Sample");
    const UINT shuffled[] = {ID_SAMPLE_FIRST, 0, ID_FILE_NEW};
    bar.SetButtons(shuffled, 3);
    ASSERT_TRUE(bar.RestoreState(HKEY_CURRENT_USER, "Software\\KvTest\\Bars", "Sample"));
    ASSERT_EQ(bar.GetButtonCount(), 2);
    EXPECT_EQ(bar.GetItemID(0), 0u);
    EXPECT_EQ(bar.GetItemID(1), static_cast<UINT>(ID_SAMPLE_FIRST));
    bar.DestroyWindow();
}

// The status bar shows the prompt of the button under the pointer, and the
// idle text again once the pointer moves on to a control on the bar (a
// zoom box) and a command is given there.
TEST_F(FrameTest, AControlOnTheToolBarTakesTheButtonPromptOff)
{
    StatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(indicators, 1));
    ToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_SAMPLE));
    constexpr UINT BOX_ID = 700;
    ComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{0, 0, 60, 100}, &bar, BOX_ID));
    bar.SetButtonInfo(1, BOX_ID, TBBS_SEPARATOR, 60);
    bar.ShowWindow(SW_SHOW);
    frame->SendMessage(WM_SETMESSAGESTRING, 0);
    ASSERT_EQ(status.GetPaneText(0), "Ready");

    QAction *first = nullptr;
    for (QAction *action : bar.Widget()->actions())
        if (action->data().toUInt() == ID_SAMPLE_FIRST)
            first = action;
    ASSERT_NE(first, nullptr);
    first->hover();
    EXPECT_EQ(status.GetPaneText(0), "Does the first sample thing");
    first->trigger();
    PumpWaitingMessages();
    EXPECT_EQ(status.GetPaneText(0), "Does the first sample thing") << "the pointer is still on the button";

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(box.Widget(), &enter);
    box.SetWindowText("75%");
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(BOX_ID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
    PumpWaitingMessages();
    EXPECT_EQ(status.GetPaneText(0), "Ready");
    box.DestroyWindow();
    bar.DestroyWindow();
    status.DestroyWindow();
}

class SplitChild : public MdiChild {
    KV_DECLARE_DYNCREATE(SplitChild)
public:
    BOOL OnCreateClient(CREATESTRUCT *, CreateContext *context) override
    {
        if (!outer.CreateStatic(this, 1, 2))
            return FALSE;
        RECT client;
        GetClientRect(&client);
        if (!outer.CreateView(0, 0, context->newViewClass, SIZE{client.right * 3 / 4, client.bottom}, context))
            return FALSE;
        if (!inner.CreateStatic(&outer, 2, 1, WS_CHILD | WS_VISIBLE, static_cast<UINT>(outer.IdFromRowCol(0, 1))))
            return FALSE;
        inner.SetSplitterGaps(1, 1);
        return inner.CreateView(0, 0, KV_RUNTIME_CLASS(SampleView), SIZE{0, 0}, context) &&
               inner.CreateView(1, 0, KV_RUNTIME_CLASS(SampleView), SIZE{0, 0}, context);
    }
    Splitter outer, inner;
};
KV_IMPLEMENT_DYNCREATE(SplitChild, MdiChild)

TEST_F(FrameTest, StaticSplittersGiveTheLastPaneTheRest)
{
    auto *docTemplate = new MultiDocTemplate(IDR_SAMPLE, KV_RUNTIME_CLASS(SampleDoc), KV_RUNTIME_CLASS(SplitChild),
                                             KV_RUNTIME_CLASS(SampleView));
    app.AddDocTemplate(docTemplate);
    Document *document = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetViews().size(), 3u);
    auto *child = dynamic_cast<SplitChild *>(document->GetViews().front()->GetParentFrame());
    ASSERT_NE(child, nullptr);
    child->MoveWindow(0, 0, 400, 300);
    Splitter &outer = child->outer;
    RECT client;
    outer.GetClientRect(&client);
    outer.SetColumnInfo(0, client.right * 3 / 4, 0);
    outer.RecalcLayout();
    int width = 0, minimum = 0, rest = 0;
    outer.GetColumnInfo(0, width, minimum);
    outer.GetColumnInfo(1, rest, minimum);
    EXPECT_EQ(width, client.right * 3 / 4);
    EXPECT_EQ(width + 6 + rest, client.right); // the default gap between them

    // A row with no ideal height is hidden; the other takes the height, 1-pixel gaps.
    Splitter &inner = child->inner;
    inner.SetRowInfo(0, 0, 0);
    inner.SetRowInfo(1, 10000, 0);
    inner.RecalcLayout();
    int top = 0, bottom = 0;
    inner.GetRowInfo(0, top, minimum);
    inner.GetRowInfo(1, bottom, minimum);
    RECT innerClient;
    inner.GetClientRect(&innerClient);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, innerClient.bottom);
    EXPECT_FALSE(inner.GetPane(0, 0)->IsWindowVisible());
    // Swapped: the first row takes what it can, the last gets what is left.
    inner.SetRowInfo(0, 10000, 0);
    inner.RecalcLayout();
    inner.GetRowInfo(0, top, minimum);
    inner.GetRowInfo(1, bottom, minimum);
    EXPECT_EQ(top, innerClient.bottom);
    EXPECT_EQ(bottom, 0);
    EXPECT_TRUE(inner.IsChildPane(inner.GetPane(1, 0), nullptr, nullptr));
}

// A one-page preview of the view, shown and closed again.
void ShowAndClosePreview(View *view)
{
    PrintDC dc(PrintDC::Output::preview, std::string(), PrintPaper());
    DOCINFO info;
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.EndPage();
    dc.EndDoc();
    ASSERT_TRUE(PrintPreview::Begin(view, dc));
    PumpWaitingMessages();
    PrintPreview::Of(view)->Close();
    PumpWaitingMessages();
}

// The print preview takes the frame's client and menu; when it ends, a
// maximised child is the active one again: the frame's title names its
// document and the child's buttons are back in the menu bar.
TEST_F(FrameTest, PreviewGivesTheMaximisedChildBack)
{
    Document *document = app.GetDocTemplates().front()->OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    View *view = document->GetViews().front();
    view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    PumpWaitingMessages();
    std::string before;
    frame->GetWindowText(before);
    ASSERT_NE(before.find("[Sample1]"), std::string::npos) << before;
    auto *menuBar = qobject_cast<QMainWindow *>(frame->Widget())->menuBar();
    QWidget *buttons = menuBar->cornerWidget(Qt::TopRightCorner);
    const bool buttonsShown = buttons && buttons->isVisible();

    ASSERT_NO_FATAL_FAILURE(ShowAndClosePreview(view));

    std::string after;
    frame->GetWindowText(after);
    EXPECT_EQ(after, before);
    buttons = menuBar->cornerWidget(Qt::TopRightCorner);
    EXPECT_EQ(buttons && buttons->isVisible(), buttonsShown);
}

// The Print button ends the preview and opens the print dialog: the view
// that was previewed keeps the focus, so that its window, not another
// document's, is the active one when that dialog closes.
TEST_F(FrameTest, PreviewGivesTheFocusBackToItsView)
{
    DocTemplate *docTemplate = app.GetDocTemplates().front();
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    Document *second = docTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(second, nullptr);
    View *view = second->GetViews().front();
    view->GetParentFrame()->ShowWindow(SW_SHOWMAXIMIZED);
    view->SetFocus();
    PumpWaitingMessages();
    ASSERT_EQ(frame->MDIGetActive(), view->GetParentFrame());

    ASSERT_NO_FATAL_FAILURE(ShowAndClosePreview(view));

    EXPECT_EQ(Window::GetFocus(), view);
    EXPECT_EQ(frame->MDIGetActive(), view->GetParentFrame());
}

} // namespace
