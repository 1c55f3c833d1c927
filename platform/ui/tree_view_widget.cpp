// The tree view's items and operations: inserting, deleting, expanding,
// selecting, reading and changing items, and their geometry. Mouse, keys and
// label editing are in tree_view_input.cpp.
#include "tree_view_widget.h"
#include "controls.h"
#include "image_list_data.h"
#include "label_edit.h"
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

int CompareText(const std::string &a, const std::string &b)
{
    return AnsiToQString(a).compare(AnsiToQString(b), Qt::CaseInsensitive);
}

// The view's own changes of its current item, which are no user's choice.
class Guard {
public:
    explicit Guard(int &count) : count(count) { ++count; }
    ~Guard() { --count; }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    int &count;
};

} // namespace

TreeViewWidget::TreeViewWidget(QWidget *parent, DWORD style) : QTreeView(parent), model(new TreeModel(this))
{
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
        if (TreeNode *caret = Caret())
            EditLabel(caret);
    });
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex &current) {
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
    if (which != TVSIL_NORMAL && which != TVSIL_STATE)
        return nullptr;
    const HIMAGELIST previous = std::exchange(images[which], list);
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
    return dynamic_cast<Control *>(WindowFromWidget(this));
}

LRESULT TreeViewWidget::Notify(UINT code, NMHDR *header) const
{
    Control *control = ControlWindow();
    return control ? control->NotifyParent(code, header) : 0;
}

TreeNode *TreeViewWidget::Caret() const
{
    return const_cast<TreeNode *>(model->caret);
}

TreeNode *TreeViewWidget::DropTarget() const
{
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
    const int count = static_cast<int>(parent->children.size());
    int at = count;
    if (insert.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (insert.hInsertAfter == TVI_SORT) {
        const std::string text = model->Text(node.get());
        at = SortedPosition(count, [&](int i) {
            return CompareText(model->Text(parent->children[static_cast<size_t>(i)].get()), text) > 0;
        });
    } else if (insert.hInsertAfter && insert.hInsertAfter != TVI_LAST) {
        const TreeNode *after = model->Node(insert.hInsertAfter);
        if (after && after != model->Root() && after->parent == parent)
            at = after->row + 1;
    }
    Guard guarded(guard);
    return model->Insert(parent, at, std::move(node))->handle;
}

BOOL TreeViewWidget::Delete(HTREEITEM item)
{
    TreeNode *node = model->Node(item);
    if (!node)
        return FALSE;
    EndEdit(false);
    if (node == model->Root()) {
        while (!node->children.empty())
            if (!Delete(node->children.back()->handle))
                return FALSE;
        return TRUE;
    }
    // The selection moves on when its item goes: to the next item, the one before, or the parent.
    bool caretInside = false;
    for (const TreeNode *n = model->caret; n; n = n->parent)
        caretInside = caretInside || n == node;
    const TreeNode *parent = node->parent;
    const size_t row = static_cast<size_t>(node->row);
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
    node = model->Node(item);
    if (!node || node == model->Root())
        return TRUE;
    {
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
    if (action == TVE_COLLAPSE && !expanded && !reset)
        return FALSE;
    const HTREEITEM handle = node->handle;
    const bool notify = byUser || !(node->state & TVIS_EXPANDEDONCE);
    NMTREEVIEW info;
    info.action = action;
    Describe(info.itemNew, node);
    if (notify && Notify(TVN_ITEMEXPANDING, &info.hdr))
        return FALSE; // the parent refused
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
            node->state &= ~TVIS_EXPANDEDONCE;
            while (!node->children.empty())
                Delete(node->children.back()->handle);
        }
        // A selection hidden by the collapse moves up to the collapsed item.
        for (const TreeNode *n = model->caret ? model->caret->parent : nullptr; n; n = n->parent)
            if (n == node) {
                Select(node, TVC_UNKNOWN);
                break;
            }
    }
    if (notify && (node = model->Node(handle))) {
        Describe(info.itemNew, node);
        Notify(TVN_ITEMEXPANDED, &info.hdr);
    }
    return TRUE;
}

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
        ShowCaret();
        return TRUE;
    }
    const HTREEITEM handle = node ? node->handle : nullptr;
    NMTREEVIEW info;
    info.action = action;
    Describe(info.itemOld, old);
    Describe(info.itemNew, node);
    if (Notify(TVN_SELCHANGING, &info.hdr)) {
        ShowCaret();
        return FALSE;
    }
    node = handle ? model->Node(handle) : nullptr;
    if (handle && !node)
        return FALSE;
    if (node)
        EnsureVisible(node);
    old = Caret();
    model->caret = node;
    model->Changed(old);
    model->Changed(node);
    ShowCaret();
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
    dropTarget = node && node != model->Root() ? node->handle : nullptr;
    if (TreeNode *now = DropTarget()) {
        now->state |= TVIS_DROPHILITED;
        model->Changed(now);
    }
}

