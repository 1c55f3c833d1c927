/*
 * Lists SQL items in a tree, loads a table's fields only on opening, and drags items out with the
 * mouse. InsertSQLItem links both ways: the entry carries the item pointer, and the item keeps the
 * entry's handle, under which its children are later inserted. Opening or dragging a table first
 * goes through EnsureTableColumns, and once that returns false the entry is gone. A drag runs from
 * OnBeginDrag through OnMouseMove to OnLButtonUp under mouse capture, with dragging, draggedItem
 * and hotspot as its state. Outside a drag, cursor tells OnSetCursor what to show.
 */
#include "database_tree_ctrl.h"
#include "odbc_session.h"
#include "platform/ui/cursors.h"
#include "platform/ui/resources.h"
#include "query_messages.h"
#include "sql_field.h"
#include "sql_table.h"

namespace {

constexpr UINT CURSOR_HOVER_ITEM = 150, CURSOR_DRAG_ITEM = 151;
constexpr UINT IDB_SQL_ITEMS = 4132; // two 16-pixel images: a table, a field

// Falls back to a system cursor when the library's resources lack this one, so callers need no
// check of their own.
HCURSOR LibraryCursor(UINT id, UINT fallback)
{
    HCURSOR cursor = LoadCursor(GetResourceHandle(), id);
    return cursor ? cursor : LoadCursor(nullptr, fallback);
}

} // namespace

HCURSOR HoverItemCursor()
{
    static const HCURSOR cursor = LibraryCursor(CURSOR_HOVER_ITEM, IDC_HAND);
    return cursor;
}

HCURSOR DragItemCursor()
{
    static const HCURSOR cursor = LibraryCursor(CURSOR_DRAG_ITEM, IDC_SIZEALL);
    return cursor;
}

BOOL CDatabaseTreeCtrl::CTreeDropHandler::Attach(Window *window)
{
    // A window of another class is refused and leaves the previous attachment as it was.
    if (!dynamic_cast<CDatabaseTreeCtrl *>(window))
        return FALSE;
    tree = window;
    return TRUE;
}

KV_IMPLEMENT_DYNAMIC(CDatabaseTreeCtrl, TreeCtrl)

KV_BEGIN_MESSAGE_MAP(CDatabaseTreeCtrl, TreeCtrl)
    MapReflectNotify(TVN_ITEMEXPANDING, &CDatabaseTreeCtrl::OnItemExpanding),
    MapReflectNotify(TVN_ITEMEXPANDED, &CDatabaseTreeCtrl::OnItemExpanded),
    MapReflectNotify(TVN_BEGINDRAG, &CDatabaseTreeCtrl::OnBeginDrag),
    MapWm<WM_MOUSEMOVE>(&CDatabaseTreeCtrl::OnMouseMove),
    MapWm<WM_LBUTTONDOWN>(&CDatabaseTreeCtrl::OnLButtonDown),
    MapWm<WM_LBUTTONUP>(&CDatabaseTreeCtrl::OnLButtonUp),
    MapWm<WM_LBUTTONDBLCLK>(&CDatabaseTreeCtrl::OnLButtonDblClk),
    MapWm<WM_SETCURSOR>(&CDatabaseTreeCtrl::OnSetCursor),
    MapMessage(WMU_GET_DROP_HANDLER, &CDatabaseTreeCtrl::OnGetDropHandler),
KV_END_MESSAGE_MAP()

CDatabaseTreeCtrl::CDatabaseTreeCtrl() = default;

CDatabaseTreeCtrl::~CDatabaseTreeCtrl()
{
    // A tree destroyed in mid-drag must still end the image list's drag, which is not tied to this
    // window.
    if (dragging)
        ImageList::EndDrag();
}

HIMAGELIST SqlItemImages()
{
    static ImageList images; // kept while the library is loaded
    // Created on first use; a failed creation leaves the handle null, so the next call tries
    // again. White is the transparent colour.
    if (!images.GetSafeHandle())
        images.Create(IDB_SQL_ITEMS, 16, 0, RGB(255, 255, 255));
    return images.GetSafeHandle();
}

void CDatabaseTreeCtrl::InitImages()
{
    SetImageList(SqlItemImages(), TVSIL_NORMAL);
}

