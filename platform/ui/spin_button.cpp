// Up-down controls. The up arrow moves the position toward the upper
// limit (which may be the smaller number: the control's own default range
// runs from 100 down to 0). The parent may change or refuse each step
// through UDN_DELTAPOS, and learns the new position from WM_VSCROLL (or
// WM_HSCROLL with UDS_HORZ).
#include "controls.h"
#include "window_state.h"
#include <QBoxLayout>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

KV_IMPLEMENT_DYNAMIC(SpinButton, Control)

BOOL SpinButton::Create(DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "msctls_updown32", nullptr, style | WS_CHILD, rect, parent, id);
}

// Refusing focus lets the user click the arrows without taking the keyboard from the buddy.
// Auto-repeat makes a held arrow emit clicked again and again, and each one is a full Step with
// its own notification.
QWidget *SpinButton::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    const bool horizontal = cs.style & UDS_HORZ;
    auto *widget = new QWidget(parentWidget);
    auto *layout = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(widget)) : new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *up = new QToolButton(widget);
    auto *down = new QToolButton(widget);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton *button : {up, down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (horizontal) {
        layout->addWidget(down);
        layout->addWidget(up);
    } else {
        layout->addWidget(up);
        layout->addWidget(down);
    }
    QObject::connect(up, &QToolButton::clicked, widget, [widget]() {
        if (auto *control = dynamic_cast<SpinButton *>(WindowFromWidget(widget)))
            control->Step(+1);
    });
    QObject::connect(down, &QToolButton::clicked, widget, [widget]() {
        if (auto *control = dynamic_cast<SpinButton *>(WindowFromWidget(widget)))
            control->Step(-1);
    });
    return widget;
}

// Runs from WM_CREATE. With UDS_AUTOBUDDY the window just before this one becomes the buddy;
// without a buddy or an alignment style, nothing is moved.
void SpinButton::AttachToBuddy()
{
    const DWORD style = GetStyle();
    if (style & UDS_AUTOBUDDY)
        if (Window *previous = GetWindow(GW_HWNDPREV))
            buddy = previous->GetSafeHwnd();
    Window *partner = FromHandle(buddy);
    if (!partner || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return ShowInBuddy();
    // The arrows take their width off the buddy's side.
    const QRect own = Widget()->geometry();
    QRect box = partner->Widget()->geometry();
    const int width = own.width();
    // For a buddy at x 10, 100 wide, and arrows 20 wide, right alignment leaves the buddy at 10
    // with width 80 and puts the arrows at 90. The + 1 is there because QRect::right() is the last
    // column inside. Left alignment puts the arrows at 10; setLeft keeps the right edge, so the
    // buddy starts at 30 with width 80.
    if (style & UDS_ALIGNRIGHT) {
        box.setWidth(std::max(0, box.width() - width));
        MoveWindow(box.right() + 1, box.top(), width, box.height(), TRUE);
    } else {
        MoveWindow(box.left(), box.top(), width, box.height(), TRUE);
        box.setLeft(box.left() + width);
    }
    partner->MoveWindow(box.left(), box.top(), box.width(), box.height(), TRUE);
    ShowInBuddy();
}

void SpinButton::ShowInBuddy()
{
    Window *partner = FromHandle(buddy);
    if (!partner || !(GetStyle() & UDS_SETBUDDYINT))
        return;
    char text[32];
    // Hexadecimal shows the position as unsigned, so -1 reads 0xFFFFFFFF.
    if (base == 16)
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(position));
    else
        std::snprintf(text, sizeof text, "%d", position);
    partner->SetWindowText(text);
}

// The upper limit goes in the low word and the lower in the high word, each as a signed 16-bit
// number: 40000 would come back as -25536. SetRange32 carries larger limits.
void SpinButton::SetRange(int newLower, int newUpper)
{
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(newUpper), static_cast<WORD>(newLower)));
}

void SpinButton::SetRange32(int newLower, int newUpper)
{
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(newLower), newUpper);
}

void SpinButton::GetRange(int &outLower, int &outUpper) const
{
    const_cast<SpinButton *>(this)->SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&outLower),
                                                reinterpret_cast<LPARAM>(&outUpper));
}

int SpinButton::SetPos(int newPosition)
{
    return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(newPosition), 0)));
}

int SpinButton::GetPos() const
{
    return static_cast<int>(const_cast<SpinButton *>(this)->SendMessage(UDM_GETPOS));
}

int SpinButton::SetPos32(int newPosition)
{
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, newPosition));
}

