/*
 * Builds a document's window from two nested splitters and keeps its panes, its document and the
 * main frame in step. OnCreateClient makes the panes and stores the window in the document's
 * docWindow; OnDestroy takes it out again. A mode change arrives as a message after the document
 * has switched, and the window then only swaps the heights of the sheet and outline rows.
 * Activation compares the modes of the two windows involved and tells the main frame when they
 * differ. Imports, saving, zoom and display switches fetch the active document first and do
 * nothing without one.
 */
#include "doc_window.h"
#include "dialogs/preview_file_dialog.h"
#ifndef KV_VIEWER
#include "diagram_app.h"
#endif
#include "decorated_frame.h"
#include "views/diagram_base_view.h"
#include "views/pane_placeholder.h"
#include "document/wmu_messages.h"
#include "document/vanto_doc.h"
#include "views/main_ss_view.h"
#ifndef KV_VIEWER
#include "document/kvo_reader.h"
#include "document/kvp_importer.h"
#endif
#include "views/multi_edit_view.h"
#include "platform/folders.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/view.h"

namespace {

constexpr UINT ID_SAVE = 32994, ID_SAVE_AS = 32858, ID_SAVE_AS_TEMPLATE = 32995, ID_INSERT_PICTURE = 32833;
constexpr UINT ID_ZOOM_IN = 32799, ID_ZOOM_OUT = 32800, ID_ZOOM_FIT = 32801, ID_ZOOM_ACTUAL = 32802;
constexpr UINT ID_SHOW_GRID = 32819, ID_SHOW_PAGE_BREAKS = 32820;

} // namespace

KV_IMPLEMENT_DYNAMIC(CANVAS_SPLITTER, Splitter)

KV_BEGIN_MESSAGE_MAP(CANVAS_SPLITTER, Splitter)
    MapWm<WM_LBUTTONDOWN>(&CANVAS_SPLITTER::OnLButtonDown),
KV_END_MESSAGE_MAP()

void CANVAS_SPLITTER::RecalcLayout()
{
    RECT client{};
    // Until the user sets the split, each layout computes the left column anew before the base
    // class places the panes: a width of 1000 gives it 750. The handle and column tests let this
    // run while the splitter is still being built.
    if (followWidth && GetSafeHwnd() && GetColumnCount() == 2) {
        GetClientRect(&client);
        // Without any width yet, the column keeps its present size instead of being set to 0.
        if (client.right > 0)
            SetColumnInfo(0, client.right * 3 / 4, 0);
    }
    Splitter::RecalcLayout();
}

// A press on the splitter itself is on its bar: the user's split stays.
void CANVAS_SPLITTER::OnLButtonDown(UINT flags, POINT point)
{
    followWidth = false;
    Splitter::OnLButtonDown(flags, point);
}

void CANVAS_SPLITTER::StopTracking(BOOL accept)
{
    // Only an accepted move that was really being tracked ends the automatic split; a cancelled
    // one leaves it on. The state is read before the base call, which ends the tracking.
    if (accept && IsTracking())
        followWidth = false;
    Splitter::StopTracking(accept);
}

KV_IMPLEMENT_DYNCREATE(DOC_WINDOW, MdiChild)

KV_BEGIN_MESSAGE_MAP(DOC_WINDOW, MdiChild)
    MapWm<WM_SHOWWINDOW>(&DOC_WINDOW::OnShowWindow),
    MapWm<WM_MDIACTIVATE>(&DOC_WINDOW::OnMDIActivate),
    MapWm<WM_DESTROY>(&DOC_WINDOW::OnDestroy),
    MapMessage(WMU_IMPORT_FILE, &DOC_WINDOW::OnImportFile),
    MapMessage(WMU_OPEN_PROCESS_FILE, &DOC_WINDOW::OnOpenProcessFile),
    MapMessage(WMU_ANALYSIS_MODE, &DOC_WINDOW::OnAnalysisMode),
    MapCommandRange(ID_ZOOM_IN, ID_ZOOM_ACTUAL, &DOC_WINDOW::OnZoomCommand),
    MapCommand(ID_WINDOW_SPLIT, &DOC_WINDOW::OnWindowSplit),
    MapUpdate(ID_WINDOW_SPLIT, &DOC_WINDOW::OnUpdateWindowSplit),
