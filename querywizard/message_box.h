// The library's message boxes: a text with an icon, captioned with the
// application's display name and owned by the caller's window while the
// wizard runs. Tests and a host without windows replace the handler.
#pragma once
#include <functional>
#include <string_view>

enum class QwBoxIcon { none, exclamation, stop };

using QwMessageHandler = std::function<void(std::string_view caption, std::string_view text, QwBoxIcon icon)>;

// Shows the message and returns when the user has dismissed it.
void QwMessageBox(std::string_view text, QwBoxIcon icon = QwBoxIcon::none);

// Asks a question with Yes, No and Cancel; IDYES, IDNO or IDCANCEL.
int QwAskYesNoCancel(std::string_view text, QwBoxIcon icon = QwBoxIcon::none);
using QwAnswerHandler = std::function<int(std::string_view text)>;
// Replaces how questions are asked; an empty handler restores the box.
void SetAnswerHandler(QwAnswerHandler handler);

// Replaces how messages are shown; an empty handler restores the message box.
void SetMessageHandler(QwMessageHandler handler);
