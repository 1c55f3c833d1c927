// The object an update handler receives: it enables, checks or relabels
// the menu item, toolbar button or status-bar pane of one command. Menus
// are updated when a popup opens, toolbars and the status bar on idle.
#pragma once
#include "cmd_target.h"
#include <string>

class Menu;
class Window;

class CmdUI {
public:
    virtual ~CmdUI() = default;

    UINT id = 0;
    UINT index = 0; // the item's position in its menu, or the button's on its bar
    UINT indexMax = 0; // the menu's item count (a handler that inserts items raises it)
    Menu *menu = nullptr; // the menu being updated, or null
    Menu *subMenu = nullptr; // the popup of the item, when it has one
    Window *other = nullptr; // the bar being updated, or null
    BOOL enableChanged = FALSE;
    BOOL continueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char *text);
    // Lets the command's update go on to the next target of the route.
    void ContinueRouting() { continueRouting = TRUE; }

    // Routes the update through target. With disableIfNoHandler, a command
    // without an update handler is enabled exactly when some target has a
    // handler for the command itself. TRUE when an update handler ran.
    BOOL DoUpdate(CmdTarget *target, BOOL disableIfNoHandler);
};

// Records what the update handlers said, for code that asks rather than shows.
class StateCmdUI : public CmdUI {
public:
    BOOL enabled = TRUE;
    int checked = 0;
    BOOL radio = FALSE;
    bool hasText = false;
    std::string text;

    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    void SetText(const char *newText) override;
};
