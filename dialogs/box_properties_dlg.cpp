/*
 * Keeps one BOX_PROPERTY_VALUES that all five pages edit and moves it between the current box and
 * the document. A posted refresh fills the values from the box and has the pages show them; Apply
 * collects the pages again and passes the result to the document. Get Default fills the same
 * values from the document's defaults and marks the window modified. Code that changes the values
 * has to reload the pages afterwards, since their controls hold copies.
 */
#include "box_properties_dlg.h"
#include "box_size_page.h"
#include "dialog_ids.h"
#include "effects_page.h"
#include "font_page.h"
#include "shape_palette_page.h"
#include "show_items_page.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/document_box_defaults.h"

KV_IMPLEMENT_DYNAMIC(BOX_PROPERTIES_DLG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(BOX_PROPERTIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &BOX_PROPERTIES_DLG::OnRefreshFromSelection),
    MapMessage(BOX_PROPERTIES_DLG::WMU_SHOW_ITEMS_CHANGED, &BOX_PROPERTIES_DLG::OnShowItemsChanged),
    MapCommand(IDC_GET_DEFAULT, &BOX_PROPERTIES_DLG::OnGetDefault),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_TAB_FIRST = 500, IDS_TAB_LAST = 504;
constexpr int PAGE_COUNT = 5;
// Indexes of the change set that the settings' flow-step slot gives.
constexpr int SHAPE = 0, FILL_COLOR = 1, FONT_INDEX = 4, PALETTE = 6, FILL_PATTERN = 17;

LOGFONT FontOf(VANTO_DOC &document, int index)
{
    // An index without a font gives an all-zero LOGFONT.
    LOGFONT font{};
    if (Font *f = document.model.fonts.GetFont(index))
        f->GetLogFont(&font);
    return font;
}

} // namespace

BOX_PROPERTIES_DLG::BOX_PROPERTIES_DLG()
{
    toolId = TOOL_ID;
    pageCount = PAGE_COUNT;
}

BOX_PROPERTY_PAGE *BOX_PROPERTIES_DLG::GetBoxPage(int index) const
{
    // The cast is unchecked: it relies on CreatePages putting only BOX_PROPERTY_PAGE objects into
    // pages. The result can be null, because a page that fails to be created is reset there.
    return static_cast<BOX_PROPERTY_PAGE *>(GetPage(index));
}

void BOX_PROPERTIES_DLG::CreatePages()
{
    InsertTabs(IDS_TAB_FIRST, IDS_TAB_LAST);
    // Each page gets the address of the same values, so what one page stores is seen by the others
    // and by Apply.
    pages[PAGE_SHAPE] = std::make_unique<SHAPE_PALETTE_PAGE>(this, &values);
    pages[PAGE_EFFECTS] = std::make_unique<EFFECTS_PAGE>(this, &values);
    pages[PAGE_TEXT] = std::make_unique<FONT_PAGE>(this, &values);
    pages[PAGE_SIZE] = std::make_unique<BOX_SIZE_PAGE>(this, &values);
    pages[PAGE_CONTENT] = std::make_unique<SHOW_ITEMS_PAGE>(this, &values);
    for (auto &page : pages)
        if (!page->Create(page->GetTemplateId(), this))
            page.reset();
    // Posted, so the first load runs from the message loop, after the pages have been made.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

void BOX_PROPERTIES_DLG::SelectPage(int index)
{
    // The button depends on currentPage, so it is updated after the base class has switched pages.
    TAB_DIALOG::SelectPage(index);
    UpdateGetDefault();
}

void BOX_PROPERTIES_DLG::UpdateGetDefault()
{
    if (Window *button = GetDlgItem(IDC_GET_DEFAULT))
        button->EnableWindow(sameKind && currentPage != PAGE_CONTENT);
}

void BOX_PROPERTIES_DLG::LoadPages()
{
    for (int index : {PAGE_SHAPE, PAGE_SIZE, PAGE_EFFECTS, PAGE_TEXT, PAGE_CONTENT})
        if (BOX_PROPERTY_PAGE *page = GetBoxPage(index))
            page->SetValues();
    InvalidatePages();
}

void BOX_PROPERTIES_DLG::Load(BOX &box, VANTO_DOC &document)
{
    // All values are filled before LoadPages, because the pages read them in SetValues.
    values.font = FontOf(document, box.attributes.fontIndex);
    values.set.FromAttributes(box.attributes);
    values.items.Copy(box.showItems);
    // The box stores half sizes: a half width of 48 is shown as 96. The loaded pair is kept so
    // that Apply can tell whether the size was changed.
    values.width = values.loadedWidth = box.width * 2;
    values.height = values.loadedHeight = box.height * 2;
    LoadPages();
    // Below 0 means no box has been seen yet, so the first one always matches. Kinds 2, 2, 3 end
    // with sameKind false, and it stays false for the rest of the loop.
    int kind = -1;
    sameKind = true;
    for (BOX *each : document.model.Boxes()) {
        if (!each->selected || !each->treeNode)
            continue;
        const int k = BoxStyleKind(*each);
        sameKind = sameKind && (kind < 0 || k == kind);
        kind = k;
    }
}

LRESULT BOX_PROPERTIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    // Analysis mode is treated like having no current box: the pages are disabled.
    BOX *box = document && !document->analysisMode ? document->GetCurrentBox() : nullptr;
    if (!box) {
        EnablePages(PAGE_COUNT, FALSE);
        sameKind = false;
        UpdateGetDefault();
        return 0;
    }
    EnablePages(PAGE_COUNT, TRUE);
    Load(*box, *document);
    UpdateGetDefault();
    // The pages' controls report their new values as changes: what was
    // just loaded is not a change of the user's.
    PostMessage(WMU_PAGE_MODIFIED, 0);
    return 0;
}

