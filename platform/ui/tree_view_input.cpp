// The tree view and the user: clicks select and toggle, a drag from an item
// is the parent's (TVN_BEGINDRAG), keys move the selection and expand or
// collapse (+, -, *, the arrows), F2 or a slow second click edits a label.
#include "controls.h"
#include "label_edit.h"
#include "tree_view_widget.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

POINT ToPOINT(QPoint p)
{
    return POINT{p.x(), p.y()};
}

} // namespace

// The editors' ended callback captures this widget, so it is cleared before the members are
// destroyed; an editor closing during destruction then calls nothing.
TreeViewWidget::~TreeViewWidget()
{
    for (auto *edit : {editor.get(), retired.get()})
        if (edit)
            edit->ended = nullptr;
}

// The view has already moved its current item by itself. ShowCaret puts it back to the model's
// caret, and Select then makes the move as a request with the cause held in inputAction.
void TreeViewWidget::UserMovedTo(const QModelIndex &current)
{
    TreeNode *node = model->NodeOf(current);
    ShowCaret(); // the caret moves only when the parent lets it
    if (node)
        Select(node, inputAction);
}

// Calls the base above QTreeView on purpose: the item view's own handler would choose a current
// item when there is none. The repaint it would also do is made here.
void TreeViewWidget::focusInEvent(QFocusEvent *event)
{
    // Taking the focus selects nothing by itself.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TreeViewWidget::mousePressEvent(QMouseEvent *event)
{
    editTimer.stop();
    TVHITTESTINFO hit;
    hit.pt = ToPOINT(event->position().toPoint());
    HitTest(&hit);
    TreeNode *node = hit.hItem ? model->Node(hit.hItem) : nullptr;
    // Stays null for a press on the button, the indent or the space right of the label, so such a
    // press neither selects nor starts a drag.
    pressItem = (hit.flags & TVHT_ONITEM) ? hit.hItem : nullptr;
    pressPoint = event->position().toPoint();
    pressButton = event->button();
    dragStarted = false;
    setFocus(Qt::MouseFocusReason);
    // The button toggles its item without selecting it.
    if ((hit.flags & TVHT_ONITEMBUTTON) && event->button() == Qt::LeftButton) {
        Expand(node, TVE_TOGGLE, true);
        return;
    }
    // Must be worked out before Select below, which can make this item the caret; otherwise the
    // first click on an item would already count as the one that edits.
    clickEdits = node && node == Caret() && (hit.flags & TVHT_ONITEMLABEL) && event->button() == Qt::LeftButton &&
                 event->modifiers() == Qt::NoModifier;
    if (!pressItem || event->button() != Qt::LeftButton)
        return; // the right button leaves the selection alone
    inputAction = TVC_BYMOUSE;
    Select(node, TVC_BYMOUSE);
    inputAction = TVC_UNKNOWN;
}

void TreeViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Only moves without a button reach QTreeView, so its own selecting and dragging by mouse do
    // not run.
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // The distance is the sum of both axes: a move of 6 right and 5 up counts as 11 and passes
    // Qt's default threshold of 10, while 5 and 4 do not.
    const QPoint moved = event->position().toPoint() - pressPoint;
    if (!pressItem || dragStarted || !(event->buttons() & pressButton) || (Style() & TVS_DISABLEDRAGDROP) ||
        moved.manhattanLength() < QApplication::startDragDistance())
        return;
    // Set before the notification, so that moves arriving while the parent handles the drag do not
    // start a second one.
    dragStarted = true;
    editTimer.stop();
    NMTREEVIEW info;
    info.action = TVC_BYMOUSE;
    Describe(info.itemNew, model->Node(pressItem));
    info.ptDrag = ToPOINT(pressPoint);
    Notify(pressButton == Qt::RightButton ? TVN_BEGINRDRAG : TVN_BEGINDRAG, &info.hdr);
}

void TreeViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicked = !dragStarted;
    const HTREEITEM pressed = pressItem;
    pressItem = nullptr;
    if (!clicked)
        return;
    NMHDR header;
    if (event->button() == Qt::LeftButton) {
        // Taken before the notification, because the parent may destroy the control in answer to
        // the click. IsWindow is tested first below, ahead of any member.
        const HWND handle = ControlWindow() ? ControlWindow()->GetSafeHwnd() : nullptr;
        Notify(NM_CLICK, &header);
        TVHITTESTINFO hit;
        hit.pt = ToPOINT(event->position().toPoint());
        // The release must hit the label of the pressed item. The edit waits for the double-click
        // interval, so that a second click can stop the timer and toggle the item instead.
        if (IsWindow(handle) && clickEdits && (Style() & TVS_EDITLABELS) && HitTest(&hit) == pressed &&
            (hit.flags & TVHT_ONITEMLABEL))
            editTimer.start(QApplication::doubleClickInterval());
    } else if (event->button() == Qt::RightButton) {
        Notify(NM_RCLICK, &header);
    }
}

// A double click on an item toggles it, unless the parent took NM_DBLCLK.
void TreeViewWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    editTimer.stop();
    // The release after a double click then matches no item and cannot start the edit timer.
    pressItem = nullptr;
    NMHDR header;
    if (event->button() != Qt::LeftButton) {
        Notify(NM_RDBLCLK, &header);
        return;
    }
    TVHITTESTINFO hit;
    hit.pt = ToPOINT(event->position().toPoint());
    const HTREEITEM item = HitTest(&hit);
    if (Notify(NM_DBLCLK, &header) || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
        return;
    // Looked up after NM_DBLCLK, whose handler may have deleted the item. A null handle is refused
    // separately because Node maps it to the root.
    if (TreeNode *node = model->Node(item); node && item)
        Expand(node, TVE_TOGGLE, true);
}

