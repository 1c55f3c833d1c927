// What the page layout paints around the diagram's layers: the page border
// and fill, the screen's grid and page breaks, and the mapping of one page
// cell onto a printer's page. Cells are the diagram's page grid at its
// unscaled page size; the printed window is the scaled page size.
#include "page_layout.h"
#include "diagram_model.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int GRID_SPACINGS[3] = {20, 26, 100};
constexpr COLORREF GRID_COLOR = RGB(192, 192, 192);
constexpr COLORREF BREAK_COLOR = RGB(128, 128, 128);

// The cells first..last of a row (or column) of count cells of the given
// size that, when a visible range lo..hi is given, reach into it; empty
// when first > last. Only the cells in range are visited, so a small page
// costs no more than the area shown.
struct CellRange {
    int first = 0, last = -1;
};

CellRange CellsWithin(int count, int cell, const int *lo, const int *hi)
{
    CellRange range;
    if (cell <= 0 || count <= 0)
        return range;
    // Cells that end past the int range (a page size from a file) are left out.
    int64_t last = std::min<int64_t>(count, INT32_MAX / cell) - 1;
    if (lo && hi) {
        range.first = *lo > 0 ? *lo / cell : 0;       // c w + w > lo
        last = std::min<int64_t>(last, *hi > 0 ? (int64_t(*hi) - 1) / cell : -1); // c w < hi
    }
    range.last = int(last);
    return range;
}

// What a printed page shows of its clip rectangle: the clip rectangle
// within the paper, widened by two device pixels for the rounding to canvas
// units. A border or a header far larger than the paper widens the clip
// rectangle far past what is printed, and the page fill and the items
// would visit all of it. Where nothing shows, a unit of it at its corner.
RECT ShownOnPage(const DeviceContext &dc, const RECT &clip)
{
    RECT shown{};
    if (!dc.GetVisibleBox(&shown))
        return clip;
    SIZE margin{2, 2};
    dc.DPtoLP(&margin);
    InflateRect(&shown, std::clamp(std::abs(int(margin.cx)), 1, 1 << 20), std::clamp(std::abs(int(margin.cy)), 1, 1 << 20));
    RECT within{};
    if (!IntersectRect(&within, &shown, &clip))
        within = {clip.left, clip.top, clip.left + 1, clip.top + 1};
    return within;
}

int Spacing(int choice, int custom)
{
    return choice >= 0 && choice < 3 ? GRID_SPACINGS[choice] : custom;
}

} // namespace

COLORREF PAGE_LAYOUT::ColorByPrinting(int index) const
{
    return PaletteColor(settings.scaling.colorPrinting ? index : COLOR_BLACK);
}

int PAGE_LAYOUT::ToDeviceX(DeviceContext &dc, int canvasX) const
{
    int32_t v = canvasX;
    FromCanvasUnits(&v, 1);
    return MulDiv(v, dc.GetDeviceCaps(LOGPIXELSX), unitsPerInch);
}

int PAGE_LAYOUT::ToDeviceY(DeviceContext &dc, int canvasY) const
{
    int32_t v = canvasY;
    FromCanvasUnits(&v, 1);
    return MulDiv(v, dc.GetDeviceCaps(LOGPIXELSY), unitsPerInch);
}

void PAGE_LAYOUT::DrawBorder(int mode, DeviceContext &dc)
{
    // A metafile draws its own frame; the screen shows none.
    if (mode != DRAW_PRINT)
        return;
    const PAGE_BORDER &b = settings.border;
    Pen pen(b.penStyle, b.width, ColorByPrinting(b.color));
    Pen *old = dc.SelectObject(&pen);
    const int bw = b.width;
    dc.Rectangle(pageOrigin.x + bw - 1, pageOrigin.y, pageOrigin.x + scaledPageSize.cx - bw + 1,
                 pageOrigin.y + scaledPageSize.cy);
    dc.SelectObject(old);
}

