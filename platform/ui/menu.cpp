/*
 * Keeps menus as trees of items in memory and offers the Win32-style calls to build, load, query,
 * change and destroy them. A handle stands for a node of the tree, and a registry of live nodes
 * tells whether a handle may still be used. A node deletes the popups below it; a root belongs to
 * the Menu object that created, loaded or attached it, until it is detached or becomes another
 * menu's popup. Lookups by position or command go through one search, which the editing and state
 * calls share. Menu resources are read recursively into the same nodes.
 */
#include "menu_data.h"
#include "resource_reader.h"
#include "resources.h"
#include <cstring>
#include <unordered_set>

namespace {

// Filled by the MenuData constructor and emptied by its destructor. Being a local static, it
// exists as soon as the first menu is made, even during static initialisation.
std::unordered_set<const MenuData *> &LiveMenus()
{
    static std::unordered_set<const MenuData *> live;
    return live;
}

// The item an MF_BYCOMMAND or MF_BYPOSITION reference names; by command the
// popups are searched too.
MenuItemData *FindItem(MenuData *menu, UINT item, UINT flags, MenuData **owner = nullptr, size_t *index = nullptr)
{
    if (!menu)
        return nullptr;
    // A position counts only in the given menu; popups are not entered.
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        if (index)
            *index = item;
        return &menu->items[item];
    }
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItemData &entry = menu->items[i];
        // Popups and separators never match by command, so id 0 does not hit a separator. The
        // search is depth first: an item inside an earlier popup wins over a later one with the
        // same id beside that popup.
        if (!(entry.flags & MF_POPUP) && !(entry.flags & MF_SEPARATOR) && entry.id == item) {
            if (owner)
                *owner = menu;
            if (index)
                *index = i;
            return &entry;
        }
        if (entry.popup)
            if (MenuItemData *found = FindItem(entry.popup, item, flags, owner, index))
                return found;
    }
    return nullptr;
}

// Builds an item from AppendMenu-style arguments; false for a popup handle that is no menu.
bool MakeItem(MenuItemData &entry, UINT flags, UINT_PTR newItem, const char *text)
{
    // These bits say how to find or edit an item; they are dropped so that they don't end up in
    // its stored state.
    entry.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    entry.text = (text && !(flags & MF_SEPARATOR)) ? text : "";
    entry.popup = nullptr;
    entry.id = 0;
    if (flags & MF_POPUP) {
        auto *popup = MenuOf(reinterpret_cast<HMENU>(newItem));
        // The handle is checked before the popup is touched.
        if (!IsMenuHandle(reinterpret_cast<HMENU>(newItem)))
            return false;
        entry.popup = popup;
        popup->popupKind = true;
        popup->ReleaseOwner(); // the parent menu owns its popups
    } else if (!(flags & MF_SEPARATOR)) {
        entry.id = static_cast<UINT>(newItem);
    }
    return true;
}

// Reads a count, then that many items, going into each popup right after its own entry. With 20
// bytes left, at most 3 items are accepted (20 / 6).
bool ReadItems(ResourceReader &in, MenuData *menu, int depth)
{
    const uint16_t count = in.U16();
    // Each item takes at least six bytes; nesting is limited too.
    if (!in.ok || depth > 32 || count > in.Remaining() / 6)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        MenuItemData entry;
        entry.flags = in.U16();
        entry.id = in.U16();
        entry.text = in.Text();
        if (entry.flags & MF_POPUP) {
            entry.id = 0;
            entry.popup = new MenuData;
            entry.popup->popupKind = true;
            // Stored before its items are read, so that on a failure further down the popup
            // already hangs in the tree and goes when the caller deletes the root.
            menu->items.push_back(entry);
            if (!ReadItems(in, entry.popup, depth + 1))
                return false;
        } else {
            menu->items.push_back(entry);
        }
    }
    return in.ok;
}

} // namespace

MenuData::MenuData()
{
    // The built-in wrapper refers to this node without owning it; FromHandle and GetSubMenu hand
    // it out.
    wrapper.data = this;
    wrapper.owned = false;
    LiveMenus().insert(this);
}

MenuData::~MenuData()
{
    LiveMenus().erase(this);
    // The wrapper is destroyed after this body; without data its destructor does nothing.
    wrapper.data = nullptr;
    for (auto &entry : items)
        delete entry.popup;
}

// The former owner keeps its pointer and can go on using the menu, but no longer deletes it.
void MenuData::ReleaseOwner()
{
    if (owner) {
        owner->owned = false;
        owner = nullptr;
    }
}

bool IsMenuHandle(HMENU menu)
{
    return menu && LiveMenus().count(MenuOf(menu)) > 0;
}

