// The modal Default Line Properties dialog (template 179, TOOL_ID 357): the
// look of new connection lines on the "Line" and "Line Text" pages of the
// Line Properties window. OK stores both pages into the set, the font
// through the document's font table.
#pragma once
#include "tab_dialog.h"
#include "model/line_attrs.h"
#include "platform/win_types.h"

class LINE_PAGE;
class LINE_TEXT_PAGE;
class VANTO_DOC;

class DEFAULT_LINE_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DEFAULT_LINE_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 179;
    static constexpr int TOOL_ID = 357;
    static constexpr int PAGE_LINE = 0, PAGE_TEXT = 1;

    explicit DEFAULT_LINE_PROPERTIES_DLG(Window *parent);

    // The attributes unpacked, with the font of their font index.
    void SetAttributes(const LINE_ATTRS &attrs, VANTO_DOC &document);
    const LINE_ATTR_SET &GetAttributes() const { return set; }
    void CreatePages() override;
    void Apply() override;
    LINE_PAGE *GetLinePage() const;
    LINE_TEXT_PAGE *GetTextPage() const;

    LINE_ATTR_SET set;
    LOGFONT font{};

private:
    VANTO_DOC *document = nullptr;
};
