// A tool window of pages: child dialogs placed in the template's frame
// (control 280), chosen by the tab control 290 when the template has one,
// with Apply (320), Help (321) and a Cancel button that reads "Close" while
// nothing is modified. Pages report changes with WMU_PAGE_MODIFIED; Apply
// clears the modified state; derived windows make their pages in
// CreatePages and hand their values over in Apply.
#pragma once
#include "tool_dialog.h"
#include "platform/ui/controls.h"
#include "platform/ui/image_list.h"
#include <cstdint>
#include <memory>
#include <vector>

class TAB_DIALOG : public TOOL_DIALOG {
    KV_DECLARE_DYNAMIC(TAB_DIALOG)
public:
    TAB_DIALOG(UINT templateId, Window *parent); // modal
    TAB_DIALOG();                                // modeless
    ~TAB_DIALOG() override;

    virtual void SetModified(); // WMU_PAGE_MODIFIED with 1 to itself
    virtual void CreatePages() {}
    // Hides every page, saves the current page's controls, shows the page
    // at the index with its values.
    virtual void SelectPage(int index);
    void DoDataExchange(DataExchange *dx) override;
    BOOL OnInitDialog() override;
    // The base clears the modified state; derived windows call it first,
    // then store and hand over their values.
    void Apply() override;
    int GetToolId() override { return toolId; }
    void OnHelp() override;

    // One text tab per string id from first to last.
    void InsertTabs(UINT firstStringId, UINT lastStringId);
    // count tabs of 26 by 20 showing images 0 to count - 1 of the
    // window's image list, without text.
    void InsertImageTabs(int count);
    void InvalidatePages();
    // The first count pages' controls (and Get Default, 322) follow enable;
    // the modified state is cleared.
    void EnablePages(int count, BOOL enable);
    // Every control of the dialog but the statics, the tab control, OK,
    // Cancel and Help follows enable; Apply only while modified.
    void EnableControls(BOOL enable);

    Dialog *GetPage(int index) const;
    int GetPageCount() const { return pageCount; }
    int GetCurrentPage() const { return currentPage; }
    int32_t IsModified() const { return modified; }

protected:
    LRESULT OnGetToolIdMessage(WPARAM, LPARAM lParam);
    LRESULT OnPreferencesChanged(WPARAM, LPARAM);
    LRESULT OnPageModified(WPARAM wParam, LPARAM);
    LRESULT OnGetModified(WPARAM, LPARAM lParam);
    LRESULT OnUpdateButtons(WPARAM, LPARAM);
    LRESULT OnHelpHitTest(WPARAM, LPARAM);
    void OnSelChange(NMHDR *header, LRESULT *result);
    void OnApplyCommand() { Apply(); }
    void OnGetDefaultCommand() { SetModified(); }
    KV_DECLARE_MESSAGE_MAP()

    TabCtrl tabControl;                   // control 290, when the template has one
    ImageList tabImages;                  // the pictures of image tabs, made by the derived window
    std::vector<std::unique_ptr<Dialog>> pages; // made by CreatePages
    std::vector<int32_t> pageData;        // one value per page for the derived window
    int32_t toolId = -1;                  // set by the derived window
    int32_t currentPage = 0;
    int32_t pageCount = 0;                // set by the derived window before Create
    int32_t modified = 0;
};

class VANTO_DOC;

// The active document of the main window (WMU_GET_ACTIVE_DOCUMENT), or null.
VANTO_DOC *GetActiveDocument();
// The active document's mode: 1 analysis mode, 0 diagram mode, -1 without
// an active document (or without a main window).
int GetActiveAnalysisMode();
