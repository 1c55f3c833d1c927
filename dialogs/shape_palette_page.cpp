/*
 * Edits one set of shape, palette, fill colour and pattern, held in the page's members and shown
 * by the combos and the tile grid. SetValues and GetValues copy the members from and to the shared
 * change set; on the defaults page LoadDefaults, SelectBoxType and StoreDefaults pass them through
 * a private copy of the slots instead. DoDataExchange attaches the combos on its first run and
 * then refreshes the choices whenever values go to the controls. Page and grid tell each other of
 * a new palette or a picked shape by window messages.
 */
#include "shape_palette_page.h"
#include "dialog_ids.h"
#include "document/wmu_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"

KV_IMPLEMENT_DYNAMIC(SHAPE_PALETTE_PAGE, BOX_PROPERTY_PAGE)

KV_BEGIN_MESSAGE_MAP(SHAPE_PALETTE_PAGE, BOX_PROPERTY_PAGE)
    MapMessage(SHAPE_GRID::WMU_SHAPE_CHOSEN, &SHAPE_PALETTE_PAGE::OnShapeChosen),
    MapMessage(SHAPE_GRID::WMU_SHAPE_CLICKED_AGAIN, &SHAPE_PALETTE_PAGE::OnShapeClickedAgain),
    MapMessage(WMU_GET_SELECTION, &SHAPE_PALETTE_PAGE::OnGetShape),
    MapMessage(WMU_COLOR_CHOSEN, &SHAPE_PALETTE_PAGE::OnColorChosenHere),
    MapControl(CBN_SELCHANGE, SHAPE_PALETTE_PAGE::IDC_PALETTE, &SHAPE_PALETTE_PAGE::OnPaletteChosen),
    MapControl(CBN_SELCHANGE, SHAPE_PALETTE_PAGE::IDC_BOX_TYPE, &SHAPE_PALETTE_PAGE::OnBoxTypeChosen),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_ALL_SHAPES = 520, IDS_BOX_TYPE_FIRST = 521;
// Indexes of the change set.
constexpr int SET_SHAPE = 0, SET_FILL_COLOR = 1, SET_PALETTE = 6, SET_FILL_PATTERN = 17;
// The settings' slot of each box type: flow step, If head, Case head,
// choice, tree, assistant, start, stop.
constexpr int SLOTS[] = {0, 4, 5, 6, 7, 3, 2, 1};
// The four per-slot arrays of the default set.
constexpr int SHAPES = 0, PALETTES = 8, FILL_COLORS = 16, FILL_PATTERNS = 24;

int PaletteCount()
{
    return g_shapeLibrary ? g_shapeLibrary->palettes.GetCount() : 0;
}

} // namespace

SHAPE_PALETTE_PAGE::SHAPE_PALETTE_PAGE(Window *parent, BOX_PROPERTY_VALUES *values, UINT templateId)
    : BOX_PROPERTY_PAGE(templateId, parent, values)
{
    BindValue(COLOR_SLOT, &fillColor);
}

int SHAPE_PALETTE_PAGE::SlotOfBoxType(int type)
{
    // A type outside 0 to 7 falls back to type 0, so the table is never read out of bounds. Type 5
    // gives slot 3, for example, and its four values sit at words 3, 11, 19 and 27.
    return SLOTS[type >= 0 && type < BOX_TYPE_COUNT ? type : 0];
}

int SHAPE_PALETTE_PAGE::GetShapeCount()
{
    if (!g_shapeLibrary)
        return 0;
    // Palette 0 stands for the whole library and palette n for library entry n - 1, so the count
    // itself is still a valid number. With three palettes, 3 reads entry 2 and 4 is reset to 0.
    // The reset changes the member, and ShowChoices calls this method just for that.
    if (palette < 0 || palette > PaletteCount())
        palette = 0;
    if (palette == 0)
        return g_shapeLibrary->shapes.GetArrayCount();
    PALETTE *p = g_shapeLibrary->palettes.GetAt(palette - 1);
    return p ? p->Count() : 0;
}

int SHAPE_PALETTE_PAGE::ShapeAt(int i)
{
    // Without a palette filter the cell index is itself the shape number and is returned
    // unchecked; only the palette branch answers -1 for a cell out of range. The palette number
    // has to be brought into range by GetShapeCount beforehand.
    if (palette == 0 || !g_shapeLibrary)
        return i;
    PALETTE *p = g_shapeLibrary->palettes.GetAt(palette - 1);
    return p && i >= 0 && i < p->Count() ? p->indexes[static_cast<size_t>(i)] : -1;
}

