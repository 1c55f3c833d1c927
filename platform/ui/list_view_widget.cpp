// The list view's items, states, geometry and owner-drawn rows. Mouse, keys
// and label editing are in list_view_input.cpp.
#include "list_view_widget.h"
#include "controls.h"
#include "image_list_data.h"
#include "label_edit.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// These two bits follow the selection model. The other state bits are stored by the list itself
// and must survive a refresh.
constexpr UINT SELECTION_STATES = LVIS_SELECTED | LVIS_FOCUSED;

// Items drawn as the list view draws them: without full-row selection only
// the label shows the selection; owner-drawn rows are as high as measured.
class ListItemDelegate : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(ListViewWidget *view) : QStyledItemDelegate(view), view(view) {}
    // Opens the protected initStyleOption to SubItemRect, which needs the same option as the
    // painting to find the icon.
    void Init(QStyleOptionViewItem *option, const QModelIndex &index) const { initStyleOption(option, index); }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; the width still comes from the contents, which column
        // autosizing relies on.
        if (view->OwnerDrawn())
            size.setHeight(view->OwnerRowHeight());
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() > 0 && !(view->ExtendedStyle() & LVS_EX_FULLROWSELECT))
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }

private:
    ListViewWidget *view;
};

} // namespace

ListViewWidget::ListViewWidget(QWidget *parent, DWORD style) : QTreeView(parent), model(new ListModel(this))
{
    // Setting the model creates the selection model, so this must come before ConnectSignals,
    // which connects to it.
    setModel(model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // All rows share one height, which lets RowHeight ask the first row for all of them.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The toolkit's own item editing stays off; labels are edited through EditLabel, which asks
    // the parent first.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the vertical bar count rows, so the position sent with WM_VSCROLL is
    // a row number and not a pixel offset.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new ListItemDelegate(this));
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    model->requestDisplay = [this](NMLVDISPINFO &info) { Notify(LVN_GETDISPINFO, &info.hdr); };
    editTimer.setSingleShot(true);
    // The edit opens on the row that is current when the timer runs out; the pressed row is not
    // remembered.
    QObject::connect(&editTimer, &QTimer::timeout, this, [this]() {
        if (currentIndex().isValid())
            EditLabel(currentIndex().row());
    });
    ApplyStyle(style);
    ConnectSignals();
}

ListViewWidget::~ListViewWidget()
{
    // The editors are destroyed after this body, as members. Without their callbacks they cannot
    // call EndEdit on a widget that is already being taken apart.
    for (auto *edit : {editor.get(), retired.get()})
        if (edit)
            edit->ended = nullptr;
}

void ListViewWidget::ConnectSignals()
{
    QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this](const QItemSelection &selected, const QItemSelection &deselected) {
                         // Newly selected and deselected rows are treated alike, because Changed
                         // works out the new state from the selection model. A row named by
                         // several ranges does no harm: a second refresh finds no difference.
                         for (const QItemSelection *ranges : {&selected, &deselected})
                             for (const QItemSelectionRange &range : *ranges)
                                 for (int row = range.top(); row <= range.bottom(); ++row)
                                     Changed(row);
                     });
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &current, const QModelIndex &previous) {
                         // The focus is on an item, not a subitem (type-ahead searches the labels).
                         if (current.isValid() && current.column() != 0) {
                             // The nested signal arrives with column 0 and so passes the test
                             // above. NoUpdate leaves the selection alone.
                             selectionModel()->setCurrentIndex(model->index(current.row(), 0),
                                                               QItemSelectionModel::NoUpdate);
                             return;
                         }
                         // An invalid index has row -1, which Changed ignores, so the first and
                         // the last focus need no special case.
                         Changed(previous.row());
                         Changed(current.row());
                     });
    QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        NMLISTVIEW info;
        info.iSubItem = section; // the column's index
        Notify(LVN_COLUMNCLICK, &info.hdr);
    });
    const std::pair<QScrollBar *, UINT> bars[] = {{horizontalScrollBar(), WM_HSCROLL}, {verticalScrollBar(), WM_VSCROLL}};
    for (const auto &entry : bars) {
        QScrollBar *bar = entry.first;
        const UINT message = entry.second; // a plain variable: lambdas capture it on every compiler
        // Index 0 is the horizontal bar, 1 the vertical. The lambdas outlive this loop and may
        // keep the reference because it names a member.
        bool &user = userScroll[message == WM_VSCROLL];
        // The bar announces a user's action before its value changes. The flag set here is taken
        // back by the next valueChanged, so a scroll set by the program alone sends no message.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [&user]() { user = true; });
        QObject::connect(bar, &QAbstractSlider::valueChanged, this, [this, &user, message](int value) {
            if (std::exchange(user, false))
                NotifyScroll(message, value);
        });
    }
}

