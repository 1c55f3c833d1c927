/*
 * Shows a table's visible fields as rows and lets the user drag one onto another field list to
 * make an inner join. The source list captures the mouse in OnBeginDrag, OnMouseMove passes the
 * pointer to the handler of the list beneath it, and OnLButtonUp asks CanDrop before Drop. The
 * target's handler keeps the hovered row in hot, so CanDrop and Drop depend on the DragOver calls
 * before them, not on their own point. Rows hold the table's own field pointers, so the fields
 * must outlive them.
 */
#include "field_list.h"
#include "database_tree_ctrl.h"
#include "join_editor.h"
#include "kelm_text.h"
#include "message_box.h"
#include "platform/ui/cursors.h"
#include "platform/ui/image_list.h"
#include "query_messages.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <algorithm>

// --- The drop handler

Window *CFieldList::CJoinDropHandler::GetAttachedWindow() const { return list; }

BOOL CFieldList::CJoinDropHandler::Attach(Window *window)
{
    auto *control = dynamic_cast<CFieldList *>(window);
    if (!control)
        return FALSE;
    list = control;
    return TRUE;
}

int CFieldList::CJoinDropHandler::DragOver(int x, int y)
{
    if (!list || !list->GetSafeHwnd())
        return -1;
    POINT client {x, y};
    list->ScreenToClient(&client);
    const int index = list->RowAt(client);
    // Off any row, hot keeps its value: a release in the blank space below the rows still aims at
    // the row last hovered.
    if (index >= 0 && index != hot) {
        list->SetDropHighlight(index);
        hot = index;
    }
    return index;
}

CSQLField *CFieldList::CJoinDropHandler::HotField() const
{
    // hot stays set after a drag, so it is checked against the present row count.
    return list && hot >= 0 && hot < list->GetItemCount() ? list->GetField(hot) : nullptr;
}

BOOL CFieldList::CJoinDropHandler::CanDrop(int, int, CSQLItem *item)
{
    if (list)
        list->SetDropHighlight(-1);
    // A null item or one that is not a field casts to null and is refused.
    const auto *field = dynamic_cast<const CSQLField *>(item);
    const CSQLField *target = HotField();
    return field && target && field->GetTypeClass() == target->GetTypeClass();
}

BOOL CFieldList::CJoinDropHandler::Drop(int, int, CSQLItem *item)
{
    if (list)
        list->SetDropHighlight(-1);
    auto *field = dynamic_cast<CSQLField *>(item);
    CSQLField *target = HotField();
    CJoinEditor *editor = list ? list->FindEditor() : nullptr;
    if (!field || !target || !editor)
        return FALSE;
    // The join deletes its fields, so it gets copies; the originals stay with their tables. The
    // field dropped on comes first.
    editor->AddJoin(std::make_unique<CInnerJoin>(new CSQLField(*target), new CSQLField(*field)));
    return TRUE;
}

// --- The list

KV_IMPLEMENT_DYNAMIC(CFieldList, ListCtrl)

KV_BEGIN_MESSAGE_MAP(CFieldList, ListCtrl)
    MapReflectNotify(LVN_BEGINDRAG, &CFieldList::OnBeginDrag),
    MapWm<WM_MOUSEMOVE>(&CFieldList::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&CFieldList::OnLButtonUp),
    MapWm<WM_VSCROLL>(&CFieldList::OnScroll),
    MapWm<WM_HSCROLL>(&CFieldList::OnScroll),
    MapMessage(WMU_GET_DROP_HANDLER, &CFieldList::OnGetDropHandler),
KV_END_MESSAGE_MAP()

CFieldList::CFieldList() = default;
CFieldList::~CFieldList() = default;

SIZE CFieldList::Fill(const CSQLTable &table)
{
    InsertColumn(0, "", LVCFMT_LEFT);
    InsertColumn(1, "", LVCFMT_LEFT);
    int nameWidth = GetStringWidth("XXX"), typeWidth = 0;
    for (CSQLField *field : table.GetFields()) {
        if (!field->IsVisible())
            continue;
        // The index asked for lies beyond the append position (5 when there are 4 rows), so the
        // code goes on with the row InsertItem returns.
        const int row = InsertItem(GetItemCount() + 1, field->GetDisplayName().c_str());
        SetItemData(row, reinterpret_cast<DWORD_PTR>(field));
        const std::string type = field->GetTypeName();
        SetItemText(row, 1, type.c_str());
        // The factors leave room around the text: a name measuring 100 asks for 130, a type
        // measuring 40 for 80.
        nameWidth = std::max(nameWidth, static_cast<int>(GetStringWidth(field->GetName().c_str()) * 1.3));
        typeWidth = std::max(typeWidth, static_cast<int>(GetStringWidth(type.c_str()) * 2.0));
    }
    SetColumnWidth(0, nameWidth);
    SetColumnWidth(1, typeWidth);
    return SIZE {nameWidth, typeWidth};
}

int CFieldList::FindRow(const std::string &name) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (const CSQLField *field = GetField(i); field && EqualsNoCase(field->GetName(), name))
            return i;
    return -1;
}

