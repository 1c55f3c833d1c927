/*
 * Turns a Qt request to paint, size or sort one item into an owner-draw message to the control's
 * parent, and turns the answer into pixels, a height or an order. Painting runs from the delegate
 * through DrawOwnerItem to the canvas, which calls back once its context is ready; only then is
 * the message sent. The records are locals passed by address, so an owner must not keep the
 * pointer after it has answered.
 */
#include "owner_draw_item.h"
#include "system_metrics.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../gdi/qt_device.h"
#include <QAbstractItemView>
#include <QPainter>

void OwnerDrawCanvas::Paint(QPainter *painter, const QRect &target, const RECT &item, COLORREF background, Font *font,
                            const std::function<void(DeviceContext *)> &draw)
{
    const QRect box = ToQRect(item);
    // An empty item never reaches draw(), so the owner gets no WM_DRAWITEM for it.
    if (box.isEmpty())
        return;
    // Items scrolled partly out at the top or left start before the client
    // origin; only then is the image's origin moved.
    const QPoint shift(std::max(0, -box.left()), std::max(0, -box.top()));
    // QRect's right and bottom are inclusive, hence the + 1 below. An item 100 wide starting at -5
    // is shifted by 5 to pixels 0 to 99 and needs an image 100 wide.
    const QRect pixels = box.translated(shift);
    // The image only grows and is reused from item to item. Old pixels may remain in it, which is
    // why the item is filled before the owner draws.
    if (image.width() <= pixels.right() || image.height() <= pixels.bottom())
        image = QImage(std::max(image.width(), pixels.right() + 1), std::max(image.height(), pixels.bottom() + 1),
                       QImage::Format_RGB32);
    {
        SurfaceDC dc(&image);
        // Moves the origin by the same shift as the pixels, so the owner still draws in unshifted
        // client coordinates.
        if (!shift.isNull())
            dc.SetViewportOrg(shift.x(), shift.y());
        dc.FillSolidRect(&item, background);
        dc.SetBkColor(background);
        dc.IntersectClipRect(&item);
        if (font && font->IsValid())
            dc.SelectObject(font);
        draw(&dc);
    }
    painter->drawImage(target, image, pixels);
}

void DrawOwnerItem(Window *control, DRAWITEMSTRUCT item, OwnerDrawCanvas &canvas, QPainter *painter,
                   const QRect &target)
{
    Window *owner = control->GetParent();
    if (!owner)
        return;
    item.hwndItem = control->GetSafeHwnd();
    item.CtlID = static_cast<UINT>(control->GetDlgCtrlID());
    // The item is this function's own copy, so the callback can put the canvas's context into it.
    // That context ends with Paint's inner block, and hDC must not be used later.
    canvas.Paint(painter, target, item.rcItem, GetSysColor(COLOR_WINDOW), control->GetFont(), [&](DeviceContext *dc) {
        item.hDC = dc;
        owner->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    });
}

int MeasureOwnerItem(Window *control, UINT ctlType, UINT itemID, DWORD_PTR itemData, int presetHeight)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ctlType;
    measure.CtlID = static_cast<UINT>(control->GetDlgCtrlID());
    measure.itemID = itemID;
    measure.itemData = itemData;
    measure.itemHeight = static_cast<UINT>(std::max(1, presetHeight));
    RECT client;
    control->GetClientRect(&client);
    measure.itemWidth = static_cast<UINT>(std::max(0L, static_cast<long>(client.right)));
    // The owner answers by changing the record in place; without an owner the preset height comes
    // back.
    if (Window *owner = control->GetParent())
        owner->SendMessage(WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return std::max(1, static_cast<int>(measure.itemHeight));
}

bool OwnerSortsAfter(Window *control, UINT ctlType, int existing, DWORD_PTR existingData, DWORD_PTR newData)
{
    Window *owner = control->GetParent();
    if (!owner)
        return false;
    COMPAREITEMSTRUCT compare;
    compare.CtlType = ctlType;
    compare.CtlID = static_cast<UINT>(control->GetDlgCtrlID());
    compare.hwndItem = control->GetSafeHwnd();
    compare.itemID1 = static_cast<UINT>(existing);
    compare.itemData1 = existingData;
    // The new item has no index yet, so the owner has to compare by item data.
    compare.itemID2 = static_cast<UINT>(-1);
    compare.itemData2 = newData;
    compare.dwLocaleId = 0x0409;
    return static_cast<int>(owner->SendMessage(WM_COMPAREITEM, compare.CtlID, reinterpret_cast<LPARAM>(&compare))) > 0;
}

// Items before low do not sort after the new one, and items from high on do; this needs a list
// already in order. With 10, 20, 20, 30 and a new 20, middle 2 moves low to 3, middle 3 moves high
// to 3, and the result is 3, behind its equals. An empty list gives 0 without a comparison.
int SortedPosition(int count, const std::function<bool(int)> &sortsAfterNew)
{
    int low = 0, high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (sortsAfterNew(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

UINT OwnerDrawState(const QStyleOptionViewItem &option)
{
    UINT state = 0;
    if (option.state & QStyle::State_Selected)
        state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus)
        state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled))
        state |= ODS_DISABLED;
    return state;
}

// --- The delegate

namespace {

int ViewWidth(const QStyleOptionViewItem &option)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view ? view->viewport()->width() : option.rect.width();
}

} // namespace

OwnerDrawDelegate::OwnerDrawDelegate(UINT ctlType, QWidget *control) : QStyledItemDelegate(control), ctlType(ctlType) {}

void OwnerDrawDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Window *window = WindowFromWidget(parent());
    if (!window)
        return;
    // An item spans the list's width, as the system's list boxes draw them.
    QRect rect = option.rect;
    // The right edge is inclusive, so a view 200 wide gives 199; an item that is already wider
    // keeps its width.
    rect.setRight(std::max(rect.right(), ViewWidth(option) - 1));
    DRAWITEMSTRUCT item;
    item.CtlType = ctlType;
    item.itemID = static_cast<UINT>(index.row());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = OwnerDrawState(option);
    item.rcItem = ToRECT(rect);
    item.itemData = static_cast<DWORD_PTR>(index.data(ITEM_DATA_ROLE).toULongLong());
    DrawOwnerItem(window, item, canvas, painter, rect);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A missing height role reads as 0 and falls through to the font height plus 2.
    const int height = fixedHeight > 0 ? fixedHeight : index.data(ITEM_HEIGHT_ROLE).toInt();
    return QSize(std::max(1, ViewWidth(option)), height > 0 ? height : option.fontMetrics.height() + 2);
}
