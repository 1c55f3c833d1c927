// The items behind a menu handle. Layer only.
#pragma once
#include "menu.h"
#include <string>
#include <vector>

struct MenuItemData {
    UINT flags = 0; // MF_ flags: MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MFT_RADIOCHECK, ...
    UINT id = 0;
    std::string text;
    std::string tip; // shown when the mouse rests on the item (the layer's own)
    MenuData *popup = nullptr; // owned
};

struct MenuData {
    MenuData();
    ~MenuData();
    std::vector<MenuItemData> items;
    bool popupKind = false;
    Menu *owner = nullptr; // the Menu object that destroys this menu, if any
    Menu wrapper; // what Menu::FromHandle hands out; does not own

    // The Menu object that destroyed it no longer does (the menu went to a parent or away).
    void ReleaseOwner();
};

inline MenuData *MenuOf(HMENU menu) { return reinterpret_cast<MenuData *>(menu); }
inline HMENU HandleOf(MenuData *data) { return reinterpret_cast<HMENU>(data); }
// Whether a handle names a live menu.
bool IsMenuHandle(HMENU menu);