CJoinEditor *CFieldList::FindEditor() const
{
    for (Window *window = GetParent(); window; window = window->GetParent())
        if (auto *editor = dynamic_cast<CJoinEditor *>(window))
            return editor;
    return nullptr;
}

int CFieldList::RowAt(POINT client) const
{
    UINT flags = 0;
    const int index = HitTest(client, &flags);
    return (flags & LVHT_ONITEM) ? index : -1;
}

void CFieldList::SetDropHighlight(int index)
{
    // Going from row 2 to row 5 clears 2 before marking 5; an index of -1 only clears.
    if (highlighted == index)
        return;
    if (highlighted >= 0)
        SetItemState(highlighted, 0, LVIS_DROPHILITED);
    highlighted = index;
    if (index >= 0)
        SetItemState(index, LVIS_DROPHILITED, LVIS_DROPHILITED);
    Invalidate();
}

void CFieldList::OnBeginDrag(NMHDR *header, LRESULT *result)
{
    const auto *notice = reinterpret_cast<NMLISTVIEW *>(header);
    *result = 0;
    if (dragging || notice->iItem < 0)
        return;
    dragged = GetField(notice->iItem);
    POINT corner {};
    dragImage.reset(CreateDragImage(notice->iItem, &corner));
    POINT screen = notice->ptAction;
    ClientToScreen(&screen);
    if (dragImage && dragImage->GetSafeHandle()) {
        dragImage->BeginDrag(0, POINT {8, 8});
        ImageList::DragEnter(nullptr, screen);
    }
    SetCursor(DragItemCursor());
    // With the capture, moves and the button release reach this list even while the pointer is
    // over another window.
    SetCapture();
    dragging = TRUE;
}

void CFieldList::OnMouseMove(UINT, POINT point)
{
    // Outside a drag the list control still needs its normal mouse handling.
    if (!dragging) {
        Default();
        return;
    }
    ClientToScreen(&point);
    ImageList::DragMove(point);
    HWND target = nullptr;
    CDragDropHandler *handler = FindDropHandler(point, &target);
    if (handler && target != GetSafeHwnd())
        handler->DragOver(point.x, point.y);
    else
        AutoScroll(point, target);
}

void CFieldList::AutoScroll(POINT screen, HWND target)
{
    CJoinEditor *editor = FindEditor();
    Window *page = editor ? editor->GetParent() : nullptr;
    if (!page || !target)
        return;
    // The pointer is on the page, outside the editor. With an editor from x 100 to 500, 520 gives
    // SB_LINEDOWN, 90 gives SB_LINEUP and 300 gives SB_ENDSCROLL, no movement on that axis. Later
    // moves change the codes but start no second timer.
    if (target == page->GetSafeHwnd()) {
        RECT r {};
        editor->GetWindowRect(&r);
        const int h = screen.x > r.right ? SB_LINEDOWN : screen.x < r.left ? SB_LINEUP : SB_ENDSCROLL;
        const int v = screen.y < r.top ? SB_LINEUP : screen.y > r.bottom ? SB_LINEDOWN : SB_ENDSCROLL;
        editor->SetAutoScrollCodes(h, v);
        if (!autoScrollTimer)
            autoScrollTimer = editor->SetTimer(CJoinEditor::AUTOSCROLL_TIMER, CJoinEditor::AUTOSCROLL_PERIOD);
    } else if (target == editor->GetSafeHwnd()) {
        // Back on the editor's own surface scrolling ends; over other windows a running timer is
        // left alone.
        StopAutoScroll();
    }
}

void CFieldList::StopAutoScroll()
{
    if (!autoScrollTimer)
        return;
    if (CJoinEditor *editor = FindEditor())
        editor->KillTimer(CJoinEditor::AUTOSCROLL_TIMER);
    autoScrollTimer = 0;
}

void CFieldList::OnLButtonUp(UINT, POINT point)
{
    if (!dragging) {
        Default();
        return;
    }
    ReleaseCapture();
    ImageList::DragLeave(nullptr);
    ImageList::EndDrag();
    // Cleared before the drop, so mouse messages handled while a join is added or a message box is
    // open no longer count as dragging.
    dragging = FALSE;
    ClientToScreen(&point);
    HWND target = nullptr;
    CDragDropHandler *handler = FindDropHandler(point, &target);
    if (handler && target != GetSafeHwnd()) {
        if (handler->CanDrop(point.x, point.y, dragged))
            handler->Drop(point.x, point.y, dragged);
        else
            QwMessageBox(QwLoadString(IDS_JOIN_TYPES_DIFFER));
    }
    // Only now, since CanDrop and Drop above still need the field.
    dragged = nullptr;
    Invalidate();
    StopAutoScroll();
}

void CFieldList::OnScroll(UINT, UINT, Window *)
{
    Default();
    if (CJoinEditor *editor = FindEditor())
        editor->Invalidate(); // the rows moved, and the line ends with them
}

LRESULT CFieldList::OnGetDropHandler(WPARAM, LPARAM) { return AnswerDropHandlerQuery(dropHandler, this); }
