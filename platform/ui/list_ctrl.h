// The list view control ("SysListView32") in report mode: columns, items
// with subitems, images, data and states, single or multiple selection,
// full-row selection, text and image callbacks (LVN_GETDISPINFO), in-place
// label editing, hit testing, item rectangles, searching, sorting and owner
// drawing (LVS_OWNERDRAWFIXED: WM_DRAWITEM for each row). It answers the
// LVM_ messages with their documented meanings and tells its parent what
// the user did with WM_NOTIFY: NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RETURN,
// LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS,
// LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT, LVN_BEGINDRAG, LVN_BEGINRDRAG,
// LVN_COLUMNCLICK, LVN_GETDISPINFO and LVN_KEYDOWN.
//
// Every view mode is shown as the report; icon, small-icon and list modes
// are not drawn as such. Client coordinates (mouse messages, rectangles, hit
// tests) are those of the item area below the column header.
#pragma once
#include "controls.h"
#include "image_list.h"
#include "item_control_types.h"

class HeaderCtrl;
class ListViewWidget;

class ListCtrl : public Control {
    KV_DECLARE_DYNAMIC(ListCtrl)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);

    // --- Columns
    int InsertColumn(int column, const LVCOLUMN *info);
    // subItem -1: the column's index.
    int InsertColumn(int column, const char *heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    BOOL GetColumn(int column, LVCOLUMN *info) const;
    BOOL SetColumn(int column, const LVCOLUMN *info);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width); // or LVSCW_AUTOSIZE, LVSCW_AUTOSIZE_USEHEADER
    HeaderCtrl *GetHeaderCtrl() const;

    // --- Items
    int GetItemCount() const;
    int InsertItem(const LVITEM *item);
    int InsertItem(int item, const char *text);
    int InsertItem(int item, const char *text, int image);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEM *item) const;
    BOOL SetItem(const LVITEM *item);
    std::string GetItemText(int item, int subItem) const;
    int GetItemText(int item, int subItem, char *buffer, int length) const;
    BOOL SetItemText(int item, int subItem, const char *text);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetNextItem(int item, int flags) const;
    UINT GetSelectedCount() const;
    int FindItem(const LVFINDINFO *info, int start = -1) const;
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

    // --- Geometry
    int HitTest(LVHITTESTINFO *info) const;
    int HitTest(POINT point, UINT *flags = nullptr) const;
    BOOL GetItemRect(int item, RECT *rect, UINT code) const;
    BOOL GetSubItemRect(int item, int subItem, int code, RECT *rect) const;
    BOOL EnsureVisible(int item, BOOL partialOK);
    BOOL Scroll(SIZE size);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    int GetStringWidth(const char *text) const;
    BOOL RedrawItems(int first, int last);
    BOOL Update(int item);

    // --- Label editing
    Edit *EditLabel(int item); // null when the parent refused
    Edit *GetEditControl() const;

    // --- Styles and images
    DWORD SetExtendedStyle(DWORD style); // the previous extended style
    DWORD GetExtendedStyle() const;
    HIMAGELIST SetImageList(HIMAGELIST list, int which); // LVSIL_; the previous list
    HIMAGELIST SetImageList(ImageList *list, int which);
    HIMAGELIST GetImageList(int which) const;
    // A new image list holding the item's picture, for dragging it; the
    // caller deletes it. upperLeft receives the item's corner.
    ImageList *CreateDragImage(int item, POINT *upperLeft);

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;

private:
    ListViewWidget *View() const;
    LRESULT ItemMessage(ListViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ColumnMessage(ListViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ViewMessage(ListViewWidget *view, UINT message, WPARAM wParam, LPARAM lParam);
    int Insert(ListViewWidget *view, const LVITEM &item);
    BOOL Delete(ListViewWidget *view, int row);
    BOOL DeleteAll(ListViewWidget *view);
    BOOL Get(ListViewWidget *view, LVITEM &item) const;
    BOOL Set(ListViewWidget *view, const LVITEM &item);
    int Find(ListViewWidget *view, int start, const LVFINDINFO &info) const;
    int Next(ListViewWidget *view, int start, UINT flags) const;
    LRESULT HeaderNotification(NMHDR *header);
    HWND Header(ListViewWidget *view);
    LRESULT DragImage(ListViewWidget *view, int row, POINT *upperLeft);
};
