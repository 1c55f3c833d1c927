/*
 * Carries a pressed palette item to the window it is dropped on through a chain of messages around
 * one shared insert request. OnArmDrag starts the request, mouse moves begin the drag and keep
 * placement and position current, and Release posts the drop to this window, where OnDrop adds
 * count and template before passing it on. The drop target and drop point are members because they
 * must outlast EndDrag, which runs before the posted drop is handled. The spinner's count is kept
 * per tab alongside this.
 */
#include "diagrammer_dlg.h"
#include "cluster_palette_page.h"
#include "dialog_ids.h"
#include "diagrammer_shape_page.h"
#include "document/macro_library.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/cursors.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/input_state.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "settings/preferences.h"

KV_IMPLEMENT_DYNAMIC(DIAGRAMMER_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(DIAGRAMMER_DLG, TAB_DIALOG)
    MapMessage(WMU_PALETTE_DRAG_START, &DIAGRAMMER_DLG::OnArmDrag),
    MapWm<WM_MOUSEMOVE>(&DIAGRAMMER_DLG::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&DIAGRAMMER_DLG::OnLButtonUp),
    MapWm<WM_RBUTTONUP>(&DIAGRAMMER_DLG::OnRButtonUp),
    MapMessage(WMU_DROP_ITEM, &DIAGRAMMER_DLG::OnDrop),
    MapMessage(DIAGRAMMER_SHAPE_PAGE::WMU_FLOW_OR_TREE, &DIAGRAMMER_DLG::OnFlowOrTree),
    MapMessage(WMU_REFRESH_FROM_SELECTION, &DIAGRAMMER_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

namespace {

constexpr int TAB_IMAGE_WIDTH = 19;
constexpr UINT IDS_FIRST_LABEL = 1003; // "# of boxes:", then steps, choices, branches
constexpr UINT CURSOR_DRAG = 102, CURSOR_AT_POINT = 107; // the program's cursor resources
// The drop message's wParam holds one of these or key flags. MK_SHIFT is 4 and MK_CONTROL is 8, so
// 1 and 2 cannot be mistaken for a key combination.
constexpr WPARAM DROP_PLAIN = 1, DROP_RIGHT = 2;
constexpr POINT IMAGE_OFFSET{-12, 16}; // the drag image beside the cursor

// The program's cursor, or the system's look-alike when it has none.
HCURSOR ProgramCursor(UINT id, UINT systemId)
{
    HCURSOR cursor = LoadCursor(GetResourceHandle(), id);
    return cursor ? cursor : LoadCursor(nullptr, systemId);
}

// The request lives in the macro library, not in this window, so each step of the drag writes to
// the same object.
INSERT_REQUEST &Request()
{
    return VANTO_DOC::MacroLibrary().request;
}

// The request's mode for the tab and the pressed item: the partial
// templates (closing, adding choices, children or assistants) by their
// button, whole templates and boxes as flow steps or Tree boxes.
int ModeOf(int tab, int image, int flowOrTree)
{
    // Note the reversal: Tree boxes (flowOrTree 1) are mode 0 and flow steps are mode 1. On the
    // Case tab, image 2 gives 5, image 1 gives 2, and image 0 with flow steps gives 1.
    const int plain = flowOrTree == 1 ? 0 : 1;
    switch (tab) {
    case DIAGRAMMER_DLG::TAB_IF: return image == 2 ? 4 : plain;
    case DIAGRAMMER_DLG::TAB_CASE: return image == 2 ? 5 : image == 1 ? 2 : plain;
    case DIAGRAMMER_DLG::TAB_TREE: return image == 1 ? 3 : image == 2 ? 6 : plain;
    default: return plain;
    }
}

// Null without an application object; the caller must cope with that.
Window *MainWindow()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

} // namespace

DIAGRAMMER_DLG::DIAGRAMMER_DLG()
{
    toolId = TOOL_ID;
    pageCount = TAB_COUNT;
}

void DIAGRAMMER_DLG::DoDataExchange(DataExchange *dx)
{
    TAB_DIALOG::DoDataExchange(dx);
    // The control is attached once: after the first exchange the spinner has a window and this is
    // skipped.
    if (!spinner.GetSafeHwnd() && GetDlgItem(IDC_COUNT))
        ExchangeControl(dx, IDC_COUNT, spinner);
}

// The cast relies on CreatePages putting nothing but the shape page in this slot. Test the result
// for null, as the slot stays empty if creation failed.
DIAGRAMMER_SHAPE_PAGE *DIAGRAMMER_DLG::ShapePage() const
{
    return static_cast<DIAGRAMMER_SHAPE_PAGE *>(GetPage(TAB_SHAPES));
}

void DIAGRAMMER_DLG::CreatePages()
{
    tabImages.Create(IDB_TABS, TAB_IMAGE_WIDTH, 0, GetSysColor(COLOR_WINDOW));
    InsertImageTabs(TAB_COUNT);
    auto shapes = std::make_unique<DIAGRAMMER_SHAPE_PAGE>(this);
    if (shapes->Create(DIAGRAMMER_SHAPE_PAGE::IDD, this))
        pages[TAB_SHAPES] = std::move(shapes);
    // In the order of the tabs from TAB_IF on: TAB_CASE is 2 and takes families[2 - 1]. A new tab
    // needs its entry at the same position.
    const int families[] = {CLUSTER_PALETTE_BAR::FAMILY_IF, CLUSTER_PALETTE_BAR::FAMILY_CASE,
                            CLUSTER_PALETTE_BAR::FAMILY_TREE};
    for (int tab = TAB_IF; tab < TAB_COUNT; ++tab) {
        auto page = std::make_unique<CLUSTER_PALETTE_PAGE>(this, families[tab - TAB_IF]);
        if (page->Create(CLUSTER_PALETTE_PAGE::IDD, this))
            pages[size_t(tab)] = std::move(page);
    }
    spinner.Init();
    // Set only after Init, since SelectPage and OnDrop send messages to the spinner as soon as
    // this is true.
    spinnerReady = true;
    // Posted, so that the refresh runs after this method has returned. The 1 also makes it read
    // the document's insertion mode.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

// The count of the tab left is kept and the new tab's count shown, with
// its label.
void DIAGRAMMER_DLG::SelectPage(int index)
{
    if (index < 0 || index >= TAB_COUNT)
        return;
    if (spinnerReady) {
        // The commit fetches the spinner's value into currentCount, and it is filed under
        // currentPage before the base call switches pages. Going from If with 5 to Case for the
        // first time stores 5 in tabCounts[1] and shows 3.
        spinner.SendMessage(WMU_SPINNER_COMMIT, 0, reinterpret_cast<LPARAM>(&currentCount));
        tabCounts[currentPage] = currentCount;
    }
    TAB_DIALOG::SelectPage(index);
    currentCount = tabCounts[index];
    if (spinnerReady)
        spinner.SendMessage(WMU_SPINNER_SET, WPARAM(currentCount));
    SetDlgItemText(IDC_COUNT_LABEL, LoadResourceString(IDS_FIRST_LABEL + UINT(index)).c_str());
}

// Enabled while a document is active and not in analysis mode.
LRESULT DIAGRAMMER_DLG::OnRefreshFromSelection(WPARAM wParam, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    const BOOL enable = document && !document->analysisMode;
    EnablePages(TAB_COUNT, enable);
    // Disabling a page stops its input but does not grey its controls, so they are set one by one.
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (Dialog *page = GetPage(tab))
            for (Window *control : page->GetChildren())
                control->EnableWindow(enable);
    EnableControls(enable);
    // Only an explicit request takes over the document's mode; an ordinary refresh leaves the
    // choice alone.
    if (wParam) {
        flowOrTree = document ? document->model.settings.insertionMode : 0;
        if (document && ShapePage())
            ShapePage()->SetFlowOrTree(flowOrTree);
    }
    return 0;
}

LRESULT DIAGRAMMER_DLG::OnFlowOrTree(WPARAM wParam, LPARAM)
{
    if (VANTO_DOC *document = GetActiveDocument()) {
        document->model.settings.insertionMode = uint16_t(wParam);
        flowOrTree = int32_t(wParam);
    }
    return 1;
}

// A page's item was pressed: the request is made ready and, with a drag
// image, the window takes the mouse.
LRESULT DIAGRAMMER_DLG::OnArmDrag(WPARAM wParam, LPARAM lParam)
{
    SetFocus();
    INSERT_REQUEST &request = Request();
    // Reset comes before the fields are filled. Count and index are still open here and follow in
    // OnDrop.
    request.Reset();
    request.family = currentPage;
    request.mode = ModeOf(currentPage, int(wParam), flowOrTree);
    // Also cancels a drop that was posted but not yet handled, because OnDrop does nothing without
    // a target.
    dropTarget.window = nullptr;
    dragImages = reinterpret_cast<HIMAGELIST>(lParam);
    dragIndex = dragImages ? int(wParam) : 0;
    if (dragImages) {
        SetCapture();
        armed = 1;
    } else {
        armed = 0;
    }
    // Taken as the left button until the first mouse move of the drag reports the real state.
    leftDown = 1;
    armTime = GetTickCount();
    return 1;
}

void DIAGRAMMER_DLG::OnMouseMove(UINT flags, POINT point)
{
    POINT screen = point;
    ClientToScreen(&screen);
    RECT mainRect{0, 0, 0, 0};
    // The image list functions count from the corner of the locked window, not of the screen. With
    // the mouse at x 500 and the main window at 100, the image goes to 500 - 100 - 12 = 388.
    // Without a main window the rectangle stays zero and screen coordinates are used.
    Window *main = MainWindow();
    if (main)
        main->GetWindowRect(&mainRect);
    if (dragging) {
        ImageList_DragMove(screen.x - mainRect.left + IMAGE_OFFSET.x, screen.y - mainRect.top + IMAGE_OFFSET.y);
        leftDown = (flags & MK_LBUTTON) ? 1 : 0;
        UpdateDragCursor();
    }
    const bool buttonDown = flags & (MK_LBUTTON | MK_RBUTTON);
    // The unsigned difference stays right when the tick count wraps. The delay is tested only on a
    // move, so a button held still shows no image.
    if (buttonDown && armed && !dragging && GetTickCount() - armTime >= ARM_DELAY) {
        ImageList_BeginDrag(dragImages, dragIndex, 0, 0);
        ImageList_DragEnter(main ? main->GetSafeHwnd() : nullptr, screen.x - mainRect.left + IMAGE_OFFSET.x,
                            screen.y - mainRect.top + IMAGE_OFFSET.y);
        dragging = 1;
        leftDown = (flags & MK_LBUTTON) ? 1 : 0;
        UpdateDragCursor();
    }
}

// Shift drops as a sibling; Ctrl over a canvas drops at the point; the
// no-entry cursor shows where the drop would be refused.
void DIAGRAMMER_DLG::UpdateDragCursor()
{
    // Read from the system, because key presses call this too and bring no mouse point.
    POINT at{};
    GetCursorPos(&at);
    Window *under = Window::FromHandle(::WindowFromPoint(at));
    INSERT_REQUEST &request = Request();
    HCURSOR cursor = ProgramCursor(CURSOR_DRAG, IDC_HAND);
    // Starts from plain placement each time, so that letting go of a key takes its effect back. A
    // drag with the right button ignores both keys.
    request.placement = 0;
    if (leftDown) {
        if (shiftDown) {
            cursor = LoadCursor(nullptr, IDC_ARROW);
            request.placement = 1;
        }
        // Stays 0 if the window does not answer the message.
        int32_t kind = 0;
        if (ctrlDown && under)
            under->SendMessage(WMU_GET_VIEW_KIND, 0, reinterpret_cast<LPARAM>(&kind));
        // Tested after Shift, so over a canvas Ctrl wins when both are held.
        if (ctrlDown && kind == VIEW_KIND_CANVAS) {
            cursor = ProgramCursor(CURSOR_AT_POINT, IDC_CROSS);
            request.placement = 3;
        }
    }
    // The position must be in the request before CanDrop judges it.
    request.dropX = at.x;
    request.dropY = at.y;
    DROP_TARGET target;
    target.window = under;
    dropAllowed = target.CanDrop(request) ? 1 : 0;
    if (!dropAllowed)
        cursor = LoadCursor(nullptr, IDC_NO);
    if (cursor != dragCursor) {
        dragCursor = cursor;
        SetCursor(cursor);
    }
}

void DIAGRAMMER_DLG::OnLButtonUp(UINT flags, POINT point)
{
    // Only the key bits are passed on; without them Release substitutes DROP_PLAIN.
    Release(flags & (MK_SHIFT | MK_CONTROL), point);
}

void DIAGRAMMER_DLG::OnRButtonUp(UINT, POINT point)
{
    Release(DROP_RIGHT, point);
}

// An allowed drop is posted to the window itself, which hands it on; the
// drag ends whatever happens.
void DIAGRAMMER_DLG::Release(WPARAM keyFlags, POINT client)
{
    // A click that never became a drag drops nothing. The verdict is the one from the last cursor
    // update.
    if (dragging && dragImages && dropAllowed) {
        dropPoint = client;
        ClientToScreen(&dropPoint);
        INSERT_REQUEST &request = Request();
        request.dropX = dropPoint.x;
        request.dropY = dropPoint.y;
        // Posting lets EndDrag remove the image and the capture before the drop is handled.
        dropTarget.window = Window::FromHandle(::WindowFromPoint(dropPoint));
        if (dropTarget.window)
            PostMessage(WMU_DROP_ITEM, keyFlags ? keyFlags : DROP_PLAIN);
    }
    EndDrag();
}

void DIAGRAMMER_DLG::EndDrag()
{
    if (Dialog *page = GetPage(currentPage))
        page->SendMessage(WMU_PALETTE_DRAG_END);
    if (dragging)
        ImageList_EndDrag();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // The capture is given up only if this window holds it.
    if (GetCapture() == this)
        ReleaseCapture();
    dragging = 0;
    // Only forgotten, not destroyed: the list belongs to the page that sent it.
    dragImages = nullptr;
    armed = 0;
    dragCursor = nullptr;
}

// The count and the page's template go into the request; the target gets
// the drop with the palette's drop point.
LRESULT DIAGRAMMER_DLG::OnDrop(WPARAM wParam, LPARAM)
{
    Window *target = dropTarget.window;
    dropTarget.window = nullptr;
    if (!target || !target->SendMessage(WMU_ACCEPTS_DROP))
        return 1;
    if (spinnerReady)
        spinner.SendMessage(WMU_SPINNER_COMMIT, 0, reinterpret_cast<LPARAM>(&currentCount));
    INSERT_REQUEST &request = Request();
    request.count = spinnerReady ? currentCount : 1;
    // Stays -1 when the page does not answer.
    int32_t index = -1;
    if (Dialog *page = GetPage(currentPage))
        page->SendMessage(WMU_GET_SELECTION, 0, reinterpret_cast<LPARAM>(&index));
    request.index = index;
    target->SetFocus();
    // The message carries the address of a member, since a local would be gone when the target
    // reads it.
    target->PostMessage(WMU_DROP_ITEM, wParam, reinterpret_cast<LPARAM>(&dropPoint));
    return 1;
}

// Esc ends a drag; Shift and Ctrl change what the drop would be. Keys do
// nothing else while dragging.
BOOL DIAGRAMMER_DLG::PreTranslateMessage(MSG *msg)
{
    if (!dragging) {
        // Keeps key states of one drag from reaching the next.
        shiftDown = ctrlDown = 0;
        return TAB_DIALOG::PreTranslateMessage(msg);
    }
    const bool down = msg->message == WM_KEYDOWN;
    const bool up = msg->message == WM_KEYUP;
    if (down && msg->wParam == VK_ESCAPE) {
        EndDrag();
        return TRUE;
    }
    if ((down || up) && (msg->wParam == VK_SHIFT || msg->wParam == VK_CONTROL)) {
        (msg->wParam == VK_SHIFT ? shiftDown : ctrlDown) = down ? 1 : 0;
        // The cursor and placement change at once, without waiting for the mouse to move.
        UpdateDragCursor();
        return TRUE;
    }
    return down ? TRUE : TAB_DIALOG::PreTranslateMessage(msg);
}

void DIAGRAMMER_DLG::OnCancel()
{
    // Ended first, while the page that must release its button can still be reached.
    EndDrag();
    GetProgramPreferences().dataDialogs.diagrammerOpen = 0;
    TAB_DIALOG::OnCancel();
}
