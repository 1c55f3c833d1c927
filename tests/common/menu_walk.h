// Walking a program's menus and toolbars as its main frame routes them:
// every command item is asked for its enabling and for a target that
// carries it out. Header only, for the test programs of the three programs.
#pragma once
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/menu.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/window.h"
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kvtest {

// Every command item of the menu and its popups (no separators, no system
// commands).
inline void CollectMenuCommands(Menu *menu, std::set<UINT> &ids)
{
    if (!menu)
        return;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (Menu *popup = menu->GetSubMenu(i)) {
            CollectMenuCommands(popup, ids);
            continue;
        }
        const UINT id = menu->GetMenuItemID(i);
        if (id != 0 && id < 0xF000)
            ids.insert(id);
    }
}

// The buttons of a toolbar resource, read through a hidden bar of the frame.
inline void CollectToolbarCommands(Window *frame, UINT resourceId, std::set<UINT> &ids)
{
    ToolBar bar;
    if (!bar.Create(frame, WS_CHILD | CBRS_TOP, AFX_IDW_TOOLBAR + 40) || !bar.LoadToolBar(resourceId)) {
        ids.insert(0xFFFF0000u | resourceId); // reported as a bar that does not load
        return;
    }
    for (int i = 0; i < bar.GetButtonCount(); ++i)
        if (const UINT id = bar.GetItemID(i); id != 0)
            ids.insert(id);
    bar.DestroyWindow();
}

struct COMMAND_STATE {
    bool handled = false; // a target of the frame's routing has a handler
    bool enabled = false; // as the menu or the button would show it
};

// The command as the frame routes it: an item with an update handler shows
// what that handler set; one without is enabled when a target handles it.
inline COMMAND_STATE AskCommand(Window *frame, UINT id)
{
    StateCmdUI update;
    update.id = id;
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &update, nullptr);
    CmdHandlerInfo info;
    COMMAND_STATE state;
    state.handled = frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
    state.enabled = update.enableChanged ? update.enabled : state.handled;
    return state;
}

// The items of ids that no target handles (whether shown enabled or not);
// ids the caller lists as left without behaviour (with the reason) are not
// asked.
inline std::vector<UINT> Unhandled(Window *frame, const std::set<UINT> &ids,
                                   const std::map<UINT, std::string> &leftAlone)
{
    std::vector<UINT> silent;
    for (UINT id : ids)
        if (!leftAlone.count(id) && (id > 0xFFFF || !AskCommand(frame, id).handled))
            silent.push_back(id);
    return silent;
}

} // namespace kvtest
