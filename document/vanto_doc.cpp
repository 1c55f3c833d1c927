#include "vanto_doc.h"
#include "worksheet_link.h"
#include "document_file.h"
#include "embedded_items.h"
#include "wmu_messages.h"
#include "layout/layout_engine.h"
#include "settings/app_settings.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/diagram_title.h"
#include "platform/archive.h"
#include "platform/code_page.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/compound_file.h"
#include "platform/file_replace.h"
#include "platform/mem_file.h"
#include "platform/ui/app.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/message_box.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/resources.h"
#include "platform/ui/view.h"
#include <algorithm>
#include <unordered_map>
#include <cctype>

KV_IMPLEMENT_DYNCREATE(VANTO_DOC, Document)

int32_t VANTO_DOC::newDiagramLevelRule = 0;

namespace {

constexpr const char *CONTENTS_STREAM = "Contents";
constexpr UINT IDS_DEFAULT_TITLE = 241;
constexpr const char *DEFAULT_TITLE = "Title";
constexpr UINT IDR_ANALYSIS_MENU = 181;

[[maybe_unused]] int g_undoFileCounter = 0; // the number of the last undo file made (none in the viewer)
int32_t *g_useTemplate = nullptr;   // the application's pending-template flag
std::string *g_templatePath = nullptr; // and its path

// Points the document at a storage for one read or write.
class StorageScope {
public:
    StorageScope(CompoundStorage *&slot, CompoundStorage &storage) : bound(slot) { bound = &storage; }
    ~StorageScope() { bound = nullptr; }
    StorageScope(const StorageScope &) = delete;
    StorageScope &operator=(const StorageScope &) = delete;

private:
    CompoundStorage *&bound;
};

std::string DefaultTitleText()
{
    std::string text = LoadResourceString(IDS_DEFAULT_TITLE);
    return text.empty() ? DEFAULT_TITLE : text;
}

} // namespace

// The viewer changes nothing and keeps no undo file.
VANTO_DOC::VANTO_DOC()
{
    model.document = this;
    model.analysisLink = this;
#ifndef KV_VIEWER
    try {
        undoFilePath = CreateNumberedFile(GetTempFolder(), "undo", ".und", g_undoFileCounter);
    } catch (const std::exception &) {
        undoFilePath.clear(); // the document cannot be used; new and open refuse it
    }
#endif
    // Every document is an Automation object while the program serves Automation.
    static int automationCounter = 0;
    if (AutomationBus::IsRunning()) {
        const std::string path = "/Document/" + std::to_string(++automationCounter);
        if (AutomationBus::Register(path, DOC_AUTOMATION::INTERFACE_NAME, &automation))
            automationPath = path;
    }
}

VANTO_DOC::~VANTO_DOC()
{
    // The diagram's items go after the document: they have nobody to tell.
    model.document = nullptr;
    model.analysisLink = nullptr;
    if (!automationPath.empty())
        AutomationBus::Unregister(automationPath);
    if (!undoFilePath.empty()) {
        try {
            File::Remove(undoFilePath);
        } catch (const std::exception &) {
            // Already gone: nothing to clean.
        }
    }
}

void VANTO_DOC::BindPendingTemplate(int32_t *useTemplate, std::string *path)
{
    g_useTemplate = useTemplate;
    g_templatePath = path;
}

