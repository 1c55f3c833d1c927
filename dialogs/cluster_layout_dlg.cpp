/*
 * Keeps three layout pickers in step with the diagram's current box and gives the chosen layout to
 * the document. OnRefreshFromSelection picks the tab from the box's construct type, and SelectPage
 * enables the pickers if the box fits that tab and sends the box to the page. Apply asks the
 * current page for its choice. In analysis mode no box counts as current, so a refresh leaves the
 * pickers disabled.
 */
#include "cluster_layout_dlg.h"
#include "default_cluster_layout_dlg.h"
#include "dialog_ids.h"
#include "layout_picker_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "platform/ui/system_metrics.h"

KV_IMPLEMENT_DYNAMIC(CLUSTER_LAYOUT_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(CLUSTER_LAYOUT_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &CLUSTER_LAYOUT_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

namespace {

constexpr int TAB_COUNT = 3;

BOX *CurrentBox()
{
    VANTO_DOC *document = GetActiveDocument();
    return document && !document->analysisMode ? document->GetCurrentBox() : nullptr;
}

} // namespace

// The picker pages are plain dialogs: their bars follow directly.
void CLUSTER_LAYOUT_DLG::EnablePickers(bool enable)
{
    // Windows sends no WM_ENABLE to the children of a window being disabled, so each control gets
    // its own call below.
    EnablePages(TAB_COUNT, enable ? TRUE : FALSE);
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (LAYOUT_PICKER_PAGE *page = GetPicker(tab))
            for (Window *control : page->GetChildren())
                control->EnableWindow(enable ? TRUE : FALSE);
}

CLUSTER_LAYOUT_DLG::CLUSTER_LAYOUT_DLG()
{
    toolId = TOOL_ID;
    pageCount = TAB_COUNT;
}

LAYOUT_PICKER_PAGE *CLUSTER_LAYOUT_DLG::GetPicker(int tab) const
{
    // The cast holds because CreatePages puts only picker pages here. The result is null for a
    // page that was not created.
    return static_cast<LAYOUT_PICKER_PAGE *>(GetPage(tab));
}

bool CLUSTER_LAYOUT_DLG::Fits(const BOX *box, int tab)
{
    if (!box)
        return false;
    switch (tab) {
    case TAB_IF: return box->attributes.constructType == BOX_IF;
    case TAB_CASE: return box->attributes.constructType == BOX_CASE;
    case TAB_TREE:
        // The type alone is not enough: a tree box that heads no construct still brings up the
        // tree tab on a refresh, but with the pickers disabled.
        return box->attributes.constructType == BOX_TREE && box->treeNode && box->treeNode->IsConstructHead();
    default: return false;
    }
}

void CLUSTER_LAYOUT_DLG::CreatePages()
{
    tabImages.Create(DEFAULT_CLUSTER_LAYOUT_DLG::IDB_TABS, 20, 0, GetSysColor(COLOR_WINDOW));
    InsertImageTabs(TAB_COUNT);
    for (int tab : {TAB_TREE, TAB_IF, TAB_CASE}) {
        auto page = std::make_unique<LAYOUT_PICKER_PAGE>(DEFAULT_CLUSTER_LAYOUT_DLG::IDD_PAGE, this,
                                                         DEFAULT_CLUSTER_LAYOUT_DLG::FamilyOfTab(tab));
        if (page->Create(DEFAULT_CLUSTER_LAYOUT_DLG::IDD_PAGE, this))
            pages[static_cast<size_t>(tab)] = std::move(page);
    }
    // Posted rather than sent, so the refresh runs from the message loop once this method has
    // returned.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

// The pages follow the current box: enabled when it fits the tab, and
// showing its present layout.
void CLUSTER_LAYOUT_DLG::SelectPage(int index)
{
    TAB_DIALOG::SelectPage(index);
    BOX *box = CurrentBox();
    EnablePickers(Fits(box, index));
    if (LAYOUT_PICKER_PAGE *page = GetPicker(index))
        page->SendMessage(WMU_SHOW_BOX_LAYOUT, 0, reinterpret_cast<LPARAM>(box));
}

LRESULT CLUSTER_LAYOUT_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    if (!document || document->analysisMode || !document->currentObject.Get()) {
        EnablePickers(false);
        return 0;
    }
    // A box of another construct type, or an object without a box, leaves the present tab in
    // place.
    int tab = currentPage;
    if (BOX *box = document->GetCurrentBox()) {
        if (box->attributes.constructType == BOX_IF)
            tab = TAB_IF;
        else if (box->attributes.constructType == BOX_CASE)
            tab = TAB_CASE;
        else if (box->attributes.constructType == BOX_TREE)
            tab = TAB_TREE;
    }
    if (tabControl.GetSafeHwnd())
        tabControl.SetCurSel(tab);
    SelectPage(tab);
    return 0;
}

void CLUSTER_LAYOUT_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    LAYOUT_PICKER_PAGE *page = GetPicker(currentPage);
    if (!document || !page)
        return;
    // The page writes its choice through the pointer. If it leaves -1, the document is not
    // touched; 0 counts as a choice.
    int32_t layout = -1;
    page->SendMessage(WMU_GET_LAYOUT_CHOICE, 0, reinterpret_cast<LPARAM>(&layout));
    if (layout >= 0)
        document->SetClusterLayout(layout);
}