HTREEITEM TreeViewWidget::Next(HTREEITEM item, UINT relation) const
{
    TreeNode *node = model->Node(item);
    auto handleOf = [](const TreeNode *n) { return n ? n->handle : nullptr; };
    auto nodeAt = [this](const QModelIndex &index) { return model->NodeOf(index); };
    if (!node)
        return nullptr;
    const TreeNode *root = model->Root();
    const bool inTree = node != root;
    switch (relation) {
    case TVGN_ROOT:
        return root->children.empty() ? nullptr : root->children.front()->handle;
    case TVGN_CHILD:
        return node->children.empty() ? nullptr : node->children.front()->handle;
    case TVGN_NEXT:
        return inTree && static_cast<size_t>(node->row) + 1 < node->parent->children.size()
                   ? node->parent->children[static_cast<size_t>(node->row) + 1]->handle
                   : nullptr;
    case TVGN_PREVIOUS:
        return inTree && node->row > 0 ? node->parent->children[static_cast<size_t>(node->row) - 1]->handle : nullptr;
    case TVGN_PARENT:
        return inTree && node->parent != root ? node->parent->handle : nullptr;
    case TVGN_FIRSTVISIBLE:
        return handleOf(nodeAt(indexAt(QPoint(0, 0))));
    case TVGN_NEXTVISIBLE:
        return inTree ? handleOf(nodeAt(indexBelow(model->IndexOf(node)))) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return inTree ? handleOf(nodeAt(indexAbove(model->IndexOf(node)))) : nullptr;
    case TVGN_DROPHILITE:
        return handleOf(DropTarget());
    case TVGN_CARET:
        return handleOf(Caret());
    case TVGN_LASTVISIBLE: {
        const TreeNode *last = root->children.empty() ? nullptr : root->children.back().get();
        while (last && (last->state & TVIS_EXPANDED) && !last->children.empty())
            last = last->children.back().get();
        return handleOf(last);
    }
    default:
        return nullptr;
    }
}

// --- Reading and changing items

BOOL TreeViewWidget::Get(TVITEM &item) const
{
    const TreeNode *node = model->Node(item.hItem);
    if (!node || node == model->Root())
        return FALSE;
    if ((item.mask & TVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string text = model->Text(node);
        const size_t copied = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, text.data(), copied);
        item.pszText[copied] = '\0';
    }
    if (item.mask & TVIF_IMAGE) item.iImage = model->Image(node, false);
    if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = model->Image(node, true);
    if (item.mask & TVIF_PARAM) item.lParam = node->data;
    if (item.mask & TVIF_STATE)
        item.state = (node->state | (node == model->caret ? TVIS_SELECTED : 0)) & item.stateMask;
    if (item.mask & TVIF_CHILDREN)
        item.cChildren = node->childCountGiven ? node->childCount : (node->children.empty() ? 0 : 1);
    return TRUE;
}

