// The application object: its life, idle processing, the splash window and
// the opening of files by extension. The start-up sequence is in
// diagram_app_startup.cpp.
#include "diagram_app.h"
#include "platform/ui/shell_open.h"
#include "dialogs/data_field_editing.h"
#include "dialogs/data_template_dlg.h"
#include "dialogs/manage_queries_dlg.h"
#include "dialogs/termination_cond_dlg.h"
#include "doc_window.h"
#include "shell_utils.h"
#include "views/attachment_menu.h"
#include "views/diagram_view.h"
#include "document/doc_automation.h"
#include "document/wmu_messages.h"
#include "resources/dorvin/resource_ids.h"
#include "document/analysis_commands.h"
#include "document/vanto_doc.h"
#include "document/warning_once.h"
#include "dialogs/change_dir_dlg.h"
#include "dialogs/preferences_dlg.h"
#include "dialogs/warning_dlg.h"
#include "layout/layout_engine.h"
#include "model/program_shapes.h"
#include "platform/folders.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>
#include <cctype>

namespace {

// Connects the program-wide services to the code that uses them, routes menu commands to their
// handlers, and turns a path or a New command into an open document. The constructor registers its
// own members and callbacks that capture the object, and the destructor takes the hooks back while
// those members still exist. A new document learns its template from pendingPath and
// pendingTemplate, which VANTO_DOC is given by address, so the pair must be filled before the
// framework is asked to create the document. Page Setup finds the active document by sending the
// main window a message and keeps no pointer to it afterwards.
constexpr UINT IDS_APP_TITLE = 57344;
constexpr UINT IDS_BLANK_TEMPLATE = 281;
// Runs the same handler as the framework's ID_FILE_NEW, while ID_NEW_TEMPLATE has a handler of its
// own.
constexpr UINT ID_NEW_BUTTON = 32856;   // the Standard toolbar's New
constexpr UINT ID_NEW_TEMPLATE = 32857; // the File menu's New...
constexpr UINT ID_WELCOME = 33081;      // posted by the first New
constexpr UINT ID_PAGE_SETUP = 32855;
constexpr UINT ID_PAGE_LAYOUT = 32795; // Format, Page Layout...
constexpr UINT ID_SAVE = 32994;
constexpr UINT ID_DIAGRAMMER = 32794; // View, Diagrammer
constexpr UINT ID_CLOSE_ALL = 32991;
constexpr UINT ID_DIAGRAM_PROPERTIES = 32793; // Format, Diagram...
constexpr UINT ID_LINE_PROPERTIES = 32792;    // Format, Line...
constexpr UINT ID_TITLE_PROPERTIES = 32796;   // Format, Title...
constexpr UINT ID_HELP_TOPICS = 32853, ID_QUICK_START = 32854; // Help
constexpr UINT ID_INSERT_DEPLOY_TABLE = 32969; // Insert, Deployment, Table
constexpr UINT ID_DEPLOY_TABLE_PROPERTIES = 32971; // Format, Deployment, Table...
constexpr UINT ID_DEPLOY_LANE_PROPERTIES = 32972;  // Format, Deployment, Row/Column...
constexpr UINT ID_DRAWING_BOX_PROPERTIES = 32917, ID_DRAWING_TEXT_PROPERTIES = 32918,
               ID_DRAWING_LINE_PROPERTIES = 32919; // Format, Drawing Object
constexpr UINT ID_FIND = 32863;
constexpr UINT ID_REPLACE = 57641;
constexpr UINT ID_PASTE_FUNCTION = 33034; // the worksheet's Insert, Function...
constexpr UINT ID_IMPORT_DATA = 33087;    // Data, Import from File...
// These two are also the bounds of a command range, so no other command may be numbered between
// them.
constexpr UINT ID_PRINT_WORKBOOK = 33001, ID_PRINT_NOTES = 33002; // File, Print
constexpr UINT ID_SPELLING = 32834;
constexpr UINT ID_CHECK_CONSISTENCY = 33005;
constexpr UINT ID_BOX_PROPERTIES = 32791;     // Format, Box...
constexpr UINT ID_START_END_BOXES = 33030;
constexpr UINT ID_PROBABILITIES = 33028;
constexpr UINT ID_GRID_SETTINGS = 32849;
// One handler serves the six ids from 32892 to 32897 and receives the id as its argument, so the
// numbers must stay contiguous and in page order.
constexpr UINT ID_OPTIONS_FIRST = 32892, ID_OPTIONS_LAST = 32897;
constexpr UINT ID_GOTO_BOX = 32811, ID_GOTO_PAGE = 32812;
constexpr UINT ID_CLUSTER_LAYOUT = 32790;
// ID_CONNECTIONS lies one below the Box Information range of 32888 to 32891 and has its own
// handler; lowering the first bound by one would make the two overlap.
constexpr UINT ID_CONNECTIONS = 32887, ID_BOX_INFORMATION_FIRST = 32888, ID_BOX_INFORMATION_LAST = 32891;
constexpr UINT ID_ATTACH_FIRST = 33299, ID_ATTACH_LAST = 33303; // Insert, Attachment
constexpr UINT ID_DEFAULT_BOX_SHAPES = 32945, ID_DEFAULT_BOX_PROPERTIES = 32946, ID_DEFAULT_LINE_PROPERTIES = 32947;
constexpr UINT ID_DEFAULT_CLUSTER_LAYOUT = 32948;

} // namespace

