// A page of the Diagrammer: the cluster templates of one family (If, Case
// or Tree) as picture buttons, two a row and four rows at a time, scrolled
// by the page's scroll bar. Pressing a button (either mouse button) arms a
// drag of its template in the Diagrammer; the button stays pressed until
// the drag ends.
#pragma once
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include <cstdint>

class CLUSTER_PALETTE_BAR : public Window {
    KV_DECLARE_DYNAMIC(CLUSTER_PALETTE_BAR)
public:
    static constexpr int FAMILY_IF = 0, FAMILY_TREE = 1, FAMILY_CASE = 2;
    static constexpr int BUTTON_SIZE = 35, COLUMNS = 2, VISIBLE_COUNT = 8;
    static constexpr UINT BAR_ID = 700;

    explicit CLUSTER_PALETTE_BAR(int32_t family);

    BOOL CreateBar(const RECT &rect, Window *parent);
    // Shows the rows from row on (two buttons a row).
    void ShowRows(int row);
    // The button index under a client point, -1 for none.
    int HitTest(POINT point) const;
    // The tip of a button: a string id.
    UINT TipOf(int index) const;
    // The tip of the button under a screen point; "Drop on top of box to
    // connect" between the buttons.
    UINT TipAt(POINT screen) const;

    int32_t GetFamily() const { return family; }
    UINT GetFirstId() const { return firstId; }
    int GetButtonCount() const { return int(endId - firstId); }
    int32_t GetSelection() const { return selection; }
    int GetPressed() const { return pressed; }
    HIMAGELIST GetImageList() const { return images.GetSafeHandle(); }

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    LRESULT OnDragEnd(WPARAM, LPARAM);
    LRESULT OnEnable(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    int32_t family;
    UINT firstId, endId;
    UINT bitmapId;
    ImageList images;
    int firstRow = 0;
    int pressed = -1;       // the button held down until the drag ends
    int32_t selection = -1; // the button whose drag started last
};

class CLUSTER_PALETTE_PAGE : public Dialog {
    KV_DECLARE_DYNAMIC(CLUSTER_PALETTE_PAGE)
public:
    static constexpr UINT IDD = 136;
    static constexpr int IDC_PLACE = 281, IDC_SCROLL = 300, IDC_PAGE_AREA = 280;

    CLUSTER_PALETTE_PAGE(Window *parent, int32_t family);

    BOOL OnInitDialog() override;
    // The scroll range's end: (buttons + 1) / 2 - 4, at least 0.
    int GetScrollLimit() const;
    int GetScrollPosition() const { return position; }
    CLUSTER_PALETTE_BAR &GetBar() { return bar; }

protected:
    void OnVScroll(UINT code, UINT thumb, Window *scrollBar);
    LRESULT OnGetSelection(WPARAM, LPARAM lParam);
    LRESULT OnDragStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragEnd(WPARAM wParam, LPARAM lParam);
    void OnToolTip(UINT id, NMHDR *header, LRESULT *result);
    KV_DECLARE_MESSAGE_MAP()

private:
    void PlaceInTabArea();

    CLUSTER_PALETTE_BAR bar;
    ScrollBar scroll;
    int position = 0;
};
