// The tree view control ("SysTreeView32"): items in a tree with texts,
// images, data and states, inserted anywhere or sorted; expansion and
// collapse with TVN_ITEMEXPANDING and TVN_ITEMEXPANDED (children the parent
// adds only when an item first opens: the child count may come from the
// parent, I_CHILDRENCALLBACK), one selected item with TVN_SELCHANGING and
// TVN_SELCHANGED, a drop target, in-place label editing, hit testing and
// item rectangles. It answers the TVM_ messages with their documented
// meanings and tells its parent what the user did: NM_CLICK, NM_DBLCLK,
// NM_RCLICK, NM_RETURN, TVN_BEGINDRAG, TVN_BEGINRDRAG, TVN_BEGINLABELEDIT,
// TVN_ENDLABELEDIT, TVN_DELETEITEM, TVN_GETDISPINFO and TVN_KEYDOWN.
#pragma once
#include "controls.h"
#include "image_list.h"
#include "item_control_types.h"

class TreeViewWidget;

class TreeCtrl : public Control {
    KV_DECLARE_DYNAMIC(TreeCtrl)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);

    // --- Items
    HTREEITEM InsertItem(const TVINSERTSTRUCT *insert);
    HTREEITEM InsertItem(const char *text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const char *text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, const char *text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM data, HTREEITEM parent, HTREEITEM after);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    BOOL GetItem(TVITEM *item) const;
    BOOL SetItem(TVITEM *item);
    std::string GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char *text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int &image, int &selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL ItemHasChildren(HTREEITEM item) const;
    BOOL SortChildren(HTREEITEM parent);
    BOOL SortChildrenCB(const TVSORTCB *sort);

    // --- Relations and selection
    HTREEITEM GetNextItem(HTREEITEM item, UINT relation) const; // TVGN_
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    BOOL Select(HTREEITEM item, UINT code); // TVGN_CARET, TVGN_DROPHILITE, TVGN_FIRSTVISIBLE
    BOOL SelectItem(HTREEITEM item);
    BOOL SelectDropTarget(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code); // TVE_
    BOOL EnsureVisible(HTREEITEM item);

    // --- Geometry and looks
    HTREEITEM HitTest(TVHITTESTINFO *info) const;
    HTREEITEM HitTest(POINT point, UINT *flags = nullptr) const;
    BOOL GetItemRect(HTREEITEM item, RECT *rect, BOOL textOnly) const;
    UINT GetVisibleCount() const;
    int GetItemHeight() const;
    UINT GetIndent() const;
    void SetIndent(UINT indent);
    HIMAGELIST SetImageList(HIMAGELIST list, int which); // TVSIL_; the previous list
    HIMAGELIST SetImageList(ImageList *list, int which);
    HIMAGELIST GetImageList(int which) const;
    // A new image list holding the item's picture, for dragging it; the caller deletes it.
    ImageList *CreateDragImage(HTREEITEM item);

    // --- Label editing
    Edit *EditLabel(HTREEITEM item); // null when the parent refused
    Edit *GetEditControl() const;
    BOOL EndEditLabelNow(BOOL cancel);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;

private:
    TreeViewWidget *View() const;
    LRESULT TreeMessage(TreeViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SelectMessage(TreeViewWidget *view, UINT how, HTREEITEM item);
};
