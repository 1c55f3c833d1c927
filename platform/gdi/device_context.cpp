// Device context: construction, selected objects, attributes, the state
// stack and the device's capabilities. Mapping, clipping, figures, text and
// blits are in the dc_*.cpp files.
#include "device_context.h"
#include "bitmap_data.h"
#include "painter_backend.h"
#include "stock_objects.h"
#include "text_cache.h"

#include <utility>

DeviceContext::DeviceContext() : caps(ScreenCaps())
{
    SelectDefaults();
}

DeviceContext::DeviceContext(std::shared_ptr<PaintBackend> surface, const DeviceCaps &caps, bool printing)
    : surface(std::move(surface)), caps(caps), printing(printing)
{
    SelectDefaults();
}

DeviceContext::~DeviceContext()
{
    // The bitmap's data is shared and may outlive this context; a mark left behind would keep
    // other contexts from selecting it.
    if (state.bitmap.value && state.bitmap.value->selectedIn == this)
        state.bitmap.value->selectedIn = nullptr;
}

void DeviceContext::SelectDefaults()
{
    // The casts are unchecked, so each index must name a stock object of that kind. No bitmap is
    // selected here; CreateCompatibleDC sets the first one.
    SelectObject(static_cast<Pen *>(GetStockObject(BLACK_PEN)));
    SelectObject(static_cast<Brush *>(GetStockObject(WHITE_BRUSH)));
    SelectObject(static_cast<Font *>(GetStockObject(SYSTEM_FONT)));
}

void DeviceContext::ShareSurfaceOf(const DeviceContext &other)
{
    // Both contexts then draw on one surface, while selected objects, mapping and saved states
    // stay separate.
    surface = other.surface;
    caps = other.caps;
    printing = other.printing;
}

void DeviceContext::SetSurface(std::shared_ptr<PaintBackend> newSurface, const DeviceCaps &newCaps)
{
    surface = std::move(newSurface);
    caps = newCaps;
    printing = true;
    // RealisedFont compares only the LOGFONT and the pixel height, so it would not notice the
    // change of device by itself.
    textCache.reset();
}

int DeviceContext::StartDoc(const DOCINFO *)
{
    // This class runs no print job: each of the five document and page calls answers SP_ERROR.
    return SP_ERROR;
}

int DeviceContext::StartPage()
{
    return SP_ERROR;
}

int DeviceContext::EndPage()
{
    return SP_ERROR;
}

int DeviceContext::EndDoc()
{
    return SP_ERROR;
}

int DeviceContext::AbortDoc()
{
    return SP_ERROR;
}

BOOL DeviceContext::CreateCompatibleDC(DeviceContext *reference)
{
    if (surface || memory)
        return FALSE;
    // Only the capabilities come from the reference, not its objects, mapping or pixels.
    caps = reference ? reference->caps : ScreenCaps();
    printing = false;
    memory = true;
    Bitmap *initial = DefaultBitmap();
    // Set directly, not through SelectObject, since there is no earlier bitmap to hand back and no
    // surface to retarget yet. selectedIn stays unset, as the default bitmap may be in many
    // contexts at once.
    state.bitmap = {initial->Data(), initial, initial->Life().Watch()};
    surface = PaintBackend::OnBitmap(initial->Data());
    return TRUE;
}

int DeviceContext::GetDeviceCaps(int index) const
{
    switch (index) {
    case TECHNOLOGY: return caps.technology;
    case HORZSIZE: return caps.millimetresX;
    case VERTSIZE: return caps.millimetresY;
    case HORZRES: return caps.pixelsX;
    case VERTRES: return caps.pixelsY;
    case BITSPIXEL: return caps.bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return caps.dpiX;
    case LOGPIXELSY: return caps.dpiY;
    case PHYSICALWIDTH: return caps.physicalWidth;
    case PHYSICALHEIGHT: return caps.physicalHeight;
    case PHYSICALOFFSETX: return caps.offsetX;
    case PHYSICALOFFSETY: return caps.offsetY;
    default: return 0;
    }
}

Pen *DeviceContext::SelectObject(Pen *pen)
{
    if (!pen || !pen->IsValid())
        return nullptr;
    Pen *previous = GetCurrentPen();
    // The value is stored so that drawing can go on after the Pen is destroyed; the pointer may be
    // used only while life has not expired. The previous pen is fetched first because
    // GetCurrentPen reads this same entry.
    state.pen = {pen->Value(), pen, pen->Life().Watch()};
    return previous;
}

Brush *DeviceContext::SelectObject(Brush *brush)
{
    if (!brush || !brush->IsValid())
        return nullptr;
    Brush *previous = GetCurrentBrush();
    state.brush = {brush->Value(), brush, brush->Life().Watch()};
    return previous;
}

