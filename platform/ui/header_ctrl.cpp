/*
 * Gives a Qt header view the behaviour of the "SysHeader32" control. The public functions only
 * pack their arguments into HDM_ messages; DefWindowProc unpacks them, checks the index and calls
 * Get, Set or HitTest. Texts, formats, data and images live in the ListModel, while widths and
 * order are read from the QHeaderView, so both must be present for a message to be answered here.
 * The widget is either created by CreateWidget or borrowed from a list view through AttachToView.
 */
#include "header_ctrl.h"
#include "list_model.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include <QApplication>
#include <QHeaderView>

KV_IMPLEMENT_DYNAMIC(HeaderCtrl, Control)

namespace {

// With a divider at x = 100, the points from 97 to 103 count as on it.
constexpr int DIVIDER_MARGIN = 3; // pixels either side of a divider that count as on it

void NotifyOf(QHeaderView *header, UINT code, int section, HDITEM *item)
{
    // A header view that is not the window of a HeaderCtrl sends nothing. The item is null for
    // clicks, and for width changes it points to a local of the caller, so the parent may use it
    // only during the notification.
    if (auto *control = dynamic_cast<HeaderCtrl *>(WindowFromWidget(header))) {
        NMHEADER info;
        info.iItem = section;
        info.pitem = item;
        control->NotifyParent(code, &info.hdr);
    }
}

} // namespace

BOOL HeaderCtrl::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "SysHeader32", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *HeaderCtrl::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    auto *header = new QHeaderView(Qt::Horizontal, parentWidget);
    auto *items = new ListModel(header);
    items->oneColumnAtLeast = false;
    header->setModel(items);
    header->setStretchLastSection(false);
    header->setSectionsClickable(cs.style & HDS_BUTTONS);
    QObject::connect(header, &QHeaderView::sectionClicked, header,
                     [header](int section) { NotifyOf(header, HDN_ITEMCLICK, section, nullptr); });
    QObject::connect(header, &QHeaderView::sectionResized, header, [header](int section, int, int size) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            return; // only widths the user drags are told
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = size;
        NotifyOf(header, HDN_ITEMCHANGED, section, &item);
    });
    return header;
}

BOOL HeaderCtrl::AttachToView(QHeaderView *header)
{
    // Refused when this object already has a window, or when the model is not a ListModel, since
    // Items() would then answer null and the HDM_ messages would go unanswered.
    if (GetSafeHwnd() || !header || !dynamic_cast<ListModel *>(header->model()))
        return FALSE;
    AttachWidget(header, header, WS_CHILD | HDS_BUTTONS, 0, 0);
    State().borrowedWidget = true; // the list view's own, which goes with the list
    return TRUE;
}

QHeaderView *HeaderCtrl::View() const
{
    return qobject_cast<QHeaderView *>(Widget());
}

ListModel *HeaderCtrl::Items() const
{
    QHeaderView *header = View();
    return header ? dynamic_cast<ListModel *>(header->model()) : nullptr;
}

LRESULT HeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QHeaderView *header = View();
    ListModel *items = Items();
    if (!header || !items)
        return Control::DefWindowProc(message, wParam, lParam);
    // The casts bring back the sign that was lost in WPARAM, so that an index of -1 arrives as -1
    // and fails the checks instead of becoming a huge number.
    const int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < items->Columns();
    switch (message) {
    case HDM_GETITEMCOUNT:
        return items->Columns();
    case HDM_INSERTITEM: {
        const auto *item = reinterpret_cast<const HDITEM *>(lParam);
        if (!item || index < 0)
            return -1;
        // An index past the end appends: with 3 columns, index 99 inserts at 3, and 3 is what the
        // caller gets back.
        const int at = std::min(index, items->Columns());
        ListColumn column;
        column.subItem = at;
        items->InsertColumn(at, column);
        // The width starts at 0 because Set changes it only under HDI_WIDTH; without this line a
        // column inserted with no width would keep Qt's default size.
        header->resizeSection(at, 0);
        Set(at, *item);
        return at;
    }
    case HDM_DELETEITEM:
        if (!valid)
            return FALSE;
        items->RemoveColumn(index);
        return TRUE;
    case HDM_GETITEM:
        return valid && lParam && Get(index, *reinterpret_cast<HDITEM *>(lParam));
    case HDM_SETITEM:
        return valid && lParam && Set(index, *reinterpret_cast<const HDITEM *>(lParam));
    case HDM_GETITEMRECT:
        if (!valid || !lParam)
            return FALSE;
        *reinterpret_cast<RECT *>(lParam) =
            ToRECT(QRect(header->sectionViewportPosition(index), 0, header->sectionSize(index), header->height()));
        return TRUE;
    case HDM_HITTEST:
        return lParam ? HitTest(*reinterpret_cast<HDHITTESTINFO *>(lParam)) : -1;
    case HDM_LAYOUT: {
        auto *layout = reinterpret_cast<HDLAYOUT *>(lParam);
        if (!layout || !layout->prc || !layout->pwpos)
            return FALSE;
        // Only computes places and moves nothing; the caller applies the result. With an area from
        // 0,0 to 200,100 and a height of 20, the header's place is 0,0 with size 200 by 20, and
        // the area's top becomes 20. A hidden header takes no height.
        const int height = (GetStyle() & HDS_HIDDEN) ? 0 : header->sizeHint().height();
        RECT &area = *layout->prc;
        *layout->pwpos = WINDOWPOS{GetSafeHwnd(), nullptr, area.left, area.top, area.right - area.left, height, 0};
        // Must follow the filling of pwpos, which needs the old top.
        area.top += height;
        return TRUE;
    }
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}

