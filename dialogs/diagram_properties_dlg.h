// The modeless Diagram Properties window (template 112, TOOL_ID 343): one
// page that edits the active document's orientation, least distances and
// automatic paging, and the page background. It follows the active
// document; Apply hands the document what the page edits, as one undo step
// after which the diagram is laid out again.
#pragma once
#include "tab_dialog.h"
#include "model/diagram_attr_set.h"

class DIAGRAM_PROPERTIES_PAGE;
class VANTO_DOC;

class DIAGRAM_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(DIAGRAM_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 112;
    static constexpr int TOOL_ID = 343;

    DIAGRAM_PROPERTIES_DLG();

    void CreatePages() override;
    void Apply() override;
    DIAGRAM_PROPERTIES_PAGE *GetPropertiesPage() const;

    DIAGRAM_ATTR_SET attrSet; // as the page shows it
    PAIR_ATTR_SET pairSet;    // the page background

protected:
    // wParam nonzero (or another active document): the sets are loaded
    // anew from the active document.
    LRESULT OnRefreshFromSelection(WPARAM wParam, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void LoadSets(VANTO_DOC &document);
    void SetPageEnabled(bool enable);

    VANTO_DOC *loadedFrom = nullptr; // the document the sets hold the values of
    int enabledState = -1;           // the page's state: -1 not set yet
};
