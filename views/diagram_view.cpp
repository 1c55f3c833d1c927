#include "diagram_view.h"
#include "platform/ui/framework_ids.h"
#include "layer_items.h"
#include "document/wmu_messages.h"
#include "document/diagram_command_ids.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_text_fitter.h"
#include "model/connection_line.h"
#include "model/outline_view_link.h"
#include "model/path_step_index.h"
#include "model/undo_record.h"
#include "multi_edit_view.h"
#include "settings/app_settings.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>

KV_IMPLEMENT_DYNCREATE(DIAGRAM_VIEW, DIAGRAM_BASE_VIEW)

KV_BEGIN_MESSAGE_MAP(DIAGRAM_VIEW, DIAGRAM_BASE_VIEW)
    MapWm<WM_SIZE>(&DIAGRAM_VIEW::OnSize),
    MapWm<WM_SETFOCUS>(&DIAGRAM_VIEW::OnSetFocus),
    MapWm<WM_DESTROY>(&DIAGRAM_VIEW::OnDestroy),
    MapMessage(WMU_UPDATE_ALL_VIEWS, &DIAGRAM_VIEW::OnUpdateAllViews),
    MapMessage(WMU_GET_VIEW_KIND, &DIAGRAM_VIEW::OnGetViewKind),
    MapMessage(WMU_DIAGRAM_RESIZED, &DIAGRAM_VIEW::OnDiagramResized),
    MapMessage(WMU_OUTLINE_CHANGED, &DIAGRAM_VIEW::OnOutlineChanged),
    MapMessage(WMU_COMMIT_TYPING, &DIAGRAM_VIEW::OnCommitTyping),
    MapMessage(WMU_HIT_TEST, &DIAGRAM_VIEW::OnHitTest),
    MapMessage(WMU_SHOW_CURRENT_ITEM, &DIAGRAM_VIEW::OnShowCurrentItem),
    MapWm<WM_SETCURSOR>(&DIAGRAM_VIEW::OnSetCursor),
    MapCommandRange(32901, 32907, &DIAGRAM_VIEW::OnLaunchAttachment),
    MapUpdateRange(32901, 32907, &DIAGRAM_VIEW::OnUpdateLaunchAttachment),
    MapCommand(ID_FILE_PRINT, &DIAGRAM_VIEW::OnFilePrintCommand),
    MapCommand(ID_FILE_PRINT_DIRECT, &DIAGRAM_VIEW::OnFilePrintCommand),
    MapCommand(ID_FILE_PRINT_PREVIEW, &DIAGRAM_VIEW::DoPrintPreview),
#ifdef KV_VIEWER
    // The viewer's canvas selects and launches attachments; it edits nothing.
    // FIXME: a double click activates an embedded item once items can be
    // activated; they are drawn from their stored pictures only.
    MapWm<WM_CONTEXTMENU>(&DIAGRAM_VIEW::OnContextMenuViewer),
    MapWm<WM_LBUTTONDOWN>(&DIAGRAM_VIEW::OnLButtonDownViewer),
