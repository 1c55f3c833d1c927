/*
 * Runs a top-level window around its views, bars and menu. LoadFrame creates it hidden, and
 * creation passes through OnCreate and OnCreateClient to CreateView when the context names a view
 * class; InitialUpdateFrame then picks the active view, initialises the views and can show the
 * frame. The active view and the bars are held as window handles and turned back into objects at
 * each use. Commands try the active view, the frame and the application in that order, and the
 * menu entries are updated against the same frame when a popup opens.
 */
#include "frame_wnd.h"
#include "accelerator.h"
#include "app.h"
#include "cmd_ui.h"
#include "control_bar.h"
#include "doc_template.h"
#include "document.h"
#include "drop_files.h"
#include "resource_format.h"
#include "resource_images.h"
#include "resources.h"
#include "status_bar.h"
#include "view.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMainWindow>

KV_IMPLEMENT_DYNCREATE(FrameWnd, Window)

namespace {

// The toolkit's main window without its own menu of bars: the program's
// bars answer WM_CONTEXTMENU themselves.
class FrameWidget : public QMainWindow {
public:
    using QMainWindow::QMainWindow;
    QMenu *createPopupMenu() override { return nullptr; }
};

} // namespace

KV_BEGIN_MESSAGE_MAP(FrameWnd, Window)
    MapWm<WM_CREATE>(&FrameWnd::OnCreate),
    MapWm<WM_CLOSE>(&FrameWnd::OnClose),
    MapWm<WM_SIZE>(&FrameWnd::OnSize),
    MapWm<WM_INITMENUPOPUP>(&FrameWnd::OnInitMenuPopup),
    MapWm<WM_DROPFILES>(&FrameWnd::OnDropFiles),
    MapMessage(WM_SETMESSAGESTRING, &FrameWnd::OnSetMessageString),
    MapCommandEx(ID_VIEW_STATUS_BAR, &FrameWnd::OnBarCheck),
    MapUpdate(ID_VIEW_STATUS_BAR, &FrameWnd::OnUpdateControlBarMenu),
    MapCommandEx(ID_VIEW_TOOLBAR, &FrameWnd::OnBarCheck),
    MapUpdate(ID_VIEW_TOOLBAR, &FrameWnd::OnUpdateControlBarMenu),
KV_END_MESSAGE_MAP()

FrameWnd::FrameWnd() = default;

FrameWnd::~FrameWnd() = default;

BOOL FrameWnd::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

void FrameWnd::PostNcDestroy()
{
    // The frame must therefore be allocated with new, and no member may be touched once
    // destruction has reached this point.
    delete this;
}

QWidget *FrameWnd::CreateWidget(const CREATESTRUCT &, QWidget *parentWidget)
{
    // A widget with a parent would be embedded in it; Qt::Window keeps the frame top-level while
    // the parent still owns it.
    auto *main = new FrameWidget(parentWidget, parentWidget ? Qt::Window : Qt::WindowFlags());
    main->setDockNestingEnabled(true);
    return main;
}

void FrameWnd::OnChildCreated(Window *child)
{
    auto *main = dynamic_cast<QMainWindow *>(Widget());
    if (!main)
        return;
    if (auto *bar = dynamic_cast<ControlBar *>(child)) {
        // The handle is stored, not the pointer, so GetControlBars can skip a bar whose handle no
        // longer leads to a ControlBar.
        bars.push_back(bar->GetSafeHwnd());
        bar->PlaceInFrame(this);
        return;
    }
    // The first pane takes the central place even when another child holds it; a child with a
    // different id gets it only while it is empty.
    if (static_cast<UINT>(child->GetDlgCtrlID()) == AFX_IDW_PANE_FIRST || !main->centralWidget())
        main->setCentralWidget(child->Widget());
}

