// Window: creation, destruction, taking over existing windows, relations.
#include "window_state.h"
#include "app.h"
#include "event_bridge.h"
#include "message_loop.h"
#include "frame_wnd.h"
#include "plain_widget.h"
#include "pre_translate.h"
#include "resources.h"
#include "window_class.h"
#include "../text_codec.h"
#include <QTimer>
#include <deque>

KV_IMPLEMENT_DYNAMIC(Window, CmdTarget)

KV_BEGIN_MESSAGE_MAP(Window, CmdTarget)
KV_END_MESSAGE_MAP()

Window::Window() : state(std::make_unique<WindowState>(this)) {}

Window::~Window()
{
    // By now the derived part of the object is gone, so virtual calls made during this
    // destruction, PostNcDestroy among them, reach Window's own versions. A class that needs its
    // overrides to run must be destroyed through DestroyWindow first.
    if (state->handle)
        DestroyWindow();
}

HWND Window::GetSafeHwnd() const
{
    return state ? state->handle : nullptr;
}

QWidget *Window::Widget() const
{
    return state->widget;
}

QWidget *Window::ClientWidget() const
{
    return state->client;
}

BOOL Window::PreCreateWindow(CREATESTRUCT &)
{
    return TRUE;
}

void Window::PostNcDestroy() {}

void Window::OnChildCreated(Window *) {}

bool Window::PaintsItself() const
{
    return true;
}

QWidget *Window::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    Qt::WindowFlags flags;
    if (!(cs.style & WS_CHILD)) {
        flags = Qt::Window;
        // A title bar takes both bits of WS_CAPTION; a border or a dialog
        // frame alone (a pop-up such as a splash) has none.
        if ((cs.style & WS_CAPTION) != WS_CAPTION)
            flags |= Qt::FramelessWindowHint;
        if (cs.dwExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        if (cs.dwExStyle & WS_EX_TOOLWINDOW)
            flags |= Qt::Tool;
    }
    if (cs.style & (WS_HSCROLL | WS_VSCROLL)) {
        auto *scrolled = new ScrolledWidget(parentWidget, flags);
        // The viewport becomes the client, so painting and child windows stay inside the scroll
        // bars. CreateEx reads this field after the call and hands it to AttachWidget.
        State().client = scrolled->Viewport();
        return scrolled;
    }
    return new PlainWidget(parentWidget, flags);
}

BOOL Window::Create(const char *className, const char *windowName, DWORD style, const RECT &rect, Window *parent,
                    UINT id, void *createParam)
{
    return CreateEx(0, className, windowName, style, rect, parent, id, createParam);
}

