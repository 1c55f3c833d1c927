// The system clipboard as a program of the layer sees it. CF_TEXT is
// Windows-1252 text whose lines end with "\r\n". Each format has a MIME type
// on the system clipboard: CF_TEXT "text/plain", CF_ENHMETAFILE
// "image/x-emf" (and, since other programs here cannot read that, the same
// picture as "image/png"), a registered format
// application/x-qt-windows-mime;value="<its name>".
//
// Writing follows the system's order: open, empty, set data by format,
// close; the data set goes to the system clipboard at the close.
#pragma once
#include "ui_types.h"
#include <cstdint>
#include <string>
#include <vector>

class Bitmap;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_ENHMETAFILE = 14;

// Whether the clipboard holds data of the format (CF_BITMAP: any image).
BOOL IsClipboardFormatAvailable(UINT format);
// The clipboard's text, empty when it holds none; empty too, after a box
// naming them, when it holds characters the code page cannot keep (a paste
// of it is refused whole rather than kept with "?").
std::string GetClipboardText();

// FALSE while it is open already (a close must come first).
BOOL OpenClipboard();
// Forgets what the clipboard held; FALSE when it is not open.
BOOL EmptyClipboard();
// Sets the format's bytes (may be none: a marker). CF_TEXT takes the text
// without its terminator; CF_ENHMETAFILE the metafile's bits, which must be
// a readable metafile. FALSE when the clipboard is not open or the data is
// refused.
BOOL SetClipboardData(UINT format, const void *data, size_t size);
// Hands what was set to the system clipboard when the clipboard was
// emptied; FALSE when it was not open.
BOOL CloseClipboard();
// The format's bytes as the clipboard holds them (a metafile's bits for
// CF_ENHMETAFILE); empty when it holds none.
std::vector<uint8_t> GetClipboardBytes(UINT format);
// The clipboard's image (CF_BITMAP) as a 32-bit colour bitmap; FALSE, and the
// bitmap untouched, when the clipboard holds none or one too large to copy.
BOOL GetClipboardBitmap(Bitmap *bitmap);