#else
    MapWm<WM_CONTEXTMENU>(&DIAGRAM_VIEW::OnContextMenu),
    MapMessage(WMU_ACCEPTS_DROP, &DIAGRAM_VIEW::OnAcceptsDrop),
    MapMessage(WMU_DROP_ITEM, &DIAGRAM_VIEW::OnDropItem),
    MapMessage(WMU_ADD_GOTO_LINE, &DIAGRAM_VIEW::OnAddGotoLine),
    MapWm<WM_LBUTTONDOWN>(&DIAGRAM_VIEW::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&DIAGRAM_VIEW::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&DIAGRAM_VIEW::OnLButtonUp),
    MapWm<WM_LBUTTONDBLCLK>(&DIAGRAM_VIEW::OnLButtonDblClk),
    MapWm<WM_RBUTTONDOWN>(&DIAGRAM_VIEW::OnRButtonDown),
    MapWm<WM_KEYDOWN>(&DIAGRAM_VIEW::OnKeyDown),
    MapCommandRange(TOOL_POINTER, TOOL_POLYGON, &DIAGRAM_VIEW::OnToolCommand),
    MapCommandRange(TOOL_FORWARD, TOOL_BACKWARD, &DIAGRAM_VIEW::OnToolCommand),
    MapCommandRange(TOOL_INSERT_VERTICAL, TOOL_REMOVE_HORIZONTAL, &DIAGRAM_VIEW::OnToolCommand),
    MapCommandRange(TOOL_TABLE_FRONT, TOOL_TABLE_BACK, &DIAGRAM_VIEW::OnToolCommand),
    MapCommandRange(TOOL_ADD_BREAK, TOOL_REMOVE_BREAK, &DIAGRAM_VIEW::OnToolCommand),
    MapCommandRange(TOOL_ALL_FRONT, TOOL_GLUE, &DIAGRAM_VIEW::OnToolCommand),
    MapUpdateRange(TOOL_POINTER, TOOL_POLYGON, &DIAGRAM_VIEW::OnUpdateToolCommand),
    MapUpdateRange(TOOL_FORWARD, TOOL_BACKWARD, &DIAGRAM_VIEW::OnUpdateToolCommand),
    MapUpdateRange(TOOL_INSERT_VERTICAL, TOOL_REMOVE_HORIZONTAL, &DIAGRAM_VIEW::OnUpdateToolCommand),
    MapUpdateRange(TOOL_ADD_BREAK, TOOL_REMOVE_BREAK, &DIAGRAM_VIEW::OnUpdateToolCommand),
    MapUpdateRange(TOOL_TABLE_FRONT, TOOL_TABLE_BACK, &DIAGRAM_VIEW::OnUpdateToolCommand),
    MapUpdateRange(TOOL_ALL_FRONT, TOOL_GLUE, &DIAGRAM_VIEW::OnUpdateToolCommand),
    MapCommandRange(32898, 32899, &DIAGRAM_VIEW::OnEditText),
    MapCommandRange(32976, 32976, &DIAGRAM_VIEW::OnEditText), // a lane label's text
    MapCommandRange(ID_EDIT_TITLE, ID_EDIT_TITLE, &DIAGRAM_VIEW::OnEditText),
    MapCommandRange(32808, 32808, &DIAGRAM_VIEW::OnDelete),
    MapUpdateRange(32808, 32808, &DIAGRAM_VIEW::OnUpdateDelete),
#endif
KV_END_MESSAGE_MAP()

DIAGRAM_VIEW::DIAGRAM_VIEW() = default;

DIAGRAM_VIEW::~DIAGRAM_VIEW() = default;

// The two text editors are made hidden once, and live as long as the canvas.
void DIAGRAM_VIEW::OnInitialUpdate()
{
    DIAGRAM_BASE_VIEW::OnInitialUpdate();
    if (!boxEdit.GetSafeHwnd())
        boxEdit.CreateEditor(BOX_TEXT_EDIT::ID, 0);
    if (!lineEdit.GetSafeHwnd())
        lineEdit.CreateEditor(LINE_TEXT_EDIT::ID, ES_AUTOHSCROLL);
}

// A document update may mean any change of the diagram.
void DIAGRAM_VIEW::OnUpdate(View *sender, LPARAM hint, CmdTarget *hintObject)
{
    picture.MarkAllStale();
    DIAGRAM_BASE_VIEW::OnUpdate(sender, hint, hintObject);
    zoomMapper.Rezoom(false);
}

// The window's paints on the screen go through the picture; printing and
// whatever else draws the diagram draws all of it.
void DIAGRAM_VIEW::OnDraw(DeviceContext *dc)
{
    if (!dc)
        return;
    if (GetDrawTarget() != DRAW_SCREEN || dc->IsPrinting()) {
        DrawDiagram(*dc);
        return;
    }
    // A drag's feedback comes off before the paint and goes on again after
    // it, so that the part painted keeps none of the old feedback.
    const bool feedback = feedbackDC && tracker.feedbackShown;
    if (feedback)
        tracker.DrawFeedback(*feedbackDC);
    PaintFromPicture(*dc);
    if (feedback)
        tracker.DrawFeedback(*feedbackDC);
}

void DIAGRAM_VIEW::DrawDiagram(DeviceContext &dc)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!drawEnabled || !diagram)
        return;
    FitBoxTexts(dc);
    PrepareCanvasDC(dc);
    diagram->Renumber();
    DrawPage(dc, nullptr);
}

