/*
 * Carries the program from its arguments to its exit status and holds what its windows share:
 * templates, settings, recent files and the chosen printer. Main deals with a registration command
 * line first, then sets up Qt, lets InitInstance build the program and hands over to Run, whose
 * message loop calls back into OnIdle and PreTranslateMessage. Opening a file from the dialog, the
 * recent list or the command line ends in OpenDocumentFile, which picks the template. The free
 * functions reach the same object through theApp.
 */
#include "app.h"
#include "../config_files.h"
#include "cmd_ui.h"
#include "common_dialogs.h"
#include "cursors.h"
#include "doc_template.h"
#include "document.h"
#include "frame_wnd.h"
#include "framework_ids.h"
#include "message_box.h"
#include "message_loop.h"
#include "print_dc.h"
#include "pre_translate.h"
#include "recent_files.h"
#include "resources.h"
#include "view.h"
#include "../profile.h"
#include <QApplication>
#include <QCursor>
#include <cstdio>
#include <filesystem>

namespace {

App *theApp = nullptr;

} // namespace

KV_IMPLEMENT_DYNAMIC(App, CmdTarget)

KV_BEGIN_MESSAGE_MAP(App, CmdTarget)
    MapCommandRangeEx(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &App::OnOpenRecentFile),
    MapUpdate(ID_FILE_MRU_FILE1, &App::OnUpdateRecentFileMenu),
KV_END_MESSAGE_MAP()

App::App(const char *name)
{
    if (name)
        appName = name;
    theApp = this;
}

App::~App()
{
    for (DocTemplate *docTemplate : docTemplates)
        delete docTemplate;
    // Catches settings written after ExitInstance did its own flush.
    if (profile)
        profile->Flush();
    // Another App may have been constructed since and taken the pointer, which must then stay.
    if (theApp == this)
        theApp = nullptr;
}

App *GetApp()
{
    return theApp;
}

Window *GetMainWnd()
{
    return theApp ? theApp->GetMainWnd() : nullptr;
}

const char *GetAppName()
{
    return theApp ? theApp->appName.c_str() : "";
}

int App::Main(int argc, char **argv)
{
    // The stem drops folder and extension: /opt/bin/draw.bin gives draw. It is set first because
    // the registration messages and the name of the profile use it.
    if (argc > 0)
        exeName = std::filesystem::path(argv[0]).stem().string();
    // std::min keeps the range valid when argc is 0. Any result from 0 up is the exit status and
    // ends the program before Qt or InitInstance is reached.
    if (const int registered = RegisterFromCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
        registered >= 0)
        return registered;
    // Owned only when created here; a QApplication that already exists is left to its owner.
    std::unique_ptr<QApplication> toolkit;
    if (!qApp)
        toolkit = std::make_unique<QApplication>(argc, argv);
    // Read after QApplication has taken out the options it knows and lowered argc: from "draw
    // -style fusion a.txt" only a.txt remains.
    arguments.assign(argv + std::min(argc, 1), argv + argc);
    // The title comes from the constructor, else from the string resource, else from the program
    // file's name.
    if (appName.empty() && !LoadResourceString(AFX_IDS_APP_TITLE, appName))
        appName = exeName;
    if (!InitInstance()) {
        // A start that gave up may leave a main window behind; it goes before ExitInstance runs.
        if (mainWindow && IsWindow(mainWindow->GetSafeHwnd()))
            mainWindow->DestroyWindow();
        const int code = ExitInstance();
        // The base ExitInstance answers 0, so startExitCode decides: 1 for a failed start, 0 after
        // a file was printed.
        return code ? code : startExitCode;
    }
    return Run();
}

BOOL App::InitInstance()
{
    return TRUE;
}

void App::DescribeDesktop() {}

// An install script runs /Regserver without a screen or a session bus:
// registering writes files only, so it runs before the toolkit starts
// (which would need a screen, and may start a bus of its own).
int App::RegisterFromCommandLine(const std::vector<std::string> &words)
{
    CommandLineInfo info;
    ::ParseCommandLine(info, words);
    if (info.shellCommand != CommandLineInfo::AppRegister && info.shellCommand != CommandLineInfo::AppUnregister)
        return -1;
    // InitInstance has not run at this point, so this call is the chance to fill desktopProgram
    // before its id is read.
    DescribeDesktop();
    if (info.shellCommand == CommandLineInfo::AppUnregister) {
        UnregisterShellFileTypes();
        return 0;
    }
    // An empty id means there is nothing to register, which counts as success.
    if (desktopProgram.id.empty() || RegisterDesktopFiles(desktopProgram, GetDataHome()))
        return 0;
    std::fprintf(stderr, "%s: the desktop entry could not be written under %s.\n", exeName.c_str(),
                 GetDataHome().c_str());
    return 1;
}