// A data field command changed the shown items of a box: the current
// box's are shown again.
LRESULT BOX_PROPERTIES_DLG::OnShowItemsChanged(WPARAM, LPARAM lParam)
{
    VANTO_DOC *document = GetActiveDocument();
    auto *box = reinterpret_cast<BOX *>(lParam);
    // The pointer from the message is followed only once it equals the current box. Just the items
    // are copied, so unapplied edits on the other pages are kept.
    if (document && box && box == document->GetCurrentBox()) {
        values.items.Copy(box->showItems);
        if (BOX_PROPERTY_PAGE *page = GetBoxPage(PAGE_CONTENT))
            page->SetValues();
    }
    return 0;
}

void BOX_PROPERTIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    VANTO_DOC *document = GetActiveDocument();
    if (!document || !document->GetCurrentBox())
        return;
    // Every page is collected, not just the visible one, because edits may wait on any of them.
    for (int index : {PAGE_SHAPE, PAGE_EFFECTS, PAGE_TEXT, PAGE_CONTENT, PAGE_SIZE})
        if (BOX_PROPERTY_PAGE *page = GetBoxPage(index)) {
            page->GetValues();
            page->SendMessage(WMU_SPINNER_COMMIT);
        }
    if (auto *font = static_cast<FONT_PAGE *>(GetBoxPage(PAGE_TEXT)))
        font->GetFont(document);
    // Compared with the loaded size, so the document gets a size only when width or height
    // differs, and otherwise nullptr.
    const bool resized = values.width != values.loadedWidth || values.height != values.loadedHeight;
    const SIZE half{values.width / 2, values.height / 2};
    document->ApplyBoxProperties(values.set, values.items, resized ? &half : nullptr);
    // Halving drops an odd unit: a width of 97 is sent as 48 and comes back as 96. The values
    // follow what was sent, and a second Apply without a new edit sends no size.
    if (resized) {
        values.width = values.loadedWidth = half.cx * 2;
        values.height = values.loadedHeight = half.cy * 2;
    }
}

// The defaults of new boxes, with the shape and fill of the flow-step slot
// whatever the selected boxes are; nothing reaches the document before Apply.
void BOX_PROPERTIES_DLG::GetDefault()
{
    VANTO_DOC *document = GetActiveDocument();
    if (!document)
        return;
    const ITEM_DEFAULTS &defaults = document->model.itemDefaults;
    const DIAGRAM_SETTINGS &settings = document->model.settings;
    // Has to come first: the font lookup uses the index it brings, and the four slot values below
    // replace what it set.
    values.set.FromAttributes(defaults.boxLook);
    // loadedWidth and loadedHeight are left alone, so Apply treats a default size that differs
    // from the box's as a resize.
    values.width = defaults.halfWidth * 2;
    values.height = defaults.halfHeight * 2;
    values.font = FontOf(*document, values.set.values[FONT_INDEX]);
    values.set.values[SHAPE] = settings.boxShapes[SLOT_FLOW_STEP];
    values.set.values[PALETTE] = settings.boxPalettes[SLOT_FLOW_STEP];
    values.set.values[FILL_COLOR] = settings.boxFillColors[SLOT_FLOW_STEP];
    values.set.values[FILL_PATTERN] = settings.boxFillPatterns[SLOT_FLOW_STEP];
    LoadPages();
    SetModified();
}