BOOL HeaderCtrl::Get(int index, HDITEM &item) const
{
    // Items() and the index are not checked here or in Set; DefWindowProc has done both before
    // calling.
    const ListColumn &column = Items()->Column(index);
    if (item.mask & HDI_WIDTH)
        item.cxy = View()->sectionSize(index);
    if (item.mask & HDI_TEXT)
        CopyItemText(column.text, item.pszText, item.cchTextMax);
    // Only the justification bits are stored by Set, so HDF_STRING is added back for the reader.
    if (item.mask & HDI_FORMAT)
        item.fmt = (column.fmt & HDF_JUSTIFYMASK) | HDF_STRING;
    if (item.mask & HDI_LPARAM)
        item.lParam = column.data;
    if (item.mask & HDI_IMAGE)
        item.iImage = column.image;
    if (item.mask & HDI_ORDER)
        item.iOrder = View()->visualIndex(index);
    return TRUE;
}

BOOL HeaderCtrl::Set(int index, const HDITEM &item)
{
    ListColumn &column = Items()->Column(index);
    if (item.mask & HDI_TEXT)
        column.text = item.pszText ? item.pszText : "";
    if (item.mask & HDI_FORMAT)
        column.fmt = item.fmt & HDF_JUSTIFYMASK;
    if (item.mask & HDI_LPARAM)
        column.data = item.lParam;
    if (item.mask & HDI_IMAGE)
        column.image = item.iImage;
    if (item.mask & HDI_WIDTH)
        View()->resizeSection(index, std::max(0, item.cxy));
    // The fields above were written straight into the model's column, so the model has to be told
    // of the change afterwards.
    Items()->ColumnChanged(index);
    return TRUE;
}

int HeaderCtrl::HitTest(HDHITTESTINFO &info) const
{
    QHeaderView *header = View();
    const QPoint point(info.pt.x, info.pt.y);
    info.iItem = -1;
    // The outside flags can combine, as HHT_ABOVE with HHT_TOLEFT at a corner; with one of them
    // set no column is looked for.
    info.flags = 0;
    if (point.y() < 0) info.flags |= HHT_ABOVE;
    if (point.y() >= header->height()) info.flags |= HHT_BELOW;
    if (point.x() < 0) info.flags |= HHT_TOLEFT;
    if (point.x() >= header->width()) info.flags |= HHT_TORIGHT;
    if (info.flags)
        return -1;
    // Dividers are tried before headings, because their margin reaches into the next column. With
    // widths 50 and 80, x = 52 is 2 pixels from the first right edge and answers divider 0,
    // although it lies over column 1; x = 60 is near no edge and answers heading 1.
    for (int index = 0; index < Items()->Columns(); ++index) {
        const int right = header->sectionViewportPosition(index) + header->sectionSize(index);
        if (std::abs(point.x() - right) <= DIVIDER_MARGIN) {
            info.iItem = index;
            info.flags = HHT_ONDIVIDER;
            return index;
        }
    }
    info.iItem = header->logicalIndexAt(point.x());
    info.flags = info.iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
    return info.iItem;
}

// --- Member functions: each sends its message.

int HeaderCtrl::GetItemCount() const
{
    // SendMessage is not const, hence the cast; the query itself changes nothing in the header.
    return static_cast<int>(const_cast<HeaderCtrl *>(this)->SendMessage(HDM_GETITEMCOUNT));
}

int HeaderCtrl::InsertItem(int index, const HDITEM *item)
{
    return static_cast<int>(SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL HeaderCtrl::DeleteItem(int index)
{
    return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index)));
}

BOOL HeaderCtrl::GetItem(int index, HDITEM *item) const
{
    return static_cast<BOOL>(
        const_cast<HeaderCtrl *>(this)->SendMessage(HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL HeaderCtrl::SetItem(int index, const HDITEM *item)
{
    return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}

BOOL HeaderCtrl::GetItemRect(int index, RECT *rect) const
{
    return static_cast<BOOL>(const_cast<HeaderCtrl *>(this)->SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index),
                                                                           reinterpret_cast<LPARAM>(rect)));
}

BOOL HeaderCtrl::Layout(HDLAYOUT *layout)
{
    return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout)));
}
