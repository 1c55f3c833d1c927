// The viewer's application object: its life, idle processing, the splash
// window and its own commands. The start-up is in viewer_app_startup.cpp,
// File Open in viewer_file_open.cpp.
#include "viewer_app.h"
#include "app/shell_utils.h"
#include "dialogs/boxinfo_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "layout/layout_engine.h"
#include "model/box.h"
#include "model/program_shapes.h"
#include "views/attachment_launcher.h"
#include "views/attachment_menu.h"
#include "platform/folders.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/dialog.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"

extern const ResourceBlob kvResourceBlob_viewer;
extern const ResourceBlob kvResourceBlob_viewer_engine;

namespace {

constexpr UINT IDS_APP_TITLE = 57344;
constexpr UINT IDD_ABOUT = 100;

VANTO_DOC *ActiveDocumentOf(Window *main)
{
    VANTO_DOC *document = nullptr;
    if (main)
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document;
}

} // namespace

void RegisterViewerResources()
{
    RegisterResourceModule(kvResourceBlob_viewer);
    RegisterResourceModule(kvResourceBlob_viewer_engine);
}

KV_BEGIN_MESSAGE_MAP(VIEWER_APP, App)
    MapCommand(ID_APP_EXIT, &App::OnAppExit),
    MapCommand(ID_FILE_PRINT_SETUP, &App::OnFilePrintSetup),
    MapCommand(VIEWER_APP::ID_PAGE_SETUP, &VIEWER_APP::OnPageSetup),
    MapUpdate(VIEWER_APP::ID_PAGE_SETUP, &VIEWER_APP::OnUpdateNeedsDocument),
    MapCommand(ID_APP_ABOUT, &VIEWER_APP::OnAppAbout),
    MapCommand(ID_FILE_OPEN, &VIEWER_APP::OnFileOpen),
    MapCommand(VIEWER_APP::ID_HELP_TOPICS, &VIEWER_APP::OnHelpTopics),
    MapCommandRange(VIEWER_APP::ID_MAKER_HOME_PAGE, VIEWER_APP::ID_PRODUCT_HOME_PAGE, &VIEWER_APP::OnWebPage),
    MapCommand(VIEWER_APP::ID_CLOSE_ALL, &VIEWER_APP::OnCloseAll),
    MapCommandRange(VIEWER_APP::ID_NOTES, VIEWER_APP::ID_DATA, &VIEWER_APP::OnBoxInformation),
    MapUpdateRange(VIEWER_APP::ID_NOTES, VIEWER_APP::ID_DATA, &VIEWER_APP::OnUpdateNeedsDocument),
    MapCommandRange(ID_LAUNCH_DEFAULT, ID_LAUNCH_MORE, &VIEWER_APP::OnLaunchAttachment),
    MapUpdateRange(ID_LAUNCH_DEFAULT, ID_LAUNCH_MORE, &VIEWER_APP::OnUpdateLaunchAttachment),
KV_END_MESSAGE_MAP()

VIEWER_APP::VIEWER_APP()
{
    RegisterViewerResources();
    LoadResourceString(IDS_APP_TITLE, appName);
    InstallLayoutEngine();
    settings.MakeCurrent();
    pageSetup.MakeCurrent();
    toolWindows.MakeCurrent();
    settings.closeSplash = [this] { CloseSplash(); };
    // A message box or dialog must not open hidden under the splash.
    SetModalOpeningHook([this] { CloseSplash(); });
    SetAttachmentErrorDisplay(ShowShellError);
    VANTO_DOC::BindPendingTemplate(&pendingTemplate, &pendingPath);
    // The preview bar's "Page Layout..." is the viewer's Page Setup.
    PrintPreview::SetPageLayoutCommand(ID_PAGE_SETUP);
}

VIEWER_APP::~VIEWER_APP()
{
    VANTO_DOC::BindPendingTemplate(nullptr, nullptr);
    PrintPreview::SetPageLayoutCommand(0);
    SetAttachmentErrorDisplay(nullptr);
    FreeProgramShapes();
    SetModalOpeningHook({});
    CloseSplash();
}

VIEWER_APP *GetViewerApp()
{
    return dynamic_cast<VIEWER_APP *>(GetApp());
}

BOOL VIEWER_APP::OnIdle(LONG count)
{
    return splash.OnAppIdle(App::OnIdle(count), GetMainWnd(), SPLASH_MS);
}

