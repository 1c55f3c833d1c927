// The zoom box of the Standard toolbar: the zoom percentage of the active
// document, typed or picked, 10 to 200, or "Fit in Window".
#pragma once
#include "platform/ui/controls.h"

class ZOOM_COMBO : public ComboBox {
public:
    static constexpr int FIT_INDEX = 7;

    void Fill();
    // Selects the item of the percentage, or shows it as text when there is none.
    void ShowZoom(int percentage);
    // Takes the typed or picked percentage and posts WMU_SET_ZOOM when it changed.
    void Apply();
    void OnSelChange();
    void OnKillFocus();
    // Esc, and Enter while the list is closed, end the typing here.
    BOOL PreTranslateMessage(MSG *msg) override;

    int32_t minimum = 10;
    int32_t maximum = 200;
    int32_t current = 100;

protected:
    KV_DECLARE_MESSAGE_MAP()
};
