// The list view and the user: clicks select and notify, a drag from an item
// is the parent's (LVN_BEGINDRAG), keys move the selection, F2 or a slow
// second click edits a label in place.
#include "controls.h"
#include "label_edit.h"
#include "list_view_widget.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr UINT SELECTION_STATES = LVIS_SELECTED | LVIS_FOCUSED;
// NMITEMACTIVATE key flags.
constexpr UINT LVKF_ALT = 0x1, LVKF_CONTROL = 0x2, LVKF_SHIFT = 0x4;

// The flags add up: Ctrl and Shift held together give 0x2 | 0x4 = 0x6, no modifier gives 0.
UINT KeyFlags(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::AltModifier) ? LVKF_ALT : 0) | ((modifiers & Qt::ControlModifier) ? LVKF_CONTROL : 0) |
           ((modifiers & Qt::ShiftModifier) ? LVKF_SHIFT : 0);
}

POINT ToPOINT(QPoint p)
{
    return POINT{p.x(), p.y()};
}

} // namespace

// --- Mouse and keys

void ListViewWidget::NotifyClick(UINT code, const QMouseEvent *event)
{
    NMITEMACTIVATE info;
    // The position is tested anew here rather than taken from pressRow, so the item reported is
    // the one under the pointer when the notification goes out.
    LVHITTESTINFO hit;
    hit.pt = ToPOINT(event->position().toPoint());
    info.iItem = HitTest(&hit);
    info.iSubItem = hit.iSubItem;
    info.ptAction = hit.pt;
    info.uKeyFlags = KeyFlags(event->modifiers());
    // A click beside the items is still reported, with iItem -1. There is no row to read then, so
    // lParam is taken only from a valid one.
    if (model->Valid(info.iItem))
        info.lParam = model->Row(info.iItem).data;
    Notify(code, &info.hdr);
}

void ListViewWidget::NotifyScroll(UINT message, int position)
{
    Control *control = ControlWindow();
    if (!control)
        return;
    // The handle is kept because the first message may end with the control destroyed. The closing
    // SB_ENDSCROLL goes only to a window still found under that handle.
    const HWND handle = control->GetSafeHwnd();
    // The position travels in 16 bits: 70000 would arrive as 4464.
    control->SendMessage(message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)), 0);
    if (Window *still = Window::FromHandle(handle))
        still->SendMessage(message, SB_ENDSCROLL, 0);
}

void ListViewWidget::mousePressEvent(QMouseEvent *event)
{
    // The batch ends at each return, after the base class has moved the selection, so the row
    // losing it and the row gaining it are both up to date before the parent hears of either.
    Batch batch(this);
    editTimer.stop();
    LVHITTESTINFO hit;
    hit.pt = ToPOINT(event->position().toPoint());
    pressRow = HitTest(&hit);
    pressPoint = event->position().toPoint();
    pressButton = event->button();
    dragStarted = false;
    // The state read here is the one from before this press: the base class has not run yet, and
    // the batch holds back the refresh. A first click that selects an item therefore leaves
    // clickEdits false, and only a later plain left click on its label can start an edit.
    clickEdits = pressRow >= 0 && (hit.flags & LVHT_ONITEMLABEL) && event->button() == Qt::LeftButton &&
                 event->modifiers() == Qt::NoModifier && (model->Row(pressRow).state & SELECTION_STATES) == SELECTION_STATES;
    if (pressRow >= 0) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // A press beside the items clears the selection, as the system's list does.
    setFocus(Qt::MouseFocusReason);
    // With Shift or Ctrl held the selection survives a press on empty space.
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        clearSelection();
}

void ListViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // No selection by dragging over items: a drag from an item is the parent's (LVN_BEGINDRAG).
    const QPoint moved = event->position().toPoint() - pressPoint;
    // The distance is the sum of both axes: with a threshold of 10, a move by (6, 3) counts 9 and
    // is ignored, one by (6, 4) starts the drag.
    if (pressRow < 0 || dragStarted || !(event->buttons() & pressButton) ||
        moved.manhattanLength() < QApplication::startDragDistance())
        return;
    // Set before the notification, so that a move arriving while the parent handles the drag does
    // not start a second one. The release also reads it, to send no click after a drag.
    dragStarted = true;
    editTimer.stop();
    NMLISTVIEW info;
    info.iItem = pressRow;
    info.ptAction = ToPOINT(pressPoint);
    info.lParam = model->Valid(pressRow) ? model->Row(pressRow).data : 0;
    Notify(pressButton == Qt::RightButton ? LVN_BEGINRDRAG : LVN_BEGINDRAG, &info.hdr);
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    {
        // The inner scope ends the batch before any click is reported, so the parent has the
        // selection changes before NM_CLICK or NM_RCLICK.
        Batch batch(this);
        QTreeView::mouseReleaseEvent(event);
    }
    const bool clicked = !dragStarted;
    const int row = pressRow;
    // Without a pressed row, further moves cannot begin a drag. The row is copied first for the
    // comparison below.
    pressRow = -1;
    if (!clicked)
        return;
    if (event->button() == Qt::LeftButton) {
        NotifyClick(NM_CLICK, event);
        LVHITTESTINFO hit;
        hit.pt = ToPOINT(event->position().toPoint());
        const Control *control = ControlWindow();
        // The edit needs the release on the label of the same row as the press. It waits for the
        // double-click interval, so that a double click can still cancel it.
        if (clickEdits && control && (control->GetStyle() & LVS_EDITLABELS) && HitTest(&hit) == row &&
            (hit.flags & LVHT_ONITEMLABEL))
            editTimer.start(QApplication::doubleClickInterval());
    } else if (event->button() == Qt::RightButton) {
        NotifyClick(NM_RCLICK, event);
    }
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    editTimer.stop();
    {
        Batch batch(this);
        QTreeView::mouseDoubleClickEvent(event);
    }
    // The release that ends a double click finds clickEdits as the first press left it. With
    // pressRow at -1 its row comparison fails on an item, so no edit starts after the double
    // click.
    pressRow = -1;
    if (event->button() == Qt::LeftButton)
        NotifyClick(NM_DBLCLK, event);
    else if (event->button() == Qt::RightButton)
        NotifyClick(NM_RDBLCLK, event);
}

