// Message boxes. The application's boxes take the program's title as
// caption and their text from the string table by number. Tests script the
// answers; without a script and without a screen (the offscreen platform) a
// box does not wait: it answers with its default button.
#pragma once
#include "ui_types.h"
#include "window_styles.h"
#include <functional>
#include <string>
#include <string_view>

class Window;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    HWND owner = nullptr;
    bool utf8 = false; // the text is UTF-8: it names characters the code page lacks
};
using MessageBoxScript = std::function<int(const MessageBoxRequest &request)>;
// Replaces the boxes; empty to show them again.
void SetMessageBoxScript(MessageBoxScript script);

// Runs before every message box and modal dialog opens, answered by a
// script or not: the application closes its splash window there, which
// stays on top of everything and would hide the box. Empty for none.
void SetModalOpeningHook(std::function<void()> hook);
void NotifyModalOpening();

// While a program runs without anyone at the screen (printing from the
// command line), a box shows nothing: its text goes to standard error,
// with the program's name before it, and a question takes its way out
// (Cancel, No, Abort), anything else OK. Scripts are passed by.
void SetMessageBoxesUnattended(bool unattended);
bool MessageBoxesUnattended();
int UnattendedMessageBoxAnswer(UINT type);

// The answer (IDOK, IDYES, ...) of the button the box's default would be.
int DefaultMessageBoxAnswer(UINT type);

int ShowMessageBox(Window *owner, std::string_view text, const char *caption, UINT type);
// The same with UTF-8 text, under the program's title.
int ShowUtf8MessageBox(Window *owner, std::string_view text, UINT type);
int MessageBox(HWND owner, const char *text, const char *caption, UINT type);
// The application's box (through App::DoMessageBox when there is an application).
int AppMessageBox(const char *text, UINT type = MB_OK, UINT helpId = 0);
int AppMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
