// The "Size" page of the box property windows (template 106): the full
// width and height of a box, chosen from three presets (each twice as wide
// as high) or typed, optionally kept in proportion 2 to 1.
#pragma once
#include "box_property_page.h"

class BOX_SIZE_PAGE : public BOX_PROPERTY_PAGE {
    KV_DECLARE_DYNAMIC(BOX_SIZE_PAGE)
public:
    static constexpr UINT IDD = 106;
    static constexpr int SMALL = 0, MEDIUM = 1, LARGE = 2, CUSTOM = 3;
    static constexpr int IDC_HEIGHT = 260, IDC_WIDTH = 261;

    BOX_SIZE_PAGE(Window *parent, BOX_PROPERTY_VALUES *values);

    void SetValues() override;
    void GetValues() override;
    // The preset of a full size: only exact presets, else CUSTOM.
    static int ChoiceOf(int width, int height);

    // "Maintain Proportions": one flag for every size page of the run.
    static int32_t maintainProportions;
    int32_t choice = CUSTOM;
    int32_t width = 48, height = 24;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSpinnerChanged(WPARAM control, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    // A preset shows its size and locks both fields; CUSTOM unlocks them.
    void ApplyChoice();
    // The value the field's text stands for; false when it is none.
    bool TypedValue(int control, int32_t &value);
};
