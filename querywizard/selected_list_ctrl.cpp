#include "selected_list_ctrl.h"
#include "database_tree_ctrl.h"
#include "platform/ui/cursors.h"
#include "platform/ui/input_state.h"
#include "query_messages.h"
#include "sql_field.h"
#include "sql_lists.h"
#include "sql_table.h"
#include <algorithm>

// --- The drop handler

Window *CSelectedListCtrl::CSelectedDropHandler::GetAttachedWindow() const
{
    return list;
}

BOOL CSelectedListCtrl::CSelectedDropHandler::Attach(Window *window)
{
    auto *control = dynamic_cast<CSelectedListCtrl *>(window);
    if (!control)
        return FALSE;
    list = control;
    return TRUE;
}

int CSelectedListCtrl::CSelectedDropHandler::DragOver(int x, int y)
{
    if (!list)
        return -1;
    POINT client{x, y};
    list->ScreenToClient(&client);
    const int index = list->ItemAt(client);
    list->SetDropHighlight(index);
    return index;
}

BOOL CSelectedListCtrl::CSelectedDropHandler::Drop(int x, int y, CSQLItem *item)
{
    if (!list || !item)
        return FALSE;
    if (auto *field = dynamic_cast<CSQLField *>(item))
        return DropField(POINT{x, y}, field);
    if (!dynamic_cast<CSQLTable *>(item))
        return FALSE;
    // Each later field lands on the one added before it, so that it goes in
    // front of that one.
    deselectFirst = FALSE;
    lastInserted = -1;
    POINT point{x, y};
    size_t position = 0;
    for (CSQLField *field = item->GetFirstColumn(position); field; field = item->GetNextColumn(position)) {
        if (!field->IsVisible())
            continue;
        if (lastInserted >= 0) {
            RECT rect{};
            list->GetItemRect(lastInserted, &rect, LVIR_BOUNDS);
            point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            list->ClientToScreen(&point);
        }
        Drop(point.x, point.y, field);
    }
    deselectFirst = TRUE;
    return TRUE;
}

BOOL CSelectedListCtrl::CSelectedDropHandler::DropField(POINT point, CSQLField *field)
{
    if (deselectFirst)
        for (int i = list->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list->GetNextItem(i, LVNI_SELECTED))
            list->SetItemState(i, 0, LVIS_SELECTED);
    list->ScreenToClient(&point);
    int position = list->ItemAt(point);
    if (position < 0)
        position = list->GetItemCount();
    list->SetDropHighlight(-1);
    if (list->FindSelected(field))
        return TRUE;
    auto *queryTable = dynamic_cast<CSQLTable *>(field->GetTable() ? list->FindSelected(field->GetTable()) : nullptr);
    const bool newTable = !queryTable;
    if (newTable)
        queryTable = field->GetTable() ? new CSQLTable(*field->GetTable()) : new CSQLTable();
    auto *copy = new CSQLField(*field);
    copy->SetOwnsTable(FALSE);
    queryTable->AppendColumn(copy);
    lastInserted = list->InsertSQLItem(list->AddField(copy, position), position);
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->Notify(newTable ? QC_TABLE_ADDED : QC_FIELD_ADDED, queryTable);
    return TRUE;
}

// --- The list

KV_IMPLEMENT_DYNAMIC(CSelectedListCtrl, ListCtrl)

KV_BEGIN_MESSAGE_MAP(CSelectedListCtrl, ListCtrl)
    MapReflectNotify(LVN_KEYDOWN, &CSelectedListCtrl::OnKeyDown),
    MapReflectNotify(LVN_BEGINDRAG, &CSelectedListCtrl::OnBeginDrag),
    MapWm<WM_MOUSEMOVE>(&CSelectedListCtrl::OnMouseMove),
    MapWm<WM_LBUTTONDOWN>(&CSelectedListCtrl::OnLButtonDown),
    MapWm<WM_LBUTTONUP>(&CSelectedListCtrl::OnLButtonUp),
    MapWm<WM_SETCURSOR>(&CSelectedListCtrl::OnSetCursor),
    MapMessage(WMU_GET_DROP_HANDLER, &CSelectedListCtrl::OnGetDropHandler),
KV_END_MESSAGE_MAP()

CSelectedListCtrl::CSelectedListCtrl() = default;

CSelectedListCtrl::~CSelectedListCtrl()
{
    if (dragging)
        ImageList::EndDrag();
}

void CSelectedListCtrl::InitList()
{
    SetImageList(SqlItemImages(), LVSIL_SMALL);
    InsertColumn(0, "Fields", LVCFMT_LEFT, 500);
}

