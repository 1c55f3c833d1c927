// The list view's items: inserting (sorted with LVS_SORTASCENDING or
// LVS_SORTDESCENDING), deleting with LVN_DELETEITEM, reading and changing
// them, their states, searches and sorting.
#include "list_ctrl.h"
#include "list_view_widget.h"
#include "owner_draw_item.h"

// Dispatches the item messages to the model or to the helpers below, and hands the rest to the
// control's default procedure. Pointers are tested here, so the helpers can take references.
// Results for bad input follow the message: -1 where an index is expected, otherwise FALSE or 0.
LRESULT ListCtrl::ItemMessage(ListViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListModel *model = view->Model();
    // Going through the signed pointer-sized type restores negative rows: a caller's -1 arrives as
    // a WPARAM with all bits set and becomes -1 again, which the searches and LVM_SETITEMSTATE
    // rely on.
    const int row = static_cast<int>(static_cast<intptr_t>(wParam));
    auto *item = reinterpret_cast<LVITEM *>(lParam);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return model->Count();
    case LVM_INSERTITEM:
        return item ? Insert(view, *item) : -1;
    case LVM_DELETEITEM:
        return Delete(view, row);
    case LVM_DELETEALLITEMS:
        return DeleteAll(view);
    case LVM_GETITEM:
        return item && Get(view, *item);
    case LVM_SETITEM:
        return item && Set(view, *item);
    case LVM_GETITEMTEXT:
        if (!item || !model->Valid(row))
            return 0;
        return CopyItemText(model->Text(row, item->iSubItem), item->pszText, item->cchTextMax);
    case LVM_SETITEMTEXT:
        if (!item || !model->Valid(row))
            return FALSE;
        model->SetText(row, item->iSubItem, item->pszText);
        return TRUE;
    case LVM_GETITEMSTATE:
        return model->Valid(row) ? model->Row(row).state & static_cast<UINT>(lParam) : 0;
    case LVM_SETITEMSTATE:
        // Negative rows pass this test on purpose, since -1 addresses all items in this message;
        // only a row at or beyond the count is refused.
        if (!item || (row >= 0 && !model->Valid(row)))
            return FALSE;
        view->SetState(row, item->state, item->stateMask);
        return TRUE;
    case LVM_GETNEXTITEM:
        return Next(view, row, static_cast<UINT>(lParam));
    case LVM_FINDITEM:
        return lParam ? Find(view, row, *reinterpret_cast<const LVFINDINFO *>(lParam)) : -1;
    case LVM_GETSELECTEDCOUNT:
        return static_cast<LRESULT>(view->selectionModel()->selectedRows().size());
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (!compare)
            return FALSE;
        ListViewWidget::Quiet quiet(view);
        const LPARAM data = static_cast<LPARAM>(wParam);
        // The callback answers like strcmp, while the model wants "comes before", so only a
        // negative result counts. Items that compare equal (0) keep their present order.
        model->SortRows([&](const ListRow &a, const ListRow &b) { return compare(a.data, b.data, data) < 0; });
        return TRUE;
    }
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}

