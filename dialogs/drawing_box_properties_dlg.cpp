/*
 * Runs a one-page tool window that shows the border and fill of the current object and hands edits
 * back to the document. Creating the page posts a refresh; a refresh copies the object's
 * attributes into set and from there to the page, or disables the page when the object does not
 * qualify. Apply goes the other way, from the page into set and on to ApplyItemFormat.
 */
#include "drawing_box_properties_dlg.h"
#include "drawing_box_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/free_object.h"

KV_IMPLEMENT_DYNAMIC(DRAWING_BOX_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(DRAWING_BOX_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &DRAWING_BOX_PROPERTIES_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

bool IsDrawingBox(const DIAGRAM_ITEM *item)
{
    return item && item->kind == ITEM_FREE_OBJECT && !item->GetText();
}

DRAWING_BOX_PROPERTIES_DLG::DRAWING_BOX_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = 1;
}

DRAWING_BOX_PAGE *DRAWING_BOX_PROPERTIES_DLG::GetBoxPage() const
{
    return static_cast<DRAWING_BOX_PAGE *>(GetPage(0));
}

void DRAWING_BOX_PROPERTIES_DLG::CreatePages()
{
    auto page = std::make_unique<DRAWING_BOX_PAGE>(this);
    if (!page->Create(DRAWING_BOX_PAGE::IDD, this))
        return;
    // Stored only once its window exists, so a failed Create hands over no page.
    pages[0] = std::move(page);
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

LRESULT DRAWING_BOX_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    if (!IsDrawingBox(current)) {
        EnablePages(1, FALSE);
        return 0;
    }
    EnablePages(1, TRUE);
    set.FromAttributes(static_cast<FREE_OBJECT *>(current)->attributes);
    if (DRAWING_BOX_PAGE *page = GetBoxPage()) {
        page->SetValues(set);
        page->Invalidate(TRUE);
    }
    return 0;
}

void DRAWING_BOX_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    // Tested again because the current object may have changed since the last refresh.
    if (!document || !IsDrawingBox(document->currentObject.Get()))
        return;
    if (DRAWING_BOX_PAGE *page = GetBoxPage())
        page->GetValues(set);
    document->ApplyItemFormat(set, 1);
}
