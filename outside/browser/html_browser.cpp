/*
 * Turns the caller's byte strings into Qt ones and blocks in the dialog's own event loop until it
 * closes.
 */
#include "html_browser.h"
#include "browser_dialog.h"
#include "platform/text_codec.h"
#include <QApplication>

bool HtmlBrowser::ShowModal(const std::string &address, const Texts &texts)
{
    // Widgets need an application object.
    if (!QApplication::instance())
        return false;
    // An empty text keeps its default.
    BrowserDialog::Texts shown;
    if (!texts.title.empty())
        shown.title = AnsiToQString(texts.title);
    if (!texts.loading.empty())
        shown.loading = AnsiToQString(texts.loading);
    if (!texts.loaded.empty())
        shown.loaded = AnsiToQString(texts.loaded);
    BrowserDialog dialog(AnsiToQString(address), shown, QApplication::activeWindow());
    dialog.exec();
    return true;
}
