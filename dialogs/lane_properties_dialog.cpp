/*
 * Shows the look of the current lane label on two pages and writes the edited look back to the
 * document. The refresh message picks the label, and Load fills the shared set and font, to which
 * both pages hold pointers. Apply saves the pages into that set, turns the font into a font table
 * index, hands the set to the document and then loads again. While no lane label is current, label
 * is null and nothing reaches the document.
 */
#include "lane_properties_dialog.h"
#include "deploy_table_pages.h"
#include "line_properties_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/font_table.h"
#include "model/lane_label.h"
#include "platform/ui/resources.h"
#include <string_view>

KV_IMPLEMENT_DYNAMIC(LANE_PROPERTIES_DIALOG, TAB_DIALOG)

KV_BEGIN_MESSAGE_MAP(LANE_PROPERTIES_DIALOG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &LANE_PROPERTIES_DIALOG::OnRefreshFromSelection),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_TAB_FIRST = 1905, IDS_TAB_LAST = 1906;
constexpr UINT IDS_ROW_PROPERTIES = 1911, IDS_COLUMN_PROPERTIES = 1912;
constexpr int VERTICAL_ESCAPEMENT = 900;

// Relies on the lane label kinds forming one unbroken run in the item kind enumeration. Null gives
// false.
bool IsLaneLabel(const DIAGRAM_ITEM *item)
{
    return item && item->kind >= ITEM_ROW_LABEL_LEFT && item->kind <= ITEM_COLUMN_LABEL_BOTTOM;
}

// Escapement is left out because Apply sets it equal to the orientation, which is compared. The
// face names go through string_view so that their text is compared, not the addresses of the
// arrays.
bool SameFont(const LOGFONT &a, const LOGFONT &b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfOrientation == b.lfOrientation && std::string_view(a.lfFaceName) == std::string_view(b.lfFaceName);
}

} // namespace

LANE_PROPERTIES_DIALOG::LANE_PROPERTIES_DIALOG()
{
    toolId = TOOL_ID;
    pageCount = PAGE_COUNT;
    InitDefaultLogFont(&font);
}

void LANE_PROPERTIES_DIALOG::CreatePages()
{
    InsertTabs(IDS_TAB_FIRST, IDS_TAB_LAST);
    pages[PAGE_STYLE] = std::make_unique<LABEL_STYLE_PAGE>(this, LABEL_STYLE_PAGE::IDD_LANE, &set);
    pages[PAGE_TEXT] = std::make_unique<LABEL_FONT_PAGE>(this, LABEL_FONT_PAGE::IDD_LANE, &set, &font);
    // A page whose window cannot be created is dropped, which leaves its slot null.
    for (auto &page : pages)
        if (page && !page->Create(page->GetTemplateId(), this))
            page.reset();
    // Posted rather than sent, so the first load waits until control is back in the message loop.
    PostMessage(WMU_REFRESH_FROM_SELECTION, 1);
}

// The label's own look and the grid line after its lane.
void LANE_PROPERTIES_DIALOG::Load(LANE_LABEL &shown, VANTO_DOC &document)
{
    using V = LABEL_ATTRIBUTE_CHANGES;
    label = &shown;
    const ITEM_ATTRIBUTES &a = shown.attributes;
    font = loadedFont = LogFontAt(document, a.fontIndex);
    // Must come before the assignments below, which overwrite the unpacked values with the label's
    // own.
    set.Unpack(shown.table->settings.selectionSlot);
    set.values[V::FILL_COLOR] = a.fillColor;
    set.values[V::PATTERN] = a.GetFillPattern();
    set.values[V::BORDER_COLOR] = a.lineColor;
    // The low four bits hold the weight and the next three the style: a lineWord of 0x25 gives
    // weight 5 and style 2.
    set.values[V::BORDER_WEIGHT] = a.lineWord & 0xF;
    set.values[V::BORDER_STYLE] = (a.lineWord >> 4) & 0x7;
    set.values[V::TEXT_COLOR] = a.textColor;
    set.values[V::ALIGNMENT] = a.GetTextSetting();
    set.values[V::VERTICAL] = font.lfOrientation == VERTICAL_ESCAPEMENT ? 1 : 0;
    set.values[V::FONT_INDEX] = a.fontIndex;
    CONNECTION_LIST &lines = shown.IsRowLabel() ? shown.table->rowLines : shown.table->columnLines;
    // The label's index in the table also selects its grid line. If the list has no line there,
    // the grid values stay as unpacked from the slot.
    if (auto *line = static_cast<CONNECTION_LINE *>(lines.GoTo(shown.table->LabelIndex(&shown)))) {
        set.values[V::GRID_STYLE] = line->attrs.PenStyle();
        set.values[V::GRID_COLOR] = line->attrs.lineColor;
        set.values[V::GRID_WEIGHT] = line->attrs.PenWidth();
    }
    PackLaneLabelStyle(set, shown.table->settings.selectionSlot);
    SetWindowText(LoadResourceString(shown.IsRowLabel() ? IDS_ROW_PROPERTIES : IDS_COLUMN_PROPERTIES).c_str());
    if (auto *page = static_cast<LABEL_STYLE_PAGE *>(GetPage(PAGE_STYLE)))
        page->Refresh();
    if (auto *page = static_cast<LABEL_FONT_PAGE *>(GetPage(PAGE_TEXT)))
        page->Refresh(g_disableVerticalFont);
    InvalidatePages();
}

LRESULT LANE_PROPERTIES_DIALOG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    DIAGRAM_ITEM *current = document && !document->analysisMode ? document->currentObject.Get() : nullptr;
    auto *shown = IsLaneLabel(current) ? static_cast<LANE_LABEL *>(current) : nullptr;
    // Forgetting the label here keeps a later Apply from restyling one that is no longer shown.
    if (!shown || !shown->table) {
        label = nullptr;
        EnablePages(PAGE_COUNT, FALSE);
        return 0;
    }
    EnablePages(PAGE_COUNT, TRUE);
    Load(*shown, *document);
    return 0;
}

void LANE_PROPERTIES_DIALOG::Apply()
{
    TAB_DIALOG::Apply();
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (auto *page = static_cast<OBJ_PROPERTY_BASE *>(GetPage(i))) {
            page->SaveValues();
            page->SyncSpinners(1);
        }
    VANTO_DOC *document = GetActiveDocument();
    // The comparison with the current object stands before label->table is read, so a label that
    // is no longer current is not dereferenced.
    if (!document || !label || document->currentObject.Get() != label || !label->table)
        return;
    // LOGFONT angles are in tenths of a degree, so 900 is a quarter turn. Both angles are set
    // before the comparison below, so that a change of direction alone counts as a new font.
    const int turn = set.values[LABEL_ATTRIBUTE_CHANGES::VERTICAL] == 1 ? VERTICAL_ESCAPEMENT : 0;
    font.lfEscapement = turn;
    font.lfOrientation = turn;
    // An unchanged font adds nothing to the font table, and the set keeps the index from Load. A
    // negative result from AddFont also leaves that index in place.
    if (!SameFont(font, loadedFont))
        if (const int index = document->model.fonts.AddFont(&font); index >= 0)
            set.values[LABEL_ATTRIBUTE_CHANGES::FONT_INDEX] = index;
    document->ApplyDeployLaneLook(*label->table, label, set);
    // Reloading makes the applied look the new baseline, so loadedFont matches it at the next
    // Apply.
    Load(*label, *document);
}
