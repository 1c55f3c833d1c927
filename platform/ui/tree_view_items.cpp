// The tree view's items read and changed (TVM_GETITEM, TVM_SETITEM), their
// relations, sorting, and their geometry: rectangles and hit tests.
#include "image_list_data.h"
#include "list_model.h"
#include "tree_view_widget.h"

// --- Relations

HTREEITEM TreeViewWidget::Next(HTREEITEM item, UINT relation) const
{
    // A null item gives the root, so relations of the whole tree work without an item. An unknown
    // handle gives null.
    TreeNode *node = model->Node(item);
    auto handleOf = [](const TreeNode *n) { return n ? n->handle : nullptr; };
    auto nodeAt = [this](const QModelIndex &index) { return model->NodeOf(index); };
    if (!node)
        return nullptr;
    const TreeNode *root = model->Root();
    // The root has no parent node, so the sibling and parent relations must be kept away from it.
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
        // The view's displayed order can cross levels: below an expanded item comes its first
        // child.
        return inTree ? handleOf(nodeAt(indexBelow(model->IndexOf(node)))) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return inTree ? handleOf(nodeAt(indexAbove(model->IndexOf(node)))) : nullptr;
    case TVGN_DROPHILITE:
        return handleOf(DropTarget());
    case TVGN_CARET:
        return handleOf(Caret());
    // Ignores scrolling and goes down the last branch while it is expanded. If the last top-level
    // item C is expanded with children D and E, and E is collapsed, the result is E.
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
    if (item.mask & TVIF_TEXT)
        CopyItemText(model->Text(node), item.pszText, item.cchTextMax);
    if (item.mask & TVIF_IMAGE) item.iImage = model->Image(node, false);
    if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = model->Image(node, true);
    if (item.mask & TVIF_PARAM) item.lParam = node->data;
    // Selection is not stored in the node but derived from the caret. Bits outside stateMask come
    // back as 0, so a query with an empty mask reads no state.
    if (item.mask & TVIF_STATE)
        item.state = (node->state | (node == model->caret ? TVIS_SELECTED : 0)) & item.stateMask;
    // A given count is returned as it was set. Otherwise this is a yes or no and not a number:
    // five children give 1.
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
        // Tested before the text is copied, because the callback marker is not a readable string.
        // It leaves the stored text empty, as a null pointer does.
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
        // Selection belongs to the caret, and the drop mark moves from item to item through
        // SetDropTarget, so neither bit is written here. The remaining masked bits are replaced
        // and the unmasked ones kept.
        const UINT own = item.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
        node->state = (node->state & ~own) | (item.state & own);
        if (own & TVIS_EXPANDED) // set directly, without notifications
            ShowExpanded(node, node->state & TVIS_EXPANDED);
        // Clearing the mark on an item that is not the drop target leaves the present target in
        // place.
        if (item.stateMask & TVIS_DROPHILITED)
            SetDropTarget((item.state & TVIS_DROPHILITED) ? node : (DropTarget() == node ? nullptr : DropTarget()));
    }
    model->Changed(node);
    return TRUE;
}

// The caller's function receives the data values of two items, not their handles, and a negative
// result puts the first one ahead. Without a function the labels are compared; for callback items
// that can ask the parent for a text at every comparison.
void TreeViewWidget::SortChildren(TreeNode *parent, bool recurse, const TVSORTCB *byCaller)
{
    if (byCaller && byCaller->lpfnCompare) {
        const PFNTVCOMPARE compare = byCaller->lpfnCompare;
        const LPARAM data = byCaller->lParam;
        model->SortChildren(parent, [=](const TreeNode &a, const TreeNode &b) { return compare(a.data, b.data, data) < 0; },
                            recurse);
    } else {
        model->SortChildren(parent, [this](const TreeNode &a, const TreeNode &b) {
            return CompareItemText(model->Text(&a), model->Text(&b)) < 0;
        }, recurse);
    }
}

// --- Geometry

int TreeViewWidget::RowHeight() const
{
    const QModelIndex first = model->index(0, 0);
    // An empty tree has no row to measure, so the height is estimated: a font of 16 and icons of
    // 20 give 24.
    return first.isValid() ? rowHeight(first) : std::max(fontMetrics().height(), iconSize().height()) + 4;
}

QRect TreeViewWidget::IconRect(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    QStyleOptionViewItem option;
    ItemOption(&option, index);
    // Without an icon the rectangle has no width, so hit tests cannot land in it and LabelRect
    // starts at the cell's left edge.
    if (!(option.features & QStyleOptionViewItem::HasDecoration))
        return QRect(cell.topLeft(), QSize(0, cell.height()));
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

// The label: the text's own extent, not the rest of the line.
QRect TreeViewWidget::LabelRect(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    const QRect icon = IconRect(index);
    // right() is the last pixel inside the icon. An icon at 20 that is 16 wide ends at 35, so the
    // label starts at 38, after a gap of two pixels.
    const int left = icon.width() > 0 ? icon.right() + 3 : cell.left();
    const int width = fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6;
    // The label is cut at the cell's end but keeps at least one pixel. In a cell from 20 to 119
    // with the label at 38, 82 pixels are left, so a width of 106 becomes 82.
    return QRect(left, cell.top(), std::min(width, std::max(1, cell.right() + 1 - left)), cell.height());
}

QRect TreeViewWidget::ItemRect(const TreeNode *node, bool textOnly) const
{
    const QModelIndex index = model->IndexOf(node);
    const QRect cell = index.isValid() ? visualRect(index) : QRect();
    // An item the view does not lay out, such as one below a collapsed parent, gives an empty
    // rectangle.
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
    // Two flags can combine outside a corner, as with above and to the left. The far edges use >=
    // because a height of 100 covers 0 to 99.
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
    // The tests run from left to right, so each needs only its right limit, and the gap after the
    // icon counts as label. The button is the last indentation step before the cell: with a cell
    // at 40 and a step of 20, it covers 20 to 39, and only if the item shows children.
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
    // Clipped to the viewport, so a partly scrolled item gives only the part on show, and one out
    // of sight gives no image.
    const QRect area = index.isValid() ? IconRect(index).united(LabelRect(index)) & viewport()->rect() : QRect();
    if (area.isEmpty())
        return nullptr;
    QImage picture(area.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so unpainted pixels keep the
    // transparent fill.
    viewport()->render(&picture, QPoint(), QRegion(area), QWidget::DrawChildren);
    return ImageListFromImage(picture);
}
