// The message queue over the toolkit's event loop: posted messages are
// events of one receiver, so they arrive in the order they were posted;
// keys pass the windows' PreTranslateMessage first; the idle handler runs
// whenever the main loop is about to wait.
#include "message_loop.h"
#include "event_bridge.h"
#include "input_state.h"
#include "pre_translate.h"
#include "window_state.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

namespace {

const QEvent::Type POSTED_MESSAGE = static_cast<QEvent::Type>(QEvent::User + 517);
const QEvent::Type KICK_IDLE = static_cast<QEvent::Type>(QEvent::User + 518);

struct PostedMessage : QEvent {
    explicit PostedMessage(const MSG &msg) : QEvent(POSTED_MESSAGE), msg(msg) {}
    MSG msg;
};

bool quitting = false;
int exitCode = 0;
bool mainLoopRunning = false;
// Keeps a handler that pumps messages itself from being entered again.
bool inIdle = false;
LONG idleCount = 0;
int modalDepth = 0;
int focusKept = 0; // FocusKeptScope

std::function<BOOL(LONG)> &IdleHandler()
{
    static std::function<BOOL(LONG)> handler;
    return handler;
}

PreTranslateHook &Hook()
{
    static PreTranslateHook hook;
    return hook;
}

// The window of a widget within its own top-level window.
Window *FocusWindowOf(QWidget *widget)
{
    // The climb stops at the widget's own top-level window; without that, a dialog's child could
    // resolve to the window owning the dialog.
    for (QObject *o = widget; o; o = o->parent()) {
        if (Window *window = WindowFromWidget(o))
            return window;
        if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            return nullptr;
    }
    return nullptr;
}

void Quit(int code)
{
    quitting = true;
    exitCode = code;
    // With no loop running, only the flag is set and PumpWaitingMessages reports it.
    if (mainLoopRunning || modalDepth > 0)
        QCoreApplication::exit(code); // every running loop ends
}

class Pump : public QObject {
public:
    Pump()
    {
        qApp->installEventFilter(this);
        if (auto *dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Pump::AboutToBlock);
        connect(qApp, &QApplication::focusChanged, this, [](QWidget *, QWidget *now) {
            if (focusKept > 0)
                return;
            Window *window = FocusWindowOf(now);
            // Focus on a widget that belongs to no Window leaves the current focus window as it
            // is; a null now means that no widget of the program has the focus, and that is passed
            // on.
            if (window || !now)
                ChangeFocus(window);
        });
    }

protected:
    bool event(QEvent *event) override
    {
        // Its arrival is all that counts: it wakes the loop, which then comes to aboutToBlock
        // again.
        if (event->type() == KICK_IDLE)
            return true;
        if (event->type() != POSTED_MESSAGE)
            return QObject::event(event);
        const MSG &msg = static_cast<PostedMessage *>(event)->msg;
        NoteActivity();
        if (!msg.hwnd) {
            if (msg.message == WM_QUIT)
                Quit(static_cast<int>(msg.wParam));
        } else if (Window *window = Window::FromHandle(msg.hwnd)) {
            window->SendMessage(msg.message, msg.wParam, msg.lParam);
        }
        return true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt gives a key to the native window object before the widget; the widget test skips that
        // first delivery.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        Window *target = FocusWindowOf(static_cast<QWidget *>(watched));
        if (!target)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        NoteModifierState(key->modifiers() & Qt::ShiftModifier, key->modifiers() & Qt::ControlModifier,
                          key->modifiers() & Qt::AltModifier);
        const UINT virtualKey = EventBridge::VirtualKey(key);
        if (!virtualKey)
            return false;
        MSG msg;
        msg.hwnd = target->GetSafeHwnd();
        msg.message = (key->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        msg.wParam = virtualKey;
        // A repeat count of 1, which is also what an auto-repeated key reports.
        msg.lParam = 1;
        return PreTranslate(&msg);
    }

private:
    void AboutToBlock()
    {
        if (!mainLoopRunning || inIdle || modalDepth > 0 || quitting || !IdleHandler())
            return;
        inIdle = true;
        // The handler gets 0 first, then 1, 2 and so on while it answers TRUE; NoteActivity sets
        // the count back to 0.
        const BOOL more = IdleHandler()(idleCount++);
        inIdle = false;
        // Low priority lets messages the handler itself posted go first.
        if (more)
            QCoreApplication::postEvent(this, new QEvent(KICK_IDLE), Qt::LowEventPriority);
    }
};

Pump *ThePump()
{
    static QPointer<Pump> pump;
    // The pump needs the application object; before that exists, the result is null and
    // PostMessage answers FALSE.
    if (!pump && qApp)
        pump = new Pump;
    return pump;
}

} // namespace

void EnsureMessagePump()
{
    ThePump();
}

BOOL PreTranslate(MSG *msg)
{
    if (Hook())
        return Hook()(msg);
    // Goes from the target up through its parents and ends after the first window that is not a
    // child: from an edit field in a frame, the frame is asked but not the frame's owner.
    for (Window *window = Window::FromHandle(msg->hwnd); window; window = window->GetParent()) {
        if (window->PreTranslateMessage(msg))
            return TRUE;
        if (!(window->GetStyle() & WS_CHILD))
            break;
    }
    return FALSE;
}

void SetPreTranslateHook(PreTranslateHook hook)
{
    Hook() = std::move(hook);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is allowed and makes a message for the program itself, such as WM_QUIT.
    if (window && !IsWindow(window))
        return FALSE;
    Pump *pump = ThePump();
    if (!pump)
        return FALSE;
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    QCoreApplication::postEvent(pump, new PostedMessage(msg));
    return TRUE;
}

BOOL Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return state->handle ? ::PostMessage(state->handle, message, wParam, lParam) : FALSE;
}

