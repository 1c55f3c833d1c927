// The modeless Box Information window (template 138, TOOL_ID 346): the
// current box's notes, data-field values and attachments on three tabs. It
// follows the selection, shows why when no single box is selected, passes
// the edit commands to the current page, stores the pages' edits on Apply
// (one undo step) and walks the outline's boxes with Next Box and Prev Box.
#pragma once
#include "tool_dialog.h"
#include "platform/ui/controls.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class BOX;
class VANTO_DOC;

class BOXINFO_DLG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(BOXINFO_DLG)
public:
    static constexpr UINT IDD = 138;
    static constexpr int TOOL_ID = 346;
    static constexpr int IDC_TABS = 1000, IDC_STATUS = 1037, IDC_NEXT_BOX = 1043, IDC_PREV_BOX = 1044,
                         IDC_APPLY_NOW = 12321;
    static constexpr int TAB_NOTES = 0, TAB_DATA = 1, TAB_ATTACHMENTS = 2, TAB_COUNT = 3;
    // Private messages of the window.
    static constexpr UINT WMU_SELECT_TAB = 2097; // wParam: the tab
    static constexpr UINT WMU_SHOW_ITEM = 2094;  // lParam: the item to show
    static constexpr UINT WMU_TO_PAGE = 2093;    // passed to the current page
    static constexpr UINT WMU_TO_DATA_PAGE = 1151;

    // The tab a new window opens on: the one last shown, or asked for (-1 keeps it).
    explicit BOXINFO_DLG(int tab = -1);
    ~BOXINFO_DLG() override;

    BOOL OnInitDialog() override;
    int GetToolId() override { return TOOL_ID; }
    void Apply() override;
    void OnCancel() override;
    void SelectTab(int tab);
    // Re-reads the pages from the current object and sets title and status.
    void Refresh(LPARAM item = 0);

    Dialog *GetPage(int tab) const;
    static int CurrentTab();
    int32_t IsModified() const { return modified; }
    // The outline's next (forward) or previous box line that is visible, from the box's line.
    static BOX *NeighbourBox(VANTO_DOC &document, const BOX &box, bool forward);
    // "Line #n text" of the title: the box's place in the outline's order (from 1).
    static int OutlineNumber(VANTO_DOC &document, const BOX &box);
    static int SelectedBoxCount(VANTO_DOC &document);

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM lParam);
    LRESULT OnSelectTabMessage(WPARAM wParam, LPARAM);
    LRESULT OnShowItem(WPARAM, LPARAM lParam);
    LRESULT OnPageModified(WPARAM wParam, LPARAM);
    LRESULT OnToCurrentPage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnToPageMessage(WPARAM wParam, LPARAM lParam) { return OnToCurrentPage(WMU_TO_PAGE, wParam, lParam); }
    LRESULT OnNotesSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnToDataPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetToolIdMessage(WPARAM, LPARAM lParam);
    void OnPageCommand(UINT id);
    void OnTabChanged(NMHDR *, LRESULT *result);
    void OnApplyCommand() { Apply(); }
    void OnNextBox() { StepBox(true); }
    void OnPrevBox() { StepBox(false); }
    void OnSize(UINT type, int cx, int cy);
    void OnActivate(UINT state, Window *, BOOL);
    KV_DECLARE_MESSAGE_MAP()

private:
    void Layout(int width, int height);
    void UpdateTitleAndStatus();
    void UpdateButtons();
    void StepBox(bool forward);
    BOX *CurrentBox() const;

    TabCtrl tabs;
    std::array<std::unique_ptr<Dialog>, TAB_COUNT> pages;
    int32_t modified = 0;
};
