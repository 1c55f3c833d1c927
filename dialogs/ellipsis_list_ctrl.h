// A report list that draws its rows itself (LVS_OWNERDRAWFIXED) and shortens
// every cell text that does not fit its column to its longest beginning
// that fits with "..." after it. The dialog that holds it passes its
// WM_DRAWITEM for the list on (ReflectOwnerDraw does so by default).
#pragma once
#include "platform/ui/list_ctrl.h"
#include <functional>
#include <string>

class ELLIPSIS_LIST_CTRL : public ListCtrl {
    KV_DECLARE_DYNAMIC(ELLIPSIS_LIST_CTRL)
public:
    // Texts longer than this are cut to it before they are measured.
    static constexpr size_t TEXT_LIMIT = 255;

    // Width of a text in pixels; false when it cannot be measured.
    using Measure = std::function<bool(const std::string &text, int &width)>;
    // Shortens text to fit width less a 4-pixel margin. A text that fits,
    // and one that not even "..." alone would fit, stay as they are; false
    // (the text unchanged) when measuring failed.
    static bool FitText(std::string &text, int width, const Measure &measure);

    void DrawItem(DRAWITEMSTRUCT *item) override;

private:
    void DrawCell(DeviceContext &dc, int row, int column, RECT cell);
};
