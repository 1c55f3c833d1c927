// The tree view's operations: inserting, deleting, expanding and selecting.
// Reading and changing items and their geometry are in tree_view_items.cpp;
// mouse, keys and label editing in tree_view_input.cpp.
#include "tree_view_widget.h"
#include "controls.h"
#include "image_list_data.h"
#include "label_edit.h"
#include "list_model.h"
#include "owner_draw_item.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <cstring>

namespace {

// The look of items; Init exposes the options the style places icon and text by.
class TreeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void Init(QStyleOptionViewItem *option, const QModelIndex &index) const { initStyleOption(option, index); }
};

// The view's own changes of its current item, which are no user's choice.
class Guard {
public:
    // A count rather than a flag, so that an inner guard's end leaves an outer one in force.
    explicit Guard(int &count) : count(count) { ++count; }
    ~Guard() { --count; }
    // A copy would count down twice for one count up.
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    int &count;
};

} // namespace

TreeViewWidget::TreeViewWidget(QWidget *parent, DWORD style) : QTreeView(parent), model(new TreeModel(this))
{
    // Must come before the connect to selectionModel() below: setModel gives the view a new
    // selection model, and a connection to an earlier one would miss the changes.
    setModel(model);
    setHeaderHidden(true);
    setItemsExpandable(false); // expanding goes through Expand, with its notifications
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TreeItemDelegate(this));
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    model->requestDisplay = [this](NMTVDISPINFO &info) { Notify(TVN_GETDISPINFO, &info.hdr); };
    editTimer.setSingleShot(true);
    QObject::connect(&editTimer, &QTimer::timeout, this, [this]() {
        // The caret is read when the timer fires, so no node pointer is held while it runs.
        if (TreeNode *caret = Caret())
            EditLabel(caret);
    });
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &current) {
                         // While a Guard lives, the change comes from an operation here, such as
                         // ShowCaret, and must not be taken for a user's move.
                         if (!guard)
                             UserMovedTo(current);
                     });
    ApplyStyle(style);
}

void TreeViewWidget::ApplyStyle(DWORD style)
{
    setRootIsDecorated(style & TVS_LINESATROOT);
    viewport()->update();
}

DWORD TreeViewWidget::Style() const
{
    const Control *control = ControlWindow();
    return control ? control->GetStyle() : 0;
}

HIMAGELIST TreeViewWidget::SetImageList(int which, HIMAGELIST list)
{
    // The kind itself is the index into images, so other values are turned away before they reach
    // the array.
    if (which != TVSIL_NORMAL && which != TVSIL_STATE)
        return nullptr;
    const HIMAGELIST previous = std::exchange(images[which], list);
    // The state list is only stored. The normal list is also handed to the model and sets the icon
    // size, which the rows are then laid out for; if the size can't be had, the former one stays.
    if (which == TVSIL_NORMAL) {
        model->images = list;
        int cx = 0, cy = 0;
        if (ImageList_GetIconSize(list, &cx, &cy))
            setIconSize(QSize(cx, cy));
        doItemsLayout();
    }
    return previous;
}

HIMAGELIST TreeViewWidget::ImageListOfKind(int which) const
{
    return which == TVSIL_NORMAL || which == TVSIL_STATE ? images[which] : nullptr;
}

Control *TreeViewWidget::ControlWindow() const
{
    // Null both when the widget has no window and when its window is no Control, so callers have
    // to test the result.
    return dynamic_cast<Control *>(WindowFromWidget(this));
}

LRESULT TreeViewWidget::Notify(UINT code, NMHDR *header) const
{
    Control *control = ControlWindow();
    // Without a control the answer is 0, which Expand and Select read as consent.
    return control ? control->NotifyParent(code, header) : 0;
}

TreeNode *TreeViewWidget::Caret() const
{
    return const_cast<TreeNode *>(model->caret);
}

TreeNode *TreeViewWidget::DropTarget() const
{
    // Kept as a handle and looked up on each call, so that no pointer outlives a deleted item.
    return dropTarget ? model->Node(dropTarget) : nullptr;
}

// What a notification tells of an item.
void TreeViewWidget::Describe(TVITEM &item, const TreeNode *node) const
{
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.stateMask = 0xFFFF;
    if (!node) {
        item.hItem = nullptr;
        return;
    }
    item.hItem = node->handle;
    item.lParam = node->data;
    // Selection is not kept in the node's state but derived from the model's caret. The same item
    // is therefore described without TVIS_SELECTED before Select moves the caret, and with it
    // afterwards.
    item.state = node->state | (node == model->caret ? TVIS_SELECTED : 0);
}

// --- Inserting and deleting

