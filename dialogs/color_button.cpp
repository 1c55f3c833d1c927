/*
 * Paints an owner-drawn colour button and turns a pick in its drop-down into a palette index.
 * Button and popup share one colour variable: a click loads it from the bound index, the popup
 * writes the choice into it and posts WMU_COLOR_CHOSEN, and the handler stores the matching index
 * and tells the parent. Painting reloads the variable from the bound index, so a choice lasts only
 * once that handler has run.
 */
#include "color_button.h"
#include "color_grid_popup.h"
#include "frame_3d.h"
#include "document/wmu_messages.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/bitmap_resource.h"
#include "platform/ui/system_metrics.h"
#include "platform/win_math.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(COLOR_BUTTON, Button)

KV_BEGIN_MESSAGE_MAP(COLOR_BUTTON, Button)
    MapReflectCommand(BN_CLICKED, &COLOR_BUTTON::OnClicked),
    MapMessage(WMU_COLOR_CHOSEN, &COLOR_BUTTON::OnColorChosen),
KV_END_MESSAGE_MAP()

namespace {

constexpr int ARROW_SIZE = 8;

// The squared distance is enough to compare colours; its largest value, 3 * 255 * 255 = 195075,
// fits an int.
int Distance(COLORREF a, COLORREF b)
{
    const int red = GetRValue(a) - GetRValue(b), green = GetGValue(a) - GetGValue(b),
              blue = GetBValue(a) - GetBValue(b);
    return red * red + green * green + blue * blue;
}

} // namespace

COLOR_BUTTON::COLOR_BUTTON(int32_t *boundIndex) : bound(boundIndex)
{
    // The correction goes into the page's own variable, so the pointer must be valid here already.
    if (*bound < 0 || *bound >= COLOR_COUNT)
        *bound = 0;
    color = COLOR_PALETTE[*bound];
}

COLOR_BUTTON::~COLOR_BUTTON()
{
    // The popup's window goes while the popup object and the colour it points to still exist.
    if (popup)
        popup->DestroyWindow();
}

BOOL COLOR_BUTTON::LoadArrowBitmap()
{
    return LoadBitmap(&arrow, IDB_DROP_ARROW);
}

int COLOR_BUTTON::PaletteIndexOf(COLORREF wanted)
{
    int nearest = 0;
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (COLOR_PALETTE[i] == wanted)
            return i;
        // Strictly less, so of two equally near entries the lower index wins.
        if (Distance(COLOR_PALETTE[i], wanted) < Distance(COLOR_PALETTE[nearest], wanted))
            nearest = i;
    }
    return nearest;
}

void COLOR_BUTTON::DrawItem(DRAWITEMSTRUCT *item)
{
    DeviceContext &dc = *item->hDC;
    color = PaletteColor(*bound);
    const bool pressed = item->itemState & ODS_SELECTED;
    RECT r = item->rcItem;
    DrawButtonFrame(dc, r, pressed);
    InflateRect(&r, -1, -1);
    if (item->itemState & ODS_FOCUS) {
        RECT focus = r;
        InflateRect(&focus, -1, -1);
        dc.DrawFocusRect(&focus);
    }
    InflateRect(&r, -2, -2);
    if (pressed)
        OffsetRect(&r, 2, 2);
    DrawArrowAndSwatch(dc, r, !(item->itemState & ODS_DISABLED));
}

// The arrow at the right end behind an etched line; the swatch, only while
// the button is enabled, fills what is left.
void COLOR_BUTTON::DrawArrowAndSwatch(DeviceContext &dc, RECT r, bool enabled)
{
    if (arrow.IsValid()) {
        DeviceContext memory;
        memory.CreateCompatibleDC(&dc);
        Bitmap *old = memory.SelectObject(&arrow);
        // SRCAND lets the face show through the bitmap's white pixels. In a height of 20 the arrow
        // starts (20 - 8) / 2 = 6 below the top.
        dc.BitBlt(r.right - ARROW_SIZE, r.top + (r.bottom - r.top - ARROW_SIZE) / 2, ARROW_SIZE, ARROW_SIZE,
                  &memory, 0, 0, enabled ? SRCAND : SRCCOPY);
        memory.SelectObject(old);
    }
    // With r.right at 100 the arrow takes 92 to 99, the etched line covers columns 92 and 93, and
    // the swatch ends before 88.
    r.right -= ARROW_SIZE;
    dc.FillSolidRect(r.right, r.top, 1, r.bottom - r.top, GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(r.right + 1, r.top, 1, r.bottom - r.top, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (!enabled)
        return;
    r.right -= 4;
    Brush fill(color);
    Brush *oldBrush = dc.SelectObject(&fill);
    GdiObject *oldPen = dc.SelectObject(GetStockObject(BLACK_PEN));
    dc.Rectangle(&r);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The popup is made on the first click and dropped below the button on every one.
void COLOR_BUTTON::OnClicked()
{
    RECT r;
    GetWindowRect(&r);
    if (!popup) {
        popup = std::make_unique<COLOR_GRID_POPUP>(this, &color);
        // A popup whose window could not be made is dropped, so that the next click tries again.
        if (!popup->CreatePopup(r)) {
            popup.reset();
            return;
        }
    }
    color = PaletteColor(*bound);
    popup->ShowAt(POINT{r.left, r.bottom});
}

// The popup (or the colour dialog) left its choice in the current colour.
LRESULT COLOR_BUTTON::OnColorChosen(WPARAM, LPARAM)
{
    *bound = PaletteIndexOf(color);
    Invalidate(TRUE);
    if (Window *parent = GetParent())
        parent->PostMessage(WMU_COLOR_CHOSEN, static_cast<WPARAM>(GetDlgCtrlID()));
    return 0;
}
