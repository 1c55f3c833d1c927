// List boxes: single, multiple (LBS_MULTIPLESEL) or extended (LBS_EXTENDEDSEL)
// selection, items with data, sorted insertion without regard to case;
// LBN_ notifications only with LBS_NOTIFY, for the user's changes only.
#include "controls.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QListWidget>
#include <cstring>

KV_IMPLEMENT_DYNAMIC(ListBox, Control)

namespace {

int Find(const QListWidget *list, int start, const char *text, bool exact)
{
    const int count = list->count();
    if (count == 0 || !text)
        return LB_ERR;
    const QString wanted = AnsiToQString(text);
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString item = list->item(i)->text();
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

} // namespace

BOOL ListBox::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "ListBox", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *ListBox::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    const DWORD style = static_cast<DWORD>(cs.style);
    sorted = style & LBS_SORT;
    notify = style & LBS_NOTIFY;
    auto *list = new QListWidget(parentWidget);
    list->setSelectionMode((style & LBS_NOSEL)           ? QAbstractItemView::NoSelection
                           : (style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                           : (style & LBS_MULTIPLESEL)   ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
    list->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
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

UINT ListBox::SetFocusCode() const
{
    return notify ? LBN_SETFOCUS : 0;
}

UINT ListBox::KillFocusCode() const
{
    return notify ? LBN_KILLFOCUS : 0;
}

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

LRESULT ListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *list = qobject_cast<QListWidget *>(Widget());
    if (!list)
        return Control::DefWindowProc(message, wParam, lParam);
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < list->count();
    const QSignalBlocker blocker(list);
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const QString text = AnsiToQString(lParam ? reinterpret_cast<const char *>(lParam) : "");
        int at = list->count();
        if (message == LB_INSERTSTRING && index >= 0)
            at = std::min(index, list->count());
        else if (message == LB_ADDSTRING && sorted)
            for (at = 0; at < list->count() && list->item(at)->text().compare(text, Qt::CaseInsensitive) <= 0; ++at) {
            }
        auto *item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, QVariant(qulonglong(0)));
        list->insertItem(at, item);
        return at;
    }
    case LB_DELETESTRING:
        if (!valid)
            return LB_ERR;
        delete list->takeItem(index);
        return list->count();
    case LB_RESETCONTENT:
        list->clear();
        return 0;
    case LB_GETCOUNT:
        return list->count();
    case LB_GETCURSEL:
        if (list->selectionMode() == QAbstractItemView::SingleSelection)
            return list->selectedItems().isEmpty() ? LB_ERR : list->row(list->selectedItems().front());
        return list->currentRow() < 0 ? LB_ERR : list->currentRow();
    case LB_SETCURSEL:
        list->clearSelection();
        if (valid) {
            list->setCurrentRow(index);
            list->item(index)->setSelected(true);
        }
        return valid ? index : LB_ERR;
    case LB_GETSEL:
        return valid ? (list->item(index)->isSelected() ? 1 : 0) : LB_ERR;
    case LB_SETSEL: {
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
        for (int i = 0; i < list->count() && items && n < index; ++i)
            if (list->item(i)->isSelected())
                items[n++] = i;
        return n;
    }
    case LB_GETTEXT: {
        if (!valid || !lParam)
            return LB_ERR;
        const std::string text = QStringToAnsi(list->item(index)->text());
        std::memcpy(reinterpret_cast<char *>(lParam), text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN:
        return valid ? static_cast<LRESULT>(QStringToAnsi(list->item(index)->text()).size()) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(list, index, reinterpret_cast<const char *>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int found = Find(list, index, reinterpret_cast<const char *>(lParam), false);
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
        const QModelIndex top = list->indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!valid)
            return LB_ERR;
        list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_GETITEMHEIGHT:
        return list->fontMetrics().height() + 2;
    case LB_SETITEMHEIGHT:
    case LB_SETTABSTOPS:
        return 0;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
