// The MDI frame: a frame whose client area holds document windows (MDI
// children). The active child comes first in the command route; its
// document's menu replaces the frame's own while it is active. Children
// learn of activation through WM_MDIACTIVATE (wParam the child losing it,
// lParam the one getting it), sent to the child losing it first.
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

    int OnCreate(CREATESTRUCT *cs);
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowTileVertical();
    void OnWindowArrange();
    void OnWindowNew();

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    HWND activeChild = nullptr;
    QWidget *area = nullptr;
};
