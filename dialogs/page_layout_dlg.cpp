/*
 * Edits the active document's page layout in a working copy shared by five pages. Refresh fills
 * the copy from the document and sends it to each page; ApplyToLayout collects the pages' values
 * into it and writes it back only if it differs from the layout's settings. Both go by the
 * document that Refresh last found active, which may be null.
 */
#include "page_layout_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"

KV_IMPLEMENT_DYNAMIC(PAGE_LAYOUT_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(PAGE_LAYOUT_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &PAGE_LAYOUT_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

PAGE_LAYOUT_DLG::PAGE_LAYOUT_DLG(Window *parent) : TAB_DIALOG(IDD, parent)
{
    toolId = TOOL_ID;
    pageCount = PAGES;
}

BOOL PAGE_LAYOUT_DLG::OnInitDialog()
{
    if (!TAB_DIALOG::OnInitDialog())
        return FALSE;
    InsertTabs(IDS_FIRST_TAB, IDS_LAST_TAB);
    Refresh();
    return TRUE;
}

void PAGE_LAYOUT_DLG::CreatePages()
{
    std::unique_ptr<PAGE_LAYOUT_PAGE> made[PAGES] = {
        std::make_unique<PAGE_LAYOUT_OPTIONS_PAGE>(this),
        std::make_unique<PAGE_LAYOUT_CONNECTORS_PAGE>(this),
        std::make_unique<PAGE_LAYOUT_BORDER_PAGE>(this),
        std::make_unique<PAGE_LAYOUT_BAND_PAGE>(PAGE_LAYOUT_BAND_PAGE::IDD_HEADER, this),
        std::make_unique<PAGE_LAYOUT_BAND_PAGE>(PAGE_LAYOUT_BAND_PAGE::IDD_FOOTER, this),
    };
    // The order above must match the page enumerators. A page whose window cannot be made is
    // dropped, and the others keep their own index.
    for (int i = 0; i < PAGES; ++i)
        if (made[i]->Create(made[i]->GetTemplateId(), this))
            pages[size_t(i)] = std::move(made[i]);
}

LRESULT PAGE_LAYOUT_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    Refresh();
    return 0;
}

void PAGE_LAYOUT_DLG::Refresh()
{
    document = GetActiveDocument();
    EnablePages(GetPageCount(), document != nullptr);
    if (document)
        document->model.pageLayout.GetSettings(working);
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto *page = dynamic_cast<PAGE_LAYOUT_PAGE *>(GetPage(i))) {
            page->document = document;
            page->SendMessage(WMU_LOAD_LAYOUT_PAGE, 0, reinterpret_cast<LPARAM>(&working));
        }
}

bool PAGE_LAYOUT_DLG::ApplyToLayout()
{
    // The pages are read before the document is checked, so working takes their values even when
    // nothing can be applied.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto *page = dynamic_cast<PAGE_LAYOUT_PAGE *>(GetPage(i)))
            page->SendMessage(WMU_SAVE_LAYOUT_PAGE, 0, reinterpret_cast<LPARAM>(&working));
    if (!document)
        return false;
    PAGE_LAYOUT &layout = document->model.pageLayout;
    PAGE_LAYOUT_SETTINGS current;
    layout.GetSettings(current);
    if (current == working)
        return false;
    // Saved while the layout still holds the old settings, so it must come before SetSettings.
    document->SaveUndoPageLayout(); // every change is one undo step
    pageSizeChanged = 0;
    layout.SetSettings(working);
    document->SetModifiedFlag(); // the settings are stored with the diagram
    // Measured after the new settings are in, so that GetPageSize below gives the new size to
    // compare with the page breaks.
    layout.UpdatePageSize();
    PAGE_BREAKS &breaks = document->model.pageBreaks;
    const SIZE page = layout.GetPageSize();
    if (page.cx != breaks.pageWidth || page.cy != breaks.pageHeight) {
        breaks.SetPageSize(page);
        pageSizeChanged = 1;
    }
    return true;
}

void PAGE_LAYOUT_DLG::OnOK()
{
    ApplyToLayout();
    EndDialog(IDOK);
}
