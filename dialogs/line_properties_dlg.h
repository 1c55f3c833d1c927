// The modeless Line Properties window (template 109, TOOL_ID 345): the look
// of the selected connection lines on a "Line" and a "Line Text" page. It
// follows the current object; Apply hands the document the full set, of
// which only the values that differ from the current line's own reach the
// selected lines, as one undo step. "Get Default" loads the document's
// default line look without applying it.
#pragma once
#include "tab_dialog.h"
#include "model/line_attrs.h"
#include "platform/win_types.h"

class LINE_PAGE;
class LINE_TEXT_PAGE;
class VANTO_DOC;

class LINE_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(LINE_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 109;
    static constexpr int TOOL_ID = 345;
    static constexpr int PAGE_LINE = 0, PAGE_TEXT = 1;

    LINE_PROPERTIES_DLG();

    void CreatePages() override;
    void Apply() override;
    LINE_PAGE *GetLinePage() const;
    LINE_TEXT_PAGE *GetTextPage() const;

    LINE_ATTR_SET set;
    LOGFONT font{};

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    void OnGetDefault();
    KV_DECLARE_MESSAGE_MAP()

private:
    void LoadPages(VANTO_DOC &document, const LINE_ATTRS &attrs);
};

// The font of a font-table index as a LOGFONT (the default font when the
// table has none).
LOGFONT LogFontAt(VANTO_DOC &document, int index);