// A menu that is not owned may have been deleted with its parent, so the registry is asked before
// its data is read.
Menu::~Menu()
{
    if (owned)
        DestroyMenu();
    else if (data && IsMenuHandle(HandleOf(data)) && data->owner == this)
        data->owner = nullptr;
}

BOOL Menu::CreateMenu()
{
    if (data)
        return FALSE;
    data = new MenuData;
    data->owner = this;
    owned = true;
    return TRUE;
}

BOOL Menu::CreatePopupMenu()
{
    if (!CreateMenu())
        return FALSE;
    data->popupKind = true;
    return TRUE;
}

BOOL Menu::LoadMenu(UINT id)
{
    if (data)
        return FALSE;
    HMENU loaded = ::LoadMenu(GetResourceHandle(), id);
    if (!loaded)
        return FALSE;
    data = MenuOf(loaded);
    data->owner = this;
    owned = true;
    return TRUE;
}

BOOL Menu::DestroyMenu()
{
    if (!data)
        return FALSE;
    MenuData *menu = data;
    // Cleared before the delete: when called on the built-in wrapper, this object is part of the
    // node being deleted.
    data = nullptr;
    owned = false;
    if (IsMenuHandle(HandleOf(menu))) {
        // Another Menu owns it, as when destroyed through the wrapper; that one must not delete it
        // again.
        if (menu->owner != this)
            menu->ReleaseOwner();
        delete menu;
    }
    return TRUE;
}

BOOL Menu::Attach(HMENU menu)
{
    if (data || !IsMenuHandle(menu))
        return FALSE;
    data = MenuOf(menu);
    data->owner = this;
    owned = true;
    return TRUE;
}

// The menu lives on without an owner; the caller has to destroy the handle or attach it again.
HMENU Menu::Detach()
{
    HMENU handle = data ? HandleOf(data) : nullptr;
    if (data && data->owner == this)
        data->owner = nullptr;
    data = nullptr;
    owned = false;
    return handle;
}

HMENU Menu::GetSafeHmenu() const
{
    return data ? HandleOf(data) : nullptr;
}

// The pointer is valid only as long as the menu lives and is not the caller's to delete.
Menu *Menu::FromHandle(HMENU menu)
{
    return IsMenuHandle(menu) ? &MenuOf(menu)->wrapper : nullptr;
}

int Menu::GetMenuItemCount() const
{
    return data ? static_cast<int>(data->items.size()) : -1;
}

UINT Menu::GetMenuItemID(int position) const
{
    if (!data || position < 0 || static_cast<size_t>(position) >= data->items.size())
        return 0xFFFFFFFF;
    const MenuItemData &entry = data->items[static_cast<size_t>(position)];
    // A popup gives the same value as a bad position. A separator added through AppendMenu gives
    // 0, by which MdiFrame::UpdateWindowList knows it.
    return (entry.flags & MF_POPUP) ? 0xFFFFFFFF : entry.id;
}

UINT Menu::GetMenuState(UINT item, UINT flags) const
{
    const MenuItemData *entry = FindItem(data, item, flags);
    if (!entry)
        return 0xFFFFFFFF;
    // For a popup the item count sits above the low byte: flags 0x10 with 5 items give 0x510.
    if (entry->popup)
        return (entry->flags & 0xFF) | (static_cast<UINT>(entry->popup->items.size()) << 8);
    return entry->flags;
}