// The grid takes the place of the hidden frame; the box-type list is
// there only on the defaults page, which starts on "Flow Step".
void SHAPE_PALETTE_PAGE::InitPage()
{
    if (Window *place = GetDlgItem(IDC_GRID_PLACE)) {
        RECT r;
        place->GetWindowRect(&r);
        // The grid is created as a child of the page, so the frame's screen rectangle must be
        // turned into page coordinates first.
        ScreenToClient(&r);
        place->ShowWindow(SW_HIDE);
        grid.CreateIn(this, r);
    }
}

void SHAPE_PALETTE_PAGE::DoDataExchange(DataExchange *dx)
{
    BOX_PROPERTY_PAGE::DoDataExchange(dx);
    // The combos are attached once only: after the first pass patternCombo has a window and the
    // block is skipped. It must run before ShowChoices, which selects entries in these lists.
    if (!patternCombo.GetSafeHwnd() && GetDlgItem(IDC_PATTERN)) {
        ExchangeControl(dx, IDC_PATTERN, patternCombo);
        // The combo receives the addresses of the page's members, not copies, so both have to stay
        // in place as long as the combo uses them.
        patternCombo.Init(&fillColor, &fillPattern);
        ExchangeControl(dx, IDC_PALETTE, paletteCombo);
        FillPalettes();
        if (GetDlgItem(IDC_BOX_TYPE)) {
            ExchangeControl(dx, IDC_BOX_TYPE, boxTypeCombo);
            for (int i = 0; i < BOX_TYPE_COUNT; ++i)
                boxTypeCombo.AddString(LoadResourceString(IDS_BOX_TYPE_FIRST + i).c_str());
            boxType = 0;
            // Takes over whatever LoadDefaults stored before the window existed.
            LoadSlot(0);
            grid.EnablePainting();
        }
    }
    if (!dx->saveAndValidate)
        ShowChoices();
}

void SHAPE_PALETTE_PAGE::FillPalettes()
{
    paletteCombo.ResetContent();
    // "All Shapes" goes in first so that a list index equals the palette number: library entry 0
    // lands at index 1.
    paletteCombo.AddString(LoadResourceString(IDS_ALL_SHAPES).c_str());
    for (int i = 0; i < PaletteCount(); ++i) {
        PALETTE *p = g_shapeLibrary->palettes.GetAt(i);
        paletteCombo.AddString(p && p->name ? p->name->c_str() : "");
    }
    WidenPaletteList();
}

// The drop-down list is as wide as the widest palette name and a scroll
// bar or two, so that no name is cut; the list keeps the combo's width when
// that is wider.
void SHAPE_PALETTE_PAGE::WidenPaletteList()
{
    const int count = paletteCombo.GetCount();
    if (count <= 0 || !paletteCombo.GetSafeHwnd())
        return;
    DeviceContext *dc = GetDC();
    if (!dc)
        return;
    // Text is measured in the page's font, as a fresh device context would otherwise use its own
    // default one. The old font is selected back before the context is released.
    Font *old = GetFont() ? dc->SelectObject(GetFont()) : nullptr;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        std::string text;
        paletteCombo.GetLBText(i, text);
        widest = std::max<int>(widest, dc->GetTextExtent(text).cx);
    }
    if (old)
        dc->SelectObject(old);
    ReleaseDC(dc);
    // With a widest name of 150 pixels and a scroll bar measure of 17, the list becomes 184 pixels
    // wide.
    paletteCombo.SetDroppedWidth(UINT(widest + 2 * GetSystemMetrics(SM_CYVSCROLL)));
}

void SHAPE_PALETTE_PAGE::ShowChoices()
{
    GetShapeCount(); // a palette beyond the library's becomes "All Shapes"
    if (paletteCombo.GetSafeHwnd())
        paletteCombo.SetCurSel(palette);
    if (boxTypeCombo.GetSafeHwnd())
        boxTypeCombo.SetCurSel(boxType);
    if (patternCombo.GetSafeHwnd())
        patternCombo.ShowSelection();
    if (grid.GetSafeHwnd()) {
        grid.SendMessage(SHAPE_GRID::WMU_PALETTE_CHANGED);
        grid.Invalidate(TRUE);
    }
}

