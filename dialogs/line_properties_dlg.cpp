/*
 * Carries a line look between the document and the two pages. A selection change loads the current
 * connection line and Get Default loads the document's default, both through LoadPages. The pages
 * copy the set but the text page shares font by pointer. Apply gathers both pages back into the
 * set and passes it to the document.
 */
#include "line_properties_dlg.h"
#include "dialog_ids.h"
#include "line_page.h"
#include "line_text_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"
#include "model/font_table.h"
#include "platform/gdi/font.h"

KV_IMPLEMENT_DYNAMIC(LINE_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(LINE_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &LINE_PROPERTIES_DLG::OnRefreshFromSelection),
    MapCommand(IDC_GET_DEFAULT, &LINE_PROPERTIES_DLG::OnGetDefault),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_TAB_FIRST = 600, IDS_TAB_LAST = 601;
constexpr int PAGE_COUNT = 2;

} // namespace

LOGFONT LogFontAt(VANTO_DOC &document, int index)
{
    LOGFONT font{};
    if (Font *f = document.model.fonts.GetFont(index))
        f->GetLogFont(&font);
    else
        InitDefaultLogFont(&font);
    return font;
}

LINE_PROPERTIES_DLG::LINE_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = PAGE_COUNT;
    InitDefaultLogFont(&font);
}

// The cast relies on CreatePages putting a LINE_PAGE in this slot. The result can be null, so
// callers test it.
LINE_PAGE *LINE_PROPERTIES_DLG::GetLinePage() const
{
    return static_cast<LINE_PAGE *>(GetPage(PAGE_LINE));
}

LINE_TEXT_PAGE *LINE_PROPERTIES_DLG::GetTextPage() const
{
    return static_cast<LINE_TEXT_PAGE *>(GetPage(PAGE_TEXT));
}

void LINE_PROPERTIES_DLG::CreatePages()
{
    InsertTabs(IDS_TAB_FIRST, IDS_TAB_LAST);
    pages[PAGE_LINE] = std::make_unique<LINE_PAGE>(this);
    pages[PAGE_TEXT] = std::make_unique<LINE_TEXT_PAGE>(this, &font);
    // A page that fails to create is removed here; LoadPages and Apply then work with the other
    // one alone.
    for (auto &page : pages)
        if (page && !page->Create(page->GetTemplateId(), this))
            page.reset();
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

void LINE_PROPERTIES_DLG::LoadPages(VANTO_DOC &document, const LINE_ATTRS &attrs)
{
    // Has to precede the text page's SetValues, which refreshes the font picker working on this
    // same LOGFONT.
    font = LogFontAt(document, attrs.fontIndex);
    // Starts from an empty set so that nothing of the line shown before can remain.
    set = LINE_ATTR_SET{};
    set.Unpack(attrs);
    if (LINE_PAGE *page = GetLinePage())
        page->SetValues(set);
    if (LINE_TEXT_PAGE *page = GetTextPage())
        page->SetValues(set);
    InvalidatePages();
}

// Connection lines only: a drawing-tool line has its own window.
LRESULT LINE_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    if (!current || current->kind != ITEM_CONNECTION) {
        // The pages keep their last values while disabled, and set is not cleared.
        EnablePages(PAGE_COUNT, FALSE);
        return 0;
    }
    EnablePages(PAGE_COUNT, TRUE);
    LoadPages(*document, static_cast<CONNECTION_LINE *>(current)->attrs);
    return 0;
}

void LINE_PROPERTIES_DLG::OnGetDefault()
{
    VANTO_DOC *document = GetActiveDocument();
    if (!document)
        return;
    LoadPages(*document, document->model.itemDefaults.lineLook);
    // Nothing has reached the document yet, so the window is marked as having changes to apply.
    SetModified();
}

void LINE_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    // Tested afresh because the current object may have changed since the pages were loaded.
    if (!current || current->kind != ITEM_CONNECTION)
        return;
    // The two pages write separate indexes, so their order does not matter. Values that neither
    // page writes stay as LoadPages unpacked them.
    if (LINE_TEXT_PAGE *page = GetTextPage())
        page->GetValues(set, document);
    if (LINE_PAGE *page = GetLinePage())
        page->GetValues(set);
    document->ApplyLineFormat(set);
}
