/*
 * Fills three kinds of owner-drawn combo box and paints their items as samples of the look they
 * stand for. Init of a derived list binds pointers to the page's values and calls Fill, which adds
 * blank strings, since the picture comes from painting. DrawItem paints the background and frame,
 * then hands over to the list's DrawStyle, which asks Shown for its colours. The pointers are kept
 * and read afresh at each paint, so the bound values must live as long as the list uses them.
 */
#include "style_combos.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/resources.h"
#include "platform/win_math.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"

KV_IMPLEMENT_DYNAMIC(STYLE_COMBO, ComboBox)
KV_IMPLEMENT_DYNAMIC(ARROW_COMBO, STYLE_COMBO)
KV_IMPLEMENT_DYNAMIC(PEN_STYLE_COMBO, STYLE_COMBO)
KV_IMPLEMENT_DYNAMIC(CONNECTOR_SHAPE_COMBO, STYLE_COMBO)

namespace {

constexpr COLORREF DISABLED_BACKGROUND = RGB(192, 192, 192);
constexpr int COLOR_GREY = 43;
// Item i shows shape 4 * i of the connector list.
constexpr int CONNECTOR_SHAPES_PER_TYPE = 4;

void DrawCentredText(DeviceContext &dc, RECT r, UINT stringId, COLORREF color)
{
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(color);
    dc.DrawText(LoadResourceString(stringId), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

// --- What the three share

void STYLE_COMBO::Fill(int count)
{
    ResetContent();
    for (int i = 0; i < count; ++i)
        AddString(" ");
    ShowSelection();
}

// A bound value outside the list, such as 7 among six pen styles, shows as no selection, and the
// value itself stays as it is.
void STYLE_COMBO::ShowSelection()
{
    if (selection)
        SetCurSel(*selection >= 0 && *selection < GetCount() ? *selection : -1);
    Invalidate(FALSE);
}

void STYLE_COMBO::MeasureItem(MEASUREITEMSTRUCT *item)
{
    item->itemHeight = ITEM_HEIGHT;
}

// Grey wins over both the bound colour and the absent one. The disabled flag is set by DrawItem,
// so the answer holds only while an item is being painted.
COLORREF STYLE_COMBO::Shown(const int32_t *colorIndex, COLORREF absent) const
{
    if (disabled)
        return COLOR_PALETTE[COLOR_GREY];
    return colorIndex ? PaletteColor(*colorIndex) : absent;
}

void STYLE_COMBO::DrawItem(DRAWITEMSTRUCT *item)
{
    // An item number of -1, which Windows sends for an empty list or edit part, has nothing to
    // paint.
    if (static_cast<int>(item->itemID) < 0 || static_cast<int>(item->itemID) >= GetCount())
        return;
    DeviceContext &dc = *item->hDC;
    // The frame and DrawStyle select pens, brushes and text settings without putting the old ones
    // back; RestoreDC does that for them.
    const int saved = dc.SaveDC();
    disabled = (item->itemState & ODS_DISABLED) || !IsWindowEnabled();
    dc.FillSolidRect(&item->rcItem, disabled ? DISABLED_BACKGROUND : COLOR_PALETTE[COLOR_WHITE]);
    const bool selected = item->itemState & ODS_SELECTED;
    if (selected) {
        dc.SelectObject(GetStockObject(BLACK_PEN));
        // The null brush keeps the frame from painting over the background just filled.
        dc.SelectObject(GetStockObject(NULL_BRUSH));
        dc.Rectangle(&item->rcItem);
    }
    DrawStyle(dc, item->rcItem, static_cast<int>(item->itemID), selected);
    dc.RestoreDC(saved);
}

// The user's choice goes into the bound selection; the page still hears of it.
BOOL STYLE_COMBO::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && selection && GetCurSel() >= 0)
        *selection = GetCurSel();
    return ComboBox::OnChildNotify(message, wParam, lParam, result);
}

// --- Arrowheads

void ARROW_COMBO::Init(int32_t *brushColor, int32_t *selected, int32_t *penColor, int32_t arrowVariant)
{
    brush = brushColor;
    selection = selected;
    pen = penColor;
    variant = arrowVariant;
    // One item more than there are arrowheads, for "none"; without the shape library "none" is the
    // only item.
    Fill(1 + (g_shapeLibrary ? g_shapeLibrary->arrows.GetArrayCount() : 0));
}

// Item 0 is "none"; item i a line through the middle ending in arrowhead
// i - 1, which is twice as long as the item is high. The sample is a line
// drawn left to right: an end arrow sits at its right end pointing right,
// a start arrow at its left end pointing left, each outward as on the line.
void ARROW_COMBO::DrawStyle(DeviceContext &dc, RECT r, int index, bool)
{
    if (index == 0 || !g_shapeLibrary) {
        DrawCentredText(dc, r, IDS_NONE, Shown(nullptr, COLOR_PALETTE[COLOR_BLACK]));
        return;
    }
    InflateRect(&r, -4, -3);
    const int middle = (r.top + r.bottom) / 2, height = r.bottom - r.top;
    // Any variant but 3 counts as a start arrow.
    const bool atStart = variant != 3;
    const POINT tip{atStart ? r.left : r.right, middle}, tail{atStart ? r.right : r.left, middle};
    Pen line(PS_SOLID, 1, Shown(pen, COLOR_PALETTE[COLOR_BLACK]));
    Brush fill(Shown(brush, COLOR_PALETTE[COLOR_BLACK]));
    dc.SelectObject(&line);
    dc.SelectObject(&fill);
    dc.MoveTo(tail);
    dc.LineTo(tip);
    // With an item 18 high, the inset leaves a height of 12, so the head is 24 long and 12 high.
    const RECT head{tip.x, tip.y, tip.x + 2 * height, tip.y + height};
    g_shapeLibrary->arrows.DrawShapeTransformed(dc, head, index - 1, tip.x, tip.y, tail.x, tail.y, tip.x, tip.y);
}

// --- Pen styles

void PEN_STYLE_COMBO::Init(int32_t *colorValue, int32_t *widthValue, int32_t *style)
{
    color = colorValue;
    width = widthValue;
    selection = style;
    Fill(STYLE_COUNT);
}

// The item index is itself the GDI pen style: 0 is PS_SOLID, and 5, PS_NULL, is the "none" item.
void PEN_STYLE_COMBO::DrawStyle(DeviceContext &dc, RECT r, int index, bool)
{
    if (index >= PS_NULL) {
        DrawCentredText(dc, r, IDS_NONE, Shown(nullptr, COLOR_PALETTE[COLOR_BLACK]));
        return;
    }
    const int middle = (r.top + r.bottom) / 2;
    // A missing width, or one below 1, draws as 1.
    Pen pen(index, width ? std::max(1, *width) : 1, Shown(color, COLOR_PALETTE[COLOR_BLACK]));
    dc.SelectObject(&pen);
    dc.MoveTo(r.left + 4, middle);
    dc.LineTo(r.right - 4, middle);
}

// --- Page-connector shapes

void CONNECTOR_SHAPE_COMBO::Init(int32_t *type, int32_t *fillColor, int32_t *textColor)
{
    selection = type;
    fill = fillColor;
    text = textColor;
    // Whole types only: 14 shapes would give 3 items, the last two shapes being left out.
    Fill(g_shapeLibrary ? g_shapeLibrary->connectors.GetArrayCount() / CONNECTOR_SHAPES_PER_TYPE : 0);
}

void CONNECTOR_SHAPE_COMBO::DrawStyle(DeviceContext &dc, RECT r, int index, bool selected)
{
    if (!g_shapeLibrary)
        return;
    // A selected item is drawn smaller, so that the shape stays clear of the frame DrawItem has
    // drawn.
    InflateRect(&r, selected ? -2 : -1, selected ? -2 : -1);
    Brush brush(Shown(fill, COLOR_PALETTE[COLOR_WHITE]));
    Pen pen(PS_SOLID, 1, Shown(nullptr, COLOR_PALETTE[COLOR_BLACK]));
    dc.SelectObject(&brush);
    dc.SelectObject(&pen);
    // Framed as the pen, whatever box was drawn last.
    g_shapeLibrary->connectors.DrawShape(dc, r, CONNECTOR_SHAPES_PER_TYPE * index,
                                         Shown(nullptr, COLOR_PALETTE[COLOR_BLACK]), 1);
}
