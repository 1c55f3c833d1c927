// The one page of the Diagram Properties window (template 113): the
// orientation (radio buttons 200 to 203), the least distances between boxes
// and between lines (spinners 260 to 263, lengths in the preferred unit),
// the page background (colour 270 and pattern 310) and automatic paging
// (check box 240). It edits the window's change sets in place.
#pragma once
#include "color_index_combo.h"
#include "obj_property_base.h"

class DIAGRAM_PROPERTIES_DLG;

class DIAGRAM_PROPERTIES_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(DIAGRAM_PROPERTIES_PAGE)
public:
    static constexpr UINT IDD = 113;
    static constexpr int IDC_ORIENTATION = 200, IDC_AUTOMATIC_PAGING = 240, IDC_BACKGROUND_COLOR = 270,
                         IDC_BACKGROUND_PATTERN = 310;

    explicit DIAGRAM_PROPERTIES_PAGE(DIAGRAM_PROPERTIES_DLG *owner);

    void InitPage() override;
    // The window's sets into the page's own values, and back.
    void LoadFromSets();
    void StoreToSets();
    void DoDataExchange(DataExchange *dx) override;
    COLOR_INDEX_COMBO &GetPatternCombo() { return patternCombo; }

protected:
    LRESULT OnSpinnerChanged(WPARAM, LPARAM);
    // The pattern samples are drawn in the background colour: a new colour redraws them.
    LRESULT OnBackgroundColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    DIAGRAM_PROPERTIES_DLG *dialog;
    int32_t automaticPaging = 0; // the set holds it as a 16-bit field
    COLOR_INDEX_COMBO patternCombo;
};
