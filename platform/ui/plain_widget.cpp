/*
 * Sets up a paint surface that Qt does not erase, and a container that fits two scroll bars around
 * it.
 */
#include "plain_widget.h"
#include <QStyle>

PlainWidget::PlainWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

ScrolledWidget::ScrolledWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    viewport = new PlainWidget(this);
    bars[0] = new QScrollBar(Qt::Horizontal, this);
    bars[1] = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar *bar : bars) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    // Focus given to the container goes to the surface, since the bars refuse it.
    setFocusProxy(viewport);
}

void ScrolledWidget::SetBarShown(int which, bool show)
{
    if (shown[which] == show)
        return;
    shown[which] = show;
    bars[which]->setVisible(show);
    Relayout();
}

void ScrolledWidget::Relayout()
{
    // Each shown bar takes its extent from the other dimension: at 200 by 100 with extent 16 and
    // only the vertical bar shown, the viewport is 184 by 100. The clamps keep sizes from going
    // negative in a tiny container.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = width() - (shown[1] ? extent : 0);
    const int h = height() - (shown[0] ? extent : 0);
    viewport->setGeometry(0, 0, std::max(0, w), std::max(0, h));
    bars[0]->setGeometry(0, std::max(0, h), std::max(0, w), extent);
    bars[1]->setGeometry(std::max(0, w), 0, extent, std::max(0, h));
}

void ScrolledWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}