#ifndef KV_VIEWER
    MapMessage(WMU_SAVE_TO_PATH, &DOC_WINDOW::OnSaveToPath),
    MapMessage(WMU_RUN_SIMULATION, &DOC_WINDOW::OnRunSimulation),
    MapCommand(ID_SAVE, &DOC_WINDOW::OnFileSave),
    MapCommand(ID_SAVE_AS, &DOC_WINDOW::OnFileSaveAs),
    MapCommand(ID_SAVE_AS_TEMPLATE, &DOC_WINDOW::OnSaveAsTemplate),
    MapCommand(ID_INSERT_PICTURE, &DOC_WINDOW::OnInsertPicture),
    MapCommandRange(ID_SHOW_GRID, ID_SHOW_PAGE_BREAKS, &DOC_WINDOW::OnShowSwitch),
    MapUpdateRange(ID_SHOW_GRID, ID_SHOW_PAGE_BREAKS, &DOC_WINDOW::OnUpdateShowSwitch),
#endif
KV_END_MESSAGE_MAP()

const RuntimeClass *DOC_WINDOW::outlineViewClass = KV_RUNTIME_CLASS(MULTI_EDIT_VIEW);
const RuntimeClass *DOC_WINDOW::sheetViewClass = KV_RUNTIME_CLASS(MAIN_SS_VIEW);

namespace {

constexpr UINT PANE_ID_FIRST = 59648;

// The diagram of the active document, as the main frame names it.
DIAGRAM_MODEL *ActiveDiagram()
{
    App *app = GetApp();
    Window *main = app ? app->GetMainWnd() : nullptr;
    if (!main)
        return nullptr;
    VANTO_DOC *document = nullptr;
    // The answer is written through the pointer in lParam. That works because SendMessage returns
    // only after handling, and the pointer stays null if nobody answers.
    main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document ? &document->model : nullptr;
}

// Whether the program runs for an OLE or Automation client or in place; the
// viewer never does.
bool ServingOle()
{
#ifdef KV_VIEWER
    return false;
#else
    // Without an application object the answer is true, so the callers then neither maximise the
    // window nor show its zoom.
    const DIAGRAM_APP *app = GetDiagramApp();
    return !app || app->inPlaceFrame || app->startedByOle;
#endif
}

// Asks the pane by message rather than by its C++ type. The result stays 0 for a null pane and for
// one that does not answer.
int KindOf(Window *pane)
{
    int kind = 0;
    if (pane)
        pane->SendMessage(WMU_GET_VIEW_KIND, 0, reinterpret_cast<LPARAM>(&kind));
    return kind;
}

} // namespace

BOOL DOC_WINDOW::OnCreateClient(CREATESTRUCT *, CreateContext *context)
{
    COMMAND_FLAGS::SetActiveDiagramQuery(&ActiveDiagram);
    MdiFrame *frame = GetMDIFrame();
    // Decided now, while no active child means that no other document window is in use;
    // ActivateFrame reads the flag later, when the window is first shown.
    maximizeOnShow = !ServingOle() && frame && !frame->MDIGetActive();
    RECT client{};
    GetClientRect(&client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (!outerSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, PANE_ID_FIRST))
        return FALSE;
    const RuntimeClass *canvasClass = context ? context->newViewClass : nullptr;
    if (!outerSplitter.CreateView(0, 0, canvasClass, SIZE{w * 3 / 4, h}, context))
        return FALSE;
    // The inner splitter is itself a pane of the outer one: it needs the outer splitter as parent
    // and the id of cell (0, 1), by which the outer finds and sizes it.
    if (!innerSplitter.CreateStatic(&outerSplitter, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                    UINT(outerSplitter.IdFromRowCol(0, 1))))
        return FALSE;
    const RuntimeClass *placeholder = KV_RUNTIME_CLASS(PANE_PLACEHOLDER);
    // The sheet starts with height 0 and the outline with all of it, which is the layout of
    // diagram mode.
    if (!innerSplitter.CreateView(1, 0, outlineViewClass ? outlineViewClass : placeholder, SIZE{w, h}, context) ||
        !innerSplitter.CreateView(0, 0, sheetViewClass ? sheetViewClass : placeholder, SIZE{w, 0}, context))
        return FALSE;
    innerSplitter.SetSplitterGaps(1, 1);
    outerSplitter.RecalcLayout();
    innerSplitter.SetActivePane(1, 0);
    // The document gets a plain pointer to this window, not ownership; OnDestroy must clear it.
    if (VANTO_DOC *document = context ? dynamic_cast<VANTO_DOC *>(context->currentDoc) : nullptr)
        document->docWindow = this;
    return TRUE;
}

