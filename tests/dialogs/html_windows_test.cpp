// The windows around an HTML export: the processing window, the completion
// dialog with its read-only log, and the opening of exported pages.
#include "dialog_fixture.h"
#include "analysis/stop_request.h"
#include "dialogs/html_completed_dlg.h"
#include "dialogs/html_export_dialogs.h"
#include "dialogs/html_page_opener.h"
#include "dialogs/html_processing_dlg.h"
#include "dialogs/reports_view.h"
#include "document/wmu_messages.h"
#include "platform/ui/control_messages.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HtmlWindowsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's folder;
        // the removal that follows clears what an earlier process with the same id may have left.
        folder = fs::temp_directory_path() / ("kv_html_windows_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The hook holds this, so it must not outlive the fixture. It reads launchWorks at the
        // time of the call, which lets a test change the outcome after SetUp.
        HTML_PAGE_OPENER::SetLaunch([this](const std::string &path) {
            launched.push_back(path);
            return launchWorks;
        });
    }
    void TearDown() override
    {
        HTML_PAGE_OPENER::SetLaunch({});
        STOP_REQUEST = 0;
        fs::remove_all(folder);
        DialogTest::TearDown();
    }
    std::string Write(const std::string &name, const std::string &text)
    {
        const fs::path path = folder / name;
        // Binary mode keeps the \r\n pairs exactly as given. The temporary stream closes at the
        // end of this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    fs::path folder;
    std::vector<std::string> launched;
    bool launchWorks = true;
};

// Types one character into the widget as a user would.
void Type(Window *control, char c)
{
    const QString text(QChar::fromLatin1(c));
    // The key code is Key_X whatever c is; the character travels in the event's text. sendEvent
    // delivers at once, so the control has handled the key when Type returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, text);
    QApplication::sendEvent(control->Widget(), &press);
}

TEST_F(HtmlWindowsTest, TheProcessingWindowNamesTheFileAndOffersCancelOnlyForAttachedDiagrams)
{
    for (const bool attached : {false, true}) {
        auto *window = new HTML_PROCESSING_DLG(attached);
        ASSERT_TRUE(window->CreateModeless(&frame));
        EXPECT_EQ(toolWindows.Find(HTML_PROCESSING_DLG::TOOL_ID), window);
        // IsWindowVisible gives a BOOL, so it is turned into a bool before it is compared with
        // attached.
        EXPECT_EQ(window->GetDlgItem(IDCANCEL)->IsWindowVisible() != FALSE, attached);

        const struct {
            const char *path;
            const char *shown;
        } cases[] = {{"/tmp/out/orders_page1.png", "orders_page1.png"},
                     {"plain.html", "plain.html"},
                     {"C:\\exports\\Orders.HTML", "Orders.HTML"}};
        // The name shown is what follows the last slash or backslash, with its case kept:
        // C:\exports\Orders.HTML gives Orders.HTML, and a path without a separator is shown whole.
        for (const auto &c : cases) {
            EXPECT_EQ(window->SendMessage(WMU_HTML_PROCESSING_FILE, 0, reinterpret_cast<LPARAM>(c.path)), 1);
            EXPECT_EQ(TextOf(window->GetDlgItem(HTML_PROCESSING_DLG::IDC_FILE_NAME)), c.shown);
        }
        EXPECT_EQ(window->SendMessage(WMU_HTML_PROCESSING_FILE, 0, 0), 1); // no path: the name stays
        // This is the name from the last row of the table, so a row added after it changes the
        // text expected here.
        EXPECT_EQ(TextOf(window->GetDlgItem(HTML_PROCESSING_DLG::IDC_FILE_NAME)), "Orders.HTML");
        window->DestroyWindow();
        EXPECT_EQ(toolWindows.Find(HTML_PROCESSING_DLG::TOOL_ID), nullptr);
    }
}

// Cancel and a close request both raise the stop request and take the
// window away (it deletes itself).
TEST_F(HtmlWindowsTest, CancellingTheProcessingWindowRaisesTheStopRequest)
{
    for (const UINT message : {UINT(WM_COMMAND), UINT(WM_CLOSE)}) {
        STOP_REQUEST = 0;
        auto *window = new HTML_PROCESSING_DLG(true);
        ASSERT_TRUE(window->CreateModeless(&frame));
        // The handle is kept because the window object may be gone once the message is handled;
        // the window pointer must not be used after the SendMessage below.
        const HWND handle = window->GetSafeHwnd();
        window->SendMessage(message, message == WM_COMMAND ? IDCANCEL : 0, 0);
        Pump();
        EXPECT_EQ(STOP_REQUEST, 1);
        EXPECT_FALSE(IsWindow(handle));
        EXPECT_EQ(toolWindows.Find(HTML_PROCESSING_DLG::TOOL_ID), nullptr);
    }
}

TEST_F(HtmlWindowsTest, TheCompletionDialogShowsTheLogReadOnly)
{
    const std::string log = "/out/orders_page1.png\r\n/out/orders_page1.html\r\n/out/orders.html\r\n";
    HTML_COMPLETED_DLG dialog(Write("orders.log", log), (folder / "orders.html").string(), &frame);
    // Create, unlike DoModal, returns at once, so the test can work on the open dialog. The dialog
    // object is a local, and its window is destroyed before it goes out of scope.
    ASSERT_TRUE(dialog.Create(HTML_COMPLETED_DLG::IDD, &frame));
    REPORTS_VIEW *view = dialog.GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetText(), log);

    // Typing changes nothing; selecting still works.
    Window *text = view->GetDlgItem(EDIT_VIEW::IDC_TEXT);
    ASSERT_NE(text, nullptr);
    // Input is tried by both routes, a Qt key event here and a WM_CHAR message next, since
    // blocking one need not block the other.
    Type(text, 'x');
    text->SendMessage(WM_CHAR, 'y', 0);
    EXPECT_EQ(view->GetText(), log);
    // The selection read back as 2 to 7 shows that the control still acts on messages, so the
    // unchanged text comes from being read-only and not from a dead control.
    text->SendMessage(EM_SETSEL, 2, 7);
    DWORD start = 0, end = 0;
    text->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 7u);
    dialog.DestroyWindow();
}

