/*
 * Edits the border and the shadow or stacked-copy effect held in the change set that this page
 * shares with its window. SetValues copies the set into the members and then to the controls;
 * GetValues goes the same way back. The constructor binds the members to control slots, while the
 * border style goes through its own combo, which is attached during the first data exchange that
 * finds its control. Spinner and colour changes redraw that combo.
 */
#include "effects_page.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(BOX_PROPERTY_PAGE, OBJ_PROPERTY_BASE)
KV_IMPLEMENT_DYNAMIC(EFFECTS_PAGE, BOX_PROPERTY_PAGE)

KV_BEGIN_MESSAGE_MAP(EFFECTS_PAGE, BOX_PROPERTY_PAGE)
    MapMessage(WMU_SPINNER_CHANGED, &EFFECTS_PAGE::OnSpinnerChanged),
    MapMessage(WMU_COLOR_CHOSEN, &EFFECTS_PAGE::OnColorChosenHere),
KV_END_MESSAGE_MAP()

namespace {

// The seven bitmap buttons and their pictures: the effect radios, then
// the direction checks up, right, down, left.
constexpr struct {
    int control;
    UINT bitmap;
} BITMAP_BUTTONS[] = {{200, 2008}, {201, 2009}, {202, 2010}, {240, 2011}, {241, 2012}, {242, 2013}, {243, 2014}};
// Added to a picture's id for its disabled version: 2008 becomes 3008.
constexpr UINT DISABLED_OFFSET = 1000;

// Indexes of the change set.
constexpr int LINE_COLOR = 2, SHADOW_COLOR = 3, PEN_WIDTH = 7, PEN_STYLE = 8, DEPTH = 9, SHADOW = 10, CASCADE = 11,
              LEFT = 12, UP = 13, RIGHT = 14, DOWN = 15;

} // namespace

EFFECTS_PAGE::EFFECTS_PAGE(Window *parent, BOX_PROPERTY_VALUES *values) : BOX_PROPERTY_PAGE(IDD, parent, values)
{
    // The base class gets the members' addresses, so these members must live as long as the
    // bindings; the slot order has to match the controls' ids.
    BindValue(RADIO_SLOT, &effect);
    BindValue(CHECK_SLOT + 0, &up);
    BindValue(CHECK_SLOT + 1, &right);
    BindValue(CHECK_SLOT + 2, &down);
    BindValue(CHECK_SLOT + 3, &left);
    BindValue(SPINNER_SLOT + 0, &depthShown);   // 260
    BindValue(SPINNER_SLOT + 1, &borderWeight); // 261
    BindValue(COLOR_SLOT + 0, &effectColor);    // 270
    BindValue(COLOR_SLOT + 1, &borderColor);    // 271
}

void EFFECTS_PAGE::InitPage()
{
    ShowBitmaps(true);
}

void EFFECTS_PAGE::ShowBitmaps(bool enabled)
{
    for (const auto &button : BITMAP_BUTTONS)
        SendDlgItemMessage(button.control, BM_SETIMAGE, IMAGE_BITMAP, button.bitmap + (enabled ? 0 : DISABLED_OFFSET));
}

LRESULT EFFECTS_PAGE::OnEnableControl(WPARAM enable, LPARAM control)
{
    auto *window = reinterpret_cast<Window *>(control);
    // A null window gives id 0, which matches no entry, so nothing is changed.
    const int id = window ? window->GetDlgCtrlID() : 0;
    for (const auto &button : BITMAP_BUTTONS)
        if (button.control == id)
            window->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, button.bitmap + (enable ? 0 : DISABLED_OFFSET));
    return 1;
}

void EFFECTS_PAGE::DoDataExchange(DataExchange *dx)
{
    BOX_PROPERTY_PAGE::DoDataExchange(dx);
    // Data exchange runs many times, but the combo is attached and initialised only once. Init
    // gets addresses rather than values, so later changes of colour, weight and style need no new
    // call.
    if (!styleCombo.GetSafeHwnd() && GetDlgItem(IDC_BORDER_STYLE)) {
        ExchangeControl(dx, IDC_BORDER_STYLE, styleCombo);
        styleCombo.Init(&borderColor, &borderWeight, &borderStyle);
    }
    if (!dx->saveAndValidate && styleCombo.GetSafeHwnd())
        styleCombo.ShowSelection();
}

void EFFECTS_PAGE::SetValues()
{
    const int32_t *v = shared->set.values;
    borderStyle = v[PEN_STYLE];
    borderWeight = v[PEN_WIDTH];
    borderColor = v[LINE_COLOR];
    effectColor = v[SHADOW_COLOR];
    // The set holds two flags, the page one choice: shadow wins if both are set, and neither means
    // EFFECT_NONE.
    effect = v[SHADOW] ? EFFECT_SHADOW : v[CASCADE] ? EFFECT_CASCADE : EFFECT_NONE;
    up = v[UP] != 0;
    right = v[RIGHT] != 0;
    down = v[DOWN] != 0;
    left = v[LEFT] != 0;
    depthShown = v[DEPTH] + 1;
    // Before the window exists only the members are filled.
    if (GetSafeHwnd()) {
        ShowValues();
        SyncSpinners(0);
    }
}

void EFFECTS_PAGE::GetValues()
{
    // Without a window the members go back as SetValues left them, since there are no controls to
    // read.
    if (GetSafeHwnd()) {
        SaveValues();
        SyncSpinners(1);
    }
    int32_t *v = shared->set.values;
    v[PEN_STYLE] = borderStyle;
    v[PEN_WIDTH] = borderWeight;
    v[LINE_COLOR] = borderColor;
    v[SHADOW_COLOR] = effectColor;
    // One choice becomes two flags again, so at most one is set, and EFFECT_NONE clears both.
    v[SHADOW] = effect == EFFECT_SHADOW;
    v[CASCADE] = effect == EFFECT_CASCADE;
    v[UP] = up;
    v[RIGHT] = right;
    v[DOWN] = down;
    v[LEFT] = left;
    // Undoes the shift made in SetValues: a stored 4 is shown as 5 and returns as 4.
    v[DEPTH] = depthShown - 1;
}

// The styles are drawn in the border's colour and weight: a new weight
// redraws them.
LRESULT EFFECTS_PAGE::OnSpinnerChanged(WPARAM control, LPARAM)
{
    if (static_cast<int>(control) == IDC_SPINNER_FIRST + 1) {
        // Committed before the redraw, because the style combo holds the address of borderWeight.
        if (SPINER *weight = GetSpinner(1))
            weight->Commit();
        if (styleCombo.GetSafeHwnd())
            styleCombo.Invalidate(FALSE);
    }
    SetModified();
    return 0;
}

LRESULT EFFECTS_PAGE::OnColorChosenHere(WPARAM wParam, LPARAM lParam)
{
    // Invalidate only marks the combo for a later paint, so it may come before OnColorChosen
    // handles the colour.
    if (styleCombo.GetSafeHwnd())
        styleCombo.Invalidate(FALSE);
    return OnColorChosen(wParam, lParam);
}
