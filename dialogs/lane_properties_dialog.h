// The modeless Deployment Row/Column Properties window (template 164,
// TOOL_ID 350): the look of the selected lanes (their labels' fill, border
// and text, and the grid line after each) on a "Style" and a "Text" page.
// It follows the current object (enabled while a lane label is current);
// Apply restyles the selected lanes as one undo step. Nothing is stored as
// a default.
#pragma once
#include "tab_dialog.h"
#include "model/deploy_table_settings.h"
#include "platform/win_types.h"

class DEPLOY_TABLE;
class LANE_LABEL;
class VANTO_DOC;

class LANE_PROPERTIES_DIALOG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(LANE_PROPERTIES_DIALOG)
public:
    static constexpr UINT IDD = 164;
    static constexpr int TOOL_ID = 350;
    enum PAGE { PAGE_STYLE, PAGE_TEXT, PAGE_COUNT };

    LANE_PROPERTIES_DIALOG();

    void CreatePages() override;
    void Apply() override;

    LABEL_ATTRIBUTE_CHANGES set;
    LOGFONT font{};

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void Load(LANE_LABEL &shown, VANTO_DOC &document);

    LANE_LABEL *label = nullptr; // none while no label is current
    LOGFONT loadedFont{};
};
