// Buttons: push buttons, check boxes (two and three states, automatic or
// not), radio buttons (automatic ones clear the others of their group, the
// buttons up to the next WS_GROUP), group boxes, and owner-drawn push
// buttons (BS_OWNERDRAW), whose whole face the owner draws.
#include "controls.h"
#include "owner_draw_item.h"
#include "resource_images.h"
#include "resources.h"
#include "window_state.h"
#include "../gdi/gdi_to_qt.h"
#include "../text_codec.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>

KV_IMPLEMENT_DYNAMIC(Button, Control)

namespace {

// The button types are numbers within the mask, not separate flags, so they are compared with ==
// after masking; a bit test would take BS_AUTOCHECKBOX (3) for BS_CHECKBOX (2) as well.
DWORD Kind(DWORD style)
{
    return style & BS_TYPEMASK;
}

bool IsCheck(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool IsRadio(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// A push button whose face is its owner's drawing (WM_DRAWITEM).
class OwnerDrawButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        auto *control = dynamic_cast<Button *>(WindowFromWidget(this));
        if (!control)
            return;
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        // Pressed, focused and disabled can hold together, so the owner gets them combined in one
        // value.
        item.itemState = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
        item.rcItem = ToRECT(rect());
        QPainter painter(this);
        DrawOwnerItem(control, item, canvas, &painter, rect());
    }

private:
    OwnerDrawCanvas canvas;
};

} // namespace

BOOL Button::Create(const char *text, DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "Button", text, style | WS_CHILD, rect, parent, id);
}

// Chooses the toolkit widget from the style. Everything but a group box is a QAbstractButton and
// shares the focus and click set-up at the end; a group box returns early, without either.
QWidget *Button::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    const DWORD style = static_cast<DWORD>(cs.style);
    const DWORD kind = Kind(style);
    QAbstractButton *button = nullptr;
    if (kind == BS_GROUPBOX) {
        auto *group = new QGroupBox(parentWidget);
        // A group box surrounds controls that are its siblings, not its children, so the mouse has
        // to pass through it to reach them.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    if ((IsCheck(kind) || IsRadio(kind)) && !(style & BS_PUSHLIKE)) {
        if (IsRadio(kind)) {
            auto *radio = new QRadioButton(parentWidget);
            // The toolkit would make all radio buttons of one parent exclusive. Groups here end at
            // WS_GROUP, and non-automatic buttons leave the others alone, so Clicked does the
            // clearing instead.
            radio->setAutoExclusive(false);
            button = radio;
        } else {
            auto *box = new QCheckBox(parentWidget);
            box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
            button = box;
        }
        // Right-to-left layout puts the box or circle to the right of its text.
        if (style & BS_LEFTTEXT)
            button->setLayoutDirection(Qt::RightToLeft);
    } else {
        auto *push = kind == BS_OWNERDRAW ? new OwnerDrawButton(parentWidget) : new QPushButton(parentWidget);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        // In a dialog the toolkit would otherwise let a focused push button take over as the
        // default; here the style alone decides.
        push->setAutoDefault(false);
        // A check box or radio button with BS_PUSHLIKE is a push button that stays down while
        // checked, which needs a checkable widget.
        push->setCheckable(style & BS_PUSHLIKE);
        if (style & BS_FLAT)
            push->setFlat(true);
        button = push;
    }
    // Without WS_TABSTOP the Tab key passes the button by, but a click still gives it the focus.
    button->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Uses clicked and not toggled: ShowCheck sets the widget's check from code, which emits
    // toggled but not clicked, so Clicked is not entered again. The control is looked up at each
    // click, not held by the lambda.
    QObject::connect(button, &QAbstractButton::clicked, button, [button]() {
        if (auto *control = dynamic_cast<Button *>(WindowFromWidget(button)))
            control->Clicked();
    });
    return button;
}

namespace {

// A button of the picture styles that has its picture shows that alone, as
// the platform's buttons do; its text stays the window text and becomes the
// tip.
void ShowTextOrPicture(QAbstractButton *button, DWORD style, const std::string &text)
{
    // Both the style and a picture are needed. Until BM_SETIMAGE has supplied one, a picture
    // button shows its text, which is why that message calls this function again.
    const bool pictureOnly = (style & (BS_BITMAP | BS_ICON)) && !button->icon().isNull();
    button->setText(pictureOnly ? QString() : AnsiToQString(text));
    button->setToolTip(pictureOnly ? AnsiToQString(text) : QString());
}

// The picture of a disabled button, as the platform greys it: each pixel
// takes the grey of its brightness, and none is darker than the disabled
// text colour, so the picture is as grey as the other disabled controls'
// texts (a picture already drawn grey stays as it is).
QPixmap DisabledPicture(const QImage &picture, const QPalette &palette)
{
    const QColor dark = palette.color(QPalette::Disabled, QPalette::ButtonText);
    // This format holds 32 bits a pixel with colours not multiplied by alpha, so rows can be read
    // as QRgb and the brightness is that of the true colour.
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = qGray(row[x]);
            // With a disabled text colour of grey 120, a pixel of brightness 40 becomes 120 and
            // one of 200 stays 200. Alpha is carried over, so the picture's transparent parts stay
            // so.
            const QRgb shown = level < qGray(dark.rgb()) ? dark.rgb() : qRgb(level, level, level);
            row[x] = qRgba(qRed(shown), qGreen(shown), qBlue(shown), qAlpha(row[x]));
        }
    }
    return QPixmap::fromImage(grey);
}

} // namespace

