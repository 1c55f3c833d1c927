// The drop-down of a colour button: twenty fixed colours in five rows of
// four, "Other..." for the colour dialog, and a swatch of the current
// colour when it is none of the twenty. It holds the mouse while shown: a
// release over a cell picks that colour, anywhere else it just closes.
// Keys: the arrows move among the cells, Enter or Space picks, Escape
// closes, any other character goes to "Other...".
#pragma once
#include "platform/ui/controls.h"

class COLOR_GRID_POPUP : public Window {
    KV_DECLARE_DYNAMIC(COLOR_GRID_POPUP)
public:
    static constexpr int ROWS = 5, COLUMNS = 4, CELL = 18, ORIGIN = 2;
    static constexpr int IDC_OTHER = 330;
    static constexpr UINT IDS_OTHER = 275;
    static const COLORREF GRID_COLORS[ROWS * COLUMNS];

    // owner: the button told of a choice; current: the colour the popup
    // shows as current and writes the choice into.
    COLOR_GRID_POPUP(Window *owner, COLORREF *current);

    // Made over the screen rectangle given, owned by the button.
    BOOL CreatePopup(const RECT &screenRect);
    // Shows the popup with its top-left at the screen point, kept on the screen.
    void ShowAt(POINT topLeft);
    void Hide();
    // The colour dialog on the current colour; the choice goes to the owner.
    void ChooseOther();

    RECT CellRect(int index) const;
    RECT SwatchRect() const;
    // The cell under a client point: 0 to 19, -1 for the swatch while it is
    // shown, -2 for neither.
    int HitTest(POINT point) const;
    int GetHot() const { return hot; }
    bool ShowsSwatch() const { return notInGrid; }
    // The grid position of a colour, -1 when it is none of the twenty.
    static int GridIndexOf(COLORREF color);
    // Escape closes the popup from "Other..." too.
    BOOL PreTranslateMessage(MSG *msg) override;

protected:
    int OnCreate(CREATESTRUCT *cs);
    void OnPaint();
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnActivate(UINT state, Window *other, BOOL minimized);
    void OnOther();
    KV_DECLARE_MESSAGE_MAP()

private:
    void DrawCell(DeviceContext &dc, const RECT &cell, COLORREF color, bool isHot);
    void SetHot(int index);
    void Choose(COLORREF chosen);
    void PlaceOtherButton();

    Window *owner;
    COLORREF *current;
    Button other;
    bool notInGrid = false;
    int hot = -1;
};