BOOL VANTO_DOC::OnNewDocument()
{
    if (LacksUndoFile()) {
        AppMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!MakeNewDiagram()) {
        DeleteContents();
        return FALSE;
    }
    // The document's contents were made just now: the framework's new
    // document would empty them again.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL VANTO_DOC::OnOpenDocument(const char *path)
{
    if (LacksUndoFile()) {
        AppMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
        return FALSE;
    }
    try {
        // A file of no bytes holds no diagram: it is refused like a damaged one.
        if (File(path, File::modeRead).GetLength() == 0)
            throw ArchiveException(ArchiveException::badIndex, path);
        CompoundFile file = CompoundFile::Open(path);
        DeleteContents();
        SetModifiedFlag(TRUE); // while loading
        if (!file.Root().HasStream(CONTENTS_STREAM))
            throw ArchiveException(ArchiveException::badIndex, path);
        MemFile contents = file.Root().OpenStream(CONTENTS_STREAM);
        if (contents.GetLength() == 0) {
            if (!MakeNewDiagram()) { // the refused template was reported
                DeleteContents();
                SetModifiedFlag(FALSE);
                return FALSE;
            }
        } else {
            const StorageScope scope(storage, file.Root());
            Archive ar(contents, Archive::load);
            Serialize(ar);
        }
    } catch (const std::exception &error) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        DeleteContents();
        SetModifiedFlag(FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    RemoveDeadSaveLeftovers(path);
    return TRUE;
}

bool VANTO_DOC::LacksUndoFile() const
{
#ifdef KV_VIEWER
    return false;
#else
    return undoFilePath.empty();
#endif
}

// The viewer has nothing to save and never asks.
BOOL VANTO_DOC::SaveModified()
{
#ifdef KV_VIEWER
    return TRUE;
#else
    CommitTyping();
    return Document::SaveModified();
#endif
}

void VANTO_DOC::CommitTyping()
{
    for (View *view : std::vector<View *>(GetViews()))
        view->SendMessage(WMU_COMMIT_TYPING, 0, 0);
}

// The viewer never writes a file it shows.
BOOL VANTO_DOC::OnSaveDocument(const char *path)
{
#ifdef KV_VIEWER
    (void)path;
    return FALSE;
#else
    try {
        CompoundFile file;
        MemFile contents;
        {
            const StorageScope scope(storage, file.Root());
            Archive ar(contents, Archive::store);
            Serialize(ar);
            ar.Close();
        }
        // A plain file holds the contents alone: the items' own storages
        // have no place in it.
        if (compoundFile) {
            file.Root().SetStream(CONTENTS_STREAM, contents.Detach());
            file.Save(path);
        } else {
            SaveFileSafely(path, contents.Detach());
        }
    } catch (const std::exception &error) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
#endif
}

void VANTO_DOC::DeleteContents()
{
    currentObject.Clear();
    walkState = 0;
    editedPathId = -1;
    selectedPathId = -1;
    model.Empty();
    model.freeObjects2.DeleteAll();
    model.outline.DeleteAll();
    model.fonts.DeleteAll();
    model.queries.DeleteAll();
    model.queries.SetRunningNumber(0);
}

void VANTO_DOC::Serialize(Archive &ar)
{
    if (ar.IsStoring())
        StoreDiagram(ar);
    else
        LoadDiagram(ar);
    model.outline.needsRebuild = 0;
    // The path an Automation import or save left pending is used up.
    if (g_templatePath)
        g_templatePath->clear();
    if (!storage)
        return;
    if (ar.IsStoring())
        WriteEmbeddedItems(ar, *storage, model);
    else
        ReadEmbeddedItems(ar, *storage, model);
}

// A damaged file is refused like one of another version.
void VANTO_DOC::LoadDiagram(Archive &ar)
{
    model.document = this;
    model.Empty();
    model.fonts.DeleteAll();
    model.savingTemplate = 0;
    try {
        ReadDocumentFile(ar, model);
    } catch (const ArchiveException &) {
        model.loadStatus = -1;
    }
    if (model.loadStatus != 0)
        throw ArchiveException(ArchiveException::badIndex, GetPathName());
    int counter = -1;
    model.treeRoot.NumberPreorder(counter);
    model.SyncTreeNodeFlags();
    model.treeRoot.RestoreExpandStates();
    model.treeRoot.SetExpandState(1);
    if (model.canvas)
        RestoreCanvasZoom();
    if (!model.oldPositions.empty())
        ApplyOldPositions();
    model.FreeOldPositions();
    currentObject.Clear();
    currentObject.UpdateCommandFlags();
    // A document read with data queries can refresh them at once.
    model.commandFlags.Set(COMMAND_FLAGS::HAS_QUERIES, model.queries.IsEmpty() ? 0 : 1);
}

// Laid out anew underneath, the boxes are moved back to where the file had
// them, parents before their children, each as a move of its subtree whose
// offset the box records. The boxes must stand where they were before the
// second rebuild: it keeps the top-level boxes where it finds them and
// applies the rest of the offsets. What a parent's move did to its subtree
// is carried down and each box moved once, so that the walk stays linear.
// A stored position beyond the layout's coordinate space goes to its edge.
void VANTO_DOC::ApplyOldPositions()
{
    model.treeRoot.ForgetPositions();
    model.Rebuild(0);
    model.Renumber();
    const int count = int(model.oldPositions.size());
    const int64_t limit = LAYOUT_ENGINE::COORD_LIMIT;
    auto within = [limit](int64_t v) { return std::clamp(v, -limit, limit); };
    auto asInt = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    struct MOVE {
        int64_t cx = 0, cy = 0;
    };
    std::unordered_map<const BOX_NODE *, MOVE> carried; // the moves of the node's ancestors
    for (BOX_NODE *node = model.treeRoot.NextInSubtree(&model.treeRoot); node;
         node = model.treeRoot.NextInSubtree(node)) {
        const auto parent = carried.find(node->parent);
        MOVE moved = parent != carried.end() ? parent->second : MOVE{};
        BOX *box = node->box;
        if (box && box->index >= 0 && box->index < count) {
            const POINT saved = model.oldPositions[size_t(box->index)];
            const int dx = asInt(within(saved.x) - (box->x + moved.cx));
            const int dy = asInt(within(saved.y) - (box->y + moved.cy));
            if (dx || dy) {
                // The offset is kept in the layout's own axes.
                const POINT offset = model.OrientOffset(dx, dy, 0, 0);
                box->SetManualOffset(offset.x, offset.y, 2);
                moved.cx += dx;
                moved.cy += dy;
            }
        }
        if (box)
            box->OffsetBy(asInt(within(box->x + moved.cx) - box->x), asInt(within(box->y + moved.cy) - box->y));
        if (node->firstChild)
            carried[node] = moved;
    }
    model.Rebuild(0);
}

void VANTO_DOC::StoreDiagram(Archive &ar)
{
    model.savingTemplate = 0;
    if (model.canvas)
        model.settings.zoom = uint16_t(model.canvas->GetZoom());
    WriteDiagramFile(ar);
}

// The worksheet turns its box references into box numbers for the write
// and back afterwards, also when the write fails.
void VANTO_DOC::WriteDiagramFile(Archive &ar)
{
    class WriteBracket {
    public:
        WriteBracket(WorksheetLink *link, bool analysis) : sheet(link), inAnalysis(analysis)
        {
            if (sheet)
                sheet->PrepareWrite(inAnalysis);
        }
        ~WriteBracket()
        {
            if (sheet)
                sheet->FinishWrite(inAnalysis);
        }
        WriteBracket(const WriteBracket &) = delete;
        WriteBracket &operator=(const WriteBracket &) = delete;

    private:
        WorksheetLink *sheet;
        bool inAnalysis;
    };
    const WriteBracket bracket(worksheet, analysisMode != 0);
    WriteDocumentFile(ar, model);
}

// The title goes in first so that a template's settings place it. The
// pending template is used up either way.
bool VANTO_DOC::MakeNewDiagram()
{
    model.document = this;
    model.settings.levelRule = newDiagramLevelRule;
    auto *title = new DIAGRAM_TITLE(DefaultTitleText().c_str());
    model.titles.AddTail(title);
    bool made = true;
    if (g_useTemplate && *g_useTemplate)
        made = LoadTemplate();
    else
        ApplyDefaultLook();
    // The template or the default look brought a page measured without the
    // bands on this screen: the page breaks shown are those printing makes.
    if (made && model.pageLayout.GetPrintableSize().cx > 0 && model.pageLayout.GetPrintableSize().cy > 0)
        model.FitPageToBands();
    title->PlaceDefault();
    if (g_useTemplate)
        *g_useTemplate = 0;
    if (g_templatePath)
        g_templatePath->clear();
    return made;
}

void VANTO_DOC::ApplyDefaultLook()
{
    model.fonts.AddDefaultFonts();
    model.ApplyPrinterPageLayout();
}

bool VANTO_DOC::LoadTemplate()
{
    if (templateLoaded)
        return true;
    File file;
    if (!g_templatePath || g_templatePath->empty() || !file.Open(*g_templatePath, File::modeRead)) {
        ApplyDefaultLook();
        return true;
    }
    model.savingTemplate = 0;
    // A damaged or refused template is reported as a document that could not
    // be opened, by its own path.
    try {
        Archive ar(file, Archive::load);
        ReadDocumentFile(ar, model);
        if (model.loadStatus != 0)
            throw ArchiveException(ArchiveException::badIndex, *g_templatePath);
    } catch (const ArchiveException &) {
        const ArchiveException refused(ArchiveException::badIndex, *g_templatePath);
        ReportSaveLoadException(g_templatePath->c_str(), &refused, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    } catch (const std::exception &error) {
        ReportSaveLoadException(g_templatePath->c_str(), &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    int counter = -1;
    model.treeRoot.NumberPreorder(counter);
    model.treeRoot.SetExpandStateDeep(1);
    templateLoaded = 1;
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (settings && UINT(model.codePage) != GetACP() && !settings->defaultCodePageFontName.empty())
        model.fonts.SetFaceNameAll(settings->defaultCodePageFontName.c_str());
    if (model.fonts.IsEmpty())
        model.fonts.AddDefaultFonts();
    return true;
}

void VANTO_DOC::LoadWorkbookOnly(const std::string &path)
{
    File file;
    if (!file.Open(path, File::modeRead))
        return;
    try {
        Archive ar(file, Archive::load);
        ReadWorkbookOnly(ar, model);
    } catch (const std::exception &) {
        // A damaged file gives no workbook.
    }
}

View *VANTO_DOC::FindView(int32_t kind) const
{
    for (View *view : GetViews()) {
        int answer = 0;
        view->SendMessage(WMU_GET_VIEW_KIND, 0, reinterpret_cast<LPARAM>(&answer));
        if (answer == kind)
            return view;
    }
    return nullptr;
}

Menu *VANTO_DOC::GetDefaultMenu()
{
    if (!analysisMode)
        return nullptr;
    if (!analysisMenu.GetSafeHmenu())
        analysisMenu.LoadMenu(IDR_ANALYSIS_MENU);
    return analysisMenu.GetSafeHmenu() ? &analysisMenu : nullptr;
}

HACCEL VANTO_DOC::GetDefaultAccelerator()
{
    return analysisMode ? LoadAccelerators(GetResourceHandle(), IDR_ANALYSIS_MENU) : nullptr;
}

void VANTO_DOC::SetZoom(int percent)
{
    if (!model.canvas)
        return;
    const int zoom = model.canvas->SetZoom(percent);
    if (percent != 1)
        return;
    if (App *app = GetApp())
        if (Window *main = app->GetMainWnd())
            main->PostMessage(WMU_SHOW_ZOOM, WPARAM(zoom));
}

// The window was shown before the file was read: the zoom box learns the
// diagram's own zoom now.
void VANTO_DOC::RestoreCanvasZoom()
{
    model.canvas->RestoreZoom();
    if (App *app = GetApp())
        if (Window *main = app->GetMainWnd())
            main->PostMessage(WMU_SHOW_ZOOM, WPARAM(model.canvas->GetZoom()));
}

void VANTO_DOC::ClearPendingPath()
{
    if (g_templatePath)
        g_templatePath->clear();
}

void VANTO_DOC::SetPendingPath(const std::string &path)
{
    if (g_templatePath)
        *g_templatePath = path;
}

// FIXME: an embedded document also tells its container, once the OLE
// server item exists.
void VANTO_DOC::SetModified()
{
    SetModifiedFlag(TRUE);
}

void VANTO_DOC::UpdateExtent()
{
    int width = 0, height = 0;
    model.GetExtent(width, height);
    const SIZE before = model.pageBreaks.extent;
    model.pageBreaks.SetExtent(width, height);
    if (model.pageBreaks.extent != before)
        SetModified();
    if (model.canvas)
        model.canvas->SendMessage(WMU_DIAGRAM_RESIZED, 0, 0);
}