BOOL TreeViewWidget::Set(const TVITEM &item)
{
    TreeNode *node = model->Node(item.hItem);
    if (!node || node == model->Root())
        return FALSE;
    if (item.mask & TVIF_TEXT) {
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
    if (item.mask & TVIF_STATE) {
        const UINT own = item.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
        node->state = (node->state & ~own) | (item.state & own);
        if (own & TVIS_EXPANDED) // set directly, without notifications
            ShowExpanded(node, node->state & TVIS_EXPANDED);
        if (item.stateMask & TVIS_DROPHILITED)
            SetDropTarget((item.state & TVIS_DROPHILITED) ? node : (DropTarget() == node ? nullptr : DropTarget()));
    }
    model->Changed(node);
    return TRUE;
}

void TreeViewWidget::SortChildren(TreeNode *parent, bool recurse, const TVSORTCB *byCaller)
{
    if (byCaller && byCaller->lpfnCompare) {
        const PFNTVCOMPARE compare = byCaller->lpfnCompare;
        const LPARAM data = byCaller->lParam;
        model->SortChildren(parent, [=](const TreeNode &a, const TreeNode &b) { return compare(a.data, b.data, data) < 0; },
                            recurse);
    } else {
        model->SortChildren(parent, [this](const TreeNode &a, const TreeNode &b) {
            return CompareText(model->Text(&a), model->Text(&b)) < 0;
        }, recurse);
    }
}

// --- Geometry

int TreeViewWidget::RowHeight() const
{
    const QModelIndex first = model->index(0, 0);
    return first.isValid() ? rowHeight(first) : std::max(fontMetrics().height(), iconSize().height()) + 4;
}

QRect TreeViewWidget::IconRect(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    static_cast<TreeItemDelegate *>(itemDelegate())->Init(&option, index);
    if (!(option.features & QStyleOptionViewItem::HasDecoration))
        return QRect(cell.topLeft(), QSize(0, cell.height()));
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

// The label: the text's own extent, not the rest of the line.
QRect TreeViewWidget::LabelRect(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    const QRect icon = IconRect(index);
    const int left = icon.width() > 0 ? icon.right() + 3 : cell.left();
    const int width = fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6;
    return QRect(left, cell.top(), std::min(width, std::max(1, cell.right() + 1 - left)), cell.height());
}

QRect TreeViewWidget::ItemRect(const TreeNode *node, bool textOnly) const
{
    const QModelIndex index = model->IndexOf(node);
    const QRect cell = index.isValid() ? visualRect(index) : QRect();
    if (cell.isEmpty())
        return QRect();
    return textOnly ? LabelRect(index) : QRect(0, cell.top(), viewport()->width(), cell.height());
}

HTREEITEM TreeViewWidget::HitTest(TVHITTESTINFO *info) const
{
    const QPoint point(info->pt.x, info->pt.y);
    const QRect client = viewport()->rect();
    info->flags = 0;
    info->hItem = nullptr;
    if (point.y() < 0) info->flags |= TVHT_ABOVE;
    if (point.y() >= client.height()) info->flags |= TVHT_BELOW;
    if (point.x() < 0) info->flags |= TVHT_TOLEFT;
    if (point.x() >= client.width()) info->flags |= TVHT_TORIGHT;
    if (info->flags)
        return nullptr;
    const QModelIndex index = indexAt(point);
    const TreeNode *node = model->NodeOf(index);
    if (!node) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    info->hItem = node->handle;
    const QRect cell = visualRect(index);
    if (point.x() < cell.left())
        info->flags = point.x() >= cell.left() - indentation() && model->ShowsChildren(node) ? TVHT_ONITEMBUTTON
                                                                                             : TVHT_ONITEMINDENT;
    else if (IconRect(index).contains(point))
        info->flags = TVHT_ONITEMICON;
    else if (point.x() <= LabelRect(index).right())
        info->flags = TVHT_ONITEMLABEL;
    else
        info->flags = TVHT_ONITEMRIGHT;
    return node->handle;
}

HIMAGELIST TreeViewWidget::DragImage(TreeNode *node) const
{
    const QModelIndex index = model->IndexOf(node);
    const QRect area = index.isValid() ? IconRect(index).united(LabelRect(index)) & viewport()->rect() : QRect();
    if (area.isEmpty())
        return nullptr;
    QImage picture(area.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    viewport()->render(&picture, QPoint(), QRegion(area), QWidget::DrawChildren);
    return ImageListFromImage(picture);
}