BOOL DOC_WINDOW::PreCreateWindow(CREATESTRUCT &cs)
{
    // Only a wholly unspecified size is replaced; a width or height the caller gave passes
    // through.
    if (cs.x == CW_USEDEFAULT && cs.cx == 0 && cs.cy == 0)
        cs.cx = cs.cy = CW_USEDEFAULT;
    return MdiChild::PreCreateWindow(cs);
}

void DOC_WINDOW::ActivateFrame(int command)
{
    // Only the default command is replaced, and only while the window is hidden. An explicit show
    // command, or activating a visible window again, keeps its own state.
    if (command == -1 && maximizeOnShow && !IsWindowVisible())
        command = SW_SHOWMAXIMIZED;
    MdiChild::ActivateFrame(command);
}

VANTO_DOC *DOC_WINDOW::GetDiagramDocument()
{
    return dynamic_cast<VANTO_DOC *>(GetActiveDocument());
}

View *DOC_WINDOW::GetCanvas() const
{
    // Null while the splitter has no window yet, so this can be called before the client is
    // created.
    return dynamic_cast<View *>(outerSplitter.GetSafeHwnd() ? outerSplitter.GetPane(0, 0) : nullptr);
}

Window *DOC_WINDOW::GetSheetPane() const
{
    return innerSplitter.GetSafeHwnd() ? innerSplitter.GetPane(0, 0) : nullptr;
}

Window *DOC_WINDOW::GetOutlinePane() const
{
    return innerSplitter.GetSafeHwnd() ? innerSplitter.GetPane(1, 0) : nullptr;
}

void DOC_WINDOW::OnShowWindow(BOOL, UINT)
{
    Default();
}

int DOC_WINDOW::ModeOf(Window *window)
{
    // The cast turns a null or foreign window into null, so either side of an activation can be
    // passed unchecked.
    auto *child = dynamic_cast<DOC_WINDOW *>(window);
    VANTO_DOC *document = child ? child->GetDiagramDocument() : nullptr;
    return document ? int(document->analysisMode) : -1;
}

void DOC_WINDOW::OnMDIActivate(BOOL activate, Window *activated, Window *deactivated)
{
    MdiChild::OnMDIActivate(activate, activated, deactivated);
    Window *main = ::GetMainWnd();
    if (!main)
        return;
    main->PostMessage(WMU_SELECTION_CHANGED, 1);
    // The flags that depend on the active diagram (it has boxes, lines) are
    // computed for this one.
    if (VANTO_DOC *document = activate ? GetDiagramDocument() : nullptr)
        document->currentObject.UpdateCommandFlags();
    int oldMode = ModeOf(deactivated);
    const int newMode = ModeOf(activated);
    // A window that went away (its handle is gone or its document let go)
    // leaves the mode the frame shows to compare with.
    if (auto *frame = dynamic_cast<DECORATED_FRAME *>(main); frame && oldMode == -1)
        oldMode = frame->analysisShown;
    // Both windows of a switch get this message, but only the activated one reports the mode.
    // Going from an analysis window to a diagram window sends 0 once, and going between two
    // windows of the same mode sends nothing.
    if (activate && oldMode != -1 && newMode != -1 && oldMode != newMode)
        main->SendMessage(WMU_ANALYSIS_MODE, 0, newMode);
    // No window follows this one, so the frame goes back to diagram mode unless it is there
    // already or the mode is unknown.
    if (!activate && !activated && oldMode != -1 && oldMode != 0)
        main->SendMessage(WMU_ANALYSIS_MODE, 0, 0);
    if (activate && !ServingOle())
        if (auto *canvas = dynamic_cast<DIAGRAM_BASE_VIEW *>(GetCanvas()))
            main->SendMessage(WMU_SHOW_ZOOM, WPARAM(canvas->zoomMapper.zoom));
}

