/*
 * Shows a document's shape thumbnails and turns mouse, keyboard and menu input into calls on
 * VANTO_DOC, which holds the shapes, the thumbnails, the clipboard and the list of open editors. A
 * press on a thumbnail arms a drag, a later move starts it, and the release drops onto whatever
 * pane lies under the mouse. Panes are recognised by sending WMU_QUERY_PANE_KIND, which this view
 * answers too. After most changes the document is asked to update its views, which also brings the
 * scroll sizes here up to date.
 */
#include "diagram_view.h"
#include "gorva_messages.h"
#include "shape_editor_link.h"
#include "tree_view.h"
#include "vanto_doc.h"
#include "resources/gorva/resource_ids.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/cursors.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_messages.h"
#include <algorithm>
#include <string>

namespace {

// The answer PaneKindAt starts from; a window that ignores the query leaves it in place, so no
// real pane kind may have this value.
constexpr int NO_PANE = 3;

} // namespace

KV_IMPLEMENT_DYNCREATE(DIAGRAM_VIEW, ScrollView)

KV_BEGIN_MESSAGE_MAP(DIAGRAM_VIEW, ScrollView)
    MapMessage(WMU_QUERY_PANE_KIND, &DIAGRAM_VIEW::OnQueryPaneKind),
    MapWm<WM_SIZE>(&DIAGRAM_VIEW::OnSize),
    MapWm<WM_LBUTTONDOWN>(&DIAGRAM_VIEW::OnLButtonDown),
    MapWm<WM_LBUTTONDBLCLK>(&DIAGRAM_VIEW::OnLButtonDblClk),
    MapWm<WM_MOUSEMOVE>(&DIAGRAM_VIEW::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&DIAGRAM_VIEW::OnLButtonUp),
    MapWm<WM_CONTEXTMENU>(&DIAGRAM_VIEW::OnContextMenu),
    MapWm<WM_KEYDOWN>(&DIAGRAM_VIEW::OnKeyDown),
    MapCommand(ID_EDIT_CUT, &DIAGRAM_VIEW::OnEditCut),
    MapCommand(ID_EDIT_COPY, &DIAGRAM_VIEW::OnEditCopy),
    MapCommand(ID_EDIT_PASTE, &DIAGRAM_VIEW::OnEditPaste),
    MapCommand(ID_EDIT_DELETE, &DIAGRAM_VIEW::OnEditDelete),
    MapCommand(ID_EDIT_SELECT_ALL, &DIAGRAM_VIEW::OnEditSelectAll),
    MapCommandRange(ID_INSERT_SQUARE_SHAPE, ID_INSERT_RECT_SHAPE, &DIAGRAM_VIEW::OnInsertShape),
    MapCommand(ID_EDIT_SHAPE, &DIAGRAM_VIEW::OnEditShape),
    MapCommand(ID_FILE_PRINT, &View::OnFilePrint),
    MapCommand(ID_FILE_PRINT_DIRECT, &View::OnFilePrint),
    MapCommand(ID_FILE_PRINT_PREVIEW, &View::OnFilePrintPreview),
    MapUpdate(ID_EDIT_CUT, &DIAGRAM_VIEW::OnUpdateHasCurrent),
    MapUpdate(ID_EDIT_COPY, &DIAGRAM_VIEW::OnUpdateHasCurrent),
    MapUpdate(ID_EDIT_DELETE, &DIAGRAM_VIEW::OnUpdateHasCurrent),
    MapUpdate(ID_EDIT_SHAPE, &DIAGRAM_VIEW::OnUpdateHasCurrent),
    MapUpdate(ID_EDIT_PASTE, &DIAGRAM_VIEW::OnUpdatePaste),
    MapUpdate(ID_EDIT_SELECT_ALL, &DIAGRAM_VIEW::OnUpdateSelectAll),
KV_END_MESSAGE_MAP()

VANTO_DOC *DIAGRAM_VIEW::GetVantoDoc() const
{
    // Gives null when no document is attached or it is of another class, which is why callers test
    // the result.
    return dynamic_cast<VANTO_DOC *>(GetDocument());
}

