// The modeless Drawing Object Box Properties window (template 167, TOOL_ID
// 352): border and fill of the selected drawing objects that carry no text.
// It follows the current object; Apply hands the document the page's set,
// of which the values that differ from the current object's reach every
// selected drawing object, as one undo step.
#pragma once
#include "tab_dialog.h"
#include "model/item_attributes.h"

class DIAGRAM_ITEM;
class DRAWING_BOX_PAGE;

class DRAWING_BOX_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DRAWING_BOX_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 167;
    static constexpr int TOOL_ID = 352;

    DRAWING_BOX_PROPERTIES_DLG();

    void CreatePages() override;
    void Apply() override;
    DRAWING_BOX_PAGE *GetBoxPage() const;

    ATTRIBUTE_CHANGES set;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()
};

// A drawing object (a free object) without text: what the window edits.
bool IsDrawingBox(const DIAGRAM_ITEM *item);
