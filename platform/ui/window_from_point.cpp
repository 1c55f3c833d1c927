#include "window.h"
#include "window_state.h"
#include <QApplication>
#include <QWidget>

namespace {

// The deepest visible widget holding the point, searched among the
// top-level windows from the most recently shown; for platforms that cannot
// say which window lies on top.
QWidget *WidgetAtByGeometry(const QPoint &point)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        QWidget *window = *top;
        if (!window->isVisible() || !window->frameGeometry().contains(point))
            continue;
        QWidget *child = window->childAt(window->mapFromGlobal(point));
        return child ? child : window;
    }
    return nullptr;
}

} // namespace

HWND WindowFromPoint(POINT point)
{
    const QPoint at(point.x, point.y);
    QWidget *widget = QApplication::widgetAt(at);
    if (!widget)
        widget = WidgetAtByGeometry(at);
    Window *window = widget ? WindowAtOrAbove(widget) : nullptr;
    return window ? window->GetSafeHwnd() : nullptr;
}
