// List boxes: single, multiple (LBS_MULTIPLESEL) or extended (LBS_EXTENDEDSEL)
// selection, items with data, sorted insertion without regard to case;
// LBN_ notifications only with LBS_NOTIFY, for the user's changes only.
// Owner-drawn list boxes have their owner measure and draw the items;
// without LBS_HASSTRINGS an item is only its data, and a sorted one asks
// the owner for the order (WM_COMPAREITEM).
#include "controls.h"
#include "owner_draw_item.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QListWidget>
#include <cstring>

KV_IMPLEMENT_DYNAMIC(ListBox, Control)

BOOL ListBox::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "ListBox", nullptr, style | WS_CHILD, rect, parent, id);
}

// Selection mode, focus policy and the drawing delegate are chosen from the creation style here,
// while LBS_NOTIFY is looked up again at each signal. The handlers find their ListBox through the
// widget at that moment instead of holding a pointer to it, so a widget without a ListBox just
// sends nothing.
QWidget *ListBox::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    const DWORD style = static_cast<DWORD>(cs.style);
    auto *list = new QListWidget(parentWidget);
    // The order of the tests decides when styles are combined: LBS_NOSEL wins over
    // LBS_EXTENDEDSEL, which wins over LBS_MULTIPLESEL. A list with both of the last two gets
    // extended selection.
    list->setSelectionMode((style & LBS_NOSEL)           ? QAbstractItemView::NoSelection
                           : (style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                           : (style & LBS_MULTIPLESEL)   ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
    // Without WS_TABSTOP the list still takes the focus from a click, but Tab passes it by.
    list->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))
        list->setItemDelegate(new OwnerDrawDelegate(ODT_LISTBOX, list));
    // The mouse arrives on the rows' area inside the frame: a list box that
    // drags its entries sees the presses and moves there.
    State().input = list->viewport();
    // Using the list as the context object ends the connection together with the widget.
    // DefWindowProc blocks the list's signals while it works, so a selection made by a message
    // does not arrive here.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list]() {
        auto *control = dynamic_cast<ListBox *>(WindowFromWidget(list));
        if (control && (control->GetStyle() & LBS_NOTIFY))
            control->NotifyParent(LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list]() {
        auto *control = dynamic_cast<ListBox *>(WindowFromWidget(list));
        if (control && (control->GetStyle() & LBS_NOTIFY))
            control->NotifyParent(LBN_DBLCLK);
    });
    return list;
}

void ListBox::SetDisabledBackground(COLORREF background)
{
    QWidget *widget = Widget();
    if (!widget)
        return;
    // Works on a copy of the palette and changes the Disabled group alone, so the colours of an
    // enabled list stay as they are.
    QPalette palette = widget->palette();
    const QColor color(GetRValue(background), GetGValue(background), GetBValue(background));
    palette.setColor(QPalette::Disabled, QPalette::Base, color);
    palette.setColor(QPalette::Disabled, QPalette::Window, color);
    widget->setPalette(palette);
}

// The owner measures the items of a fixed height once, on first need.
void ListBox::EnsureMeasured()
{
    // A fixed height of 0 means not measured yet. The static cast below relies on CreateWidget
    // having installed an OwnerDrawDelegate for the owner-drawn styles.
    auto *list = qobject_cast<QListWidget *>(Widget());
    if (!OwnerDrawn() || VariableHeight() || !list)
        return;
    auto *delegate = static_cast<OwnerDrawDelegate *>(list->itemDelegate());
    if (delegate->FixedHeight() == 0)
        delegate->SetFixedHeight(MeasureOwnerItem(this, ODT_LISTBOX, 0, 0, list->fontMetrics().height()));
}

