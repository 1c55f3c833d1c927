// The modeless Change Cluster Layout window (template 123, TOOL_ID 339):
// the three cluster families' layout pickers under image tabs, following
// the current box. A page is enabled only when the current box heads a
// cluster of its family; Apply gives the chosen layout to the document.
#pragma once
#include "tab_dialog.h"

class BOX;
class LAYOUT_PICKER_PAGE;

class CLUSTER_LAYOUT_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(CLUSTER_LAYOUT_DLG)
public:
    static constexpr UINT IDD = 123;
    static constexpr int TOOL_ID = 339;
    static constexpr int TAB_IF = 0, TAB_CASE = 1, TAB_TREE = 2;

    CLUSTER_LAYOUT_DLG();

    void CreatePages() override;
    void SelectPage(int index) override;
    void Apply() override;
    LAYOUT_PICKER_PAGE *GetPicker(int tab) const;
    // Whether the box heads a cluster of the tab's family.
    static bool Fits(const BOX *box, int tab);

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void EnablePickers(bool enable);
};