void SHAPE_PALETTE_PAGE::SetValues()
{
    // The defaults page has no shared change set and gets its values through LoadDefaults.
    if (!shared)
        return;
    const int32_t *v = shared->set.values;
    shape = v[SET_SHAPE];
    fillColor = v[SET_FILL_COLOR];
    palette = v[SET_PALETTE];
    fillPattern = v[SET_FILL_PATTERN];
    grid.EnablePainting();
    if (GetSafeHwnd())
        ShowValues();
}

void SHAPE_PALETTE_PAGE::GetValues()
{
    // Controls are read into the members first; without a window the members are written out as
    // they stand.
    if (GetSafeHwnd())
        SaveValues();
    if (!shared)
        return;
    int32_t *v = shared->set.values;
    v[SET_SHAPE] = shape;
    v[SET_FILL_COLOR] = fillColor;
    v[SET_PALETTE] = palette;
    v[SET_FILL_PATTERN] = fillPattern;
}

void SHAPE_PALETTE_PAGE::SaveSlot(int type)
{
    const int slot = SlotOfBoxType(type);
    // Slots are 16-bit words, so each value is narrowed here and must fit that range to come back
    // unchanged from LoadSlot.
    defaults.words[SHAPES + slot] = static_cast<int16_t>(shape);
    defaults.words[PALETTES + slot] = static_cast<int16_t>(palette);
    defaults.words[FILL_COLORS + slot] = static_cast<int16_t>(fillColor);
    defaults.words[FILL_PATTERNS + slot] = static_cast<int16_t>(fillPattern);
}

void SHAPE_PALETTE_PAGE::LoadSlot(int type)
{
    const int slot = SlotOfBoxType(type);
    shape = defaults.words[SHAPES + slot];
    palette = defaults.words[PALETTES + slot];
    fillColor = defaults.words[FILL_COLORS + slot];
    fillPattern = defaults.words[FILL_PATTERNS + slot];
}

void SHAPE_PALETTE_PAGE::LoadDefaults(const DIAGRAM_ATTR_SET &set)
{
    defaults = set;
    LoadSlot(boxType);
    if (GetSafeHwnd())
        ShowValues();
}

void SHAPE_PALETTE_PAGE::StoreDefaults(DIAGRAM_ATTR_SET &set)
{
    if (GetSafeHwnd())
        SaveValues();
    SaveSlot(boxType);
    set = defaults;
}

void SHAPE_PALETTE_PAGE::SelectBoxType(int type)
{
    // The order matters: the controls are read and saved under the old boxType before it changes.
    // Otherwise edits of the type being left would be lost or land in the new type's slot.
    SaveValues();
    SaveSlot(boxType);
    boxType = type >= 0 && type < BOX_TYPE_COUNT ? type : 0;
    LoadSlot(boxType);
    ShowValues();
    // The page sends this to itself, so OnColorChosenHere repaints the grid and the pattern combo
    // in the newly loaded colour.
    SendMessage(WMU_COLOR_CHOSEN);
}

void SHAPE_PALETTE_PAGE::OnBoxTypeChosen()
{
    SelectBoxType(boxTypeCombo.GetCurSel());
}

void SHAPE_PALETTE_PAGE::OnPaletteChosen()
{
    // No selection (-1) counts as "All Shapes".
    palette = std::max(0, paletteCombo.GetCurSel());
    grid.SendMessage(SHAPE_GRID::WMU_PALETTE_CHANGED);
    SetModified();
}

LRESULT SHAPE_PALETTE_PAGE::OnShapeChosen(WPARAM, LPARAM)
{
    SetModified();
    return 0;
}

LRESULT SHAPE_PALETTE_PAGE::OnGetShape(WPARAM, LPARAM lParam)
{
    // The sender passes the address of an int32_t in lParam; a null address is skipped, and the
    // answer is 1 either way.
    if (auto *out = reinterpret_cast<int32_t *>(lParam))
        *out = shape;
    return 1;
}

LRESULT SHAPE_PALETTE_PAGE::OnColorChosenHere(WPARAM wParam, LPARAM lParam)
{
    if (grid.GetSafeHwnd())
        grid.Invalidate(TRUE);
    if (patternCombo.GetSafeHwnd())
        patternCombo.Invalidate(FALSE);
    return OnColorChosen(wParam, lParam);
}
