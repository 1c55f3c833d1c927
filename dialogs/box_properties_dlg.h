// The modeless Box Properties window (template 102, TOOL_ID 344): five
// pages (shape, effects, text, size, content) over a copy of the current
// box's look, shown items, size and font. It follows the current object;
// Apply hands the document the whole set, of which only the values that
// differ from the current box's reach the selected boxes, as one undo step.
#pragma once
#include "box_property_page.h"
#include "tab_dialog.h"

class BOX;
class VANTO_DOC;

class BOX_PROPERTIES_DLG : public TAB_DIALOG {
    KV_DECLARE_DYNAMIC(BOX_PROPERTIES_DLG)
public:
    static constexpr UINT IDD = 102;
    static constexpr int TOOL_ID = 344;
    static constexpr int PAGE_SHAPE = 0, PAGE_EFFECTS = 1, PAGE_TEXT = 2, PAGE_SIZE = 3, PAGE_CONTENT = 4;
    static constexpr UINT WMU_SHOW_ITEMS_CHANGED = 2108; // lParam: a box whose shown items changed

    BOX_PROPERTIES_DLG();

    void CreatePages() override;
    void SelectPage(int index) override;
    void Apply() override;
    void GetDefault();
    BOX_PROPERTY_PAGE *GetBoxPage(int index) const;

    BOX_PROPERTY_VALUES values;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM);
    LRESULT OnShowItemsChanged(WPARAM, LPARAM);
    void OnGetDefault() { GetDefault(); }
    KV_DECLARE_MESSAGE_MAP()

private:
    void Load(BOX &box, VANTO_DOC &document);
    void LoadPages();
    // "Get Default" only for a selection of one kind of box, and not on
    // the "Content" tab.
    void UpdateGetDefault();

    bool sameKind = false;
};
