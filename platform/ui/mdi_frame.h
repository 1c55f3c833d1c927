// The MDI frame: a frame whose client area holds document windows (MDI
// children). The active child comes first in the command route; its
// document's menu replaces the frame's own while it is active. Children
// learn of activation through WM_MDIACTIVATE (wParam the child losing it,
// lParam the one getting it), sent to the child losing it first.
//
// As the system's MDI client does, the frame lists its children at the end
// of the window menu (the popup holding the Window commands, ids 0xE130 to
// 0xE13F), the active one checked, under commands from
// AFX_IDM_FIRST_MDICHILD that activate them; cascading gives every child
// the same size, two thirds of the client height or more; and when the
// active child goes while maximised, the next one is maximised.
#pragma once
#include "frame_wnd.h"

class MdiChild;

class MdiFrame : public FrameWnd {
    KV_DECLARE_DYNCREATE(MdiFrame)
public:
    MdiFrame();
    ~MdiFrame() override;

    MdiChild *MDIGetActive(BOOL *maximized = nullptr) const;
    void MDIActivate(Window *child);
    void MDINext();
    void MDICascade();
    void MDITile(int how = 0);
    void MDIIconArrange();
    void MDIMaximize(Window *child);
    void MDIRestore(Window *child);
    std::vector<MdiChild *> GetChildFrames() const;
    // The client area the children live in (the MDI client window's), at 0, 0.
    void GetMdiClientRect(RECT *rect) const;

    View *GetActiveView() const override; // none of its own
    Document *GetActiveDocument() override; // the active child's
    FrameWnd *GetActiveFrame() override; // the active child, else the frame
    void OnUpdateFrameMenu(Menu *alternate) override;
    HACCEL GetDefaultAccelerator() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    // The active child (its view and document), then the frame, then the application.
    BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info) override;
    BOOL PreTranslateMessage(MSG *msg) override;

    // --- Layer internals
    QWidget *MdiArea() const;
    // The toolkit reports a new active child (null when none).
    void ChildActivated(MdiChild *child);
    // A child is being destroyed: when it is the active one, the child
    // active before it takes its place, maximised when it was.
    void ChildDestroyed(MdiChild *child);
    // A child's window state changed: the active child's maximised state is kept.
    void ChildStateChanged(MdiChild *child, bool maximized);

    int OnCreate(CREATESTRUCT *cs);
    // The framework's update of the items, then the list of children in the window menu.
    void OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu);
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowTileVertical();
    void OnWindowArrange();
    void OnWindowNew();

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    // The child that was active last and is still there, other than the one
    // given, or null.
    MdiChild *LastActiveChild(const MdiChild *except = nullptr) const;
    // Replaces the list of children at the end of a window menu.
    void UpdateWindowList(Menu *popup);
    // Activates the child of a window-list command; FALSE for another id.
    BOOL ActivateListedChild(UINT id, int code, void *extra, CmdHandlerInfo *info);

    HWND activeChild = nullptr;
    bool activeMaximized = false; // the active child is maximised
    QWidget *area = nullptr;
};

// The commands of the window list: the n-th child (creation order) is
// AFX_IDM_FIRST_MDICHILD + n.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00, AFX_IDM_LAST_MDICHILD = 0xFFFE;
