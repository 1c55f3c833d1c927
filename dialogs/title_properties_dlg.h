// The modeless Diagram Title Properties window (template 175, TOOL_ID 354):
// font, text colour and alignment of the diagram's title on one font page
// (template 176). It edits the current title, or the title of the current
// outline line; Apply hands the document what differs from the title's own.
#pragma once
#include "font_tool_window.h"

class TITLE_PROPERTIES_DLG : public FONT_TOOL_WINDOW {
    KV_DECLARE_DYNAMIC(TITLE_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 175;
    static constexpr int TOOL_ID = 354;
    static constexpr UINT PAGE_TEMPLATE = 176;

    TITLE_PROPERTIES_DLG() : FONT_TOOL_WINDOW(TOOL_ID, PAGE_TEMPLATE) {}

protected:
    bool ReadCurrent(VANTO_DOC &document, DIAGRAM_ITEM *current) override;
    bool Edits(DIAGRAM_ITEM *current) const override;
    void ApplyValues(VANTO_DOC &document) override;
};
