// The Automation methods of layout control, files, documents and windows.
#include "doc_automation.h"
#include "html_output.h"
#include "graphics_export_job.h"
#include "kvo_importer.h"
#include "kvo_reader.h"
#include "diagram_command_ids.h"
#include "vanto_doc.h"
#include "wmu_messages.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/outline_list.h"
#include "platform/folders.h"
#include "platform/ui/app.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_styles.h"
#include "settings/preferences.h"
#include <algorithm>
#include <filesystem>

namespace {

constexpr size_t MAX_PATH_LENGTH = 4096;

FrameWnd *MainFrame()
{
    App *app = GetApp();
    return app ? dynamic_cast<FrameWnd *>(app->GetMainWnd()) : nullptr;
}

// The types a method may save under; another extension would only bring
// up a message box that no one may be there to close.
bool IsSavedType(const std::string &path)
{
    const std::string extension = VANTO_DOC::FinalExtension(path);
    return extension == ".KVM" || extension == ".KVT" || extension == ".TXT" || extension == ".WMF" ||
           extension == ".EMF" || !GRAPHICS_EXPORT_JOB::FindExportFilter(path).empty();
}

} // namespace

bool DOC_AUTOMATION::IsUsablePath(const std::string &path, bool mustExist)
{
    if (path.empty() || path.size() > MAX_PATH_LENGTH || path[0] != '/')
        return false;
    if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    std::error_code error;
    const std::filesystem::path file(path);
    if (mustExist)
        return std::filesystem::is_regular_file(file, error);
    return file.has_filename() && !std::filesystem::is_directory(file, error) &&
           std::filesystem::is_directory(file.parent_path(), error);
}

// --- Layout control

void DOC_AUTOMATION::RebuildDiagram()
{
    DIAGRAM_MODEL::SetRebuildOnOff(true);
    SetDrawOnOff(1);
    document.model.Rebuild(0);
    Repaint();
}

void DOC_AUTOMATION::SetRebuildOnOff(int32_t on)
{
    DIAGRAM_MODEL::SetRebuildOnOff(on != 0);
}

void DOC_AUTOMATION::SetDrawOnOff(int32_t on)
{
    if (document.model.canvas)
        document.model.canvas->SetDrawEnabled(on != 0);
}

void DOC_AUTOMATION::SetDiagramCenteringOnOff(int32_t on)
{
    document.diagramCentering = on;
}

void DOC_AUTOMATION::SetPagination(int32_t on)
{
    const uint16_t value = on ? 1 : 0;
    if (document.model.settings.avoidPageBreaks == value)
        return;
    document.model.settings.avoidPageBreaks = value;
    document.SetModified();
    document.model.Rebuild(0);
    Repaint();
}

// Only the preset commands: another id changes nothing and asks nothing.
void DOC_AUTOMATION::ChangeArtist(int32_t command)
{
    if ((command >= int32_t(ID_PRESET_FIRST) && command <= int32_t(ID_PRESET_LAST)) ||
        command == int32_t(ID_NEXT_PRESET))
        document.OnStylePreset(UINT(command));
}

void DOC_AUTOMATION::StartBoxPositionTransfer()
{
    SetDrawOnOff(0);
    savedPositions.clear();
    document.model.Renumber();
    const auto boxes = document.model.Boxes();
    savedPositions.resize(boxes.size(), POINT{INT32_MIN, INT32_MIN});
    transferring = true;
}

void DOC_AUTOMATION::SetBoxPosition(int32_t x, int32_t y)
{
    DIAGRAM_ITEM *current = document.currentObject.Get();
    if (!transferring || !current || current->kind != ITEM_BOX)
        return;
    const int index = static_cast<BOX *>(current)->index;
    if (index >= 0 && size_t(index) < savedPositions.size())
        savedPositions[size_t(index)] = POINT{x, y};
}

