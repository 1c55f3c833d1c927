/*
 * Runs a toolbar that can be customized, keeping in fullButtons a record of all its buttons,
 * including ones the bar does not show. Setup depends on order: GetButtonCount notes how many
 * buttons the bar starts with, AppendButtons adds more, and InitButtons records the whole bar and
 * then removes the appended ones from view. Appended commands are afterwards shown through a
 * drop-down entry, whose command and image are swapped by ApplySavedLayout or
 * ReplaceDropDownCommand.
 */
#include "custom_toolbar.h"
#include "settings/app_settings.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/resources.h"
#include <algorithm>

namespace {

constexpr UINT IDS_BAR_VALUE_PREFIX = 339;
constexpr UINT STANDARD_BAR_ID = 59392;
constexpr UINT SEPARATOR_ID = 0xFFFF;
constexpr int MIN_WIDTH = 34, MIN_HEIGHT = 26;

const std::string &ToolBarStateKey()
{
    // Gives the returned reference something lasting to refer to when there are no settings.
    static const std::string none;
    APP_SETTINGS *settings = APP_SETTINGS::Current();
    return settings ? settings->toolBarStateKey : none;
}

} // namespace

CUSTOM_TOOLBAR *CUSTOM_TOOLBAR::lastToolbar = nullptr;
RECT CUSTOM_TOOLBAR::hotRect{};


CUSTOM_TOOLBAR::~CUSTOM_TOOLBAR()
{
    // The static pointer must not outlive the bar it points to.
    if (lastToolbar == this)
        lastToolbar = nullptr;
}

void CUSTOM_TOOLBAR::OnCustomize()
{
    if (!CanCustomize() || GetDlgCtrlID() == static_cast<int>(STANDARD_BAR_ID))
        return;
    Customize();
    if (FrameWnd *frame = GetDockingFrame())
        frame->RecalcLayout();
}

// The standard bar is number 0 and the others count from FIRST_BAR_NUMBER_ID. The number ends the
// registry value name, so changing a control ID detaches a bar from its saved layout.
int CUSTOM_TOOLBAR::BarNumber() const
{
    const int id = GetDlgCtrlID();
    return id == static_cast<int>(STANDARD_BAR_ID) ? 0 : id - static_cast<int>(FIRST_BAR_NUMBER_ID);
}

std::string CUSTOM_TOOLBAR::ValueName() const
{
    return valueNamePrefix + std::to_string(BarNumber());
}

// Must run before AppendButtons: InitButtons cuts the bar back to this count, and ApplySavedLayout
// uses it as the border between original and appended buttons.
void CUSTOM_TOOLBAR::GetButtonCount()
{
    resourceButtonCount = ToolBar::GetButtonCount();
}

void CUSTOM_TOOLBAR::InitButtons()
{
    valueNamePrefix = LoadResourceString(IDS_BAR_VALUE_PREFIX);
    if (GetDlgCtrlID() != static_cast<int>(STANDARD_BAR_ID))
        SetControlStyle(GetControlStyle() | TBSTYLE_ALTDRAG);
    const int count = ToolBar::GetButtonCount();
    fullButtons.resize(static_cast<size_t>(count));
    // Button data is copied here as well, so SetButtonData has to come earlier for
    // ApplySavedLayout to recognize the drop-down entry in the record.
    for (int i = 0; i < count; ++i)
        GetButton(i, &fullButtons[static_cast<size_t>(i)]);
    buttonsRecorded = 1;
    // Deleting from the end keeps the remaining indexes valid.
    for (int i = count - 1; i >= resourceButtonCount; --i)
        DeleteButton(i);
    if (FrameWnd *frame = GetDockingFrame())
        frame->RecalcLayout();
}

BOOL CUSTOM_TOOLBAR::ReadSavedLayout()
{
    APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (!settings || !settings->registryKey.OpenUserKey(ToolBarStateKey()))
        return FALSE;
    REGISTRY_KEY &key = settings->registryKey;
    BOOL read = FALSE;
    DWORD type = 0, size = 0;
    const std::string name = ValueName();
    // The size is checked before it is used for the buffer: at least one entry of 4 bytes, at most
    // 4096 entries.
    if (key.QueryValue(name, type, size) && type == REG_BINARY && size >= 4 && size <= 4 * 4096) {
        std::vector<uint8_t> bytes(size);
        if (key.ReadBinary(name, bytes.data(), size)) {
            savedLayout.clear();
            for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
                TBBUTTON button;
                // The command is the low 16 bits, low byte first: 0x34, 0x12 gives 0x1234. The
                // entry's other two bytes are ignored.
                button.idCommand = bytes[offset] | bytes[offset + 1] << 8;
                savedLayout.push_back(button);
            }
            savedLayoutRead = 1;
            read = TRUE;
        }
    }
    key.Close();
    return read;
}

