// An MDI child: the frame of one document window inside the MDI frame. Its
// pane (the view, or a splitter of views) fills its client area.
#pragma once
#include "frame_wnd.h"

class MdiFrame;

class MdiChild : public FrameWnd {
    KV_DECLARE_DYNCREATE(MdiChild)
public:
    MdiChild();
    ~MdiChild() override;

    // Creates the child in the application's MDI frame (or the parent's);
    // menu and accelerators come from the document template.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   Window *parent = nullptr, CreateContext *context = nullptr) override;
    MdiFrame *GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    void ActivateFrame(int command = -1) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    HACCEL GetDefaultAccelerator() override;
    // The document's accelerators; their commands go to the MDI frame, which routes them here first.
    BOOL PreTranslateMessage(MSG *msg) override;
    // The menu the MDI frame shows while this child is active.
    Menu *GetActiveMenu();

    // The view's route and the child itself, without the application (the
    // MDI frame adds itself and the application after).
    BOOL RouteChild(UINT id, int code, void *extra, CmdHandlerInfo *info);

    void OnMDIActivate(BOOL activate, Window *activated, Window *deactivated);
    // Tells the frame, which activates another child when this one was active.
    void OnNcDestroy();

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    void OnChildCreated(Window *child) override;
    KV_DECLARE_MESSAGE_MAP()

private:
    Menu *sharedMenu = nullptr; // the template's
    HACCEL sharedAccelerators = nullptr;
};
