#include "title_properties_dlg.h"
#include "font_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/diagram_title.h"
#include "model/font_table.h"

KV_IMPLEMENT_DYNAMIC(TITLE_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(TITLE_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &TITLE_PROPERTIES_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

TITLE_PROPERTIES_DLG::TITLE_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = 1;
}

FONT_PAGE *TITLE_PROPERTIES_DLG::GetFontPage() const
{
    return static_cast<FONT_PAGE *>(GetPage(0));
}

void TITLE_PROPERTIES_DLG::CreatePages()
{
    InitDefaultLogFont(&values.font);
    auto page = std::make_unique<FONT_PAGE>(this, &values, PAGE_TEMPLATE);
    if (!page->Create(PAGE_TEMPLATE, this))
        return;
    pages[0] = std::move(page);
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

LRESULT TITLE_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_TITLE *title = document && !document->analysisMode ? VANTO_DOC::TitleOf(document->currentObject.Get()) : nullptr;
    if (!title) {
        EnablePages(1, FALSE);
        return 0;
    }
    EnablePages(1, TRUE);
    title->GetLogFont(&values.font);
    values.set.FromAttributes(title->attributes);
    if (FONT_PAGE *page = GetFontPage()) {
        page->SetValues();
        page->Invalidate(TRUE);
    }
    return 0;
}

void TITLE_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !VANTO_DOC::TitleOf(document->currentObject.Get()))
        return;
    if (FONT_PAGE *page = GetFontPage()) {
        page->GetValues();
        page->GetFont(document);
    }
    document->ApplyTitleFormat(values.set);
}
