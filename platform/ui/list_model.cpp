/*
 * Keeps the rows and columns of a list and presents them to Qt's views, announcing structural
 * changes so that selection and scrolling keep up. Display requests map a column to its subitem,
 * and texts or images left to the parent are fetched through requestDisplay at the moment they are
 * needed. Code that writes through Row() or Column() must call RowChanged or ColumnChanged
 * afterwards, since those references send no signals. The parent's callback can run inside a plain
 * read, so references to rows should not be relied on across Text or Image.
 */
#include "list_model.h"
#include "image_list_data.h"
#include "system_metrics.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Size of the buffer offered to the parent for a callback text. A longer text can be given only by
// pointing pszText at a string of the parent's own.
constexpr int TEXT_BUFFER = 260;

Qt::Alignment AlignmentOf(int fmt)
{
    // The mask drops the other format bits, which would otherwise keep the cases from matching.
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The text an answer to LVN_GETDISPINFO points to: the buffer it filled
// (no further than its size) or a text of the parent's own.
std::string AnswerText(const LVITEM &item, const char *buffer)
{
    if (!item.pszText || item.pszText == LPSTR_TEXTCALLBACK)
        return std::string();
    // The parent may fill the buffer to its end without a zero, so the length is bounded by the
    // buffer's size.
    if (item.pszText == buffer)
        return std::string(buffer, strnlen(buffer, TEXT_BUFFER));
    return std::string(item.pszText);
}

} // namespace

