// The modal Default Cluster Layout dialog (template 180, TOOL_ID 358): the
// default layout of each cluster family (If, Case, tree) picked on three
// image tabs, with each family's box count in the field under the tabs.
// A stored layout outside its family shows no choice and is kept.
#pragma once
#include "spiner.h"
#include "tab_dialog.h"
#include "model/diagram_attr_set.h"

class LAYOUT_PICKER_PAGE;

class DEFAULT_CLUSTER_LAYOUT_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DEFAULT_CLUSTER_LAYOUT_DLG)
public:
    static constexpr UINT IDD = 180, IDD_PAGE = 124;
    static constexpr int TOOL_ID = 358;
    static constexpr int IDC_COUNT = 260;
    static constexpr UINT IDB_TABS = 150;

    explicit DEFAULT_CLUSTER_LAYOUT_DLG(Window *parent);

    // The set and the shown count (the If family's).
    void SetAttributes(const DIAGRAM_ATTR_SET &set);
    const DIAGRAM_ATTR_SET &GetAttributes() const { return attributes; }
    void CreatePages() override;
    void SelectPage(int index) override;
    void DoDataExchange(DataExchange *dx) override;
    void Apply() override;
    LAYOUT_PICKER_PAGE *GetPicker(int tab) const;

    // Per tab: the picker's family and the set's layout and count fields.
    static int FamilyOfTab(int tab);
    static int LayoutWordOfTab(int tab);
    static int CountWordOfTab(int tab);

    int32_t count = 1; // the box count shown

private:
    DIAGRAM_ATTR_SET attributes;
    SPINER spinner{IDC_COUNT, &count, 0, 100, 0, 1};
    bool spinnerReady = false;
};
