/*
 * Edits a copy of the grid settings with one radio group and one spinner per axis, index 0 across
 * and 1 down. OnInitDialog copies the record into the working arrays, and clicks change those
 * arrays and the spinners. Only OnOK writes the record back, so leaving the dialog another way
 * keeps the old settings.
 */
#include "grid_definition_dlg.h"
#include "dialog_ids.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(GRID_DEFINITION_DLG, TOOL_DIALOG)

GRID_DEFINITION_DLG::GRID_DEFINITION_DLG(Window *parent) : TOOL_DIALOG(IDD, parent, 1)
{
    spinners[0] = std::make_unique<SPINER>(IDC_HORIZONTAL_SPIN, &custom[0], 0, 100, 0, 1);
    spinners[1] = std::make_unique<SPINER>(IDC_VERTICAL_SPIN, &custom[1], 0, 100, 0, 1);
}

int GRID_DEFINITION_DLG::SpacingOf(int choice)
{
    switch (choice) {
    case FINE: return 24;
    case NORMAL: return 48;
    case COARSE: return 96;
    default: return -1;
    }
}

void GRID_DEFINITION_DLG::DoDataExchange(DataExchange *dx)
{
    TOOL_DIALOG::DoDataExchange(dx);
    // The exchange can run more than once, as OnOK calls UpdateData again, so the spinners are
    // attached only while they have no window.
    if (!spinners[0]->GetSafeHwnd()) {
        ExchangeControl(dx, IDC_HORIZONTAL_SPIN, *spinners[0]);
        ExchangeControl(dx, IDC_VERTICAL_SPIN, *spinners[1]);
    }
    ExchangeRadio(dx, IDC_HORIZONTAL, choices[0]);
    ExchangeRadio(dx, IDC_VERTICAL, choices[1]);
}

BOOL GRID_DEFINITION_DLG::OnInitDialog()
{
    // Filled before the base call, so that an exchange run there finds the record's choices and
    // not the defaults of 1.
    choices = {grid.horizontalChoice, grid.verticalChoice};
    custom = {grid.customHorizontal, grid.customVertical};
    if (!TOOL_DIALOG::OnInitDialog())
        return FALSE;
    for (auto &spinner : spinners)
        spinner->Init();
    UpdateLocks();
    return TRUE;
}

void GRID_DEFINITION_DLG::UpdateLocks()
{
    for (size_t axis = 0; axis < 2; ++axis)
        spinners[axis]->SendMessage(WMU_SPINNER_READ_ONLY, choices[axis] != CUSTOM ? 1 : 0);
}

// A preset shows its spacing in the locked field; Custom unlocks it.
BOOL GRID_DEFINITION_DLG::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // The ids 200 to 207 are two groups of four in choice order: 205 is in the vertical group and
    // gives 205 - 204 = 1, Normal.
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_HORIZONTAL && id < IDC_HORIZONTAL + 8) {
        const size_t axis = id < IDC_VERTICAL ? 0 : 1;
        const int choice = id - (axis == 0 ? IDC_HORIZONTAL : IDC_VERTICAL);
        choices[axis] = choice;
        if (choice != CUSTOM)
            spinners[axis]->SendMessage(WMU_SPINNER_SET, static_cast<WPARAM>(SpacingOf(choice)));
        UpdateLocks();
        return TRUE;
    }
    return TOOL_DIALOG::OnCommand(wParam, lParam);
}

// A custom spacing typed outside its range is refused and the dialog stays.
void GRID_DEFINITION_DLG::OnOK()
{
    UpdateData(TRUE);
    // Both axes are checked before anything is stored, so a refusal on the second leaves the
    // record whole.
    for (size_t axis = 0; axis < 2; ++axis)
        if (choices[axis] == CUSTOM && !spinners[axis]->CommitChecked())
            return;
    grid.horizontalChoice = choices[0];
    grid.verticalChoice = choices[1];
    // A preset stores its own spacing here too: Coarse leaves 96 in the custom field.
    grid.customHorizontal = choices[0] == CUSTOM ? custom[0] : SpacingOf(choices[0]);
    grid.customVertical = choices[1] == CUSTOM ? custom[1] : SpacingOf(choices[1]);
    EndDialog(IDOK);
}
