/*
 * Ties one LOGFONT style to a check box: Refresh sets the check from the record and a click writes
 * it back, through StyleByte for the three byte styles and lfWeight for bold.
 */
#include "font_style_button.h"

KV_IMPLEMENT_DYNAMIC(FONT_STYLE_BUTTON, Button)

BYTE *FONT_STYLE_BUTTON::StyleByte() const
{
    // BOLD and NONE have no byte and give null, so callers rule them out, and an unbound record
    // too, before dereferencing.
    switch (role) {
    case ITALIC: return &font->lfItalic;
    case UNDERLINE: return &font->lfUnderline;
    case STRIKEOUT: return &font->lfStrikeOut;
    default: return nullptr;
    }
}

void FONT_STYLE_BUTTON::Refresh()
{
    if (!font || role == NONE)
        return;
    const bool on = role == BOLD ? font->lfWeight == FW_BOLD : *StyleByte() == 1;
    SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    SendMessage(BM_SETIMAGE, IMAGE_BITMAP, IDB_FIRST + role - 1);
}

// The click has set the check already; the page hears of the click too.
BOOL FONT_STYLE_BUTTON::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && font && role != NONE) {
        const bool on = GetCheck() == BST_CHECKED;
        if (role == BOLD)
            font->lfWeight = on ? FW_BOLD : FW_NORMAL;
        else
            *StyleByte() = on ? 1 : 0;
    }
    return Button::OnChildNotify(message, wParam, lParam, result);
}
