// The modal Default Box Properties dialog (template 178, TOOL_ID 356): the
// look and size of new boxes on the effects, text and size pages of the
// Box Properties window. OK stores the pages into the set (the font through
// the document's font table) and the size.
#pragma once
#include "box_property_page.h"
#include "tab_dialog.h"

class VANTO_DOC;

class DEFAULT_BOX_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DEFAULT_BOX_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 178;
    static constexpr int TOOL_ID = 356;
    static constexpr int PAGE_EFFECTS = 0, PAGE_TEXT = 1, PAGE_SIZE = 2;

    explicit DEFAULT_BOX_PROPERTIES_DLG(Window *parent);

    // The attributes unpacked, with the font of their font index.
    void SetAttributes(const ITEM_ATTRIBUTES &attributes, VANTO_DOC &document);
    void SetSize(int halfWidth, int halfHeight);
    SIZE GetSize() const { return SIZE{values.width / 2, values.height / 2}; }
    const ATTRIBUTE_CHANGES &GetChanges() const { return values.set; }
    void CreatePages() override;
    void Apply() override;
    BOX_PROPERTY_PAGE *GetBoxPage(int index) const { return static_cast<BOX_PROPERTY_PAGE *>(GetPage(index)); }

    BOX_PROPERTY_VALUES values;

private:
    VANTO_DOC *document = nullptr;
};
