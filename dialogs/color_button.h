// The colour button of the property pages: an owner-drawn push button
// bound to a palette index of its page. Its face shows the colour with a
// drop arrow; a click drops down the colour grid, and what the user picks
// there (or in the colour dialog behind "Other...") goes back into the bound
// value as a palette index. The page then gets WMU_COLOR_CHOSEN with the
// button's id.
#pragma once
#include "platform/gdi/bitmap.h"
#include "platform/ui/controls.h"
#include <cstdint>
#include <memory>

class COLOR_GRID_POPUP;

class COLOR_BUTTON : public Button {
    KV_DECLARE_DYNAMIC(COLOR_BUTTON)
public:
    static constexpr UINT IDB_DROP_ARROW = 2022;

    // A bound value outside 0 to 63 is set to 0.
    explicit COLOR_BUTTON(int32_t *boundIndex);
    ~COLOR_BUTTON() override;

    BOOL LoadArrowBitmap(); // the 8 x 8 drop arrow
    void DrawItem(DRAWITEMSTRUCT *item) override;

    int32_t *GetBoundValue() const { return bound; }
    COLORREF GetColor() const { return color; }
    COLOR_GRID_POPUP *GetPopup() const { return popup.get(); }

    // The palette index of a colour: the first entry equal to it, else the
    // entry nearest to it, so that a colour the palette lacks never turns
    // into an unrelated one.
    static int PaletteIndexOf(COLORREF color);

protected:
    void OnClicked();
    LRESULT OnColorChosen(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void DrawArrowAndSwatch(DeviceContext &dc, RECT r, bool enabled);

    int32_t *bound;
    COLORREF color;
    Bitmap arrow;
    std::unique_ptr<COLOR_GRID_POPUP> popup;
};