BOOL Window::CreateEx(DWORD exStyle, const char *className, const char *windowName, DWORD style, const RECT &rect,
                      Window *parent, UINT id, void *createParam)
{
    // One object holds one window at a time; after DestroyWindow the handle is null again and the
    // object can be created anew.
    if (state->handle)
        return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent ? parent->GetSafeHwnd() : nullptr;
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
    cs.lpCreateParams = createParam;
    cs.hInstance = GetResourceHandle();
    // The override may change the structure, so style, parent, names and geometry are read from cs
    // after this point, not from the parameters.
    if (!PreCreateWindow(cs))
        return FALSE;
    const DWORD finalStyle = static_cast<DWORD>(cs.style);
    const bool child = finalStyle & WS_CHILD;
    Window *parentWindow = FromHandle(cs.hwndParent);
    if (child && !parentWindow)
        return FALSE;
    QWidget *parentWidget = nullptr;
    // A child goes inside its parent's client widget. An owned window hangs on the toolkit's
    // top-level window instead, even when the given parent is itself a child.
    if (parentWindow)
        parentWidget = child ? parentWindow->ClientWidget() : parentWindow->Widget()->window();

    // CreateWidget may fill these two. A client left null makes AttachWidget use the widget itself
    // as client.
    state->client = nullptr;
    state->input = nullptr;
    QWidget *widget = CreateWidget(cs, parentWidget);
    if (!widget)
        return FALSE;
    const WindowClassInfo info = FindWindowClass(cs.lpszClass);
    state->className = cs.lpszClass ? cs.lpszClass : "";
    state->classCursor = info.cursor;
    state->doubleClicks = info.style & CS_DBLCLKS;
    state->eraseBackground = info.background != CLR_INVALID;
    if (state->eraseBackground)
        state->background = info.background;
    state->text = cs.lpszName ? cs.lpszName : "";
    if (!child && parentWindow)
        state->owner = parentWindow->GetSafeHwnd();
    AttachWidget(widget, state->client, finalStyle, cs.dwExStyle, child ? static_cast<int>(id) : 0);

    // A negative extent becomes 0: left 10 and right 5 give cx = -5 and a width of 0.
    const int cx = cs.cx == CW_USEDEFAULT ? 400 : std::max(0, cs.cx);
    const int cy = cs.cy == CW_USEDEFAULT ? 300 : std::max(0, cs.cy);
    // With a default x only the size is set and the place is left to the toolkit; y is not looked
    // at.
    if (cs.x == CW_USEDEFAULT)
        widget->resize(cx, cy);
    else
        widget->setGeometry(cs.x, cs.y, cx, cy);
    if (auto *scrolled = dynamic_cast<ScrolledWidget *>(widget))
        scrolled->Relayout();
    if (!child)
        widget->setWindowTitle(AnsiToQString(state->text));
    if (child && parentWindow)
        parentWindow->OnChildCreated(this);

    // Handlers called from here on may destroy the window and delete this object. The local copy
    // lets IsWindow be asked without touching members.
    const HWND handle = state->handle;
    if (child && !state->text.empty()) {
        // A handler may replace state->text while it still reads the message's pointer, so the
        // message carries a copy.
        const std::string text = state->text;
        SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    state->reportedSize = ClientSize(this);
    state->reportedPosition = widget->pos();
    // A WM_CREATE handler refuses the window by returning -1. It may also have destroyed the
    // window already, hence the check before DestroyWindow.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsWindow(handle))
            DestroyWindow();
        return FALSE;
    }
    if (!IsWindow(handle))
        return FALSE;
    // The size is read again because the WM_CREATE handler may have changed it. Width goes in the
    // low word and height in the high word: 640 by 480 is sent as 0x01E00280.
    const QSize size = ClientSize(this);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
    SendMessage(WM_MOVE, 0, MAKEPOINTLPARAM(widget->x(), widget->y()));
    if (!IsWindow(handle))
        return FALSE;
    // Showing comes last, after the handlers have seen creation, size and position. A child
    // without WS_VISIBLE is hidden explicitly, since the toolkit would otherwise show it together
    // with its parent.
    if (finalStyle & WS_VISIBLE)
        ShowWindow(finalStyle & WS_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOW);
    else if (child)
        widget->hide();
    return TRUE;
}

void Window::AttachWidget(QWidget *widget, QWidget *client, DWORD style, DWORD exStyle, int id)
{
    EnsureMessagePump();
    state->widget = widget;
    state->client = client ? client : widget;
    state->handle = AllocateHandle(this);
    // The widget itself carries visibility and enabling, so these two bits are not stored, where
    // they could go stale.
    state->style = style & ~(WS_VISIBLE | WS_DISABLED);
    state->exStyle = exStyle;
    state->id = id;
    // Both widgets lead back to this window, so an event or a search that starts at either one
    // finds it.
    MapWidget(widget, this);
    MapWidget(state->client, this);
    state->bridge = new EventBridge(this);
    widget->installEventFilter(state->bridge);
    if (state->client != widget)
        state->client->installEventFilter(state->bridge);
    if (state->input)
        state->input->installEventFilter(state->bridge);
    const HWND handle = state->handle;
    // The handle is captured rather than this, because the object may be gone when the signal
    // comes; the lookup then gives null. Clearing the widget first keeps FinishDestroy from hiding
    // or deleting one that is already being destroyed.
    QObject::connect(widget, &QObject::destroyed, state->bridge, [handle]() {
        // The toolkit deleted the widget: the window is gone without its messages.
        if (Window *window = FromHandle(handle)) {
            window->state->widget = nullptr;
            window->state->client = nullptr;
            window->FinishDestroy();
        }
    });
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    if (exStyle & WS_EX_ACCEPTFILES)
        widget->setAcceptDrops(true);
    ConnectScrollBars(this);
    state->paints = PaintsItself();
    if (state->paints) {
        // The whole client area starts out invalid with erasing due, so the first paint covers all
        // of it.
        state->invalid = QRegion(QRect(QPoint(0, 0), state->client->size()));
        state->eraseNeeded = true;
    }
}

