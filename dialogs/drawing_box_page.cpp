/*
 * Edits a box's fill and border colours, border weight, border style and fill pattern in a change
 * set of its own. SetValues copies a set in and shows it; GetValues reads the controls and copies
 * the edited entries out. Controls and lists work directly on entries of that set, so a change in
 * one shows in the samples of another after a redraw.
 */
#include "drawing_box_page.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(DRAWING_BOX_PAGE, OBJ_PROPERTY_BASE)

KV_BEGIN_MESSAGE_MAP(DRAWING_BOX_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_SPINNER_CHANGED, &DRAWING_BOX_PAGE::OnSpinnerChanged),
    MapMessage(WMU_COLOR_CHOSEN, &DRAWING_BOX_PAGE::OnAnyColorChosen),
KV_END_MESSAGE_MAP()

namespace {

// Indexes of the change set.
constexpr int FILL_COLOR = 1, BORDER_COLOR = 2, WEIGHT = 7, BORDER_STYLE = 8, FILL_PATTERN = 17;

} // namespace

DRAWING_BOX_PAGE::DRAWING_BOX_PAGE(Window *parent) : OBJ_PROPERTY_BASE(IDD, parent)
{
    // The bindings are addresses inside the member set, so it may be assigned to but must stay in
    // place.
    BindValue(SPINNER_SLOT, &set.values[WEIGHT]);
    BindValue(COLOR_SLOT, &set.values[FILL_COLOR]);
    BindValue(COLOR_SLOT + 1, &set.values[BORDER_COLOR]);
}

void DRAWING_BOX_PAGE::SetValues(const ATTRIBUTE_CHANGES &values)
{
    set = values;
    // Before the window exists the values are only stored.
    if (!GetSafeHwnd())
        return;
    ShowValues();
    SyncSpinners(0);
}

void DRAWING_BOX_PAGE::GetValues(ATTRIBUTE_CHANGES &values)
{
    if (GetSafeHwnd()) {
        SaveValues();
        SyncSpinners(1);
    }
    // Only these five entries are written; the rest of the caller's set stays as it was.
    for (int index : {FILL_COLOR, BORDER_COLOR, WEIGHT, BORDER_STYLE, FILL_PATTERN})
        values.values[index] = set.values[index];
}

void DRAWING_BOX_PAGE::DoDataExchange(DataExchange *dx)
{
    OBJ_PROPERTY_BASE::DoDataExchange(dx);
    // Each list is attached once, on the first exchange that finds its control.
    if (!styleCombo.GetSafeHwnd() && GetDlgItem(IDC_BORDER_STYLE)) {
        ExchangeControl(dx, IDC_BORDER_STYLE, styleCombo);
        styleCombo.Init(&set.values[BORDER_COLOR], &set.values[WEIGHT], &set.values[BORDER_STYLE]);
    }
    if (!patternCombo.GetSafeHwnd() && GetDlgItem(IDC_PATTERN)) {
        ExchangeControl(dx, IDC_PATTERN, patternCombo);
        patternCombo.Init(&set.values[FILL_COLOR], &set.values[FILL_PATTERN]);
    }
    if (dx->saveAndValidate)
        return;
    if (styleCombo.GetSafeHwnd())
        styleCombo.ShowSelection();
    if (patternCombo.GetSafeHwnd())
        patternCombo.ShowSelection();
}

LRESULT DRAWING_BOX_PAGE::OnSpinnerChanged(WPARAM, LPARAM)
{
    // The style list is bound to the weight, so its samples are redrawn.
    if (styleCombo.GetSafeHwnd())
        styleCombo.Invalidate(FALSE);
    SetModified();
    return 0;
}

LRESULT DRAWING_BOX_PAGE::OnAnyColorChosen(WPARAM wParam, LPARAM lParam)
{
    // Which colour changed is not examined; both lists are redrawn.
    if (styleCombo.GetSafeHwnd())
        styleCombo.Invalidate(FALSE);
    if (patternCombo.GetSafeHwnd())
        patternCombo.Invalidate(FALSE);
    return OnColorChosen(wParam, lParam);
}
