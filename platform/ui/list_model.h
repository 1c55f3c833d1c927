// What a list view holds: its columns and its items (a row each, with the
// texts of its subitems, image, data and state), as a toolkit model. The
// columns are also a header control's items, so a header control on its own
// keeps them in a model without rows. Layer only (Qt).
#pragma once
#include "item_control_types.h"
#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

// Copies a text into a caller's buffer of size bytes, cut to fit and ended
// by a zero; the bytes copied. Nothing for a null buffer or no room.
int CopyItemText(const std::string &text, char *buffer, int size);
// Texts of items compared as the controls sort them, without regard to case.
int CompareItemText(const std::string &a, const std::string &b);

struct ListColumn {
    std::string text;
    int fmt = LVCFMT_LEFT;
    int subItem = 0; // the subitem the column shows
    int image = -1;
    LPARAM data = 0; // a header item's lParam
};

struct ListCell {
    std::string text;
    bool callback = false; // LPSTR_TEXTCALLBACK: the parent tells the text when asked
};

struct ListRow {
    std::vector<ListCell> cells; // by subitem; cell 0 is the item's label
    LPARAM data = 0;
    int image = 0; // I_IMAGECALLBACK: the parent tells it
    int indent = 0;
    UINT state = 0; // LVIS_ bits; focus and selection follow the view's
};

class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(QObject *parent) : QAbstractTableModel(parent) {}

    // Asks the list's parent for what an item leaves to it (LVN_GETDISPINFO).
    std::function<void(NMLVDISPINFO &)> requestDisplay;
    HIMAGELIST smallImages = nullptr;
    // A list view shows its items in one column until it has columns; a
    // header control's model has exactly its items.
    bool oneColumnAtLeast = true;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- Items
    int Count() const { return static_cast<int>(rows.size()); }
    bool Valid(int row) const { return row >= 0 && row < Count(); }
    ListRow &Row(int row) { return rows[static_cast<size_t>(row)]; }
    const ListRow &Row(int row) const { return rows[static_cast<size_t>(row)]; }
    void InsertRow(int at, ListRow row);
    void RemoveRow(int row);
    void Clear();
    void RowChanged(int row);
    // Reorders the rows; the view's selection and focus follow their items.
    void SortRows(const std::function<bool(const ListRow &, const ListRow &)> &less);
    // The text of a subitem as shown, asking the parent for callback texts.
    std::string Text(int row, int subItem) const;
    int Image(int row) const;
    void SetText(int row, int subItem, const char *text);

    // --- Columns
    int Columns() const { return static_cast<int>(columns.size()); }
    ListColumn &Column(int column) { return columns[static_cast<size_t>(column)]; }
    void InsertColumn(int at, ListColumn column);
    void RemoveColumn(int column);
    void ColumnChanged(int column);

private:
    std::vector<ListRow> rows;
    std::vector<ListColumn> columns;
};
