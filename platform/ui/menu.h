// Menus: a tree of items (command id, text, flags, popups) loaded from the
// resources or built by calls, shown as a frame's menu bar or as a popup.
// A Menu object wraps a menu handle; it destroys the menu with it unless
// the menu was detached or handed to a parent menu as a popup.
#pragma once
#include "ui_types.h"
#include "window_styles.h"
#include <functional>
#include <string>

class Window;
struct MenuData;

class Menu {
public:
    Menu() = default;
    ~Menu();
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT id); // FALSE when the resources have no such menu
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    HMENU GetSafeHmenu() const;
    operator HMENU() const { return GetSafeHmenu(); }
    // The menu's own wrapper object (valid as long as the menu lives).
    static Menu *FromHandle(HMENU menu);

    int GetMenuItemCount() const; // -1 without a menu
    // The item's command; 0 for a separator, 0xFFFFFFFF for a popup.
    UINT GetMenuItemID(int position) const;
    // MF_ flags of an item (by command or by position), 0xFFFFFFFF when there is none.
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, char *buffer, int bufferMax, UINT flags) const;
    int GetMenuString(UINT item, std::string &text, UINT flags) const;
    Menu *GetSubMenu(int position) const;

    // newItem is the command id, or the popup's handle with MF_POPUP (the
    // menu then owns the popup).
    BOOL AppendMenu(UINT flags, UINT_PTR newItem = 0, const char *text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR newItem = 0, const char *text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR newItem = 0, const char *text = nullptr);
    BOOL DeleteMenu(UINT position, UINT flags); // destroys a popup item's menu
    // The layer's own: a tip the item shows when the mouse rests on it.
    BOOL SetMenuItemTip(UINT position, UINT flags, const char *tip);
    BOOL RemoveMenu(UINT position, UINT flags); // leaves a popup item's menu alive
    UINT EnableMenuItem(UINT item, UINT enable); // the previous state, 0xFFFFFFFF when there is none
    UINT CheckMenuItem(UINT item, UINT check);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);

    // Shows the popup at a screen point; its owner gets WM_INITMENUPOPUP for
    // each popup that opens and WM_COMMAND for the chosen item, unless
    // TPM_RETURNCMD asks for the command as the result. 0 when nothing was chosen.
    BOOL TrackPopupMenu(UINT flags, int x, int y, Window *owner, const RECT *excludeRect = nullptr);

private:
    friend struct MenuData;
    MenuData *data = nullptr;
    bool owned = false;
};

// Tests choose a tracked popup's command without showing it: the script
// gets the popup and answers a command, or 0 to choose nothing.
using PopupMenuScript = std::function<UINT(Menu *popup, POINT screenPoint)>;
void SetPopupMenuScript(PopupMenuScript script);

HMENU LoadMenu(HINSTANCE instance, UINT id);
BOOL DestroyMenu(HMENU menu);
