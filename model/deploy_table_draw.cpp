// Drawing a deployment table in its layer's pass: the labels (a selected
// lane inverted with its partner, the band between them tinted), the grid
// lines and the border of the visible area; and a label cell itself.
#include "box.h"
#include "canvas_link.h"
#include "platform/gdi/color_palette.h"
#include "connection_line.h"
#include "deploy_table.h"
#include "shapes/draw_globals.h"
#include "diagram_model.h"
#include "page_layout.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "shapes/shape_library.h"

namespace {

// Paints a table in layers: label cells with any selection effects, then grid lines, then the
// border, with grips on top when the table is selected on screen. DrawContents passes each label
// to DrawLabel, which lets the cell paint itself and then adds the inversion and the band. The
// drawnWithPartner flag travels between labels during that walk, so a partner already painted and
// inverted is not painted over. Invalidate is a separate path that asks the canvas for a repaint.
constexpr int INVALIDATE_MARGIN = 6;

// Patterns below 1, and those for which HatchForPattern gives a negative value, end up as a solid
// brush.
void FillBrush(Brush &brush, int pattern, COLORREF color)
{
    const int hatch = pattern >= 1 ? HatchForPattern(pattern) : -1;
    if (hatch >= 0)
        brush.CreateHatchBrush(hatch, color);
    else
        brush.CreateSolidBrush(color);
}

} // namespace

void LANE_LABEL::Draw(DeviceContext &dc)
{
    if (!attributes.IsVisible())
        return;
    const RECT r = SIZED_ITEM::GetRect();
    if (g_drawTarget == DRAW_SCREEN && !dc.RectVisible(&r))
        return;
    // Style sits in bits 4 to 6 and weight in bits 0 to 3: a lineWord of 0x23 gives style 2 and
    // weight 3.
    Pen pen((attributes.lineWord >> 4) & 0x7, attributes.lineWord & 0xF, PenColor(attributes.lineColor));
    Brush brush;
    FillBrush(brush, attributes.GetFillPattern(), FillColor(attributes.fillColor));
    Pen *previousPen = dc.SelectObject(&pen);
    Brush *previousBrush = dc.SelectObject(&brush);
    if (g_shapeLibrary)
        g_shapeLibrary->shapes.DrawShape(dc, r, attributes.shape, PenColor(attributes.lineColor),
                                         static_cast<BYTE>(attributes.lineWord & 0xF));
    // The old objects go back before pen and brush leave scope, since GDI must not delete an
    // object that is still selected into a context.
    dc.SelectObject(previousBrush);
    dc.SelectObject(previousPen);
    Font *font = GetFont();
    Font *previousFont = font ? dc.SelectObject(font) : nullptr;
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF previousColor = dc.SetTextColor(TextColor(attributes.textColor));
    for (const BOX_TEXT_LINE &line : textLines)
        dc.TextOut(r.left + line.x, r.top + line.y, line.text.data(), int(line.text.size()));
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
    if (font)
        dc.SelectObject(previousFont);
}

void DEPLOY_TABLE::Invalidate()
{
    if (!owner || !owner->canvas)
        return;
    RECT r = OuterRect();
    InflateRect(&r, INVALIDATE_MARGIN, INVALIDATE_MARGIN);
    RECT window = owner->canvas->RectToDevice(r);
    const POINT scroll = owner->canvas->GetScrollPosition();
    // Device position less scroll gives the window position: a left edge at 250 with a scroll of
    // 100 is repainted at 150.
    OffsetRect(&window, -scroll.x, -scroll.y);
    owner->canvas->InvalidateRect(&window, TRUE);
}

void DEPLOY_TABLE::Draw(DeviceContext &dc)
{
    const RECT r = GetRect();
    if (g_drawTarget != DRAW_METAFILE && !dc.RectVisible(&r))
        return;
    DrawContents(dc);
    if (selected && g_drawTarget == DRAW_SCREEN)
        DrawGrips(dc);
}

void DEPLOY_TABLE::DrawContents(DeviceContext &dc)
{
    ForEachLabel([&](LANE_LABEL *label) { DrawLabel(dc, label); });
    for (CONNECTION_LIST *lines : {&rowLines, &columnLines})
        for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*lines))
            line->Draw(dc);
    const LABEL_ATTRIBUTES &border = settings.borderSlot;
    Pen pen(border.Get(LABEL_ATTRIBUTES::BORDER_STYLE), border.Get(LABEL_ATTRIBUTES::BORDER_WEIGHT),
            PenColor(border.borderColor));
    Pen *previous = dc.SelectObject(&pen);
    const RECT v = GetVisibleArea();
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const POINT outline[5] = {{v.left, v.top}, {v.right, v.top}, {v.right, v.bottom}, {v.left, v.bottom}, {v.left, v.top}};
    dc.Polyline(outline, 5);
    dc.SelectObject(previous);
}

// A partner that the selected label drew skips its own turn once.
void DEPLOY_TABLE::DrawLabel(DeviceContext &dc, LANE_LABEL *label)
{
    if (label->textLines.empty())
        FitLabelText(label);
    if (label->drawnWithPartner) {
        label->drawnWithPartner = 0;
        return;
    }
    label->Draw(dc);
    if (!label->selected)
        return;
    const RECT own = label->GetRect();
    dc.InvertRect(&own);
    if (LANE_LABEL *partner = label->partner; partner && partner->attributes.IsVisible()) {
        // The partner is painted afresh before it is inverted, because a second InvertRect on the
        // same pixels would undo the first.
        partner->Draw(dc);
        const RECT other = partner->GetRect();
        dc.InvertRect(&other);
        partner->drawnWithPartner = 1;
    }
    DrawSelectionBand(dc);
}

void DEPLOY_TABLE::DrawSelectionBand(DeviceContext &dc)
{
    // A pale tint, not an inverted page fill: the lane's lines, drawn after
    // it, and its boxes stay readable on it.
    constexpr COLORREF SELECTION_TINT = RGB(204, 228, 247);
    dc.FillSolidRect(&selectionBand, SELECTION_TINT);
}