CSQLField *CSelectedListCtrl::AddField(CSQLField *copy, int position)
{
    if (selected) {
        const size_t at = std::min(static_cast<size_t>(std::max(position, 0)), selected->GetCount());
        selected->InsertAt(at, copy);
    }
    return copy;
}

int CSelectedListCtrl::InsertSQLItem(CSQLField *field, int position)
{
    if (position < 0 || position > GetItemCount())
        position = GetItemCount();
    const std::string text = field->GetFullDisplayName();
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = position;
    item.pszText = const_cast<char *>(text.c_str());
    item.iImage = field->GetImage();
    item.lParam = reinterpret_cast<LPARAM>(field);
    const int index = InsertItem(&item);
    field->SetDisplay(this, index);
    return index;
}

int CSelectedListCtrl::FindField(const CSQLField *field) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetField(i) == field)
            return i;
    return -1;
}

CSQLItem *CSelectedListCtrl::FindSelected(const CSQLItem *item) const
{
    if (!selected || !item)
        return nullptr;
    std::string wanted;
    item->BuildQualifiedName(wanted);
    const bool isField = dynamic_cast<const CSQLField *>(item) != nullptr;
    for (CSQLField *field : *selected) {
        CSQLItem *candidate = isField ? static_cast<CSQLItem *>(field) : field->GetTable();
        std::string name;
        if (candidate && candidate->BuildQualifiedName(name) >= 0 && name.size() == wanted.size() &&
            std::equal(name.begin(), name.end(), wanted.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); }))
            return candidate;
    }
    return nullptr;
}

void CSelectedListCtrl::Notify(WPARAM code, void *item)
{
    if (notifyWindow)
        notifyWindow->SendMessage(WMU_QUERY_CHANGED, code, reinterpret_cast<LPARAM>(item));
}

void CSelectedListCtrl::RemoveField(CSQLField *field)
{
    CSQLTable *table = field->GetTable();
    if (table)
        table->RemoveColumn(field);
    Notify(QC_FIELD_REMOVED, field); // the field is still whole while the steps react
    if (selected)
        selected->Remove(field);
    field->SetOwnsTable(FALSE);
    delete field;
    if (table && table->GetColumnCount() == 0) {
        Notify(QC_TABLE_REMOVED, table);
        delete table;
    }
}

std::vector<CSQLField *> CSelectedListCtrl::CollectSelection() const
{
    std::vector<CSQLField *> fields;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        fields.push_back(GetField(i));
    return fields;
}

void CSelectedListCtrl::DeleteSelection()
{
    WaitCursor wait;
    std::vector<int> indexes;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        indexes.push_back(i);
    for (auto at = indexes.rbegin(); at != indexes.rend(); ++at) {
        CSQLField *field = GetField(*at);
        DeleteItem(*at);
        if (field)
            RemoveField(field);
    }
}

// The moved block goes in front of the target, each item in front of the
// one moved before it, so it ends up reversed.
void CSelectedListCtrl::MoveSelectionBefore(int index)
{
    CSQLField *target = GetField(index);
    if (!target || dragged.empty() || dragged.front() == target ||
        std::find(dragged.begin(), dragged.end(), target) != dragged.end())
        return;
    moving = TRUE;
    for (auto at = dragged.rbegin(); at != dragged.rend(); ++at)
        if (const int i = FindField(*at); i >= 0)
            DeleteItem(i);
    CSQLField *anchor = target;
    for (CSQLField *field : dragged) {
        if (selected) {
            selected->Remove(field);
            size_t position = 0;
            while (position < selected->GetCount() && selected->GetAt(position) != anchor)
                ++position;
            selected->InsertAt(position, field);
        }
        InsertSQLItem(field, FindField(anchor));
        anchor = field;
    }
    moving = FALSE;
}

int CSelectedListCtrl::ItemAt(POINT client) const
{
    UINT flags = 0;
    const int index = HitTest(client, &flags);
    return index >= 0 && (flags & LVHT_ONITEM) ? index : -1;
}

void CSelectedListCtrl::SetDropHighlight(int index)
{
    if (highlighted == index)
        return;
    if (highlighted >= 0 && highlighted < GetItemCount()) {
        SetItemState(highlighted, 0, LVIS_DROPHILITED);
        Update(highlighted);
    }
    highlighted = index;
    if (index >= 0) {
        SetItemState(index, LVIS_DROPHILITED, LVIS_DROPHILITED);
        Update(index);
    }
}

void CSelectedListCtrl::OnKeyDown(NMHDR *header, LRESULT *result)
{
    const auto *key = reinterpret_cast<NMLVKEYDOWN *>(header);
    *result = 0;
    if (key->wVKey == VK_DELETE) {
        DeleteSelection();
        *result = 1;
    } else if (key->wVKey == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
        for (int i = 0; i < GetItemCount(); ++i)
            SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        *result = 1;
    }
}

