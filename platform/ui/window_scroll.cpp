// Window: its own scroll bars. Positions follow the Windows rules: the
// position stays within [min, max - page + 1], and the bar does not move by
// itself; the window answers WM_HSCROLL/WM_VSCROLL and sets the position.
#include "window_state.h"
#include "plain_widget.h"

namespace {

// With a page, the bar is needed when the range holds more units than one page shows: range 0 to 9
// has 10 units, so page 10 needs no bar and page 9 does. Without a page, any range wider than a
// single position needs one.
bool Needed(const SCROLLINFO &info)
{
    return info.nPage ? info.nMax - info.nMin + 1 > static_cast<int>(info.nPage) : info.nMax > info.nMin;
}

void Apply(Window *window, int bar, bool disableNoScroll)
{
    WindowState &state = window->State();
    auto *scrolled = dynamic_cast<ScrolledWidget *>(state.widget.data());
    if (!scrolled || bar < 0 || bar > 1)
        return;
    const SCROLLINFO &info = state.scrollInfo[bar];
    QScrollBar *q = scrolled->Bar(bar);
    // Signals stay off while the bar is brought in line with scrollInfo, so the update is not
    // announced as a change made by the user. The earlier blocking state is put back afterwards.
    const bool blocked = q->blockSignals(true);
    // The range goes in before the value, because Qt clamps a value to the range in force at that
    // moment. The bar's maximum is the last reachable position, not nMax.
    q->setRange(info.nMin, LastScrollPosition(info));
    q->setPageStep(std::max(1, static_cast<int>(info.nPage)));
    q->setValue(info.nPos);
    q->blockSignals(blocked);
    const bool needed = Needed(info);
    q->setEnabled(needed);
    scrolled->SetBarShown(bar, needed || disableNoScroll);
    // Showing or hiding a bar can change the client area, so this comes after SetBarShown.
    ReportGeometry(window);
}

// The toolkit's bar actions as scroll codes; the bar goes back to the
// window's position until the window sets a new one.
void Connect(Window *window, ScrolledWidget *scrolled, int bar)
{
    QScrollBar *q = scrolled->Bar(bar);
    const HWND handle = window->GetSafeHwnd();
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    // The thumb's place while it is dragged is also the bar's track
    // position (GetScrollInfo with SIF_TRACKPOS), in full 32 bits.
    auto send = [handle, message, bar](UINT code, int position) {
        // The lambdas keep the handle rather than the window pointer and look the window up at
        // every action; a handle that no longer leads to a window ends the call.
        Window *w = Window::FromHandle(handle);
        if (!w)
            return;
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            w->State().scrollInfo[bar].nTrackPos = position;
        // The message carries only the low 16 bits of the position: 70000 arrives as 4464. That is
        // why nTrackPos is stored before the message goes out, so the handler can read the full
        // value through GetScrollInfo.
        w->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), 0);
    };
    ConnectScrollActions(q, [handle, bar]() {
        Window *w = Window::FromHandle(handle);
        return w ? w->State().scrollInfo[bar].nPos : 0;
    }, send);
}

} // namespace

// Each call adds new connections, so a second call on the same widget would send every scroll
// message twice. A widget that is not a ScrolledWidget is left alone.
void ConnectScrollBars(Window *window)
{
    if (auto *scrolled = dynamic_cast<ScrolledWidget *>(window->Widget()))
        for (int bar : {SB_HORZ, SB_VERT})
            Connect(window, scrolled, bar);
}

