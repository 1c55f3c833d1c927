// The modeless Start & End Boxes window (template 228, TOOL_ID 369): in
// analysis mode, the boxes at which analysis and simulation runs start and
// end, as two lists of boxes edited from the current box and handed to the
// analysis engine on Apply. Outside analysis mode it is empty and inert.
#pragma once
#include "tab_dialog.h"
#include "platform/gdi/brush.h"

class BOX;
class VANTO_DOC;

class START_END_BOXES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(START_END_BOXES_DLG)
public:
    static constexpr UINT IDD = 228;
    static constexpr int TOOL_ID = 369;
    static constexpr int IDC_START_LIST = 1000, IDC_END_LIST = 1001, IDC_ADD_START = 1002, IDC_REMOVE_START = 1003,
                         IDC_ADD_END = 1004, IDC_REMOVE_END = 1005;

    START_END_BOXES_DLG();

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    void Apply() override;
    // list 0 the start boxes, 1 the end boxes.
    void AddCurrentBox(int list);
    void RemoveSelected(int list);
    ListBox &GetList(int list) { return list == 0 ? *startList : *endList; }

protected:
    LRESULT OnRefreshFromSelection(WPARAM wParam, LPARAM);
    void OnAddStart() { AddCurrentBox(0); }
    void OnAddEnd() { AddCurrentBox(1); }
    void OnRemoveStart() { RemoveSelected(0); }
    void OnRemoveEnd() { RemoveSelected(1); }
    void OnListSelection() { UpdateButtons(); }
    KV_DECLARE_MESSAGE_MAP()

private:
    void Empty();
    void Reload(VANTO_DOC &document);
    void UpdateButtons();
    static void AddEntry(ListBox &list, const BOX &box, int at);
    bool Holds(const ListBox &list, int boxNumber) const;

    ListBox *startList = nullptr, *endList = nullptr; // the template's lists
    Brush greyBrush;
    bool reload = true;
};