int App::Run()
{
    SetIdleHandler([this](LONG count) { return OnIdle(count); });
    SetPreTranslateHook([this](MSG *msg) { return PreTranslateMessage(msg); });
    RunMessageLoop();
    // Both hooks hold this object's pointer, so they are cleared as soon as the loop ends.
    SetIdleHandler({});
    SetPreTranslateHook({});
    return ExitInstance();
}

int App::ExitInstance()
{
    SaveStdProfileSettings();
    if (profile)
        profile->Flush();
    return 0;
}

BOOL App::OnIdle(LONG count)
{
    // Count 0 updates the bars and answers TRUE to ask for another call; count 1 answers FALSE,
    // which ends the round.
    if (count == 0)
        if (auto *frame = dynamic_cast<FrameWnd *>(GetMainWnd()))
            frame->UpdateControlBars();
    return count < 1;
}

BOOL App::PreTranslateMessage(MSG *msg)
{
    Window *main = GetMainWnd();
    for (Window *window = Window::FromHandle(msg->hwnd); window; window = window->GetParent()) {
        if (window->PreTranslateMessage(msg))
            return TRUE;
        // The main window has just had its turn in this walk, so the final line must not offer it
        // the same message again.
        if (window == main)
            return FALSE;
        // The walk ends at a top-level window: a key in a dialog's edit field goes to the field,
        // then the dialog, then the main window if that is enabled.
        if (!(window->GetStyle() & WS_CHILD))
            break;
    }
    // Keys of the program's other top-level windows reach the main window's accelerators too.
    return main && main->IsWindowEnabled() && main->PreTranslateMessage(msg);
}

Window *App::GetMainWnd()
{
    return mainWindow;
}

// --- Settings

void App::SetRegistryKey(const char *key)
{
    registryKey = key ? key : "";
    // appName must be filled by now; Main does so before it calls InitInstance.
    GetProfile().SetRegistryKey(registryKey, appName);
}

void App::SetRegistryKey(UINT stringId)
{
    SetRegistryKey(LoadResourceString(stringId).c_str());
}

Profile &App::GetProfile()
{
    // Made on first use and kept. A call before Main, while exeName is empty, names the profile
    // after appName for the rest of the run.
    if (!profile)
        profile = std::make_unique<Profile>(exeName.empty() ? appName : exeName);
    return *profile;
}

UINT App::GetProfileInt(const char *section, const char *entry, int defaultValue)
{
    return GetProfile().GetProfileInt(section, entry, defaultValue);
}

std::string App::GetProfileString(const char *section, const char *entry, const char *defaultValue)
{
    return GetProfile().GetProfileString(section, entry, defaultValue ? defaultValue : "");
}

BOOL App::WriteProfileInt(const char *section, const char *entry, int value)
{
    return GetProfile().WriteProfileInt(section, entry, value);
}

BOOL App::WriteProfileString(const char *section, const char *entry, const char *value)
{
    return GetProfile().WriteProfileString(section, entry, value);
}

// --- Documents

void App::AddDocTemplate(DocTemplate *docTemplate)
{
    if (!docTemplate)
        return;
    docTemplate->LoadTemplate();
    // From here on the destructor deletes the template, so it must come from new and be added only
    // once.
    docTemplates.push_back(docTemplate);
}

