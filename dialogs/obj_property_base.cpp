/*
 * Ties int32_t values of a property page to its radio groups, check boxes, spinners and colour
 * buttons through a table of pointers. BindValue fills the table, OnInitDialog makes the widgets
 * for the filled slots, and ShowValues and SaveValues then move data either way through
 * DoDataExchange. The spinners also answer to messages, which SyncSpinners and
 * OnPreferencesChanged send by control id. User changes are reported to the parent with
 * SetModified, and virtual methods let a derived page add its own steps.
 */
#include "obj_property_base.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(OBJ_PROPERTY_BASE, Dialog)

KV_BEGIN_MESSAGE_MAP(OBJ_PROPERTY_BASE, Dialog)
    MapWm<WM_DESTROY>(&OBJ_PROPERTY_BASE::OnDestroyMessage),
    MapMessage(WMU_SPINNER_COMMIT, &OBJ_PROPERTY_BASE::OnSpinnersToValues),
    MapMessage(WMU_PREFERENCES_CHANGED, &OBJ_PROPERTY_BASE::OnPreferencesChanged),
    MapMessage(WMU_COLOR_CHOSEN, &OBJ_PROPERTY_BASE::OnColorChosen),
    MapMessage(WMU_ENABLE_CONTROL, &OBJ_PROPERTY_BASE::OnEnableControlMessage),
    MapMessage(WM_HELPHITTEST, &OBJ_PROPERTY_BASE::OnHelpHitTest),
    MapNotifyRange(TTN_NEEDTEXT, 0, 0xFFFF, &OBJ_PROPERTY_BASE::OnToolTipNeeded),
KV_END_MESSAGE_MAP()

namespace {

constexpr LRESULT HELP_HIT_BASE = 0x20000;

} // namespace

OBJ_PROPERTY_BASE::OBJ_PROPERTY_BASE(UINT id, Window *parent) : Dialog(id, parent) {}

OBJ_PROPERTY_BASE::~OBJ_PROPERTY_BASE()
{
    for (auto &spinner : spinners)
        spinner.reset();
    for (auto &button : colorButtons)
        button.reset();
}

// Keeps the address, not the value, so the variable must live as long as the page uses it. A slot
// outside 0 to 31 is ignored, and a null pointer unbinds the slot.
void OBJ_PROPERTY_BASE::BindValue(int slot, int32_t *value)
{
    if (slot >= 0 && slot < VALUE_SLOTS)
        values[static_cast<size_t>(slot)] = value;
}

// The index counts the spinners made, from 0, and is not a slot number; the result is null for an
// index outside 0 to 3 or one with no spinner.
SPINER *OBJ_PROPERTY_BASE::GetSpinner(int index) const
{
    return index >= 0 && index < SPINNER_COUNT ? spinners[static_cast<size_t>(index)].get() : nullptr;
}

COLOR_BUTTON *OBJ_PROPERTY_BASE::GetColorButton(int index) const
{
    return index >= 0 && index < COLOR_COUNT ? colorButtons[static_cast<size_t>(index)].get() : nullptr;
}

BOOL OBJ_PROPERTY_BASE::OnInitDialog()
{
    if (!Dialog::OnInitDialog())
        return FALSE;
    PlaceInFrame();
    EnableToolTips(TRUE);
    // Both hooks run before CreateControls, so a page can still bind values in them. UpdateData
    // then attaches the spinners to their windows; Init is called only on a spinner that has one,
    // so it comes last.
    InitPage();
    InitExtra();
    CreateControls();
    UpdateData(FALSE);
    for (auto &spinner : spinners)
        if (spinner && spinner->GetSafeHwnd())
            spinner->Init();
    return TRUE;
}