TEST_F(HtmlWindowsTest, AMissingLogLeavesTheViewEmptyAndSaysSo)
{
    // SetUp emptied the folder and none.log is not written, so the load fails. The dialog must
    // still be created with a usable view, and the single message must name the file.
    HTML_COMPLETED_DLG dialog((folder / "none.log").string(), (folder / "orders.html").string(), &frame);
    ASSERT_TRUE(dialog.Create(HTML_COMPLETED_DLG::IDD, &frame));
    ASSERT_NE(dialog.GetView(), nullptr);
    EXPECT_EQ(dialog.GetView()->GetText(), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("none.log"), std::string::npos);
    dialog.DestroyWindow();
}

// The export names its main page with upper-case extension but writes
// lower-cased files: Preview finds the page the export wrote.
TEST_F(HtmlWindowsTest, PreviewOpensTheWrittenMainPageInTheBrowser)
{
    const std::string written = Write("orders.html", "<html></html>");
    HTML_COMPLETED_DLG dialog(Write("orders.log", written + "\r\n"), (folder / "Orders.HTML").string(), &frame);
    ASSERT_TRUE(dialog.Create(HTML_COMPLETED_DLG::IDD, &frame));
    // Only orders.html was written while the dialog holds Orders.HTML, so the launched path must
    // be the written one, not the one the dialog was given.
    dialog.SendMessage(WM_COMMAND, HTML_COMPLETED_DLG::IDC_PREVIEW, 0);
    EXPECT_EQ(launched, std::vector<std::string>{written});
    EXPECT_TRUE(boxes.empty());
    dialog.DestroyWindow();
}

TEST_F(HtmlWindowsTest, APageThatCannotBeOpenedGivesTheShellsMessage)
{
    const struct {
        bool exists;
        bool launchWorks;
        const char *message;
    } cases[] = {{false, true, "The specified file was not found."},
                 {true, false, "This file does not have a program associated with it"}};
    for (const auto &c : cases) {
        // Each case starts without the page; removing a file that is not there does no harm.
        fs::remove(folder / "orders.html");
        if (c.exists)
            Write("orders.html", "<html></html>");
        launchWorks = c.launchWorks;
        boxes.clear();
        const int result = HTML_PAGE_OPENER::Open((folder / "orders.html").string());
        // Results up to 32 mean failure, as with ShellExecute. The assertion stops the test before
        // a success value could be passed to ShowError as an error code.
        ASSERT_LE(result, 32);
        HTML_PAGE_OPENER::ShowError(result, "orders.html");
        ASSERT_EQ(boxes.size(), 1u);
        // rfind with position 0 matches only at the start, so the rest of the message is left
        // open.
        EXPECT_EQ(boxes[0].rfind(c.message, 0), 0u) << boxes[0];
    }
}

// The engine's calls: one processing window however often it is opened,
// the file names it is told, its close; the completion dialog with the
// log; the preview in the browser.
TEST_F(HtmlWindowsTest, TheExportReachesItsWindowsThroughTheInterface)
{
    HTML_EXPORT_DIALOGS windows;
    windows.OpenProcessing("/work/Orders.kvm", false);
    // The second call differs in both file and attached flag, yet the name stays Orders.kvm and
    // Cancel stays hidden: opening again leaves the existing window as it was.
    windows.OpenProcessing("/work/Other.kvm", true);
    ASSERT_TRUE(windows.IsProcessingOpen());
    Window *processing = toolWindows.Find(HTML_PROCESSING_DLG::TOOL_ID);
    EXPECT_EQ(TextOf(processing->GetDlgItem(HTML_PROCESSING_DLG::IDC_FILE_NAME)), "Orders.kvm");
    EXPECT_FALSE(processing->GetDlgItem(IDCANCEL)->IsWindowVisible());
    windows.ShowProcessingFile("/site/orders_page2.png");
    EXPECT_EQ(TextOf(processing->GetDlgItem(HTML_PROCESSING_DLG::IDC_FILE_NAME)), "orders_page2.png");
    windows.CloseProcessing();
    // Pending events are run before the window is looked for again. The processing pointer must
    // not be used from here on.
    Pump();
    EXPECT_FALSE(windows.IsProcessingOpen());
    windows.ShowProcessingFile("/site/late.png"); // no window: nothing happens

    const std::string log = Write("orders.log", "/site/orders.png\r\n/site/orders.html\r\n");
    std::string shown;
    // ShowCompleted runs a modal dialog, so this script has to read the log while the dialog is up
    // and then press OK to end it. It refers to locals and is therefore cleared right after the
    // call.
    SetModalDialogScript([&](Dialog &dialog) {
        if (auto *completed = dynamic_cast<HTML_COMPLETED_DLG *>(&dialog); completed && completed->GetView())
            shown = completed->GetView()->GetText();
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    windows.ShowCompleted(log, "/site/orders.html");
    SetModalDialogScript({});
    EXPECT_EQ(shown, "/site/orders.png\r\n/site/orders.html\r\n");

    const std::string page = Write("orders_page1.html", "<html></html>");
    windows.OpenPreview(page);
    EXPECT_EQ(launched, std::vector<std::string>{page});
}

} // namespace
