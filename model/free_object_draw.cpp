// Drawing a free object in the pass of its layer.
#include "platform/gdi/color_palette.h"
#include "diagram_model.h"
#include "shapes/draw_globals.h"
#include "free_object.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <string_view>

// Objects outside the part being painted are skipped, except in metafiles,
// which take the whole diagram.
void FREE_OBJECT::Draw(DeviceContext &dc)
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    if (g_drawTarget != DRAW_METAFILE && diagram && !IsRectEmpty(&diagram->paintRect) &&
        !IntersectsRect(diagram->paintRect))
        return;
    const RECT r = GetRect();
    if (IsTextObject()) {
        DrawTextObject(dc);
    } else if (picture) {
        // FIXME: while the document renders itself for another program, the
        // picture goes through an off-screen bitmap, once documents serve.
        PlayEnhMetaFile(&dc, picture.get(), &r);
    } else if (oleItem) {
        oleItem->Draw(dc, GetBoundingRect());
    } else {
        DrawShape(dc);
        return;
    }
    if (selected && g_drawTarget == DRAW_SCREEN)
        DrawGrips(dc);
}

// Lines end at each return and line feed pair and follow each other one
// character height apart, without external leading.
void FREE_OBJECT::DrawTextObject(DeviceContext &dc)
{
    Font *font = GetFont();
    Font *previous = font ? dc.SelectObject(font) : nullptr;
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF color = dc.SetTextColor(TextColor(attributes.textColor));
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    const RECT r = GetRect();
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    for (int top = r.top; !rest.empty(); top += metrics.tmHeight) {
        const size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const int lineWidth = dc.GetTextExtent(line).cx;
        const int align = attributes.GetTextSetting();
        const int left = align == 1 ? r.left + (r.right - lineWidth - r.left) / 2 : align == 2 ? r.right - lineWidth : r.left;
        dc.TextOut(left, top, line);
    }
    dc.SetTextColor(color);
    dc.SetBkMode(mode);
    if (font)
        dc.SelectObject(previous);
}

// An object out of sight draws nothing but, when selected, its grips near
// the edge. The shadow bits of the look draw no shadow.
void FREE_OBJECT::DrawShape(DeviceContext &dc)
{
    const RECT r = GetRect();
    const bool onScreen = g_drawTarget == DRAW_SCREEN;
    if (g_drawTarget != DRAW_METAFILE && !dc.RectVisible(&r)) {
        RECT near = r;
        InflateRect(&near, 5, 5);
        if (selected && onScreen && dc.RectVisible(&near))
            DrawGrips(dc);
        return;
    }
    Pen pen((attributes.lineWord >> 4) & 0x7, attributes.lineWord & 0xF, PenColor(attributes.lineColor));
    const int hatch = HatchForPattern(attributes.GetFillPattern());
    Brush brush;
    if (hatch >= 0)
        brush.CreateHatchBrush(hatch, FillColor(attributes.fillColor));
    else
        brush.CreateSolidBrush(FillColor(attributes.fillColor));
    Pen *previousPen = dc.SelectObject(&pen);
    Brush *previousBrush = dc.SelectObject(&brush);
    switch (attributes.shape) {
    case FIGURE_RECTANGLE: dc.Rectangle(&r); break;
    case FIGURE_ROUNDED: dc.RoundRect(r.left, r.top, r.right, r.bottom, width / 4, height / 4); break;
    case FIGURE_ELLIPSE: dc.Ellipse(&r); break;
    default: break;
    }
    dc.SelectObject(previousBrush);
    dc.SelectObject(previousPen);
    if (selected && onScreen)
        DrawGrips(dc);
}
