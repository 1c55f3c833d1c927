// The viewer's start-up. Every step that fails ends the start.
#include "viewer_app.h"
#include "app/decorated_frame.h"
#include "app/doc_window.h"
#include "document/vanto_doc.h"
#include "model/program_shapes.h"
#include "outside/workbook/ui/book_control.h"
#include "views/diagram_view.h"
#include "platform/code_page.h"
#include "platform/folders.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/resources.h"
#include <cstdio>

namespace {

constexpr UINT IDR_MAINFRAME = 128, IDR_DIAGRAM = 129;
constexpr UINT IDS_SHAPES_FILE = 206, IDS_MACRO_FILE = 207;
constexpr UINT IDS_USER_NAME_VALUE = 1724, IDS_COMPANY_NAME_VALUE = 1725;
constexpr const char *PROFILE_SECTION = "UserInfo";
constexpr int RECENT_FILE_COUNT = 4;

void SayOnStandardError(const std::string &program, const std::string &text)
{
    std::fprintf(stderr, "%s: %s\n", program.empty() ? "dorvinviewer" : program.c_str(), text.c_str());
}

} // namespace

BOOL VIEWER_APP::InitInstance()
{
    CPINFO codePage;
    if (GetCPInfo(CP_ACP, &codePage))
        maxCharSize = static_cast<int32_t>(codePage.MaxCharSize);

    CommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // The viewer serves no OLE or Automation client: started for one, it
    // would stay hidden with nothing to end it, so it says so and ends.
    if (commandLine.runEmbedded || commandLine.runAutomated) {
        startedByOle = 1;
        SayOnStandardError(exeName, "started for embedding or Automation, which the viewer does not serve.");
        return FALSE;
    }
    programFolder = GetProgramFolder();
    if (programFolder.empty())
        return FALSE;
    ShowSplash();
    if (!LoadSettings()) {
        CloseSplash();
        return FALSE;
    }
    // The control container: the spreadsheet control of the data pages.
    BookControl::Register();
    LoadStdProfileSettings(RECENT_FILE_COUNT);
    RegisterDocTemplate();

    auto *frame = new DECORATED_FRAME;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        if (!IsWindow(frame->GetSafeHwnd()))
            delete frame;
        return FALSE;
    }
    mainWindow = frame;
    frame->DragAcceptFiles();
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    // The viewer opens no empty document at start.
    if (commandLine.shellCommand == CommandLineInfo::FileNew)
        commandLine.shellCommand = CommandLineInfo::FileNothing;
    if (!ProcessShellCommand(commandLine)) {
        if (commandLine.shellCommand == CommandLineInfo::FileOpen)
            SayOnStandardError(exeName, commandLine.fileName + " could not be opened.");
        return FALSE;
    }
    frame->ShowWindow(cmdShow != SW_HIDE && settings.frameState ? SW_SHOWMAXIMIZED : cmdShow);
    frame->UpdateWindow();
    return TRUE;
}

// Defaults only: nothing is read from the registry, and only the user and
// company names come from the profile.
int VIEWER_APP::LoadSettings()
{
    helpFilePath = JoinPath(programFolder, "dorvinview.hlp") + ">sub";
    settings.SetProgramFolder(programFolder);
    settings.SetDefaults();
    PREFERENCES &preferences = settings.GetPreferences();
    preferences.directories.SetViewerDefaults(programFolder);
    const std::string userName = GetProfileString(PROFILE_SECTION, LoadResourceString(IDS_USER_NAME_VALUE).c_str());
    if (!userName.empty())
        preferences.general.userName = userName;
    const std::string companyName =
        GetProfileString(PROFILE_SECTION, LoadResourceString(IDS_COMPANY_NAME_VALUE).c_str());
    if (!companyName.empty())
        preferences.general.companyName = companyName;

    // A missing or damaged palette leaves its list empty and the start goes on.
    const std::string *shapes = settings.GetDirectory(DIR_SHAPES);
    LoadProgramShapes(shapes ? *shapes : programFolder);
    cursors.Load();
    pageSetup.InitFromDefaultPrinter();
    std::string path;
    settings.MakePath(DIR_PROGRAM, LoadResourceString(IDS_MACRO_FILE), path);
    macroLibrary.LoadFile(path);
    VANTO_DOC::macroLibrary = &macroLibrary;
    return 1;
}

// No server, no in-place frame, no class id.
// FIXME: the container menu (6) joins the template when embedded items can
// be activated; here they are drawn from their stored pictures only.
void VIEWER_APP::RegisterDocTemplate()
{
    AddDocTemplate(new MultiDocTemplate(IDR_DIAGRAM, KV_RUNTIME_CLASS(VANTO_DOC), KV_RUNTIME_CLASS(DOC_WINDOW),
                                        KV_RUNTIME_CLASS(DIAGRAM_VIEW)));
}
