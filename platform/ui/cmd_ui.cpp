/*
 * Carries an update handler's answer to a menu item, when there is a menu, and in StateCmdUI also
 * into fields a caller can read afterwards. DoUpdate sends the object itself through the target's
 * OnCmdMsg, so that the handler can call Enable, SetCheck and the like on it. If Enable was not
 * called, the item may then be enabled or grayed by whether the command has a handler.
 */
#include "cmd_ui.h"
#include "menu.h"

void CmdUI::Enable(BOOL on)
{
    enableChanged = TRUE;
    if (menu)
        menu->EnableMenuItem(index, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CmdUI::SetCheck(int check)
{
    if (menu)
        menu->CheckMenuItem(index, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CmdUI::SetRadio(BOOL on)
{
    if (menu) {
        if (on)
            menu->CheckMenuRadioItem(index, index, index, MF_BYPOSITION);
        else
            menu->CheckMenuItem(index, MF_BYPOSITION | MF_UNCHECKED);
    }
}

void CmdUI::SetText(const char *text)
{
    if (!menu)
        return;
    const UINT state = menu->GetMenuState(index, MF_BYPOSITION);
    if (state == 0xFFFFFFFF || (state & (MF_POPUP | MF_SEPARATOR)))
        return;
    // ModifyMenu replaces the item's flags, so its grayed, disabled and checked bits are passed
    // along again.
    menu->ModifyMenu(index, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id, text);
}

BOOL CmdUI::DoUpdate(CmdTarget *target, BOOL disableIfNoHandler)
{
    if (id == 0 || !target)
        return TRUE;
    enableChanged = FALSE;
    continueRouting = FALSE;
    const BOOL handled = target->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that only called SetCheck gets here too, because Enable alone sets enableChanged.
    if (disableIfNoHandler && !enableChanged) {
        CmdHandlerInfo info;
        Enable(target->OnCmdMsg(id, CN_COMMAND, this, &info));
    }
    return handled;
}

void StateCmdUI::Enable(BOOL on)
{
    CmdUI::Enable(on);
    enabled = on;
}

void StateCmdUI::SetCheck(int check)
{
    CmdUI::SetCheck(check);
    checked = check;
}

void StateCmdUI::SetRadio(BOOL on)
{
    CmdUI::SetRadio(on);
    radio = on;
    checked = on ? 1 : 0;
}

void StateCmdUI::SetText(const char *newText)
{
    CmdUI::SetText(newText);
    hasText = true;
    text = newText ? newText : "";
}