HTREEITEM CDatabaseTreeCtrl::InsertSQLItem(CSQLItem *item, CSQLItem *parent)
{
    if (!item || !item->IsVisible())
        return nullptr;
    const bool isTable = item->GetImage() == 0;
    HTREEITEM parentItem = parent ? reinterpret_cast<HTREEITEM>(parent->GetDisplayHandle()) : TVI_ROOT;
    TVINSERTSTRUCT insert;
    insert.hParent = parentItem;
    // Each unsorted field goes in front of the earlier ones, so columns visited as A, B, C stand
    // as C, B, A.
    insert.hInsertAfter = isTable || sortFields ? TVI_SORT : TVI_FIRST;
    const std::string text = item->GetDisplayName();
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = const_cast<char *>(text.c_str());
    insert.item.iImage = insert.item.iSelectedImage = item->GetImage();
    // A table has no child entries yet, so it must claim one to get its expand button.
    insert.item.cChildren = isTable ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(item);
    HTREEITEM inserted = InsertItem(&insert);
    // Fields inserted later find their parent entry through this handle, so a table must be
    // inserted before its fields.
    item->SetDisplay(this, reinterpret_cast<intptr_t>(inserted));
    return inserted;
}

bool CDatabaseTreeCtrl::EnsureTableColumns(HTREEITEM item)
{
    CSQLItem *sqlItem = GetItemSQL(item);
    auto *table = dynamic_cast<CSQLTable *>(sqlItem);
    // Anything but a table has no columns to load and passes as long as the entry still carries an
    // item.
    if (!table)
        return sqlItem != nullptr;
    // Without a session no columns can be loaded, so the entry leaves the tree just as after a
    // failed load.
    if (session && session->EnsureColumns(table))
        return true;
    // The session has deleted the table: the item must not reach it again.
    SetItemData(item, 0);
    DeleteItem(item);
    return false;
}

void CDatabaseTreeCtrl::OnItemExpanding(NMHDR *header, LRESULT *result)
{
    const auto *notice = reinterpret_cast<NMTREEVIEW *>(header);
    *result = 0;
    HTREEITEM item = notice->itemNew.hItem;
    // Entries that already have children are left alone, so a repeated notice cannot list the
    // fields twice.
    if ((notice->action & TVE_ACTIONMASK) != TVE_EXPAND || GetChildItem(item) || !GetItemSQL(item))
        return;
    // A result of 1 forbids the expansion, and the entry must not be touched again because it has
    // been deleted.
    if (!EnsureTableColumns(item)) {
        *result = 1;
        return;
    }
    CSQLItem *table = GetItemSQL(item);
    size_t position = 0;
    for (CSQLField *field = table->GetFirstColumn(position); field; field = table->GetNextColumn(position))
        InsertSQLItem(field, table);
}

// A closed table forgets its fields, so the next opening lists them anew.
void CDatabaseTreeCtrl::OnItemExpanded(NMHDR *header, LRESULT *result)
{
    const auto *notice = reinterpret_cast<NMTREEVIEW *>(header);
    *result = 0;
    if ((notice->action & TVE_ACTIONMASK) != TVE_COLLAPSE)
        return;
    HTREEITEM item = notice->itemNew.hItem;
    while (HTREEITEM child = GetChildItem(item))
        DeleteItem(child);
    // While this state is set, the control sends no expand notices for an opening made by code,
    // and the fields would not be listed again.
    SetItemState(item, 0, TVIS_EXPANDEDONCE);
}

void CDatabaseTreeCtrl::SetSortFields(BOOL flag)
{
    if (flag == sortFields)
        return;
    sortFields = flag;
    // With no window or no entries the flag alone is enough, since InsertSQLItem reads it for each
    // new field.
    if (!GetSafeHwnd() || !GetCount())
        return;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        RefreshExpanded(item);
}

// The collapse notice makes OnItemExpanded delete the fields, and the expanding notice makes
// OnItemExpanding insert them in the new order. The fields must be back before the last Expand, as
// the control does not open an entry without children.
void CDatabaseTreeCtrl::RefreshExpanded(HTREEITEM item)
{
    if (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) {
        NotifyParent(TVN_ITEMEXPANDED, TVE_COLLAPSE, item);
        Expand(item, TVE_COLLAPSE);
        NotifyParent(TVN_ITEMEXPANDING, TVE_EXPAND, item);
        Expand(item, TVE_EXPAND);
    }
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        RefreshExpanded(child);
}

// The notice goes through the parent, which hands it back to the tree.
void CDatabaseTreeCtrl::NotifyParent(UINT code, UINT action, HTREEITEM item)
{
    // Only the header, the action and the entry's handle and data are filled. The handlers here
    // read no more than action and hItem; one that needs more must have it set here.
    NMTREEVIEW notice;
    notice.hdr.hwndFrom = GetSafeHwnd();
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notice.hdr.code = code;
    notice.action = action;
    notice.itemNew.hItem = item;
    notice.itemNew.lParam = static_cast<LPARAM>(GetItemData(item));
    if (Window *parent = GetParent())
        parent->SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

bool CDatabaseTreeCtrl::IsOverItem(POINT point) const
{
    UINT flags = 0;
    // Hits on the expand button, the indent or the space right of the label do not count as being
    // over the item.
    return HitTest(point, &flags) && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON));
}

