/*
 * Keeps a one-page font window in step with the document's current object. Creating the page posts
 * a refresh; each refresh asks the derived class to read the object into values, then has the page
 * show them. Apply runs the other way: the page writes back into values, and the derived class
 * sends them to the document.
 */
#include "font_tool_window.h"
#include "font_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/font_table.h"

KV_IMPLEMENT_DYNAMIC(FONT_TOOL_WINDOW, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(FONT_TOOL_WINDOW, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &FONT_TOOL_WINDOW::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

FONT_TOOL_WINDOW::FONT_TOOL_WINDOW(int id, UINT page) : pageTemplate(page)
{
    toolId = id;
    pageCount = 1;
}

FONT_PAGE *FONT_TOOL_WINDOW::GetFontPage() const
{
    return static_cast<FONT_PAGE *>(GetPage(0));
}

void FONT_TOOL_WINDOW::CreatePages()
{
    InitDefaultLogFont(&values.font);
    auto page = std::make_unique<FONT_PAGE>(this, &values, pageTemplate);
    if (!page->Create(pageTemplate, this))
        return;
    pages[0] = std::move(page);
    // Posted rather than sent, so the first refresh waits for the message loop instead of running
    // inside the creation.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

LRESULT FONT_TOOL_WINDOW::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    // In analysis mode no object counts as current, so the page is disabled as it is without a
    // selection.
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    if (!current || !ReadCurrent(*document, current)) {
        EnablePages(1, FALSE);
        return 0;
    }
    EnablePages(1, TRUE);
    if (FONT_PAGE *page = GetFontPage()) {
        page->SetValues();
        page->Invalidate(TRUE);
    }
    return 0;
}

void FONT_TOOL_WINDOW::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !Edits(document->currentObject.Get()))
        return;
    if (FONT_PAGE *page = GetFontPage()) {
        page->GetValues();
        page->GetFont(document);
    }
    ApplyValues(*document);
}
