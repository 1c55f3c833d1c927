/*
 * Passes each message or question to the replaceable handler when one is set, and otherwise to a
 * message box. In a process without a QApplication, messages go to stderr and questions are
 * answered with Cancel.
 */
#include "message_box.h"
#include "kelmodbc_app.h"
#include "platform/ui/message_box.h"
#include <QApplication>
#include <cstdio>
#include <string>

namespace {

QwMessageHandler &Handler()
{
    // Made on first use, so a handler can be set even while other static objects are being
    // initialised.
    static QwMessageHandler handler;
    return handler;
}

QwAnswerHandler &Answers()
{
    static QwAnswerHandler handler;
    return handler;
}

UINT IconType(QwBoxIcon icon)
{
    return icon == QwBoxIcon::exclamation ? MB_ICONEXCLAMATION : icon == QwBoxIcon::stop ? MB_ICONSTOP : 0;
}

void ShowBox(std::string_view caption, std::string_view text, QwBoxIcon icon)
{
    // The cast gives null without an application object and also for a plain QCoreApplication,
    // which has no windows.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No windows in this process: the message still reaches the user.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return;
    }
    // The copies supply the terminating zero that a string_view need not have.
    const std::string boxText(text), boxCaption(caption);
    const UINT type = IconType(icon);
    MessageBox(static_cast<HWND>(CKELMODBCApp::Get().GetMainWindow()), boxText.c_str(), boxCaption.c_str(),
               MB_OK | type);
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

int QwAskYesNoCancel(std::string_view text, QwBoxIcon icon)
{
    // The handler sees only the text, not the icon or the caption.
    if (Answers())
        return Answers()(text);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return IDCANCEL;
    const std::string boxText(text), caption = CKELMODBCApp::Get().GetAppName();
    return MessageBox(static_cast<HWND>(CKELMODBCApp::Get().GetMainWindow()), boxText.c_str(), caption.c_str(),
                      MB_YESNOCANCEL | IconType(icon));
}

void SetAnswerHandler(QwAnswerHandler handler) { Answers() = std::move(handler); }