// Gives the screen position of the dragged label's top left corner, not of the pointer. With the
// label at (40, 20) and the press at (52, 26), hotspot is (12, 6); a pointer at (100, 80) then
// gives (88, 74), which is converted to screen coordinates.
POINT CDatabaseTreeCtrl::DropPoint(POINT client) const
{
    POINT point{client.x - hotspot.x, client.y - hotspot.y};
    ClientToScreen(&point);
    return point;
}

void CDatabaseTreeCtrl::OnBeginDrag(NMHDR *header, LRESULT *result)
{
    const auto *notice = reinterpret_cast<NMTREEVIEW *>(header);
    *result = 0;
    if (dragging || !notice->itemNew.hItem)
        return;
    HTREEITEM item = notice->itemNew.hItem;
    // Must come before the item is read, because a table whose columns fail to load is removed
    // here and the drag never starts.
    if (!EnsureTableColumns(item))
        return;
    draggedItem = GetItemSQL(item);
    dragImage.reset(CreateDragImage(item));
    cursor = DragItemCursor();
    SetCursor(cursor);
    RECT text{};
    GetItemRect(item, &text, TRUE);
    // DropPoint subtracts this offset, so it has to be set before the first call below.
    hotspot = POINT{notice->ptDrag.x - text.left, notice->ptDrag.y - text.top};
    POINT screen = DropPoint(notice->ptDrag);
    if (dragImage && dragImage->GetSafeHandle()) {
        ImageList::DragShowNolock(TRUE);
        dragImage->SetDragCursorImage(0, POINT{0, 0});
        dragImage->BeginDrag(0, POINT{0, 0});
        ImageList::DragEnter(nullptr, screen);
    }
    SetCapture();
    dragging = TRUE;
}

void CDatabaseTreeCtrl::OnMouseMove(UINT flags, POINT point)
{
    if (!dragging) {
        // A null cursor makes OnSetCursor leave the choice to the control.
        cursor = IsOverItem(point) ? (flags & MK_LBUTTON ? DragItemCursor() : HoverItemCursor()) : nullptr;
        Default();
        return;
    }
    const POINT drop = DropPoint(point);
    HWND target = nullptr;
    CDragDropHandler *handler = FindDropHandler(drop, &target);
    if (handler && handler->CanDrop(drop.x, drop.y, draggedItem)) {
        // The drag image is hidden while the target reacts, so that its drawing and the image do
        // not spoil each other.
        ImageList::DragLeave(nullptr);
        handler->DragOver(drop.x, drop.y);
        ImageList::DragEnter(nullptr, drop);
    } else if (target) {
        SetCursor(LoadCursor(nullptr, IDC_NO));
    }
    ImageList::DragMove(drop);
}

void CDatabaseTreeCtrl::OnLButtonDown(UINT, POINT point)
{
    // Set before Default, because the control's own button handling may wait for the release or
    // the start of a drag before it returns.
    cursor = IsOverItem(point) ? DragItemCursor() : nullptr;
    if (cursor)
        SetCursor(cursor);
    Default();
}

void CDatabaseTreeCtrl::OnLButtonUp(UINT, POINT point)
{
    if (dragging) {
        // The image goes first, so that the target can redraw itself during the drop.
        ImageList::DragLeave(nullptr);
        ImageList::EndDrag();
        const POINT drop = DropPoint(point);
        CDragDropHandler *handler = FindDropHandler(drop);
        if (handler && handler->CanDrop(drop.x, drop.y, draggedItem))
            handler->Drop(drop.x, drop.y, draggedItem);
        // Follows the drop because it clears draggedItem, which Drop still needs.
        EndDrag();
    } else {
        Default();
    }
    SetCursor(IsOverItem(point) ? HoverItemCursor() : LoadCursor(nullptr, IDC_ARROW));
}

void CDatabaseTreeCtrl::EndDrag()
{
    draggedItem = nullptr;
    ReleaseCapture();
    dragging = FALSE;
    cursor = nullptr;
    Invalidate();
}

void CDatabaseTreeCtrl::OnLButtonDblClk(UINT, POINT point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (item && (flags & TVHT_ONITEMBUTTON)) {
        SelectItem(item);
        // Recorded before Default, so that code run by the default handling can already see it; it
        // stays until ResetButtonClickedItem.
        buttonClicked = item;
    }
    Default();
}

BOOL CDatabaseTreeCtrl::OnSetCursor(Window *, UINT, UINT)
{
    if (!cursor)
        return static_cast<BOOL>(Default());
    SetCursor(cursor);
    return TRUE;
}

LRESULT CDatabaseTreeCtrl::OnGetDropHandler(WPARAM, LPARAM)
{
    return AnswerDropHandlerQuery(dropHandler, this);
}
