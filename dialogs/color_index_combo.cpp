#include "color_index_combo.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "platform/win_math.h"

KV_IMPLEMENT_DYNAMIC(COLOR_INDEX_COMBO, ComboBox)

namespace {

constexpr int PATTERN_COUNT = 7; // solid, then HS_HORIZONTAL to HS_DIAGCROSS
constexpr COLORREF DISABLED_BACKGROUND = RGB(192, 192, 192);
constexpr int COLOR_GREY = 43;

} // namespace

void COLOR_INDEX_COMBO::Init(int32_t *colorValue, int32_t *patternValue)
{
    color = colorValue;
    pattern = patternValue;
    ResetContent();
    for (int i = 0; i < PATTERN_COUNT; ++i)
        AddString(" ");
    ShowSelection();
}

// A pattern outside the list shows no selection; the value stays as it is
// until the user picks one.
void COLOR_INDEX_COMBO::ShowSelection()
{
    if (pattern)
        SetCurSel(*pattern >= 0 && *pattern < PATTERN_COUNT ? *pattern : -1);
    Invalidate(FALSE);
}

void COLOR_INDEX_COMBO::MeasureItem(MEASUREITEMSTRUCT *item)
{
    item->itemHeight = ITEM_HEIGHT;
}

void COLOR_INDEX_COMBO::DrawItem(DRAWITEMSTRUCT *item)
{
    if (item->itemID >= PATTERN_COUNT)
        return;
    DeviceContext &dc = *item->hDC;
    const int saved = dc.SaveDC();
    const bool enabled = !(item->itemState & ODS_DISABLED) && IsWindowEnabled();
    COLORREF sample = PaletteColor(color ? *color : COLOR_BLACK);
    RECT r = item->rcItem;
    if (enabled) {
        dc.FillSolidRect(&r, COLOR_PALETTE[COLOR_WHITE]);
    } else {
        dc.FillSolidRect(&r, DISABLED_BACKGROUND);
        sample = COLOR_PALETTE[COLOR_GREY];
    }
    if (item->itemState & ODS_SELECTED) {
        dc.SelectObject(GetStockObject(BLACK_PEN));
        dc.SelectObject(GetStockObject(NULL_BRUSH));
        dc.Rectangle(&r);
    }
    InflateRect(&r, -1, -1);
    const int hatch = HatchForPattern(static_cast<int>(item->itemID));
    Brush fill;
    if (hatch < 0)
        fill.CreateSolidBrush(sample);
    else
        fill.CreateHatchBrush(hatch, sample);
    dc.SelectObject(GetStockObject(NULL_PEN));
    dc.SelectObject(&fill);
    dc.Rectangle(r.left, r.top, r.right + 1, r.bottom + 1); // a null pen leaves the right and bottom edges out
    dc.RestoreDC(saved);
}

// The user's choice goes into the bound value; the page still hears of it.
BOOL COLOR_INDEX_COMBO::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE && pattern && GetCurSel() >= 0)
        *pattern = GetCurSel();
    return ComboBox::OnChildNotify(message, wParam, lParam, result);
}
