// The records of list views, tree views and header controls, with the
// documented fields: what the LVM_, TVM_ and HDM_ messages take and what
// their notifications carry. Texts are Windows-1252 bytes.
#pragma once
#include "control_messages.h"
#include "ui_types.h"

// The text of an item the parent supplies on request (LVN_GETDISPINFO, TVN_GETDISPINFO).
inline char *const LPSTR_TEXTCALLBACK = reinterpret_cast<char *>(static_cast<intptr_t>(-1));

// --- List views

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char *pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    char *pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    int iOrder = 0;
};

struct LVFINDINFO {
    UINT flags = 0;
    const char *psz = nullptr;
    LPARAM lParam = 0;
    POINT pt;
    UINT vkDirection = 0;
};

struct LVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

// LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM, LVN_BEGINDRAG, LVN_COLUMNCLICK.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};

// NM_CLICK, NM_DBLCLK, NM_RCLICK of a list view.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};

// LVN_GETDISPINFO, LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// LVM_SORTITEMS: the item data of two items and the caller's value; negative
// when the first goes before the second.
using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// --- Tree views

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    char *pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr; // null or TVI_ROOT: a top item
    HTREEITEM hInsertAfter = nullptr; // an item, TVI_FIRST, TVI_LAST or TVI_SORT
    TVITEM item;
};

// TVN_SELCHANGING/ED, TVN_ITEMEXPANDING/ED, TVN_BEGINDRAG, TVN_DELETEITEM.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};

// TVN_GETDISPINFO, TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

struct TVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// TVM_SORTCHILDRENCB: the compare function gets the two items' data and lParam.
using PFNTVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
struct TVSORTCB {
    HTREEITEM hParent = nullptr;
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};

// --- Header controls

struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    char *pszText = nullptr;
    void *hbm = nullptr; // bitmaps on header items are not supported
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};

struct HDHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
};

struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    UINT flags = 0;
};

// HDM_LAYOUT: the rectangle to lay the header out in (shrunk by the header)
// and the header's place.
struct HDLAYOUT {
    RECT *prc = nullptr;
    WINDOWPOS *pwpos = nullptr;
};

struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM *pitem = nullptr;
};