int32_t g_diagrammerAtStart = 0;

// The handlers for a range take the command id as a parameter and tell the commands apart by it.
// Commands that need the same condition share one update handler, such as OnUpdateNeedsDocument,
// so a change to that handler affects every entry that names it. ID_SAVE has only an update entry
// in this map.
KV_BEGIN_MESSAGE_MAP(DIAGRAM_APP, App)
    MapCommand(ID_APP_EXIT, &DIAGRAM_APP::OnAppExit),
    MapCommand(ID_FILE_PRINT_SETUP, &DIAGRAM_APP::OnFilePrintSetup),
    MapCommand(ID_PAGE_SETUP, &DIAGRAM_APP::OnPageSetup),
    MapCommand(ID_PAGE_LAYOUT, &DIAGRAM_APP::OnPageLayout),
    MapUpdate(ID_PAGE_LAYOUT, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_FILE_NEW, &DIAGRAM_APP::OnFileNew),
    MapCommand(ID_NEW_BUTTON, &DIAGRAM_APP::OnFileNew),
    MapCommand(ID_NEW_TEMPLATE, &DIAGRAM_APP::OnNewTemplate),
    MapCommand(ID_WELCOME, &DIAGRAM_APP::OnWelcome),
    MapCommand(ID_APP_ABOUT, &DIAGRAM_APP::OnAppAbout),
    MapCommand(ID_FILE_OPEN, &DIAGRAM_APP::OnFileOpen),
    MapUpdate(ID_SAVE, &DIAGRAM_APP::OnUpdateSave),
    MapCommand(ID_CLOSE_ALL, &DIAGRAM_APP::OnCloseAll),
    MapCommand(ID_DIAGRAM_PROPERTIES, &DIAGRAM_APP::OnDiagramProperties),
    MapUpdate(ID_DIAGRAM_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_LINE_PROPERTIES, &DIAGRAM_APP::OnLineProperties),
    MapUpdate(ID_LINE_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_INSERT_DEPLOY_TABLE, &DIAGRAM_APP::OnInsertDeployTable),
    MapUpdate(ID_INSERT_DEPLOY_TABLE, &DIAGRAM_APP::OnUpdateInsertDeployTable),
    MapCommand(ID_DEPLOY_TABLE_PROPERTIES, &DIAGRAM_APP::OnDeployTableProperties),
    MapUpdate(ID_DEPLOY_TABLE_PROPERTIES, &DIAGRAM_APP::OnUpdateDeployTableProperties),
    MapCommand(ID_DEPLOY_LANE_PROPERTIES, &DIAGRAM_APP::OnDeployLaneProperties),
    MapUpdate(ID_DEPLOY_LANE_PROPERTIES, &DIAGRAM_APP::OnUpdateDeployLaneProperties),
    MapCommand(ID_DRAWING_BOX_PROPERTIES, &DIAGRAM_APP::OnDrawingBoxProperties),
    MapUpdate(ID_DRAWING_BOX_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_HELP_TOPICS, &DIAGRAM_APP::OnHelpTopics),
    MapCommand(ID_QUICK_START, &DIAGRAM_APP::OnQuickStart),
    MapCommand(ID_TITLE_PROPERTIES, &DIAGRAM_APP::OnTitleProperties),
    MapUpdate(ID_TITLE_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_DRAWING_TEXT_PROPERTIES, &DIAGRAM_APP::OnDrawingTextProperties),
    MapUpdate(ID_DRAWING_TEXT_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_DRAWING_LINE_PROPERTIES, &DIAGRAM_APP::OnDrawingLineProperties),
    MapUpdate(ID_DRAWING_LINE_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_FIND, &DIAGRAM_APP::OnFind),
    MapUpdate(ID_FIND, &DIAGRAM_APP::OnUpdateFind),
    MapCommand(ID_REPLACE, &DIAGRAM_APP::OnReplace),
    MapUpdate(ID_REPLACE, &DIAGRAM_APP::OnUpdateFind),
    MapCommand(ID_PASTE_FUNCTION, &DIAGRAM_APP::OnPasteFunction),
    MapUpdate(ID_PASTE_FUNCTION, &DIAGRAM_APP::OnUpdatePasteFunction),
    MapCommand(ID_IMPORT_DATA, &DIAGRAM_APP::OnImportData),
    MapUpdate(ID_IMPORT_DATA, &DIAGRAM_APP::OnUpdateImportData),
    MapCommandRange(ID_PRINT_WORKBOOK, ID_PRINT_NOTES, &DIAGRAM_APP::OnPrintWorkbook),
    MapUpdate(ID_PRINT_WORKBOOK, &DIAGRAM_APP::OnUpdatePrintWorkbook),
    MapUpdate(ID_PRINT_NOTES, &DIAGRAM_APP::OnUpdatePrintWorkbook),
    MapCommand(ID_SPELLING, &DIAGRAM_APP::OnSpelling),
    MapUpdate(ID_SPELLING, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommand(ID_CHECK_CONSISTENCY, &DIAGRAM_APP::OnCheckConsistency),
    MapUpdate(ID_CHECK_CONSISTENCY, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommand(ID_WALK_NAVIGATOR, &DIAGRAM_APP::OnWalkNavigator),
    MapUpdate(ID_WALK_NAVIGATOR, &DIAGRAM_APP::OnUpdateWalkNavigator),
    MapCommand(ID_DIAGRAMMER, &DIAGRAM_APP::OnDiagrammer),
    MapUpdate(ID_DIAGRAMMER, &DIAGRAM_APP::OnUpdateDiagrammer),
    MapCommand(ID_BOX_PROPERTIES, &DIAGRAM_APP::OnBoxProperties),
    MapUpdate(ID_BOX_PROPERTIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_START_END_BOXES, &DIAGRAM_APP::OnStartEndBoxes),
    MapUpdate(ID_START_END_BOXES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_PROBABILITIES, &DIAGRAM_APP::OnProbabilities),
    MapUpdate(ID_PROBABILITIES, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_GRID_SETTINGS, &DIAGRAM_APP::OnGridSettings),
    MapUpdate(ID_GRID_SETTINGS, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommandRange(ID_OPTIONS_FIRST, ID_OPTIONS_LAST, &DIAGRAM_APP::OnOptions),
    MapCommand(ID_GOTO_BOX, &DIAGRAM_APP::OnGotoBox),
    MapUpdate(ID_GOTO_BOX, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_GOTO_PAGE, &DIAGRAM_APP::OnGotoPage),
    MapUpdate(ID_GOTO_PAGE, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_CLUSTER_LAYOUT, &DIAGRAM_APP::OnClusterLayout),
    MapUpdate(ID_CLUSTER_LAYOUT, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_DEFAULT_BOX_SHAPES, &DIAGRAM_APP::OnDefaultBoxShapes),
    MapUpdate(ID_DEFAULT_BOX_SHAPES, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommand(ID_DEFAULT_BOX_PROPERTIES, &DIAGRAM_APP::OnDefaultBoxProperties),
    MapUpdate(ID_DEFAULT_BOX_PROPERTIES, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommand(ID_DEFAULT_LINE_PROPERTIES, &DIAGRAM_APP::OnDefaultLineProperties),
    MapUpdate(ID_DEFAULT_LINE_PROPERTIES, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommand(ID_DEFAULT_CLUSTER_LAYOUT, &DIAGRAM_APP::OnDefaultClusterLayout),
    MapUpdate(ID_DEFAULT_CLUSTER_LAYOUT, &DIAGRAM_APP::OnUpdateDiagramMode),
    MapCommandRange(ID_BOX_INFORMATION_FIRST, ID_BOX_INFORMATION_LAST, &DIAGRAM_APP::OnBoxInformation),
    MapUpdateRange(ID_BOX_INFORMATION_FIRST, ID_BOX_INFORMATION_LAST, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommand(ID_CONNECTIONS, &DIAGRAM_APP::OnConnections),
    MapUpdate(ID_CONNECTIONS, &DIAGRAM_APP::OnUpdateNeedsDocument),
    MapCommandRange(ID_ATTACH_FIRST, ID_ATTACH_LAST, &DIAGRAM_APP::OnInsertAttachment),
    MapUpdateRange(ID_ATTACH_FIRST, ID_ATTACH_LAST, &DIAGRAM_APP::OnUpdateNeedsDocument),
KV_END_MESSAGE_MAP()

DIAGRAM_APP::DIAGRAM_APP()
{
    LoadResourceString(IDS_APP_TITLE, appName);
    InstallLayoutEngine();
    // Members are constructed before this body runs, so the objects made current here are
    // complete. The tool window list registered in this group is the one the shower callback below
    // looks up.
    settings.MakeCurrent();
    pageSetup.MakeCurrent();
    dialogPositions.MakeCurrent();
    toolWindows.MakeCurrent();
    // This and the three calls after it hand out pointers to members of this object, so they must
    // be withdrawn before the members are destroyed.
    FIND_HIT_DISPLAY::Install(&hitDisplay);
    AnalysisWindows::SetCurrent(&analysisDialogs);
    PathWindows::SetCurrent(&pathDialogs);
    HtmlExportWindows::SetCurrent(&htmlDialogs);
    DATA_FIELD_EDITING::Install(true);
    // The list is looked up when the callback runs and is not captured, so a call made while no
    // list is current does nothing.
    DOC_AUTOMATION::SetToolWindowShower([](int command) {
        if (const TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
            list->ShowAll(command);
    });
    TERMINATION_COND_DLG::Install(true);
    MANAGE_QUERIES_DLG::Install(true);
    DATA_TEMPLATE_DLG::Install(true);
    // The callback captures this object, and settings is one of its members, so the callback goes
    // when the object goes.
    settings.closeSplash = [this] { CloseSplash(); };
    // A message box or dialog must not open hidden under the splash.
    SetModalOpeningHook([this] { CloseSplash(); });
    // The settings receive functions to call, which lets them open these dialogs through a hook.
    APP_SETTINGS::SetPreferencesEditor(RunPreferencesDialog);
    APP_SETTINGS::SetDirectoryChooser(ChangeDirectory);
    SetAttachmentErrorDisplay(ShowShellError);
    // The addresses are passed, not the values, so a template chosen later by NewFromTemplate or
    // UseDefaultTemplate needs no second binding.
    VANTO_DOC::BindPendingTemplate(&pendingTemplate, &pendingPath);
    // The document's optional warnings ask with the warning dialog, OK and Cancel.
    SetWarningPrompt([this](const std::string &text, int32_t &dontShow) {
        // The parent window is asked for at each prompt, so the warning belongs to the in-place
        // frame while one is active and to the main frame otherwise.
        WARNING_DLG dialog(GetMainWnd());
        // The address of the caller's variable goes to the dialog, so the user's choice not to be
        // asked again can come back through it.
        dialog.Setup(text, &dontShow, 0);
        return int(dialog.DoModal());
    });
}

// The hooks are cleared in the body because the members they refer to are destroyed only after it
// ends. Services that several objects could install are first compared with this object's own.
DIAGRAM_APP::~DIAGRAM_APP()
{
    // Clears the slot only if it still holds this object's display; one installed by someone else
    // since then stays in place.
    if (FIND_HIT_DISPLAY::Installed() == &hitDisplay)
        FIND_HIT_DISPLAY::Install(nullptr);
    VANTO_DOC::BindPendingTemplate(nullptr, nullptr);
    SetWarningPrompt(nullptr);
    APP_SETTINGS::SetPreferencesEditor(nullptr);
    APP_SETTINGS::SetDirectoryChooser(nullptr);
    if (AnalysisWindows::Current() == &analysisDialogs)
        AnalysisWindows::SetCurrent(nullptr);
    if (PathWindows::Current() == &pathDialogs)
        PathWindows::SetCurrent(nullptr);
    // Current returns a reference here, not a pointer as for the two window sets above, so its
    // address is compared.
    if (&HtmlExportWindows::Current() == &htmlDialogs)
        HtmlExportWindows::SetCurrent(nullptr);
    DATA_FIELD_EDITING::Install(false);
    DOC_AUTOMATION::SetToolWindowShower(nullptr);
    TERMINATION_COND_DLG::Install(false);
    MANAGE_QUERIES_DLG::Install(false);
    DATA_TEMPLATE_DLG::Install(false);
    FreeProgramShapes();
    programFolder.clear();
    // Both saves are skipped after a start that broke off, so values it never finished loading do
    // not replace the stored ones.
    if (startCompleted) {
        dialogPositions.Save();
        settings.Save();
    }
    // Released here while all other members still exist. Left to member destruction, it would go
    // after the splash, the tool window list and the HTML dialogs, which are declared later.
    htmlOutput.reset();
    // The hook captures this object, so it is emptied before the object goes; the splash is then
    // closed directly.
    SetModalOpeningHook({});
    CloseSplash();
}

DIAGRAM_APP *GetDiagramApp()
{
    // Gives null both when there is no application object and when the running one is of another
    // class.
    return dynamic_cast<DIAGRAM_APP *>(GetApp());
}

BOOL DIAGRAM_APP::OnIdle(LONG count)
{
    // The framework's idle work is an argument, so it has run before the splash is looked at. Its
    // result passes through the splash object, which supplies the answer returned here.
    return splash.OnAppIdle(App::OnIdle(count), GetMainWnd(), SPLASH_MS);
}

int DIAGRAM_APP::ExitInstance()
{
    AutomationBus::Stop();
    // The callback set by ServeShellOpen captures this object and opens documents, so serving ends
    // while the object is still whole and before the framework's own exit work.
    ShellOpen::Stop();
    return App::ExitInstance();
}

Window *DIAGRAM_APP::GetMainWnd()
{
    // The result is null while neither window is set; callers that send or post to it test for
    // that.
    return inPlaceFrame ? inPlaceFrame : mainWindow;
}

BOOL DIAGRAM_APP::IsOutOfPlaceServer() const
{
    // An active in-place frame makes the answer FALSE even for an OLE start, and it turns TRUE
    // again once that pointer is null. Only the exact value 1 counts as such a start.
    return startedByOle == 1 && !inPlaceFrame;
}

Document *DIAGRAM_APP::OpenDocumentFile(const char *path)
{
    // A null path becomes an empty name, which has no dot and so ends in the null return below.
    const std::string name = path ? path : "";
    const size_t dot = name.find_last_of('.');
    // Rejects a name without a dot and one that ends in it: "chart." has its dot at 5 and a size
    // of 6, so 5 + 1 equals the size.
    if (dot == std::string::npos || dot + 1 == name.size())
        return nullptr;
    // The dot is kept, and only the last one counts: "plan.v2.kvm" has it at 7, which gives ".kvm"
    // and, after the next step, ".KVM".
    std::string extension = name.substr(dot);
    // The parameter is an unsigned char because toupper is undefined for negative values other
    // than EOF, which bytes above 127 in a path become where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    Document *document = nullptr;
    // The comparisons need the upper-cased form. The base class is named explicitly because an
    // unqualified call would come back to this method and recurse without end.
    if (extension == ".KVM")
        document = App::OpenDocumentFile(path);
    else if (extension == ".KVT")
        document = NewFromTemplate(name);
    else if (extension == ".KVP")
        document = OpenProcessFile(path);
    else if (IsImportExtension(extension))
        document = ImportFile(path);
    // A failed or unknown file skips this step, so the once-only opening of the Diagrammer is left
    // for the next document that does open.
    if (document)
        OpenDiagrammerAtStart();
    return document;
}

void DIAGRAM_APP::ShowSplash()
{
    splash.Open();
}

void DIAGRAM_APP::CloseSplash()
{
    splash.Close();
}

void DIAGRAM_APP::RegisterDocumentTemplate()
{
    // FIXME: the OLE side of the template (in-place resources 6, 5 and 4, the
    // in-place frame and the class id {147AB103-324D-11D0-9B9B-C6119571C62F}
    // with MultiInstanceFlag) comes with the OLE server.
    AddDocTemplate(new MultiDocTemplate(IDR_DIAGRAM, KV_RUNTIME_CLASS(VANTO_DOC), KV_RUNTIME_CLASS(DOC_WINDOW),
                                        KV_RUNTIME_CLASS(DIAGRAM_VIEW)));
}

// A template opened as a file makes a new diagram from it, as File New
// with that template does; the template itself stays as it is.
Document *DIAGRAM_APP::NewFromTemplate(const std::string &path)
{
    // Both tests come before any state changes, so a refusal leaves the Welcome flag and the
    // pending template as they were. The first also guards front below, which is undefined on an
    // empty list.
    if (GetDocTemplates().empty() || !IsReadableSource(path.c_str()))
        return nullptr;
    // With a template already chosen, the next New goes straight to a document without the Welcome
    // dialog.
    showWelcome = 0;
    pendingPath = path;
    pendingTemplate = 1;
    // The null path asks for a new document instead of loading a file; the template is conveyed
    // only by the pending pair set just above.
    return GetDocTemplates().front()->OpenDocumentFile(nullptr);
}

void DIAGRAM_APP::UseDefaultTemplate()
{
    // The folder can be null, in which case the template's bare file name is joined to an empty
    // folder.
    const std::string *folder = settings.GetDirectory(DIR_DIAGRAM_TEMPLATES);
    pendingPath = JoinPath(folder ? *folder : std::string(), LoadResourceString(IDS_BLANK_TEMPLATE));
    // pendingPath can also hold the target of a save, so this flag is what marks it as a template.
    pendingTemplate = 1;
}

void DIAGRAM_APP::OnAppExit()
{
    App::OnAppExit();
}

// Every modified document is offered for saving first; a Cancel keeps them all open.
void DIAGRAM_APP::OnCloseAll()
{
    if (SaveAllModified())
        CloseAllDocuments(FALSE);
}

void DIAGRAM_APP::OnFilePrintSetup()
{
    App::OnFilePrintSetup();
}

// The active document's page layout through the Page Setup dialog: on OK the
// diagram takes the new page size and is rebuilt, and the layout keeps the
// page grid that came of it; a cancelled dialog asks the printer again.
void DIAGRAM_APP::OnPageSetup()
{
    Window *main = GetMainWnd();
    VANTO_DOC *document = nullptr;
    // SendMessage returns only after the window has handled the message, so the address of a local
    // variable may be passed and the pointer is filled in by the next line. It stays null when
    // nothing answers.
    if (main)
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    if (!document)
        return;
    DIAGRAM_MODEL &model = document->model;
    // The dialog works on the model's own layout through this pointer, so nothing has to be copied
    // back after OK. The cancelled branch returns before any repagination or repaint.
    if (!pageSetup.RunDialog(&model.pageLayout)) {
        pageSetup.InitFromDefaultPrinter();
        return;
    }
    model.RepaginateForPageLayout();
    // Must follow the repagination, so that the views draw the rebuilt pages. The null sender
    // means that no view is left out.
    document->UpdateAllViews(nullptr);
}

// The first New shows the Welcome dialog; later ones make a new document
// from the pending template, or from the blank one.
void DIAGRAM_APP::OnFileNew()
{
    if (showWelcome) {
        // Cleared before the dialog is requested, so a New that comes while the request is still
        // queued makes a document and does not ask for the dialog twice.
        showWelcome = 0;
        // The command is posted, so this handler returns before the Welcome dialog opens. Without
        // a main window nothing is posted and this New ends here.
        if (Window *main = GetMainWnd())
            main->PostMessage(WM_COMMAND, ID_WELCOME);
        return;
    }
    // A path already pending is kept; the blank template fills in only when there is none. This
    // has to happen before the framework's New, which creates the document.
    if (pendingPath.empty())
        UseDefaultTemplate();
    App::OnFileNew();
    OpenDiagrammerAtStart();
}
