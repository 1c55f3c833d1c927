// The application object: the program's one command target at the end of
// every command route, with the start (InitInstance), the message loop with
// idle processing (OnIdle), the end (ExitInstance), the document templates,
// the profile of settings, the recent-file list and the shell command of
// the command line.
//
//   class MyApp : public App {
//       BOOL InitInstance() override;   // register templates, create the main frame
//   };
//   int main(int argc, char **argv) { MyApp app; return app.Main(argc, argv); }
#pragma once
#include "cmd_target.h"
#include "command_line.h"
#include "desktop_registration.h"
#include "window_styles.h"
#include <memory>
#include <string>
#include <vector>

class CmdUI;
class DocTemplate;
class Document;
class Profile;
class RecentFileList;
class Window;

constexpr UINT HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_INDEX = 0x0003, HELP_FINDER = 0x000B;

class App : public CmdTarget {
    KV_DECLARE_DYNAMIC(App)
public:
    // The program's application object; there is one at a time.
    explicit App(const char *appName = nullptr);
    ~App() override;

    // Creates the toolkit's application when there is none, keeps the
    // arguments, then InitInstance, Run (when it succeeded) and ExitInstance.
    // A start that InitInstance ended answers startExitCode unless
    // ExitInstance gave a status of its own.
    int Main(int argc, char **argv);

    // --- The program's life
    virtual BOOL InitInstance();
    // Sets desktopProgram for the program's own registration; nothing here.
    virtual void DescribeDesktop();
    // /Regserver and /Unregserver: the registration done before any window
    // or toolkit exists, and the exit status; -1 for any other command line.
    int RegisterFromCommandLine(const std::vector<std::string> &words);
    virtual int Run();
    virtual int ExitInstance();
    // Idle processing: at count 0 the main frame's bars are updated through
    // their commands' update handlers. TRUE asks for another call.
    virtual BOOL OnIdle(LONG count);
    // Keys before their window: the window and its parents, then the main
    // window (accelerators).
    virtual BOOL PreTranslateMessage(MSG *msg);
    virtual Window *GetMainWnd();

    Window *mainWindow = nullptr;
    int cmdShow = SW_SHOWNORMAL; // how the main window is first shown
    // What Main answers when InitInstance ends the start: 1, a failure,
    // unless the start did all it was asked to (an unregistration, a file
    // printed) and set 0.
    int startExitCode = 1;
    // The program's desktop entry, file types and icons, registered for the
    // user at start-up; nothing is registered while its id is empty.
    DESKTOP_PROGRAM desktopProgram;
    std::string appName; // the title: string AFX_IDS_APP_TITLE unless given
    std::string exeName; // the program file's name, without folder
    std::string helpFilePath;
    std::vector<std::string> arguments; // after the program's name
    // The printer chosen last in a print or print setup dialog, which the
    // next print job takes; empty for the system's default printer.
    std::string printerName;
    // Set while no one may answer a print dialog (a file printed from the
    // command line, an Automation client): a direct print with no printer
    // installed goes into the PDF file the dialog would have proposed.
    BOOL unattendedPrint = FALSE;
    BOOL lastPrintOk = FALSE; // whether the last print job completed

    // --- Settings: the program's INI profile, or the registry under
    // Software\<key>\<appName> once SetRegistryKey ran.
    void SetRegistryKey(const char *key);
    void SetRegistryKey(UINT stringId);
    const std::string &GetRegistryKey() const { return registryKey; }
    Profile &GetProfile();
    UINT GetProfileInt(const char *section, const char *entry, int defaultValue);
    std::string GetProfileString(const char *section, const char *entry, const char *defaultValue = "");
    BOOL WriteProfileInt(const char *section, const char *entry, int value);
    BOOL WriteProfileString(const char *section, const char *entry, const char *value);

    // --- Documents
    void AddDocTemplate(DocTemplate *docTemplate); // the application owns it
    const std::vector<DocTemplate *> &GetDocTemplates() const { return docTemplates; }
    // Opens (or activates) the file through the template that takes it best.
    virtual Document *OpenDocumentFile(const char *path);
    virtual void AddToRecentFileList(const char *path);
    // Reads the recent-file list of that many entries (0: none).
    void LoadStdProfileSettings(UINT recentCount = 4);
    void SaveStdProfileSettings();
    RecentFileList *GetRecentFileList() const { return recentFiles.get(); }
    // Asks every document to save its changes; FALSE when one was cancelled.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);

    // --- Commands a program's message map may route here
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT id);
    void OnUpdateRecentFileMenu(CmdUI *cmdUI);

    // --- Command line and shell
    void ParseCommandLine(CommandLineInfo &info);
    BOOL ProcessShellCommand(CommandLineInfo &info);
    // Opens the file, prints it without a dialog and closes the window.
    void PrintFromCommandLine(const CommandLineInfo &info);
    void EnableShellOpen();
    void RegisterShellFileTypes(BOOL compatible = FALSE);
    void UnregisterShellFileTypes();

    // --- Messages and help
    virtual int DoMessageBox(const char *text, UINT type, UINT helpId);
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    // A help file's contents page: a file that is not there is said so.
    void OpenHelpFile(const std::string &path);
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    std::string registryKey;
    std::vector<DocTemplate *> docTemplates;
    std::unique_ptr<RecentFileList> recentFiles;
    std::unique_ptr<Profile> profile;
    int waitCursors = 0;
};

// The application object, or null.
App *GetApp();
// The application's main window (App::GetMainWnd), or null.
Window *GetMainWnd();
const char *GetAppName();