BOOL FrameWnd::LoadFrame(UINT id, DWORD style, Window *parent, CreateContext *context)
{
    resourceId = id;
    std::string docString;
    LoadResourceString(id, docString);
    ExtractSubString(title, docString, 0);
    // A menu loaded before this call is kept, so the resource's menu is only the fallback.
    if (!defaultMenu.GetSafeHmenu())
        defaultMenu.LoadMenu(id);
    accelerators = LoadAccelerators(GetResourceHandle(), id);
    const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    // WS_VISIBLE is masked out so that the frame does not appear before its menu, icon and title
    // are set. The context travels as the creation parameter and comes back in OnCreate.
    if (!CreateEx(0, nullptr, title.c_str(), style & ~WS_VISIBLE, rect, parent, 0, context)) {
        return FALSE;
    }
    if (defaultMenu.GetSafeHmenu())
        SetMenu(&defaultMenu);
    ApplyResourceIcon(id);
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

void FrameWnd::ApplyResourceIcon(UINT id)
{
    const QImage image = LoadResourceImage(RT_ICON, id);
    if (image.isNull() || !Widget())
        return;
    const QIcon icon(QPixmap::fromImage(image));
    Widget()->setWindowIcon(icon);
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(icon);
}

int FrameWnd::OnCreate(CREATESTRUCT *cs)
{
    // The creation parameter is cast unchecked, so whoever creates a frame must pass a
    // CreateContext or null.
    auto *context = static_cast<CreateContext *>(cs ? cs->lpCreateParams : nullptr);
    if (!OnCreateClient(cs, context))
        return -1;
    return 0;
}

BOOL FrameWnd::OnCreateClient(CREATESTRUCT *, CreateContext *context)
{
    if (context && context->newViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

View *FrameWnd::CreateView(CreateContext *context, UINT id)
{
    if (!context || !context->newViewClass)
        return nullptr;
    auto *view = dynamic_cast<View *>(context->newViewClass->CreateObject());
    if (!view)
        return nullptr;
    RECT rect{0, 0, 0, 0};
    GetClientRect(&rect);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, id, context)) {
        // A view that failed to create has deleted itself in PostNcDestroy when it got that far.
        if (!view->GetSafeHwnd())
            delete view;
        return nullptr;
    }
    return view;
}

void FrameWnd::InitialUpdateFrame(Document *document, BOOL makeVisible)
{
    // The tree of child windows is walked breadth first, and the views are collected before any of
    // them gets WM_INITIALUPDATE, so the handlers run after the walk is over.
    View *first = nullptr;
    std::vector<Window *> pending = GetChildren();
    std::vector<View *> views;
    while (!pending.empty()) {
        Window *window = pending.front();
        pending.erase(pending.begin());
        if (auto *view = dynamic_cast<View *>(window)) {
            views.push_back(view);
            if (!first && static_cast<UINT>(view->GetDlgCtrlID()) == AFX_IDW_PANE_FIRST)
                first = view;
        }
        const auto children = window->GetChildren();
        pending.insert(pending.end(), children.begin(), children.end());
    }
    // An active view chosen earlier is kept. Otherwise the view with the first pane's id wins,
    // then the first one found. Passing FALSE only records it: OnActivateView is called further
    // down, after the initial updates and after the frame is shown.
    if (!GetActiveView() && (first || !views.empty()))
        SetActiveView(first ? first : views.front(), FALSE);
    for (View *view : views)
        if (IsWindow(view->GetSafeHwnd()))
            view->SendMessage(WM_INITIALUPDATE);
    if (makeVisible) {
        ActivateFrame();
        if (View *active = GetActiveView())
            active->OnActivateView(TRUE, active, active);
    }
    if (document)
        OnUpdateFrameTitle(TRUE);
}

void FrameWnd::ActivateFrame(int command)
{
    ShowWindow(command == -1 ? SW_SHOW : command);
    BringWindowToTop();
}

View *FrameWnd::GetActiveView() const
{
    return dynamic_cast<View *>(FromHandle(activeView));
}

void FrameWnd::SetActiveView(View *view, BOOL notify)
{
    View *old = GetActiveView();
    if (view == old)
        return;
    // Recorded before the notifications, so that GetActiveView already answers the new view inside
    // both OnActivateView calls. The old view is told first, then the new one.
    activeView = view ? view->GetSafeHwnd() : nullptr;
    if (!notify)
        return;
    if (old && IsWindow(old->GetSafeHwnd()))
        old->OnActivateView(FALSE, view, old);
    if (view && IsWindow(view->GetSafeHwnd()))
        view->OnActivateView(TRUE, view, old);
}

Document *FrameWnd::GetActiveDocument()
{
    View *view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

FrameWnd *FrameWnd::GetActiveFrame()
{
    return this;
}

// --- Layout and bars

void FrameWnd::RecalcLayout(BOOL)
{
    // The toolkit's pending layout is carried out first, so that the walk below reports the final
    // geometry of the windows and not the one before the change.
    if (QWidget *w = Widget(); w && w->layout())
        w->layout()->activate();
    std::vector<Window *> pending = GetChildren();
    while (!pending.empty()) {
        Window *window = pending.back();
        pending.pop_back();
        ReportGeometry(window);
        if (IsWindow(window->GetSafeHwnd())) {
            const auto children = window->GetChildren();
            pending.insert(pending.end(), children.begin(), children.end());
        }
    }
}

void FrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void FrameWnd::EnableDocking(DWORD style)
{
    dockStyle = style;
}

void FrameWnd::DockControlBar(ControlBar *bar, UINT dockBarId, const RECT *rect)
{
    if (bar)
        bar->Dock(this, dockBarId, rect);
}

void FrameWnd::FloatControlBar(ControlBar *bar, POINT point, DWORD)
{
    if (bar)
        bar->Float(this, point);
}

void FrameWnd::ShowControlBar(ControlBar *bar, BOOL show, BOOL delay)
{
    if (!bar)
        return;
    // SW_SHOWNA shows the bar without activating it, which leaves the focus where the user had it.
    // With delay set, the caller has to run RecalcLayout after its last change.
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (!delay)
        RecalcLayout();
}

std::vector<ControlBar *> FrameWnd::GetControlBars() const
{
    std::vector<ControlBar *> result;
    for (HWND handle : bars)
        if (auto *bar = dynamic_cast<ControlBar *>(FromHandle(handle)))
            result.push_back(bar);
    return result;
}

ControlBar *FrameWnd::GetControlBar(UINT id) const
{
    for (ControlBar *bar : GetControlBars())
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void FrameWnd::UpdateControlBars()
{
    // Hidden bars are passed over, so their buttons and panes keep their old state until the bar
    // is visible and this runs again.
    for (ControlBar *bar : GetControlBars())
        if (bar->IsWindowVisible())
            bar->OnUpdateCmdUI(this, TRUE);
}

// --- Status bar text

void FrameWnd::SetMessageText(const char *text)
{
    if (auto *status = dynamic_cast<StatusBar *>(GetControlBar(AFX_IDW_STATUS_BAR)))
        status->SetPaneText(0, text);
}

void FrameWnd::SetMessageText(UINT id)
{
    std::string message;
    GetMessageString(id, message);
    SetMessageText(message.c_str());
}

void FrameWnd::GetMessageString(UINT id, std::string &message) const
{
    std::string full;
    LoadResourceString(id, full);
    ExtractSubString(message, full, 0);
}

LRESULT FrameWnd::OnSetMessageString(WPARAM id, LPARAM text)
{
    // A text wins over an id, and with neither the idle message is shown. The text is read as a
    // char pointer packed into the LPARAM, so it has to stay valid for the length of the call.
    if (text)
        SetMessageText(reinterpret_cast<const char *>(text));
    else
        SetMessageText(id ? static_cast<UINT>(id) : AFX_IDS_IDLEMESSAGE);
    return 0;
}

// --- Title, menus, accelerators

void FrameWnd::SetTitle(const char *newTitle)
{
    title = newTitle ? newTitle : "";
}

void FrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE) || !Widget())
        return;
    Document *document = GetActiveDocument();
    // With the title "Editor" and a document "a.txt" the caption becomes "Editor - a.txt", or
    // "a.txt - Editor" under FWS_PREFIXTITLE. With no document, or one without a title, it stays
    // "Editor".
    std::string text = title;
    if (addToTitle && document && !document->GetTitle().empty())
        text = (GetStyle() & FWS_PREFIXTITLE) ? document->GetTitle() + " - " + title
                                               : title + " - " + document->GetTitle();
    SetWindowText(text.c_str());
}

