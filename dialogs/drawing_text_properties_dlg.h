// The modeless Drawing Object Text Properties window (template 171,
// TOOL_ID 351): font, text colour and alignment of the selected drawing
// objects that carry text, on the text page of the box windows (template
// 172). Apply hands the document what differs from the current object's,
// as one undo step.
#pragma once
#include "font_tool_window.h"

class DRAWING_TEXT_PROPERTIES_DLG : public FONT_TOOL_WINDOW {
    KV_DECLARE_DYNAMIC(DRAWING_TEXT_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 171;
    static constexpr int TOOL_ID = 351;
    static constexpr UINT PAGE_TEMPLATE = 172;

    DRAWING_TEXT_PROPERTIES_DLG() : FONT_TOOL_WINDOW(TOOL_ID, PAGE_TEMPLATE) {}

protected:
    bool ReadCurrent(VANTO_DOC &document, DIAGRAM_ITEM *current) override;
    bool Edits(DIAGRAM_ITEM *current) const override;
    void ApplyValues(VANTO_DOC &document) override;
};