int VIEWER_APP::ExitInstance()
{
    return App::ExitInstance();
}

Window *VIEWER_APP::GetMainWnd()
{
    return inPlaceFrame ? inPlaceFrame : mainWindow;
}

// The viewer converts nothing: every name but a main document file's (a
// diagram or a template) is refused, so that no empty window stands for a
// file that was not read.
Document *VIEWER_APP::OpenDocumentFile(const char *path)
{
    if (!IsViewerDocument(path ? path : ""))
        return nullptr;
    return App::OpenDocumentFile(path);
}

bool VIEWER_APP::IsViewerDocument(const std::string &path)
{
    const std::string extension = VANTO_DOC::FinalExtension(path);
    return extension == ".KVM" || extension == ".KVT";
}

void VIEWER_APP::ShowSplash()
{
    splash.Open();
}

void VIEWER_APP::CloseSplash()
{
    splash.Close();
}

void VIEWER_APP::OnAppAbout()
{
    Dialog about(IDD_ABOUT, GetMainWnd());
    about.DoModal();
}

void VIEWER_APP::OnHelpTopics()
{
    OpenHelpFile(JoinPath(programFolder, "dorvinview.hlp"));
}

void VIEWER_APP::OnWebPage(UINT id)
{
    const char *address = id == ID_MAKER_HOME_PAGE ? MAKER_HOME_PAGE : PRODUCT_HOME_PAGE;
    const int result = ATTACHMENT_LAUNCHER::Open(address, "", "");
    if (result <= 32)
        ShowShellError(result, address);
}

// Nothing is ever modified here, so nothing is asked.
void VIEWER_APP::OnCloseAll()
{
    CloseAllDocuments(FALSE);
}

// The active document's page layout through the Page Setup dialog, as in
// the main program: on OK the diagram takes the new page size and is paged
// anew in memory (the file is never written); a cancelled dialog asks the
// printer again.
void VIEWER_APP::OnPageSetup()
{
    VANTO_DOC *document = ActiveDocumentOf(GetMainWnd());
    if (!document)
        return;
    DIAGRAM_MODEL &model = document->model;
    if (!pageSetup.RunDialog(&model.pageLayout)) {
        pageSetup.InitFromDefaultPrinter();
        return;
    }
    model.RepaginateForPageLayout();
    document->UpdateAllViews(nullptr);
}

// Opened once; whether new or open already, it then shows the command's page.
void VIEWER_APP::OnBoxInformation(UINT id)
{
    if (!ActiveDocumentOf(GetMainWnd()))
        return;
    const int tab = id == ID_ATTACHMENTS ? BOXINFO_DLG::TAB_ATTACHMENTS
                    : id == ID_DATA      ? BOXINFO_DLG::TAB_DATA
                                         : BOXINFO_DLG::TAB_NOTES;
    Window *window = toolWindows.Find(BOXINFO_DLG::TOOL_ID);
    if (!window) {
        auto *created = new BOXINFO_DLG(tab);
        if (!created->Create(BOXINFO_DLG::IDD, GetMainWnd())) {
            delete created;
            return;
        }
        created->SetOwner(GetMainWnd());
        created->ShowWindow(SW_SHOW);
        toolWindows.Add(created, BOXINFO_DLG::TOOL_ID);
        window = created;
    }
    window->SendMessage(BOXINFO_DLG::WMU_SELECT_TAB, WPARAM(tab));
}

void VIEWER_APP::OnUpdateNeedsDocument(CmdUI *cmdUI)
{
    cmdUI->Enable(ActiveDocumentOf(GetMainWnd()) != nullptr);
}

// File > Launch and the context menu's attachments act on the current box,
// or an outline line's, whichever pane is active.
void VIEWER_APP::OnLaunchAttachment(UINT id)
{
    if (VANTO_DOC *document = ActiveDocumentOf(GetMainWnd()))
        ATTACHMENT_COMMAND(id, document->currentObject.Get(), document);
}

void VIEWER_APP::OnUpdateLaunchAttachment(CmdUI *cmdUI)
{
    VANTO_DOC *document = ActiveDocumentOf(GetMainWnd());
    const BOX *box = document ? document->GetCurrentBox() : nullptr;
    cmdUI->Enable(box && box->GetAttachments() && *box->GetAttachments());
}