void ListViewWidget::keyPressEvent(QKeyEvent *event)
{
    const Control *control = ControlWindow();
    if (event->key() == Qt::Key_F2 && control && (control->GetStyle() & LVS_EDITLABELS) && currentIndex().isValid()) {
        EditLabel(currentIndex().row());
        return;
    }
    // Return goes to the parent as NM_RETURN and not to the base class, so the view does not act
    // on it itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        NMHDR header;
        Notify(NM_RETURN, &header);
        return;
    }
    Batch batch(this);
    QTreeView::keyPressEvent(event);
}

// Taking the focus puts no item in focus: that is the user's or the program's choice.
void ListViewWidget::focusInEvent(QFocusEvent *event)
{
    // Skips the item view's own handler, which would make the first item current when there is
    // none.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

// --- Label editing

HWND ListViewWidget::EditLabel(int row)
{
    // An edit in progress is accepted first. Its notification reaches the parent before the row is
    // checked below, because the parent may remove rows while handling it.
    if (editor)
        EndEdit(true);
    Control *control = ControlWindow();
    if (!control || !model->Valid(row))
        return nullptr;
    // Scrolling comes before ItemRect, whose result depends on the scroll position.
    scrollTo(model->index(row, 0));
    std::string text = model->Text(row, 0);
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = row;
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    info.item.lParam = model->Row(row).data;
    info.item.state = model->Row(row).state;
    // A nonzero answer refuses the edit. The row is checked again because the handler may have
    // deleted it.
    if (Notify(LVN_BEGINLABELEDIT, &info.hdr) || !model->Valid(row) || !Window::FromHandle(control->GetSafeHwnd()))
        return nullptr;
    QRect area = ItemRect(row, LVIR_LABEL);
    // The editor grows with the text up to the right edge of the view, but is never narrower than
    // the label. With a label 80 wide at x 20 in a view of 300, a text of 150 gives 166 and a text
    // of 400 gives 280.
    area.setWidth(std::min(std::max(area.width(), fontMetrics().horizontalAdvance(AnsiToQString(text)) + 16),
                           std::max(area.width(), viewport()->width() - area.left())));
    area.setHeight(std::max(area.height(), fontMetrics().height() + 6));
    auto edit = std::make_unique<LabelEdit>();
    edit->ended = [this](bool accepted) { EndEdit(accepted); };
    if (!edit->Start(control, ToRECT(area), text))
        return nullptr;
    // The editor becomes a member only once it has started. If it reports its end during Start,
    // EndEdit finds no editor and does nothing.
    editRow = row;
    editor = std::move(edit);
    return editor->GetSafeHwnd();
}

void ListViewWidget::EndEdit(bool accepted)
{
    if (!editor)
        return;
    // Taking the editor out of the member first makes a nested call return at once, for instance
    // when the parent's handler ends the edit again. Clearing the callback keeps DestroyWindow
    // from coming back here.
    std::unique_ptr<LabelEdit> edit = std::move(editor);
    edit->ended = nullptr;
    std::string text;
    edit->GetWindowText(text);
    const int row = editRow;
    editRow = -1;
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = row;
    // A null text tells the parent that the edit was cancelled.
    info.item.pszText = accepted ? text.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    info.item.lParam = model->Valid(row) ? model->Row(row).data : 0;
    // Read before the parent is notified and the editor destroyed, since either can move the
    // focus.
    const bool hadFocus = edit->Widget() && edit->Widget()->hasFocus();
    const LRESULT keep = Notify(LVN_ENDLABELEDIT, &info.hdr);
    // The new text is stored only if the user accepted it, the parent answered nonzero and the row
    // still exists after the handler.
    if (accepted && keep && model->Valid(row))
        model->SetText(row, 0, text.c_str());
    edit->DestroyWindow();
    retired = std::move(edit); // the editor may be ending inside its own message
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

HWND ListViewWidget::EditControl() const
{
    return editor ? editor->GetSafeHwnd() : nullptr;
}
