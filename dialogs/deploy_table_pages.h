// The pages of the deployment property windows, each bound to a label
// style set (LABEL_ATTRIBUTE_CHANGES) of its window:
//   DEPLOY_TABLE_PAGE (template 240): association, cell paddings and the
//     table border's pen;
//   LABEL_STYLE_PAGE (160 columns, 162 rows, 165 a lane): fill, border,
//     shown sides and grid lines;
//   LABEL_FONT_PAGE (161, 163, 166): font, text colour, alignment and
//     vertical text.
// The pen lists draw in the colour and weight beside them and are redrawn
// when those change.
#pragma once
#include "color_index_combo.h"
#include "font_picker.h"
#include "obj_property_base.h"
#include "style_combos.h"
#include "model/deploy_table_settings.h"

class DEPLOY_TABLE_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(DEPLOY_TABLE_PAGE)
public:
    static constexpr UINT IDD = 240;
    static constexpr int IDC_ASSOCIATE = 240, IDC_BORDER_STYLE = 560;

    DEPLOY_TABLE_PAGE(Window *parent, LABEL_ATTRIBUTE_CHANGES *border, int32_t *associate, int32_t *vertical,
                      int32_t *horizontal);
    void DoDataExchange(DataExchange *dx) override;
    // The bound values into the controls.
    void Refresh();

protected:
    void OnAssociate();
    LRESULT OnSpinnerChanged(WPARAM, LPARAM);
    LRESULT OnAnyColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    LABEL_ATTRIBUTE_CHANGES *set;
    PEN_STYLE_COMBO borderCombo;
};

class LABEL_STYLE_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(LABEL_STYLE_PAGE)
public:
    static constexpr UINT IDD_COLUMNS = 160, IDD_ROWS = 162, IDD_LANE = 165;
    static constexpr int IDC_PATTERN = 311, IDC_BORDER_STYLE = 560, IDC_GRID_STYLE = 561;

    LABEL_STYLE_PAGE(Window *parent, UINT templateId, LABEL_ATTRIBUTE_CHANGES *values);
    void DoDataExchange(DataExchange *dx) override;
    void Refresh();

protected:
    LRESULT OnSpinnerChanged(WPARAM, LPARAM);
    LRESULT OnAnyColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    void RedrawLists();

    LABEL_ATTRIBUTE_CHANGES *set;
    COLOR_INDEX_COMBO patternCombo;
    PEN_STYLE_COMBO borderCombo;
    PEN_STYLE_COMBO gridCombo;
};

class LABEL_FONT_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(LABEL_FONT_PAGE)
public:
    static constexpr UINT IDD_COLUMNS = 161, IDD_ROWS = 163, IDD_LANE = 166;

    LABEL_FONT_PAGE(Window *parent, UINT templateId, LABEL_ATTRIBUTE_CHANGES *values, LOGFONT *font);
    void InitPage() override;
    // The values into the controls; with disableVertical the Horizontal
    // and Vertical buttons are disabled.
    void Refresh(bool disableVertical);

protected:
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    LOGFONT *font;
    FONT_PICKER picker;
};
