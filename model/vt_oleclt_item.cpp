/*
 * Places an embedded object's picture on the canvas and converts between window, canvas and
 * HIMETRIC units. The position is not stored here: both position methods go through the linked
 * free object, one undoing the other's scroll and zoom steps in reverse order.
 */
#include "vt_oleclt_item.h"
#include "canvas_link.h"
#include "free_object.h"
#include "platform/win_math.h"

namespace {

constexpr RECT NO_OBJECT_POSITION{10, 10, 210, 210};
constexpr int SCREEN_PIXELS_PER_INCH = 96;
constexpr int HIMETRIC_PER_INCH = 2540;

// Window units to canvas units at the zoom, rounded half away from zero.
LONG ToCanvas(LONG value, int zoom)
{
    // At zoom 200, 150 becomes 75 and 5 becomes 3.
    return LONG(MulDiv(value, 100, zoom));
}

} // namespace

// The picture is duplicated, so that each item owns its own; the link stays null until
// SetLinkedObject.
VT_OLECLT_ITEM::VT_OLECLT_ITEM(const VT_OLECLT_ITEM &other)
    : storedData(other.storedData), storage(other.storage), picture(CopyPicture(other.GetPicture()))
{
}

VT_OLECLT_ITEM::~VT_OLECLT_ITEM()
{
    linkedObject = nullptr;
}

void VT_OLECLT_ITEM::Draw(DeviceContext &dc, const RECT &rect) const
{
    if (picture)
        PlayEnhMetaFile(&dc, picture.get(), &rect);
}

RECT VT_OLECLT_ITEM::OnGetItemPosition(const CanvasLink *canvas) const
{
    if (!linkedObject || !canvas)
        return NO_OBJECT_POSITION;
    RECT r = canvas->RectToDevice(linkedObject->GetRect());
    const POINT scroll = canvas->GetScrollPosition();
    OffsetRect(&r, -scroll.x, -scroll.y);
    return r;
}

bool VT_OLECLT_ITEM::OnChangeItemPosition(const RECT &windowRect, const CanvasLink *canvas)
{
    // A zoom of 0 or less is refused because ToCanvas divides by it.
    if (!linkedObject || !canvas || canvas->GetZoom() <= 0)
        return false;
    RECT r = windowRect;
    const POINT scroll = canvas->GetScrollPosition();
    // Scroll is added back before the zoom is removed, as it is counted in window units.
    OffsetRect(&r, scroll.x, scroll.y);
    const int zoom = canvas->GetZoom();
    linkedObject->SetRect(
        RECT{ToCanvas(r.left, zoom), ToCanvas(r.top, zoom), ToCanvas(r.right, zoom), ToCanvas(r.bottom, zoom)});
    return true;
}

SIZE VT_OLECLT_ITEM::DeviceToHimetric(SIZE pixels)
{
    // 96 pixels make an inch, so 48 give 1270.
    return SIZE{LONG(MulDiv(pixels.cx, HIMETRIC_PER_INCH, SCREEN_PIXELS_PER_INCH)),
                LONG(MulDiv(pixels.cy, HIMETRIC_PER_INCH, SCREEN_PIXELS_PER_INCH))};
}
