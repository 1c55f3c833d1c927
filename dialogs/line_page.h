// The "Line" page of the line property windows (template 110): line type,
// pen style, weight and colour, corners, start and end arrowheads, their
// size and fill colour. It keeps its own copy of the window's change set;
// the style and arrow lists draw in the colours and weight the page holds.
// The drawing-line page (template 170) is the same page without the type
// and corner buttons, so that those values pass through untouched.
#pragma once
#include "obj_property_base.h"
#include "style_combos.h"
#include "model/line_attrs.h"

class LINE_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(LINE_PAGE)
public:
    static constexpr UINT IDD = 110;
    static constexpr int IDC_TYPE = 200, IDC_ARROW_SIZE = 210, IDC_CORNERS = 220, IDC_WEIGHT = 260,
                         IDC_LINE_COLOR = 270, IDC_ARROW_COLOR = 271, IDC_START_ARROW = 310,
                         IDC_END_ARROW = 311, IDC_PEN_STYLE = 560;

    explicit LINE_PAGE(Window *parent, UINT templateId = IDD);

    // The set's values into the page (and its controls, once made).
    void SetValues(const LINE_ATTR_SET &values);
    // The page's controls and values into the set.
    void GetValues(LINE_ATTR_SET &values);

    void InitPage() override;
    void DoDataExchange(DataExchange *dx) override;
    LRESULT OnEnableControl(WPARAM enable, LPARAM control) override;

    LINE_ATTR_SET set;

protected:
    LRESULT OnSpinnerChanged(WPARAM, LPARAM);
    LRESULT OnLineColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    void RedrawLists();

    int32_t typeIndex = 0; // the type's radio: line type - 1, -1 for none
    PEN_STYLE_COMBO styleCombo;
    ARROW_COMBO startCombo;
    ARROW_COMBO endCombo;
};

class DRAWING_LINE_PAGE : public LINE_PAGE {
    KV_DECLARE_DYNAMIC(DRAWING_LINE_PAGE)
public:
    static constexpr UINT IDD = 170;
    explicit DRAWING_LINE_PAGE(Window *parent) : LINE_PAGE(parent, IDD) {}
};
