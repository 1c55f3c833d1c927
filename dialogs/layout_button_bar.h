// The picture buttons of one family of cluster layouts, of which exactly
// one can be pressed: a toolbar control in a page. The button of cluster
// layout n has command id 2200 + n: the tree layouts 0 to 8 (family 1),
// the If layouts 9 to 20 (family 0) and the Case layouts 21 to 32
// (family 2). A click presses the clicked button alone and makes it the
// choice; the page's tool window is told that something changed.
#pragma once
#include "platform/ui/tool_bar.h"
#include <cstdint>

class BOX;

class LAYOUT_BUTTON_BAR : public ToolBar {
    KV_DECLARE_DYNAMIC(LAYOUT_BUTTON_BAR)
public:
    static constexpr UINT FIRST_LAYOUT_ID = 2200;
    static constexpr int FAMILY_IF = 0, FAMILY_TREE = 1, FAMILY_CASE = 2;
    static constexpr int BUTTON_SIZE = 35;
    static constexpr UINT BAR_ID = 700;

    explicit LAYOUT_BUTTON_BAR(int32_t family);

    // The bar as a visible child of the page over the rectangle (the page's
    // client coordinates), with the family's pictures and buttons.
    BOOL CreateIn(Window *page, const RECT &rect);
    // The user's click on a button (the toolbar's command to its page).
    void ButtonClicked(UINT id);
    // Releases every button; presses the box's layout when the bar is
    // enabled and the box heads a construct of the family. The choice stays.
    void ShowBox(const BOX *box);
    // Presses layout n and makes it the choice when it is of the family.
    void SelectLayout(int layout);
    void EnableBar(BOOL enable);
    bool IsLayoutButton(UINT id) const { return id >= firstId && id < endId; }

    int32_t GetFamily() const { return family; }
    UINT GetFirstId() const { return firstId; }
    UINT GetEndId() const { return endId; }
    int32_t GetChoice() const { return choice; } // a command id, or -1
    // The first pressed button's command id, -1 for none.
    int32_t FirstPressed() const;

private:
    void PressOnly(UINT id); // 0 releases all

    int32_t family;
    UINT firstId;
    UINT endId; // past the last
    UINT bitmapId;
    int32_t choice = -1;
};
