// A window of the layer: one toolkit widget behind a numeric handle, with
// numbered messages dispatched through the class's message map, the
// Windows rules for geometry, painting, timers, capture and focus, and the
// controls of dialogs addressed by id. Program code sees only this interface.
//
// Painting: a window that paints itself (a plain window, or any window
// whose map handles WM_PAINT) keeps a backing image of its client area.
// WM_PAINT draws into it through PaintDC, client device contexts (GetDC,
// ClientDC) draw into it at any time, XOR feedback included, and the
// screen shows the image.
#pragma once
#include "cmd_target.h"
#include "ui_types.h"
#include "window_styles.h"
#include <memory>
#include <string>
#include <vector>

class FrameWnd;
class Font;
class Menu;
class QWidget;
struct WindowState;

class Window : public CmdTarget {
    KV_DECLARE_DYNAMIC(Window)
public:
    Window();
    ~Window() override; // destroys the window when it still exists

    // --- Handles
    HWND GetSafeHwnd() const;
    operator HWND() const { return GetSafeHwnd(); }
    // The window of a handle, or null for a handle that is not (or no longer) a window.
    static Window *FromHandle(HWND window);

    // --- Creation and destruction. rect is in the parent's client
    // coordinates for child windows and in screen coordinates otherwise.
    // A window without WS_CHILD and with a parent is owned by that parent.
    virtual BOOL Create(const char *className, const char *windowName, DWORD style, const RECT &rect, Window *parent,
                        UINT id, void *createParam = nullptr);
    BOOL CreateEx(DWORD exStyle, const char *className, const char *windowName, DWORD style, const RECT &rect,
                  Window *parent, UINT id, void *createParam = nullptr);
    // WM_DESTROY to this window, then to its children; then the handle
    // becomes invalid for good and PostNcDestroy runs.
    virtual BOOL DestroyWindow();
    // Takes over an existing window (a dialog's control): its messages come
    // to this object from now on, its handle stays the same.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, Window *parent);

    // --- Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Dispatches through the message map; unmapped messages go to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the window's class.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled (from a handler).
    LRESULT Default();
    // Keys and mouse messages before they are dispatched; TRUE eats them.
    virtual BOOL PreTranslateMessage(MSG *msg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result);
    // A notification its parent reflects to this control; TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);
    // The message being dispatched now.
    static const MSG *GetCurrentMessage();

    // --- Relations
    Window *GetParent() const;
    Window *GetOwner() const; // the owner of a top-level window, else the parent
    void SetOwner(Window *owner);
    Window *GetTopLevelParent() const;
    FrameWnd *GetParentFrame() const; // nearest frame among the ancestors
    FrameWnd *GetTopLevelFrame() const;
    BOOL IsChild(const Window *window) const; // a descendant
    Window *GetDlgItem(int id) const; // a child with the id
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    Window *GetWindow(UINT relation) const; // GW_CHILD, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER, ...
    std::vector<Window *> GetChildren() const; // in creation (z and tab) order

