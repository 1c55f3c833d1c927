#include "drawing_text_properties_dlg.h"
#include "font_page.h"
#include "line_properties_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/free_object.h"

KV_IMPLEMENT_DYNAMIC(DRAWING_TEXT_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(DRAWING_TEXT_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &DRAWING_TEXT_PROPERTIES_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

namespace {

bool IsDrawingText(const DIAGRAM_ITEM *item)
{
    return item && item->kind == ITEM_FREE_OBJECT && item->GetText();
}

} // namespace

DRAWING_TEXT_PROPERTIES_DLG::DRAWING_TEXT_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = 1;
}

FONT_PAGE *DRAWING_TEXT_PROPERTIES_DLG::GetFontPage() const
{
    return static_cast<FONT_PAGE *>(GetPage(0));
}

void DRAWING_TEXT_PROPERTIES_DLG::CreatePages()
{
    auto page = std::make_unique<FONT_PAGE>(this, &values, PAGE_TEMPLATE);
    if (!page->Create(PAGE_TEMPLATE, this))
        return;
    pages[0] = std::move(page);
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

LRESULT DRAWING_TEXT_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    if (!IsDrawingText(current)) {
        EnablePages(1, FALSE);
        return 0;
    }
    EnablePages(1, TRUE);
    const ITEM_ATTRIBUTES &a = static_cast<FREE_OBJECT *>(current)->attributes;
    values.set.FromAttributes(a);
    values.font = LogFontAt(*document, a.fontIndex);
    if (FONT_PAGE *page = GetFontPage()) {
        page->SetValues();
        page->Invalidate(TRUE);
    }
    return 0;
}

void DRAWING_TEXT_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !IsDrawingText(document->currentObject.Get()))
        return;
    if (FONT_PAGE *page = GetFontPage()) {
        page->GetValues();
        page->GetFont(document);
    }
    document->ApplyItemFormat(values.set, 1);
}