LRESULT DIAGRAM_VIEW::OnQueryPaneKind(WPARAM, LPARAM lParam)
{
    if (lParam)
        *reinterpret_cast<int *>(lParam) = PANE_KIND_PALETTE_VIEW;
    return 1;
}

void DIAGRAM_VIEW::OnDraw(DeviceContext *dc)
{
    VANTO_DOC *doc = GetVantoDoc();
    if (drawing && doc)
        doc->thumbnails.DrawAll(*dc, doc->library.shapes);
}

void DIAGRAM_VIEW::UpdateScrollSizes()
{
    VANTO_DOC *doc = GetVantoDoc();
    RECT client{};
    GetClientRect(&client);
    // An empty client area, as in a minimised window, would give a zero page size for scrolling,
    // so the old sizes are kept.
    if (!doc || client.right <= 0 || client.bottom <= 0)
        return;
    // MM_TEXT makes one logical unit one pixel, so the scroll position can be added directly to
    // mouse coordinates in ViewPoint.
    SetScrollSizes(MM_TEXT, doc->ScrollSize(), SIZE{client.right, client.bottom});
}

void DIAGRAM_VIEW::OnUpdate(View *sender, LPARAM hint, CmdTarget *hintObject)
{
    // The document's extent may have changed, so the scroll range is renewed before the base class
    // handles the update.
    UpdateScrollSizes();
    ScrollView::OnUpdate(sender, hint, hintObject);
}

void DIAGRAM_VIEW::OnSize(UINT type, int cx, int cy)
{
    ScrollView::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0)
        UpdateScrollSizes();
}

// One page: the thumbnails as the screen shows them.
BOOL DIAGRAM_VIEW::OnPreparePrinting(PrintInfo *info)
{
    info->SetMaxPage(1);
    return DoPreparePrinting(info);
}

namespace {

// The page inside one-inch margins, in the printer's device units (whose
// origin is the corner of the printable area); the printable area when the
// paper is too small for such margins.
RECT MarginBox(const DeviceContext &dc, const RECT &printable)
{
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    const int offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX), offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
    // Physical sizes count from the paper's edge, while drawing starts at the printable corner, so
    // the offset comes off both sides. At 600 dpi with an offset of 100 and a paper width of 5100,
    // the box runs from 500 to 4400, which is 6.5 inches.
    const RECT box{dpiX - offsetX, dpiY - offsetY, dc.GetDeviceCaps(PHYSICALWIDTH) - dpiX - offsetX,
                   dc.GetDeviceCaps(PHYSICALHEIGHT) - dpiY - offsetY};
    return box.right > box.left && box.bottom > box.top ? box : printable;
}

} // namespace

void DIAGRAM_VIEW::OnPrint(DeviceContext *dc, PrintInfo *info)
{
    VANTO_DOC *doc = GetVantoDoc();
    const SIZE extent = doc ? doc->PrintSize() : SIZE{0, 0};
    // Without a document or with nothing to print, the page stays blank; this also keeps the
    // divisions below from dividing by zero.
    if (extent.cx <= 0 || extent.cy <= 0)
        return;
    const RECT box = MarginBox(*dc, info->rectDraw);
    // The smaller ratio fits both directions. An extent of 400 by 300 in a box of 3900 by 5400
    // gives min(9.75, 18), so the output is 3900 by 2925.
    const double scale = std::min(double(box.right - box.left) / extent.cx, double(box.bottom - box.top) / extent.cy);
    // At least one unit each way, since a very long, thin extent could round down to a zero
    // viewport.
    const int width = std::max(1, int(extent.cx * scale)), height = std::max(1, int(extent.cy * scale));
    // The mapping mode has to come first: extents set under MM_TEXT are ignored. Window extents
    // are in thumbnail units and viewport extents in device units, so OnDraw can draw with its
    // screen coordinates unchanged.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(extent.cx, extent.cy);
    dc->SetViewportExt(width, height);
    // Centred across the page, from the top margin down.
    dc->SetViewportOrg(box.left + (box.right - box.left - width) / 2, box.top);
    OnDraw(dc);
}

POINT DIAGRAM_VIEW::ViewPoint(POINT client) const
{
    const POINT scroll = GetScrollPosition();
    return {client.x + scroll.x, client.y + scroll.y};
}

