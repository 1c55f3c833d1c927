// The system clipboard's text as a program of the layer sees it: CF_TEXT,
// Windows-1252 bytes whose lines end with "\r\n".
#pragma once
#include "ui_types.h"
#include <string>

constexpr UINT CF_TEXT = 1;

// Whether the clipboard holds data of the format; only CF_TEXT is known.
BOOL IsClipboardFormatAvailable(UINT format);
// The clipboard's text, empty when it holds none.
std::string GetClipboardText();
