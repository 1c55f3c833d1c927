/*
 * Runs a one-page tool window for the pen and arrowheads of the current line, provided its kind is
 * ITEM_TOOL_LINE. A posted refresh unpacks the line's attributes into set and shows them on the
 * page; any other object disables the page. Apply reads the page back into set and gives that to
 * ApplyLineFormat.
 */
#include "drawing_line_properties_dlg.h"
#include "line_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"

KV_IMPLEMENT_DYNAMIC(DRAWING_LINE_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(DRAWING_LINE_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &DRAWING_LINE_PROPERTIES_DLG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

namespace {

bool IsToolLine(const DIAGRAM_ITEM *item)
{
    return item && item->kind == ITEM_TOOL_LINE;
}

} // namespace

DRAWING_LINE_PROPERTIES_DLG::DRAWING_LINE_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = 1;
}

DRAWING_LINE_PAGE *DRAWING_LINE_PROPERTIES_DLG::GetLinePage() const
{
    return static_cast<DRAWING_LINE_PAGE *>(GetPage(0));
}

void DRAWING_LINE_PROPERTIES_DLG::CreatePages()
{
    auto page = std::make_unique<DRAWING_LINE_PAGE>(this);
    if (!page->Create(DRAWING_LINE_PAGE::IDD, this))
        return;
    pages[0] = std::move(page);
    // Posted rather than sent, so the refresh runs after CreatePages has returned and the page is
    // in its slot.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

LRESULT DRAWING_LINE_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    if (!IsToolLine(current)) {
        EnablePages(1, FALSE);
        return 0;
    }
    EnablePages(1, TRUE);
    // Starts from a fresh set so that nothing an earlier refresh left can mix with this line's
    // values.
    set = LINE_ATTR_SET{};
    set.Unpack(static_cast<CONNECTION_LINE *>(current)->attrs);
    if (DRAWING_LINE_PAGE *page = GetLinePage()) {
        page->SetValues(set);
        page->Invalidate(TRUE);
    }
    return 0;
}

void DRAWING_LINE_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !IsToolLine(document->currentObject.Get()))
        return;
    if (DRAWING_LINE_PAGE *page = GetLinePage())
        page->GetValues(set);
    document->ApplyLineFormat(set);
}
