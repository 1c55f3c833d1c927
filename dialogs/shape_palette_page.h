// The shape page: a shape picked from the shape library's tiles, filtered
// by palette, with its fill colour and pattern. It serves the "Shape" tab
// of the Box Properties window (template 103, four values of the window's
// change set) and the Default Box Shapes dialog (template 181), where a
// box-type list chooses which of the eight default slots of the diagram's
// settings is edited.
#pragma once
#include "box_property_page.h"
#include "color_index_combo.h"
#include "shape_grid.h"
#include "model/diagram_attr_set.h"

class SHAPE_PALETTE_PAGE : public BOX_PROPERTY_PAGE {
    KV_DECLARE_DYNAMIC(SHAPE_PALETTE_PAGE)
public:
    static constexpr UINT IDD = 103, IDD_DEFAULTS = 181;
    static constexpr int IDC_PALETTE = 310, IDC_BOX_TYPE = 311, IDC_PATTERN = 312, IDC_GRID_PLACE = 283;
    static constexpr int BOX_TYPE_COUNT = 8;

    // values null for the Default Box Shapes page.
    SHAPE_PALETTE_PAGE(Window *parent, BOX_PROPERTY_VALUES *values, UINT templateId = IDD);

    void InitPage() override;
    void DoDataExchange(DataExchange *dx) override;
    void SetValues() override;
    void GetValues() override;
    // The whole set of default slots in and out; storing first keeps the
    // shown box type's values in its slot.
    void LoadDefaults(const DIAGRAM_ATTR_SET &set);
    void StoreDefaults(DIAGRAM_ATTR_SET &set);
    // The shapes of the current palette (of the library for "All Shapes");
    // a palette beyond the library's is taken as "All Shapes".
    int GetShapeCount();
    // The shape number of grid cell i.
    int ShapeAt(int i);
    void SelectBoxType(int type);
    static int SlotOfBoxType(int type);
    SHAPE_GRID &GetGrid() { return grid; }

    int32_t shape = 0, fillColor = 1, fillPattern = 0, palette = 0;
    int32_t boxType = 0;
    DIAGRAM_ATTR_SET defaults;

protected:
    LRESULT OnShapeChosen(WPARAM, LPARAM);
    LRESULT OnShapeClickedAgain(WPARAM, LPARAM) { return 0; }
    LRESULT OnGetShape(WPARAM, LPARAM lParam);
    LRESULT OnColorChosenHere(WPARAM wParam, LPARAM lParam);
    void OnPaletteChosen();
    void OnBoxTypeChosen();
    KV_DECLARE_MESSAGE_MAP()

private:
    void FillPalettes();
    void WidenPaletteList();
    void SaveSlot(int type);
    void LoadSlot(int type);
    void ShowChoices();

    ComboBox paletteCombo, boxTypeCombo;
    COLOR_INDEX_COMBO patternCombo;
    SHAPE_GRID grid{this};
};
