/*
 * Presents a Win32 static control as a QLabel. CreateWidget translates the style bits into
 * alignment, frame and wrapping, ApplyText fills in the text of controls that show text, and
 * DefWindowProc answers the image messages by setting a pixmap. StaticLabel reports mouse releases
 * to the parent when the style asks for it.
 */
#include "controls.h"
#include "resource_images.h"
#include "resources.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QLabel>
#include <QMouseEvent>

KV_IMPLEMENT_DYNAMIC(Static, Control)

namespace {

// The text with '&' prefixes taken out ("&&" is one '&').
QString WithoutPrefixes(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&File" gives "File" and "A && B" gives "A & B"; a lone '&' at the end is dropped.
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += text[i];
    }
    return AnsiToQString(out);
}

class StaticLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (auto *control = dynamic_cast<Static *>(WindowFromWidget(this)))
            if (control->GetStyle() & SS_NOTIFY)
                control->NotifyParent(STN_CLICKED);
    }
};

} // namespace

BOOL Static::Create(const char *text, DWORD style, const RECT &rect, Window *parent, UINT id)
{
    return CreateEx(0, "Static", text, style | WS_CHILD, rect, parent, id);
}

QWidget *Static::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    auto *label = new StaticLabel(parentWidget);
    // The kinds are numbers within the mask, not separate flags, so they are compared whole.
    const DWORD kind = static_cast<DWORD>(cs.style) & SS_TYPEMASK;
    switch (kind) {
    case SS_CENTER: label->setAlignment(Qt::AlignHCenter | Qt::AlignTop); break;
    case SS_RIGHT: label->setAlignment(Qt::AlignRight | Qt::AlignTop); break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: label->setAutoFillBackground(true); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: label->setFrameStyle(QFrame::Box | QFrame::Plain); break;
    case SS_ETCHEDHORZ: label->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
    case SS_ETCHEDVERT: label->setFrameStyle(QFrame::VLine | QFrame::Sunken); break;
    case SS_ETCHEDFRAME: label->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
    default: label->setAlignment(Qt::AlignLeft | Qt::AlignTop); break;
    }
    // Wrapping is for these three text kinds; others, such as SS_LEFTNOWORDWRAP, do not wrap.
    label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
    // Replaces only the vertical part, so centred or right-aligned text stays that way.
    if (cs.style & SS_CENTERIMAGE)
        label->setAlignment((label->alignment() & ~Qt::AlignTop) | Qt::AlignVCenter);
    // Comes after the switch, so it replaces a frame chosen by the kind.
    if (cs.style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

void Static::ApplyText(const std::string &text)
{
    auto *label = qobject_cast<QLabel *>(Widget());
    if (!label)
        return;
    const DWORD kind = GetStyle() & SS_TYPEMASK;
    // QLabel::setText would throw away a pixmap set through STM_SETIMAGE or STM_SETICON.
    if (kind == SS_ICON || kind == SS_BITMAP)
        return;
    label->setText((GetStyle() & SS_NOPREFIX) ? AnsiToQString(text) : WithoutPrefixes(text));
}

LRESULT Static::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *label = qobject_cast<QLabel *>(Widget());
    switch (message) {
    case STM_SETIMAGE:
    case STM_SETICON: {
        // lParam: an image resource id (the layer's images are resources).
        const UINT type = message == STM_SETICON || wParam == IMAGE_ICON ? RT_ICON : RT_BITMAP;
        const QImage image = LoadResourceImage(type, static_cast<UINT>(lParam));
        // An image that cannot be loaded leaves the label as it was; the reply is 0 either way,
        // not the previous image.
        if (label && !image.isNull())
            label->setPixmap(QPixmap::fromImage(image));
        return 0;
    }
    default:
        return Control::DefWindowProc(message, wParam, lParam);
    }
}
