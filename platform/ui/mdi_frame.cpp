#include "mdi_frame.h"
#include "accelerator.h"
#include "app.h"
#include "doc_template.h"
#include "document.h"
#include "mdi_child.h"
#include "view.h"
#include "window_state.h"
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

KV_IMPLEMENT_DYNCREATE(MdiFrame, FrameWnd)

KV_BEGIN_MESSAGE_MAP(MdiFrame, FrameWnd)
    MapWm<WM_CREATE>(&MdiFrame::OnCreate),
    MapCommand(ID_WINDOW_CASCADE, &MdiFrame::OnWindowCascade),
    MapCommand(ID_WINDOW_TILE_HORZ, &MdiFrame::OnWindowTile),
    MapCommand(ID_WINDOW_TILE_VERT, &MdiFrame::OnWindowTileVertical),
    MapCommand(ID_WINDOW_ARRANGE, &MdiFrame::OnWindowArrange),
    MapCommand(ID_WINDOW_NEW, &MdiFrame::OnWindowNew),
KV_END_MESSAGE_MAP()

namespace {

MdiChild *ChildOf(QMdiSubWindow *sub)
{
    return sub ? dynamic_cast<MdiChild *>(WindowFromWidget(sub)) : nullptr;
}

} // namespace

MdiFrame::MdiFrame() = default;

MdiFrame::~MdiFrame() = default;

int MdiFrame::OnCreate(CREATESTRUCT *cs)
{
    auto *main = qobject_cast<QMainWindow *>(Widget());
    auto *mdi = new QMdiArea(main);
    mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    main->setCentralWidget(mdi);
    area = mdi;
    const HWND handle = GetSafeHwnd();
    QObject::connect(mdi, &QMdiArea::subWindowActivated, mdi, [handle](QMdiSubWindow *sub) {
        if (auto *frame = dynamic_cast<MdiFrame *>(FromHandle(handle)))
            frame->ChildActivated(ChildOf(sub));
    });
    return FrameWnd::OnCreate(cs);
}

QWidget *MdiFrame::MdiArea() const
{
    return area;
}

void MdiFrame::ChildActivated(MdiChild *child)
{
    const HWND newHandle = child ? child->GetSafeHwnd() : nullptr;
    if (newHandle == activeChild)
        return;
    const HWND oldHandle = activeChild;
    activeChild = newHandle;
    const WPARAM w = reinterpret_cast<WPARAM>(oldHandle);
    const LPARAM l = reinterpret_cast<LPARAM>(newHandle);
    if (Window *old = FromHandle(oldHandle))
        old->SendMessage(WM_MDIACTIVATE, w, l);
    if (Window *now = FromHandle(newHandle))
        now->SendMessage(WM_MDIACTIVATE, w, l);
    if (!FromHandle(newHandle))
        OnUpdateFrameMenu(nullptr);
    OnUpdateFrameTitle(TRUE);
}

MdiChild *MdiFrame::MDIGetActive(BOOL *maximized) const
{
    auto *child = dynamic_cast<MdiChild *>(FromHandle(activeChild));
    if (maximized)
        *maximized = child && child->IsZoomed();
    return child;
}

std::vector<MdiChild *> MdiFrame::GetChildFrames() const
{
    std::vector<MdiChild *> children;
    if (auto *mdi = qobject_cast<QMdiArea *>(area))
        for (QMdiSubWindow *sub : mdi->subWindowList(QMdiArea::CreationOrder))
            if (MdiChild *child = ChildOf(sub))
                children.push_back(child);
    return children;
}

void MdiFrame::MDIActivate(Window *child)
{
    auto *mdi = qobject_cast<QMdiArea *>(area);
    auto *sub = child ? qobject_cast<QMdiSubWindow *>(child->Widget()) : nullptr;
    if (!mdi || !sub)
        return;
    mdi->setActiveSubWindow(sub);
    // The toolkit activates only shown windows; the program's view follows the call.
    ChildActivated(dynamic_cast<MdiChild *>(child));
}

void MdiFrame::MDINext()
{
    if (auto *mdi = qobject_cast<QMdiArea *>(area))
        mdi->activateNextSubWindow();
}

void MdiFrame::MDICascade()
{
    if (auto *mdi = qobject_cast<QMdiArea *>(area))
        mdi->cascadeSubWindows();
}

void MdiFrame::MDITile(int)
{
    if (auto *mdi = qobject_cast<QMdiArea *>(area))
        mdi->tileSubWindows();
}

void MdiFrame::MDIIconArrange()
{
    MDITile();
}

void MdiFrame::MDIMaximize(Window *child)
{
    if (child)
        child->ShowWindow(SW_SHOWMAXIMIZED);
}

void MdiFrame::MDIRestore(Window *child)
{
    if (child)
        child->ShowWindow(SW_RESTORE);
}

View *MdiFrame::GetActiveView() const
{
    return FrameWnd::GetActiveView();
}

Document *MdiFrame::GetActiveDocument()
{
    MdiChild *child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

FrameWnd *MdiFrame::GetActiveFrame()
{
    MdiChild *child = MDIGetActive();
    return child ? static_cast<FrameWnd *>(child) : this;
}

void MdiFrame::OnUpdateFrameMenu(Menu *alternate)
{
    if (!alternate)
        if (MdiChild *child = MDIGetActive())
            alternate = child->GetActiveMenu();
    FrameWnd::OnUpdateFrameMenu(alternate);
}

HACCEL MdiFrame::GetDefaultAccelerator()
{
    return accelerators;
}

void MdiFrame::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE) || !Widget())
        return;
    std::string text = title;
    Document *document = addToTitle ? GetActiveDocument() : nullptr;
    if (document && !document->GetTitle().empty())
        text += " - " + document->GetTitle();
    SetWindowText(text.c_str());
}

BOOL MdiFrame::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (MdiChild *child = MDIGetActive(); child && child->RouteChild(id, code, extra, info))
        return TRUE;
    return FrameWnd::OnCmdMsg(id, code, extra, info);
}

BOOL MdiFrame::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR)
        return FALSE;
    // The active child's accelerators first; their commands come to this frame.
    if (MdiChild *child = MDIGetActive())
        if (HACCEL table = child->GetDefaultAccelerator(); table && TranslateAccelerator(GetSafeHwnd(), table, msg))
            return TRUE;
    return FrameWnd::PreTranslateMessage(msg);
}

void MdiFrame::OnWindowCascade()
{
    MDICascade();
}

void MdiFrame::OnWindowTile()
{
    MDITile();
}

void MdiFrame::OnWindowTileVertical()
{
    MDITile();
}

void MdiFrame::OnWindowArrange()
{
    MDIIconArrange();
}

void MdiFrame::OnWindowNew()
{
    MdiChild *child = MDIGetActive();
    Document *document = child ? child->GetActiveDocument() : nullptr;
    DocTemplate *docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    if (FrameWnd *frame = docTemplate->CreateNewFrame(document, child))
        docTemplate->InitialUpdateFrame(frame, document);
}
