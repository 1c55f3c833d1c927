/*
 * Holds a private copy of the line values, to which the controls are bound, between SetValues and
 * GetValues. The style and arrow lists get pointers into the same copy and are redrawn when a
 * colour or the weight changes. Both transfer methods also work before the page has a window and
 * then touch only the copy.
 */
#include "line_page.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(LINE_PAGE, OBJ_PROPERTY_BASE)
KV_IMPLEMENT_DYNAMIC(DRAWING_LINE_PAGE, LINE_PAGE)

KV_BEGIN_MESSAGE_MAP(LINE_PAGE, OBJ_PROPERTY_BASE)
    MapMessage(WMU_SPINNER_CHANGED, &LINE_PAGE::OnSpinnerChanged),
    MapMessage(WMU_COLOR_CHOSEN, &LINE_PAGE::OnLineColorChosen),
KV_END_MESSAGE_MAP()

namespace {

// Indexes of the change set.
constexpr int LINE_COLOR = 0, ARROW_COLOR = 1, PEN_STYLE = 4, WEIGHT = 5, TYPE_INDEX = 6, START_ARROW = 8,
              END_ARROW = 9, ARROW_SIZE = 11, CORNERS = 17;
// The type buttons' pictures; the disabled ones are 1000 higher.
constexpr UINT IDB_TYPE_FIRST = 2015, IDB_DISABLED_OFFSET = 1000;
constexpr UINT IDB_CORNER_FIRST = 2055;

} // namespace

// The type radio is bound to typeIndex and not to the set, because the set counts types from 1 and
// the radio group from 0. The bound addresses lie inside this object, so set has to be changed in
// place.
LINE_PAGE::LINE_PAGE(Window *parent, UINT templateId) : OBJ_PROPERTY_BASE(templateId, parent)
{
    BindValue(RADIO_SLOT, &typeIndex);
    BindValue(RADIO_SLOT + 1, &set.values[ARROW_SIZE]);
    BindValue(RADIO_SLOT + 2, &set.values[CORNERS]);
    BindValue(SPINNER_SLOT, &set.values[WEIGHT]);
    BindValue(COLOR_SLOT, &set.values[LINE_COLOR]);
    BindValue(COLOR_SLOT + 1, &set.values[ARROW_COLOR]);
}

void LINE_PAGE::InitPage()
{
    for (int i = 0; i < 3; ++i) {
        SendDlgItemMessage(IDC_TYPE + i, BM_SETIMAGE, IMAGE_BITMAP, IDB_TYPE_FIRST + i);
        SendDlgItemMessage(IDC_CORNERS + i, BM_SETIMAGE, IMAGE_BITMAP, IDB_CORNER_FIRST + i);
    }
}

void LINE_PAGE::SetValues(const LINE_ATTR_SET &values)
{
    set = values;
    // Type 1 becomes radio 0. Type 0 becomes -1, which checks no button.
    typeIndex = set.values[TYPE_INDEX] - 1;
    if (!GetSafeHwnd())
        return;
    ShowValues();
    // The argument follows the direction: 0 after values went to the controls, 1 in GetValues
    // after they were saved.
    SyncSpinners(0);
    RedrawLists();
}

// A type left without a checked button (a line type the buttons do not
// offer) is written back as it was read.
void LINE_PAGE::GetValues(LINE_ATTR_SET &values)
{
    if (GetSafeHwnd()) {
        SaveValues();
        SyncSpinners(1);
    }
    // Radio 2 is stored as type 3; an index outside the three buttons leaves the stored type
    // alone.
    if (typeIndex >= 0 && typeIndex < 3)
        set.values[TYPE_INDEX] = typeIndex + 1;
    // Only the values this page edits are copied, so those another page wrote into the caller's
    // set survive.
    for (int index : {LINE_COLOR, ARROW_COLOR, PEN_STYLE, WEIGHT, TYPE_INDEX, START_ARROW, END_ARROW, ARROW_SIZE,
                      CORNERS})
        values.values[index] = set.values[index];
}

void LINE_PAGE::DoDataExchange(DataExchange *dx)
{
    OBJ_PROPERTY_BASE::DoDataExchange(dx);
    // Data exchange runs many times, but each list may be attached and initialised only once,
    // hence the handle test. The GetDlgItem test skips a list that the template does not contain.
    if (!styleCombo.GetSafeHwnd() && GetDlgItem(IDC_PEN_STYLE)) {
        ExchangeControl(dx, IDC_PEN_STYLE, styleCombo);
        styleCombo.Init(&set.values[LINE_COLOR], &set.values[WEIGHT], &set.values[PEN_STYLE]);
    }
    if (!startCombo.GetSafeHwnd() && GetDlgItem(IDC_START_ARROW)) {
        ExchangeControl(dx, IDC_START_ARROW, startCombo);
        startCombo.Init(&set.values[ARROW_COLOR], &set.values[START_ARROW], &set.values[LINE_COLOR], 1);
    }
    if (!endCombo.GetSafeHwnd() && GetDlgItem(IDC_END_ARROW)) {
        ExchangeControl(dx, IDC_END_ARROW, endCombo);
        endCombo.Init(&set.values[ARROW_COLOR], &set.values[END_ARROW], &set.values[LINE_COLOR], 3);
    }
    // When saving, the work ends here; the lists are updated only when values go to the controls.
    if (dx->saveAndValidate)
        return;
    for (STYLE_COMBO *combo : {static_cast<STYLE_COMBO *>(&styleCombo), static_cast<STYLE_COMBO *>(&startCombo),
                               static_cast<STYLE_COMBO *>(&endCombo)})
        if (combo->GetSafeHwnd())
            combo->ShowSelection();
}

// The type buttons show their greyed pictures while disabled.
LRESULT LINE_PAGE::OnEnableControl(WPARAM enable, LPARAM control)
{
    auto *window = reinterpret_cast<Window *>(control);
    const int id = window ? window->GetDlgCtrlID() : -1;
    if (id >= IDC_TYPE && id < IDC_TYPE + 3) {
        // For control 201 this gives picture 2016 when enabled and 3016 when disabled.
        const UINT bitmap = IDB_TYPE_FIRST + static_cast<UINT>(id - IDC_TYPE) + (enable ? 0 : IDB_DISABLED_OFFSET);
        window->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, bitmap);
    }
    return 1;
}

// Lists without a window are skipped, so this may be called before the first data exchange has
// attached them.
void LINE_PAGE::RedrawLists()
{
    for (ComboBox *combo : {static_cast<ComboBox *>(&styleCombo), static_cast<ComboBox *>(&startCombo),
                            static_cast<ComboBox *>(&endCombo)})
        if (combo->GetSafeHwnd())
            combo->Invalidate(FALSE);
}

// A new weight redraws the style list.
LRESULT LINE_PAGE::OnSpinnerChanged(WPARAM, LPARAM)
{
    if (styleCombo.GetSafeHwnd())
        styleCombo.Invalidate(FALSE);
    SetModified();
    return 0;
}

LRESULT LINE_PAGE::OnLineColorChosen(WPARAM wParam, LPARAM lParam)
{
    // The inherited handler runs first, so that the lists are repainted after it has dealt with
    // the new colour.
    const LRESULT result = OnColorChosen(wParam, lParam);
    RedrawLists();
    return result;
}
