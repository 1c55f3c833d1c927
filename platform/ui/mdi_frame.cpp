#include "mdi_frame.h"
#include "accelerator.h"
#include "app.h"
#include "cmd_ui.h"
#include "menu.h"
#include "doc_template.h"
#include "document.h"
#include "mdi_child.h"
#include "view.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

KV_IMPLEMENT_DYNCREATE(MdiFrame, FrameWnd)

KV_BEGIN_MESSAGE_MAP(MdiFrame, FrameWnd)
    MapWm<WM_CREATE>(&MdiFrame::OnCreate),
    MapWm<WM_INITMENUPOPUP>(&MdiFrame::OnInitMenuPopup),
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

// The last of the Window commands' ids; a popup holding one of them is the window menu.
constexpr UINT ID_WINDOW_LAST = 0xE13F;

bool IsWindowMenu(Menu *popup)
{
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (const UINT id = popup->GetMenuItemID(i); id >= ID_WINDOW_NEW && id <= ID_WINDOW_LAST)
            return true;
    return false;
}

bool IsListCommand(UINT id)
{
    return id >= AFX_IDM_FIRST_MDICHILD && id <= AFX_IDM_LAST_MDICHILD;
}

// A window's title as a menu item: "&1 name" for the first nine; an '&' of
// the name stays an '&'.
std::string ListItemText(size_t index, const std::string &title)
{
    std::string text;
    if (index < 9)
        text += '&';
    text.append(std::to_string(index + 1)).append(1, ' ');
    for (char c : title) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

// The toolkit writes the frame's title itself when a child is maximised,
// from a title it remembered earlier, which can name another document. The
// frame's own title, kept by this layer, is put back. Where the toolkit
// answers each correction with a rewrite of its own (it does while a modal
// box is up and another program is activated), the keeper gives way after
// a few rounds instead of trading titles for ever; it corrects again once
// things have been quiet for a moment.
class TitleKeeper : public QObject {
public:
    explicit TitleKeeper(HWND frame, QObject *parent) : QObject(parent), frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType())
            QTimer::singleShot(0, this, [this, widget = QPointer<QWidget>(static_cast<QWidget *>(watched))]() {
                Window *window = Window::FromHandle(frame);
                if (!widget || !window)
                    return;
                std::string text;
                window->GetWindowText(text);
                const QString own = AnsiToQString(text);
                if (widget->windowTitle() != own && TakeRound())
                    widget->setWindowTitle(own);
            });
        return false;
    }

private:
    static constexpr int MAX_ROUNDS = 3;
    static constexpr qint64 QUIET_MS = 250;

    bool TakeRound()
    {
        if (!sinceRounds.isValid() || sinceRounds.elapsed() > QUIET_MS) {
            sinceRounds.start();
            rounds = 0;
        }
        return ++rounds <= MAX_ROUNDS;
    }

    HWND frame;
    QElapsedTimer sinceRounds;
    int rounds = 0;
};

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
    main->installEventFilter(new TitleKeeper(handle, main));
    QObject::connect(mdi, &QMdiArea::subWindowActivated, mdi, [handle, mdi, main](QMdiSubWindow *sub) {
        // The toolkit lets go of the active child while another program is
        // active; the child stays the frame's, with its menu and title.
        if (!sub && !main->isActiveWindow() && mdi->currentSubWindow())
            return;
        if (auto *frame = dynamic_cast<MdiFrame *>(FromHandle(handle)))
            frame->ChildActivated(ChildOf(sub));
    });
    return FrameWnd::OnCreate(cs);
}

QWidget *MdiFrame::MdiArea() const
{
    return area;
}

void MdiFrame::GetMdiClientRect(RECT *rect) const
{
    *rect = RECT{0, 0, area ? area->width() : 0, area ? area->height() : 0};
}

void MdiFrame::ChildActivated(MdiChild *child)
{
    const HWND newHandle = child ? child->GetSafeHwnd() : nullptr;
    if (newHandle == activeChild)
        return;
    const HWND oldHandle = activeChild;
    activeChild = newHandle;
    if (auto *mdi = qobject_cast<QMdiArea *>(area); mdi && child)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(child->Widget()); sub && mdi->activeSubWindow() != sub)
            mdi->setActiveSubWindow(sub);
    const WPARAM w = reinterpret_cast<WPARAM>(oldHandle);
    const LPARAM l = reinterpret_cast<LPARAM>(newHandle);
    if (Window *old = FromHandle(oldHandle))
        old->SendMessage(WM_MDIACTIVATE, w, l);
    if (Window *now = FromHandle(newHandle))
        now->SendMessage(WM_MDIACTIVATE, w, l);
    if (!FromHandle(newHandle))
        OnUpdateFrameMenu(nullptr);
    OnUpdateFrameTitle(TRUE);
    child = dynamic_cast<MdiChild *>(FromHandle(newHandle));
    activeMaximized = child && child->IsZoomed();
}

// As on the system, whether or not the frame has the focus: the going
// child gets no deactivation (it is past its WM_DESTROY), the next one is
// activated and takes the maximised state.
void MdiFrame::ChildDestroyed(MdiChild *going)
{
    if (!going || going->GetSafeHwnd() != activeChild)
        return;
    const bool wasMaximized = activeMaximized;
    activeChild = nullptr;
    activeMaximized = false;
    MdiChild *next = LastActiveChild(going);
    if (!next) {
        OnUpdateFrameMenu(nullptr);
        OnUpdateFrameTitle(TRUE);
        return;
    }
    const HWND nextHandle = next->GetSafeHwnd();
    ChildActivated(next);
    if (wasMaximized && IsWindow(nextHandle) && !next->IsZoomed())
        next->ShowWindow(SW_SHOWMAXIMIZED);
    activeMaximized = IsWindow(nextHandle) && next->IsZoomed();
}

