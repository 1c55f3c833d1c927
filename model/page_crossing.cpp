// The printed page connectors: two small connector shapes at each place a
// line leaves its page, one on either side of the edge, lettered alike so
// that a reader follows the line from sheet to sheet.
#include "page_crossing_list.h"
#include "box.h"
#include "diagram_model.h"
#include "item_kind.h"
#include "box_text_fitter.h"
#include "page_layout.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "shapes/draw_globals.h"
#include "shapes/shape.h"
#include "shapes/shape_library.h"

namespace {

SHAPE *ConnectorShape(int n)
{
    if (!g_shapeLibrary || n < 0 || n >= g_shapeLibrary->connectors.GetArrayCount())
        return nullptr;
    return g_shapeLibrary->connectors.GetArray()[n];
}

// The letter laid out as the text of a page-connector box of that shape on
// the rectangle, each line written at the rectangle's corner plus its offset.
void DrawLetter(DeviceContext &dc, const RECT &r, int shape, char letter)
{
    BOX box(ITEM_PAGE_CONNECTOR);
    box.attributes.shape = static_cast<decltype(box.attributes.shape)>(shape);
    box.x = (r.left + r.right) / 2;
    box.y = (r.top + r.bottom) / 2;
    box.width = (r.right - r.left) / 2;
    box.height = (r.bottom - r.top) / 2;
    const char text[2] = {letter, 0};
    box.SetText(text);
    BOX_TEXT_FITTER(dc, box).Fit();
    for (const BOX_TEXT_LINE &line : box.textLines)
        dc.TextOut(r.left + line.x, r.top + line.y, line.text.data(), int(line.text.size()));
    if (!box.textLines.empty())
        return;
    // A letter taller than the shape's text area still marks the pair:
    // centred on the shape, rather than a pair of shapes without a letter.
    const SIZE extent = dc.GetTextExtent(std::string_view(text, 1));
    dc.TextOut((r.left + r.right - extent.cx) / 2, (r.top + r.bottom - extent.cy) / 2, text, 1);
}

} // namespace

SIZE PAGE_CROSSING::GetShapeSize(int size, bool square)
{
    const int height = size == 2 ? 32 : size == 1 ? 20 : 16;
    return SIZE{square ? height : 2 * height, height};
}

void PAGE_CROSSING::GetShapeOrigins(SIZE shape, int bw, POINT origins[2]) const
{
    const int x = point.x, y = point.y, w = shape.cx, h = shape.cy;
    switch (edge) {
    case 0:
        origins[0] = {x - w - bw + 1, y - h / 2};
        origins[1] = {x + bw + 1, y - h / 2};
        break;
    case 1:
        origins[0] = {x - w - bw - 2, y - h / 2};
        origins[1] = {x, y - h / 2};
        break;
    default:
        origins[0] = {x - w / 2, y - h - bw};
        origins[1] = {x - w / 2, y};
        break;
    }
}

// The style is the layout's own (the diagram being printed), whichever
// document is active.
void PAGE_CROSSING::Draw(DeviceContext &dc, char letter, const PAGE_LAYOUT &layout) const
{
    const CONNECTOR_STYLE &style = layout.settings.connectors;
    const int n = GetShapeNumber(style.type);
    SHAPE *shape = ConnectorShape(n);
    if (!shape)
        return;
    const SIZE size = GetShapeSize(style.size, shape->square != 0);
    POINT origins[2];
    GetShapeOrigins(size, layout.settings.border.width, origins);
    const bool color = layout.settings.scaling.colorPrinting != 0;
    Brush fill(PaletteColor(color ? style.fillColor : COLOR_WHITE));
    Brush *oldBrush = dc.SelectObject(&fill);
    Font font;
    font.CreateFontIndirect(&style.font);
    Font *oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(PaletteColor(color ? style.textColor : COLOR_BLACK));
    for (const POINT &origin : origins) {
        const RECT r{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
        g_shapeLibrary->connectors.DrawShape(dc, r, n);
        DrawLetter(dc, r, n, letter);
    }
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
}