// Each pass draws only the items of its own layer, in this order.
void DIAGRAM_VIEW::DrawPage(DeviceContext &dc, const LAYER_ITEMS *near)
{
    DIAGRAM_MODEL &diagram = *GetDiagram();
    const PATH_STEP_INDEX shownSteps(diagram.paths); // a line's step test, for this paint only
    const int target = GetDrawTarget();
    g_drawLayer = 0;
    diagram.TakeHighlightColors();
    PAGE_LAYOUT &layout = diagram.pageLayout;
    layout.DrawBorder(target, dc);
    layout.DrawPageFill(target, dc);
    layout.DrawBackground(target, dc);
    for (int layer = 0; layer < LAYER_ITEMS::LAYERS; ++layer) {
        g_drawLayer = layer;
        diagram.deployTables.DrawLayer(dc);
        diagram.titles.DrawLayer(dc);
        if (near) {
            near->DrawFlowLines(dc, layer);
            near->DrawGotoLines(dc, layer);
            near->DrawMarkFrames(dc, layer);
            near->DrawBoxes(dc, layer);
        } else {
            diagram.flowConnections.DrawLayer(dc);
            diagram.gotoConnections.DrawLayer(dc);
            diagram.DrawMarkFrames(dc);
            diagram.DrawBoxes(dc);
        }
        diagram.freeObjects.DrawLayer(dc);
        diagram.drawingLines.DrawLayer(dc);
        diagram.freeObjects2.DrawLayer(dc);
    }
    g_drawLayer = 0;
    layout.DrawDecorations(target, dc);
}

CANVAS_PICTURE::STATE DIAGRAM_VIEW::PictureState(const DeviceContext &dc) const
{
    const DIAGRAM_MODEL &diagram = *GetDiagram();
    CANVAS_PICTURE::STATE state;
    state.zoom = zoomMapper.zoom;
    state.windowExtent = dc.GetWindowExt();
    state.viewportExtent = dc.GetViewportExt();
    state.columns = diagram.pageBreaks.pagesAcross;
    state.rows = diagram.pageBreaks.pagesDown;
    state.pageWidth = diagram.pageBreaks.pageWidth;
    state.pageHeight = diagram.pageBreaks.pageHeight;
    state.showGrid = diagram.pageLayout.showGrid;
    state.showPageBreaks = diagram.pageLayout.showPageBreaks;
    state.analysisMode = diagram.analysisMode;
    return state;
}

// The parts of the paint the picture holds are copied; the rest is drawn
// with the items near it, clipped to it, and taken into the picture. While
// they draw, the visible rectangle the items test themselves against is
// what they can reach; the paint then records the visible one.
void DIAGRAM_VIEW::PaintFromPicture(DeviceContext &dc)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!drawEnabled || !diagram)
        return;
    FitBoxTexts(dc);
    PrepareCanvasDC(dc);
    diagram->Renumber();
    const POINT scroll = GetDeviceScrollPosition();
    RECT shown{};
    GetClientRect(&shown);
    Region paint;
    paint.CreateRectRgnIndirect(&shown);
    Region clip;
    if (dc.GetClipRgn(&clip) == 1)
        paint.CombineRgn(&paint, &clip, RGN_AND);
    paint.OffsetRgn(scroll.x, scroll.y);
    OffsetRect(&shown, scroll.x, scroll.y);
    Region stale = picture.Prepare(PictureState(dc), shown, paint);
    Region kept;
    kept.CombineRgn(&paint, &stale, RGN_DIFF);
    picture.CopyTo(dc, kept, scroll);
    RECT area{};
    if (stale.GetRgnBox(&area) == NULLREGION)
        return;
    OffsetRect(&area, -scroll.x, -scroll.y);
    dc.DPtoLP(&area);
    const RECT visible = diagram->paintRect;
    if (IntersectRect(&area, &area, &visible)) {
        const int saved = dc.SaveDC();
        stale.OffsetRgn(-scroll.x, -scroll.y);
        dc.SelectClipRgn(&stale);
        const LAYER_ITEMS near(*diagram, area, dc);
        diagram->paintRect = near.Reach();
        DrawPage(dc, &near);
        diagram->paintRect = visible;
        dc.RestoreDC(saved);
        stale.OffsetRgn(scroll.x, scroll.y);
    }
    picture.TakeFrom(dc, stale, scroll);
}

