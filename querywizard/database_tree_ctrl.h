// The tree of a data source's tables, each opening to its fields, from
// which tables and fields are dragged into the selected-field list (step 2).
// Tree items carry the session's tables and fields as their data; a field
// appears under its table when the table is first opened, and a table whose
// fields cannot be loaded leaves the tree.
#pragma once
#include "drag_drop_handler.h"
#include "platform/ui/tree_ctrl.h"
#include <memory>

class CODBCSession;
class CSQLItem;

class CDatabaseTreeCtrl : public TreeCtrl {
    KV_DECLARE_DYNAMIC(CDatabaseTreeCtrl)
public:
    // Accepts every drop and changes nothing: so fields dragged out of the
    // selected-field list onto the tree leave the selection.
    class CTreeDropHandler : public CDragDropHandler {
    public:
        Window *GetAttachedWindow() const override { return tree; }
        BOOL Attach(Window *window) override;
        BOOL CanDrop(int, int, CSQLItem *) override { return TRUE; }
        BOOL Drop(int, int, CSQLItem *) override { return TRUE; }

    private:
        Window *tree = nullptr;
    };

    CDatabaseTreeCtrl();
    ~CDatabaseTreeCtrl() override;

    void SetSession(CODBCSession *owner) { session = owner; }
    // Null for an item that is not shown; tables go in sorted, fields sorted
    // or each as its table's first child.
    HTREEITEM InsertSQLItem(CSQLItem *item, CSQLItem *parent);
    // Re-opens the open tables so that their fields come in the new order.
    void SetSortFields(BOOL flag);
    BOOL GetSortFields() const { return sortFields; }
    virtual void InitImages();
    HTREEITEM GetButtonClickedItem() const { return buttonClicked; }
    void ResetButtonClickedItem() { buttonClicked = nullptr; }
    CSQLItem *GetItemSQL(HTREEITEM item) const { return reinterpret_cast<CSQLItem *>(GetItemData(item)); }
    // Makes the table's fields available; a table without them leaves the
    // tree (false).
    bool EnsureTableColumns(HTREEITEM item);
    BOOL IsDragging() const { return dragging; }

protected:
    void OnItemExpanding(NMHDR *header, LRESULT *result);
    void OnItemExpanded(NMHDR *header, LRESULT *result);
    void OnBeginDrag(NMHDR *header, LRESULT *result);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    BOOL OnSetCursor(Window *window, UINT hitTest, UINT message);
    LRESULT OnGetDropHandler(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    bool IsOverItem(POINT point) const;
    POINT DropPoint(POINT client) const;
    void RefreshExpanded(HTREEITEM item);
    void NotifyParent(UINT code, UINT action, HTREEITEM item);
    void EndDrag();

    CTreeDropHandler dropHandler;
    BOOL dragging = FALSE;
    std::unique_ptr<ImageList> dragImage;
    CSQLItem *draggedItem = nullptr;
    POINT hotspot{0, 0};
    BOOL sortFields = 1;
    HCURSOR cursor = nullptr;
    HTREEITEM buttonClicked = nullptr;
    CODBCSession *session = nullptr;
};

// The table and field images the tree and the selected-field list share.
HIMAGELIST SqlItemImages();

// The cursors shown over items: over one while the button is up, and while
// one is held or dragged.
HCURSOR HoverItemCursor();
HCURSOR DragItemCursor();
