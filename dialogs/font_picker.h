// The font controls of a property page: one hidden child window that binds
// a LOGFONT of the page to six controls of the page's template, a face-name
// list, a size field and four style buttons. The controls write the record
// as the user changes them; after the page changes the record, Refresh
// shows it again. The picker and its controls live as long as the page.
#pragma once
#include "font_name_combo.h"
#include "font_size_combo.h"
#include "font_style_button.h"
#include <array>

class FONT_PICKER : public Window {
    KV_DECLARE_DYNAMIC(FONT_PICKER)
public:
    static constexpr int IDC_SIZE = 500, IDC_NAME = 501, IDC_BOLD = 502, IDC_ITALIC = 503, IDC_UNDERLINE = 504,
                         IDC_STRIKEOUT = 505;

    FONT_PICKER();
    // The picker's window: invisible, 1 x 1, id 0, a child of the page.
    BOOL CreatePicker(Window *page);
    void SetControlIds(int name, int size, int bold, int italic, int underline, int strikeout);
    void SetFontRecord(LOGFONT *record);
    // Takes over the page's controls with the ids not taken yet, fills the
    // lists and shows the record.
    void Attach(Window *page);
    void Refresh();

    FONT_NAME_COMBO &GetNameCombo() { return name; }
    FONT_SIZE_COMBO &GetSizeCombo() { return size; }
    FONT_STYLE_BUTTON &GetStyleButton(int index) { return styles[static_cast<size_t>(index)]; }

private:
    FONT_NAME_COMBO name;
    FONT_SIZE_COMBO size;
    std::array<FONT_STYLE_BUTTON, 4> styles; // bold, italic, underline, strikeout
    std::array<int, 6> ids; // name, size, then the four styles
};