BOOL Window::DestroyWindow()
{
    if (!state->handle || state->destroying)
        return FALSE;
    // A WM_DESTROY handler that calls DestroyWindow again gets FALSE instead of starting a second
    // round.
    state->destroying = true;
    if (GetCapture() == this)
        ReleaseCapture();
    SendMessage(WM_DESTROY);
    // Destroying one child can delete its object or a sibling's. The list therefore holds handles,
    // and FromHandle gives null for those already gone. Children finish completely before this
    // window gets WM_NCDESTROY.
    std::vector<HWND> children;
    for (Window *child : GetChildren())
        children.push_back(child->GetSafeHwnd());
    for (HWND child : children)
        if (Window *window = FromHandle(child))
            window->DestroyWindow();
    SendMessage(WM_NCDESTROY);
    if (App *app = GetApp(); app && app->mainWindow == this) {
        app->mainWindow = nullptr;
        PostQuitMessage(0); // the main window's end is the program's
    }
    FinishDestroy();
    // Read beforehand, because PostNcDestroy may free the state with the object. A class that
    // deletes itself there must leave autoDelete off, or the object would be deleted twice.
    const bool autoDelete = state->autoDelete;
    PostNcDestroy(); // may delete this
    if (autoDelete)
        delete this;
    return TRUE;
}

void Window::FinishDestroy()
{
    // Both DestroyWindow and the widget's destroyed signal end here; the null handle makes a
    // second call do nothing.
    if (!state->handle)
        return;
    for (auto &[id, timer] : state->timers)
        delete timer;
    state->timers.clear();
    ReleaseHandle(state->handle);
    state->handle = nullptr;
    QWidget *widget = state->widget;
    UnmapWindow(this);
    if (state->bridge) {
        state->bridge->Detach();
        state->bridge = nullptr;
    }
    state->widget = nullptr;
    state->client = nullptr;
    state->backing.reset();
    // The window disappears at once, but its widget is deleted later, since one of the widget's
    // own events may still be running. A borrowed widget is left to its owner.
    if (widget && !state->borrowedWidget) {
        widget->hide();
        widget->deleteLater();
    }
    state->destroying = false;
}

BOOL Window::SubclassWindow(HWND handle)
{
    Window *previous = FromHandle(handle);
    if (!previous || state->handle || previous == this)
        return FALSE;
    // This object takes the widget, its handle and its state; who owns
    // which object does not change.
    std::swap(state, previous->state);
    // The first swap moved this flag along with the rest, so it is swapped back. If previous had
    // TRUE and this object FALSE, each has its own value again, and previous is deleted below.
    std::swap(state->autoDelete, previous->state->autoDelete);
    state->self = this;
    previous->state->self = previous;
    RebindHandle(handle, this);
    MapWidget(state->widget, this);
    MapWidget(state->client, this);
    // The new object can turn on painting from the backing image but cannot turn it off.
    state->paints = state->paints || PaintsItself();
    // The layer's own object for the control has nothing left to do.
    if (previous->state->autoDelete)
        delete previous;
    return TRUE;
}

BOOL Window::SubclassDlgItem(UINT id, Window *parent)
{
    Window *control = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return control ? SubclassWindow(control->GetSafeHwnd()) : FALSE;
}

// --- Relations

std::vector<Window *> Window::GetChildren() const
{
    std::vector<Window *> children;
    if (!state->client)
        return children;
    std::deque<QObject *> pending;
    auto addChildrenOf = [&](QObject *object) {
        for (QObject *o : object->children())
            pending.push_back(o);
    };
    addChildrenOf(state->client);
    if (state->widget != state->client)
        addChildrenOf(state->widget);
    // The search goes breadth first through widgets that belong to no window and stops at each
    // window found, so grandchildren are not listed. This window's own client also turns up among
    // the widget's children; it is skipped because its children are already queued.
    while (!pending.empty()) {
        QObject *o = pending.front();
        pending.pop_front();
        Window *window = WindowFromWidget(o);
        if (window == this)
            continue;
        if (window) {
            if ((window->GetStyle() & WS_CHILD) && window->Widget() == o)
                children.push_back(window);
            continue;
        }
        if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            continue; // an owned window, not a child
        addChildrenOf(o);
    }
    return children;
}