// A new item: a text, or for owner-drawn lists without strings the item
// data itself. Sorted lists place it by text or by the owner's comparison.
int ListBox::InsertItem(int index, bool append, LPARAM value)
{
    auto *list = qobject_cast<QListWidget *>(Widget());
    // The owner's fixed height is fetched before the first row goes in. This can send a message to
    // the owner, so it comes before the position is worked out from the count.
    EnsureMeasured();
    const bool hasStrings = HasStrings();
    const DWORD_PTR data = hasStrings ? 0 : static_cast<DWORD_PTR>(value);
    const QString text = hasStrings ? AnsiToQString(value ? reinterpret_cast<const char *>(value) : "") : QString();
    // The end is the default, kept by an unsorted append and by an insertion at a negative index.
    // An insertion past the end is clamped: index 10 in a list of 3 gives 3. Only an append
    // honours LBS_SORT; LB_INSERTSTRING puts the item where it was told, even in a sorted list.
    int at = list->count();
    if (!append && index >= 0)
        at = std::min(index, list->count());
    else if (append && (GetStyle() & LBS_SORT))
        at = SortedPosition(list->count(), [&](int i) {
            // Tells whether row i belongs after the new item. Texts that differ only in case
            // compare as 0, so such a row does not count as coming after.
            return hasStrings ? list->item(i)->text().compare(text, Qt::CaseInsensitive) > 0
                              : OwnerSortsAfter(this, ODT_LISTBOX, i,
                                                list->item(i)->data(ITEM_DATA_ROLE).toULongLong(), data);
        });
    auto *item = new QListWidgetItem(text);
    // For lists with strings the data starts as 0, since lParam was the text and not a value to
    // keep.
    item->setData(ITEM_DATA_ROLE, QVariant(qulonglong(data)));
    // The height is measured while the item is still outside the list, with the index it is about
    // to get, so that the row has its height from its first layout on.
    if (VariableHeight())
        item->setData(ITEM_HEIGHT_ROLE, MeasureOwnerItem(this, ODT_LISTBOX, static_cast<UINT>(at), data,
                                                         list->fontMetrics().height()));
    // The list owns the item from here on and deletes it when cleared; LB_DELETESTRING has to take
    // it back first.
    list->insertItem(at, item);
    return at;
}

// The first index from start + 1 (wrapping) whose text matches (a prefix,
// or the whole text without regard to case), or whose data is the value
// for lists without strings; LB_ERR for none.
int ListBox::Find(int start, LPARAM value, bool exact) const
{
    // Uses the widget unchecked: DefWindowProc calls this only after it has found the list.
    auto *list = qobject_cast<QListWidget *>(Widget());
    const bool hasStrings = HasStrings();
    const int count = list->count();
    // A null pointer is refused only where it would be read as text; for lists without strings 0
    // is a value like any other and is searched for.
    if (count == 0 || (hasStrings && !value))
        return LB_ERR;
    const QString wanted = hasStrings ? AnsiToQString(reinterpret_cast<const char *>(value)) : QString();
    // With 5 rows and start 3 the search visits 4, 0, 1, 2, 3, so the start row itself is tried
    // last. A start of -1 or past the end begins at row 0; starting from the last row, 4, gives 5,
    // which the remainder below turns into 0.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        // Data must match as a whole number, so exact makes no difference here.
        if (!hasStrings) {
            if (list->item(i)->data(ITEM_DATA_ROLE).toULongLong() == static_cast<qulonglong>(value))
                return i;
            continue;
        }
        const QString item = list->item(i)->text();
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

// There are three sources of the height. Plain lists use the font's height plus 2 (16 gives 18)
// and fixed owner-drawn ones the delegate's height, both whatever the index. Only variable lists
// look at the row, and only they answer LB_ERR for an index out of range.
LRESULT ListBox::ItemHeight(int index)
{
    auto *list = qobject_cast<QListWidget *>(Widget());
    EnsureMeasured();
    if (!OwnerDrawn())
        return list->fontMetrics().height() + 2;
    if (!VariableHeight())
        return static_cast<OwnerDrawDelegate *>(list->itemDelegate())->FixedHeight();
    return index >= 0 && index < list->count() ? list->item(index)->data(ITEM_HEIGHT_ROLE).toInt() : LB_ERR;
}

// LB_GETTEXT: the text, or for lists without strings the item's data.
LRESULT ListBox::CopyText(int index, LPARAM buffer) const
{
    // The caller must have checked the index and the buffer, as LB_GETTEXT does; neither is tested
    // here.
    auto *list = qobject_cast<QListWidget *>(Widget());
    if (!HasStrings()) {
        // Copied byte by byte because a caller's char buffer need not be aligned for a DWORD_PTR.
        const DWORD_PTR data = static_cast<DWORD_PTR>(list->item(index)->data(ITEM_DATA_ROLE).toULongLong());
        std::memcpy(reinterpret_cast<void *>(buffer), &data, sizeof data);
        return sizeof data;
    }
    // The buffer needs room for LB_GETTEXTLEN plus one byte: "abc" writes 4 bytes with the
    // terminator and returns 3.
    const std::string text = QStringToAnsi(list->item(index)->text());
    std::memcpy(reinterpret_cast<char *>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

UINT ListBox::SetFocusCode() const
{
    return (GetStyle() & LBS_NOTIFY) ? LBN_SETFOCUS : 0;
}

UINT ListBox::KillFocusCode() const
{
    return (GetStyle() & LBS_NOTIFY) ? LBN_KILLFOCUS : 0;
}

// Like the other wrappers below, this goes through SendMessage instead of touching the widget, so
// a direct call and a message sent from elsewhere end in the same code in DefWindowProc.
int ListBox::AddString(const char *text)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int ListBox::InsertString(int index, const char *text)
{
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int ListBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}

void ListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

// SendMessage is not const, hence the cast here and in the other getters; the messages they send
// only read the list.
int ListBox::GetCount() const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETCOUNT));
}

