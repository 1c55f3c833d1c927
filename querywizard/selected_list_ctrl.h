// The list "Retrieve Fields In This Order" of step 2: the query's selected
// fields in select-list order. Tables and fields dropped on it join the
// query as the query's own copies; its items are reordered by dragging them
// within the list and leave the query by Delete or by being dragged onto
// another drop target (the table tree). The list and the query's
// selected-field list keep the same order throughout.
#pragma once
#include "drag_drop_handler.h"
#include "platform/ui/list_ctrl.h"
#include <memory>
#include <vector>

class CSQLField;
class CSQLFields;
class CSQLItem;
class CSQLTable;

class CSelectedListCtrl : public ListCtrl {
    KV_DECLARE_DYNAMIC(CSelectedListCtrl)
public:
    class CSelectedDropHandler : public CDragDropHandler {
    public:
        Window *GetAttachedWindow() const override;
        BOOL Attach(Window *window) override;
        // Drop-highlights the item under the point; its index, or -1.
        int DragOver(int x, int y) override;
        // Adds the field, or the table's shown fields, before the item under
        // the point (at the end when there is none).
        BOOL Drop(int x, int y, CSQLItem *item) override;

    private:
        BOOL DropField(POINT point, CSQLField *field);
        CSelectedListCtrl *list = nullptr;
        BOOL deselectFirst = TRUE;
        int lastInserted = -1;
    };

    CSelectedListCtrl();
    ~CSelectedListCtrl() override;

    // The query's selected fields, and the window told of every change.
    void SetFieldList(CSQLFields *fields) { selected = fields; }
    void SetNotifyWindow(Window *sheet) { notifyWindow = sheet; }
    virtual void InitList();
    // Inserts the field's item at the position (-1: the end); its index.
    int InsertSQLItem(CSQLField *field, int position);
    // Takes the field out of its table and the selection and deletes it,
    // and its table with it when that was the table's last field.
    void RemoveField(CSQLField *field);
    // Moves the dragged items before the item at the index.
    void MoveSelectionBefore(int index);
    std::vector<CSQLField *> CollectSelection() const;
    // The query's table (compared by qualified name, any case) for a table,
    // the selected field for a field; null when the query has none.
    CSQLItem *FindSelected(const CSQLItem *item) const;
    // Removes the selected items' fields from the query.
    void DeleteSelection();
    BOOL IsMoving() const { return moving; }
    CSQLField *GetField(int index) const { return reinterpret_cast<CSQLField *>(GetItemData(index)); }
    int FindField(const CSQLField *field) const;
    void SetDraggedItems(std::vector<CSQLField *> items) { dragged = std::move(items); }

protected:
    void OnKeyDown(NMHDR *header, LRESULT *result);
    void OnBeginDrag(NMHDR *header, LRESULT *result);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    BOOL OnSetCursor(Window *window, UINT hitTest, UINT message);
    LRESULT OnGetDropHandler(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    friend class CSelectedDropHandler;
    int ItemAt(POINT client) const;
    void SetDropHighlight(int index);
    void Notify(WPARAM code, void *item);
    CSQLField *AddField(CSQLField *copy, int position);
    void DropOwnDrag(POINT client);
    void EndDrag();

    CSelectedDropHandler dropHandler;
    BOOL dragging = FALSE;
    std::unique_ptr<ImageList> dragImage;
    std::vector<CSQLField *> dragged;
    POINT hotspot{0, 0};
    RECT draggedArea{0, 0, 0, 0};
    BOOL moving = FALSE;
    HCURSOR cursor = nullptr;
    CSQLFields *selected = nullptr;
    Window *notifyWindow = nullptr;
    int highlighted = -1;
};
