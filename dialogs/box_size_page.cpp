/*
 * Edits the full width and height of a box, by preset or by typing. SetValues takes the size from
 * the shared values and works out which preset it is, a radio button or a typed number changes the
 * page's own members, and GetValues writes them back. A preset locks both fields, and with
 * proportions kept a valid number in one field sets the other.
 */
#include "box_size_page.h"
#include "dialog_ids.h"
#include "spin_units.h"

KV_IMPLEMENT_DYNAMIC(BOX_SIZE_PAGE, BOX_PROPERTY_PAGE)

KV_BEGIN_MESSAGE_MAP(BOX_SIZE_PAGE, BOX_PROPERTY_PAGE)
    MapMessage(WMU_SPINNER_CHANGED, &BOX_SIZE_PAGE::OnSpinnerChanged),
KV_END_MESSAGE_MAP()

int32_t BOX_SIZE_PAGE::maintainProportions = 1;

namespace {

// Widths only; the height of a preset is always half of it.
constexpr int PRESET_WIDTHS[] = {96, 144, 192};

} // namespace

BOX_SIZE_PAGE::BOX_SIZE_PAGE(Window *parent, BOX_PROPERTY_VALUES *values) : BOX_PROPERTY_PAGE(IDD, parent, values)
{
    BindValue(RADIO_SLOT, &choice);
    BindValue(CHECK_SLOT, &maintainProportions);
    BindValue(SPINNER_SLOT + 0, &height); // 260
    BindValue(SPINNER_SLOT + 1, &width);  // 261
}

int BOX_SIZE_PAGE::ChoiceOf(int w, int h)
{
    for (int i = 0; i < 3; ++i)
        if (w == PRESET_WIDTHS[i] && h * 2 == w)
            return i;
    return CUSTOM;
}

void BOX_SIZE_PAGE::SetValues()
{
    width = shared->width;
    height = shared->height;
    choice = ChoiceOf(width, height);
    // Before the window exists only the members are set, and GetValues then hands them back
    // unchanged.
    if (!GetSafeHwnd())
        return;
    ShowValues();
    ApplyChoice();
}

void BOX_SIZE_PAGE::GetValues()
{
    if (GetSafeHwnd()) {
        SaveValues();
        SyncSpinners(1);
    }
    shared->width = width;
    shared->height = height;
}

void BOX_SIZE_PAGE::ApplyChoice()
{
    const bool preset = choice >= SMALL && choice <= LARGE;
    if (preset) {
        width = PRESET_WIDTHS[choice];
        height = width / 2;
    }
    // Runs after width and height have been set, so that the fields follow a preset; for CUSTOM
    // the size stays as it was and only the lock is lifted.
    SyncSpinners(0);
    for (int control : {IDC_HEIGHT, IDC_WIDTH})
        SendDlgItemMessage(control, WMU_SPINNER_READ_ONLY, preset ? 1 : 0);
}

BOOL BOX_SIZE_PAGE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The four radio buttons have consecutive ids in the order of the choices: 201 gives 1,
    // MEDIUM, and 203 gives 3, CUSTOM.
    if (HIWORD(wParam) == BN_CLICKED && id >= 200 && id <= 203) {
        SyncSpinners(1);
        choice = id - 200;
        ApplyChoice();
    }
    return BOX_PROPERTY_PAGE::OnCommand(wParam, lParam);
}

bool BOX_SIZE_PAGE::TypedValue(int control, int32_t &value)
{
    SPINER *spinner = GetSpinner(control - IDC_SPINNER_FIRST);
    if (!spinner)
        return false;
    std::string text;
    spinner->GetEdit().GetWindowText(text);
    if (text.empty())
        return false;
    value = ToCanvasUnits(ParseShownValue(text), spinner->GetUnit());
    // value has been written even when this is false, so a caller may use it only on true.
    return value >= spinner->GetLower() && value <= spinner->GetUpper();
}

// With proportions kept, a new width gives half of it as the height and a
// new height twice it as the width; the other field shows its new value.
LRESULT BOX_SIZE_PAGE::OnSpinnerChanged(WPARAM control, LPARAM)
{
    const int id = static_cast<int>(control);
    int32_t typed = 0;
    if (maintainProportions && TypedValue(id, typed)) {
        if (id == IDC_WIDTH) {
            width = typed;
            // Integer halving: a typed width of 101 gives a height of 50, and the width stays 101.
            height = typed / 2;
            SendDlgItemMessage(IDC_HEIGHT, WMU_SPINNER_SET, static_cast<WPARAM>(height));
        } else if (id == IDC_HEIGHT) {
            height = typed;
            width = typed * 2;
            SendDlgItemMessage(IDC_WIDTH, WMU_SPINNER_SET, static_cast<WPARAM>(width));
        }
    }
    // Also reached when the text is empty or out of range: the page counts as modified by any
    // change of a field.
    SetModified();
    return 0;
}
