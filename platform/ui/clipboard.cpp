#include "clipboard.h"
#include "../text_codec.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QMimeData *ClipboardData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

BOOL IsClipboardFormatAvailable(UINT format)
{
    const QMimeData *data = ClipboardData();
    return format == CF_TEXT && data && data->hasText();
}

std::string GetClipboardText()
{
    const QMimeData *data = ClipboardData();
    if (!data || !data->hasText())
        return {};
    QString text = data->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QStringToAnsi(text);
}
