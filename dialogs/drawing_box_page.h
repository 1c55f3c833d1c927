// The page of the Drawing Object Box Properties window (template 168): the
// border's pen style, weight and colour, and the fill colour and pattern of
// the selected drawing objects. The style list draws in the border colour
// and weight, the pattern list in the fill colour.
#pragma once
#include "color_index_combo.h"
#include "obj_property_base.h"
#include "style_combos.h"
#include "model/item_attributes.h"

class DRAWING_BOX_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(DRAWING_BOX_PAGE)
public:
    static constexpr UINT IDD = 168;
    static constexpr int IDC_WEIGHT = 260, IDC_FILL_COLOR = 270, IDC_BORDER_COLOR = 271, IDC_PATTERN = 311,
                         IDC_BORDER_STYLE = 560;

    explicit DRAWING_BOX_PAGE(Window *parent);

    void SetValues(const ATTRIBUTE_CHANGES &values);
    void GetValues(ATTRIBUTE_CHANGES &values);
    void DoDataExchange(DataExchange *dx) override;

    ATTRIBUTE_CHANGES set;

protected:
    LRESULT OnSpinnerChanged(WPARAM, LPARAM);
    LRESULT OnAnyColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    PEN_STYLE_COMBO styleCombo;
    COLOR_INDEX_COMBO patternCombo;
};
