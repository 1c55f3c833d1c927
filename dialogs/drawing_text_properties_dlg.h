// The modeless Drawing Object Text Properties window (template 171,
// TOOL_ID 351): font, text colour and alignment of the selected drawing
// objects that carry text, on the text page of the box windows (template
// 172). Apply hands the document what differs from the current object's,
// as one undo step.
#pragma once
#include "box_property_page.h"
#include "tab_dialog.h"

class FONT_PAGE;

class DRAWING_TEXT_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DRAWING_TEXT_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 171;
    static constexpr int TOOL_ID = 351;
    static constexpr UINT PAGE_TEMPLATE = 172;

    DRAWING_TEXT_PROPERTIES_DLG();

    void CreatePages() override;
    void Apply() override;
    FONT_PAGE *GetFontPage() const;

    BOX_PROPERTY_VALUES values;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()
};
