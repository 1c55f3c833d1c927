/*
 * Places, draws and moves a diagram's title as a box reduced to its text. Drawing fits the lines
 * only when there are none; their offsets count from the box's top left corner, so they follow the
 * box when it moves.
 */
#include "diagram_title.h"
#include "box_text_fitter.h"
#include "diagram_model.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/device_context.h"

DIAGRAM_TITLE::DIAGRAM_TITLE(const char *text) : BOX(ITEM_TITLE)
{
    SetOwnText(text);
}

void DIAGRAM_TITLE::PlaceDefault()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram)
        return;
    SetRect(RECT{0, 0, 300, 50});
    x = diagram->pageBreaks.pageWidth / 2;
    y = 30;
}

// The text colour follows the colour-printing rule as every other text.
void DIAGRAM_TITLE::Draw(DeviceContext &dc)
{
    if (textLines.empty())
        FitTitleBoxHeight(this);
    Font *font = GetFont();
    Font *previousFont = font ? dc.SelectObject(font) : nullptr;
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF previousColor = dc.SetTextColor(TextColor(attributes.textColor));
    const RECT r = GetRect();
    for (const BOX_TEXT_LINE &line : textLines)
        dc.TextOut(r.left + line.x, r.top + line.y, line.text);
    if (selected && g_drawTarget == DRAW_SCREEN)
        DrawGrips(dc);
    // Puts back what the caller's context had, the font only if one was selected above.
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
    if (font)
        dc.SelectObject(previousFont);
}

void DIAGRAM_TITLE::MoveWithBranch(int dx, int dy, int)
{
    attributes.SetPlacementMode(1);
    OffsetBy(dx, dy);
    // Measured after the move: a left edge that lands at -12 is shifted by 12, back to 0.
    const RECT bounds = GetBoundingRect();
    OffsetBy(bounds.left < 0 ? -bounds.left : 0, bounds.top < 0 ? -bounds.top : 0);
}
