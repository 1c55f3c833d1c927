// Page Layout Properties (template 117, TOOL_ID 341, modal): five pages over
// a working copy of the active document's page layout settings. OK hands
// the copy to the layout when it differs, measures the page again and
// tells, through pageSizeChanged, whether the diagram must be paged anew.
#pragma once
#include "page_layout_pages.h"
#include "tab_dialog.h"

class VANTO_DOC;

class PAGE_LAYOUT_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(PAGE_LAYOUT_DLG)
public:
    static constexpr UINT IDD = 117;
    static constexpr int TOOL_ID = 341;
    static constexpr UINT IDS_FIRST_TAB = 700, IDS_LAST_TAB = 704;
    enum { PAGE_OPTIONS, PAGE_CONNECTORS, PAGE_BORDER, PAGE_HEADER_BAND, PAGE_FOOTER_BAND, PAGES };

    explicit PAGE_LAYOUT_DLG(Window *parent);

    void CreatePages() override;
    BOOL OnInitDialog() override;
    // Takes the pages' values and applies them; the window always closes.
    void OnOK() override;
    // The pages' values into the working copy, then into the document's
    // layout when they differ from its settings; true when they did.
    bool ApplyToLayout();
    // The active document's settings into the working copy and the pages;
    // the pages are enabled only with a document.
    void Refresh();

    PAGE_LAYOUT_SETTINGS working;
    int32_t pageSizeChanged = 0;
    VANTO_DOC *document = nullptr;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()
};