Document *App::OpenDocumentFile(const char *path)
{
    if (!path || !*path)
        return nullptr;
    DocTemplate *best = nullptr;
    DocTemplate::Confidence bestConfidence = DocTemplate::noAttempt;
    Document *open = nullptr;
    for (DocTemplate *docTemplate : docTemplates) {
        Document *match = nullptr;
        const DocTemplate::Confidence confidence = docTemplate->MatchDocType(path, match);
        // Strictly greater, so among equally confident templates the one added first wins, and one
        // that answers noAttempt is not chosen.
        if (confidence > bestConfidence) {
            bestConfidence = confidence;
            best = docTemplate;
            open = match;
        }
    }
    // A file already open is not loaded again: the frame of its first view comes to the front and
    // the same document is returned.
    if (bestConfidence == DocTemplate::yesAlreadyOpen && open) {
        const auto &views = open->GetViews();
        if (!views.empty())
            if (FrameWnd *frame = views.front()->GetParentFrame())
                frame->ActivateFrame();
        return open;
    }
    if (!best) {
        AppMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return best->OpenDocumentFile(path);
}

void App::AddToRecentFileList(const char *path)
{
    if (recentFiles)
        recentFiles->Add(path);
}

void App::LoadStdProfileSettings(UINT recentCount)
{
    // While recentFiles stays null, adding and saving do nothing and the menu entry is disabled.
    if (recentCount == 0)
        return;
    recentFiles = std::make_unique<RecentFileList>(ID_FILE_MRU_FILE1, "Recent File List", "File%d",
                                                   static_cast<int>(recentCount));
    recentFiles->ReadList();
}

void App::SaveStdProfileSettings()
{
    if (recentFiles)
        recentFiles->WriteList();
}

BOOL App::SaveAllModified()
{
    // The first template that answers FALSE stops the round; those after it are not asked.
    for (DocTemplate *docTemplate : docTemplates)
        if (!docTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void App::CloseAllDocuments(BOOL endSession)
{
    for (DocTemplate *docTemplate : docTemplates)
        docTemplate->CloseAllDocuments(endSession);
}

// --- Commands

void App::OnFileNew()
{
    // FIXME: with several templates the program should let the user choose; the first one is taken.
    if (!docTemplates.empty())
        docTemplates.front()->OpenDocumentFile(nullptr);
}

void App::OnFileOpen()
{
    std::string filter;
    for (DocTemplate *docTemplate : docTemplates) {
        std::string name, extension;
        // A template without a name or an extension is left out. Name "Drawings" and extension
        // ".drw" add "Drawings|*.drw|".
        if (docTemplate->GetDocString(name, DocTemplate::filterName) && !name.empty() &&
            docTemplate->GetDocString(extension, DocTemplate::filterExt) && !extension.empty())
            filter += name + "|*" + extension + "|";
    }
    filter += LoadResourceString(AFX_IDS_ALLFILTER) + "|*.*||";
    FileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), GetMainWnd());
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName().c_str());
}

void App::OnFilePrintSetup()
{
    PrintDialog dialog(TRUE, 0, GetMainWnd());
    dialog.deviceName = printerName;
    // A choice to print into a file leaves the remembered printer as it was.
    if (dialog.DoModal() == IDOK && dialog.outputFile.empty())
        printerName = dialog.deviceName;
}

void App::OnAppExit()
{
    if (Window *main = GetMainWnd())
        main->SendMessage(WM_CLOSE);
}

BOOL App::OnOpenRecentFile(UINT id)
{
    if (!recentFiles)
        return FALSE;
    // The third menu entry gives index 2. The message map accepts 16 ids while the list may hold
    // fewer, hence the range check.
    const int index = static_cast<int>(id - recentFiles->FirstId());
    if (index < 0 || index >= recentFiles->GetCount())
        return FALSE;
    // A copy, since opening the file may change the list while the path is still in use.
    const std::string path = (*recentFiles)[index];
    // A file that does not open leaves the list, and the command still counts as handled.
    if (!OpenDocumentFile(path.c_str()))
        recentFiles->Remove(index);
    return TRUE;
}