void FrameWnd::OnUpdateFrameMenu(Menu *alternate)
{
    Menu *menu = alternate ? alternate : GetDefaultMenu();
    // The menu is set only when it differs from the present one; when there is neither an
    // alternate nor a default menu, the present one stays.
    if (menu != GetMenu() && menu)
        SetMenu(menu);
}

HACCEL FrameWnd::GetDefaultAccelerator()
{
    // A document's own table replaces the frame's completely: the two are not merged, so a key
    // missing from the document's table is not looked up in the frame's.
    if (Document *document = GetActiveDocument())
        if (HACCEL own = document->GetDefaultAccelerator())
            return own;
    return accelerators;
}

BOOL FrameWnd::PreTranslateMessage(MSG *msg)
{
    // Other messages leave here before the table is looked up, which would go through the active
    // document.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR)
        return FALSE;
    HACCEL table = GetDefaultAccelerator();
    return table && TranslateAccelerator(GetSafeHwnd(), table, msg);
}

// --- Commands

BOOL FrameWnd::RouteWithoutApp(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (View *view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, info))
        return TRUE;
    // The base class is named explicitly to reach the frame's own message map; a call to the
    // virtual OnCmdMsg would come back here through the override.
    return Window::OnCmdMsg(id, code, extra, info);
}

