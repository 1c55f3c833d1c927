// The modeless Drawing Object Line Properties window (template 169,
// TOOL_ID 353): pen, colour and arrowheads of the selected drawing-tool
// lines. Their type and corners are not offered and stay as they are.
#pragma once
#include "tab_dialog.h"
#include "model/line_attrs.h"

class DRAWING_LINE_PAGE;

class DRAWING_LINE_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DRAWING_LINE_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 169;
    static constexpr int TOOL_ID = 353;

    DRAWING_LINE_PROPERTIES_DLG();

    void CreatePages() override;
    void Apply() override;
    DRAWING_LINE_PAGE *GetLinePage() const;

    LINE_ATTR_SET set;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()
};
