/*
 * Runs a document window inside an MDI frame, with a toolkit subwindow outside and a plain client
 * widget inside it for the view. LoadFrame takes the shared menu and accelerators from the
 * document template and creates the window hidden; ActivateFrame shows it and makes it the active
 * child. When the activation message arrives, the frame's menu is switched to this child's and its
 * view is told. The frame is looked up for each use, and these steps are skipped or fail when
 * there is none.
 */
#include "mdi_child.h"
#include "accelerator.h"
#include "app.h"
#include "doc_template.h"
#include "document.h"
#include "mdi_frame.h"
#include "view.h"
#include "window_state.h"
#include <QMdiArea>
#include <QMdiSubWindow>

KV_IMPLEMENT_DYNCREATE(MdiChild, FrameWnd)

KV_BEGIN_MESSAGE_MAP(MdiChild, FrameWnd)
    MapWm<WM_MDIACTIVATE>(&MdiChild::OnMDIActivate),
    MapWm<WM_NCDESTROY>(&MdiChild::OnNcDestroy),
KV_END_MESSAGE_MAP()

MdiChild::MdiChild() = default;

MdiChild::~MdiChild() = default;

QWidget *MdiChild::CreateWidget(const CREATESTRUCT &cs, QWidget *)
{
    auto *frame = dynamic_cast<MdiFrame *>(FromHandle(cs.hwndParent));
    // The window can live only in an MDI frame that has its area; with any other parent no widget
    // is made.
    auto *mdi = frame ? qobject_cast<QMdiArea *>(frame->MdiArea()) : nullptr;
    if (!mdi)
        return nullptr;
    auto *client = new QWidget;
    QMdiSubWindow *sub = mdi->addSubWindow(client);
    // The area marks its new subwindows for deletion on close. That is turned off, so closing
    // alone does not delete the widget.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // The signal handler keeps the frame's handle and looks the frame up each time, so it holds no
    // pointer to a frame that may be gone.
    const HWND frameHandle = cs.hwndParent;
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub,
                     [frameHandle, sub](Qt::WindowStates, Qt::WindowStates now) {
                         if (auto *owner = dynamic_cast<MdiFrame *>(FromHandle(frameHandle)))
                             owner->ChildStateChanged(dynamic_cast<MdiChild *>(WindowFromWidget(sub)),
                                                      now & Qt::WindowMaximized);
                     });
    // The client is the inner widget, while the subwindow with its title bar is returned as the
    // window itself.
    State().client = client;
    return sub;
}

BOOL MdiChild::LoadFrame(UINT id, DWORD style, Window *parent, CreateContext *context)
{
    resourceId = id;
    if (context && context->newDocTemplate) {
        sharedMenu = context->newDocTemplate->GetSharedMenu();
        sharedAccelerators = context->newDocTemplate->GetSharedAccelerator();
    }
    if (!parent)
        parent = GetApp() ? GetApp()->GetMainWnd() : nullptr;
    // Checked before anything is created, so a parent that is not an MDI frame, or none at all,
    // simply gives FALSE.
    if (!dynamic_cast<MdiFrame *>(parent))
        return FALSE;
    const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    const std::string caption = context && context->currentDoc ? context->currentDoc->GetTitle() : std::string();
    // WS_VISIBLE is removed whatever the caller passed: the window stays hidden until it is shown,
    // as ActivateFrame does.
    if (!CreateEx(0, nullptr, caption.c_str(), (style | WS_CHILD) & ~WS_VISIBLE, rect, parent, 0, context))
        return FALSE;
    ApplyResourceIcon(id);
    return TRUE;
}

MdiFrame *MdiChild::GetMDIFrame() const
{
    return dynamic_cast<MdiFrame *>(GetParentFrame());
}

void MdiChild::OnChildCreated(Window *child)
{
    // Only the main pane fills the client area, so other children cause no new layout.
    if (static_cast<UINT>(child->GetDlgCtrlID()) == AFX_IDW_PANE_FIRST)
        RecalcLayout();
}

void MdiChild::RecalcLayout(BOOL)
{
    RECT client;
    GetClientRect(&client);
    if (Window *pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)))
        pane->MoveWindow(&client, TRUE);
}

void MdiChild::ActivateFrame(int command)
{
    MdiFrame *frame = GetMDIFrame();
    BOOL maximized = FALSE;
    MdiChild *active = frame ? frame->MDIGetActive(&maximized) : nullptr;
    // With -1 the child chooses for itself: maximized if its style asks for it or if another
    // active child is maximized, otherwise a plain show.
    if (command == -1)
        command = (State().style & WS_MAXIMIZE) || (active && active != this && maximized) ? SW_SHOWMAXIMIZED : SW_SHOW;
    ShowWindow(command);
    if (frame)
        frame->MDIActivate(this);
}

void MdiChild::MDIActivate()
{
    if (MdiFrame *frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void MdiChild::MDIDestroy()
{
    DestroyWindow();
}

void MdiChild::MDIMaximize()
{
    ShowWindow(SW_SHOWMAXIMIZED);
}

void MdiChild::MDIRestore()
{
    ShowWindow(SW_RESTORE);
}

Menu *MdiChild::GetActiveMenu()
{
    // The document's own menu comes first. Without a document, or if it has no menu, the
    // template's shared one is used.
    if (Document *document = GetActiveDocument())
        if (Menu *own = document->GetDefaultMenu())
            return own;
    return sharedMenu;
}

HACCEL MdiChild::GetDefaultAccelerator()
{
    if (Document *document = GetActiveDocument())
        if (HACCEL own = document->GetDefaultAccelerator())
            return own;
    return sharedAccelerators;
}

void MdiChild::OnUpdateFrameTitle(BOOL addToTitle)
{
    // The child's caption is set before the frame updates its title, so the frame finds the new
    // one if it reads it.
    if (Document *document = GetActiveDocument())
        SetWindowText(document->GetTitle().c_str());
    if (MdiFrame *frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(addToTitle);
}

BOOL MdiChild::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR)
        return FALSE;
    MdiFrame *frame = GetMDIFrame();
    HACCEL table = GetDefaultAccelerator();
    // The keys come from this child's table, but the resulting command goes to the frame's window.
    return frame && table && TranslateAccelerator(frame->GetSafeHwnd(), table, msg);
}

BOOL MdiChild::RouteChild(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    return RouteWithoutApp(id, code, extra, info);
}

void MdiChild::OnMDIActivate(BOOL activate, Window *, Window *)
{
    View *view = GetActiveView();
    if (activate) {
        if (MdiFrame *frame = GetMDIFrame())
            frame->OnUpdateFrameMenu(GetActiveMenu());
        if (view) {
            view->OnActivateFrame(WA_ACTIVE, this);
            view->OnActivateView(TRUE, view, view);
        }
    } else if (view && IsWindow(view->GetSafeHwnd())) {
        view->OnActivateFrame(WA_INACTIVE, this);
    }
}

// The last message of the window: the frame hands the activation on now,
// not when the toolkit gets round to removing the window.
void MdiChild::OnNcDestroy()
{
    // The frame is told before the default handling finishes off the window.
    if (MdiFrame *frame = GetMDIFrame())
        frame->ChildDestroyed(this);
    Default();
}
