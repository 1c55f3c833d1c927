// Handles and structures of the windowing layer, with the documented
// fields. A window handle is a number the layer hands out once: it is never
// reused, so a handle of a destroyed window stays invalid forever.
#pragma once
#include "../win_types.h"
#include <cstdint>

class Window;
class DeviceContext;
class AcceleratorTable;

struct WindowHandleTag; // never defined: a handle is only a number
struct ModuleTag;
struct CursorTag;
struct IconTag;
struct DropTag;
struct MenuHandleTag;
struct ImageListTag;
struct TreeItemTag;
using HWND = WindowHandleTag *;
using HINSTANCE = ModuleTag *;
using HMODULE = ModuleTag *;
using HCURSOR = CursorTag *;
using HICON = IconTag *;
using HDROP = DropTag *;
using HMENU = MenuHandleTag *;
using HIMAGELIST = ImageListTag *; // a number, invalid for good once its list is destroyed
using HTREEITEM = TreeItemTag *; // an item of a tree view: a number within its tree
using HACCEL = AcceleratorTable *;
using HDC = DeviceContext *;

using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using LONG_PTR = intptr_t;

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return MAKELPARAM(low, high); }
// Signed client coordinates packed in lParam.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(l))); }
constexpr LPARAM MAKEPOINTLPARAM(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }
constexpr int WHEEL_DELTA = 120;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct CREATESTRUCT {
    void *lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char *lpszName = nullptr;
    const char *lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

// WM_STYLECHANGED: the styles before and after.
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

// Notifications of common controls.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char *pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    BYTE bReserved[6] = {};
    DWORD_PTR dwData = 0;
    INT_PTR iString = 0;
};

struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0;
    TBBUTTON tbButton;
    int cchText = 0;
    char *pszText = nullptr;
    RECT rcButton;
};
using TBNOTIFY = NMTOOLBAR;

struct NMTBHOTITEM {
    NMHDR hdr;
    int idOld = 0;
    int idNew = 0;
    DWORD dwFlags = 0;
};

struct TBBUTTONINFO {
    UINT cbSize = sizeof(TBBUTTONINFO);
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    DWORD_PTR lParam = 0;
    char *pszText = nullptr;
    int cchText = 0;
};

// A bitmap of button images: a resource by number.
struct TBADDBITMAP {
    HINSTANCE hInst = nullptr;
    UINT_PTR nID = 0;
};

struct TOOLTIPTEXT {
    NMHDR hdr;
    char *lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
