#include "message_box.h"
#include "kelmodbc_app.h"
#include "platform/text_codec.h"
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <string>

namespace {

QwMessageHandler &Handler()
{
    static QwMessageHandler handler;
    return handler;
}

void ShowBox(std::string_view caption, std::string_view text, QwBoxIcon icon)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No windows in this process: the message still reaches the user.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return;
    }
    QMessageBox box(static_cast<QWidget *>(CKELMODBCApp::Get().GetMainWindow()));
    box.setWindowTitle(AnsiToQString(caption));
    box.setText(AnsiToQString(text));
    box.setIcon(icon == QwBoxIcon::exclamation ? QMessageBox::Warning
                : icon == QwBoxIcon::stop      ? QMessageBox::Critical
                                               : QMessageBox::NoIcon);
    box.exec();
}

} // namespace

void QwMessageBox(std::string_view text, QwBoxIcon icon)
{
    const std::string caption = CKELMODBCApp::Get().GetAppName();
    if (Handler())
        Handler()(caption, text, icon);
    else
        ShowBox(caption, text, icon);
}

void SetMessageHandler(QwMessageHandler handler) { Handler() = std::move(handler); }
