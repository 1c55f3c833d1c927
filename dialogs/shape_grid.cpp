/*
 * Draws the shapes of a palette page as a grid of cells that scrolls by whole rows, and turns
 * clicks into a choice of shape. The chosen shape and the fill colour live in the page; the grid
 * holds only its layout and scroll position. Recount derives the layout from the window width and
 * the page's shape count, and hit testing and painting rely on it. The page learns of clicks
 * through posted messages.
 */
#include "shape_grid.h"
#include "shape_palette_page.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/pen.h"
#include "platform/ui/paint_dc.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(SHAPE_GRID, Window)

KV_BEGIN_MESSAGE_MAP(SHAPE_GRID, Window)
    MapWm<WM_PAINT>(&SHAPE_GRID::OnPaint),
    MapWm<WM_VSCROLL>(&SHAPE_GRID::OnVScroll),
    MapWm<WM_LBUTTONDOWN>(&SHAPE_GRID::OnLButtonDown),
    MapMessage(SHAPE_GRID::WMU_PALETTE_CHANGED, &SHAPE_GRID::OnPaletteChanged),
    MapMessage(WM_ENABLE, &SHAPE_GRID::OnEnable),
KV_END_MESSAGE_MAP()

namespace {

constexpr COLORREF DISABLED_BACKGROUND = 0xC0C0C0;
constexpr int DISABLED_FILL = 43;

} // namespace

BOOL SHAPE_GRID::CreateIn(Window *parent, const RECT &rect)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, rect, parent, 0))
        return FALSE;
    Recount();
    return TRUE;
}

void SHAPE_GRID::Recount()
{
    RECT client;
    GetClientRect(&client);
    // A window narrower than one cell still gets one column, which also keeps the divisions below
    // from dividing by zero.
    columns = std::max(1, static_cast<int>(client.right - client.left) / CELL_WIDTH);
    count = page ? page->GetShapeCount() : 0;
    // The index of the last row that holds a shape. With 5 columns, 12 shapes give 2 and 10 shapes
    // give 2 - 1 = 1; no shapes give -1, which the next line raises to 0.
    lastRow = count / columns - (count % columns == 0 ? 1 : 0);
    lastRow = std::max(0, lastRow);
    SetScrollRange(SB_VERT, 0, lastRow, TRUE);
    SetScrollPos(SB_VERT, firstRow, TRUE);
}

void SHAPE_GRID::ScrollToRow(int row)
{
    // A step past either end only clamps the row, without a repaint that would make the grid
    // flicker.
    const bool inside = row >= 0 && row <= lastRow;
    firstRow = std::clamp(row, 0, lastRow);
    SetScrollPos(SB_VERT, firstRow, TRUE);
    if (inside)
        Invalidate(TRUE);
}

void SHAPE_GRID::OnVScroll(UINT code, UINT position, Window *)
{
    switch (code) {
    case SB_LINEUP:
    // A page step moves one row, just as a line step does.
    case SB_PAGEUP: ScrollToRow(firstRow - 1); break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: ScrollToRow(firstRow + 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollToRow(static_cast<int>(position)); break;
    case SB_TOP: ScrollToRow(0); break;
    case SB_BOTTOM: ScrollToRow(lastRow); break;
    default: break;
    }
}

int SHAPE_GRID::HitTest(POINT point) const
{
    // A point to the right of the last column must be refused here, or it would count as a cell of
    // the next row.
    if (point.x < 0 || point.y < 0 || point.x / CELL_WIDTH >= columns)
        return -1;
    const int row = firstRow + point.y / CELL_HEIGHT;
    // With 4 columns and firstRow 2, a click in the second visible row and second column gives 4 *
    // 3 + 1 = 13.
    const int index = columns * row + point.x / CELL_WIDTH;
    return index < count ? index : -1;
}

void SHAPE_GRID::OnLButtonDown(UINT, POINT point)
{
    const int index = HitTest(point);
    if (index < 0 || !page)
        return;
    const int shape = page->ShapeAt(index);
    // Clicking the chosen shape again changes nothing, but the page gets a message of its own for
    // it.
    if (shape == page->shape) {
        page->PostMessage(WMU_SHAPE_CLICKED_AGAIN);
        return;
    }
    page->shape = shape;
    Invalidate(TRUE);
    page->PostMessage(WMU_SHAPE_CHOSEN);
}

LRESULT SHAPE_GRID::OnPaletteChanged(WPARAM, LPARAM)
{
    // The new palette may have fewer rows, so the view goes back to the top before the scroll bar
    // is set.
    firstRow = 0;
    Recount();
    Invalidate(TRUE);
    return 0;
}

LRESULT SHAPE_GRID::OnEnable(WPARAM, LPARAM)
{
    // Set on disabling as well as enabling. OnPaint asks for the enabled state itself and draws a
    // disabled grid in grey.
    painting = true;
    Invalidate(TRUE);
    return 0;
}

void SHAPE_GRID::OnPaint()
{
    PaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    const bool enabled = IsWindowEnabled();
    dc.FillSolidRect(&client, enabled ? RGB(255, 255, 255) : DISABLED_BACKGROUND);
    if (!painting || !page)
        return;
    // Takes in a changed window size or shape count before the cell positions are worked out.
    Recount();
    SHAPE_LIBRARY *library = g_shapeLibrary;
    if (!library)
        return;
    Pen pen(PS_SOLID, 1, RGB(0, 0, 0));
    Brush brush(PaletteColor(enabled ? page->fillColor : DISABLED_FILL));
    Pen *oldPen = dc.SelectObject(&pen);
    Brush *oldBrush = dc.SelectObject(&brush);
    // The extra row covers one that is cut off at the bottom. With firstRow 2, 5 visible rows and
    // 4 columns, cells 8 to 27 are drawn, or fewer if the shapes run out.
    const int visibleRows = (client.bottom - client.top) / CELL_HEIGHT + 1;
    const int end = std::min(count, (firstRow + visibleRows) * columns);
    for (int i = firstRow * columns; i < end; ++i) {
        const int cell = i - firstRow * columns;
        const int x = (cell % columns) * CELL_WIDTH, y = (cell / columns) * CELL_HEIGHT;
        const int shape = page->ShapeAt(i);
        const RECT r{x + 4, y + 5, x + CELL_WIDTH, y + CELL_HEIGHT};
        // A shape number the library does not have leaves its cell empty.
        if (shape >= 0 && shape < library->shapes.GetArrayCount())
            library->shapes.DrawShape(dc, r, shape, RGB(0, 0, 0), 1); // framed as the pen, whatever box was drawn last
        if (enabled && shape == page->shape) {
            const RECT focus{r.left - 4, r.top - 3, r.right + 4, r.bottom + 3};
            dc.DrawFocusRect(&focus);
        }
    }
    // The old objects go back in before the local pen and brush are destroyed, since GDI objects
    // must not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}