Window *Window::GetParent() const
{
    if (!state->widget)
        return nullptr;
    if (state->style & WS_CHILD)
        return WindowAtOrAbove(state->widget->parent());
    // The owner is kept as a handle, so an owner that has been destroyed gives null. A top-level
    // window without WS_POPUP has no parent here, though GetOwner still reports its owner.
    return (state->style & WS_POPUP) ? FromHandle(state->owner) : nullptr;
}

Window *Window::GetOwner() const
{
    if (state->owner)
        return FromHandle(state->owner);
    return (state->style & WS_CHILD) ? GetParent() : nullptr;
}

void Window::SetOwner(Window *owner)
{
    state->owner = owner ? owner->GetSafeHwnd() : nullptr;
}

Window *Window::GetTopLevelParent() const
{
    const Window *window = this;
    while (window && (window->GetStyle() & WS_CHILD)) {
        Window *parent = window->GetParent();
        // A child with no window above it ends the climb and is itself returned.
        if (!parent)
            break;
        window = parent;
    }
    return const_cast<Window *>(window);
}

FrameWnd *Window::GetParentFrame() const
{
    for (Window *window = GetParent(); window; window = window->GetParent())
        if (auto *frame = dynamic_cast<FrameWnd *>(window))
            return frame;
    return nullptr;
}

FrameWnd *Window::GetTopLevelFrame() const
{
    FrameWnd *frame = dynamic_cast<FrameWnd *>(const_cast<Window *>(this));
    if (!frame)
        frame = GetParentFrame();
    // Climbs to the outermost frame: from a view in a frame nested in a main frame, the result is
    // the main frame.
    while (frame)
        if (FrameWnd *outer = frame->GetParentFrame())
            frame = outer;
        else
            break;
    return frame;
}

BOOL Window::IsChild(const Window *window) const
{
    // The walk starts at the parent, so a window is not its own child. GetParent passes from a
    // pop-up to its owner, so owned pop-ups count as descendants too.
    for (const Window *w = window ? window->GetParent() : nullptr; w; w = w->GetParent())
        if (w == this)
            return TRUE;
    return FALSE;
}

Window *Window::GetDlgItem(int id) const
{
    // Searches direct children only; when ids repeat, the first in GetChildren order wins.
    for (Window *child : GetChildren())
        if (child->GetDlgCtrlID() == id)
            return child;
    return nullptr;
}

int Window::GetDlgCtrlID() const
{
    return state->id;
}

int Window::SetDlgCtrlID(int id)
{
    const int previous = state->id;
    state->id = id;
    return previous;
}

Window *Window::GetWindow(UINT relation) const
{
    if (relation == GW_OWNER)
        return FromHandle(state->owner);
    if (relation == GW_CHILD) {
        const auto children = GetChildren();
        return children.empty() ? nullptr : children.front();
    }
    Window *parent = GetParent();
    // The remaining relations are between siblings, which only child windows have. Among A, B and
    // C, B's next is C and its previous is A, while C's next is null.
    if (!parent || !(GetStyle() & WS_CHILD))
        return nullptr;
    const auto siblings = parent->GetChildren();
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return self + 1 == siblings.end() ? nullptr : *(self + 1);
    case GW_HWNDPREV: return self == siblings.begin() ? nullptr : *(self - 1);
    default: return nullptr;
    }
}

// --- The calls on handles

BOOL DestroyWindow(HWND window)
{
    Window *w = Window::FromHandle(window);
    return w ? w->DestroyWindow() : FALSE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window *w = Window::FromHandle(dialog);
    Window *item = w ? w->GetDlgItem(id) : nullptr;
    return item ? item->GetSafeHwnd() : nullptr;
}

HWND GetParent(HWND window)
{
    Window *w = Window::FromHandle(window);
    Window *parent = w ? w->GetParent() : nullptr;
    return parent ? parent->GetSafeHwnd() : nullptr;
}