void ListViewWidget::ApplyStyle(DWORD style)
{
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::ExtendedSelection);
    // The header shows only in report mode, and there only without LVS_NOCOLUMNHEADER.
    setHeaderHidden((style & LVS_NOCOLUMNHEADER) || (style & LVS_TYPEMASK) != LVS_REPORT);
    header()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
    viewport()->update();
}

void ListViewWidget::SetExtendedStyle(DWORD style)
{
    // More than the drawing depends on this: HitTest and ItemRect read it to decide whether the
    // columns right of the label belong to the item.
    extendedStyle = style;
    setAllColumnsShowFocus(style & LVS_EX_FULLROWSELECT);
    viewport()->update();
}

HIMAGELIST ListViewWidget::SetImageList(int which, HIMAGELIST list)
{
    // The check keeps the index inside the three slots of images; any other kind stores nothing
    // and returns null.
    if (which < LVSIL_NORMAL || which > LVSIL_STATE)
        return nullptr;
    const HIMAGELIST previous = std::exchange(images[which], list);
    // Only the small list supplies the rows' icons. A new icon size can change the row height,
    // hence the new layout; if no size can be read, the old one stays.
    if (which == LVSIL_SMALL) {
        model->smallImages = list;
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(list, &cx, &cy))
            setIconSize(QSize(cx, cy));
        doItemsLayout();
    }
    return previous;
}

HIMAGELIST ListViewWidget::ImageListOfKind(int which) const
{
    return which >= LVSIL_NORMAL && which <= LVSIL_STATE ? images[which] : nullptr;
}

Control *ListViewWidget::ControlWindow() const
{
    // Null when the widget has no window object or one that is not a Control. Callers must test
    // for it.
    return dynamic_cast<Control *>(WindowFromWidget(this));
}

LRESULT ListViewWidget::Notify(UINT code, NMHDR *header) const
{
    Control *control = ControlWindow();
    // Without a control the answer is 0, which EditLabel reads as consent and EndEdit as a refusal
    // of the new text.
    return control ? control->NotifyParent(code, header) : 0;
}

bool ListViewWidget::OwnerDrawn() const
{
    const Control *control = ControlWindow();
    return control && (control->GetStyle() & LVS_OWNERDRAWFIXED);
}

int ListViewWidget::OwnerRowHeight()
{
    Control *control = ControlWindow();
    // The owner is asked on first use, once a control is there, and the height is then kept. The
    // delegate calls this during layout, so the new layout is scheduled rather than run on the
    // spot.
    if (ownerHeight == 0 && control) {
        ownerHeight = MeasureOwnerItem(control, ODT_LISTVIEW, 0, 0, fontMetrics().height() + 2);
        scheduleDelayedItemsLayout();
    }
    return ownerHeight > 0 ? ownerHeight : fontMetrics().height() + 2;
}

// --- Geometry

int ListViewWidget::RowHeight() const
{
    // An empty list has no row to ask, so the height is estimated: a font of 16 and icons of 16
    // give 20.
    if (model->Count() > 0)
        return rowHeight(model->index(0, 0));
    return std::max(fontMetrics().height(), iconSize().height()) + 4;
}

int ListViewWidget::TopRow() const
{
    const QModelIndex top = indexAt(QPoint(0, 0));
    // Also 0 for an empty list, so the result is not proof that a row exists.
    return top.isValid() ? top.row() : 0;
}

int ListViewWidget::RowsPerPage() const
{
    // Counts whole rows only: a view of 205 with rows of 20 gives 10. The inner limit prevents a
    // division by zero, the outer one keeps a page at one row or more.
    return std::max(1, viewport()->height() / std::max(1, RowHeight()));
}