void PostQuitMessage(int code)
{
    // Goes through the queue, so messages posted earlier are still handled before the quit.
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0);
}

BOOL PumpWaitingMessages()
{
    ThePump();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !quitting;
}

BOOL PeekMessage(MSG *msg, HWND, UINT, UINT, UINT)
{
    PumpWaitingMessages();
    if (!quitting || !msg)
        return FALSE;
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(exitCode);
    return TRUE;
}

BOOL TranslateMessage(const MSG *)
{
    // Nothing to translate: PeekMessage hands out no message but WM_QUIT.
    return TRUE;
}

LRESULT DispatchMessage(const MSG *msg)
{
    return msg ? SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

int RunMessageLoop()
{
    ThePump();
    // Forgets an earlier quit; a WM_QUIT still in the queue acts once exec delivers it.
    quitting = false;
    mainLoopRunning = true;
    idleCount = 0;
    const int code = QCoreApplication::exec();
    mainLoopRunning = false;
    return code;
}

void SetIdleHandler(std::function<BOOL(LONG)> handler)
{
    IdleHandler() = std::move(handler);
}

bool IsQuitting()
{
    return quitting;
}

void NoteActivity()
{
    idleCount = 0;
}

int ModalDepth()
{
    return modalDepth;
}

ModalScope::ModalScope()
{
    ++modalDepth;
}

ModalScope::~ModalScope()
{
    --modalDepth;
}

FocusKeptScope::FocusKeptScope()
{
    ++focusKept;
}

FocusKeptScope::~FocusKeptScope()
{
    --focusKept;
}

int ModalLoop::Run()
{
    ThePump();
    // End came before Run. Nothing clears ended, so one object serves one run.
    if (ended)
        return result;
    if (quitting)
        return -1;
    QEventLoop eventLoop;
    loop = &eventLoop;
    running = true;
    // Holds off idle processing and tells Quit that a loop is running.
    ++modalDepth;
    eventLoop.exec();
    --modalDepth;
    running = false;
    // The event loop lives in this call's stack frame, so a later End must not find it.
    loop = nullptr;
    // Still not ended means that a quit stopped the loop.
    return ended ? result : -1;
}

void ModalLoop::End(int value)
{
    result = value;
    ended = true;
    // Run ignores this exit code and takes the answer from result.
    if (loop)
        static_cast<QEventLoop *>(loop)->exit(0);
}
