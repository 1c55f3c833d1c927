/*
 * Turns toolkit events on a window's widgets into window messages. The event filter finds the
 * window by its handle, selects events by the widget they arrived on and hands them to a helper,
 * which notes the input state, packs the parameters and dispatches the message. True from the
 * filter stops the event, and false lets the widget handle it too. A dispatch returns true when
 * the message should pass on to the toolkit, so most helpers return its inverse. Handlers may
 * destroy the window, so code that needs it after a dispatch tests the handle again.
 */
#include "event_bridge.h"
#include "drop_files.h"
#include "input_state.h"
#include "keepable_text.h"
#include "message_loop.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QUrl>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>
#include <map>

namespace {

// A virtual key names the key, not the character, so the shifted and unshifted characters share an
// entry: colon and semicolon both give VK_OEM_1. VirtualKey handles letters, digits, function keys
// and some keypad keys before it looks here.
const std::map<int, UINT> kKeys = {
    {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},  {Qt::Key_Clear, VK_CLEAR},     {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},         {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_Shift, VK_SHIFT},     {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},        {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Space, VK_SPACE},   {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},       {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},  {Qt::Key_Plus, VK_OEM_PLUS},   {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},  {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},  {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},       {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},  {Qt::Key_Asterisk, VK_MULTIPLY},
};

void NoteModifiers(Qt::KeyboardModifiers modifiers)
{
    NoteModifierState(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier);
}

LPARAM PointParam(QPoint p)
{
    return MAKEPOINTLPARAM(p.x(), p.y());
}

} // namespace

// The handle is kept rather than the pointer, so each event can find out whether the window still
// exists.
EventBridge::EventBridge(Window *window) : handle(window->GetSafeHwnd()) {}

// With the handle cleared, later events pass untouched. The deletion waits for the event loop, so
// a filter call still on the stack does not lose its object.
void EventBridge::Detach()
{
    handle = nullptr;
    deleteLater();
}

UINT EventBridge::VirtualKey(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    // A 5 on the keypad gives VK_NUMPAD0 + 5, and one in the top row gives the character code '5'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (event->modifiers() & Qt::KeypadModifier) ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0)
                                                          : static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    // Must come before the table, which would give plus, minus, slash and period as keys of the
    // main block.
    if (event->modifiers() & Qt::KeypadModifier) {
        switch (key) {
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Period: return VK_DECIMAL;
        default: break;
        }
    }
    const auto found = kKeys.find(key);
    // Zero means no virtual key; Key then sends no key message but still sends the characters.
    return found == kKeys.end() ? 0 : found->second;
}