void DOC_WINDOW::OnDestroy()
{
    Window *main = ::GetMainWnd();
    MdiFrame *frame = GetMDIFrame();
    // A count of 1 is this window itself, which is still listed while it is being destroyed.
    if (main && frame && frame->GetChildFrames().size() <= 1 && ModeOf(this) > 0)
        main->SendMessage(WMU_ANALYSIS_MODE, 0, 0);
    // Cleared only if it still points here, so that another window's entry in the document
    // survives.
    if (VANTO_DOC *document = GetDiagramDocument(); document && document->docWindow == this)
        document->docWindow = nullptr;
    Default();
}

#ifdef KV_VIEWER
// The viewer converts nothing: an import or a process file is never read.
LRESULT DOC_WINDOW::OnImportFile(WPARAM, LPARAM)
{
    return 0;
}

LRESULT DOC_WINDOW::OnOpenProcessFile(WPARAM, LPARAM)
{
    return 0;
}
#else
// A window whose import failed closes. What was read before the failure
// is dropped without a question only when the document is a new one with
// nothing of the user's in it; otherwise closing asks as it always does.
static void CloseAfterFailedImport(DOC_WINDOW *window, VANTO_DOC *document, bool untouched)
{
    if (untouched)
        document->SetModifiedFlag(FALSE);
    window->SendMessage(WM_CLOSE);
}

static bool IsUntouched(VANTO_DOC *document)
{
    return document->GetPathName().empty() && !document->IsModified();
}

// lParam: the source path whose intermediate files the converter made. A
// reading that fails closes this window; the answer is then 0.
LRESULT DOC_WINDOW::OnImportFile(WPARAM, LPARAM lParam)
{
    VANTO_DOC *document = GetDiagramDocument();
    const char *path = reinterpret_cast<const char *>(lParam);
    if (!document || !path)
        return 0;
    // Asked before the reading starts, because what the import puts into the model could mark the
    // document as modified.
    const bool untouched = IsUntouched(document);
    KVO_READER reader(&document->model, path, KVO_READER::DefaultWorkFolder());
    reader.Read();
    // A state of -1 means the reading failed; the views are updated only after one that succeeded.
    if (reader.state == -1) {
        CloseAfterFailedImport(this, document, untouched);
        return 0;
    }
    document->UpdateAllViews(nullptr);
    return 1;
}

// lParam: the process file. One that cannot be read closes this window
// with a beep.
LRESULT DOC_WINDOW::OnOpenProcessFile(WPARAM, LPARAM lParam)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_APP *app = GetDiagramApp();
    const char *path = reinterpret_cast<const char *>(lParam);
    if (!document || !app || !path)
        return 0;
    const bool untouched = IsUntouched(document);
    KVP_IMPORTER importer(&document->model, path, KVO_READER::DefaultWorkFolder(), app->programFolder,
                          document->worksheet);
    // The flag is tested between construction and Import, so a file already found unreadable never
    // reaches the conversion.
    if (importer.flag == 1) {
        MessageBeep(0);
        CloseAfterFailedImport(this, document, untouched);
        return 0;
    }
    const int result = importer.Import();
    // The views are updated whatever the result, since an import that ends with 0 may have changed
    // the model; the sender gets that result as the answer.
    document->UpdateAllViews(nullptr);
    // The outline view lays out the lines the import made.
    if (View *outline = result ? document->FindView(VIEW_KIND_OUTLINE) : nullptr)
        outline->SendMessage(WMU_EDIT_TEXT, 0, 0);
    return result;
}

LRESULT DOC_WINDOW::OnSaveToPath(WPARAM wParam, LPARAM)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_APP *app = GetDiagramApp();
    if (!document || !app)
        return 1;
    // Text still being typed goes into the document first; otherwise the saved file would lack it.
    document->CommitTyping();
    document->UpdateAllViews(nullptr);
    // A copy, so the pointer handed on stays valid even if pendingPath changes during the save.
    // The answer is 1 in any case and says nothing about success.
    const std::string path = app->pendingPath;
    document->SaveByExtension(path.c_str(), int(wParam));
    return 1;
}
#endif

