// The "Text" page of the box property windows (template 105): the font
// (face, size, styles) bound to the window's LOGFONT through a
// FONT_PICKER made when the page first shows, the text colour and the text
// alignment.
#pragma once
#include "box_property_page.h"
#include "font_picker.h"

class VANTO_DOC;

class FONT_PAGE : public BOX_PROPERTY_PAGE {
    KV_DECLARE_DYNAMIC(FONT_PAGE)
public:
    static constexpr UINT IDD = 105;

    FONT_PAGE(Window *parent, BOX_PROPERTY_VALUES *values, UINT templateId = IDD);

    void InitPage() override;
    void SetValues() override;
    // The text colour and alignment; the font index through GetFont.
    void GetValues() override;
    // The font without escapement and orientation, found in or added to
    // the document's font table; its index goes into the change set.
    void GetFont(VANTO_DOC *document);
    FONT_PICKER &GetPicker() { return picker; }

    int32_t textColor = 40;
    int32_t alignment = 0; // 0 left, 1 centre, 2 right

protected:
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    FONT_PICKER picker;
};
