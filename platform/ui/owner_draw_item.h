// The toolkit side of owner drawing: an item's look comes from its owner,
// who draws it through a device context, and its height from the owner's
// measure. Shared by owner-drawn buttons, list boxes, combo boxes and list
// views. Layer only (Qt).
#pragma once
#include "owner_draw.h"
#include <QImage>
#include <QStyledItemDelegate>
#include <functional>

class DeviceContext;
class Font;

// An image in the control's client coordinates on which owners draw their
// items. Drawing on pixels keeps the drawing rules of the device context
// (exclusive-or focus rectangles, hatches anchored at the client origin);
// the item's rectangle is then copied onto the toolkit's painter.
class OwnerDrawCanvas {
public:
    // Fills the item with the background, lets draw() draw on a context
    // clipped to it (with the control's font selected) and copies the item
    // to target, a rectangle of the painter of the item's size.
    void Paint(QPainter *painter, const QRect &target, const RECT &item, COLORREF background, Font *font,
               const std::function<void(DeviceContext *)> &draw);

private:
    QImage image;
};

// Sends WM_DRAWITEM for one item to the control's owner (its parent),
// drawing through the canvas; hDC and the control's fields are filled in.
void DrawOwnerItem(Window *control, DRAWITEMSTRUCT item, OwnerDrawCanvas &canvas, QPainter *painter,
                   const QRect &target);

// Sends WM_MEASUREITEM to the control's owner with the height preset; the
// height the owner answers (at least 1).
int MeasureOwnerItem(Window *control, UINT ctlType, UINT itemID, DWORD_PTR itemData, int presetHeight);

// Asks the owner where item data goes among the items of a sorted list
// without strings: WM_COMPAREITEM, item 2 being the new one.
bool OwnerSortsAfter(Window *control, UINT ctlType, int existing, DWORD_PTR existingData, DWORD_PTR newData);

// The place of a new item in a sorted list of count items: after every
// item that does not sort after it (a binary search).
int SortedPosition(int count, const std::function<bool(int)> &sortsAfterNew);

// The item data and, for variable heights, the height of an item of the
// toolkit's models of owner-drawn list boxes and combo boxes.
constexpr int ITEM_DATA_ROLE = Qt::UserRole;
constexpr int ITEM_HEIGHT_ROLE = Qt::UserRole + 1;

// The item delegate of owner-drawn list boxes and combo box lists: the owner
// draws each item, which is as high as the owner measured it.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // control: the control's widget, which owns the delegate.
    OwnerDrawDelegate(UINT ctlType, QWidget *control);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The height of every item (fixed owner draw); 0: each item's own.
    void SetFixedHeight(int height) { fixedHeight = height; }
    int FixedHeight() const { return fixedHeight; }

private:
    UINT ctlType;
    int fixedHeight = 0;
    mutable OwnerDrawCanvas canvas;
};

// The owner-draw state of an item drawn by the toolkit.
UINT OwnerDrawState(const QStyleOptionViewItem &option);
