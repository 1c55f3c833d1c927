// Turns the toolkit's events on a window's widgets into the window's
// messages (mouse and keys with key flags and client coordinates, paint,
// size, move, close, activation, context menu, dropped files). An event
// goes on to the toolkit only when the window's handler asked for the
// default handling. Layer only.
#pragma once
#include "ui_types.h"
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class Window;

class EventBridge : public QObject {
public:
    explicit EventBridge(Window *window);
    // The window is gone: the bridge lets every event through from now on.
    void Detach();

    // The virtual key of a key event.
    static UINT VirtualKey(const QKeyEvent *event);
    // The MK_ flags of a mouse event (buttons down after it, Shift, Ctrl).
    static UINT KeyFlags(const QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Paint(Window *window, QEvent *event);
    // From the client, or from the window's input widget inside it; the
    // point goes in client coordinates.
    bool Mouse(Window *window, QMouseEvent *event, QWidget *from);
    bool Wheel(Window *window, QEvent *event);
    bool Key(Window *window, QKeyEvent *event);
    // Whether the key event is the one just dispatched from a widget of the
    // window inside this one, handed on by the toolkit to its parent: the
    // window has had its message for it already.
    bool KeyHandedUp(QObject *watched, const QKeyEvent *event);
    bool ContextMenu(Window *window, QEvent *event);
    bool Drop(Window *window, QEvent *event);
    void StateChanged(Window *window, QEvent *event);
    // The tooltip of a control whose parent enabled tooltips: the parent is
    // asked with TTN_NEEDTEXT, the tool named by its handle (TTF_IDISHWND).
    bool ToolTip(Window *window, QEvent *event, QObject *watched);

    HWND handle;
    // The key event dispatched last, and from which widget.
    const QKeyEvent *lastKey = nullptr;
    QPointer<QWidget> lastKeyWidget;
    QEvent::Type lastKeyType = QEvent::None;
    int lastKeyCode = 0;
    quint64 lastKeyTime = 0;
};