void CSelectedListCtrl::OnBeginDrag(NMHDR *header, LRESULT *result)
{
    const auto *notice = reinterpret_cast<NMLISTVIEW *>(header);
    *result = 0;
    if (dragging)
        return;
    dragged.clear();
    draggedArea = RECT{0, 0, 0, 0};
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) {
        dragged.push_back(GetField(i));
        RECT rect{};
        GetItemRect(i, &rect, LVIR_BOUNDS);
        if (dragged.size() == 1)
            draggedArea = rect;
        draggedArea = RECT{std::min(draggedArea.left, rect.left), std::min(draggedArea.top, rect.top),
                           std::max(draggedArea.right, rect.right), std::max(draggedArea.bottom, rect.bottom)};
    }
    if (dragged.empty())
        return;
    POINT corner{};
    dragImage.reset(CreateDragImage(notice->iItem, &corner));
    cursor = DragItemCursor();
    SetCursor(cursor);
    hotspot = POINT{notice->ptAction.x - draggedArea.left, notice->ptAction.y - draggedArea.top};
    POINT screen{notice->ptAction.x - hotspot.x, notice->ptAction.y - hotspot.y};
    ClientToScreen(&screen);
    if (dragImage && dragImage->GetSafeHandle()) {
        ImageList::DragShowNolock(TRUE);
        dragImage->SetDragCursorImage(0, POINT{0, 0});
        dragImage->BeginDrag(0, POINT{0, 0});
        ImageList::DragEnter(nullptr, screen);
    }
    SetCapture();
    dragging = TRUE;
}

void CSelectedListCtrl::OnMouseMove(UINT flags, POINT point)
{
    if (!dragging) {
        cursor = ItemAt(point) >= 0 ? (flags & MK_LBUTTON ? DragItemCursor() : HoverItemCursor()) : nullptr;
        Default();
        return;
    }
    RECT client{};
    GetClientRect(&client);
    if (GetItemCount() > GetCountPerPage() && (point.y < client.top || point.y > client.bottom)) {
        RECT row{};
        GetItemRect(GetTopIndex(), &row, LVIR_BOUNDS);
        const int height = row.bottom - row.top;
        Scroll(SIZE{0, point.y < client.top ? -height : height});
    }
    POINT drop{point.x - hotspot.x, point.y - hotspot.y};
    ClientToScreen(&drop);
    ImageList::DragMove(drop);
    CDragDropHandler *handler = FindDropHandler(drop);
    if (handler && handler->CanDrop(drop.x, drop.y, nullptr))
        handler->DragOver(drop.x, drop.y);
}

void CSelectedListCtrl::OnLButtonDown(UINT, POINT point)
{
    cursor = ItemAt(point) >= 0 ? DragItemCursor() : nullptr;
    if (cursor)
        SetCursor(cursor);
    Default();
}

void CSelectedListCtrl::OnLButtonUp(UINT, POINT point)
{
    if (!dragging) {
        Default();
        return;
    }
    ImageList::DragLeave(nullptr);
    ImageList::EndDrag();
    DropOwnDrag(point);
    EndDrag();
}

// On one of the list's own items the block moves there; on another drop
// target that takes the drop it leaves the query.
void CSelectedListCtrl::DropOwnDrag(POINT client)
{
    POINT screen = client;
    ClientToScreen(&screen);
    HWND target = nullptr;
    CDragDropHandler *handler = FindDropHandler(screen, &target);
    if (target == GetSafeHwnd()) {
        if (const int index = ItemAt(client); index >= 0)
            MoveSelectionBefore(index);
        return;
    }
    if (!handler || handler == &dropHandler || !handler->CanDrop(screen.x, screen.y, nullptr))
        return;
    for (auto at = dragged.rbegin(); at != dragged.rend(); ++at) {
        if (const int i = FindField(*at); i >= 0) {
            DeleteItem(i);
            RemoveField(*at);
        }
    }
}

void CSelectedListCtrl::EndDrag()
{
    dragged.clear();
    ReleaseCapture();
    dragging = FALSE;
    cursor = nullptr;
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemState(i, 0, LVIS_DROPHILITED);
    highlighted = -1;
    Invalidate();
}

BOOL CSelectedListCtrl::OnSetCursor(Window *, UINT, UINT)
{
    if (!cursor)
        return static_cast<BOOL>(Default());
    SetCursor(cursor);
    return TRUE;
}

LRESULT CSelectedListCtrl::OnGetDropHandler(WPARAM, LPARAM)
{
    return AnswerDropHandlerQuery(dropHandler, this);
}
