/*
 * Shows the look of the current deployment table and applies edits to it. A posted or sent
 * WMU_REFRESH_FROM_SELECTION makes Load copy the table's settings into the members the five pages
 * are bound to, or disables the pages when no table is current. Apply runs the other way: controls
 * into members, fonts into the document's table, then the whole look to the document. It ends with
 * another Load, so the window shows what the table really holds.
 */
#include "deploy_table_dialog.h"
#include "deploy_table_pages.h"
#include "dialog_ids.h"
#include "line_properties_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/deploy_table.h"
#include "model/font_table.h"
#include <string_view>

KV_IMPLEMENT_DYNAMIC(DEPLOY_TABLE_DIALOG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(DEPLOY_TABLE_DIALOG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &DEPLOY_TABLE_DIALOG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_TAB_FIRST = 1900, IDS_TAB_LAST = 1904;
constexpr int VERTICAL_ESCAPEMENT = 900;

// Escapement and orientation are left out on purpose of the comparison: StoreFont sets them from
// the vertical flag, which it compares separately.
bool SameFont(const LOGFONT &a, const LOGFONT &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           std::string_view(a.lfFaceName) == std::string_view(b.lfFaceName);
}

// The font's index in the document's table, turned for vertical text. A
// font the user left as loaded keeps the slot's index, so that an Apply
// without changes changes nothing.
void StoreFont(VANTO_DOC &document, LOGFONT &font, const LOGFONT &loaded, LABEL_ATTRIBUTE_CHANGES &set,
               const LABEL_ATTRIBUTES &slot)
{
    // The flag counts as a change too, since the same face turned upright or vertical needs
    // another font entry.
    if (SameFont(font, loaded) && set.values[LABEL_ATTRIBUTE_CHANGES::VERTICAL] == slot.Get(LABEL_ATTRIBUTES::VERTICAL))
        return;
    // Escapement is in tenths of a degree, so 900 is a quarter turn. A flag other than 1 gives
    // upright text.
    const int turn = set.values[LABEL_ATTRIBUTE_CHANGES::VERTICAL] == 1 ? VERTICAL_ESCAPEMENT : 0;
    font.lfEscapement = turn;
    font.lfOrientation = turn;
    // A negative index means the font was not added, and the set then keeps the index it had.
    if (const int index = document.model.fonts.AddFont(&font); index >= 0)
        set.values[LABEL_ATTRIBUTE_CHANGES::FONT_INDEX] = index;
}

} // namespace

DEPLOY_TABLE_DIALOG::DEPLOY_TABLE_DIALOG()
{
    toolId = TOOL_ID;
    pageCount = PAGE_COUNT;
    InitDefaultLogFont(&columnFont);
    InitDefaultLogFont(&rowFont);
}

void DEPLOY_TABLE_DIALOG::CreatePages()
{
    InsertTabs(IDS_TAB_FIRST, IDS_TAB_LAST);
    pages[PAGE_TABLE] =
        std::make_unique<DEPLOY_TABLE_PAGE>(this, &borderSet, &associate, &verticalPadding, &horizontalPadding);
    pages[PAGE_COLUMN_STYLE] = std::make_unique<LABEL_STYLE_PAGE>(this, LABEL_STYLE_PAGE::IDD_COLUMNS, &columnSet);
    pages[PAGE_COLUMN_TEXT] =
        std::make_unique<LABEL_FONT_PAGE>(this, LABEL_FONT_PAGE::IDD_COLUMNS, &columnSet, &columnFont);
    pages[PAGE_ROW_STYLE] = std::make_unique<LABEL_STYLE_PAGE>(this, LABEL_STYLE_PAGE::IDD_ROWS, &rowSet);
    pages[PAGE_ROW_TEXT] = std::make_unique<LABEL_FONT_PAGE>(this, LABEL_FONT_PAGE::IDD_ROWS, &rowSet, &rowFont);
    for (auto &page : pages)
        if (page && !page->Create(page->GetTemplateId(), this))
            page.reset();
    // Posted rather than called, so the first load runs from the message loop, after this function
    // has returned.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

void DEPLOY_TABLE_DIALOG::Load(DEPLOY_TABLE &shown, VANTO_DOC &document)
{
    table = &shown;
    const DEPLOY_TABLE_SETTINGS &s = shown.settings;
    columnFont = LogFontAt(document, s.columnSlot.fontIndex);
    rowFont = LogFontAt(document, s.rowSlot.fontIndex);
    // Taken before the pages can change the fonts; StoreFont measures later edits against these
    // copies.
    loadedColumnFont = columnFont;
    loadedRowFont = rowFont;
    columnSet.Unpack(s.columnSlot);
    rowSet.Unpack(s.rowSlot);
    borderSet.Unpack(s.borderSlot);
    verticalPadding = s.verticalPadding;
    horizontalPadding = s.horizontalPadding;
    associate = shown.headingBox ? 1 : 0;
    RefreshPages();
}

void DEPLOY_TABLE_DIALOG::RefreshPages()
{
    if (auto *page = static_cast<DEPLOY_TABLE_PAGE *>(GetPage(PAGE_TABLE)))
        page->Refresh();
    for (int index : {PAGE_COLUMN_STYLE, PAGE_ROW_STYLE})
        if (auto *page = static_cast<LABEL_STYLE_PAGE *>(GetPage(index)))
            page->Refresh();
    for (int index : {PAGE_COLUMN_TEXT, PAGE_ROW_TEXT})
        if (auto *page = static_cast<LABEL_FONT_PAGE *>(GetPage(index)))
            page->Refresh(g_disableVerticalFont);
    InvalidatePages();
}

LRESULT DEPLOY_TABLE_DIALOG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    // In analysis mode the window behaves as if nothing were selected.
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    if (!current || current->kind != ITEM_DEPLOY_TABLE) {
        // Forgetting the table also makes Apply stop before it touches the document.
        table = nullptr;
        EnablePages(PAGE_COUNT, FALSE);
        return 0;
    }
    EnablePages(PAGE_COUNT, TRUE);
    Load(*static_cast<DEPLOY_TABLE *>(current), *document);
    return 0;
}

// Has to run before the members are used in Apply, because until then edits may exist only in the
// controls.
void DEPLOY_TABLE_DIALOG::ReadPages()
{
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (auto *page = static_cast<OBJ_PROPERTY_BASE *>(GetPage(i))) {
            page->SaveValues();
            page->SyncSpinners(1);
        }
}

void DEPLOY_TABLE_DIALOG::Apply()
{
    TAB_DIALOG::Apply();
    ReadPages();
    VANTO_DOC *document = GetActiveDocument();
    // The current object may have changed since the last load. Comparing the pointers first means
    // table is used only while it is still the current object.
    if (!document || !table || document->currentObject.Get() != table)
        return;
    // Fonts go first: this puts the new font indexes into the column and row sets that the next
    // call hands over.
    StoreFont(*document, columnFont, loadedColumnFont, columnSet, table->settings.columnSlot);
    StoreFont(*document, rowFont, loadedRowFont, rowSet, table->settings.rowSlot);
    document->ApplyDeployTableLook(*table, columnSet, rowSet, borderSet, verticalPadding, horizontalPadding,
                                   associate ? 1 : 0);
    // Also renews the loaded fonts, so a second Apply without edits finds them equal and adds no
    // font.
    Load(*table, *document);
}