BOOL FrameWnd::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (RouteWithoutApp(id, code, extra, info))
        return TRUE;
    App *app = GetApp();
    return app && app->OnCmdMsg(id, code, extra, info);
}

bool FrameWnd::AnyEntryEnabled(Menu &menu)
{
    bool any = false;
    const int count = menu.GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = menu.GetMenuItemID(i);
        if (id == 0)
            continue;
        if (id == 0xFFFFFFFF) {
            Menu *sub = menu.GetSubMenu(i);
            // The recursive call stands before "|| any" on purpose: were the order reversed, a
            // submenu after the first enabled entry would be skipped and its update handlers would
            // not run.
            any = (sub && AnyEntryEnabled(*sub)) || any;
            continue;
        }
        CmdUI entry;
        entry.menu = &menu;
        entry.index = static_cast<UINT>(i);
        entry.indexMax = static_cast<UINT>(count);
        entry.id = id;
        // For ids from 0xF000 up the second argument is false whatever autoMenuEnable says. The
        // entry's state is read on the next line, after its handler has had the chance to change
        // it.
        entry.DoUpdate(this, autoMenuEnable && id < 0xF000);
        any = any || !(menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED));
    }
    return any;
}

void FrameWnd::OnInitMenuPopup(Menu *popup, UINT, BOOL systemMenu)
{
    if (systemMenu || !popup)
        return;
    CmdUI state;
    state.menu = popup;
    state.indexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (state.index = 0; state.index < state.indexMax; ++state.index) {
        state.id = popup->GetMenuItemID(static_cast<int>(state.index));
        if (state.id == 0)
            continue; // a separator
        if (state.id == 0xFFFFFFFF) {
            // A popup item is enabled while any of its entries is, so that
            // a submenu of greyed entries is greyed itself.
            Menu *sub = popup->GetSubMenu(static_cast<int>(state.index));
            // A popup item without a submenu handle keeps its state.
            if (!sub)
                continue;
            const bool any = AnyEntryEnabled(*sub);
            popup->EnableMenuItem(state.index, MF_BYPOSITION | (any ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
        } else {
            state.subMenu = nullptr;
            state.DoUpdate(this, autoMenuEnable && state.id < 0xF000);
        }
        // Counted again because an update handler may add or remove entries; the loop then ends at
        // the menu's new length.
        state.indexMax = static_cast<UINT>(popup->GetMenuItemCount());
    }
}

// For the main window, a refusal in SaveAllModified cancels the whole close; otherwise the
// documents are closed before the window goes. Another frame asks only its active document.
void FrameWnd::OnClose()
{
    App *app = GetApp();
    if (app && app->GetMainWnd() == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    Document *document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this))
        return;
    if (document && document->autoDelete) {
        bool otherFrame = false;
        // The document is closed with the frame only when no view of it lives in another frame.
        // With two frames on one document, closing the first just destroys that frame, and closing
        // the second closes the document.
        for (View *view : document->GetViews())
            otherFrame = otherFrame || view->GetParentFrame() != this;
        if (!otherFrame) {
            // Return at once after this: the frame object has deleted itself with its window.
            document->OnCloseDocument(); // destroys this frame
            return;
        }
    }
    DestroyWindow();
}

void FrameWnd::OnDropFiles(HDROP drop)
{
    SetActiveWindow();
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    App *app = GetApp();
    for (UINT i = 0; i < count && app; ++i) {
        // The query answers the length without the terminator: for a name of 5 characters the
        // buffer gets 6, the second query fills it, and the resize drops the terminator again.
        std::string name(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size()));
        name.resize(name.size() - 1);
        app->OpenDocumentFile(name.c_str());
    }
    // Releases the drop handle, so it has to follow the last DragQueryFile.
    DragFinish(drop);
}

BOOL FrameWnd::OnBarCheck(UINT id)
{
    ControlBar *bar = GetControlBar(id);
    // FALSE reports the command as not handled when the frame has no bar with this id.
    if (!bar)
        return FALSE;
    // The bar's own WS_VISIBLE bit decides, as it does for the check mark in
    // OnUpdateControlBarMenu, so command and mark agree.
    ShowControlBar(bar, !(bar->GetStyle() & WS_VISIBLE), FALSE);
    return TRUE;
}

void FrameWnd::OnUpdateControlBarMenu(CmdUI *cmdUI)
{
    if (ControlBar *bar = GetControlBar(cmdUI->id))
        cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
    else
        cmdUI->ContinueRouting();
}
