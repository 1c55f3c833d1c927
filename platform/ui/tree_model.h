// What a tree view holds: its items in a tree, each with a text (or a text
// the parent supplies), images, a child count that may come from the
// parent, data and states, reached by handle. Layer only (Qt).
#pragma once
#include "item_control_types.h"
#include <QAbstractItemModel>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct TreeNode {
    HTREEITEM handle = nullptr;
    TreeNode *parent = nullptr;
    int row = 0; // among the parent's children
    std::vector<std::unique_ptr<TreeNode>> children;
    std::string text;
    bool textCallback = false;
    int image = 0, selectedImage = 0; // I_IMAGECALLBACK: the parent tells them
    bool childCountGiven = false; // TVIF_CHILDREN was set
    int childCount = 0; // 0, 1 or I_CHILDRENCALLBACK, when given
    LPARAM data = 0;
    UINT state = 0; // TVIS_ bits but TVIS_SELECTED, which is the view's caret
};

class TreeModel : public QAbstractItemModel {
public:
    explicit TreeModel(QObject *parent);

    // Asks the tree's parent for what an item leaves to it (TVN_GETDISPINFO).
    std::function<void(NMTVDISPINFO &)> requestDisplay;
    HIMAGELIST images = nullptr;
    const TreeNode *caret = nullptr; // the selected item, whose selected image shows

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    TreeNode *Root() { return &root; }
    // The item of a handle (TVI_ROOT and null: the hidden root); null for none.
    TreeNode *Node(HTREEITEM handle);
    TreeNode *NodeOf(const QModelIndex &index) const;
    QModelIndex IndexOf(const TreeNode *node) const;
    int Count() const { return static_cast<int>(handles.size()); }

    TreeNode *Insert(TreeNode *parent, int at, std::unique_ptr<TreeNode> node);
    // Takes an item and its children out.
    void Remove(TreeNode *node);
    // The handles of an item and all below it, children before their parents.
    std::vector<HTREEITEM> Subtree(const TreeNode *node) const;
    void Changed(const TreeNode *node);
    void SortChildren(TreeNode *parent, const std::function<bool(const TreeNode &, const TreeNode &)> &less,
                      bool recurse);

    std::string Text(const TreeNode *node) const;
    int Image(const TreeNode *node, bool selected) const;
    // Whether the item shows a button: children, or a child count that says so.
    bool ShowsChildren(const TreeNode *node) const;

private:
    void Renumber(TreeNode *parent, size_t from);
    void Forget(const TreeNode *node);

    TreeNode root;
    std::unordered_map<uintptr_t, TreeNode *> handles;
    uintptr_t next = 1;
};
