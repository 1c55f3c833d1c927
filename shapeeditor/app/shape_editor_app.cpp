/*
 * Starts the program and answers its application-wide commands. InitInstance runs in a fixed
 * order: program folder and authoring mode first, since later steps read them, then the document
 * template, the main frame and the command line, and at last the default palette and the cursors.
 * A run that only registers or unregisters file types leaves before the frame is shown. The shapes
 * folder comes from the user's registry settings, with the program folder as fallback.
 */
#include "shape_editor_app.h"
#include "decorated_frame.h"
#include "diagram_view.h"
#include "doc_window.h"
#include "vanto_doc.h"
#include "resources/gorva/resource_ids.h"
#include "platform/folders.h"
#include "platform/ui/cursors.h"
#include "platform/ui/dialog.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "settings/registry_key.h"
#include "shapeeditor/canvas/shape_canvas_resources.h"
#include <filesystem>

namespace {

constexpr int RECENT_FILE_COUNT = 4;
constexpr UINT ID_HELP_TOPICS = 57666;

// The cursor table of the shape editor: the grips' tracker cursors, move,
// four-way, cross, the drag cursors, no, 115, wait and arrow.
struct CURSOR_SOURCE {
    // True takes the cursor from the program's own resources, false from the system's.
    bool program;
    UINT id;
};
// Row order matters, because LoadCursors keeps it in the cursors vector. The first eight rows go
// corners first, then edges, each clockwise, the same order as grips 0 to 7 in
// THUMBNAIL::HitTestGrip.
constexpr CURSOR_SOURCE CURSOR_TABLE[] = {
    {true, AFX_IDC_TRACKNWSE}, {true, AFX_IDC_TRACKNESW}, {true, AFX_IDC_TRACKNWSE}, {true, AFX_IDC_TRACKNESW},
    {true, AFX_IDC_TRACKNS},   {true, AFX_IDC_TRACKWE},   {true, AFX_IDC_TRACKNS},   {true, AFX_IDC_TRACKWE},
    {true, AFX_IDC_MOVE4WAY},  {true, AFX_IDC_TRACK4WAY}, {false, IDC_CROSS},        {true, IDC_DRAG_SHAPES},
    {true, IDC_DRAG_NOWHERE},  {false, IDC_NO},           {true, IDC_DRAG_COPY},     {false, IDC_WAIT},
    {false, IDC_ARROW}};

} // namespace

KV_BEGIN_MESSAGE_MAP(SHAPE_EDITOR_APP, App)
    MapCommand(ID_SAVE_ALL, &SHAPE_EDITOR_APP::OnSaveAll),
    MapCommand(ID_HELP_TOPICS, &SHAPE_EDITOR_APP::OnHelpTopics),
    MapCommand(ID_TUTORIAL, &SHAPE_EDITOR_APP::OnTutorial),
    MapCommand(ID_APP_ABOUT, &SHAPE_EDITOR_APP::OnAppAbout),
    MapCommand(ID_FILE_NEW, &App::OnFileNew),
    MapCommand(ID_FILE_OPEN, &App::OnFileOpen),
    MapCommand(ID_FILE_PRINT_SETUP, &App::OnFilePrintSetup),
    MapCommand(ID_APP_EXIT, &App::OnAppExit),
KV_END_MESSAGE_MAP()

SHAPE_EDITOR_APP::SHAPE_EDITOR_APP() : App("Gorva") {}

bool SHAPE_EDITOR_APP::IsAuthoringSwitch(const std::string &argument)
{
    // Only the first four characters count and case matters: "-sys" and "-system" match, "-sy" and
    // "-SYS" do not.
    return argument.size() > 3 && argument.compare(0, 4, "-sys") == 0;
}

bool SHAPE_EDITOR_APP::HasAuthoringSwitch(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments)
        if (IsAuthoringSwitch(argument))
            return true;
    return false;
}

std::string SHAPE_EDITOR_APP::ShapesFolder() const
{
    // The fallback covers a key that does not open as well as a missing or empty value. It needs
    // programFolder, which InitInstance sets; before that an unset registry value gives an empty
    // result.
    REGISTRY_KEY key;
    std::string folder;
    if (key.OpenUserKey(SHAPES_KEY))
        key.ReadString("Shapes", folder);
    key.Close();
    if (folder.empty() && !programFolder.empty())
        folder = JoinPath(programFolder, "shapes");
    return folder;
}