Font *DeviceContext::SelectObject(Font *font)
{
    if (!font || !font->IsValid())
        return nullptr;
    Font *previous = GetCurrentFont();
    state.font = {font->Value(), font, font->Life().Watch()};
    return previous;
}

Bitmap *DeviceContext::SelectObject(Bitmap *bitmap)
{
    if (!memory || !bitmap || !bitmap->IsValid())
        return nullptr;
    const std::shared_ptr<BitmapData> &pixels = bitmap->Data();
    // A bitmap can be selected in one context at a time; the default one is exempt.
    if (pixels->selectedIn && pixels->selectedIn != this && bitmap != DefaultBitmap())
        return nullptr;
    Bitmap *previous = GetCurrentBitmap();
    // Held by value, as the next assignment drops the state's own reference and RetargetBitmap
    // still needs the old data.
    std::shared_ptr<BitmapData> old = state.bitmap.value;
    state.bitmap = {pixels, bitmap, bitmap->Life().Watch()};
    RetargetBitmap(old);
    return previous;
}

// Call it after state.bitmap has changed, with the data held before: it moves the selectedIn mark
// from the old data to the new and gives the surface the new bitmap.
void DeviceContext::RetargetBitmap(const std::shared_ptr<BitmapData> &previous)
{
    const std::shared_ptr<BitmapData> &current = state.bitmap.value;
    if (current == previous)
        return;
    if (previous && previous->selectedIn == this)
        previous->selectedIn = nullptr;
    if (current && current != DefaultBitmap()->Data())
        current->selectedIn = this;
    if (surface)
        surface->SetBitmap(current);
}

GdiObject *DeviceContext::SelectObject(GdiObject *object)
{
    if (!object)
        return nullptr;
    switch (object->Kind()) {
    // The cast picks the overload for the type; without it the call would come back to this method
    // without end.
    case GdiKind::Pen: return SelectObject(static_cast<Pen *>(object));
    case GdiKind::Brush: return SelectObject(static_cast<Brush *>(object));
    case GdiKind::Font: return SelectObject(static_cast<Font *>(object));
    case GdiKind::Bitmap: return SelectObject(static_cast<Bitmap *>(object));
    default: return nullptr;
    }
}

GdiObject *DeviceContext::SelectStockObject(int index)
{
    return SelectObject(GetStockObject(index));
}

// The selected object while it lives, else the stand-in holding its value.
Pen *DeviceContext::GetCurrentPen()
{
    if (!state.pen.life.expired())
        return state.pen.object;
    // orphanPen is reused, so a pointer handed out earlier shows the newer value once it is filled
    // again.
    orphanPen.CreatePenIndirect(&state.pen.value);
    return &orphanPen;
}

Brush *DeviceContext::GetCurrentBrush()
{
    if (!state.brush.life.expired())
        return state.brush.object;
    orphanBrush.CreateBrushIndirect(&state.brush.value);
    return &orphanBrush;
}

Font *DeviceContext::GetCurrentFont()
{
    if (!state.font.life.expired())
        return state.font.object;
    orphanFont.CreateFontIndirect(&state.font.value);
    return &orphanFont;
}

Bitmap *DeviceContext::GetCurrentBitmap()
{
    if (!memory)
        return nullptr;
    if (!state.bitmap.life.expired())
        return state.bitmap.object;
    orphanBitmap.Adopt(state.bitmap.value);
    return &orphanBitmap;
}

int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(state.bkMode, mode);
}

COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    // The top byte is dropped: 0x02112233 is stored as 0x112233.
    return std::exchange(state.bkColor, color & 0xFFFFFF);
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    return std::exchange(state.textColor, color & 0xFFFFFF);
}

UINT DeviceContext::SetTextAlign(UINT align)
{
    return std::exchange(state.textAlign, align);
}

int DeviceContext::SetROP2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(state.rop2, rop);
}

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(state.fillMode, mode);
}

int DeviceContext::SaveDC()
{
    // The whole state is copied, bitmap reference included; surface, capabilities and font cache
    // lie outside it. The depth returned, 1 for the first save, is the level RestoreDC takes.
    saved.push_back(state);
    return static_cast<int>(saved.size());
}

BOOL DeviceContext::RestoreDC(int level)
{
    const int depth = static_cast<int>(saved.size());
    // Negative levels count back from the newest: at depth 3, -1 means 3 and -2 means 2. Level 0
    // is refused.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return FALSE;
    std::shared_ptr<BitmapData> old = state.bitmap.value;
    state = std::move(saved[static_cast<size_t>(target - 1)]);
    // The restored level goes too, with those above it: going back to 2 of 3 leaves 1. The move
    // must come first, as this destroys the entry.
    saved.resize(static_cast<size_t>(target - 1));
    RetargetBitmap(old);
    return TRUE;
}