// The children of each tree node take the order of their boxes' saved x in
// the outline (the tree is built from it), the diagram is laid out once
// (whatever the rebuild switch), then every box given a position moves
// there. One undo step takes it all back. Drawing stays off until the
// client switches it on or rebuilds.
void DOC_AUTOMATION::EndBoxPositionTransfer()
{
    if (!transferring)
        return;
    DIAGRAM_ITEM *current = document.currentObject.Get();
    std::vector<std::pair<BOX *, POINT>> targets; // by box: the tree's rebuilding may renumber
    const auto boxes = document.model.Boxes();
    for (size_t i = 0; i < boxes.size() && i < savedPositions.size(); ++i)
        if (savedPositions[i].x != INT32_MIN)
            targets.emplace_back(boxes[i], savedPositions[i]);
    if (!targets.empty())
        document.SaveUndoFull();
    OUTLINE_LIST &outline = document.model.outline;
    if (outline.SortChildrenBySavedX(savedPositions)) {
        outline.SyncGotoLines();
        outline.BuildTree();
        outline.needsRebuild = 0;
        if (View *lines = document.FindView(VIEW_KIND_OUTLINE))
            lines->SendMessage(WMU_EDIT_TEXT, 0, 0);
    }
    const bool rebuildOn = DIAGRAM_MODEL::IsRebuildOn();
    DIAGRAM_MODEL::SetRebuildOnOff(true);
    document.model.Rebuild(0);
    DIAGRAM_MODEL::SetRebuildOnOff(rebuildOn);
    for (const auto &[box, to] : targets) {
        const POINT at = box->GetCenter();
        box->OffsetBy(to.x - at.x, to.y - at.y);
    }
    savedPositions.clear();
    transferring = false;
    document.currentObject.Set(0, current);
    document.SetModified();
}

// --- Files and documents

// A path that cannot be opened is refused before anything else, so that the
// document keeps its diagram.
int32_t DOC_AUTOMATION::OpenDoc(const std::string &path)
{
    if (!IsUsablePath(path, true))
        return 0;
    if (!document.OnNewDocument())
        return 0;
    App *app = GetApp();
    if (!app || !app->OpenDocumentFile(path.c_str()))
        return 0;
    Repaint();
    return 1;
}

void DOC_AUTOMATION::NewDoc()
{
    if (App *app = GetApp())
        app->OnFileNew();
}

// Saved later by the active document's window, as a menu's Save As is.
bool DOC_AUTOMATION::FileSaveAs(const std::string &path, int pageFlag)
{
    if (!IsUsablePath(path, false) || !IsSavedType(path))
        return false;
    FrameWnd *main = MainFrame();
    auto *active = main ? dynamic_cast<VANTO_DOC *>(main->GetActiveDocument()) : nullptr;
    if (!active || !active->docWindow)
        return false;
    VANTO_DOC::SetPendingPath(path);
    active->automationSave = 1;
    active->docWindow->PostMessage(WMU_SAVE_TO_PATH, WPARAM(pageFlag));
    return true;
}

// A main document file is written plain, the contents alone.
bool DOC_AUTOMATION::FileSaveAsEx(const std::string &path)
{
    if (!IsUsablePath(path, false) || !IsSavedType(path))
        return false;
    VANTO_DOC::SetPendingPath(path);
    document.automationSave = 1;
    const int32_t compound = document.compoundFile;
    document.compoundFile = 0;
    const BOOL saved = document.SaveByExtension(path.c_str(), 0);
    document.compoundFile = compound;
    return saved != FALSE;
}

bool DOC_AUTOMATION::SaveAsGraphics(const std::string &path, int32_t pageFlag)
{
    return FileSaveAs(path, pageFlag ? 1 : 0);
}

// The document's pictures and pages straight into the folder, with no
// wizard, worksheet pages, attached diagrams or completion dialog; 1 when
// a picture was made and every page written. The folder must exist.
int32_t DOC_AUTOMATION::SaveAsHTML(const std::string &dest, int32_t png, int32_t filePerPage, int32_t thumbnails,
                                   int32_t pageMap, int32_t quality)
{
    HTML_OUTPUT *html = HTML_OUTPUT::Current();
    std::error_code error;
    if (!html || html->Active || pageMap < PAGE_MAP_NONE || pageMap > PAGE_MAP_FIRST_PAGE || quality < 1 ||
        quality > 100 || dest.empty() || !std::filesystem::is_directory(dest, error))
        return 0;
    HTML_OPTIONS &options = html->Options;
    options.Document = &document;
    options.DestinationFolder = dest;
    options.UsePng = png ? 1 : 0;
    options.FilePerPage = filePerPage ? 1 : 0;
    options.Thumbnails = thumbnails ? 1 : 0;
    options.PageMapTemplate = pageMap;
    options.JpegQuality = quality;
    options.CreateImageMap = options.ExportAttachedDiagrams = options.UnderlineAttachedBoxes = 1;
    options.HasWorksheets = 0; // no worksheet pages to link to
    options.ScanAttachments();
    html->SetDocumentTitle(document.ExportFilePath());
    html->Active = 1;
    document.automationSave = 1;
    const BOOL made = document.ExportHtmlPictures(*html, html->Title, options.FilePerPage);
    document.automationSave = 0;
    // The pages' arrows must be beside them.
    const auto &grid = document.model.pageBreaks;
    if (options.FilePerPage && grid.GridPageCount() > 1)
        options.CopyNavigationImages();
    const int32_t saved = made && options.Succeeded ? 1 : 0;
    options.Succeeded = 1;
    html->Reset();
    return saved;
}

