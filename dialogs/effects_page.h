// The "Effects" page of the box property windows (template 104): the
// border's pen style, weight and colour, the shadow or stacked copies with
// their colour, direction and depth. The depth shows one more than the
// stored value.
#pragma once
#include "box_property_page.h"
#include "style_combos.h"

class EFFECTS_PAGE : public BOX_PROPERTY_PAGE {
    KV_DECLARE_DYNAMIC(EFFECTS_PAGE)
public:
    static constexpr UINT IDD = 104;
    static constexpr int IDC_BORDER_STYLE = 560;
    static constexpr int EFFECT_SHADOW = 0, EFFECT_CASCADE = 1, EFFECT_NONE = 2;

    EFFECTS_PAGE(Window *parent, BOX_PROPERTY_VALUES *values);

    void InitPage() override;
    void DoDataExchange(DataExchange *dx) override;
    void SetValues() override;
    void GetValues() override;
    // The bitmap buttons show their disabled pictures (id + 1000) while disabled.
    LRESULT OnEnableControl(WPARAM enable, LPARAM control) override;

    int32_t borderStyle = 0, borderWeight = 1, borderColor = 40;
    int32_t effect = EFFECT_NONE, effectColor = 43;
    int32_t up = 0, right = 0, down = 0, left = 0; // the effect's directions
    int32_t depthShown = 1;

protected:
    LRESULT OnSpinnerChanged(WPARAM, LPARAM);
    LRESULT OnColorChosenHere(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    void ShowBitmaps(bool enabled);
    PEN_STYLE_COMBO styleCombo;
};
