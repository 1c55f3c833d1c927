// The modeless Diagram Title Properties window (template 175, TOOL_ID 354):
// font, text colour and alignment of the diagram's title on one font page
// (template 176). It edits the current title, or the title of the current
// outline line; Apply hands the document what differs from the title's own.
#pragma once
#include "box_property_page.h"
#include "tab_dialog.h"

class FONT_PAGE;

class TITLE_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(TITLE_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 175;
    static constexpr int TOOL_ID = 354;
    static constexpr UINT PAGE_TEMPLATE = 176;

    TITLE_PROPERTIES_DLG();

    void CreatePages() override;
    void Apply() override;
    FONT_PAGE *GetFontPage() const;

    BOX_PROPERTY_VALUES values;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()
};
