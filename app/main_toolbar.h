// The Standard toolbar: a customizable bar with the zoom box on the
// separator after Find, and the mode button that shows "To Analysis Mode"
// in diagram mode and "To Flow Chart Mode" in analysis mode.
#pragma once
#include "custom_toolbar.h"
#include "zoom_combo.h"

class FrameWnd;

class MAIN_TOOLBAR : public CUSTOM_TOOLBAR {
public:
    static constexpr UINT BAR_ID = 59392;
    static constexpr UINT ZOOM_BOX_ID = 32908;

    // Creates the bar from a toolbar resource (128, or 4 in place) with its zoom box.
    BOOL Create(FrameWnd *frame, UINT resourceId);
    // The base's, then the "To Flow Chart Mode" button leaves the bar (not the full list).
    void InitButtons() override;
    // Shows 33007 in place of 33006 in analysis mode, the reverse in diagram mode.
    void SwapModeButton(BOOL analysis);
    SIZE CalcDynamicLayout(int length, DWORD mode) override;

    // The zoom box's separator never leaves the bar.
    void OnQueryDelete(NMHDR *header, LRESULT *result) override;
    LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowZoom(WPARAM wParam, LPARAM lParam);

    ZOOM_COMBO zoomBox;
    int32_t zoomIndex = 14; // the zoom box's button index

protected:
    KV_DECLARE_MESSAGE_MAP()
};
