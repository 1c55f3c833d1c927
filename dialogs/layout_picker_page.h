// A page of the cluster layout windows: one family's layout buttons
// (LAYOUT_BUTTON_BAR) placed over the tool window's page frame. The window
// asks the page for the chosen layout (2065) and shows a box's layout on
// it (2067).
#pragma once
#include "layout_button_bar.h"
#include "platform/ui/dialog.h"
#include <cstdint>

class LAYOUT_PICKER_PAGE : public Dialog {
    KV_DECLARE_DYNAMIC(LAYOUT_PICKER_PAGE)
public:
    static constexpr int IDC_BAR_PLACE = 281; // the page's control the bar takes the place of
    static constexpr int BAR_WIDTH = 126, BAR_HEIGHT = 168;

    LAYOUT_PICKER_PAGE(UINT templateId, Window *parent, int32_t family);

    BOOL OnInitDialog() override;
    void SelectLayout(int layout) { bar.SelectLayout(layout); }
    LAYOUT_BUTTON_BAR &GetBar() { return bar; }

protected:
    LRESULT OnGetChoice(WPARAM, LPARAM lParam);
    LRESULT OnShowBox(WPARAM, LPARAM lParam);
    void OnLayoutButton(UINT id);
    KV_DECLARE_MESSAGE_MAP()

private:
    LAYOUT_BUTTON_BAR bar;
};