// The toolkit gives the buttons as they are after the event, so the release of the left button
// comes without MK_LBUTTON.
UINT EventBridge::KeyFlags(const QMouseEvent *event)
{
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

bool EventBridge::eventFilter(QObject *watched, QEvent *event)
{
    Window *window = Window::FromHandle(handle);
    if (!window)
        return false;
    const QObject *client = window->ClientWidget();
    const QObject *outer = window->Widget();
    switch (event->type()) {
    case QEvent::Paint:
        return watched == client && Paint(window, event);
    case QEvent::Resize:
    case QEvent::Move:
        // Geometry is only reported; the event goes on, as the widget needs it for its own layout.
        if (watched == outer || watched == client)
            ReportGeometry(window);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The input widget is where the mouse arrives when it is not the client, such as the
        // viewport of a multi-line edit. Events on other watched widgets are left alone.
        if (watched != client && watched != window->State().input)
            return false;
        return Mouse(window, static_cast<QMouseEvent *>(event), static_cast<QWidget *>(watched));
    case QEvent::Wheel:
        return watched == client && Wheel(window, event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (KeyHandedUp(watched, static_cast<QKeyEvent *>(event)))
            return false;
        return Key(window, static_cast<QKeyEvent *>(event));
    case QEvent::ContextMenu:
        return ContextMenu(window, event);
    case QEvent::Close:
        // While the layer itself destroys the window, the close goes through to the toolkit
        // without another WM_CLOSE.
        if (watched != outer || window->State().destroying)
            return false;
        NoteActivity();
        window->DispatchFromToolkit(WM_CLOSE, 0, 0);
        event->ignore(); // the window decides; closing destroys it through the layer
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (watched == outer && static_cast<QWidget *>(watched)->isWindow())
            window->SendMessage(WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return watched == outer && Drop(window, event);
    case QEvent::ToolTip:
        return ToolTip(window, event, watched);
    case QEvent::WindowStateChange:
        if (watched == outer && static_cast<QWidget *>(watched)->isWindow())
            StateChanged(window, event);
        return false;
    default:
        return false;
    }
}

bool EventBridge::Paint(Window *window, QEvent *event)
{
    WindowState &state = window->State();
    // A window without its own painting leaves the event to its widget.
    if (!state.paints)
        return false;
    PaintInvalid(window);
    // Painting may have destroyed the window or left it without a backing image; the event counts
    // as handled all the same. Otherwise only the exposed rectangles are copied from the image.
    if (!IsWindow(handle) || !state.backing)
        return true;
    QPainter painter(state.client);
    for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
        painter.drawImage(rect, *state.backing, rect);
    return true;
}

bool EventBridge::Mouse(Window *window, QMouseEvent *event, QWidget *from)
{
    // The modifiers and buttons are noted before any dispatch, so a handler that asks for them
    // gets the state of this event.
    NoteModifiers(event->modifiers());
    NoteButtonState(event->buttons() & Qt::LeftButton, event->buttons() & Qt::RightButton,
                    event->buttons() & Qt::MiddleButton);
    NoteMouseWindow(handle);
    const UINT flags = KeyFlags(event);
    QPoint at = event->position().toPoint();
    // Messages carry client coordinates, so a point from the input widget is converted first.
    if (QWidget *client = window->ClientWidget(); client && from != client)
        at = from->mapTo(client, at);
    const LPARAM point = PointParam(at);
    UINT message = WM_MOUSEMOVE;
    // Without doubleClicks the second press is sent as an ordinary button-down, because down is
    // also true for a double click.
    const bool dbl = event->type() == QEvent::MouseButtonDblClick && window->State().doubleClicks;
    const bool down = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (event->type() != QEvent::MouseMove) {
        NoteActivity();
        switch (event->button()) {
        case Qt::LeftButton: message = dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case Qt::RightButton: message = dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case Qt::MiddleButton: message = dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        // Other buttons have no message here and are left to the widget.
        default: return false;
        }
    }
    // The cursor message is sent only while no window has the capture. It carries the mouse
    // message in its high word, which is why that is worked out first.
    if (!Window::GetCapture()) {
        window->DispatchFromToolkit(WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                                    MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
        if (!IsWindow(handle))
            return true;
    }
    if (down) {
        // The answer stays MA_ACTIVATE unless a handler sets another. With either of the two "eat"
        // answers the press ends here and no button message follows.
        LRESULT activate = MA_ACTIVATE;
        window->DispatchFromToolkit(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window->GetTopLevelParent()->GetSafeHwnd()),
                                    MAKELPARAM(HTCLIENT, static_cast<WORD>(message)), &activate);
        if (!IsWindow(handle) || activate == MA_ACTIVATEANDEAT || activate == MA_NOACTIVATEANDEAT)
            return true;
    }
    const bool pass = window->DispatchFromToolkit(message, flags, point);
    // The window is looked up again, as the handler may have destroyed it. While it has live DCs,
    // its client widget is asked to repaint.
    if (Window *w = Window::FromHandle(handle); w && w->State().liveDCs > 0 && w->ClientWidget())
        w->ClientWidget()->update();
    return !pass;
}

bool EventBridge::Wheel(Window *window, QEvent *event)
{
    auto *wheel = static_cast<QWheelEvent *>(event);
    NoteModifiers(wheel->modifiers());
    NoteActivity();
    UINT flags = CurrentKeyFlags();
    const int delta = wheel->angleDelta().y();
    // The delta is packed as a signed 16-bit value: -120 becomes 0xFF88 in the high word. Unlike
    // the mouse messages, this one carries screen coordinates.
    const bool pass = window->DispatchFromToolkit(
        WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(static_cast<short>(delta))),
        PointParam(wheel->globalPosition().toPoint()));
    return !pass;
}

// The toolkit offers a key that a widget did not accept to its parents, with the same event
// object. True means that this bridge has already seen the key on a descendant. The address alone
// proves nothing, as a later event may reuse it, so type, key and time must match too. The first
// widget stays noted, so the test also holds further up.
bool EventBridge::KeyHandedUp(QObject *watched, const QKeyEvent *event)
{
    auto *widget = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
    const bool again = event == lastKey && event->type() == lastKeyType && event->key() == lastKeyCode &&
                       event->timestamp() == lastKeyTime && widget && lastKeyWidget && widget != lastKeyWidget &&
                       widget->isAncestorOf(lastKeyWidget);
    if (!again) {
        lastKey = event;
        lastKeyWidget = widget;
        lastKeyType = event->type();
        lastKeyCode = event->key();
        lastKeyTime = event->timestamp();
    }
    return again;
}

bool EventBridge::Key(Window *window, QKeyEvent *event)
{
    const bool down = event->type() == QEvent::KeyPress;
    // A character the program cannot keep is refused before any window
    // sees the key, the toolkit's own edits included.
    if (down && !AcceptKeepableText(event->text(), window))
        return true;
    NoteModifiers(event->modifiers());
    const UINT key = VirtualKey(event);
    NoteKey(key, down);
    NoteActivity();
    const bool alt = event->modifiers() & Qt::AltModifier;
    // Bit 0 is a repeat count of 1 and bits 16 to 23 hold the scan code. Bit 29 tells Alt, bit 30
    // that the key was already down, and bit 31 a release. Scan code 0x1E gives 0x001E0001 when
    // pressed and 0xC01E0001 when released.
    LPARAM flags = 1 | (static_cast<LPARAM>(event->nativeScanCode() & 0xFF) << 16);
    if (alt)
        flags |= LPARAM{1} << 29;
    if (down && event->isAutoRepeat())
        flags |= LPARAM{1} << 30;
    if (!down)
        flags |= LPARAM{3} << 30;
    const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    bool pass = true;
    if (key)
        pass = window->DispatchFromToolkit(message, key, flags);
    // Characters follow a press only, and only when the window survived the key message.
    if (down && IsWindow(handle)) {
        // Shift+Tab comes as its own key without text; the system sends it
        // as a Tab character with Shift down. Delete carries a DEL character
        // here, where the system sends none (an edit would insert it).
        const QString text = event->key() == Qt::Key_Backtab && event->text().isEmpty() ? QStringLiteral("\t")
                             : event->key() == Qt::Key_Delete                         ? QString()
                                                                                      : event->text();
        for (char c : QStringToAnsi(text)) {
            Window *w = Window::FromHandle(handle);
            if (!w)
                break;
            // Each byte is a message of its own. The dispatch stands before "&& pass" so that it
            // runs even when an earlier message was handled; one handled message is enough to keep
            // the key from the widget.
            pass = w->DispatchFromToolkit(alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c), flags) && pass;
        }
    }
    return !pass;
}

bool EventBridge::ContextMenu(Window *window, QEvent *event)
{
    auto *menu = static_cast<QContextMenuEvent *>(event);
    // The point (-1, -1) tells the handler that the menu was asked for by keyboard; otherwise it
    // gets screen coordinates.
    const QPoint p = menu->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : menu->globalPos();
    const bool pass = window->DispatchFromToolkit(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), PointParam(p));
    return !pass;
}