int CopyItemText(const std::string &text, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // One byte is kept for the zero: "Hello" into 4 bytes gives "Hel" and returns 3. The size test
    // above keeps this from going negative.
    const int copied = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

// Both texts are decoded to Unicode first, so that case is ignored for letters beyond ASCII too.
int CompareItemText(const std::string &a, const std::string &b)
{
    return AnsiToQString(a).compare(AnsiToQString(b), Qt::CaseInsensitive);
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, and Qt asks about them through a valid parent, so the
    // answer there must be 0.
    return parent.isValid() ? 0 : Count();
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(oneColumnAtLeast ? 1 : 0, Columns());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !Valid(index.row()))
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    const bool dropTarget = Row(row).state & LVIS_DROPHILITED;
    switch (role) {
    case Qt::DisplayRole: {
        // Columns may show subitems in another order than their own. While no columns exist, the
        // single implied column 0 shows subitem 0, the label.
        const int subItem = column < Columns() ? columns[static_cast<size_t>(column)].subItem : column;
        return AnsiToQString(Text(row, subItem));
    }
    case Qt::DecorationRole:
        // Only the first column carries the item's image. A list without small images returns
        // here, before Image() could ask the parent.
        if (column != 0 || !smallImages)
            return QVariant();
        if (QPixmap image = ImageListPixmap(smallImages, Image(row)); !image.isNull())
            return image;
        return QVariant();
    case Qt::TextAlignmentRole:
        return column < Columns() ? QVariant(AlignmentOf(columns[static_cast<size_t>(column)].fmt)) : QVariant();
    case Qt::BackgroundRole:
        // A drop target is drawn in the selection colours without being selected. For other rows
        // the empty answer leaves the colour to the view.
        return dropTarget ? QVariant(ToQColor(GetSysColor(COLOR_HIGHLIGHT))) : QVariant();
    case Qt::ForegroundRole:
        return dropTarget ? QVariant(ToQColor(GetSysColor(COLOR_HIGHLIGHTTEXT))) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns())
        return QVariant();
    const ListColumn &column = columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return AnsiToQString(column.text);
    if (role == Qt::TextAlignmentRole)
        return QVariant(AlignmentOf(column.fmt));
    return QVariant();
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- Items

void ListModel::InsertRow(int at, ListRow row)
{
    at = std::clamp(at, 0, Count());
    // Qt needs the begin and end calls around the change itself; without them the views' indexes
    // would no longer match the rows.
    beginInsertRows(QModelIndex(), at, at);
    rows.insert(rows.begin() + at, std::move(row));
    endInsertRows();
}

void ListModel::RemoveRow(int row)
{
    if (!Valid(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows.erase(rows.begin() + row);
    endRemoveRows();
}

void ListModel::Clear()
{
    // A reset makes the views drop their selection and current item as well, which suits an
    // emptied list.
    beginResetModel();
    rows.clear();
    endResetModel();
}

void ListModel::RowChanged(int row)
{
    if (Valid(row))
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListModel::SortRows(const std::function<bool(const ListRow &, const ListRow &)> &less)
{
    // Has to come before the rows move, so that views can save their positions as persistent
    // indexes, which are translated below.
    emit layoutAboutToBeChanged();
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes and leaves the rows where they are, so less sees intact rows throughout. Rows
    // C, A, B give the order 1, 2, 0. Being stable, it keeps equal rows in sequence.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(Row(a), Row(b)); });
    std::vector<ListRow> sorted;
    sorted.reserve(rows.size());
    std::vector<int> newPlace(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(rows[static_cast<size_t>(order[i])]));
        // The inverse of order, from old row to new: for C, A, B it is 2, 0, 1. It is what moves
        // selection and focus along with their items.
        newPlace[static_cast<size_t>(order[i])] = static_cast<int>(i);
    }
    rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &old : before)
        after.push_back(index(newPlace[static_cast<size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

std::string ListModel::Text(int row, int subItem) const
{
    if (!Valid(row) || subItem < 0)
        return std::string();
    const ListRow &item = Row(row);
    if (subItem >= static_cast<int>(item.cells.size()))
        return std::string();
    const ListCell &cell = item.cells[static_cast<size_t>(subItem)];
    // Without a requestDisplay function a callback cell yields its stored text, which SetText
    // leaves empty.
    if (!cell.callback || !requestDisplay)
        return cell.text;
    char buffer[TEXT_BUFFER] = {};
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = TEXT_BUFFER;
    info.item.lParam = item.data;
    requestDisplay(info);
    std::string text = AnswerText(info.item, buffer);
    // LVIF_DI_SETITEM in the answer asks for the text to be kept, so later reads need no request;
    // this is done for the label only. The row is checked and looked up again because the parent's
    // code has run in between.
    if ((info.item.mask & LVIF_DI_SETITEM) && subItem == 0 && Valid(row)) {
        auto &stored = const_cast<ListModel *>(this)->Row(row).cells[0];
        stored.text = text;
        stored.callback = false;
    }
    return text;
}

// Returns the stored image index, or asks the parent when it is I_IMAGECALLBACK. The answer is not
// stored, so each read asks again. An invalid row gives -1.
int ListModel::Image(int row) const
{
    if (!Valid(row))
        return -1;
    const ListRow &item = Row(row);
    if (item.image != I_IMAGECALLBACK || !requestDisplay)
        return item.image;
    NMLVDISPINFO info;
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = row;
    info.item.lParam = item.data;
    requestDisplay(info);
    return info.item.iImage;
}

void ListModel::SetText(int row, int subItem, const char *text)
{
    if (!Valid(row) || subItem < 0)
        return;
    ListRow &item = Row(row);
    // Cells are created on demand: setting subitem 3 on a row with one cell grows it to four, with
    // 1 and 2 empty.
    if (static_cast<int>(item.cells.size()) <= subItem)
        item.cells.resize(static_cast<size_t>(subItem) + 1);
    ListCell &cell = item.cells[static_cast<size_t>(subItem)];
    cell.callback = text == LPSTR_TEXTCALLBACK;
    cell.text = text && !cell.callback ? text : "";
    RowChanged(row);
}

// --- Columns

void ListModel::InsertColumn(int at, ListColumn column)
{
    at = std::clamp(at, 0, Columns());
    // The first column replaces the single column a list without columns shows.
    if (Columns() == 0 && oneColumnAtLeast) {
        // The model reports one column both before and after this, so announcing an insertion
        // would make the views count two. Only the heading and the contents are reported as
        // changed.
        columns.push_back(std::move(column));
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        emit dataChanged(index(0, 0), index(std::max(0, Count() - 1), 0));
        return;
    }
    beginInsertColumns(QModelIndex(), at, at);
    columns.insert(columns.begin() + at, std::move(column));
    endInsertColumns();
}

void ListModel::RemoveColumn(int column)
{
    if (column < 0 || column >= Columns())
        return;
    // The reverse case: the last column gives way to the implied one and the count stays 1, so no
    // removal is announced.
    if (Columns() == 1 && oneColumnAtLeast) {
        columns.clear();
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        return;
    }
    beginRemoveColumns(QModelIndex(), column, column);
    // The rows keep their cells. Columns refer to subitems by number, so a later column can show
    // the same texts again.
    columns.erase(columns.begin() + column);
    endRemoveColumns();
}

void ListModel::ColumnChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
    // An empty list has no valid cell to name in the signal, so only its heading is refreshed.
    if (Count() > 0)
        emit dataChanged(index(0, column), index(Count() - 1, column));
}