// Converts the file and reads it into this document through its window;
// 1 when that reading succeeded, 0 when the conversion or the reading failed.
int32_t DOC_AUTOMATION::Import(const std::string &path)
{
    KVO_IMPORTER importer(path, KVO_READER::DefaultWorkFolder(), GetProgramFolder());
    if (!importer.Succeeded() || !document.docWindow)
        return 0;
    return document.docWindow->SendMessage(WMU_IMPORT_FILE, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0;
}

namespace {

// No one is there to answer a print dialog while a client prints: without a
// printer the job goes into a PDF file beside the document.
class UnattendedPrint {
public:
    UnattendedPrint() : app(GetApp())
    {
        if (app) {
            kept = app->unattendedPrint;
            app->unattendedPrint = TRUE;
        }
    }
    ~UnattendedPrint()
    {
        if (app)
            app->unattendedPrint = kept;
    }
    UnattendedPrint(const UnattendedPrint &) = delete;
    UnattendedPrint &operator=(const UnattendedPrint &) = delete;

private:
    App *app;
    BOOL kept = FALSE;
};

} // namespace

// The outline view prints the outline when the flag is set, and resets it.
int32_t DOC_AUTOMATION::PrintOutline()
{
    View *outline = document.FindView(VIEW_KIND_OUTLINE);
    if (!outline)
        return 0;
    const UnattendedPrint unattended;
    document.outlinePrint = 1;
    outline->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    document.outlinePrint = 0;
    return 1;
}

// No question about boxes too small for their text; fitted to one page, the
// page layout's own settings come back after the job.
int32_t DOC_AUTOMATION::PrintDiagram(int32_t fit)
{
    View *canvas = document.FindView(VIEW_KIND_CANVAS);
    if (!canvas)
        return 0;
    const UnattendedPrint unattended;
    int32_t &showUnfitted = GetProgramPreferences().warnings[WARNING_FLAGS::SHOW_UNFITTED];
    const int32_t keptWarning = showUnfitted;
    showUnfitted = 0;
    PAGE_LAYOUT &layout = document.model.pageLayout;
    PAGE_LAYOUT_SETTINGS kept;
    layout.GetSettings(kept);
    if (fit) {
        PAGE_LAYOUT_SETTINGS fitted = kept;
        fitted.scaling.flags |= 3; // scale to fit, keeping the proportions
        fitted.scaling.pagesAcross = 1;
        fitted.scaling.pagesDown = 1;
        layout.SetSettings(fitted);
    } else {
        document.model.Rebuild(0);
    }
    canvas->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    if (fit)
        layout.SetSettings(kept);
    showUnfitted = keptWarning;
    return 1;
}

void DOC_AUTOMATION::Close()
{
    document.SetModifiedFlag(FALSE);
    if (document.docWindow)
        document.docWindow->PostMessage(WM_CLOSE);
}

// Ends the program without asking to save anything.
void DOC_AUTOMATION::ExitApp()
{
    App *app = GetApp();
    if (!app)
        return;
    for (DocTemplate *docTemplate : app->GetDocTemplates())
        for (Document *open : docTemplate->GetDocuments())
            open->SetModifiedFlag(FALSE);
    if (Window *main = app->GetMainWnd())
        main->PostMessage(WM_CLOSE);
}

// --- Windows

void DOC_AUTOMATION::ShowViews()
{
    App *app = GetApp();
    Window *main = app ? app->GetMainWnd() : nullptr;
    if (!main)
        return;
    if (!main->IsWindowVisible())
        SetVisible(1);
    main->BringWindowToTop();
}

namespace {
void (*toolWindowShower)(int command) = nullptr;
} // namespace

void DOC_AUTOMATION::SetToolWindowShower(void (*shower)(int command))
{
    toolWindowShower = shower;
}

// The main window, the open tool windows and the document window, shown
// in that order and hidden in the reverse one.
void DOC_AUTOMATION::SetVisible(int32_t visible)
{
    if (!document.docWindow)
        return;
    App *app = GetApp();
    Window *main = app ? app->GetMainWnd() : nullptr;
    if (visible) {
        if (main)
            main->ShowWindow(SW_SHOW);
        if (toolWindowShower)
            toolWindowShower(SW_SHOW);
        document.docWindow->ShowWindow(SW_SHOW);
    } else {
        document.docWindow->ShowWindow(SW_HIDE);
        if (toolWindowShower)
            toolWindowShower(SW_HIDE);
        if (main)
            main->ShowWindow(SW_HIDE);
    }
}

void DOC_AUTOMATION::AppSetFocus()
{
    if (FrameWnd *main = MainFrame())
        main->ActivateFrame(SW_SHOW);
}
