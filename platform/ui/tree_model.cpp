/*
 * Keeps a tree view's items as nodes owned by their parents' child lists and serves them to a Qt
 * view as a one-column model. The handle map and the pointers inside the model indexes lead to the
 * same nodes, so inserting and removing keep the map, the child list and the row numbers in step
 * between Qt's begin and end calls. Texts, images and child marks left to the parent are requested
 * through requestDisplay when they are read, and the answers are not stored, so they can be asked
 * for again at the next read.
 */
#include "tree_model.h"
#include "image_list_data.h"
#include "system_metrics.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QFont>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr int TEXT_BUFFER = 260;

} // namespace

TreeModel::TreeModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The hidden root is not entered in handles, so Count leaves it out.
    root.handle = TVI_ROOT;
    root.state = TVIS_EXPANDED;
}

TreeNode *TreeModel::Node(HTREEITEM handle)
{
    // Null gives the root, not a failure. Callers that need a real item must rule out the root or
    // a null handle themselves.
    if (!handle || handle == TVI_ROOT)
        return &root;
    const auto found = handles.find(reinterpret_cast<uintptr_t>(handle));
    return found == handles.end() ? nullptr : found->second;
}

TreeNode *TreeModel::NodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::IndexOf(const TreeNode *node) const
{
    // The row comes from the node, so Renumber must have run before an index is made for a moved
    // node.
    return node && node != &root ? createIndex(node->row, 0, const_cast<TreeNode *>(node)) : QModelIndex();
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const TreeNode *above = parent.isValid() ? NodeOf(parent) : &root;
    if (column != 0 || row < 0 || row >= static_cast<int>(above->children.size()))
        return QModelIndex();
    return createIndex(row, 0, above->children[static_cast<size_t>(row)].get());
}

QModelIndex TreeModel::parent(const QModelIndex &child) const
{
    const TreeNode *node = NodeOf(child);
    // A top-level item's parent is the hidden root, for which IndexOf gives the invalid index that
    // Qt expects at the top level.
    return node ? IndexOf(node->parent) : QModelIndex();
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    const TreeNode *above = parent.isValid() ? NodeOf(parent) : &root;
    return static_cast<int>(above->children.size());
}

int TreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TreeModel::hasChildren(const QModelIndex &parent) const
{
    // This can be true while rowCount is 0: an item whose child count was given shows a button
    // before its children exist.
    return parent.isValid() ? ShowsChildren(NodeOf(parent)) : !root.children.empty();
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *node = NodeOf(index);
    if (!node)
        return QVariant();
    const bool dropTarget = node->state & TVIS_DROPHILITED;
    switch (role) {
    case Qt::DisplayRole:
        return AnsiToQString(Text(node));
    case Qt::DecorationRole:
        if (images)
            if (QPixmap image = ImageListPixmap(images, Image(node, node == caret)); !image.isNull())
                return image;
        return QVariant();
    case Qt::FontRole:
        if (node->state & TVIS_BOLD) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return dropTarget ? QVariant(ToQColor(GetSysColor(COLOR_HIGHLIGHT))) : QVariant();
    case Qt::ForegroundRole:
        return dropTarget ? QVariant(ToQColor(GetSysColor(COLOR_HIGHLIGHTTEXT))) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --- Items

TreeNode *TreeModel::Insert(TreeNode *parent, int at, std::unique_ptr<TreeNode> node)
{
    // Out-of-range positions go to the nearer end: with three children, 10 becomes 3 and appends,
    // and -1 becomes 0.
    at = std::clamp(at, 0, static_cast<int>(parent->children.size()));
    node->parent = parent;
    // Handles count up from 1 and are not reused after a removal, so an old handle finds no node
    // instead of a newer item.
    node->handle = reinterpret_cast<HTREEITEM>(next++);
    TreeNode *added = node.get();
    handles[reinterpret_cast<uintptr_t>(added->handle)] = added;
    beginInsertRows(IndexOf(parent), at, at);
    parent->children.insert(parent->children.begin() + at, std::move(node));
    // Must come before endInsertRows, because views ask for indexes from then on and IndexOf
    // relies on the row numbers.
    Renumber(parent, static_cast<size_t>(at));
    endInsertRows();
    return added;
}

void TreeModel::Remove(TreeNode *node)
{
    if (!node || node == &root)
        return;
    TreeNode *parent = node->parent;
    const int at = node->row;
    // Climbs from the selected item, so that removing one of its ancestors clears the caret too.
    // Otherwise caret would point to a freed node.
    for (const TreeNode *n = caret; n; n = n->parent)
        if (n == node)
            caret = nullptr; // the selected item goes with it
    beginRemoveRows(IndexOf(parent), at, at);
    // Must come before the erase, which destroys the node and its subtree while Forget still has
    // to read their handles.
    Forget(node);
    parent->children.erase(parent->children.begin() + at);
    Renumber(parent, static_cast<size_t>(at));
    endRemoveRows();
}

// For an item A with children B and C the result is B, C, A. Starting from the root gives every
// item but not the root itself.
std::vector<HTREEITEM> TreeModel::Subtree(const TreeNode *node) const
{
    std::vector<HTREEITEM> found;
    std::function<void(const TreeNode *)> walk = [&](const TreeNode *n) {
        for (const auto &child : n->children)
            walk(child.get());
        if (n != &root)
            found.push_back(n->handle);
    };
    walk(node);
    return found;
}

void TreeModel::Forget(const TreeNode *node)
{
    for (const auto &child : node->children)
        Forget(child.get());
    handles.erase(reinterpret_cast<uintptr_t>(node->handle));
}

// Rows before from are still right. After row 2 of five is removed, only the former rows 3 and 4
// are rewritten, to 2 and 3.
void TreeModel::Renumber(TreeNode *parent, size_t from)
{
    for (size_t i = from; i < parent->children.size(); ++i)
        parent->children[i]->row = static_cast<int>(i);
}

void TreeModel::Changed(const TreeNode *node)
{
    const QModelIndex at = IndexOf(node);
    if (at.isValid())
        emit dataChanged(at, at);
}

// less must be a strict ordering, false for equal items; the stable sort then leaves equals in
// their former order. With recurse, each level sends its own pair of layout signals.
void TreeModel::SortChildren(TreeNode *parent, const std::function<bool(const TreeNode &, const TreeNode &)> &less,
                             bool recurse)
{
    emit layoutAboutToBeChanged();
    std::stable_sort(parent->children.begin(), parent->children.end(),
                     [&](const std::unique_ptr<TreeNode> &a, const std::unique_ptr<TreeNode> &b) { return less(*a, *b); });
    Renumber(parent, 0);
    // The view's indexes of the moved children follow them.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    // An old index still points to its node, because sorting moves the owning pointers and not the
    // nodes. IndexOf then reads the new row, which is why Renumber comes first.
    for (const QModelIndex &old : before)
        after.push_back(IndexOf(NodeOf(old)));
    changePersistentIndexList(before, after);
    emit layoutChanged();
    if (recurse)
        for (const auto &child : parent->children)
            SortChildren(child.get(), less, true);
}

// --- What the parent may supply

std::string TreeModel::Text(const TreeNode *node) const
{
    if (!node->textCallback || !requestDisplay)
        return node->text;
    char buffer[TEXT_BUFFER] = {};
    NMTVDISPINFO info;
    info.item.mask = TVIF_TEXT;
    info.item.hItem = node->handle;
    info.item.pszText = buffer;
    info.item.cchTextMax = TEXT_BUFFER;
    info.item.lParam = node->data;
    requestDisplay(info);
    // The parent may fill the buffer or point pszText at a text of its own. A null or a callback
    // marker in return counts as empty, since neither can be read as text.
    if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK)
        return std::string();
    // strnlen stops at the buffer's end if the parent filled it without a terminator. A text
    // elsewhere must be terminated.
    return info.item.pszText == buffer ? std::string(buffer, strnlen(buffer, TEXT_BUFFER)) : std::string(info.item.pszText);
}

int TreeModel::Image(const TreeNode *node, bool selected) const
{
    const int image = selected ? node->selectedImage : node->image;
    if (image != I_IMAGECALLBACK || !requestDisplay)
        return image;
    NMTVDISPINFO info;
    info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    info.item.hItem = node->handle;
    info.item.lParam = node->data;
    requestDisplay(info);
    return selected ? info.item.iSelectedImage : info.item.iImage;
}

bool TreeModel::ShowsChildren(const TreeNode *node) const
{
    // Existing children outweigh a given count of 0. Without children, a given count of 1 still
    // shows a button, and I_CHILDRENCALLBACK asks the parent.
    if (!node->children.empty())
        return true;
    if (!node->childCountGiven)
        return false;
    if (node->childCount != I_CHILDRENCALLBACK || !requestDisplay)
        return node->childCount > 0;
    NMTVDISPINFO info;
    info.item.mask = TVIF_CHILDREN;
    info.item.hItem = node->handle;
    info.item.lParam = node->data;
    requestDisplay(info);
    return info.item.cChildren > 0;
}