void PAGE_LAYOUT::DrawPageFill(int mode, DeviceContext &dc)
{
    if (mode == DRAW_METAFILE || (mode == DRAW_PRINT && !settings.scaling.printBackground))
        return;
    const int color = mode == DRAW_PRINT && !settings.scaling.colorPrinting ? COLOR_WHITE : grid.fillColor;
    const int hatch = HatchForPattern(grid.fillPattern);
    Brush brush;
    if (hatch < 0)
        brush.CreateSolidBrush(PaletteColor(color));
    else
        brush.CreateHatchBrush(hatch, PaletteColor(color));
    Brush *oldBrush = dc.SelectObject(&brush);
    GdiObject *oldPen = dc.SelectStockObject(NULL_PEN);
    const SIZE cell = PageCellSize(diagram, pageSize);
    int across = 1, down = 1;
    GetPageGrid(across, down);
    const bool clipped = diagram && !IsRectEmpty(&diagram->paintRect);
    const RECT *visible = clipped ? &diagram->paintRect : nullptr;
    const CellRange columns = CellsWithin(across, cell.cx, visible ? &visible->left : nullptr,
                                          visible ? &visible->right : nullptr);
    const CellRange rows = CellsWithin(down, cell.cy, visible ? &visible->top : nullptr,
                                       visible ? &visible->bottom : nullptr);
    // Cells of less than two device pixels show no gap between them: what
    // they cover is filled at once, so that tiny pages cost no more than
    // the pixels shown.
    SIZE onDevice = cell;
    dc.LPtoDP(&onDevice);
    if (columns.first <= columns.last && rows.first <= rows.last && (onDevice.cx < 2 || onDevice.cy < 2)) {
        dc.Rectangle(2 + columns.first * cell.cx, 2 + rows.first * cell.cy, (columns.last + 1) * cell.cx,
                     (rows.last + 1) * cell.cy);
    } else {
        for (int r = rows.first; r <= rows.last; ++r)
            for (int c = columns.first; c <= columns.last; ++c)
                dc.Rectangle(2 + c * cell.cx, 2 + r * cell.cy, c * cell.cx + cell.cx, r * cell.cy + cell.cy);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void PAGE_LAYOUT::DrawBackground(int mode, DeviceContext &dc)
{
    if (mode != DRAW_SCREEN)
        return;
    DrawGrid(dc);
    DrawPageBreaks(dc);
}

// A spacing below 1 (a custom value from a file) draws no lines. Only the
// lines within the visible rectangle are visited.
void PAGE_LAYOUT::DrawGrid(DeviceContext &dc)
{
    if (!showGrid)
        return;
    const int sx = Spacing(grid.horizontalChoice, grid.customHorizontal);
    const int sy = Spacing(grid.verticalChoice, grid.customVertical);
    if (sx < 1 || sy < 1)
        return;
    const SIZE cell = PageCellSize(diagram, pageSize);
    int across = 1, down = 1;
    GetPageGrid(across, down);
    const int extentX = int(std::clamp<int64_t>(int64_t(cell.cx) * across, 0, INT32_MAX));
    const int extentY = int(std::clamp<int64_t>(int64_t(cell.cy) * down, 0, INT32_MAX));
    const bool clipped = diagram && !IsRectEmpty(&diagram->paintRect);
    const RECT visible = clipped ? diagram->paintRect : RECT{0, 0, extentX, extentY};
    // The multiples of the spacing from lo to hi that lie within 0..extent.
    auto each = [](int spacing, int extent, int lo, int hi, auto draw) {
        const int64_t first = lo > 0 ? (int64_t(lo) + spacing - 1) / spacing * spacing : 0;
        for (int64_t v = first; v < extent && v <= hi; v += spacing)
            draw(int(v));
    };
    Pen pen(PS_SOLID, 0, GRID_COLOR);
    Pen *old = dc.SelectObject(&pen);
    each(sx, extentX, visible.left, visible.right, [&](int x) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, extentY);
    });
    each(sy, extentY, visible.top, visible.bottom, [&](int y) {
        dc.MoveTo(0, y);
        dc.LineTo(extentX, y);
    });
    dc.SelectObject(old);
}

void PAGE_LAYOUT::DrawPageBreaks(DeviceContext &dc)
{
    if (!showPageBreaks)
        return;
    const SIZE cell = PageCellSize(diagram, pageSize);
    if (cell.cx <= 0 || cell.cy <= 0)
        return;
    // Breaks less than two device pixels apart cannot be told apart; drawing
    // them would cost every cell of a tiny page.
    SIZE onDevice = cell;
    dc.LPtoDP(&onDevice);
    if (onDevice.cx < 2 || onDevice.cy < 2)
        return;
    int across = 1, down = 1;
    GetPageGrid(across, down);
    const bool clipped = diagram && !IsRectEmpty(&diagram->paintRect);
    const RECT *visible = clipped ? &diagram->paintRect : nullptr;
    const CellRange columns = CellsWithin(across, cell.cx, visible ? &visible->left : nullptr,
                                          visible ? &visible->right : nullptr);
    const CellRange rows = CellsWithin(down, cell.cy, visible ? &visible->top : nullptr,
                                       visible ? &visible->bottom : nullptr);
    Pen pen(PS_DASH, 1, BREAK_COLOR);
    Pen *old = dc.SelectObject(&pen);
    for (int c = columns.first; c <= columns.last; ++c) {
        for (int r = rows.first; r <= rows.last; ++r) {
            const int x = c * cell.cx, y = r * cell.cy;
            const int right = x + cell.cx, bottom = y + cell.cy;
            const POINT outline[5] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}, {x, y}};
            dc.Polyline(outline, 5);
        }
    }
    dc.SelectObject(old);
}

void PAGE_LAYOUT::DrawDecorations(int mode, DeviceContext &dc)
{
    if (mode != DRAW_PRINT)
        return;
    const POINT viewport = dc.GetViewportOrg();
    DrawPageConnectors(dc);
    DrawHeader(dc);
    DrawFooter(dc);
    dc.SetViewportOrg(viewport.x, viewport.y);
}

// The window is the scaled page cell, the viewport the paper's page area
// (the unscaled page size), so a scaled diagram shrinks onto the paper.
void PAGE_LAYOUT::PreparePrintDC(DeviceContext &dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(scaledPageSize.cx, scaledPageSize.cy);
    dc.SetViewportExt(ToDeviceX(dc, pageSize.cx), ToDeviceY(dc, pageSize.cy));
    const bool header = settings.header.Prints(), footer = settings.footer.Prints();
    int originY = ToDeviceY(dc, margins.top - minMargins.top);
    if (header)
        originY += ToDeviceY(dc, headerHeight);
    dc.SetViewportOrg(ToDeviceX(dc, margins.left - minMargins.left), originY);
    const int bw = settings.border.width;
    RECT clip{pageOrigin.x, pageOrigin.y - (bw - 1), pageOrigin.x + scaledPageSize.cx,
              pageOrigin.y + scaledPageSize.cy};
    if (header)
        clip.top -= headerHeight;
    if (footer)
        clip.bottom += footerHeight;
    dc.SetWindowOrg(pageOrigin.x, pageOrigin.y);
    dc.IntersectClipRect(&clip);
    if (diagram)
        diagram->paintRect = ShownOnPage(dc, clip);
}
