/*
 * Paints the rows of a report list, cell by cell, and shortens texts too wide for their column.
 * DrawItem sets the colours, draws the icon and walks the columns; DrawCell fetches a cell's text,
 * has FitText shorten it and draws it. FitText measures through a callback, so it needs no device
 * context of its own.
 */
#include "ellipsis_list_ctrl.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/header_ctrl.h"
#include "platform/ui/image_list.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(ELLIPSIS_LIST_CTRL, ListCtrl)

namespace {

constexpr int MARGIN = 4;
constexpr int TEXT_LEFT = 2, TEXT_TOP = 1;
const std::string ELLIPSIS = "...";

} // namespace

// The longest beginning that fits with "..." is found by halving: a longer
// beginning is never narrower than a shorter one.
bool ELLIPSIS_LIST_CTRL::FitText(std::string &text, int width, const Measure &measure)
{
    if (text.size() > TEXT_LIMIT)
        text.resize(TEXT_LIMIT);
    const int room = width - MARGIN;
    int whole = 0;
    if (!measure(text, whole))
        return false;
    if (whole <= room || text.empty())
        return true;
    // At least one character must go, since the whole text did not fit, and the result with its
    // dots stays within TEXT_LIMIT: 255 characters give a high of 252.
    size_t low = 0, high = std::min(text.size() - 1, TEXT_LIMIT - ELLIPSIS.size());
    int w = 0;
    if (!measure(ELLIPSIS, w))
        return false;
    if (w > room)
        return true;
    while (low < high) { // low always fits
        // Rounds up so that mid lies above low; with low 3 and high 4, rounding down would give 3
        // again and never end. With 10 characters of 8 pixels and a room of 56, low goes 0, 2, 3,
        // 4: four characters and three dots take exactly 56.
        const size_t mid = (low + high + 1) / 2;
        if (!measure(text.substr(0, mid) + ELLIPSIS, w))
            return false;
        if (w <= room)
            low = mid;
        else
            high = mid - 1;
    }
    text = text.substr(0, low) + ELLIPSIS;
    return true;
}

void ELLIPSIS_LIST_CTRL::DrawItem(DRAWITEMSTRUCT *item)
{
    DeviceContext &dc = *item->hDC;
    const int row = static_cast<int>(item->itemID);
    // Saved so that the colours set here do not leak into the next row's drawing.
    const int saved = dc.SaveDC();
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    const RECT &bounds = item->rcItem;
    int left = bounds.left;
    if (HIMAGELIST images = GetImageList(LVSIL_SMALL)) {
        LVITEM info;
        info.mask = LVIF_IMAGE;
        info.iItem = row;
        GetItem(&info);
        ImageList_Draw(images, info.iImage, item->hDC, left, bounds.top, selected ? ILD_BLEND50 : ILD_NORMAL);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        left += cx;
    }
    // Without a header the list counts as a single column.
    const int columns = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 1;
    int x = bounds.left;
    for (int column = 0; column < columns; ++column) {
        const int width = GetColumnWidth(column);
        // Only the first column gives up room for the icon; x still advances by full column
        // widths, so the others stay under their headers.
        RECT cell{column == 0 ? left : x, bounds.top, x + width, bounds.bottom};
        // Skips a column of no width, or a first column no wider than the icon.
        if (cell.right > cell.left)
            DrawCell(dc, row, column, cell);
        x += width;
    }
    if (item->itemState & ODS_FOCUS) {
        RECT focus{left, bounds.top, bounds.right, bounds.bottom};
        dc.DrawFocusRect(&focus);
    }
    dc.RestoreDC(saved);
}

void ELLIPSIS_LIST_CTRL::DrawCell(DeviceContext &dc, int row, int column, RECT cell)
{
    std::string text = GetItemText(row, column);
    const bool measured = FitText(text, cell.right - cell.left, [&dc](const std::string &t, int &width) {
        SIZE size{};
        if (!dc.GetTextExtentPoint32(t.data(), static_cast<int>(t.size()), &size))
            return false;
        width = size.cx;
        return true;
    });
    // A failed measurement only beeps; the text is still drawn and cut off at the cell's edge.
    if (!measured)
        MessageBeep(0);
    // ETO_OPAQUE fills the whole cell with the background colour, which also paints the selection
    // bar behind the text.
    dc.ExtTextOut(cell.left + TEXT_LEFT, cell.top + TEXT_TOP, ETO_OPAQUE | ETO_CLIPPED, &cell, text.data(),
                  static_cast<UINT>(text.size()), nullptr);
}
