/*
 * Builds a toolbar whose command ids cover one family of layouts and keeps at most one button
 * pressed. A click and SelectLayout both press a button and set the choice, while ShowBox changes
 * only what is pressed, so the two can differ. The id range is fixed in the constructor, and
 * CreateIn must run before a button can be pressed.
 */
#include "layout_button_bar.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include <vector>

KV_IMPLEMENT_DYNAMIC(LAYOUT_BUTTON_BAR, ToolBar)

namespace {

// end is one past the last id, so end - first is the number of buttons: 2209 - 2200 gives 9 for
// the tree family.
struct FAMILY {
    UINT first, end, bitmap;
    uint8_t constructType;
};

// The If family is the default, so a number other than 1 or 2 also gets it.
FAMILY FamilyOf(int32_t family)
{
    switch (family) {
    case LAYOUT_BUTTON_BAR::FAMILY_TREE: return {2200, 2209, 151, BOX_TREE};
    case LAYOUT_BUTTON_BAR::FAMILY_CASE: return {2221, 2233, 153, BOX_CASE};
    default: return {2209, 2221, 152, BOX_IF};
    }
}

} // namespace

LAYOUT_BUTTON_BAR::LAYOUT_BUTTON_BAR(int32_t familyNumber) : family(familyNumber)
{
    const FAMILY f = FamilyOf(family);
    firstId = f.first;
    endId = f.end;
    bitmapId = f.bitmap;
}

// Three buttons a row: the bar's 126 pixels hold three 35-pixel pictures
// with their borders.
BOOL LAYOUT_BUTTON_BAR::CreateIn(Window *page, const RECT &rect)
{
    if (!CreateEx(page, TBSTYLE_FLAT | TBSTYLE_WRAPABLE, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{}, BAR_ID))
        return FALSE;
    SetSizes(SIZE{BUTTON_SIZE, BUTTON_SIZE}, SIZE{BUTTON_SIZE, BUTTON_SIZE});
    const int count = static_cast<int>(endId - firstId);
    AddBitmap(count, bitmapId);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        TBBUTTON &b = buttons[static_cast<size_t>(j)];
        // Picture j belongs to command firstId + j, so the bitmap must hold the pictures in layout
        // order.
        b.iBitmap = j;
        b.idCommand = static_cast<int>(firstId) + j;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = TBSTYLE_CHECKGROUP;
    }
    AddButtons(count, buttons.data());
    // Rounds up to whole rows: 9 buttons need 3 rows and 12 need 4.
    SetRows((count + 2) / 3, TRUE, nullptr);
    MoveWindow(&rect);
    return TRUE;
}

void LAYOUT_BUTTON_BAR::PressOnly(UINT id)
{
    for (UINT button = firstId; button < endId; ++button)
        CheckButton(button, button == id);
}

int32_t LAYOUT_BUTTON_BAR::FirstPressed() const
{
    for (UINT button = firstId; button < endId; ++button)
        if (IsButtonChecked(button))
            return static_cast<int32_t>(button);
    return -1;
}

// The page's tool window is the bar's grandparent.
void LAYOUT_BUTTON_BAR::ButtonClicked(UINT id)
{
    if (!IsLayoutButton(id))
        return;
    PressOnly(id);
    choice = FirstPressed();
    if (Window *page = GetParent())
        if (Window *dialog = page->GetParent())
            dialog->PostMessage(WMU_PAGE_MODIFIED, 1);
}

void LAYOUT_BUTTON_BAR::ShowBox(const BOX *box)
{
    // Released before the tests, so a box that fails them leaves no button pressed.
    PressOnly(0);
    if (!box || !IsWindowEnabled() || box->attributes.constructType != FamilyOf(family).constructType)
        return;
    const UINT id = FIRST_LAYOUT_ID + static_cast<UINT>(box->attributes.GetClusterKind());
    if (IsLayoutButton(id))
        CheckButton(id, TRUE);
}

void LAYOUT_BUTTON_BAR::SelectLayout(int layout)
{
    // A layout of another family changes nothing: layout 5 gives 2205, which the Case bar refuses,
    // and its earlier choice remains.
    const UINT id = FIRST_LAYOUT_ID + static_cast<UINT>(layout);
    if (layout < 0 || !IsLayoutButton(id))
        return;
    PressOnly(id);
    choice = static_cast<int32_t>(id);
}

void LAYOUT_BUTTON_BAR::EnableBar(BOOL enable)
{
    // The window state blocks input and is what ShowBox tests; the button states below grey the
    // pictures.
    EnableWindow(enable);
    for (UINT button = firstId; button < endId; ++button)
        EnableButton(button, enable);
}
