/*
 * Turns the Win32 progress bar calls into messages that the control sends to itself, and carries
 * them out on a QProgressBar. The methods only pack their arguments. DefWindowProc does the work,
 * so a PBM_ message sent from elsewhere gets the same treatment as a method call. Position and
 * range live in the Qt widget, and the step lives in the control.
 */
#include "controls.h"
#include "window_state.h"
#include <QProgressBar>

KV_IMPLEMENT_DYNAMIC(ProgressCtrl, Control)

BOOL ProgressCtrl::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "msctls_progress32", nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget *ProgressCtrl::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    auto *bar = new QProgressBar(parentWidget);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setOrientation((cs.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    return bar;
}

void ProgressCtrl::SetRange(int lower, int upper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

int ProgressCtrl::SetPos(int position)
{
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position)));
}

int ProgressCtrl::GetPos() const
{
    // SendMessage is not const, hence the cast; the PBM_GETPOS case only reads.
    return static_cast<int>(const_cast<ProgressCtrl *>(this)->SendMessage(PBM_GETPOS));
}

int ProgressCtrl::OffsetPos(int delta)
{
    return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}

int ProgressCtrl::SetStep(int newStep)
{
    return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(newStep)));
}

int ProgressCtrl::StepIt()
{
    return static_cast<int>(SendMessage(PBM_STEPIT));
}

LRESULT ProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *bar = qobject_cast<QProgressBar *>(Widget());
    if (!bar)
        return Control::DefWindowProc(message, wParam, lParam);
    // Read before the switch changes anything, because the position messages answer with the old
    // position.
    const int previous = bar->value();
    switch (message) {
    case PBM_SETRANGE:
        bar->setRange(LOWORD(lParam), HIWORD(lParam));
        return previous;
    case PBM_SETRANGE32:
        bar->setRange(static_cast<int>(wParam), static_cast<int>(lParam));
        return previous;
    case PBM_SETPOS:
        bar->setValue(std::clamp(static_cast<int>(wParam), bar->minimum(), bar->maximum()));
        return previous;
    case PBM_DELTAPOS:
        // The way through intptr_t keeps the sign of a negative delta: -5 at position 20 gives 15.
        bar->setValue(std::clamp(previous + static_cast<int>(static_cast<intptr_t>(wParam)), bar->minimum(), bar->maximum()));
        return previous;
    case PBM_SETSTEP: {
        const int old = step;
        step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // With range 0 to 100, step 30 and position 90, next is 120 and wraps to 20. Landing
        // exactly on the maximum does not wrap. The clamp below catches a step longer than the
        // range.
        int next = previous + step;
        if (next > bar->maximum())
            next = bar->minimum() + (next - bar->maximum()); // wraps as the system's bar does
        bar->setValue(std::clamp(next, bar->minimum(), bar->maximum()));
        return previous;
    }
    case PBM_GETPOS:
        return previous;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