void CUSTOM_TOOLBAR::ApplySavedLayout()
{
    // Leaving before the buttons are deleted keeps the present bar when no layout can be read.
    if (!ReadSavedLayout())
        return;
    while (ToolBar::GetButtonCount() > 0)
        DeleteButton(0);
    // The entry that shows a command of the appended buttons: the drop-down entry.
    const auto dropDown = std::find_if(fullButtons.begin(), fullButtons.begin() + resourceButtonCount,
                                       [](const TBBUTTON &b) { return b.dwData != 0; });
    for (const TBBUTTON &saved : savedLayout) {
        const UINT command = static_cast<UINT>(saved.idCommand);
        // Separators are matched by style, so the first recorded one serves for each saved
        // separator.
        const auto found = std::find_if(fullButtons.begin(), fullButtons.end(), [command](const TBBUTTON &b) {
            return command == SEPARATOR_ID ? (b.fsStyle & TBSTYLE_SEP) != 0 : static_cast<UINT>(b.idCommand) == command;
        });
        // A saved command that the record no longer has is dropped.
        if (found == fullButtons.end())
            continue;
        if (found - fullButtons.begin() < resourceButtonCount) {
            InsertButton(ToolBar::GetButtonCount(), &*found);
        } else if (dropDown != fullButtons.begin() + resourceButtonCount) {
            // An appended command borrows the drop-down entry's style and data and brings only its
            // own command and image. Without a drop-down entry it is left out.
            TBBUTTON shown = *dropDown;
            shown.idCommand = found->idCommand;
            shown.iBitmap = found->iBitmap;
            InsertButton(ToolBar::GetButtonCount(), &shown);
        }
    }
}

void CUSTOM_TOOLBAR::SaveRestoreState(BOOL save)
{
    const std::string &key = ToolBarStateKey();
    if (key.empty())
        return;
    if (save)
        SaveState(HKEY_CURRENT_USER, key.c_str(), ValueName().c_str());
    else
        RestoreState(HKEY_CURRENT_USER, key.c_str(), ValueName().c_str());
}

// FIXME: an embedded document's bar may not be customized either, once
// documents can be embedded.
BOOL CUSTOM_TOOLBAR::CanCustomize()
{
    if (IsFloating() || GetDlgCtrlID() == static_cast<int>(STANDARD_BAR_ID))
        return FALSE;
    const DWORD side = GetDockedSide();
    return side != CBRS_ALIGN_LEFT && side != CBRS_ALIGN_RIGHT;
}

void CUSTOM_TOOLBAR::PickButton(UINT) {}

SIZE CUSTOM_TOOLBAR::CalcDynamicLayout(int length, DWORD mode)
{
    SIZE size = ToolBar::CalcDynamicLayout(length, mode);
    size.cx = std::max<LONG>(size.cx, MIN_WIDTH);
    size.cy = std::max<LONG>(size.cy, MIN_HEIGHT);
    return size;
}

void CUSTOM_TOOLBAR::SetDropDown(UINT command)
{
    TBBUTTONINFO info;
    // Only the style is read and written back, so the button's other properties stay as they are.
    info.dwMask = TBIF_STYLE;
    if (GetButtonInfo(command, &info) < 0)
        return;
    info.fsStyle |= TBSTYLE_DROPDOWN;
    SetButtonInfo(command, &info);
}

void CUSTOM_TOOLBAR::SetButtonData(UINT command, DWORD_PTR data)
{
    const int index = CommandToIndex(command);
    if (index < 0)
        return;
    TBBUTTON button;
    GetButton(index, &button);
    button.dwData = data;
    // The button is replaced at its own index, so the order of the bar does not change. The record
    // in fullButtons is not updated.
    DeleteButton(index);
    InsertButton(index, &button);
}

void CUSTOM_TOOLBAR::AppendButtons(const std::vector<TBBUTTON> &others)
{
    const int imageCount = GetImageCount();
    std::vector<TBBUTTON> moved = others;
    // Images are renumbered to follow the bar's own: with 20 images present, image 3 becomes 23. A
    // separator's iBitmap is a width, not an image, and stays.
    for (TBBUTTON &button : moved)
        if (!(button.fsStyle & TBSTYLE_SEP))
            button.iBitmap += imageCount;
    fullButtons.insert(fullButtons.end(), moved.begin(), moved.end());
    AddButtons(static_cast<int>(moved.size()), moved.data());
}

// Gives a position in the record, not on the bar, so it also finds commands that are not shown.
int CUSTOM_TOOLBAR::IndexOfCommand(UINT command) const
{
    for (size_t i = 0; i < fullButtons.size(); ++i)
        if (static_cast<UINT>(fullButtons[i].idCommand) == command)
            return static_cast<int>(i);
    return -1;
}

int CUSTOM_TOOLBAR::CommandWithData(DWORD_PTR data) const
{
    for (const TBBUTTON &button : fullButtons)
        if (button.dwData == data)
            return button.idCommand;
    return -1;
}

void CUSTOM_TOOLBAR::ReplaceDropDownCommand(UINT picked, UINT shown)
{
    // The picked command is looked up in the record because it need not be on the bar, while the
    // shown one must be. The entry keeps its style and data, so it remains the drop-down.
    const int from = IndexOfCommand(picked);
    const int index = CommandToIndex(shown);
    if (from < 0 || index < 0)
        return;
    TBBUTTON button;
    GetButton(index, &button);
    button.idCommand = static_cast<int>(picked);
    button.iBitmap = fullButtons[static_cast<size_t>(from)].iBitmap;
    DeleteButton(index);
    InsertButton(index, &button);
}

void CUSTOM_TOOLBAR::RememberVisibility()
{
    rememberedVisible = (GetStyle() & WS_VISIBLE) ? 1 : 0;
}
