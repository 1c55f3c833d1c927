/*
 * Moves a control bar between the sides of a main window and a floating window of its own,
 * translating between style bits, docking bar ids and Qt's tool bar areas. Placing, docking and
 * floating each record the frame's handle first, and GetDockingFrame resolves it later. The
 * floating flag tells Dock whether to turn a separate window back into a child, and Float whether
 * the bar must first leave the main window's layout. While a bar is docked, that layout holds its
 * current side, so GetDockedSide asks Qt instead of keeping a copy.
 */
#include "control_bar.h"
#include "app.h"
#include "control_styles.h"
#include "frame_wnd.h"
#include "window_state.h"
#include <QMainWindow>
#include <QToolBar>

KV_IMPLEMENT_DYNAMIC(ControlBar, Window)

namespace {

// Expects a single side: a combination of bits matches no case and gives the top, so callers
// reduce a style with FirstSide first.
Qt::ToolBarArea AreaOf(DWORD side)
{
    switch (side) {
    case CBRS_ALIGN_BOTTOM: return Qt::BottomToolBarArea;
    case CBRS_ALIGN_LEFT: return Qt::LeftToolBarArea;
    case CBRS_ALIGN_RIGHT: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

Qt::ToolBarAreas AreasOf(DWORD style)
{
    Qt::ToolBarAreas areas;
    if (style & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
    if (style & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
    if (style & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
    if (style & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
    return areas;
}

// The first side the style allows, top first.
DWORD FirstSide(DWORD style)
{
    // Left and right together give left; a style without any side gives the top.
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        if (style & side)
            return side;
    return CBRS_ALIGN_TOP;
}

} // namespace

UINT DockBarOfSide(DWORD side)
{
    switch (side) {
    case CBRS_ALIGN_BOTTOM: return AFX_IDW_DOCKBAR_BOTTOM;
    case CBRS_ALIGN_LEFT: return AFX_IDW_DOCKBAR_LEFT;
    case CBRS_ALIGN_RIGHT: return AFX_IDW_DOCKBAR_RIGHT;
    default: return AFX_IDW_DOCKBAR_TOP;
    }
}

DWORD SideOfDockBar(UINT dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    default: return 0;
    }
}

bool ControlBar::PaintsItself() const
{
    return FindMessageEntry(WM_PAINT) != nullptr;
}

void ControlBar::SetBarStyle(DWORD style)
{
    barStyle = style;
}

void ControlBar::EnableDocking(DWORD style)
{
    // Only the side bits are kept, so zero means no docking and also makes the tool bar immovable.
    dockingEnabled = style & CBRS_ALIGN_ANY;
    if (auto *toolBar = qobject_cast<QToolBar *>(Widget())) {
        toolBar->setAllowedAreas(AreasOf(dockingEnabled));
        toolBar->setMovable(dockingEnabled != 0);
    }
}

DWORD ControlBar::GetDockedSide() const
{
    if (floating)
        return 0;
    auto *toolBar = qobject_cast<QToolBar *>(Widget());
    FrameWnd *frame = GetDockingFrame();
    auto *main = frame ? qobject_cast<QMainWindow *>(frame->Widget()) : nullptr;
    // Without a tool bar in a main window there is no layout to ask, so the style's side bits
    // answer, possibly several at once.
    if (!toolBar || !main)
        return barStyle & CBRS_ALIGN_ANY;
    switch (main->toolBarArea(toolBar)) {
    case Qt::BottomToolBarArea: return CBRS_ALIGN_BOTTOM;
    case Qt::LeftToolBarArea: return CBRS_ALIGN_LEFT;
    case Qt::RightToolBarArea: return CBRS_ALIGN_RIGHT;
    default: return CBRS_ALIGN_TOP;
    }
}

FrameWnd *ControlBar::GetDockingFrame() const
{
    // The cast yields null when the window is not a FrameWnd, so callers check the result.
    return dynamic_cast<FrameWnd *>(FromHandle(frameHandle));
}

SIZE ControlBar::CalcFixedLayout(BOOL, BOOL)
{
    const QWidget *w = Widget();
    // An invalid QSize stands in when there is no widget, which comes out as -1 by -1.
    const QSize size = w ? w->sizeHint() : QSize();
    return SIZE{size.width(), size.height()};
}

SIZE ControlBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout(mode & LM_STRETCH, mode & LM_HORZ);
}

void ControlBar::PlaceInFrame(FrameWnd *frame)
{
    frameHandle = frame->GetSafeHwnd();
    auto *main = qobject_cast<QMainWindow *>(frame->Widget());
    auto *toolBar = qobject_cast<QToolBar *>(Widget());
    if (!main || !toolBar)
        return;
    // isHidden tells the bar's own state even while the frame is not on screen, which isVisible
    // would not.
    const bool hidden = Widget()->isHidden();
    main->addToolBar(AreaOf(FirstSide(barStyle)), toolBar);
    toolBar->setVisible(!hidden);
}

void ControlBar::Dock(FrameWnd *frame, UINT dockBarId, const RECT *place)
{
    frameHandle = frame->GetSafeHwnd();
    auto *main = qobject_cast<QMainWindow *>(frame->Widget());
    auto *toolBar = qobject_cast<QToolBar *>(Widget());
    if (!main || !toolBar)
        return;
    const bool hidden = toolBar->isHidden();
    DWORD side = SideOfDockBar(dockBarId);
    // Zero means the id named none of the four docking bars; the sides enabled for docking then
    // take precedence over the bar's style.
    if (!side)
        side = FirstSide(dockingEnabled ? dockingEnabled : barStyle);
    if (floating) {
        // Qt::Widget drops the tool window flags set by Float, making the bar an ordinary child
        // again. Reparenting hides a widget, which is why its visibility was read beforehand.
        toolBar->setParent(main, Qt::Widget);
        floating = false;
    }
    // Each bar docked without a place starts a new row of its side, as the
    // class library's docking does; one docked at a place joins the last row.
    const Qt::ToolBarArea area = AreaOf(side);
    // One break is enough, and it must precede adding the bar. The first bar on a side needs none.
    for (QToolBar *other : main->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        if (!place && other != toolBar && main->toolBarArea(other) == area) {
            main->addToolBarBreak(area);
            break;
        }
    main->addToolBar(area, toolBar);
    toolBar->setVisible(!hidden);
    ReportGeometry(this);
}

void ControlBar::Float(FrameWnd *frame, POINT point)
{
    frameHandle = frame->GetSafeHwnd();
    auto *main = qobject_cast<QMainWindow *>(frame->Widget());
    QWidget *w = Widget();
    if (!w)
        return;
    const bool hidden = w->isHidden();
    // A bar that already floats has left the layout, so only its parent and position are renewed.
    // removeToolBar hides the bar, so the hidden state is read before it.
    if (auto *toolBar = qobject_cast<QToolBar *>(w); toolBar && main && !floating)
        main->removeToolBar(toolBar);
    // The main window's top-level window becomes the parent, so the floating bar stays above it
    // and is destroyed with it.
    w->setParent(main ? main->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint);
    w->move(point.x, point.y);
    floating = true;
    w->setVisible(!hidden);
    ReportGeometry(this);
}