HTREEITEM TreeViewWidget::Insert(const TVINSERTSTRUCT &insert)
{
    TreeNode *parent = model->Node(insert.hParent);
    if (!parent)
        return nullptr;
    const TVITEM &item = insert.item;
    auto node = std::make_unique<TreeNode>();
    if (item.mask & TVIF_TEXT) {
        // LPSTR_TEXTCALLBACK is a marker, not a string, so it has to be recognized before the
        // pointer is read as text.
        node->textCallback = item.pszText == LPSTR_TEXTCALLBACK;
        node->text = item.pszText && !node->textCallback ? item.pszText : "";
    }
    if (item.mask & TVIF_IMAGE) node->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) node->data = item.lParam;
    if (item.mask & TVIF_CHILDREN) {
        node->childCountGiven = true;
        node->childCount = item.cChildren;
    }
    if (item.mask & TVIF_STATE)
        node->state = item.state & item.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED);
    // The default is the end; it also applies when the item to insert after is unknown or belongs
    // to another parent.
    const int count = static_cast<int>(parent->children.size());
    int at = count;
    if (insert.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (insert.hInsertAfter == TVI_SORT) {
        const std::string text = model->Text(node.get());
        // The test holds only for children that compare greater, so those with equal text count as
        // lying before the new item.
        at = SortedPosition(count, [&](int i) {
            return CompareItemText(model->Text(parent->children[static_cast<size_t>(i)].get()), text) > 0;
        });
    } else if (insert.hInsertAfter && insert.hInsertAfter != TVI_LAST) {
        const TreeNode *after = model->Node(insert.hInsertAfter);
        if (after && after != model->Root() && after->parent == parent)
            at = after->row + 1;
    }
    Guard guarded(guard);
    // The model takes ownership and node is empty after the move, so the handle is read from what
    // the model returns.
    return model->Insert(parent, at, std::move(node))->handle;
}

// Notifies for the whole subtree first and removes it afterwards, so the parent can still query an
// item while it is told of its deletion. Handlers may delete items themselves, hence the handles
// and repeated lookups.
BOOL TreeViewWidget::Delete(HTREEITEM item)
{
    TreeNode *node = model->Node(item);
    if (!node)
        return FALSE;
    EndEdit(false);
    if (node == model->Root()) {
        // Each top-level item goes through Delete itself, so its subtree gets its own
        // notifications; a failure ends the loop instead of repeating it.
        while (!node->children.empty())
            if (!Delete(node->children.back()->handle))
                return FALSE;
        return TRUE;
    }
    // The selection moves on when its item goes: to the next item, the one before, or the parent.
    bool caretInside = false;
    // Climbs from the caret to the root, so it finds the caret on the deleted item as well as
    // anywhere below it.
    for (const TreeNode *n = model->caret; n; n = n->parent)
        caretInside = caretInside || n == node;
    const TreeNode *parent = node->parent;
    const size_t row = static_cast<size_t>(node->row);
    // Chosen before the removal, while the row is still valid. Of three siblings, deleting row 1
    // yields row 2 and deleting row 2 yields row 1; an only child yields its parent, an only
    // top-level item nothing.
    HTREEITEM successor = row + 1 < parent->children.size() ? parent->children[row + 1]->handle
                          : row > 0                         ? parent->children[row - 1]->handle
                          : parent != model->Root()         ? parent->handle
                                                            : nullptr;
    for (HTREEITEM gone : model->Subtree(node)) {
        const TreeNode *going = model->Node(gone);
        if (!going)
            continue; // the parent deleted it meanwhile
        NMTREEVIEW info;
        Describe(info.itemOld, going);
        Notify(TVN_DELETEITEM, &info.hdr);
    }
    // A handler may have deleted the item already; then nothing is left to remove and the deletion
    // counts as done.
    node = model->Node(item);
    if (!node || node == model->Root())
        return TRUE;
    {
        // Covers the removal alone: a current item that Qt picks meanwhile is no user's choice,
        // and the code below sets the right one.
        Guard guarded(guard);
        model->Remove(node);
    }
    TreeNode *next = successor ? model->Node(successor) : nullptr;
    if (caretInside && next && next != model->Root())
        Select(next, TVC_UNKNOWN);
    else
        ShowCaret();
    return TRUE;
}

// --- Expanding and selecting

void TreeViewWidget::ShowExpanded(const TreeNode *node, bool expanded)
{
    Guard guarded(guard);
    const QModelIndex index = model->IndexOf(node);
    expanded ? expand(index) : collapse(index);
}

