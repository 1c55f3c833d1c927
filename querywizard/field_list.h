// The list of a table window in the join editor: the table's shown fields
// with their type names. A field dragged from one list and dropped on a
// field of another list joins the two when their type classes agree.
#pragma once
#include "drag_drop_handler.h"
#include "platform/ui/list_ctrl.h"
#include <memory>

class CJoinEditor;
class CSQLField;
class CSQLTable;

class CFieldList : public ListCtrl {
    KV_DECLARE_DYNAMIC(CFieldList)
public:
    class CJoinDropHandler : public CDragDropHandler {
    public:
        Window *GetAttachedWindow() const override;
        BOOL Attach(Window *window) override;
        // Drop-highlights the row under the point; its index, or -1.
        int DragOver(int x, int y) override;
        // A field of the same type class on the hot row.
        BOOL CanDrop(int x, int y, CSQLItem *item) override;
        // Hands the editor an inner join of the hot row's field and the
        // dragged one.
        BOOL Drop(int x, int y, CSQLItem *item) override;

    private:
        CSQLField *HotField() const;
        CFieldList *list = nullptr;
        int hot = -1; // kept after the highlight goes: the drop reads it
    };

    CFieldList();
    ~CFieldList() override;
    // Columns and one row per shown field of the table; the widths the
    // columns took.
    SIZE Fill(const CSQLTable &table);
    CSQLField *GetField(int index) const { return reinterpret_cast<CSQLField *>(GetItemData(index)); }
    // The first row whose field has the name (any case), or -1.
    int FindRow(const std::string &name) const;
    CJoinEditor *FindEditor() const;

protected:
    void OnBeginDrag(NMHDR *header, LRESULT *result);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    LRESULT OnGetDropHandler(WPARAM, LPARAM);
    void OnScroll(UINT code, UINT position, Window *bar);
    KV_DECLARE_MESSAGE_MAP()

private:
    int RowAt(POINT client) const;
    void SetDropHighlight(int index);
    // A drag over the page outside the join editor scrolls the editor
    // towards the pointer on a timer; back over the editor it stops.
    void AutoScroll(POINT screen, HWND target);
    void StopAutoScroll();

    CJoinDropHandler dropHandler;
    BOOL dragging = FALSE;
    std::unique_ptr<ImageList> dragImage;
    CSQLField *dragged = nullptr;
    int highlighted = -1;
    UINT_PTR autoScrollTimer = 0; // the editor's timer while it runs
};
