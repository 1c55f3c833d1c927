// Owner drawing: the records an owner-drawn control hands its owner with
// WM_DRAWITEM, WM_MEASUREITEM and WM_COMPAREITEM, with the
// documented values. The owner draws the item on hDC inside rcItem, in the
// control's client coordinates.
#pragma once
#include "ui_types.h"

// CtlType: the kind of control asking.
constexpr UINT ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5,
               ODT_HEADER = 100, ODT_TAB = 101, ODT_LISTVIEW = 102;
// itemAction: what to draw.
constexpr UINT ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4;
// itemState: the item's state after the action.
constexpr UINT ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
               ODS_DEFAULT = 0x20, ODS_HOTLIGHT = 0x40, ODS_INACTIVE = 0x80, ODS_NOACCEL = 0x100,
               ODS_NOFOCUSRECT = 0x200, ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0; // the item's index; (UINT)-1 for an empty list or combo box
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    DWORD_PTR itemData = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0; // (UINT)-1: the selection field of a combo box
    UINT itemWidth = 0;
    UINT itemHeight = 0; // preset to the control's font height; the owner may change it
    DWORD_PTR itemData = 0;
};

// The owner answers -1 when item 1 sorts before item 2, 0 when they are
// equal, 1 when it sorts after. Item 2 is the one being inserted.
struct COMPAREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    HWND hwndItem = nullptr;
    UINT itemID1 = 0;
    DWORD_PTR itemData1 = 0;
    UINT itemID2 = 0;
    DWORD_PTR itemData2 = 0;
    DWORD dwLocaleId = 0;
};

// The default handling of the three messages in the owner: the control they
// came from gets them through OnChildNotify (its DrawItem, MeasureItem, ...).
// FALSE when there is no such control.
BOOL ReflectOwnerDraw(Window *owner, UINT message, LPARAM lParam, LRESULT *result);