TREE_VIEW *DIAGRAM_VIEW::GetTree() const
{
    VANTO_DOC *doc = GetVantoDoc();
    return doc ? dynamic_cast<TREE_VIEW *>(doc->GetTreePane()) : nullptr;
}

int DIAGRAM_VIEW::ShownPalette() const
{
    TREE_VIEW *tree = GetTree();
    // -1 stands for no tree pane; the cut and delete commands pass this result on to
    // DeleteSelection.
    return tree ? tree->GetSelectedPaletteIndex() : -1;
}

void DIAGRAM_VIEW::OnLButtonDown(UINT flags, POINT point)
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc)
        return;
    // Thumbnails are placed in scrolled view coordinates, so the client point must be converted
    // before the hit test.
    pressPoint = ViewPoint(point);
    pressTime = GetTickCount();
    THUMBNAIL *hit = doc->thumbnails.FindAt(pressPoint);
    // Only a press on a thumbnail can start a drag. A press on empty space still goes to
    // ClickThumbnail, with a null hit.
    armed = hit != nullptr;
    doc->ClickThumbnail(hit, flags);
    doc->UpdateAllViews(nullptr);
}

void DIAGRAM_VIEW::OnLButtonDblClk(UINT flags, POINT point)
{
    VANTO_DOC *doc = GetVantoDoc();
    THUMBNAIL *hit = doc ? doc->thumbnails.FindAt(ViewPoint(point)) : nullptr;
    if (!hit)
        return;
    // The presses of a double click also pass through the selection code, and one with Shift may
    // have taken the thumbnail out again. An already selected one is not clicked twice.
    if (!hit->selected) {
        doc->ClickThumbnail(hit, flags);
        doc->UpdateAllViews(nullptr);
    }
    SHAPE *shape = doc->library.shapes.GetAt(hit->shapeNumber);
    // Only shapes flagged SHAPE_NEW open on a double click; others need the edit command.
    // OnEditShape opens the clipboard's current thumbnail, not hit itself.
    if (shape && (shape->flags & SHAPE_NEW))
        OnEditShape();
}

int DIAGRAM_VIEW::PaneKindAt(POINT screen, Window **pane) const
{
    // Climbs from the innermost window, because the mouse is often over a child, such as the tree
    // control inside its pane. The first window to answer wins.
    for (Window *window = Window::FromHandle(WindowFromPoint(screen)); window; window = window->GetParent()) {
        int kind = NO_PANE;
        window->SendMessage(WMU_QUERY_PANE_KIND, 0, reinterpret_cast<LPARAM>(&kind));
        if (kind != NO_PANE) {
            *pane = window;
            return kind;
        }
        // The frame itself has been asked by now; climbing past it would leave the panes this drag
        // can concern.
        if (dynamic_cast<FrameWnd *>(window))
            break;
    }
    *pane = nullptr;
    return NO_PANE;
}

void DIAGRAM_VIEW::ShowDragCursor(POINT screen)
{
    Window *pane = nullptr;
    const int kind = PaneKindAt(screen, &pane);
    // Stays in force when the mouse is over neither this view nor the tree.
    UINT cursor = IDC_DRAG_NOWHERE;
    bool program = true;
    if (pane == this) {
        cursor = IDC_DRAG_SHAPES;
    } else if (kind == PANE_KIND_TREE) {
        auto *tree = static_cast<TREE_VIEW *>(pane);
        HTREEITEM item = tree->ItemAtScreen(screen);
        // Highlights the item under the mouse as the drop target; a null item removes the
        // highlight.
        tree->GetTreeCtrl().SelectDropTarget(item);
        if (tree->IsPaletteItem(item)) {
            // Ctrl held down, which makes the key state negative, shows the copy cursor. The state
            // is read again at each mouse move.
            cursor = GetKeyState(VK_CONTROL) < 0 ? IDC_DRAG_COPY : IDC_DRAG_SHAPES;
        } else {
            cursor = IDC_NO;
            // IDC_NO belongs to the system, so it must be loaded with a null module instead of the
            // program's resources.
            program = false;
        }
    }
    HCURSOR shape = LoadCursor(program ? GetResourceHandle() : nullptr, cursor);
    // If the chosen cursor cannot be loaded, the arrow is used, as setting a null cursor would
    // hide the pointer.
    SetCursor(shape ? shape : LoadCursor(nullptr, IDC_ARROW));
}