    // --- State
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ShowWindow(int command); // the previous visibility
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE); // TRUE when it was disabled
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void SetWindowText(const char *text);
    int GetWindowText(char *buffer, int bufferMax) const;
    void GetWindowText(std::string &text) const;
    int GetWindowTextLength() const;
    void SetFont(Font *font, BOOL redraw = TRUE);
    Font *GetFont() const;
    void SetIcon(HICON icon, BOOL big);
    // The context help id (a dialog template's control carries it).
    BOOL SetWindowContextHelpId(DWORD id);
    DWORD GetWindowContextHelpId() const;
    // The window's children show tooltips, whose texts the window gives
    // when asked with WM_NOTIFY TTN_NEEDTEXT (TOOLTIPTEXT, the child's handle
    // in idFrom, TTF_IDISHWND, routed as the notification of id 0).
    BOOL EnableToolTips(BOOL enable = TRUE);

    // --- Geometry
    void GetWindowRect(RECT *rect) const; // screen coordinates
    void GetClientRect(RECT *rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT *rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const Window *insertAfter, int x, int y, int cx, int cy, UINT flags);
    // SetWindowPos's places in the z-order besides a window to go under.
    static const Window *const wndTop, *const wndBottom, *const wndTopMost, *const wndNoTopMost;
    void ClientToScreen(POINT *point) const;
    void ClientToScreen(RECT *rect) const;
    void ScreenToClient(POINT *point) const;
    void ScreenToClient(RECT *rect) const;
    void CenterWindow(Window *alternateOwner = nullptr);
    void BringWindowToTop();

    // --- Painting
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT *rect, BOOL erase = TRUE); // null: the whole client area
    void ValidateRect(const RECT *rect);
    // Paints what is invalid now, through WM_PAINT.
    void UpdateWindow();
    BOOL RedrawWindow(const RECT *rect = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BOOL GetUpdateRect(RECT *rect, BOOL erase = FALSE);
    // Moves the client image by (dx, dy) and invalidates what it uncovers;
    // with no rectangle, child windows move too.
    void ScrollWindow(int dx, int dy, const RECT *scrollRect = nullptr, const RECT *clipRect = nullptr);
    // Device contexts on this window (PaintDC, ClientDC, GetDC) draw lines
    // and figures anti-aliased (DeviceContext::SetSmoothing); XOR feedback
    // stays exact. Off unless set.
    void SetSmoothDrawing(BOOL smooth);
    BOOL GetSmoothDrawing() const;
    // A client device context on the backing image; give it back with ReleaseDC.
    DeviceContext *GetDC();
    int ReleaseDC(DeviceContext *dc);
    DeviceContext *BeginPaint(PAINTSTRUCT *paint);
    void EndPaint(const PAINTSTRUCT *paint);

    // --- Timers and input
    using TimerProc = void (*)(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TimerProc proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    Window *SetCapture(); // the window that had the capture
    static Window *GetCapture();
    Window *SetFocus(); // the window that had the focus
    static Window *GetFocus();
    Window *SetActiveWindow();
    static Window *GetActiveWindow();
    BOOL SetForegroundWindow();
    void DragAcceptFiles(BOOL accept = TRUE);

    // --- The window's own scroll bars (WS_HSCROLL, WS_VSCROLL)
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int position, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int *minimum, int *maximum) const;
    void SetScrollRange(int bar, int minimum, int maximum, BOOL redraw = TRUE);
    BOOL SetScrollInfo(int bar, const SCROLLINFO *info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO *info, UINT mask = SIF_ALL) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    int GetScrollLimit(int bar) const;

    // --- Child controls by id
    void SetDlgItemText(int id, const char *text);
    int GetDlgItemText(int id, char *buffer, int bufferMax) const;
    int GetDlgItemText(int id, std::string &text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL *translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks one button of the range and clears the others.
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last) const; // 0 when none

    // --- Menus of top-level windows
    Menu *GetMenu() const;
    BOOL SetMenu(Menu *menu);
    void DrawMenuBar();

    // A message box owned by this window (see message_box.h).
    int MessageBox(const char *text, const char *caption = nullptr, UINT type = MB_OK);

    // --- Layer internals, not for program code
    WindowState &State() const { return *state; }
    // The window's widget (geometry) and its client (painting, children).
    QWidget *Widget() const;
    virtual QWidget *ClientWidget() const;
    // Dispatches a message that came from the toolkit; TRUE when the toolkit
    // should handle the event too (the handler asked for the default).
    bool DispatchFromToolkit(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result = nullptr);

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT &cs);
    // After the last message: windows that own themselves delete themselves here.
    virtual void PostNcDestroy();
    // The widget of a new window (layer classes: frames, controls, dialogs).
    virtual QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget);
    // A new child window was created (frames place their bars and panes).
    virtual void OnChildCreated(Window *child);
    // Makes this object the window of an existing widget.
    void AttachWidget(QWidget *widget, QWidget *client, DWORD style, DWORD exStyle, int id);
    // Whether the layer paints the client area from a backing image.
    virtual bool PaintsItself() const;

    KV_DECLARE_MESSAGE_MAP()

private:
    friend struct WindowState;
    friend class EventBridge;
    void FinishDestroy();
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result);

    std::unique_ptr<WindowState> state;
};

// The Win32 calls on handles; a handle that is not a window does nothing.
BOOL IsWindow(HWND window);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message; a null window posts to the program itself (WM_QUIT).
BOOL PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL DestroyWindow(HWND window);
HWND GetDlgItem(HWND dialog, int id);
HWND GetParent(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL ShowWindow(HWND window, int command);
BOOL InvalidateRect(HWND window, const RECT *rect, BOOL erase);
BOOL UpdateWindow(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
HWND GetCapture();
BOOL ReleaseCapture();
// The window of this layer under the screen point, or null.
HWND WindowFromPoint(POINT point);