MdiChild *MdiFrame::LastActiveChild(const MdiChild *except) const
{
    auto *mdi = qobject_cast<QMdiArea *>(area);
    if (!mdi)
        return nullptr;
    const QList<QMdiSubWindow *> order = mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto sub = order.rbegin(); sub != order.rend(); ++sub)
        if (MdiChild *child = ChildOf(*sub); child && child != except && !(*sub)->isHidden())
            return child;
    return nullptr;
}

void MdiFrame::ChildStateChanged(MdiChild *child, bool maximized)
{
    if (!child || child->GetSafeHwnd() != activeChild)
        return;
    activeMaximized = maximized;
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

// As the system cascades: every window the same size, the client less the
// stagger of a third of its height, each one a title bar further down and
// right from the back to the front, starting again at the top left when the
// stagger is used up. Maximised windows are restored first.
void MdiFrame::MDICascade()
{
    auto *mdi = qobject_cast<QMdiArea *>(area);
    if (!mdi)
        return;
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : mdi->subWindowList(QMdiArea::StackingOrder))
        if (!sub->isHidden() && !sub->isMinimized())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    const QRect client = mdi->viewport()->rect();
    QStyle *style = windows.front()->style();
    const int spacing = std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) +
                                        style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, windows.front()));
    const int stagger = std::max(1, client.height() / (3 * spacing));
    const QSize size(std::max(1, client.width() - stagger * spacing), std::max(1, client.height() - stagger * spacing));
    for (QMdiSubWindow *sub : windows)
        if (sub->isMaximized())
            sub->showNormal();
    int n = 0;
    for (QMdiSubWindow *sub : windows) {
        const int offset = spacing * (n++ % (stagger + 1));
        sub->setGeometry(QRect(client.topLeft() + QPoint(offset, offset), size));
        sub->raise();
    }
    activeMaximized = false;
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

// As the system shows it: "Kestrova - name", and "Kestrova - [name]" while
// the active child is maximised (the toolkit, which would add the bracketed
// name itself, leaves a title that holds it).
void MdiFrame::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE) || !Widget())
        return;
    std::string text = title;
    BOOL maximized = FALSE;
    MDIGetActive(&maximized);
    Document *document = addToTitle ? GetActiveDocument() : nullptr;
    if (document && !document->GetTitle().empty())
        text.append(maximized ? " - [" : " - ").append(document->GetTitle()).append(maximized ? "]" : "");
    SetWindowText(text.c_str());
}

BOOL MdiFrame::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (ActivateListedChild(id, code, extra, info))
        return TRUE;
    if (MdiChild *child = MDIGetActive(); child && child->RouteChild(id, code, extra, info))
        return TRUE;
    return FrameWnd::OnCmdMsg(id, code, extra, info);
}

BOOL MdiFrame::ActivateListedChild(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (!IsListCommand(id) || (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI))
        return FALSE;
    const std::vector<MdiChild *> children = GetChildFrames();
    const size_t index = id - AFX_IDM_FIRST_MDICHILD;
    if (index >= children.size())
        return FALSE;
    MdiChild *child = children[index];
    if (code == CN_UPDATE_COMMAND_UI) {
        if (auto *cmdUI = static_cast<CmdUI *>(extra)) {
            cmdUI->Enable(TRUE);
            cmdUI->SetCheck(child == MDIGetActive() ? 1 : 0);
        }
        return TRUE;
    }
    if (info) {
        info->target = this;
        return TRUE;
    }
    if (child->IsIconic())
        MDIRestore(child);
    MDIActivate(child);
    return TRUE;
}

void MdiFrame::OnInitMenuPopup(Menu *popup, UINT index, BOOL systemMenu)
{
    FrameWnd::OnInitMenuPopup(popup, index, systemMenu);
    if (!systemMenu && popup && IsWindowMenu(popup))
        UpdateWindowList(popup);
}

// The list stands at the end of the menu after a separator; it is made anew
// each time the menu opens.
void MdiFrame::UpdateWindowList(Menu *popup)
{
    bool removed = false;
    for (int last = popup->GetMenuItemCount() - 1; last >= 0 && IsListCommand(popup->GetMenuItemID(last)); --last) {
        popup->DeleteMenu(static_cast<UINT>(last), MF_BYPOSITION);
        removed = true;
    }
    const int count = popup->GetMenuItemCount();
    if (removed && count > 0 && popup->GetMenuItemID(count - 1) == 0)
        popup->DeleteMenu(static_cast<UINT>(count - 1), MF_BYPOSITION);
    const std::vector<MdiChild *> children = GetChildFrames();
    if (children.empty())
        return;
    popup->AppendMenu(MF_SEPARATOR);
    const MdiChild *active = MDIGetActive();
    const size_t listed = std::min<size_t>(children.size(), AFX_IDM_LAST_MDICHILD - AFX_IDM_FIRST_MDICHILD + 1);
    for (size_t i = 0; i < listed; ++i) {
        std::string title;
        children[i]->GetWindowText(title);
        popup->AppendMenu(MF_STRING | (children[i] == active ? MF_CHECKED : MF_UNCHECKED),
                          AFX_IDM_FIRST_MDICHILD + i, ListItemText(i, title).c_str());
    }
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
