// Scroll-bar controls: like a window's own bars, the position moves only
// when the program sets it; the parent gets WM_HSCROLL or WM_VSCROLL with
// the control's handle.
#include "controls.h"
#include "window_state.h"
#include <QScrollBar>

KV_IMPLEMENT_DYNAMIC(ScrollBar, Control)

BOOL ScrollBar::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "ScrollBar", nullptr, style | WS_CHILD, rect, parent, id);
}

// The bar starts with the range 0 to 0 and gets its real one from Show. The callbacks look the
// control up from the widget at each call instead of keeping this, so nothing is sent when no
// ScrollBar belongs to the widget.
QWidget *ScrollBar::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    vertical = cs.style & SBS_VERT;
    auto *bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parentWidget);
    bar->setRange(0, 0);
    // The message has room for 16 bits of the position: 70000 arrives as 4464. A parent with a
    // longer range asks for SIF_TRACKPOS instead.
    auto send = [bar](UINT code, int position) {
        auto *control = dynamic_cast<ScrollBar *>(WindowFromWidget(bar));
        Window *parent = control ? control->GetParent() : nullptr;
        if (parent)
            parent->SendMessage(control->vertical ? WM_VSCROLL : WM_HSCROLL,
                                MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)),
                                reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
    };
    // Reports the position the program last set, not the slider's place, which may already have
    // moved under the mouse.
    ConnectScrollActions(bar, [bar]() {
        auto *control = dynamic_cast<ScrollBar *>(WindowFromWidget(bar));
        return control ? control->GetScrollPos() : bar->sliderPosition();
    }, send);
    return bar;
}

void ScrollBar::Show()
{
    auto *bar = qobject_cast<QScrollBar *>(Widget());
    if (!bar)
        return;
    // Without the blocker, setting the range and value here would emit the bar's signals as if the
    // user had scrolled.
    const QSignalBlocker blocker(bar);
    bar->setRange(info.nMin, LastScrollPosition(info));
    // nPage may be 0, but the widget still needs a step of at least 1.
    bar->setPageStep(std::max(1, static_cast<int>(info.nPage)));
    bar->setValue(info.nPos);
}

int ScrollBar::GetScrollPos() const
{
    return info.nPos;
}

// Returns the position before the change, as SBM_SETPOS answers it.
int ScrollBar::SetScrollPos(int position, BOOL redraw)
{
    return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(position), redraw));
}

void ScrollBar::GetScrollRange(int *minimum, int *maximum) const
{
    const_cast<ScrollBar *>(this)->SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum),
                                               reinterpret_cast<LPARAM>(maximum));
}

void ScrollBar::SetScrollRange(int minimum, int maximum, BOOL)
{
    SendMessage(SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
}

BOOL ScrollBar::SetScrollInfo(const SCROLLINFO *newInfo, BOOL redraw)
{
    return static_cast<BOOL>(SendMessage(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(newInfo)));
}

// The mask travels inside the structure, where the SBM_GETSCROLLINFO handler reads it back to
// choose the fields to fill.
BOOL ScrollBar::GetScrollInfo(SCROLLINFO *out, UINT mask) const
{
    if (out)
        out->fMask = mask;
    return static_cast<BOOL>(const_cast<ScrollBar *>(this)->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(out)));
}

// The methods above send messages that end here, so a program that sends SBM_ messages itself gets
// the same clamping and redrawing. Each change to info is followed by Show to keep the widget in
// step.
LRESULT ScrollBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SBM_SETPOS: {
        const int previous = info.nPos;
        info.nPos = std::clamp(static_cast<int>(wParam), info.nMin, LastScrollPosition(info));
        Show();
        return previous;
    }
    case SBM_GETPOS:
        return info.nPos;
    case SBM_SETRANGE:
        info.nMin = static_cast<int>(wParam);
        // A reversed range collapses to its minimum: 10 to 5 becomes 10 to 10.
        info.nMax = std::max(info.nMin, static_cast<int>(lParam));
        info.nPos = std::clamp(info.nPos, info.nMin, LastScrollPosition(info));
        Show();
        return info.nPos;
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int *>(wParam) = info.nMin;
        if (lParam) *reinterpret_cast<int *>(lParam) = info.nMax;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto *in = reinterpret_cast<const SCROLLINFO *>(lParam);
        if (!in)
            return info.nPos;
        if (in->fMask & SIF_RANGE) {
            info.nMin = in->nMin;
            info.nMax = std::max(in->nMin, in->nMax);
        }
        if (in->fMask & SIF_PAGE)
            info.nPage = in->nPage;
        if (in->fMask & SIF_POS)
            info.nPos = in->nPos;
        // Clamped only after range and page are stored, so a position given in the same call is
        // held to the new limits. An old position is pulled in too when SIF_POS is absent.
        info.nPos = std::clamp(info.nPos, info.nMin, LastScrollPosition(info));
        Show();
        return info.nPos;
    }
    case SBM_GETSCROLLINFO: {
        auto *out = reinterpret_cast<SCROLLINFO *>(lParam);
        if (!out)
            return FALSE;
        // Fields whose bits are not set keep what the caller had in them.
        const UINT mask = out->fMask;
        if (mask & SIF_RANGE) {
            out->nMin = info.nMin;
            out->nMax = info.nMax;
        }
        if (mask & SIF_PAGE)
            out->nPage = info.nPage;
        if (mask & SIF_POS)
            out->nPos = info.nPos;
        if (mask & SIF_TRACKPOS) {
            auto *bar = qobject_cast<QScrollBar *>(Widget());
            out->nTrackPos = bar ? bar->sliderPosition() : info.nPos;
        }
        return TRUE;
    }
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