void App::OnUpdateRecentFileMenu(CmdUI *cmdUI)
{
    if (recentFiles)
        recentFiles->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

// --- Command line

void App::ParseCommandLine(CommandLineInfo &info)
{
    ::ParseCommandLine(info, arguments);
}

// TRUE lets the start go on and FALSE asks for its end. A file that cannot be opened leaves
// startExitCode as it was, while the print and registration cases set it.
BOOL App::ProcessShellCommand(CommandLineInfo &info)
{
    switch (info.shellCommand) {
    case CommandLineInfo::FileNew:
        // The program's own handler for the command comes first; OnFileNew steps in when none took
        // it. Success is then judged by whether a main window exists.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return GetMainWnd() != nullptr;
    case CommandLineInfo::FileOpen:
        return OpenDocumentFile(info.fileName.c_str()) != nullptr;
    case CommandLineInfo::FilePrint:
    case CommandLineInfo::FilePrintTo:
        PrintFromCommandLine(info);
        return FALSE; // the program ends once the file is printed
    case CommandLineInfo::FileDDE:
        // FIXME: no DDE conversation here; the program starts as with no file.
        return TRUE;
    case CommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        startExitCode = 0;
        return FALSE;
    case CommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        startExitCode = 0;
        return FALSE;
    case CommandLineInfo::FileNothing:
    default:
        return TRUE;
    }
}

// /pt names its printer (the driver and port say nothing here): a printer
// that is not installed prints nothing, rather than going elsewhere. No one
// answers a dialog: without any printer /p prints into a PDF file beside
// the document. The exit code tells whether the file was printed.
void App::PrintFromCommandLine(const CommandLineInfo &info)
{
    // A print script waits for the program: nothing may wait for an answer.
    struct Unattended {
        // The destructor turns message boxes back on at every return below, early ones included.
        Unattended() { SetMessageBoxesUnattended(true); }
        ~Unattended() { SetMessageBoxesUnattended(false); }
    } unattended;
    // Failure is assumed first, so the early returns need not set a status.
    startExitCode = 1;
    const bool named = info.shellCommand == CommandLineInfo::FilePrintTo;
    if (named && !PrintDC::PrinterExists(info.printerName)) {
        std::fprintf(stderr, "%s: the printer \"%s\" is not installed; %s was not printed.\n", exeName.c_str(),
                     info.printerName.c_str(), info.fileName.c_str());
        return;
    }
    // Set before the file is opened, so that a main window first shown during the opening can stay
    // hidden.
    cmdShow = SW_HIDE;
    if (!OpenDocumentFile(info.fileName.c_str())) {
        std::fprintf(stderr, "%s: %s could not be opened.\n", exeName.c_str(), info.fileName.c_str());
        return;
    }
    if (named)
        printerName = info.printerName;
    unattendedPrint = TRUE;
    // Cleared so that an earlier job's success does not count. With no main window nothing is
    // printed, and the exit code becomes 1.
    lastPrintOk = FALSE;
    if (Window *main = GetMainWnd()) {
        // SendMessage returns once the handler has finished, which is why lastPrintOk can be read
        // below.
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        // Nothing of a print run is kept: an imported diagram is new and
        // unsaved, and no one is there to be asked about it.
        for (DocTemplate *docTemplate : docTemplates)
            for (Document *document : docTemplate->GetDocuments())
                document->SetModifiedFlag(FALSE);
        main->SendMessage(WM_CLOSE);
    }
    unattendedPrint = FALSE;
    startExitCode = lastPrintOk ? 0 : 1;
}

void App::EnableShellOpen() {}

// The user's desktop learns the program and its file types from files in
// the user's data folder.
void App::RegisterShellFileTypes(BOOL)
{
    if (!desktopProgram.id.empty())
        RegisterDesktopFiles(desktopProgram, GetDataHome());
}

void App::UnregisterShellFileTypes()
{
    if (!desktopProgram.id.empty())
        UnregisterDesktopFiles(desktopProgram, GetDataHome());
}

// --- Messages and help

int App::DoMessageBox(const char *text, UINT type, UINT)
{
    return ShowMessageBox(GetMainWnd(), text, appName.c_str(), type);
}

// No help viewer for the program's help files exists here, and none are
// shipped: the user is told so rather than left without an answer.
void App::WinHelp(DWORD_PTR, UINT)
{
    // Cuts off a window name after '>' and then the folders: /opt/draw/draw.hlp>main becomes
    // draw.hlp. Without '>' or a slash, npos makes both steps keep the whole text.
    std::string file = helpFilePath.substr(0, helpFilePath.find('>'));
    file = file.substr(file.find_last_of('/') + 1);
    const std::string text = "No help is installed" + (file.empty() ? std::string(".") : ": the help file " + file + " is not there.");
    AppMessageBox(text.c_str(), MB_ICONINFORMATION);
}

void App::OpenHelpFile(const std::string &path)
{
    // With an error code exists does not throw: a path that cannot be examined is reported as not
    // found.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        const std::string text = "Cannot find the help file " + path + ".";
        AppMessageBox(text.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    WinHelp(0, HELP_FINDER);
}

void App::BeginWaitCursor()
{
    // Calls nest, and only the outermost sets the cursor: after two begins, the first end leaves
    // it and the second restores it.
    if (waitCursors++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void App::EndWaitCursor()
{
    // An end without a begin is ignored, so the count stays at 0 or above and no one else's
    // override cursor is removed.
    if (waitCursors > 0 && --waitCursors == 0)
        QApplication::restoreOverrideCursor();
}