int Menu::GetMenuString(UINT item, char *buffer, int bufferMax, UINT flags) const
{
    std::string text;
    const int length = GetMenuString(item, text, flags);
    // Without a buffer the full length is returned; otherwise the length copied. "Open" with
    // bufferMax 3 gives "Op" and 2.
    if (!buffer || bufferMax <= 0)
        return length;
    const size_t copied = std::min(text.size(), static_cast<size_t>(bufferMax - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

int Menu::GetMenuString(UINT item, std::string &text, UINT flags) const
{
    const MenuItemData *entry = FindItem(data, item, flags);
    text = entry ? entry->text : "";
    return static_cast<int>(text.size());
}

Menu *Menu::GetSubMenu(int position) const
{
    if (!data || position < 0 || static_cast<size_t>(position) >= data->items.size())
        return nullptr;
    MenuData *popup = data->items[static_cast<size_t>(position)].popup;
    return popup ? &popup->wrapper : nullptr;
}

BOOL Menu::AppendMenu(UINT flags, UINT_PTR newItem, const char *text)
{
    return data ? InsertMenu(static_cast<UINT>(data->items.size()), flags | MF_BYPOSITION, newItem, text) : FALSE;
}

BOOL Menu::InsertMenu(UINT position, UINT flags, UINT_PTR newItem, const char *text)
{
    if (!data)
        return FALSE;
    MenuItemData entry;
    if (!MakeItem(entry, flags, newItem, text))
        return FALSE;
    MenuData *owner = data;
    size_t index = data->items.size();
    if (flags & MF_BYPOSITION) {
        // A position past the end appends.
        index = std::min<size_t>(position, data->items.size());
    } else if (position != 0xFFFFFFFF && !FindItem(data, position, MF_BYCOMMAND, &owner, &index)) {
        return FALSE;
    }
    owner->items.insert(owner->items.begin() + static_cast<long>(index), entry);
    return TRUE;
}

BOOL Menu::ModifyMenu(UINT position, UINT flags, UINT_PTR newItem, const char *text)
{
    MenuItemData *entry = FindItem(data, position, flags);
    if (!entry)
        return FALSE;
    MenuItemData replacement;
    if (!MakeItem(replacement, flags, newItem, text))
        return FALSE;
    // The old popup is deleted unless the same one was passed in again.
    if (entry->popup && entry->popup != replacement.popup)
        delete entry->popup;
    *entry = replacement;
    return TRUE;
}

BOOL Menu::SetMenuItemTip(UINT position, UINT flags, const char *tip)
{
    MenuItemData *entry = FindItem(data, position, flags);
    if (!entry)
        return FALSE;
    entry->tip = tip ? tip : "";
    return TRUE;
}

BOOL Menu::DeleteMenu(UINT position, UINT flags)
{
    MenuData *owner = nullptr;
    size_t index = 0;
    MenuItemData *entry = FindItem(data, position, flags, &owner, &index);
    if (!entry)
        return FALSE;
    // Deletes the popup with its whole subtree; RemoveMenu leaves it alive.
    delete entry->popup;
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    return TRUE;
}

// Takes the item out but keeps its popup, which then has neither parent nor owner and must be
// destroyed or inserted elsewhere.
BOOL Menu::RemoveMenu(UINT position, UINT flags)
{
    MenuData *owner = nullptr;
    size_t index = 0;
    if (!FindItem(data, position, flags, &owner, &index))
        return FALSE;
    owner->items.erase(owner->items.begin() + static_cast<long>(index));
    return TRUE;
}

// The second argument carries both the lookup mode and the new state. A result of 0 means the item
// was enabled before; 0xFFFFFFFF means there is no such item.
UINT Menu::EnableMenuItem(UINT item, UINT enable)
{
    MenuItemData *entry = FindItem(data, item, enable);
    if (!entry)
        return 0xFFFFFFFF;
    const UINT previous = entry->flags & (MF_GRAYED | MF_DISABLED);
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT Menu::CheckMenuItem(UINT item, UINT check)
{
    MenuItemData *entry = FindItem(data, item, check);
    if (!entry)
        return 0xFFFFFFFF;
    const UINT previous = entry->flags & MF_CHECKED;
    // The radio mark goes too, so a former radio item becomes a plainly checked one.
    entry->flags = (entry->flags & ~(MF_CHECKED | MFT_RADIOCHECK)) | (check & MF_CHECKED);
    return previous;
}

// Clears the range and marks one item in it. With first 10, last 12 and item 11, 10 and 12 lose
// their marks and 11 gets the radio mark. If the item is not met in the range, the marks are still
// cleared and the result is FALSE.
BOOL Menu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
{
    if (!data)
        return FALSE;
    bool found = false;
    if (flags & MF_BYPOSITION) {
        for (UINT i = first; i <= last && i < data->items.size(); ++i) {
            MenuItemData &entry = data->items[i];
            entry.flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
            if (i == item) {
                entry.flags |= MF_CHECKED | MFT_RADIOCHECK;
                found = true;
            }
        }
    } else {
        for (UINT id = first; id <= last; ++id)
            if (MenuItemData *entry = FindItem(data, id, MF_BYCOMMAND)) {
                entry->flags &= ~(MF_CHECKED | MFT_RADIOCHECK);
                if (id == item) {
                    entry->flags |= MF_CHECKED | MFT_RADIOCHECK;
                    found = true;
                }
            }
    }
    return found;
}

// A missing resource and a malformed one both give null. The new menu has no owner until a Menu
// takes it.
HMENU LoadMenu(HINSTANCE, UINT id)
{
    const auto bytes = FindResourceData(RT_MENU, id);
    if (bytes.empty())
        return nullptr;
    auto *menu = new MenuData;
    ResourceReader in(bytes);
    if (!ReadItems(in, menu, 0)) {
        delete menu;
        return nullptr;
    }
    return HandleOf(menu);
}

BOOL DestroyMenu(HMENU menu)
{
    if (!IsMenuHandle(menu))
        return FALSE;
    MenuData *data = MenuOf(menu);
    // Keeps the owning Menu from deleting the node a second time.
    data->ReleaseOwner();
    delete data;
    return TRUE;
}