int ListBox::GetCurSel() const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETCURSEL));
}

int ListBox::SetCurSel(int index)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
}

int ListBox::GetSel(int index) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
}

int ListBox::SetSel(int index, BOOL select)
{
    // LB_SETSEL has its arguments the other way round from its neighbours: the flag travels in
    // wParam and the row in lParam. Row -1 sets or clears the whole list.
    return static_cast<int>(SendMessage(LB_SETSEL, select, index));
}

int ListBox::GetSelCount() const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETSELCOUNT));
}

int ListBox::GetText(int index, char *buffer) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETTEXT, static_cast<WPARAM>(index),
                                                                       reinterpret_cast<LPARAM>(buffer)));
}

void ListBox::GetText(int index, std::string &text) const
{
    // The length comes without the terminator, but LB_GETTEXT writes one, so the string is made
    // one longer and then cut back: "abc" gets 4 bytes and ends with 3. A bad index gives LB_ERR,
    // which is negative, and leaves the text empty. Without strings the result is the raw bytes of
    // the item's data.
    const int length = GetTextLen(index);
    if (length < 0) {
        text.clear();
        return;
    }
    text.assign(static_cast<size_t>(length) + 1, '\0');
    GetText(index, text.data());
    text.resize(static_cast<size_t>(length));
}

int ListBox::GetTextLen(int index) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
}

int ListBox::FindString(int start, const char *text) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start),
                                                                       reinterpret_cast<LPARAM>(text)));
}

int ListBox::FindStringExact(int start, const char *text) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                                                       reinterpret_cast<LPARAM>(text)));
}

DWORD_PTR ListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(const_cast<ListBox *>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
}

int ListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}

int ListBox::GetTopIndex() const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETTOPINDEX));
}

int ListBox::SetTopIndex(int index)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
}

int ListBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height)));
}

int ListBox::GetItemHeight(int index) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
}

int ListBox::GetItemRect(int index, RECT *rect) const
{
    return static_cast<int>(const_cast<ListBox *>(this)->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index),
                                                                       reinterpret_cast<LPARAM>(rect)));
}

