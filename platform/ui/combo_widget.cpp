/*
 * Connects the toolkit's combo box events to the ComboBox control behind the widget, which
 * ControlOf looks up whenever it is needed. Opening the list measures the items first and then
 * notifies the parent; closing notifies it afterwards. Painting is taken over only for an
 * owner-drawn box without an edit field, and other boxes keep the toolkit's painting.
 */
#include "combo_widget.h"
#include "controls.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include <QAbstractItemView>
#include <QEvent>
#include <QStylePainter>

namespace {

// Null when the widget's window is missing or is not a ComboBox, so callers test the result before
// use.
ComboBox *ControlOf(const QWidget *widget)
{
    return dynamic_cast<ComboBox *>(WindowFromWidget(widget));
}

} // namespace

void ComboWidget::showPopup()
{
    if (ComboBox *control = ControlOf(this)) {
        control->EnsureMeasured();
        // Sent before the list shows, so a parent that fills the list on CBN_DROPDOWN does so in
        // time.
        control->NotifyParent(CBN_DROPDOWN);
    }
    QComboBox::showPopup();
}

void ComboWidget::hidePopup()
{
    QComboBox::hidePopup();
    if (ComboBox *control = ControlOf(this))
        control->NotifyParent(CBN_CLOSEUP);
}

void ComboWidget::FitHeight()
{
    if (simple)
        return;
    const int frame = 6; // the field's edge, top and bottom
    // A measured field of 20 gives 26, unless the style's minimum is higher; unmeasured boxes use
    // the size hint.
    setMaximumHeight(fieldHeight > 0 ? std::max(fieldHeight + frame, minimumSizeHint().height()) : sizeHint().height());
}

void ComboWidget::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitHeight();
}

// An owner-drawn combo box without an edit field: the frame and arrow come
// from the style, the selection field from the owner (ODS_COMBOBOXEDIT).
void ComboWidget::paintEvent(QPaintEvent *event)
{
    ComboBox *control = ControlOf(this);
    if (!control || !control->OwnerDrawn() || isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    control->EnsureMeasured();
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    // With nothing selected the index -1 becomes the largest UINT, and itemData below is 0.
    item.itemID = static_cast<UINT>(currentIndex());
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_COMBOBOXEDIT;
    // The field looks selected only while the list is closed; an open list shows the selection
    // itself.
    if (hasFocus() && !(view() && view()->isVisible()))
        item.itemState |= ODS_SELECTED | ODS_FOCUS;
    if (!isEnabled())
        item.itemState |= ODS_DISABLED;
    item.rcItem = ToRECT(field);
    item.itemData = currentIndex() >= 0 ? static_cast<DWORD_PTR>(currentData(ITEM_DATA_ROLE).toULongLong()) : 0;
    DrawOwnerItem(control, item, canvas, &painter, field);
}