// lParam: the document's previous mode; it has switched already.
LRESULT DOC_WINDOW::OnAnalysisMode(WPARAM, LPARAM lParam)
{
    VANTO_DOC *document = GetDiagramDocument();
    // A previous mode equal to the present one means that nothing switched, so the panes are left
    // as they are.
    if (!document || document->analysisMode == lParam)
        return 0;
    Window *sheet = GetSheetPane();
    // A placeholder in the sheet's pane has no analysis layout to show, so the rows stay as they
    // are.
    if (KindOf(sheet) != VIEW_KIND_SHEET)
        return 1;
    const bool analysis = document->analysisMode != 0;
    sheet->SendMessage(analysis ? WMU_SHEET_ENTER_ANALYSIS : WMU_SHEET_LEAVE_ANALYSIS);
    // The full-screen height serves as a size large enough for the row on show, so the window's
    // own height need not be worked out; the other row gets 0.
    const int full = GetSystemMetrics(SM_CYFULLSCREEN);
    innerSplitter.SetRowInfo(0, analysis ? full : 0, 0);
    innerSplitter.SetRowInfo(1, analysis ? 0 : full, 0);
    innerSplitter.RecalcLayout();
    // The active view must not stay in a row that now has no height: entering analysis activates
    // the sheet, and leaving it activates the canvas.
    if (analysis)
        innerSplitter.SetActivePane(0, 0);
    else
        outerSplitter.SetActivePane(0, 0);
    return 1;
}

LRESULT DOC_WINDOW::OnRunSimulation(WPARAM, LPARAM)
{
    if (VANTO_DOC *document = GetDiagramDocument())
        document->RunSimulation();
    return 0;
}

void DOC_WINDOW::OnZoomCommand(UINT id)
{
    VANTO_DOC *document = GetDiagramDocument();
    auto *canvas = dynamic_cast<DIAGRAM_BASE_VIEW *>(GetCanvas());
    if (!document || !canvas)
        return;
    // Fit is passed on as the value 1, which the steps below cannot produce since they refuse
    // anything under 10. No zoom figure is posted from here for it.
    if (id == ID_ZOOM_FIT) {
        document->SetZoom(1);
        return;
    }
    const int zoom = canvas->zoomMapper.zoom;
    // A step beyond a limit is refused, not cut to the limit: zooming out from 15 would give 5, so
    // the zoom stays at 15.
    const int next = id == ID_ZOOM_IN ? zoom + 10 : id == ID_ZOOM_OUT ? zoom - 10 : 100;
    if (next < 10 || next > ZOOM_MAPPER::MAX_ZOOM)
        return;
    document->SetZoom(next);
    if (Window *main = ::GetMainWnd())
        main->PostMessage(WMU_SHOW_ZOOM, WPARAM(next));
}

void DOC_WINDOW::OnShowSwitch(UINT id)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return;
    PAGE_LAYOUT &layout = document->model.pageLayout;
    // A reference, so the toggle below writes into the document's own layout. The message map
    // sends only the two switch ids here, so any id but the grid's means page breaks.
    int32_t &shown = id == ID_SHOW_GRID ? layout.showGrid : layout.showPageBreaks;
    shown = !shown;
    if (View *canvas = GetCanvas())
        canvas->Invalidate(TRUE);
}

void DOC_WINDOW::OnUpdateShowSwitch(CmdUI *cmdUI)
{
    VANTO_DOC *document = GetDiagramDocument();
    cmdUI->Enable(document != nullptr);
    // Returns after disabling the command, as there is no layout to read a check mark from.
    if (!document)
        return;
    const PAGE_LAYOUT &layout = document->model.pageLayout;
    cmdUI->SetCheck(cmdUI->id == ID_SHOW_GRID ? layout.showGrid : layout.showPageBreaks);
}

void DOC_WINDOW::OnWindowSplit()
{
    // Makes the same lookup as the update handler below, so the command acts exactly when the menu
    // offers it.
    if (Splitter *splitter = Splitter::KeyboardSplitterOf(GetActiveView()))
        splitter->DoKeyboardSplit();
}

void DOC_WINDOW::OnUpdateWindowSplit(CmdUI *cmdUI)
{
    cmdUI->Enable(Splitter::KeyboardSplitterOf(GetActiveView()) != nullptr);
}
