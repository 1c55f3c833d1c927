/*
 * Hosts one layout bar in a dialog page and carries messages between it and the tool window.
 * Button commands go to the bar, and requests from the window pass a pointer in lParam, either to
 * receive the choice or to name the box to show. OnInitDialog creates the bar, so its buttons
 * exist only once the page does.
 */
#include "layout_picker_page.h"
#include "dialog_ids.h"

KV_IMPLEMENT_DYNAMIC(LAYOUT_PICKER_PAGE, Dialog)

KV_BEGIN_MESSAGE_MAP(LAYOUT_PICKER_PAGE, Dialog)
    MapMessage(WMU_GET_LAYOUT_CHOICE, &LAYOUT_PICKER_PAGE::OnGetChoice),
    MapMessage(WMU_SHOW_BOX_LAYOUT, &LAYOUT_PICKER_PAGE::OnShowBox),
    MapCommandRange(2200, 2232, &LAYOUT_PICKER_PAGE::OnLayoutButton),
KV_END_MESSAGE_MAP()

LAYOUT_PICKER_PAGE::LAYOUT_PICKER_PAGE(UINT id, Window *parent, int32_t family) : Dialog(id, parent), bar(family) {}

// The page lies over the tool window's frame 280; its control 281 gives
// the bar its place.
BOOL LAYOUT_PICKER_PAGE::OnInitDialog()
{
    Dialog::OnInitDialog();
    Window *parent = GetParent();
    if (Window *frame = parent ? parent->GetDlgItem(IDC_PAGE_FRAME) : nullptr) {
        RECT area;
        frame->GetWindowRect(&area);
        // A child window is positioned in its parent's client coordinates, while GetWindowRect
        // gives screen coordinates.
        parent->ScreenToClient(&area);
        SetWindowPos(nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT place{0, 0, BAR_WIDTH, BAR_HEIGHT};
    if (Window *holder = GetDlgItem(IDC_BAR_PLACE)) {
        RECT at;
        holder->GetWindowRect(&at);
        ScreenToClient(&at);
        // Only the holder's corner counts, since the size is fixed: a holder at (10, 20) gives a
        // right edge of 136 and a bottom of 188.
        place = RECT{at.left, at.top, at.left + BAR_WIDTH, at.top + BAR_HEIGHT};
        holder->MoveWindow(&place);
    }
    bar.CreateIn(this, place);
    return TRUE;
}

void LAYOUT_PICKER_PAGE::OnLayoutButton(UINT id)
{
    bar.ButtonClicked(id);
}

LRESULT LAYOUT_PICKER_PAGE::OnGetChoice(WPARAM, LPARAM lParam)
{
    auto *out = reinterpret_cast<int32_t *>(lParam);
    // Without a choice the caller's value stays untouched, so the caller has to preset it. Choice
    // 2209 is reported as layout 9.
    if (out && bar.GetChoice() >= 0)
        *out = bar.GetChoice() - static_cast<int32_t>(LAYOUT_BUTTON_BAR::FIRST_LAYOUT_ID);
    return 0;
}

LRESULT LAYOUT_PICKER_PAGE::OnShowBox(WPARAM, LPARAM lParam)
{
    bar.ShowBox(reinterpret_cast<const BOX *>(lParam));
    return 0;
}
