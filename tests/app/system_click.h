// A click as the windowing system delivers it: a press and, a moment
// later, the release at a screen point, given to the top-level window,
// where the toolkit finds the window under it (popup grabs and all).
#pragma once
#include "platform/ui/message_loop.h"
#include <QPoint>
#include <QWindow>

QT_BEGIN_NAMESPACE
// The toolkit's entry for input from the windowing system (what its own test
// library calls).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
QT_END_NAMESPACE

namespace kvtest {

// time: the events' clock, moved on by the click.
inline void SystemClick(QWindow *window, QPoint global, int &time)
{
    const QPointF local = window->mapFromGlobal(global);
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, ++time);
    PumpWaitingMessages();
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, time += 120);
    PumpWaitingMessages();
}

} // namespace kvtest