QRect ListViewWidget::SubItemRect(int row, int column, int code) const
{
    if (!model->Valid(row) || column < 0 || column >= model->columnCount())
        return QRect();
    const QModelIndex index = model->index(row, column);
    const QRect cell = visualRect(index);
    // Only the first column has an icon. Elsewhere the icon is an empty rectangle at the cell's
    // left edge, and every other code gives the whole cell.
    if (column > 0)
        return code == LVIR_ICON ? QRect(cell.topLeft(), QSize(0, cell.height())) : cell;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // The cast is unchecked and relies on the delegate set in the constructor; a different
    // delegate would break it.
    static_cast<ListItemDelegate *>(itemDelegate())->Init(&option, index);
    // With no icon the width is 0, so right() is one less than left() and the label starts at the
    // cell's own edge. An icon from 2 to 17 makes the label start at 18.
    QRect icon = QRect(cell.topLeft(), QSize(0, cell.height()));
    if (option.features & QStyleOptionViewItem::HasDecoration)
        icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    switch (code) {
    case LVIR_ICON:
        return icon;
    case LVIR_LABEL:
        return QRect(QPoint(icon.right() + 1, cell.top()), cell.bottomRight());
    default:
        return cell;
    }
}

QRect ListViewWidget::ItemRect(int row, int code) const
{
    if (!model->Valid(row))
        return QRect();
    const QRect first = visualRect(model->index(row, 0));
    // The bounds cover all columns: widths of 100 and 60 give 160.
    const QRect bounds(first.left(), first.top(), std::max(first.width(), header()->length()), first.height());
    switch (code) {
    case LVIR_ICON:
    case LVIR_LABEL:
        return SubItemRect(row, 0, code);
    case LVIR_SELECTBOUNDS:
        return (extendedStyle & LVS_EX_FULLROWSELECT) ? bounds : first;
    default:
        return bounds;
    }
}

int ListViewWidget::HitTest(LVHITTESTINFO *info) const
{
    const QPoint point(info->pt.x, info->pt.y);
    const QRect client = viewport()->rect();
    info->flags = 0;
    info->iItem = -1;
    info->iSubItem = 0;
    // Outside the client area the flags combine: the point (-5, -3) is both LVHT_ABOVE and
    // LVHT_TOLEFT. No item is looked up then.
    if (point.y() < 0) info->flags |= LVHT_ABOVE;
    if (point.y() >= client.height()) info->flags |= LVHT_BELOW;
    if (point.x() < 0) info->flags |= LVHT_TOLEFT;
    if (point.x() >= client.width()) info->flags |= LVHT_TORIGHT;
    if (info->flags)
        return -1;
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    // Reports the subitem number stored with the column, which need not equal the column's index.
    info->iSubItem = index.column() < model->Columns() ? model->Column(index.column()).subItem : 0;
    // In the first column whatever is not icon counts as label, even the space after the text.
    // Further columns hit the item only with full-row selection; otherwise the result is -1
    // although iSubItem is already filled in.
    if (index.column() == 0)
        info->flags = SubItemRect(index.row(), 0, LVIR_ICON).contains(point) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    else
        info->flags = (extendedStyle & LVS_EX_FULLROWSELECT) ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    if (info->flags == LVHT_NOWHERE)
        return -1;
    info->iItem = index.row();
    return index.row();
}

// --- States

void ListViewWidget::Changed(int row)
{
    if (!model->Valid(row))
        return;
    StateChange change;
    // Quiet wins over a batch: the stored state follows the view and the change is dropped. In a
    // batch the row is only noted, and its state stays old until EndBatch.
    if (quiet)
        Refresh(row, &change);
    else if (batching)
        pending.push_back(row);
    else if (Refresh(row, &change))
        NotifyChange(change);
}

bool ListViewWidget::Refresh(int row, StateChange *change)
{
    if (!model->Valid(row))
        return false;
    ListRow &item = model->Row(row);
    const QModelIndex current = currentIndex();
    const UINT now = (selectionModel()->isRowSelected(row, QModelIndex()) ? LVIS_SELECTED : 0) |
                     (current.isValid() && current.row() == row ? LVIS_FOCUSED : 0);
    // Replaces the two selection bits and keeps the rest: selected and cut (0x6) becomes focused
    // and cut (0x5) when the row loses the selection and gains the focus.
    const UINT updated = (item.state & ~SELECTION_STATES) | now;
    // When nothing differs, change is left unset, so callers may use it only after a true result.
    if (updated == item.state)
        return false;
    *change = StateChange{row, item.state, updated};
    item.state = updated;
    if (now & LVIS_FOCUSED)
        focusRow = row;
    return true;
}