// Although const, this can change the stored position, because the handler takes over a valid
// number typed into the buddy.
int SpinButton::GetPos32(BOOL *error) const
{
    return static_cast<int>(const_cast<SpinButton *>(this)->SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
}

// Returns the former buddy. The new one gets the position as text, but the arrows are not
// realigned to it.
Window *SpinButton::SetBuddy(Window *newBuddy)
{
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(newBuddy ? newBuddy->GetSafeHwnd() : nullptr))));
}

Window *SpinButton::GetBuddy() const
{
    return FromHandle(buddy);
}

// Starts from the number in the buddy when that is valid, otherwise from the last stored position;
// the error itself is not acted on.
void SpinButton::Step(int direction)
{
    BOOL error = FALSE;
    const int current = GetPos32(&error);
    NMUPDOWN change;
    change.iPos = current;
    // With lower 100 and upper 0 the up arrow gives -1, so 50 becomes 49, which is a step toward
    // the upper limit.
    change.iDelta = direction * (upper >= lower ? 1 : -1);
    // The parent may destroy this control while handling a message. The handle is copied first so
    // that IsWindow can be asked before any member is touched again.
    const HWND handle = GetSafeHwnd();
    if (NotifyParent(UDN_DELTAPOS, &change.hdr) || !IsWindow(handle))
        return; // refused
    const int low = std::min(lower, upper), high = std::max(lower, upper);
    // Uses the delta as the parent left it, which may be larger than one step.
    int next = current + change.iDelta;
    if (next < low || next > high) {
        // In a range of 0 to 10, a step up from 10 goes to 0 with UDS_WRAP and stays at 10 without
        // it. The parent gets the scroll messages in both cases.
        if (!(GetStyle() & UDS_WRAP))
            next = std::clamp(next, low, high);
        else
            next = next < low ? high : low;
    }
    position = next;
    ShowInBuddy();
    if (Window *parent = GetParent()) {
        const UINT message = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        parent->SendMessage(message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(handle));
        if (IsWindow(handle))
            parent->SendMessage(message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(handle));
    }
}

// The range, position and buddy setters above send messages handled here, so both ways of calling
// behave alike.
LRESULT SpinButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        AttachToBuddy();
        return 0;
    // The words are sign-extended, so negative limits work. The position is not adjusted to a new
    // range here; the next UDM_SETPOS clamps its own value.
    case UDM_SETRANGE:
        upper = static_cast<SHORT>(LOWORD(lParam));
        lower = static_cast<SHORT>(HIWORD(lParam));
        return 0;
    case UDM_SETRANGE32:
        lower = static_cast<int>(wParam);
        upper = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE:
        return MAKELRESULT(static_cast<WORD>(upper), static_cast<WORD>(lower));
    case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int *>(wParam) = lower;
        if (lParam) *reinterpret_cast<int *>(lParam) = upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int previous = position;
        const int wanted = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
        // The limits are ordered first, because the range may run downward and std::clamp needs
        // the smaller one first.
        position = std::clamp(wanted, std::min(lower, upper), std::max(lower, upper));
        ShowInBuddy();
        return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        // The buddy's text is the position when the control keeps it there.
        bool error = false;
        if (Window *partner = FromHandle(buddy); partner && (GetStyle() & UDS_SETBUDDYINT)) {
            std::string text;
            partner->GetWindowText(text);
            std::string digits;
            // Thousands separators and spaces are dropped, so "1,250" reads as 1250.
            for (char c : text)
                if (c != ',' && c != ' ')
                    digits += c;
            char *end = nullptr;
            const long value = std::strtol(digits.c_str(), &end, base == 16 ? 16 : 10);
            // Empty text, leftover characters or a number outside the range count as an error, and
            // the stored position then stands. Base 16 accepts the 0x prefix that ShowInBuddy
            // writes.
            error = digits.empty() || *end != '\0' || value < std::min(lower, upper) || value > std::max(lower, upper);
            if (!error)
                position = static_cast<int>(value);
        }
        if (message == UDM_GETPOS32) {
            if (lParam)
                *reinterpret_cast<BOOL *>(lParam) = error;
            return position;
        }
        // The high word is 1 on error and the low word holds only 16 bits of the position;
        // UDM_GETPOS32 returns it whole.
        return MAKELRESULT(static_cast<WORD>(position), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
        const HWND previous = buddy;
        buddy = reinterpret_cast<HWND>(wParam);
        ShowInBuddy();
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy);
    case UDM_SETBASE: {
        const int previous = base;
        // Anything but 16 selects decimal, and the buddy's text is rewritten in the new base.
        base = wParam == 16 ? 16 : 10;
        ShowInBuddy();
        return previous;
    }
    case UDM_GETBASE:
        return base;
    case UDM_SETACCEL:
        return TRUE;
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
