// The widgets behind plain windows: a bare surface the layer paints from
// the window's backing image, and a container that adds the window's own
// scroll bars (WS_HSCROLL, WS_VSCROLL) around such a surface. Layer only.
#pragma once
#include <QScrollBar>
#include <QWidget>

class PlainWidget : public QWidget {
public:
    explicit PlainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
};

class ScrolledWidget : public QWidget {
public:
    explicit ScrolledWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    PlainWidget *Viewport() const { return viewport; }
    QScrollBar *Bar(int which) const { return bars[which]; } // SB_HORZ, SB_VERT
    // Shows or hides a bar and lays the viewport out at once (even while hidden).
    void SetBarShown(int which, bool shown);
    bool BarShown(int which) const { return shown[which]; }
    void Relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PlainWidget *viewport;
    QScrollBar *bars[2];
    bool shown[2] = {false, false};
};
