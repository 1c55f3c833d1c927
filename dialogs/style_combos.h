// The owner-drawn lists with which the line and border pages pick a look
// by seeing it: arrowheads, pen styles and page-connector shapes. Each is
// subclassed over a combo box of its page, bound to a few values of the
// page, and draws its items in the page's current colours and width; the
// page redraws it when one of those changes. The chosen item goes into the
// bound selection as the user picks it.
#pragma once
#include "platform/ui/controls.h"
#include <cstdint>

// What the three share: the bound selection, the item height, and the
// background and frame of an item (white, or light grey with every colour
// grey while the list is disabled).
class STYLE_COMBO : public ComboBox {
    KV_DECLARE_DYNAMIC(STYLE_COMBO)
public:
    static constexpr int ITEM_HEIGHT = 18;

    void DrawItem(DRAWITEMSTRUCT *item) override;
    void MeasureItem(MEASUREITEMSTRUCT *item) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;
    // Selects the bound selection again (after the page loaded new values).
    void ShowSelection();

protected:
    // Adds count blank items and selects the bound selection.
    void Fill(int count);
    // Draws item index inside r; colour(k) gives a bound colour as the
    // item is to show it (grey while disabled).
    virtual void DrawStyle(DeviceContext &dc, RECT r, int index, bool selected) = 0;
    COLORREF Shown(const int32_t *colorIndex, COLORREF absent) const;

    int32_t *selection = nullptr;
    bool disabled = false; // while an item is drawn
};

class ARROW_COMBO : public STYLE_COMBO {
    KV_DECLARE_DYNAMIC(ARROW_COMBO)
public:
    static constexpr UINT IDS_NONE = 245;
    // variant: 1 for start arrows (the head at the left end, pointing
    // left), 3 for end arrows (at the right end, pointing right).
    void Init(int32_t *brushColor, int32_t *selected, int32_t *penColor, int32_t variant = 1);

protected:
    void DrawStyle(DeviceContext &dc, RECT r, int index, bool selected) override;

private:
    int32_t *brush = nullptr;
    int32_t *pen = nullptr;
    int32_t variant = 1;
};

class PEN_STYLE_COMBO : public STYLE_COMBO {
    KV_DECLARE_DYNAMIC(PEN_STYLE_COMBO)
public:
    static constexpr UINT IDS_NONE = 602;
    static constexpr int STYLE_COUNT = 6; // solid, dash, dot, dash-dot, dash-dot-dot, none
    void Init(int32_t *color, int32_t *width, int32_t *style);

protected:
    void DrawStyle(DeviceContext &dc, RECT r, int index, bool selected) override;

private:
    int32_t *color = nullptr;
    int32_t *width = nullptr;
};

class CONNECTOR_SHAPE_COMBO : public STYLE_COMBO {
    KV_DECLARE_DYNAMIC(CONNECTOR_SHAPE_COMBO)
public:
    // One item per connector type: every fourth shape of the connector list.
    void Init(int32_t *type, int32_t *fillColor, int32_t *textColor);

protected:
    void DrawStyle(DeviceContext &dc, RECT r, int index, bool selected) override;

private:
    int32_t *fill = nullptr;
    int32_t *text = nullptr; // bound for the page; the shapes are drawn without text
};