// A box whose text is empty has no lines to keep and is measured again at
// the next paint; that costs no text measuring.
void DIAGRAM_VIEW::FitBoxTexts(DeviceContext &dc)
{
    DIAGRAM_MODEL &diagram = *GetDiagram();
    const uint64_t contextKey = BOX_TEXT_FITTER::ContextKey(dc);
    for (BOX *box : diagram.Boxes())
        if (box->textLines.empty())
            FitBoxText(dc, *box, diagram.fittedTexts, contextKey);
    diagram.fittedTexts.Clear(); // every box that came back has its lines now
    bool selectedUnfitted = false;
    const bool unfitted = diagram.AnyUnfittedBox(selectedUnfitted);
    diagram.commandFlags.Set(COMMAND_FLAGS::UNFITTED_PAINTED, unfitted ? 1 : 0);
    diagram.commandFlags.Set(COMMAND_FLAGS::SELECTED_UNFITTED, selectedUnfitted ? 1 : 0);
}

void DIAGRAM_VIEW::GoToPage(int n)
{
    int columns = 1, rows = 1, width = 0, height = 0;
    GetPageGrid(columns, rows, width, height);
    RECT client{};
    GetClientRect(&client);
    const int pageWidth = zoomMapper.ToDevice(width), pageHeight = zoomMapper.ToDevice(height);
    if (int64_t(pageWidth) * columns <= client.right && int64_t(pageHeight) * rows <= client.bottom)
        return;
    int row = n / columns;
    if (n % columns == 0)
        --row;
    const int column = n - columns * row - 1;
    ScrollToPosition(POINT{pageWidth * column, pageHeight * row});
}

void DIAGRAM_VIEW::SetTextEditActive(int active)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram)
        return;
    diagram->commandFlags.Set(COMMAND_FLAGS::TEXT_EDITING, active);
    if (!active)
        diagram->commandFlags.Set(COMMAND_FLAGS::TEXT_CHANGED, 0);
}

// FIXME: an in-place active OLE item recomputes its rectangles here, once
// embedded items can be activated.
void DIAGRAM_VIEW::OnSize(UINT type, int cx, int cy)
{
    DIAGRAM_BASE_VIEW::OnSize(type, cx, cy);
    zoomMapper.Rezoom(false);
    EndTextEditing();
}

// FIXME: the focus goes to an in-place active OLE item's window, once
// embedded items can be activated.
void DIAGRAM_VIEW::OnSetFocus(Window *)
{
    Default();
}

// The zoom is remembered for the next canvas.
void DIAGRAM_VIEW::OnDestroy()
{
    EndMouseTracking();
    if (APP_SETTINGS *settings = APP_SETTINGS::Current())
        settings->zoomLevel = zoomMapper.zoom;
    DIAGRAM_BASE_VIEW::OnDestroy();
}

LRESULT DIAGRAM_VIEW::OnUpdateAllViews(WPARAM, LPARAM)
{
    if (Document *document = GetDocument())
        document->UpdateAllViews(nullptr);
    return 1;
}

LRESULT DIAGRAM_VIEW::OnGetViewKind(WPARAM, LPARAM lParam)
{
    if (lParam)
        *reinterpret_cast<int *>(lParam) = viewKind;
    return 1;
}

LRESULT DIAGRAM_VIEW::OnDiagramResized(WPARAM, LPARAM)
{
    zoomMapper.Rezoom(false);
    return 1;
}

LRESULT DIAGRAM_VIEW::OnOutlineChanged(WPARAM, LPARAM)
{
    if (DIAGRAM_MODEL *diagram = GetDiagram())
        diagram->Rebuild(0);
    return 1;
}

LRESULT DIAGRAM_VIEW::OnAcceptsDrop(WPARAM, LPARAM)
{
    const VANTO_DOC *document = GetDiagramDocument();
    return document && !document->analysisMode ? 1 : 0;
}

