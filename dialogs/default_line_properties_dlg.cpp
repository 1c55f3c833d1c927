/*
 * Edits the look of new connection lines on two pages. SetAttributes unpacks the packed attributes
 * into one LINE_ATTR_SET and fetches the font, CreatePages shows both, and Apply gathers the pages
 * back into the same set for GetAttributes. SetAttributes has to come first, since the pages are
 * filled only once and the text page needs the document.
 */
#include "default_line_properties_dlg.h"
#include "line_page.h"
#include "line_properties_dlg.h"
#include "line_text_page.h"
#include "document/vanto_doc.h"

KV_IMPLEMENT_DYNAMIC(DEFAULT_LINE_PROPERTIES_DLG, TAB_DIALOG)

namespace {

constexpr UINT IDS_TAB_FIRST = 600, IDS_TAB_LAST = 601; // "Line", "Line Text"

} // namespace

DEFAULT_LINE_PROPERTIES_DLG::DEFAULT_LINE_PROPERTIES_DLG(Window *parent) : TAB_DIALOG(IDD, parent)
{
    toolId = TOOL_ID;
    pageCount = 2;
}

void DEFAULT_LINE_PROPERTIES_DLG::SetAttributes(const LINE_ATTRS &attrs, VANTO_DOC &doc)
{
    document = &doc;
    // Starts from a fresh set, so nothing of an earlier call survives the unpacking.
    set = LINE_ATTR_SET{};
    set.Unpack(attrs);
    font = LogFontAt(doc, attrs.fontIndex);
}

LINE_PAGE *DEFAULT_LINE_PROPERTIES_DLG::GetLinePage() const
{
    return static_cast<LINE_PAGE *>(GetPage(PAGE_LINE));
}

LINE_TEXT_PAGE *DEFAULT_LINE_PROPERTIES_DLG::GetTextPage() const
{
    return static_cast<LINE_TEXT_PAGE *>(GetPage(PAGE_TEXT));
}

void DEFAULT_LINE_PROPERTIES_DLG::CreatePages()
{
    InsertTabs(IDS_TAB_FIRST, IDS_TAB_LAST);
    pages[PAGE_LINE] = std::make_unique<LINE_PAGE>(this);
    pages[PAGE_TEXT] = std::make_unique<LINE_TEXT_PAGE>(this, &font);
    // A page that cannot be created is dropped, and its part of the set then passes through Apply
    // unchanged.
    for (auto &page : pages)
        if (page && !page->Create(page->GetTemplateId(), this))
            page.reset();
    if (LINE_PAGE *page = GetLinePage())
        page->SetValues(set);
    if (LINE_TEXT_PAGE *page = GetTextPage())
        page->SetValues(set);
}

// The text page first: its font index joins the set before the line page's values.
void DEFAULT_LINE_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    if (LINE_TEXT_PAGE *page = GetTextPage())
        page->GetValues(set, document);
    if (LINE_PAGE *page = GetLinePage())
        page->GetValues(set);
}