// Range, page and position are taken in that order because each limits the next. The result is the
// position after clamping, so 0 can mean either position 0 or a rejected call.
BOOL Window::SetScrollInfo(int bar, const SCROLLINFO *info, BOOL)
{
    if (!info || bar < 0 || bar > 1)
        return FALSE;
    SCROLLINFO &own = state->scrollInfo[bar];
    if (info->fMask & SIF_RANGE) {
        own.nMin = info->nMin;
        own.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        own.nPage = std::min<UINT>(info->nPage, static_cast<UINT>(own.nMax - own.nMin + 1));
    if (info->fMask & SIF_POS)
        own.nPos = info->nPos;
    // Runs even without SIF_POS, so a smaller range or larger page pulls the old position back in:
    // position 95 with range 0 to 99 and page 10 becomes 90.
    own.nPos = std::clamp(own.nPos, own.nMin, LastScrollPosition(own));
    own.nTrackPos = own.nPos;
    Apply(this, bar, info->fMask & SIF_DISABLENOSCROLL);
    return own.nPos;
}

BOOL Window::GetScrollInfo(int bar, SCROLLINFO *info, UINT mask) const
{
    if (!info || bar < 0 || bar > 1)
        return FALSE;
    const SCROLLINFO &own = state->scrollInfo[bar];
    info->fMask = mask;
    if (mask & SIF_RANGE) {
        info->nMin = own.nMin;
        info->nMax = own.nMax;
    }
    if (mask & SIF_PAGE)
        info->nPage = own.nPage;
    if (mask & SIF_POS)
        info->nPos = own.nPos;
    if (mask & SIF_TRACKPOS)
        info->nTrackPos = own.nTrackPos;
    return TRUE;
}

int Window::GetScrollPos(int bar) const
{
    return bar >= 0 && bar <= 1 ? state->scrollInfo[bar].nPos : 0;
}

// Goes through SetScrollInfo, so the position is clamped there; the old one must be read first, as
// it is the return value.
int Window::SetScrollPos(int bar, int position, BOOL redraw)
{
    const int previous = GetScrollPos(bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(bar, &info, redraw);
    return previous;
}

void Window::GetScrollRange(int bar, int *minimum, int *maximum) const
{
    const SCROLLINFO none;
    const SCROLLINFO &own = bar >= 0 && bar <= 1 ? state->scrollInfo[bar] : none;
    if (minimum)
        *minimum = own.nMin;
    if (maximum)
        *maximum = own.nMax;
}

void Window::SetScrollRange(int bar, int minimum, int maximum, BOOL redraw)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = minimum;
    info.nMax = maximum;
    SetScrollInfo(bar, &info, redraw);
}

// Changes visibility only and leaves scrollInfo as it is. The next SetScrollInfo on that bar
// decides anew from range and page whether it shows.
void Window::ShowScrollBar(UINT bar, BOOL show)
{
    auto *scrolled = dynamic_cast<ScrolledWidget *>(state->widget.data());
    if (!scrolled)
        return;
    if (bar == static_cast<UINT>(SB_HORZ) || bar == static_cast<UINT>(SB_BOTH))
        scrolled->SetBarShown(SB_HORZ, show);
    if (bar == static_cast<UINT>(SB_VERT) || bar == static_cast<UINT>(SB_BOTH))
        scrolled->SetBarShown(SB_VERT, show);
    ReportGeometry(this);
}

int Window::GetScrollLimit(int bar) const
{
    return bar >= 0 && bar <= 1 ? LastScrollPosition(state->scrollInfo[bar]) : 0;
}

int LastScrollPosition(const SCROLLINFO &info)
{
    // Range 0 to 99 with page 10 gives 99 - 9 = 90. A page of 0 takes nothing off, so the result
    // is 99, and a page larger than the range gives nMin.
    return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

void ConnectScrollActions(QAbstractSlider *bar, std::function<int()> position,
                          std::function<void(UINT, int)> send)
{
    // The bar is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, position, send](int action) {
        // Qt has already moved the slider position for this action but not yet the value. The
        // proposed place must be read before the next line overwrites it.
        const int proposed = bar->sliderPosition();
        // Qt copies the slider position into the value after this handler, so restoring it keeps
        // the bar still. It happens before send, or it would undo a position the window sets while
        // handling the message.
        bar->setSliderPosition(position());
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: send(SB_LINEDOWN, 0); break;
        case QAbstractSlider::SliderSingleStepSub: send(SB_LINEUP, 0); break;
        case QAbstractSlider::SliderPageStepAdd: send(SB_PAGEDOWN, 0); break;
        case QAbstractSlider::SliderPageStepSub: send(SB_PAGEUP, 0); break;
        case QAbstractSlider::SliderToMinimum: send(SB_TOP, 0); break;
        case QAbstractSlider::SliderToMaximum: send(SB_BOTTOM, 0); break;
        case QAbstractSlider::SliderMove: send(SB_THUMBTRACK, proposed); break;
        default: break;
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, send]() {
        send(SB_THUMBPOSITION, bar->sliderPosition());
        send(SB_ENDSCROLL, 0);
    });
}