// The window manager minimized or maximized a top-level window: the window
// gets the system command. When its handler keeps the command for itself
// (a tool window collapses instead), the window's former state comes back.
void EventBridge::StateChanged(Window *window, QEvent *event)
{
    QWidget *widget = window->Widget();
    // Changes made while the layer shows the window are ignored, as are windows whose message map
    // has no entry for the command.
    if (!widget || window->State().showing || !window->FindMessageEntry(WM_SYSCOMMAND))
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    const Qt::WindowStates now = widget->windowState();
    UINT command = 0;
    // Only a state that is newly set counts, so restoring a window sends nothing. A maximized
    // window that is minimized may carry both flags and gives SC_MINIMIZE.
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
        command = SC_MINIMIZE;
    else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
        command = SC_MAXIMIZE;
    if (!command)
        return;
    NoteActivity();
    // True means that no handler kept the command, so the new state stays.
    if (window->DispatchFromToolkit(WM_SYSCOMMAND, command, 0) || !IsWindow(handle))
        return;
    // A window manager that minimizes a window's owners with it (its
    // transient group) has them come back too.
    QPointer<QWidget> target(widget);
    // The state is put back from the event loop, after the current change has been processed. The
    // widget may be gone by then, hence the guarded pointer.
    QTimer::singleShot(0, widget, [target, before]() {
        if (!target)
            return;
        for (QWidget *owner = target->parentWidget() ? target->parentWidget()->window() : nullptr; owner;
             owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr)
            if (owner->isMinimized()) {
                // Only the minimized flag is removed, so an owner that was maximized comes back
                // maximized.
                owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
                owner->show();
            }
        target->setWindowState(before);
        target->show();
        target->raise();
        target->activateWindow();
    });
}

bool EventBridge::Drop(Window *window, QEvent *event)
{
    // Enter and move events derive from the drop event, so this cast fits all three.
    auto *drop = static_cast<QDropEvent *>(event);
    if (!(window->GetExStyle() & WS_EX_ACCEPTFILES) || !drop->mimeData()->hasUrls())
        return false;
    std::vector<std::string> files;
    // Links that are not local files are skipped; the drag is refused only when no file remains.
    for (const QUrl &url : drop->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(QStringToAnsi(url.toLocalFile()));
    if (files.empty())
        return false;
    // Entering and moving must be accepted too, or the toolkit would not deliver the drop. The
    // files are handed over only on the drop itself.
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        NoteActivity();
        // The event arrives on the outer widget, while WM_DROPFILES needs the point in client
        // coordinates.
        const QPoint p = window->ClientWidget()->mapFrom(window->Widget(), drop->position().toPoint());
        DeliverDroppedFiles(window, std::move(files), POINT{p.x(), p.y()});
    }
    return true;
}
