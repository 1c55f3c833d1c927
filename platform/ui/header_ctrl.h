// The header control ("SysHeader32"): a row of column headings with texts,
// formats, widths and data, answering the HDM_ messages. On its own it
// tells its parent of clicks and of widths the user drags (HDN_ITEMCLICK,
// HDN_ITEMCHANGED); a list view's header is one of these too (the list view
// turns its clicks into LVN_COLUMNCLICK), and its items are the list's
// columns.
#pragma once
#include "controls.h"
#include "item_control_types.h"

class QHeaderView;
class ListModel;

class HeaderCtrl : public Control {
    KV_DECLARE_DYNAMIC(HeaderCtrl)
public:
    BOOL Create(DWORD style, const RECT &rect, Window *parent, UINT id);
    int GetItemCount() const;
    int InsertItem(int index, const HDITEM *item);
    BOOL DeleteItem(int index);
    BOOL GetItem(int index, HDITEM *item) const;
    BOOL SetItem(int index, const HDITEM *item);
    BOOL GetItemRect(int index, RECT *rect) const;
    // Places the header at the top of layout->prc and takes its height off it.
    BOOL Layout(HDLAYOUT *layout);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // --- Layer internals: makes this object the window of a list view's header.
    BOOL AttachToView(QHeaderView *header);

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;

private:
    QHeaderView *View() const;
    ListModel *Items() const;
    BOOL Get(int index, HDITEM &item) const;
    BOOL Set(int index, const HDITEM &item);
    int HitTest(HDHITTESTINFO &info) const;
};