// The page's top at the frame's top, centred across it.
void OBJ_PROPERTY_BASE::PlaceInFrame()
{
    Window *parent = GetParent();
    Window *frame = parent ? parent->GetDlgItem(IDC_PAGE_FRAME) : nullptr;
    if (!frame)
        return;
    RECT area, page;
    frame->GetWindowRect(&area);
    // SetWindowPos places a child in its parent's client coordinates, so the frame is converted;
    // the page's rectangle gives only a width and can stay in screen coordinates.
    parent->ScreenToClient(&area);
    GetWindowRect(&page);
    const int width = page.right - page.left;
    // A frame at 10 that is 300 wide puts a page 260 wide at 10 + 40 / 2 = 30; a wider page sticks
    // out on both sides.
    const int left = area.left + ((area.right - area.left) - width) / 2;
    SetWindowPos(nullptr, left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OBJ_PROPERTY_BASE::CreateControls()
{
    // Ids follow the count of bound slots, while SyncSpinners works from the slot number. With
    // slots 12 and 13 bound both give 260 and 261; a gap before a slot would make them differ.
    int next = 0;
    for (int slot = SPINNER_SLOT; slot < SPINNER_SLOT + SPINNER_COUNT; ++slot)
        if (int32_t *value = values[static_cast<size_t>(slot)]) {
            spinners[static_cast<size_t>(next)] = std::make_unique<SPINER>(IDC_SPINNER_FIRST + next, value, 0, 100, 0, 1);
            ++next;
        }
    ColorButtons(nullptr);
}

void OBJ_PROPERTY_BASE::DoDataExchange(DataExchange *dx)
{
    // A bound value without a control in the template is skipped, here and for the other kinds, so
    // a page need not have every control.
    for (int k = 0; k < SPINNER_COUNT; ++k)
        if (spinners[static_cast<size_t>(k)] && GetDlgItem(IDC_SPINNER_FIRST + k))
            ExchangeControl(dx, IDC_SPINNER_FIRST + k, *spinners[static_cast<size_t>(k)]);
    ColorButtons(dx);
    for (int slot = CHECK_SLOT; slot < SPINNER_SLOT; ++slot)
        if (int32_t *value = values[static_cast<size_t>(slot)]; value && GetDlgItem(IDC_CHECK_FIRST - CHECK_SLOT + slot))
            ExchangeCheck(dx, IDC_CHECK_FIRST - CHECK_SLOT + slot, *value);
    // Groups are ten ids apart: slot 2 gives 200 + 10 * 2 = 220.
    for (int slot = RADIO_SLOT; slot < CHECK_SLOT; ++slot)
        if (int32_t *value = values[static_cast<size_t>(slot)]; value && GetDlgItem(IDC_RADIO_GROUP_FIRST + 10 * slot))
            ExchangeRadio(dx, IDC_RADIO_GROUP_FIRST + 10 * slot, *value);
}

// Made (dx null) for the bound slots 18 to 21 in order, numbered like the
// spinners from 270; data exchange attaches each to its control and, when
// values go to the controls, redraws it in the value's colour.
void OBJ_PROPERTY_BASE::ColorButtons(DataExchange *dx)
{
    if (!dx) {
        size_t next = 0;
        for (int slot = COLOR_SLOT; slot < COLOR_SLOT + COLOR_COUNT; ++slot)
            if (int32_t *value = values[static_cast<size_t>(slot)]) {
                colorButtons[next] = std::make_unique<COLOR_BUTTON>(value);
                colorButtons[next]->LoadArrowBitmap();
                ++next;
            }
        return;
    }
    for (int k = 0; k < COLOR_COUNT; ++k) {
        COLOR_BUTTON *button = colorButtons[static_cast<size_t>(k)].get();
        if (!button || !GetDlgItem(IDC_COLOR_BUTTON_FIRST + k))
            continue;
        ExchangeControl(dx, IDC_COLOR_BUTTON_FIRST + k, *button);
        if (!dx->saveAndValidate && button->GetSafeHwnd())
            button->Invalidate(FALSE);
    }
}

void OBJ_PROPERTY_BASE::ShowValues()
{
    UpdateData(FALSE);
}

void OBJ_PROPERTY_BASE::SaveValues()
{
    UpdateData(TRUE);
}

// Posted, so the parent hears of the change after the current message is done.
void OBJ_PROPERTY_BASE::SetModified()
{
    if (Window *parent = GetParent())
        parent->PostMessage(WMU_PAGE_MODIFIED, 1);
}

bool OBJ_PROPERTY_BASE::SyncSpinners(int direction)
{
    bool committed = true;
    for (int slot = SPINNER_SLOT; slot < SPINNER_SLOT + SPINNER_COUNT; ++slot) {
        int32_t *value = values[static_cast<size_t>(slot)];
        Window *control = GetDlgItem(IDC_SPINNER_FIRST + slot - SPINNER_SLOT);
        if (!value || !control)
            continue;
        // The message stands to the left of && so that it goes to every bound spinner even after
        // one has refused; the other way round, the first refusal would skip the rest.
        if (direction == 1)
            committed = control->SendMessage(WMU_SPINNER_COMMIT, 0, reinterpret_cast<LPARAM>(value)) != 0 && committed;
        else
            control->SendMessage(WMU_SPINNER_SET, static_cast<WPARAM>(static_cast<int64_t>(*value)));
    }
    return committed;
}

// Clicks (BN_CLICKED), combo choices and combo edits mark the window modified.
BOOL OBJ_PROPERTY_BASE::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (!info && (code == BN_CLICKED || code == static_cast<int>(CBN_SELCHANGE) || code == static_cast<int>(CBN_EDITCHANGE)))
        SetModified();
    return Dialog::OnCmdMsg(id, code, extra, info);
}

// Escape goes to the tool window, which closes; Enter does nothing here.
BOOL OBJ_PROPERTY_BASE::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control id. IDCANCEL and IDOK both return before Dialog::OnCommand, so
    // its own handling of them does not run on the page.
    const UINT id = LOWORD(wParam);
    if (id == IDCANCEL) {
        if (Window *parent = GetParent())
            parent->PostMessage(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    if (id == IDOK)
        return TRUE;
    return Dialog::OnCommand(wParam, lParam);
}

// The page's images belong to its buttons' widgets and go with them.
void OBJ_PROPERTY_BASE::OnDestroy()
{
    Default();
}

LRESULT OBJ_PROPERTY_BASE::OnSpinnersToValues(WPARAM, LPARAM)
{
    return SyncSpinners(1) ? 1 : 0;
}

LRESULT OBJ_PROPERTY_BASE::OnPreferencesChanged(WPARAM wParam, LPARAM lParam)
{
    for (int slot = SPINNER_SLOT; slot < SPINNER_SLOT + SPINNER_COUNT; ++slot)
        if (values[static_cast<size_t>(slot)])
            if (Window *control = GetDlgItem(IDC_SPINNER_FIRST + slot - SPINNER_SLOT))
                control->SendMessage(WMU_PREFERENCES_CHANGED, wParam, lParam);
    return 1;
}

LRESULT OBJ_PROPERTY_BASE::OnColorChosen(WPARAM, LPARAM)
{
    SetModified();
    return 1;
}

// Goes through the virtual method, so a derived page answers by overriding it, without a message
// map entry of its own.
LRESULT OBJ_PROPERTY_BASE::OnEnableControlMessage(WPARAM wParam, LPARAM lParam)
{
    return OnEnableControl(wParam, lParam);
}

LRESULT OBJ_PROPERTY_BASE::OnEnableControl(WPARAM, LPARAM)
{
    return 1;
}

LRESULT OBJ_PROPERTY_BASE::OnHelpHitTest(WPARAM, LPARAM)
{
    // Template 200 gives 0x20000 + 200 = 0x200C8.
    return HELP_HIT_BASE + GetTemplateId();
}

void OBJ_PROPERTY_BASE::OnToolTipNeeded(UINT id, NMHDR *header, LRESULT *result)
{
    *result = GetToolTipText(id, header, result);
}

// The control named by the request (by handle, or by id) gives the string
// its context help id names in its low word.
BOOL OBJ_PROPERTY_BASE::GetToolTipText(UINT, NMHDR *header, LRESULT *)
{
    auto *request = reinterpret_cast<TOOLTIPTEXT *>(header);
    if (!request)
        return FALSE;
    Window *control = (request->uFlags & TTF_IDISHWND)
                          ? Window::FromHandle(reinterpret_cast<HWND>(request->hdr.idFrom))
                          : GetDlgItem(static_cast<int>(request->hdr.idFrom));
    // A handle may name a window outside the page, which gets no text from here.
    if (control && !IsChild(control))
        control = nullptr;
    const DWORD helpId = control ? control->GetWindowContextHelpId() : 0;
    if (!helpId)
        return FALSE;
    // The request takes only a pointer, so the text is kept in a member that outlives this call;
    // the next lookup overwrites it.
    toolTipText = LoadResourceString(LOWORD(helpId));
    if (toolTipText.empty())
        return FALSE;
    request->lpszText = toolTipText.data();
    return TRUE;
}
