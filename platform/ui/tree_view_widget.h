// The toolkit widget behind a tree view: it holds the items and runs the
// tree view's operations with the notifications the parent expects
// (selection with TVN_SELCHANGING/TVN_SELCHANGED, expansion with
// TVN_ITEMEXPANDING/TVN_ITEMEXPANDED, deletion with TVN_DELETEITEM), turns
// the user's clicks, drags and keys into them, and runs in-place label
// editing. Client coordinates are the item area's. Layer only (Qt).
#pragma once
#include "tree_model.h"
#include <QTimer>
#include <QTreeView>
#include <memory>

class Control;
class LabelEdit;

class TreeViewWidget : public QTreeView {
public:
    TreeViewWidget(QWidget *parent, DWORD style);
    ~TreeViewWidget() override;

    TreeModel *Model() const { return model; }
    void ApplyStyle(DWORD style);
    HIMAGELIST SetImageList(int which, HIMAGELIST list); // the previous one
    HIMAGELIST ImageListOfKind(int which) const;

    // --- Operations
    HTREEITEM Insert(const TVINSERTSTRUCT &insert);
    BOOL Delete(HTREEITEM item); // TVI_ROOT or null: every item
    // code: TVE_EXPAND, TVE_COLLAPSE (with TVE_COLLAPSERESET), TVE_TOGGLE. The
    // program's expansions notify only until the item was expanded once.
    BOOL Expand(TreeNode *node, UINT code, bool byUser);
    BOOL Select(TreeNode *node, UINT action); // the caret; null: none
    void SetDropTarget(TreeNode *node);
    TreeNode *Caret() const;
    TreeNode *DropTarget() const;
    HTREEITEM Next(HTREEITEM item, UINT relation) const;
    BOOL Get(TVITEM &item) const;
    BOOL Set(const TVITEM &item);
    BOOL EnsureVisible(TreeNode *node);
    void SortChildren(TreeNode *parent, bool recurse, const TVSORTCB *byCaller);

    // --- Geometry in client coordinates
    QRect ItemRect(const TreeNode *node, bool textOnly) const; // empty when not shown
    HTREEITEM HitTest(TVHITTESTINFO *info) const;
    int RowHeight() const;
    HIMAGELIST DragImage(TreeNode *node) const;

    // --- Label editing
    HWND EditLabel(TreeNode *node); // null when refused
    void EndEdit(bool accepted);
    HWND EditControl() const;

    LRESULT Notify(UINT code, NMHDR *header) const;
    Control *ControlWindow() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void Describe(TVITEM &item, const TreeNode *node) const;
    void ShowCaret();
    void ShowExpanded(const TreeNode *node, bool expanded);
    void UserMovedTo(const QModelIndex &current);
    bool KeyMoves(int key);
    void ItemOption(QStyleOptionViewItem *option, const QModelIndex &index) const;
    QRect IconRect(const QModelIndex &index) const;
    QRect LabelRect(const QModelIndex &index) const;
    DWORD Style() const;

    TreeModel *model;
    HIMAGELIST images[3] = {};
    HTREEITEM dropTarget = nullptr;
    int guard = 0; // the view's own changes, not the user's
    UINT inputAction = TVC_UNKNOWN;

    HTREEITEM pressItem = nullptr;
    QPoint pressPoint;
    Qt::MouseButton pressButton = Qt::NoButton;
    bool dragStarted = false;
    bool clickEdits = false;
    QTimer editTimer;

    std::unique_ptr<LabelEdit> editor;
    std::unique_ptr<LabelEdit> retired;
    HTREEITEM editItem = nullptr;
};