// Keys the tree view handles itself; the others move the current item in
// the toolkit's way (arrows, Home, End, pages, type-ahead).
bool TreeViewWidget::KeyMoves(int key)
{
    TreeNode *caret = Caret();
    switch (key) {
    case Qt::Key_Plus:
        if (caret)
            Expand(caret, TVE_EXPAND, true);
        return caret != nullptr;
    case Qt::Key_Minus:
        if (caret)
            Expand(caret, TVE_COLLAPSE, true);
        return caret != nullptr;
    case Qt::Key_Asterisk: { // everything below the selected item, from the top down
        std::vector<HTREEITEM> pending;
        if (caret)
            pending.push_back(caret->handle);
        // The list holds handles, not pointers, because expanding can let the parent add or delete
        // items. The node is looked up again after Expand for the same reason, so children added
        // on the way are expanded too. The last one pushed is taken first: of children A and B,
        // B's branch is done before A's.
        while (!pending.empty()) {
            const HTREEITEM handle = pending.back();
            pending.pop_back();
            TreeNode *node = model->Node(handle);
            if (!node)
                continue;
            Expand(node, TVE_EXPAND, true);
            if ((node = model->Node(handle)))
                for (const auto &child : node->children)
                    pending.push_back(child->handle);
        }
        return caret != nullptr;
    }
    case Qt::Key_Right:
        if (!caret)
            return false;
        // A collapsed item expands first, and the next press goes to its first child. Left mirrors
        // this: collapse, then the parent. The key is used up even when there is nowhere to go.
        if (!(caret->state & TVIS_EXPANDED))
            Expand(caret, TVE_EXPAND, true);
        else if (!caret->children.empty())
            Select(caret->children.front().get(), TVC_BYKEYBOARD);
        return true;
    case Qt::Key_Left:
        if (!caret)
            return false;
        if (caret->state & TVIS_EXPANDED)
            Expand(caret, TVE_COLLAPSE, true);
        else if (caret->parent != model->Root())
            Select(caret->parent, TVC_BYKEYBOARD);
        return true;
    default:
        return false;
    }
}

void TreeViewWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2 && (Style() & TVS_EDITLABELS) && Caret()) {
        EditLabel(Caret());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        NMHDR header;
        Notify(NM_RETURN, &header);
        return;
    }
    if (KeyMoves(event->key()))
        return;
    // Base handling may move the current item; UserMovedTo reads the cause from here.
    inputAction = TVC_BYKEYBOARD;
    QTreeView::keyPressEvent(event);
    inputAction = TVC_UNKNOWN;
}

// --- Label editing

HWND TreeViewWidget::EditLabel(TreeNode *node)
{
    if (editor)
        EndEdit(true);
    Control *control = ControlWindow();
    if (!control || !node || node == model->Root())
        return nullptr;
    const HTREEITEM handle = node->handle;
    EnsureVisible(node);
    // The handle outlives the node, so the item is looked up again after each step that can run
    // the parent's code.
    node = model->Node(handle);
    if (!node)
        return nullptr;
    std::string text = model->Text(node);
    NMTVDISPINFO info;
    Describe(info.item, node);
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    // A nonzero answer refuses the edit.
    if (Notify(TVN_BEGINLABELEDIT, &info.hdr) || !(node = model->Node(handle)))
        return nullptr;
    QRect area = ItemRect(node, true);
    // The field is at least 16 wider than the label and grows to 120 where the viewport has room.
    // A label 40 wide at 30 in a viewport of 300 gets 120; in a viewport of 100 it gets 70.
    area.setWidth(std::max(area.width() + 16, std::min(120, viewport()->width() - area.left())));
    area.setHeight(std::max(area.height(), fontMetrics().height() + 6));
    auto edit = std::make_unique<LabelEdit>();
    edit->ended = [this](bool accepted) { EndEdit(accepted); };
    if (!edit->Start(control, ToRECT(area), text))
        return nullptr;
    // Set only once Start has succeeded, so a failed start leaves no edit in progress.
    editItem = handle;
    editor = std::move(edit);
    return editor->GetSafeHwnd();
}

void TreeViewWidget::EndEdit(bool accepted)
{
    if (!editor)
        return;
    // Moved out first, so that an EndEdit called again from the notification or the closing window
    // finds no editor and returns.
    std::unique_ptr<LabelEdit> edit = std::move(editor);
    edit->ended = nullptr;
    std::string text;
    edit->GetWindowText(text);
    TreeNode *node = model->Node(editItem);
    const HTREEITEM handle = editItem;
    editItem = nullptr;
    NMTVDISPINFO info;
    // A null editItem would find the root, so the handle is tested as well.
    Describe(info.item, node && handle ? node : nullptr);
    info.item.mask |= TVIF_TEXT;
    // A null text tells the parent that the edit was cancelled.
    info.item.pszText = accepted ? text.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    const bool hadFocus = edit->Widget() && edit->Widget()->hasFocus();
    const LRESULT keep = Notify(TVN_ENDLABELEDIT, &info.hdr);
    // The label changes only if the parent answers nonzero and the item still exists. The typed
    // text then replaces one the parent used to supply.
    if (accepted && keep && handle && (node = model->Node(handle))) {
        node->text = text;
        node->textCallback = false;
        model->Changed(node);
    }
    edit->DestroyWindow();
    retired = std::move(edit); // the editor may be ending inside its own message
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

HWND TreeViewWidget::EditControl() const
{
    return editor ? editor->GetSafeHwnd() : nullptr;
}