void Button::ApplyText(const std::string &text)
{
    if (auto *group = qobject_cast<QGroupBox *>(Widget()))
        group->setTitle(AnsiToQString(text));
    else if (auto *button = qobject_cast<QAbstractButton *>(Widget()))
        ShowTextOrPicture(button, State().style, text);
}

// Brings the widget in line with check, the member that holds the true state. Only a check box can
// show the indeterminate state; a radio button or push-like button shows it as not checked.
void Button::ShowCheck()
{
    if (auto *box = qobject_cast<QCheckBox *>(Widget()))
        box->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked
                           : check == BST_CHECKED       ? Qt::Checked
                                                        : Qt::Unchecked);
    else if (auto *button = qobject_cast<QAbstractButton *>(Widget()); button && button->isCheckable())
        button->setChecked(check == BST_CHECKED);
}

// Asks by message, so the answer comes from the BM_GETCHECK case in DefWindowProc. SendMessage is
// not const, which is the reason for the cast.
int Button::GetCheck() const
{
    return static_cast<int>(const_cast<Button *>(this)->SendMessage(BM_GETCHECK));
}

void Button::SetCheck(int value)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

UINT Button::GetState() const
{
    return static_cast<UINT>(const_cast<Button *>(this)->SendMessage(BM_GETSTATE));
}

void Button::SetState(BOOL highlight)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight));
}

UINT Button::GetButtonStyle() const
{
    // The low 16 bits belong to the button and the high ones to the window; BM_SETSTYLE replaces
    // the same 16 bits.
    return GetStyle() & 0xFFFF;
}

void Button::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw);
}

// What a click does, whether from the widget or from BM_CLICK: moves the check on for the
// automatic kinds, then tells the parent. The other kinds keep their check, and the parent's
// handler may set it.
void Button::Clicked()
{
    // A two-state box goes to checked from anything but checked. A three-state box goes round
    // unchecked, checked, indeterminate: 0, 1, 2 and back to 0.
    const DWORD kind = Kind(GetStyle());
    if (kind == BS_AUTOCHECKBOX)
        check = check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (kind == BS_AUTO3STATE)
        check = (check + 1) % 3;
    else if (kind == BS_AUTORADIOBUTTON && check != BST_CHECKED) {
        check = BST_CHECKED;
        // The other automatic radio buttons of the group go out.
        if (Window *parent = GetParent()) {
            const auto siblings = parent->GetChildren();
            auto self = std::find(siblings.begin(), siblings.end(), this);
            auto first = self;
            // Steps back to the button that opens the group, which may be this one, or to the
            // first child if none has WS_GROUP. For A (WS_GROUP), B, C, D (WS_GROUP), a click on C
            // starts at A, clears A and B, and stops at D.
            while (first != siblings.begin() && !((*first)->GetStyle() & WS_GROUP))
                --first;
            for (auto it = first; it != siblings.end(); ++it) {
                // The first button carries WS_GROUP itself, so the flag ends the group only on a
                // later one.
                if (it != first && ((*it)->GetStyle() & WS_GROUP))
                    break;
                // Other controls within the group are passed over without ending it. SetCheck does
                // not notify the parent, so it hears of the clicked button alone.
                if (auto *other = dynamic_cast<Button *>(*it); other && other != this &&
                                                               Kind(other->GetStyle()) == BS_AUTORADIOBUTTON)
                    other->SetCheck(BST_UNCHECKED);
            }
        }
    }
    ShowCheck(); // the toolkit's own toggle is undone for the buttons that do not check themselves
    // Sent last, so a parent that asks for the check in its handler gets the new state.
    NotifyParent(BN_CLICKED);
}

UINT Button::SetFocusCode() const
{
    // The focus codes are given only for a button with BS_NOTIFY; otherwise the answer is 0.
    return (GetStyle() & BS_NOTIFY) ? BN_SETFOCUS : 0;
}

UINT Button::KillFocusCode() const
{
    return (GetStyle() & BS_NOTIFY) ? BN_KILLFOCUS : 0;
}

LRESULT Button::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for a group box, so the cases below that touch the widget test it first.
    auto *button = qobject_cast<QAbstractButton *>(Widget());
    switch (message) {
    case BM_GETCHECK:
        return check;
    case BM_SETCHECK:
        check = static_cast<int>(wParam) & 3;
        ShowCheck();
        return 0;
    case BM_GETSTATE:
        // The check takes the two lowest bits, with pushed (4) and focus (8) above them: a checked
        // button with the focus gives 1 | 8 = 9.
        return check | (button && button->isDown() ? BST_PUSHED : 0) | (button && button->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (button)
            button->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Replaces the low word and keeps the window styles: 0x50010000 set to style 1 becomes
        // 0x50010001. The widget stays the same one; of its looks only the default mark follows.
        State().style = (State().style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setDefault(Kind(static_cast<DWORD>(wParam)) == BS_DEFPUSHBUTTON);
        return 0;
    // Acts as a click without going through the widget, so the enabled state has to be tested
    // here.
    case BM_CLICK:
        if (IsWindowEnabled())
            Clicked();
        return 0;
    case BM_SETIMAGE: {
        // lParam is a resource id here, not a picture handle. If no image is found, the button
        // keeps the face it had.
        const QImage image = LoadResourceImage(wParam == IMAGE_ICON ? RT_ICON : RT_BITMAP, static_cast<UINT>(lParam));
        if (button && !image.isNull()) {
            QIcon icon(QPixmap::fromImage(image));
            icon.addPixmap(DisabledPicture(image, button->palette()), QIcon::Disabled);
            button->setIcon(icon);
            // Without this the toolkit would fit the picture to its own default icon size.
            button->setIconSize(image.size());
            ShowTextOrPicture(button, State().style, State().text);
        }
        return 0;
    }
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
