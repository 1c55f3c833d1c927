// The viewer's start: its own empty frame and menu, no OLE serving, the
// default settings with the profile's names, and File Open of diagrams only.
#include "viewer_fixture.h"
#include "app/decorated_frame.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/folders.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/print_dc.h"
#include "platform/registry.h"
#include "common/app_run.h"
#include "common/pdf_probe.h"
#include <algorithm>

namespace {

bool Has(const std::vector<UINT> &ids, UINT id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TEST_F(ViewerTest, StartsWithTheEmptyFrameAndItsOwnMenu)
{
    auto app = Start();
    DECORATED_FRAME *frame = Frame(*app);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    ASSERT_NE(frame->GetMenu(), nullptr);
    const std::vector<UINT> ids = CommandsOf(*frame->GetMenu());
    for (UINT id : {57601u, 57665u, 59392u, 59393u, 32853u, 32992u, 32993u, 57664u})
        EXPECT_TRUE(Has(ids, id)) << id;
    for (UINT id : {32857u, 32994u, 32858u}) // New, Save, Save As
        EXPECT_FALSE(Has(ids, id)) << id;
    EXPECT_EQ(app->appName, "VANTO Viewer");
    Exit(app);
}

// Started for a client it cannot serve, the viewer ends at once rather than
// staying hidden with nothing to end it.
// The splash stays on top of everything: a box or dialog opened while it is
// up (a damaged document named on the command line warns at start) would be
// hidden under it, with the program waiting for an answer.
TEST_F(ViewerTest, MessageBoxesAndDialogsCloseTheSplashFirst)
{
    auto app = Start();
    bool splashUp = true;
    SetMessageBoxScript([&](const MessageBoxRequest &request) {
        splashUp = IsWindow(app->splash.GetSafeHwnd());
        return DefaultMessageBoxAnswer(request.type);
    });
    SetModalDialogScript([&](Dialog &dialog) {
        splashUp = IsWindow(app->splash.GetSafeHwnd());
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    const std::pair<const char *, std::function<void()>> openers[] = {
        {"message box", [] { AppMessageBox("The worksheet data of this document is damaged."); }},
        {"About", [&] { Frame(*app)->SendMessage(WM_COMMAND, 57664); }},
    };
    for (const auto &[what, open] : openers) {
        app->ShowSplash();
        ASSERT_TRUE(IsWindow(app->splash.GetSafeHwnd())) << what;
        splashUp = true;
        open();
        EXPECT_FALSE(splashUp) << what;
    }
    Exit(app);
}

TEST_F(ViewerTest, StartForEmbeddingOrAutomationEndsAtOnce)
{
    for (const char *argument : {"/Embedding", "-Embedding", "/Automation"}) {
        BOOL started = TRUE;
        auto app = Start({argument}, started);
        EXPECT_FALSE(started) << argument;
        EXPECT_EQ(app->mainWindow, nullptr) << argument;
        Exit(app);
    }
}

// The viewer prints from the command line as Dorvin does: /p without a
// printer writes the pages into the PDF file beside the document and ends
// with 0; /pt on a printer that is not installed prints nothing and ends
// with 1; a file that does not open ends with 1.
TEST_F(ViewerTest, PrintSwitchesPrintTheFileAndEnd)
{
    if (PrintDC::HasPrinter())
        GTEST_SKIP() << "a printer is installed: /p would print on it";
    const std::string plan = WriteSampleDocument("plan.kvm"), pdf = files.File("plan.pdf");
    const auto run = [](std::vector<std::string> words, std::string &said) {
        return kvtest::RunProgram<VIEWER_APP>("/opt/kestrova/dorvinviewer", std::move(words), said);
    };
    const FileState before = StateOf(plan);
    std::string said;
    EXPECT_EQ(run({"/p", plan}, said), 0);
    EXPECT_NE(said.find("printing into " + pdf), std::string::npos) << said;
    ASSERT_EQ(kvtest::PdfPageCount(pdf), 1);
    const std::string text = kvtest::PdfPageText(pdf, 1);
    for (const char *box : {"Take the order", "In stock?", "Ship it", "Reorder", "Send the invoice"})
        EXPECT_NE(text.find(box), std::string::npos) << box << " in\n" << text;
    EXPECT_EQ(StateOf(plan), before); // the viewer writes nothing into the document
    EXPECT_EQ(run({"/pt", plan, "No Such Printer", "driver", "port"}, said), 1);
    EXPECT_NE(said.find("the printer \"No Such Printer\" is not installed"), std::string::npos) << said;
    for (const MessageBoxRequest &box : boxes)
        ADD_FAILURE() << "asked: " << box.text;
    EXPECT_EQ(run({"/p", files.File("missing.kvm")}, said), 1);
    EXPECT_NE(said.find("could not be opened"), std::string::npos) << said;
}

TEST_F(ViewerTest, ProfileNamesReplaceTheDefaultsOnlyWhenNotEmpty)
{
    auto app = std::make_unique<VIEWER_APP>();
    app->programFolder = GetProgramFolder();
    ASSERT_EQ(app->LoadSettings(), 1);
    const GENERAL_PREFS defaults = app->settings.GetPreferences().general;

    app->WriteProfileString("UserInfo", "UserName", "");
    app->WriteProfileString("UserInfo", "CompanyName", "Halvern Freight");
    ASSERT_EQ(app->LoadSettings(), 1);
    EXPECT_EQ(app->settings.GetPreferences().general.userName, defaults.userName);
    EXPECT_EQ(app->settings.GetPreferences().general.companyName, "Halvern Freight");

    app->WriteProfileString("UserInfo", "UserName", "Ada");
    ASSERT_EQ(app->LoadSettings(), 1);
    EXPECT_EQ(app->settings.GetPreferences().general.userName, "Ada");
    // Nothing comes from or goes to the registry: the folders are the program's.
    EXPECT_EQ(*app->settings.GetDirectory(DIR_PROGRAM), GetProgramFolder());
}

TEST_F(ViewerTest, OpensTheShippedTemplateAndAGeneratedDocumentAndWritesNothing)
{
    const std::vector<std::string> paths = {CopyShippedTemplate("template.kvm"), WriteSampleDocument("orders.kvm")};
    for (const std::string &path : paths) {
        const FileState before = StateOf(path);
        auto app = Start({path});
        VANTO_DOC *document = ActiveDocument(*app);
        ASSERT_NE(document, nullptr) << path;
        EXPECT_NE(document->FindView(VIEW_KIND_CANVAS), nullptr);
        EXPECT_NE(document->FindView(VIEW_KIND_OUTLINE), nullptr);
        EXPECT_TRUE(document->undoFilePath.empty()) << "the viewer keeps no undo file";
        Exit(app);
        EXPECT_TRUE(StateOf(path) == before) << path;
        EXPECT_TRUE(boxes.empty()) << path << ": " << (boxes.empty() ? "" : boxes[0].text);
    }
}

// Only diagrams and templates open; anything else is refused by name and
// opens no window, as the viewer converts nothing.
TEST_F(ViewerTest, FileOpenOpensDiagramsAndRefusesOtherTypes)
{
    const std::string diagram = WriteSampleDocument("orders.kvm");
    const std::string other = files.File("letter.doc");
    kvtest::WriteBytes(other, {'x'});
    const std::string outline = files.File("outline.txt");
    kvtest::WriteBytes(outline, {'a', '\n'});
    auto app = Start();
    commonDialog = [&](CommonDialog &dialog) -> INT_PTR {
        static_cast<FileDialog &>(dialog).paths = {other, outline, diagram};
        return IDOK;
    };
    app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("This file type is not supported by Kestrova."), std::string::npos);
    EXPECT_NE(boxes[1].text.find("outline.txt"), std::string::npos);
    EXPECT_EQ(Frame(*app)->GetChildFrames().size(), 1u);
    ASSERT_NE(ActiveDocument(*app), nullptr);
    EXPECT_EQ(ActiveDocument(*app)->GetPathName(), diagram);
    Exit(app);
}

// The first Open of a run starts in the program folder, later ones in the
// process's current folder; a cancel puts the current folder back.
TEST_F(ViewerTest, FileOpenStartsInTheProgramFolderOnlyTheFirstTime)
{
    std::error_code error;
    const std::filesystem::path before = std::filesystem::current_path(error);
    auto app = Start();
    std::vector<std::string> startedIn;
    commonDialog = [&](CommonDialog &dialog) -> INT_PTR {
        startedIn.push_back(static_cast<FileDialog &>(dialog).initialFolder);
        return IDCANCEL;
    };
    std::filesystem::current_path(files.Path(), error);
    app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(std::filesystem::current_path(error), std::filesystem::path(files.Path()));
    app->OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
    std::filesystem::current_path(before, error);
    ASSERT_EQ(startedIn.size(), 2u);
    EXPECT_EQ(std::filesystem::path(startedIn[0]), std::filesystem::path(GetProgramFolder()));
    EXPECT_EQ(std::filesystem::path(startedIn[1]), std::filesystem::path(files.Path()));
    Exit(app);
}
