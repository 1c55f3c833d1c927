// A modeless tool window of one font page (font, text colour, alignment)
// for what the current object stands for: the drawing objects that carry
// text, or the diagram's title. Each window says what it edits and where
// Apply sends the change set.
#pragma once
#include "box_property_page.h"
#include "tab_dialog.h"

class DIAGRAM_ITEM;
class FONT_PAGE;
class VANTO_DOC;

class FONT_TOOL_WINDOW : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(FONT_TOOL_WINDOW)
public:
    FONT_TOOL_WINDOW(int toolId, UINT pageTemplate);

    void CreatePages() override;
    void Apply() override;
    FONT_PAGE *GetFontPage() const;

    BOX_PROPERTY_VALUES values;

protected:
    // Whether the window edits the current object; when it does, its
    // attributes and font go into values.
    virtual bool ReadCurrent(VANTO_DOC &document, DIAGRAM_ITEM *current) = 0;
    virtual bool Edits(DIAGRAM_ITEM *current) const = 0;
    // The page's values, read back, go to the document.
    virtual void ApplyValues(VANTO_DOC &document) = 0;

    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    UINT pageTemplate;
};