void ListViewWidget::NotifyChange(const StateChange &change)
{
    NMLISTVIEW info;
    info.iItem = change.row;
    info.uNewState = change.now;
    info.uOldState = change.old;
    info.uChanged = LVIF_STATE;
    // An earlier notification may have led the parent to delete rows, so the row is checked before
    // its data is read.
    info.lParam = model->Valid(change.row) ? model->Row(change.row).data : 0;
    Notify(LVN_ITEMCHANGED, &info.hdr);
}

// Every state is brought up to date before the first notification, so that
// the parent sees the final selection whichever item it hears of first.
void ListViewWidget::EndBatch()
{
    // Batches nest, and only the outermost one reports.
    if (--batching > 0)
        return;
    std::vector<int> rows = std::move(pending);
    pending.clear();
    // Each row is handled once, in ascending order: 5, 2, 5 becomes 2, 5. A row that changed and
    // changed back within the batch is not reported, because its stored state already matches.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<StateChange> changes;
    for (int row : rows)
        if (StateChange change; Refresh(row, &change))
            changes.push_back(change);
    for (const StateChange &change : changes)
        NotifyChange(change);
}

void ListViewWidget::EndQuiet()
{
    if (--quiet > 0)
        return;
    // Only the focus can have moved on its own: to the row now current.
    StateChange change;
    // Refresh is called directly because Changed would notify again now that quiet is 0. The row
    // that last held the focus loses the bit if it is no longer current.
    if (model->Valid(focusRow))
        Refresh(focusRow, &change);
    Refresh(currentIndex().row(), &change);
}

void ListViewWidget::SetState(int row, UINT state, UINT mask)
{
    Batch batch(this);
    const bool single = selectionMode() == QAbstractItemView::SingleSelection;
    // A negative row means all items. Single selection cannot select all, so there the request
    // clears the selection.
    if (row < 0) {
        if (mask & LVIS_SELECTED)
            (state & LVIS_SELECTED) && !single ? selectAll() : clearSelection();
        // The selection has been dealt with above and the focus cannot be on every item, so both
        // bits are taken out of the mask for the single rows.
        for (int i = 0; i < model->Count(); ++i)
            SetState(i, state, mask & ~(LVIS_SELECTED | LVIS_FOCUSED));
        return;
    }
    if (!model->Valid(row))
        return;
    const QModelIndex index = model->index(row, 0);
    if (mask & LVIS_SELECTED) {
        // Selecting through the selection model bypasses the view's selection mode, so in single
        // selection the old item has to be cleared here. Whole rows are selected because Refresh
        // asks whether the row is selected.
        const auto how = (state & LVIS_SELECTED) ? (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select)
                                                 : QItemSelectionModel::Deselect;
        selectionModel()->select(index, how | QItemSelectionModel::Rows);
    }
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if ((mask & LVIS_FOCUSED) && currentIndex().row() == row)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // The states the list keeps itself: cut, drop target, overlay and state images.
    const UINT own = mask & ~SELECTION_STATES;
    ListRow &item = model->Row(row);
    const UINT old = item.state;
    // Only bits in the mask change, and a notification follows only if the value differs. It goes
    // out at once, while those for selection and focus wait for the end of the batch.
    item.state = (old & ~own) | (state & own);
    if (item.state != old) {
        model->RowChanged(row);
        NotifyChange(StateChange{row, old, item.state});
    }
}

// --- Owner drawing

void ListViewWidget::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Control *control = ControlWindow();
    if (!control || !(control->GetStyle() & LVS_OWNERDRAWFIXED)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const int row = index.row();
    // The owner gets the rectangle of the whole row across all columns, not one cell at a time.
    const QRect bounds = ItemRect(row, LVIR_BOUNDS);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTVIEW;
    item.itemID = static_cast<UINT>(row);
    item.itemAction = ODA_DRAWENTIRE;
    // The focus state needs both the current row and the keyboard focus in the list, so a list
    // without focus shows no focused item.
    item.itemState = (selectionModel()->isRowSelected(row, QModelIndex()) ? ODS_SELECTED : 0) |
                     (currentIndex().row() == row && hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
    item.rcItem = ToRECT(bounds);
    item.itemData = static_cast<DWORD_PTR>(model->Row(row).data);
    DrawOwnerItem(control, item, canvas, painter, bounds);
}