std::string SHAPE_EDITOR_APP::DefaultPalettePath() const
{
    // The empty path makes InitInstance start without opening a palette.
    if (authoring)
        return {};
    const std::string folder = ShapesFolder();
    return folder.empty() ? std::string() : JoinPath(folder, DEFAULT_PALETTE);
}

BOOL SHAPE_EDITOR_APP::InitInstance()
{
    programFolder = GetProgramFolder();
    if (programFolder.empty())
        return FALSE;
    LoadStdProfileSettings(RECENT_FILE_COUNT);
    authoring = HasAuthoringSwitch(arguments) ? 1 : 0;
    // Documents read this static copy, for instance when deciding whether original shapes may be
    // deleted, so it is set before one can be opened.
    VANTO_DOC::authoring = authoring != 0;

    // The editing window's bars, menu and messages, which the frame shows too.
    RegisterShapeCanvasResources();
    AddDocTemplate(new MultiDocTemplate(IDR_GORVA_TYPE, KV_RUNTIME_CLASS(VANTO_DOC), KV_RUNTIME_CLASS(DOC_WINDOW),
                                        KV_RUNTIME_CLASS(DIAGRAM_VIEW)));
    auto *frame = new DECORATED_FRAME;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        // The object is deleted here only when no live window belongs to it.
        if (!IsWindow(frame->GetSafeHwnd()))
            delete frame;
        return FALSE;
    }
    mainWindow = frame;
    frame->DragAcceptFiles();
    EnableShellOpen();
    // Parsed as the framework does; a file named here is not opened.
    CommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // Comes before both the registration commands and RegisterShellFileTypes, so desktopProgram is
    // filled in by then.
    DescribeDesktop();
    // Such a run does its registration and returns with no window shown and no palette opened.
    if (commandLine.shellCommand == CommandLineInfo::AppRegister ||
        commandLine.shellCommand == CommandLineInfo::AppUnregister)
        return ProcessShellCommand(commandLine);
    RegisterShellFileTypes(TRUE);
    frame->ShowWindow(cmdShow);
    frame->UpdateWindow();

    const std::string palette = DefaultPalettePath();
    std::error_code error;
    // A missing default palette is passed over in silence, and the error_code overload keeps a
    // failing file check from throwing. Only a palette that exists but does not open beeps, and
    // the program starts regardless.
    if (!palette.empty() && std::filesystem::exists(palette, error) && !OpenDocumentFile(palette.c_str()))
        MessageBeep(0);
    LoadCursors();
    return TRUE;
}

// Gorva's desktop entry and its palettes (.shp), registered when the
// program folder's gorva runs.
void SHAPE_EDITOR_APP::DescribeDesktop()
{
    const std::string program = JoinPath(GetProgramFolder(), "gorva");
    // A copy running from elsewhere leaves desktopProgram as it was.
    if (!IsRunningProgram(program))
        return;
    desktopProgram = DESKTOP_PROGRAM{"kestrova-gorva",
                                     "Gorva",
                                     "Kestrova shape palette editor",
                                     program,
                                     IconResourceText(IDR_MAINFRAME),
                                     {{"application/x-kestrova-palette", "Kestrova shape palette", {"*.shp"},
                                       IconResourceText(IDR_GORVA_TYPE)}}};
}

void SHAPE_EDITOR_APP::LoadCursors()
{
    // Cleared first, so a second call replaces the table and does not lengthen it.
    cursors.clear();
    for (const CURSOR_SOURCE &source : CURSOR_TABLE) {
        HCURSOR cursor = LoadCursor(source.program ? GetResourceHandle() : nullptr, source.id);
        // A cursor that fails to load is replaced by the arrow, not skipped, so that the later
        // ones keep their indexes.
        cursors.push_back(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
    }
}

void SHAPE_EDITOR_APP::OnSaveAll()
{
    SaveAllModified();
}

void SHAPE_EDITOR_APP::OnHelpTopics()
{
    OpenHelpFile(JoinPath(programFolder, "gorva.hlp"));
}

void SHAPE_EDITOR_APP::OnTutorial()
{
    OpenHelpFile(JoinPath(programFolder, "gorvatut.hlp"));
}

void SHAPE_EDITOR_APP::OnAppAbout()
{
    Dialog about(IDD_ABOUTBOX, GetMainWnd());
    about.DoModal();
}