// Adds a row and returns the index it really got, which can differ from iItem. Only whole items
// can be inserted: a subitem or a negative index gives -1.
int ListCtrl::Insert(ListViewWidget *view, const LVITEM &item)
{
    ListModel *model = view->Model();
    if (item.iSubItem != 0 || item.iItem < 0)
        return -1;
    ListRow row;
    row.cells.resize(1);
    if (item.mask & LVIF_TEXT) {
        // LPSTR_TEXTCALLBACK is a marker and not the address of a string, so it has to be
        // recognised before the text is read. A null text is stored as an empty one.
        row.cells[0].callback = item.pszText == LPSTR_TEXTCALLBACK;
        row.cells[0].text = item.pszText && !row.cells[0].callback ? item.pszText : "";
    }
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row.data = item.lParam;
    if (item.mask & LVIF_INDENT)
        row.indent = item.iIndent;
    // An index past the end appends: 100 in a list of three items becomes 3.
    int at = std::min(item.iItem, model->Count());
    // With a sort style the requested index is ignored. A callback label has no text of its own to
    // sort by, so such an item stays at the requested place.
    if (const DWORD sort = GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING); sort && !row.cells[0].callback) {
        const std::string &text = row.cells[0].text;
        at = SortedPosition(model->Count(), [&](int i) {
            // True for rows that belong after the new label. Ascending with "apple" and "pear",
            // the new label "Fig" gives false and then true, so its place is index 1. An equal
            // label gives false and so does not count as coming after.
            const int order = CompareItemText(model->Text(i, 0), text);
            return sort == LVS_SORTASCENDING ? order > 0 : order < 0;
        });
    }
    // Kept for the notification, because the row itself is moved into the model.
    const LPARAM data = row.data;
    {
        ListViewWidget::Quiet quiet(view);
        model->InsertRow(at, std::move(row));
    }
    if (view->OwnerDrawn())
        view->OwnerRowHeight();
    // The parent may do anything while it is notified, even destroy this window or delete the new
    // item. The handle is therefore saved first, and both are tested before the state is applied.
    const HWND handle = GetSafeHwnd();
    NMLISTVIEW info;
    info.iItem = at;
    info.lParam = data;
    NotifyParent(LVN_INSERTITEM, &info.hdr);
    // The state goes through the view and not into the row directly, because focus and selection
    // are the view's.
    if (IsWindow(handle) && (item.mask & LVIF_STATE) && item.stateMask && model->Valid(at))
        view->SetState(at, item.state, item.stateMask);
    return at;
}

BOOL ListCtrl::Delete(ListViewWidget *view, int row)
{
    ListModel *model = view->Model();
    if (!model->Valid(row))
        return FALSE;
    // Any label edit is given up before the row goes, so that it cannot end on a row that is no
    // longer there.
    view->EndEdit(false);
    const HWND handle = GetSafeHwnd();
    NMLISTVIEW info;
    info.iItem = row;
    info.lParam = model->Row(row).data;
    // Sent while the row is still in the model, so the parent can read the item and free what its
    // lParam refers to.
    NotifyParent(LVN_DELETEITEM, &info.hdr);
    // The notification may have destroyed the window or emptied the list, so both are checked
    // again before removal.
    if (!IsWindow(handle) || !model->Valid(row))
        return FALSE;
    ListViewWidget::Quiet quiet(view);
    model->RemoveRow(row);
    return TRUE;
}

// LVN_DELETEALLITEMS, and LVN_DELETEITEM for each item unless the parent
// answered TRUE to it.
BOOL ListCtrl::DeleteAll(ListViewWidget *view)
{
    ListModel *model = view->Model();
    view->EndEdit(false);
    if (model->Count() == 0)
        return TRUE;
    const HWND handle = GetSafeHwnd();
    NMLISTVIEW all;
    const bool quietly = NotifyParent(LVN_DELETEALLITEMS, &all.hdr) != 0;
    // The rows stay in place during the loop, so the indexes simply count up: three items are
    // announced as 0, 1 and 2, and then cleared together. The window is tested each round, because
    // any handler may destroy it.
    for (int row = 0; !quietly && IsWindow(handle) && model->Valid(row); ++row) {
        NMLISTVIEW info;
        info.iItem = row;
        info.lParam = model->Row(row).data;
        NotifyParent(LVN_DELETEITEM, &info.hdr);
    }
    if (!IsWindow(handle))
        return FALSE;
    ListViewWidget::Quiet quiet(view);
    model->Clear();
    return TRUE;
}

