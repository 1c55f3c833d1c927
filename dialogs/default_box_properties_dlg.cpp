/*
 * Edits the look and size given to new boxes on three pages that share one BOX_PROPERTY_VALUES.
 * SetAttributes and SetSize have to fill it before CreatePages, which copies it into the controls.
 * Apply reads the controls back, after which GetChanges and GetSize give the result.
 */
#include "default_box_properties_dlg.h"
#include "box_size_page.h"
#include "dialog_ids.h"
#include "effects_page.h"
#include "font_page.h"
#include "document/vanto_doc.h"

KV_IMPLEMENT_DYNAMIC(DEFAULT_BOX_PROPERTIES_DLG, TAB_DIALOG)

namespace {

constexpr UINT IDS_TAB_FIRST = 501, IDS_TAB_LAST = 503; // "Effects", "Text", "Size"
constexpr int FONT_INDEX = 4;

} // namespace

DEFAULT_BOX_PROPERTIES_DLG::DEFAULT_BOX_PROPERTIES_DLG(Window *parent) : TAB_DIALOG(IDD, parent)
{
    toolId = TOOL_ID;
    pageCount = 3;
}

void DEFAULT_BOX_PROPERTIES_DLG::SetAttributes(const ITEM_ATTRIBUTES &attributes, VANTO_DOC &doc)
{
    document = &doc;
    values.set.FromAttributes(attributes);
    // Cleared first, so that when GetFont returns null the record is blank rather than left over
    // from an earlier call.
    values.font = LOGFONT{};
    if (Font *font = doc.model.fonts.GetFont(values.set.values[FONT_INDEX]))
        font->GetLogFont(&values.font);
}

void DEFAULT_BOX_PROPERTIES_DLG::SetSize(int halfWidth, int halfHeight)
{
    // GetSize halves again and drops the remainder: an edited width of 101 comes back as 50.
    values.width = values.loadedWidth = halfWidth * 2;
    values.height = values.loadedHeight = halfHeight * 2;
}

void DEFAULT_BOX_PROPERTIES_DLG::CreatePages()
{
    InsertTabs(IDS_TAB_FIRST, IDS_TAB_LAST);
    pages[PAGE_EFFECTS] = std::make_unique<EFFECTS_PAGE>(this, &values);
    pages[PAGE_TEXT] = std::make_unique<FONT_PAGE>(this, &values);
    pages[PAGE_SIZE] = std::make_unique<BOX_SIZE_PAGE>(this, &values);
    // A page whose window fails is dropped; GetBoxPage then gives null for it, and its values stay
    // as they were set.
    for (auto &page : pages)
        if (!page->Create(page->GetTemplateId(), this))
            page.reset();
    for (int index : {PAGE_SIZE, PAGE_EFFECTS, PAGE_TEXT})
        if (BOX_PROPERTY_PAGE *page = GetBoxPage(index))
            page->SetValues();
}

void DEFAULT_BOX_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    for (int index : {PAGE_EFFECTS, PAGE_TEXT, PAGE_SIZE})
        if (BOX_PROPERTY_PAGE *page = GetBoxPage(index))
            page->GetValues();
    if (auto *text = static_cast<FONT_PAGE *>(GetBoxPage(PAGE_TEXT)))
        text->GetFont(document);
}