void DIAGRAM_VIEW::OnMouseMove(UINT flags, POINT point)
{
    // Requires the button to be down as well, since armed could outlast a release that this view
    // never received.
    if (!armed || !(flags & MK_LBUTTON))
        return;
    if (!dragging) {
        // Short clicks with a slight movement are not drags: the button must have been held for
        // DRAG_DELAY_MS. The unsigned difference stays right when the tick count wraps: from
        // 0xFFFFFFF0 to 0x60 is 112 ms.
        if (GetTickCount() - pressTime < DRAG_DELAY_MS)
            return;
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        // With the capture, moves and the release still arrive here when the mouse is over the
        // tree or outside the program.
        SetCapture();
        dragging = true;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    ShowDragCursor(screen);
}

void DIAGRAM_VIEW::OnLButtonUp(UINT, POINT point)
{
    // Cleared before the test below, so a plain click also ends the armed state.
    armed = false;
    if (!dragging)
        return;
    // The drag state and capture are ended before Drop, so whatever the drop sets off runs with
    // the mouse already released.
    dragging = false;
    ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    Drop(point);
    if (VANTO_DOC *doc = GetVantoDoc())
        doc->UpdateAllViews(nullptr);
}

// The selected shapes onto a palette of the tree, or (authoring) the
// current shape in front of the shape it was dropped on.
void DIAGRAM_VIEW::Drop(POINT client)
{
    VANTO_DOC *doc = GetVantoDoc();
    POINT screen = client;
    ClientToScreen(&screen);
    Window *pane = nullptr;
    // The pane is looked up afresh at the release point, not remembered from the last move.
    const int kind = PaneKindAt(screen, &pane);
    if (!doc)
        return;
    if (kind == PANE_KIND_TREE) {
        auto *tree = static_cast<TREE_VIEW *>(pane);
        // A drop beside the items moves nothing but must still clear the highlight left by
        // ShowDragCursor.
        if (HTREEITEM item = tree->ItemAtScreen(screen))
            tree->DropThumbnails(item);
        else
            tree->GetTreeCtrl().SelectDropTarget(nullptr);
        return;
    }
    if (pane != this || !VANTO_DOC::authoring)
        return;
    THUMBNAIL *target = doc->thumbnails.FindAt(ViewPoint(client));
    THUMBNAIL *moved = doc->clipboard.current;
    // Dropping a shape on itself or on empty space changes nothing.
    if (target && moved && target != moved) {
        // Renumbers first, because MoveShape is given the two position fields and these must match
        // the present order.
        doc->thumbnails.NumberItems();
        doc->MoveShape(moved->position, target->position);
    }
}

void DIAGRAM_VIEW::OnContextMenu(Window *, POINT screen)
{
    // A menu opened now would interrupt the drag that holds the mouse capture.
    if (dragging)
        return;
    if (FrameWnd *frame = GetParentFrame()) {
        // The menu's commands go to the main window, which routes them to the active view, so this
        // view is made active first.
        frame->ActivateFrame();
        frame->SetActiveView(this);
    }
    Menu menu;
    if (!menu.LoadMenu(IDR_PALETTE_POPUP))
        return;
    if (Menu *popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, GetMainWnd());
}

// Ctrl+M merges a palette file, Ctrl+E and Ctrl+U mark the selected shapes
// editable or not: in authoring mode only.
void DIAGRAM_VIEW::OnKeyDown(UINT key, UINT, UINT)
{
    VANTO_DOC *doc = GetVantoDoc();
    // GetKeyState is negative while a key is down, so 0 or more means Ctrl is up.
    if (!doc || !VANTO_DOC::authoring || GetKeyState(VK_CONTROL) >= 0)
        return;
    if (key == 'M') {
        MergeFile();
    } else if (key == 'E' || key == 'U') {
        doc->MarkSelectionEditable(key == 'E');
        doc->UpdateAllViews(nullptr);
    }
}

void DIAGRAM_VIEW::MergeFile()
{
    FileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName();
    if (VANTO_DOC *doc = GetVantoDoc())
        doc->MergePaletteFile(path.c_str());
}

void DIAGRAM_VIEW::OnEditCut()
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc)
        return;
    // The document counts as modified only when something was really deleted. Unlike OnEditDelete,
    // the clipboard's indexes are not freed here, so they are left for a paste.
    if (doc->DeleteSelection(ShownPalette()))
        doc->SetModifiedFlag();
    doc->UpdateAllViews(nullptr);
}