LRESULT ListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *list = qobject_cast<QListWidget *>(Widget());
    if (!list)
        return Control::DefWindowProc(message, wParam, lParam);
    // Going through intptr_t keeps a -1 passed in wParam negative. Not every message has a row
    // there: LB_GETSELITEMS passes the buffer's capacity, the searches their start row and
    // LB_SETSEL a flag, so valid means nothing for these.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < list->count();
    // Keeps the program's own changes from sending LBN_SELCHANGE. Only signals of the list widget
    // itself are held back; its model and selection model still tell the view what to repaint. The
    // block lasts until this function returns.
    const QSignalBlocker blocker(list);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        return InsertItem(index, message == LB_ADDSTRING, lParam);
    case LB_DELETESTRING:
        if (!valid)
            return LB_ERR;
        // takeItem hands the item back to the caller, so without the delete it would leak. The
        // answer is the number of rows left.
        delete list->takeItem(index);
        return list->count();
    case LB_RESETCONTENT:
        list->clear();
        return 0;
    case LB_GETCOUNT:
        return list->count();
    case LB_GETCURSEL:
        // In single selection a row can be current without being selected, so the selection is
        // asked. In the other modes the answer is the row with the focus, selected or not.
        if (list->selectionMode() == QAbstractItemView::SingleSelection)
            return list->selectedItems().isEmpty() ? LB_ERR : list->row(list->selectedItems().front());
        return list->currentRow() < 0 ? LB_ERR : list->currentRow();
    case LB_SETCURSEL:
        // Clearing comes before the check, so that index -1 removes the selection, although it
        // then answers LB_ERR. The explicit setSelected makes sure the row ends up selected
        // whatever setCurrentRow does in the list's mode.
        list->clearSelection();
        if (valid) {
            list->setCurrentRow(index);
            list->item(index)->setSelected(true);
        }
        return valid ? index : LB_ERR;
    case LB_GETSEL:
        return valid ? (list->item(index)->isSelected() ? 1 : 0) : LB_ERR;
    case LB_SETSEL: {
        // The row is in lParam here, so valid, worked out from wParam, cannot be used and the
        // range is checked again.
        const int which = static_cast<int>(lParam);
        if (which == -1) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setSelected(wParam != 0);
            return 0;
        }
        if (which < 0 || which >= list->count())
            return LB_ERR;
        list->item(which)->setSelected(wParam != 0);
        return 0;
    }
    case LB_GETSELCOUNT:
        return static_cast<LRESULT>(list->selectedItems().size());
    case LB_GETSELITEMS: {
        auto *items = reinterpret_cast<int *>(lParam);
        int n = 0;
        // index is the number of entries the buffer can hold. With rows 1, 3 and 4 selected and
        // room for 2, it writes 1 and 3 and returns 2; a null buffer gives 0.
        for (int i = 0; i < list->count() && items && n < index; ++i)
            if (list->item(i)->isSelected())
                items[n++] = i;
        return n;
    }
    case LB_GETTEXT:
        return valid && lParam ? CopyText(index, lParam) : LB_ERR;
    case LB_GETTEXTLEN:
        if (!valid)
            return LB_ERR;
        // Counted after conversion to the code page, in bytes, to agree with what CopyText writes.
        return HasStrings() ? static_cast<LRESULT>(QStringToAnsi(list->item(index)->text()).size()) : sizeof(DWORD_PTR);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(index, lParam, message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        // Searches by prefix, from the row after index. When nothing matches, the old selection
        // stays.
        const int found = Find(index, lParam, false);
        if (found != LB_ERR) {
            list->clearSelection();
            list->setCurrentRow(found);
            list->item(found)->setSelected(true);
        }
        return found;
    }
    case LB_GETITEMDATA:
        return valid ? static_cast<LRESULT>(list->item(index)->data(Qt::UserRole).toULongLong()) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid)
            return LB_ERR;
        list->item(index)->setData(Qt::UserRole, QVariant(qulonglong(static_cast<DWORD_PTR>(lParam))));
        return 0;
    case LB_GETTOPINDEX: {
        // A point just inside the corner of the rows' area meets the first visible row; an empty
        // list has none there and answers 0.
        const QModelIndex top = list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid)
            return LB_ERR;
        list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETITEMHEIGHT:
        return ItemHeight(index);
    case LB_SETITEMHEIGHT:
        // Heights outside 1 to 255 and lists that are not owner-drawn are passed over, still with
        // the answer 0. A fixed list takes the height for its rows in common and ignores the
        // index; a variable one needs a valid row.
        if (OwnerDrawn() && lParam > 0 && lParam < 256) {
            EnsureMeasured();
            if (!VariableHeight())
                static_cast<OwnerDrawDelegate *>(list->itemDelegate())->SetFixedHeight(static_cast<int>(lParam));
            else if (valid)
                list->item(index)->setData(ITEM_HEIGHT_ROLE, static_cast<int>(lParam));
            // Rows below a changed one have to move, so the whole list is laid out again.
            list->doItemsLayout();
        }
        return 0;
    // The rectangle is relative to the rows' area, and for a row scrolled out of view it lies
    // outside the visible part.
    case LB_GETITEMRECT:
        if (!valid || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT *>(lParam) = ToRECT(list->visualItemRect(list->item(index)));
        return 0;
    case LB_SETTABSTOPS:
        return 0;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