// lParam points to a screen point; the answer is the item there, or 0.
LRESULT DIAGRAM_VIEW::OnHitTest(WPARAM, LPARAM lParam)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!lParam || !diagram)
        return 0;
    POINT pt = *reinterpret_cast<const POINT *>(lParam);
    ScreenToClient(&pt);
    const POINT scroll = GetDeviceScrollPosition();
    pt.x += scroll.x;
    pt.y += scroll.y;
    zoomMapper.PointToCanvas(pt);
    return reinterpret_cast<LRESULT>(diagram->HitTest(pt));
}

// The item under the point becomes current and takes the drop; a Ctrl drop
// (flags 8 alone) goes to the point itself. Only boxes and lines take
// drops: elsewhere there is no target and no point.
LRESULT DIAGRAM_VIEW::OnDropItem(WPARAM wParam, LPARAM lParam)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!lParam || !document || !diagram)
        return 1;
    POINT pt = *reinterpret_cast<const POINT *>(lParam);
    ScreenToClient(&pt);
    const POINT scroll = GetDeviceScrollPosition();
    pt.x += scroll.x;
    pt.y += scroll.y;
    zoomMapper.PointToCanvas(pt);
    DIAGRAM_ITEM *target = wParam == MK_CONTROL ? nullptr : diagram->HitTest(pt);
    if (wParam != MK_CONTROL && !(target && (target->kind == ITEM_BOX || target->kind == ITEM_CONNECTION))) {
        target = nullptr;
        pt = POINT{0, 0};
    }
    if (target && target->selected)
        diagram->DeselectAll();
    document->currentObject.Set(0, target);
    document->DropPaletteItem(wParam, pt.x, pt.y);
    SetFocus();
    return 1;
}

// The outline stands in for the document's current object: its current
// line, when that line stands for a box.
const BOX *DIAGRAM_VIEW::CurrentBox() const
{
    const VANTO_DOC *document = GetDiagramDocument();
    const auto *outline = document ? dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE)) : nullptr;
    const OUTLINE_ITEM *line = outline ? outline->LineOfCommand() : nullptr;
    return line ? line->GetBox() : nullptr;
}

// The client area at the scroll position, as painting records it.
RECT DIAGRAM_VIEW::VisibleCanvasRect() const
{
    RECT visible{};
    GetClientRect(&visible);
    const POINT scroll = GetDeviceScrollPosition();
    OffsetRect(&visible, scroll.x, scroll.y);
    zoomMapper.RectToCanvas(visible);
    return visible;
}

// A goto connection from the current box to the box in lParam, undone as
// one creation; the outline gets its goto and label lines, and the first
// box stays current.
LRESULT DIAGRAM_VIEW::OnAddGotoLine(WPARAM, LPARAM lParam)
{
    VANTO_DOC *document = GetDiagramDocument();
    DIAGRAM_MODEL *diagram = GetDiagram();
    auto *target = reinterpret_cast<DIAGRAM_ITEM *>(lParam);
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    if (!diagram || !target || target->kind != ITEM_BOX || !current || current->kind != ITEM_BOX)
        return 0;
    CONNECTION_LINE *line = diagram->gotoConnections.AddLine(static_cast<BOX *>(current), static_cast<BOX *>(target));
    line->attrs.SetLineType(LINE_RIGHT_ANGLED);
    document->currentObject.Set(0, line);
    diagram->SaveUndo(&diagram->gotoConnections, UNDO_CREATED);
    diagram->outline.AddGotoItems(line);
    if (diagram->outline.view)
        diagram->outline.view->RecalcLines();
    document->currentObject.Set(0, current);
    return 1;
}

// A box the window shows any part of stays where it is; any other comes to
// the middle of the window.
LRESULT DIAGRAM_VIEW::OnShowCurrentItem(WPARAM, LPARAM)
{
    const BOX *box = CurrentBox();
    if (!drawEnabled || !box || !GetSafeHwnd())
        return 0;
    RECT overlap{};
    const RECT boxRect = box->GetRect();
    const RECT visible = VisibleCanvasRect();
    if (IntersectRect(&overlap, &boxRect, &visible))
        return 0;
    POINT centre{box->x, box->y};
    zoomMapper.PointToDevice(centre);
    RECT client{};
    GetClientRect(&client);
    zoomMapper.ScrollTo(centre.x - client.right / 2, centre.y - client.bottom / 2);
    return 1;
}
