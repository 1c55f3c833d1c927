// A style check box of the font controls (bold, italic, underline or
// strikeout), shown as a push-like button with its picture. Its check
// follows the bound LOGFONT, and a click writes the style back.
#pragma once
#include "platform/ui/controls.h"

class FONT_STYLE_BUTTON : public Button {
    KV_DECLARE_DYNAMIC(FONT_STYLE_BUTTON)
public:
    enum Role { NONE = 0, BOLD = 1, ITALIC = 2, UNDERLINE = 3, STRIKEOUT = 4 };
    static constexpr UINT IDB_FIRST = 2001; // 2001 bold to 2004 strikeout

    void SetFontRecord(LOGFONT *record) { font = record; }
    void SetRole(Role newRole) { role = newRole; }
    Role GetRole() const { return role; }
    // The check from the record (bold only at weight 700), and the picture.
    void Refresh();
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result) override;

private:
    BYTE *StyleByte() const;

    LOGFONT *font = nullptr;
    Role role = NONE;
};