// Fills only the fields the mask names and leaves the others as the caller had them. Text is read
// per subitem, while data, state and indent come from the row whichever subitem is asked for.
BOOL ListCtrl::Get(ListViewWidget *view, LVITEM &item) const
{
    ListModel *model = view->Model();
    if (!model->Valid(item.iItem))
        return FALSE;
    if (item.mask & LVIF_TEXT)
        CopyItemText(model->Text(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
    const ListRow &row = model->Row(item.iItem);
    if (item.mask & LVIF_IMAGE)
        item.iImage = item.iSubItem == 0 ? model->Image(item.iItem) : 0;
    if (item.mask & LVIF_PARAM)
        item.lParam = row.data;
    // Only the bits the caller put in stateMask are reported; with a stateMask of 0 the state is
    // 0.
    if (item.mask & LVIF_STATE)
        item.state = row.state & item.stateMask;
    if (item.mask & LVIF_INDENT)
        item.iIndent = row.indent;
    return TRUE;
}

BOOL ListCtrl::Set(ListViewWidget *view, const LVITEM &item)
{
    ListModel *model = view->Model();
    if (!model->Valid(item.iItem) || item.iSubItem < 0)
        return FALSE;
    if (item.mask & LVIF_TEXT)
        model->SetText(item.iItem, item.iSubItem, item.pszText);
    // A subitem has only a text here. Other fields in the mask are ignored for it, and the call
    // still succeeds.
    if (item.iSubItem != 0)
        return TRUE;
    ListRow &row = model->Row(item.iItem);
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row.data = item.lParam;
    if (item.mask & LVIF_INDENT)
        row.indent = item.iIndent;
    // Writing through the row reference sends no signal, so the model has to be told for the view
    // to repaint.
    model->RowChanged(item.iItem);
    if (item.mask & LVIF_STATE)
        view->SetState(item.iItem, item.state, item.stateMask);
    return TRUE;
}

// LVM_FINDITEM: from the item after start (the first with -1), on to the
// start again with LVFI_WRAP; texts compare without regard to case.
int ListCtrl::Find(ListViewWidget *view, int start, const LVFINDINFO &info) const
{
    ListModel *model = view->Model();
    const int count = model->Count();
    // With five items and start 2 the search visits 3 and 4, and with LVFI_WRAP then 0, 1 and 2,
    // so start itself comes last. A start past the end is treated like -1.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    const std::string wanted = info.psz ? info.psz : "";
    for (int n = 0; n < count; ++n) {
        int row = first + n;
        if (row >= count) {
            if (!(info.flags & LVFI_WRAP))
                break;
            row -= count;
        }
        // A search by data takes precedence: the text is then not looked at, and callback texts
        // are not requested.
        if (info.flags & LVFI_PARAM) {
            if (model->Row(row).data == info.lParam)
                return row;
            continue;
        }
        const std::string text = model->Text(row, 0);
        // A partial search cuts the label to the length of the wanted text, so "re" finds
        // "Report". An empty wanted text matches any label this way.
        const bool match = (info.flags & LVFI_PARTIAL) ? CompareItemText(text.substr(0, wanted.size()), wanted) == 0
                                                       : CompareItemText(text, wanted) == 0;
        if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) && match)
            return row;
    }
    return -1;
}

// LVM_GETNEXTITEM: the next item below (or above) start that has every
// state the flags name; start -1 searches from the first item.
int ListCtrl::Next(ListViewWidget *view, int start, UINT flags) const
{
    ListModel *model = view->Model();
    // Items have no left or right neighbours in this search, so these directions find nothing.
    if (flags & (LVNI_TOLEFT | LVNI_TORIGHT))
        return -1;
    const int step = (flags & LVNI_ABOVE) ? -1 : 1;
    // The LVNI_ state flags have the same values as the matching LVIS_ bits, which lets them be
    // compared with the row's state directly. Without any of them wanted is 0 and the very next
    // row matches.
    const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // Start 2 goes on to 3, or to 1 with LVNI_ABOVE. Searching upwards from -1 begins at -1, which
    // is no valid row, so the result is -1.
    int row = start < 0 ? (step > 0 ? 0 : -1) : start + step;
    for (; model->Valid(row); row += step)
        if ((model->Row(row).state & wanted) == wanted)
            return row;
    return -1;
}

