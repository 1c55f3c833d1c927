// The "Line Text" page of the Line Properties window (template 111): where
// a line's text stands (above, on or below the line, near its start or its
// end), its alignment, colour and font. The font picker works on the
// window's LOGFONT and is made when the page first shows.
#pragma once
#include "font_picker.h"
#include "obj_property_base.h"
#include "model/line_attrs.h"

class VANTO_DOC;

class LINE_TEXT_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(LINE_TEXT_PAGE)
public:
    static constexpr UINT IDD = 111;
    static constexpr int IDC_ALIGNMENT = 200, IDC_POSITION = 210, IDC_LOCATE = 220, IDC_TEXT_COLOR = 270;

    LINE_TEXT_PAGE(Window *parent, LOGFONT *font);

    void SetValues(const LINE_ATTR_SET &values);
    // The page's values into the set; the font's index in the document's
    // font table becomes the set's font.
    void GetValues(LINE_ATTR_SET &values, VANTO_DOC *document);

    void InitPage() override;
    FONT_PICKER &GetPicker() { return picker; }

    LINE_ATTR_SET set;

protected:
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    LOGFONT *font;
    FONT_PICKER picker;
};
