// The fill-pattern list of the property pages: an owner-drawn drop-down
// list of seven samples (solid and the six hatches), each drawn in the fill
// colour the page holds at that moment, so that the samples follow the
// colour chosen beside the list. The chosen pattern goes into the page's
// bound value as the user picks it.
#pragma once
#include "platform/ui/controls.h"
#include <cstdint>

class COLOR_INDEX_COMBO : public ComboBox {
    KV_DECLARE_DYNAMIC(COLOR_INDEX_COMBO)
public:
    static constexpr int ITEM_HEIGHT = 16;

    // Binds the page's colour index and pattern, fills the list and selects
    // the bound pattern.
    void Init(int32_t *colorValue, int32_t *patternValue);
    // Selects the bound pattern again (after the page loaded new values).
    void ShowSelection();
    void DrawItem(DRAWITEMSTRUCT *item) override;
    void MeasureItem(MEASUREITEMSTRUCT *item) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;

private:
    int32_t *color = nullptr;
    int32_t *pattern = nullptr;
};
