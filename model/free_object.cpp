/*
 * Builds, copies and measures the objects that stand on the canvas outside the box tree. An object
 * owns its text, picture and embedded item; the item also points back to its object, so the
 * constructors and the destructor keep that link in step. Fonts and the canvas are reached through
 * the diagram, and an object without one has no font and repaints nothing.
 */
#include "free_object.h"
#include "canvas_link.h"
#include "platform/gdi/color_palette.h"
#include "diagram_model.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

ITEM_ATTRIBUTES DefaultLook()
{
    ITEM_ATTRIBUTES look;
    look.fillColor = COLOR_WHITE;
    return look;
}

} // namespace

// A drag of 3 by 40 makes an object of 10 by 40; a negative extent also becomes 10.
FREE_OBJECT::FREE_OBJECT(POINT topLeft, SIZE size, uint8_t itemKind)
    : SIZED_ITEM(itemKind, topLeft.x, topLeft.y, std::max<int>(size.cx, MIN_SIZE), std::max<int>(size.cy, MIN_SIZE)),
      attributes(DefaultLook())
{
}

FREE_OBJECT::FREE_OBJECT(const char *newText) : SIZED_ITEM(ITEM_FREE_OBJECT, 0, 0, 48, 24), attributes(DefaultLook())
{
    SetText(newText);
}

FREE_OBJECT::FREE_OBJECT(const FREE_OBJECT &other)
    : SIZED_ITEM(ITEM_FREE_OBJECT, other.x, other.y, other.width, other.height),
      attributes(other.attributes),
      text(other.text),
      picture(CopyPicture(other.GetPicture()))
{
    if (other.oleItem) {
        oleItem = std::make_unique<VT_OLECLT_ITEM>(*other.oleItem);
        // The copied item must point to this object, not to the one it was copied from.
        oleItem->SetLinkedObject(this);
    }
}

FREE_OBJECT::FREE_OBJECT(std::unique_ptr<VT_OLECLT_ITEM> item)
    : SIZED_ITEM(ITEM_FREE_OBJECT, 10, 10, 190, 190), attributes(DefaultLook()), oleItem(std::move(item))
{
    if (oleItem)
        oleItem->SetLinkedObject(this);
}

FREE_OBJECT::~FREE_OBJECT()
{
    // This body runs before the members are destroyed, so the item is cut loose while the object
    // is still whole.
    if (oleItem)
        oleItem->SetLinkedObject(nullptr);
}

void FREE_OBJECT::SetText(const char *newText)
{
    text = newText ? std::optional<std::string>(newText) : std::nullopt;
}

void FREE_OBJECT::Invalidate()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram || !diagram->canvas)
        return;
    // Scrolling is taken off after the change to device units, and the margin of 6 is added last,
    // so it does not grow with the zoom. A device top of 250 with a scroll of 100 becomes 150,
    // then 144.
    RECT r = diagram->canvas->RectToDevice(GetBoundingRect());
    const POINT scroll = diagram->canvas->GetScrollPosition();
    OffsetRect(&r, -scroll.x, -scroll.y);
    InflateRect(&r, 6, 6);
    diagram->canvas->InvalidateRect(&r, TRUE);
}

Font *FREE_OBJECT::GetFont() const
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    return diagram ? diagram->fonts.GetFont(attributes.fontIndex) : nullptr;
}

void FREE_OBJECT::GetLogFont(LOGFONT *logFont) const
{
    if (!logFont)
        return;
    const Font *font = GetFont();
    if (!font || !font->GetLogFont(logFont))
        *logFont = LOGFONT{};
}

void FREE_OBJECT::FitRectToText(DeviceContext &dc)
{
    if (!text)
        return;
    Font *font = GetFont();
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    RECT r = GetRect();
    // DT_CALCRECT draws nothing; it only changes the rectangle to the extent of the text.
    dc.DrawText(text->c_str(), -1, &r, DT_CALCRECT);
    SetRect(r);
    if (font)
        dc.SelectObject(previous);
}