// Changes the state bits and the view together, between a notification that can refuse and one
// that reports. The result is TRUE when the item was changed, or was already open on a request to
// expand.
BOOL TreeViewWidget::Expand(TreeNode *node, UINT code, bool byUser)
{
    if (!node || node == model->Root())
        return FALSE;
    const bool expanded = node->state & TVIS_EXPANDED;
    UINT action = code & TVE_ACTIONMASK;
    if (action == TVE_TOGGLE)
        action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    const bool reset = (code & TVE_COLLAPSERESET) && action == TVE_COLLAPSE;
    if (action == TVE_EXPAND && (expanded || !model->ShowsChildren(node)))
        return expanded;
    // With a reset, even a closed item goes on, because its children still have to be deleted.
    if (action == TVE_COLLAPSE && !expanded && !reset)
        return FALSE;
    const HTREEITEM handle = node->handle;
    // Decided once for both notifications: expanding sets TVIS_EXPANDEDONCE below, and a later
    // test would drop the second one.
    const bool notify = byUser || !(node->state & TVIS_EXPANDEDONCE);
    NMTREEVIEW info;
    info.action = action;
    Describe(info.itemNew, node);
    if (notify && Notify(TVN_ITEMEXPANDING, &info.hdr))
        return FALSE; // the parent refused
    // The handler may have deleted the item, so the old pointer can't be used any more.
    node = model->Node(handle);
    if (!node)
        return FALSE;
    if (action == TVE_EXPAND) {
        node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        ShowExpanded(node, true);
    } else {
        node->state &= ~TVIS_EXPANDED;
        ShowExpanded(node, false);
        if (reset) {
            // Clearing the bit makes the program's next expansion notify again, so the parent can
            // supply the children anew.
            node->state &= ~TVIS_EXPANDEDONCE;
            while (!node->children.empty())
                Delete(node->children.back()->handle);
        }
        // A selection hidden by the collapse moves up to the collapsed item.
        for (const TreeNode *n = model->caret ? model->caret->parent : nullptr; n; n = n->parent)
            if (n == node) {
                Select(node, TVC_UNKNOWN);
                // Select notifies the parent, which may change the tree, so the climb must not go
                // on from n.
                break;
            }
    }
    if (notify && (node = model->Node(handle))) {
        Describe(info.itemNew, node);
        Notify(TVN_ITEMEXPANDED, &info.hdr);
    }
    return TRUE;
}

// Brings Qt's current item in line with the model's caret, which is the one that counts; without a
// caret, both selection and current item are cleared.
void TreeViewWidget::ShowCaret()
{
    Guard guarded(guard);
    const QModelIndex index = model->IndexOf(model->caret);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

BOOL TreeViewWidget::Select(TreeNode *node, UINT action)
{
    if (node == model->Root())
        node = nullptr;
    TreeNode *old = Caret();
    if (node == old) {
        // No notification for an unchanged caret, but Qt's current item may have strayed and is
        // set back.
        ShowCaret();
        return TRUE;
    }
    const HTREEITEM handle = node ? node->handle : nullptr;
    NMTREEVIEW info;
    info.action = action;
    Describe(info.itemOld, old);
    Describe(info.itemNew, node);
    // A nonzero answer refuses the change; the caret has not moved yet, so ShowCaret returns the
    // view to the old item.
    if (Notify(TVN_SELCHANGING, &info.hdr)) {
        ShowCaret();
        return FALSE;
    }
    node = handle ? model->Node(handle) : nullptr;
    if (handle && !node)
        return FALSE;
    // Opens closed ancestors first, which may notify the parent.
    if (node)
        EnsureVisible(node);
    // Read again, since handlers may have moved the caret or deleted its item since the first
    // look.
    old = Caret();
    model->caret = node;
    model->Changed(old);
    model->Changed(node);
    ShowCaret();
    // Described anew because the node is the caret now and its state includes TVIS_SELECTED.
    Describe(info.itemNew, node);
    Notify(TVN_SELCHANGED, &info.hdr);
    return TRUE;
}

BOOL TreeViewWidget::EnsureVisible(TreeNode *node)
{
    if (!node || node == model->Root())
        return FALSE;
    const HTREEITEM handle = node->handle;
    std::vector<HTREEITEM> above;
    for (const TreeNode *n = node->parent; n && n != model->Root(); n = n->parent)
        above.push_back(n->handle);
    // Collected from the inside out, opened from the outside in: for C in B in A the list is B, A,
    // and A is expanded before B. Handles are kept because each Expand may run handlers that
    // delete items.
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (TreeNode *ancestor = model->Node(*it); ancestor && !(ancestor->state & TVIS_EXPANDED))
            Expand(ancestor, TVE_EXPAND, false);
    if (TreeNode *again = model->Node(handle))
        scrollTo(model->IndexOf(again));
    return TRUE;
}

void TreeViewWidget::SetDropTarget(TreeNode *node)
{
    if (TreeNode *old = DropTarget()) {
        old->state &= ~TVIS_DROPHILITED;
        model->Changed(old);
    }
    // The root counts as no target, so passing it or null only clears the old highlight.
    dropTarget = node && node != model->Root() ? node->handle : nullptr;
    if (TreeNode *now = DropTarget()) {
        now->state |= TVIS_DROPHILITED;
        model->Changed(now);
    }
}

// The style options the item views place icons and texts by.
void TreeViewWidget::ItemOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    initViewItemOption(option);
    option->rect = visualRect(index);
    // The cast relies on the delegate set in the constructor; installing another type would break
    // it.
    static_cast<TreeItemDelegate *>(itemDelegate())->Init(option, index);
}
