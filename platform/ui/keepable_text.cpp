#include "keepable_text.h"
#include "app.h"
#include "message_box.h"
#include "message_loop.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace {

// Refuses a change of the line's text that brings in characters the code
// page lacks; the edit then keeps its text as it was. The box comes after
// the change is over, once for the refused text, so that the edit is not
// in the middle of its own work when the box takes the focus.
class KeepableValidator : public QValidator {
public:
    explicit KeepableValidator(QLineEdit *line) : QValidator(line), line(line) {}

    State validate(QString &input, int &) const override
    {
        if (UnkeepableCharacters(input).isEmpty())
            return Acceptable;
        if (!boxPending) {
            boxPending = true;
            QTimer::singleShot(0, line, [this, input]() {
                boxPending = false;
                AcceptKeepableText(input, WindowAtOrAbove(line));
            });
        }
        return Invalid;
    }

private:
    QPointer<QLineEdit> line;
    mutable bool boxPending = false;
};

} // namespace

QString UnkeepableRefusal(const QStringList &characters)
{
    return QStringLiteral("This text cannot be kept: a diagram holds Western (Windows-1252) characters only, and "
                          "these are not among them:\n%1\n\nNothing was changed.")
        .arg(NameCharacters(characters));
}

bool AcceptKeepableText(const QString &text, Window *owner)
{
    const QStringList unkept = UnkeepableCharacters(text);
    if (unkept.isEmpty())
        return true;
    const QByteArray words = UnkeepableRefusal(unkept).toUtf8();
    FocusKeptScope keepTheEditorOpen;
    ShowUtf8MessageBox(owner ? owner : GetMainWnd(), std::string_view(words.data(), size_t(words.size())),
                       MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void RefuseUnkeepableText(QLineEdit *line)
{
    if (line && !line->validator())
        line->setValidator(new KeepableValidator(line));
}
