// The start-up sequence of Dorvin. Every step that fails ends the start.
#include "decorated_frame.h"
#include "diagram_app.h"
#include "resources/dorvin/resource_ids.h"
#include "model/box_text_fitter.h"
#include "model/deploy_table_settings.h"
#include "model/program_shapes.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "document/vanto_doc.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <cstdio>
#include <new>

namespace {

constexpr const char *CLIPBOARD_FORMAT_NAME = "Internal Kestrova 4.0 Format";
constexpr UINT IDS_REGISTRY_KEY = 1702;
constexpr UINT IDS_MACRO_FILE = 207;
constexpr int RECENT_FILE_COUNT = 4;

// The path of the running program: its folder and its file name.
std::string ModulePath(const std::string &exeName)
{
    const std::string folder = GetProgramFolder();
    return folder.empty() ? std::string() : JoinPath(folder, exeName.empty() ? "dorvin" : exeName);
}

// Says on standard error why the start ends.
void SayOnStandardError(const std::string &program, const std::string &text)
{
    std::fprintf(stderr, "%s: %s\n", program.empty() ? "dorvin" : program.c_str(), text.c_str());
}

} // namespace

// There is no OLE system to embed Dorvin into another program; a start
// that asks for it says so and ends, rather than running with no window.
BOOL DIAGRAM_APP::RefuseStartNotBuilt(const CommandLineInfo &commandLine)
{
    if (commandLine.runEmbedded) {
        SayOnStandardError(exeName, "started for embedding, which this build does not serve.");
        return TRUE;
    }
    return FALSE;
}

BOOL DIAGRAM_APP::InitInstance()
{
    // OLE needs no initialisation here: there is no OLE system to start.
    CPINFO codePage;
    if (GetCPInfo(CP_ACP, &codePage))
        maxCharSize = static_cast<int32_t>(codePage.MaxCharSize);

    CommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    if (commandLine.runEmbedded || commandLine.runAutomated)
        startedByOle = 1;
    if (RefuseStartNotBuilt(commandLine))
        return FALSE;
    // Printing from the command line shows no window and asks nothing.
    const bool printing = commandLine.shellCommand == CommandLineInfo::FilePrint ||
                          commandLine.shellCommand == CommandLineInfo::FilePrintTo;
    SetMessageBoxesUnattended(printing);

    const std::string module = ModulePath(exeName);
    const size_t separator = module.find_last_of('/');
    if (separator == std::string::npos)
        return FALSE;
    programFolder = module.substr(0, separator);

    DescribeDesktop();
    // Opened from the file manager while Dorvin runs: the running one opens
    // it, and this start never opens a second copy of it.
    if (commandLine.shellCommand == CommandLineInfo::FileOpen && !startedByOle) {
        if (const int handed = HandOverToRunningProgram(commandLine.fileName); handed >= 0) {
            if (!handed)
                SayOnStandardError(exeName, commandLine.fileName + " could not be handed over to the running Dorvin.");
            startExitCode = handed ? 0 : 1;
            return FALSE;
        }
    }

    if (!startedByOle && !printing)
        ShowSplash();
    clipboardFormat = RegisterClipboardFormat(CLIPBOARD_FORMAT_NAME);
    VANTO_DOC::clipboardHolder = &clipboard;
    VANTO_DOC::clipboardFormat = clipboardFormat;
    VANTO_DOC::macroLibrary = &macroLibrary;
    SetRegistryKey(IDS_REGISTRY_KEY);
    if (!LoadStartupData()) {
        CloseSplash();
        return FALSE;
    }

    // The control container: the spreadsheet control for dialog templates.
    BookControl::Register();
    LoadStdProfileSettings(RECENT_FILE_COUNT);
    RegisterDocumentTemplate();
    // Started for Automation, the program serves its objects on the session
    // bus; another Dorvin serving already, or no bus, ends the start.
    if (commandLine.runAutomated && !automation.Start()) {
        SayOnStandardError(exeName, "could not serve Automation on the session bus.");
        CloseSplash();
        return FALSE;
    }

    auto *frame = new DECORATED_FRAME;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        if (!IsWindow(frame->GetSafeHwnd()))
            delete frame;
        return FALSE;
    }
    mainWindow = frame;
    frame->DragAcceptFiles();
    EnableShellOpen();
    if (!printing && !startedByOle && commandLine.shellCommand != CommandLineInfo::AppUnregister &&
        commandLine.shellCommand != CommandLineInfo::AppRegister)
        RegisterShellFileTypes(TRUE);
    if (!clipboard.hiddenBook.CreateHidden(frame))
        return FALSE;

    DATA_DIALOG_PREFS &dialogs = settings.GetPreferences().dataDialogs;
    g_diagrammerAtStart = dialogs.diagrammerOpen;
    if (startedByOle) {
        dialogs.diagrammerOpen = 0;
        return TRUE;
    }
    // The OLE server's registry entries belong to no one here: nothing to update.
    showWelcome = settings.GetPreferences().general.showStartupDialog;
    if (!ProcessShellCommand(commandLine)) {
        if (commandLine.shellCommand == CommandLineInfo::FileOpen)
            SayOnStandardError(exeName, commandLine.fileName + " could not be opened.");
        return FALSE;
    }
    ServeShellOpen();
    frame->ShowWindow(cmdShow != SW_HIDE && settings.frameState ? SW_SHOWMAXIMIZED : cmdShow);
    frame->UpdateWindow();
    startCompleted = 1;
    return TRUE;
}

BOOL DIAGRAM_APP::LoadStartupData()
{
    helpFilePath += ">sub";
    settings.SetProgramKey(GetRegistryKey(), appName);
    settings.SetProgramFolder(programFolder);
    dialogPositions.SetProgramKey(settings.GetProgramKey());
    dialogPositions.Load();
    settings.Load();
    // Read once at start and never written: the text wrapping of boxes and
    // the upright row labels of new deployment tables follow them.
    g_wrapByLetter = settings.wrapByLetter != 0;
    g_disableVerticalFont = settings.disableVerticalFont != 0;

    htmlOutput.reset(new (std::nothrow) HTML_OUTPUT);
    if (!htmlOutput)
        return FALSE;
    htmlOutput->StartedByAutomation = startedByOle;
    const std::string error = settings.CheckDirectories();
    if (!error.empty()) {
        AppMessageBox(error.c_str(), MB_OK);
        return FALSE;
    }
    settings.InstallSpellCheckDefaults();
    settings.InstallExportFilterDefaults();

    // The three palette files (strings 206, 243, 244) of the shapes folder;
    // a missing or damaged one leaves its list empty and the start goes on.
    LoadShapePalettes();

    cursors.Load();
    pageSetup.InitFromDefaultPrinter();
    std::string path;
    settings.MakePath(DIR_PROGRAM, LoadResourceString(IDS_MACRO_FILE), path);
    macroLibrary.LoadFile(path);
    return TRUE;
}