void DIAGRAM_VIEW::OnEditCopy()
{
    if (VANTO_DOC *doc = GetVantoDoc()) {
        // Drops the indexes of an earlier copy first, so that the clipboard holds only the present
        // selection.
        doc->clipboard.FreeIndexes();
        doc->CopySelection();
    }
}

void DIAGRAM_VIEW::OnEditPaste()
{
    if (VANTO_DOC *doc = GetVantoDoc())
        doc->PasteShapes();
}

void DIAGRAM_VIEW::OnEditDelete()
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc)
        return;
    if (doc->DeleteSelection(ShownPalette()))
        doc->SetModifiedFlag();
    // A plain delete leaves nothing to paste: the indexes are dropped after the deletion, and
    // before the views are updated.
    doc->clipboard.FreeIndexes();
    doc->UpdateAllViews(nullptr);
}

void DIAGRAM_VIEW::OnEditSelectAll()
{
    if (VANTO_DOC *doc = GetVantoDoc()) {
        doc->SelectAllThumbnails();
        doc->UpdateAllViews(nullptr);
    }
}

void DIAGRAM_VIEW::OnInsertShape(UINT id)
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc)
        return;
    // Every id in the mapped range other than the square one asks for the non-square form. The
    // shape opened below is taken from the document's pendingShape, not from the library.
    const int index = doc->NewShape(id == ID_INSERT_SQUARE_SHAPE);
    doc->SetModifiedFlag();
    OpenShapeEditor(index, true);
}

void DIAGRAM_VIEW::OnEditShape()
{
    VANTO_DOC *doc = GetVantoDoc();
    if (doc && doc->clipboard.current)
        OpenShapeEditor(doc->clipboard.current->shapeNumber, false);
}

void DIAGRAM_VIEW::OpenShapeEditor(int index, bool isNew)
{
    VANTO_DOC *doc = GetVantoDoc();
    if (!doc)
        return;
    // One editor per shape: a second request brings the existing frame forward, restoring it if
    // minimised, and makes no new copy.
    if (EDITOR_RECORD *open = doc->FindEditor(index)) {
        if (auto *frame = dynamic_cast<FrameWnd *>(open->frame))
            frame->ActivateFrame(SW_RESTORE);
        return;
    }
    std::unique_ptr<SHAPE> shape;
    if (isNew) {
        // Ownership moves from the document's raw pointer to the unique_ptr. The field is cleared
        // at once, so that the shape has a single owner.
        shape.reset(doc->pendingShape);
        doc->pendingShape = nullptr;
    } else if (SHAPE *source = doc->library.shapes.GetAtOrFirst(index)) {
        // The editor works on its own copy, so the library's shape is not what is being edited
        // directly.
        shape = EditorCopyOf(*source);
    }
    // Reached with null when there was no pending shape or the library gave no source.
    if (!shape)
        return;
    shape->showTextAreas = 1;
    // The shape passes to the editor whether or not a frame comes back. Only a created frame is
    // registered, which lets FindEditor find it next time.
    if (Window *frame = CreateShapeEditor(*doc, index, std::move(shape), isNew))
        doc->AddEditor(frame, index);
}

void DIAGRAM_VIEW::OnUpdateHasCurrent(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetVantoDoc();
    // Cut, copy, delete and edit share this test for a current thumbnail.
    cmdUI->Enable(doc && doc->clipboard.current);
}

void DIAGRAM_VIEW::OnUpdatePaste(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetVantoDoc();
    // Goes by the clipboard's own count, so paste can be available with nothing selected.
    cmdUI->Enable(doc && doc->clipboard.Count() > 0);
}

void DIAGRAM_VIEW::OnUpdateSelectAll(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetVantoDoc();
    cmdUI->Enable(doc && doc->thumbnails.GetCount() > 0);
}
