/*
 * Builds one shared set of brushes, pens and fonts on the first request and hands out pointers
 * into it, so callers use these objects but never delete them. The arrays in the set follow the
 * order of the stock indices, which lets GetStockObject turn an index into an array position.
 * GetObject works on any drawing object: its kind selects the class to cast to, and CopyOut
 * applies one size rule to whichever description comes back.
 */
#include "stock_objects.h"
#include "bitmap.h"
#include "brush.h"
#include "font.h"
#include "pen.h"
#include <cstring>

namespace {

struct StockSet {
    // Held in index order, WHITE_BRUSH (0) to NULL_BRUSH (5); reordering them would hand out the
    // wrong brush.
    Brush brushes[6];
    Pen pens[3];
    Font fonts[4]; // ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEFAULT_GUI_FONT
    StockSet();
};

Font MakeFont(LONG height, LONG weight, BYTE pitchAndFamily, const char *face)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfPitchAndFamily = pitchAndFamily;
    // strncpy fills the rest of the field with zeros, so these short names end up terminated.
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    Font font;
    font.CreateFontIndirect(&logFont);
    return font;
}

StockSet::StockSet()
{
    const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                               RGB(0, 0, 0)};
    for (int i = 0; i < 5; ++i)
        brushes[i].CreateSolidBrush(greys[i]);
    LOGBRUSH hollow;
    hollow.lbStyle = BS_NULL;
    brushes[5].CreateBrushIndirect(&hollow);
    pens[0].CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    pens[1].CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    pens[2].CreatePen(PS_NULL, 0, 0);
    fonts[0] = MakeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    fonts[1] = MakeFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    fonts[2] = MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    // A negative height asks for the em height, not the cell height: 8 points at 96 dpi is 8 * 96
    // / 72, about 11 pixels.
    fonts[3] = MakeFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
}

StockSet &Stock()
{
    static StockSet set;
    return set;
}

} // namespace

GdiObject *GetStockObject(int index)
{
    StockSet &set = Stock();
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return &set.brushes[index];
    // Pen indices start at 6, so BLACK_PEN (7) gives pens[1].
    if (index >= WHITE_PEN && index <= NULL_PEN)
        return &set.pens[index - WHITE_PEN];
    switch (index) {
    case ANSI_FIXED_FONT: return &set.fonts[0];
    case ANSI_VAR_FONT: return &set.fonts[1];
    case SYSTEM_FONT: return &set.fonts[2];
    case DEFAULT_GUI_FONT: return &set.fonts[3];
    default: return nullptr;
    }
}

Bitmap *DefaultBitmap()
{
    static Bitmap bitmap;
    // Tested on each call, so a bitmap that has become invalid is made again at the same address.
    if (!bitmap.IsValid())
        bitmap.CreateBitmap(1, 1, 1, 1, nullptr);
    return &bitmap;
}

namespace {

template <class Value>
int CopyOut(const Value &value, int size, void *buffer)
{
    constexpr int needed = static_cast<int>(sizeof(Value));
    // Comes before the size test, so a size query may pass any size.
    if (!buffer)
        return needed;
    if (size < needed)
        return 0;
    std::memcpy(buffer, &value, sizeof(Value));
    return needed;
}

} // namespace

int GetObject(const GdiObject *object, int size, void *buffer)
{
    if (!object || !object->IsValid())
        return 0;
    switch (object->Kind()) {
    case GdiKind::Pen: return CopyOut(static_cast<const Pen *>(object)->Value(), size, buffer);
    case GdiKind::Brush: return CopyOut(static_cast<const Brush *>(object)->Value(), size, buffer);
    case GdiKind::Font: return CopyOut(static_cast<const Font *>(object)->Value(), size, buffer);
    case GdiKind::Bitmap: {
        BITMAP info;
        static_cast<const Bitmap *>(object)->GetBitmap(&info);
        return CopyOut(info, size, buffer);
    }
    default: return 0;
    }
}
