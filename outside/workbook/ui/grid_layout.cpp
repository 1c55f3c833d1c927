/*
 * Works out which rows and columns a window shows and at which pixels. Build runs the same steps
 * for both axes: the frozen lines first, then the scrolling ones until the window is full, with
 * hidden lines left out. Find, At and CellRect read only what the last Build stored, so a change
 * of sizes, zoom or panes needs a new Build before they are asked again.
 */
#include "grid_layout.h"
#include "outside/workbook/sheet.h"
#include <algorithm>

const GridLine *GridAxis::Find(int index) const
{
    for (const GridLine &line : lines)
        if (line.index == index)
            return &line;
    return nullptr;
}

// A line owns its first pixel but not the one after its last: at position 20 with size 17 it
// covers 20 to 36. Null comes back for a miss without clamp, and for an axis without lines in
// either case.
const GridLine *GridAxis::At(int pos, bool clamp) const
{
    for (const GridLine &line : lines)
        if (pos >= line.pos && pos < line.pos + line.size)
            return &line;
    if (!clamp || lines.empty())
        return nullptr;
    // Between the frozen pane and the scrolling one, or past either end.
    if (pos < lines.front().pos)
        return &lines.front();
    if (pos >= End())
        return &lines.back();
    for (const GridLine &line : lines)
        if (pos < line.pos)
            return &line;
    return &lines.back();
}

// Rounds to the nearest pixel by adding half the divisor: 255 twips at 150 % are 25.5 pixels and
// give 26. The product is formed in long long so that it cannot overflow an int.
int GridLayout::TwipsToPixels(int twips, int zoom)
{
    return static_cast<int>((static_cast<long long>(twips) * zoom + TWIPS_PER_PIXEL * 50) / (TWIPS_PER_PIXEL * 100));
}

// Cuts off fractions instead of rounding, and treats a zoom below 1 as 1 to avoid dividing by
// zero. 17 pixels at 150 % are 170 twips.
int GridLayout::PixelsToTwips(int pixels, int zoom)
{
    return static_cast<int>(static_cast<long long>(pixels) * TWIPS_PER_PIXEL * 100 / std::max(zoom, 1));
}

int GridLayout::RowPixels(const Sheet &sheet, int row, int zoom)
{
    const LineInfo *info = sheet.Row(row);
    if (info && info->hidden)
        return 0;
    return std::max(TwipsToPixels(sheet.RowHeight(row), zoom), 0);
}

int GridLayout::ColPixels(const Sheet &sheet, int col, int zoom)
{
    const LineInfo *info = sheet.Col(col);
    if (info && info->hidden)
        return 0;
    return std::max(TwipsToPixels(sheet.ColWidth(col), zoom), 0);
}

int GridLayout::ScrollTopRow(const Sheet &sheet)
{
    // Keeps the scrolling pane behind the frozen one, or frozen rows would show twice: with rows 1
    // and 2 frozen, it starts at row 3 even if topRow is 1.
    return sheet.frozenRows > 0 ? std::max(sheet.topRow, sheet.frozenTopRow + sheet.frozenRows) : sheet.topRow;
}

int GridLayout::ScrollLeftCol(const Sheet &sheet)
{
    return sheet.frozenCols > 0 ? std::max(sheet.leftCol, sheet.frozenLeftCol + sheet.frozenCols) : sheet.leftCol;
}

namespace {

// Skips hidden lines by walking the map of lines that differ from the
// default, so a run of hidden lines costs its length in map steps at most.
int SkipHidden(const std::map<int, LineInfo> &info, int index, int limit, bool backward)
{
    if (!backward) {
        // Index and map entry advance together; a gap in the keys means a line with default
        // settings, which is visible. With 3 to 5 hidden, 3 leads to 6, or to 0 if the limit is 5.
        auto it = info.lower_bound(index);
        while (index <= limit && it != info.end() && it->first == index && it->second.hidden) {
            ++index;
            ++it;
        }
        return index <= limit ? index : 0;
    }
    // Starts from the last entry at or before index and walks down. With 1 to 3 hidden, 3 ends at
    // 0. The limit plays no part in this direction.
    auto it = info.upper_bound(index);
    while (index >= 1 && it != info.begin()) {
        --it;
        if (it->first != index || !it->second.hidden)
            break;
        --index;
    }
    return index >= 1 ? index : 0;
}

// next(i) is the first line at or after i that is not hidden (0 when none).
template <typename Next, typename SizeOf>
void BuildAxis(GridAxis &axis, int start, int extent, int frozenFirst, int frozenCount, int scrollFirst, int limit,
               Next next, SizeOf sizeOf)
{
    axis.lines.clear();
    axis.limit = limit;
    axis.lastFull = 0;
    int pos = start;
    for (int i = frozenCount > 0 ? next(frozenFirst) : 0; i >= 1 && i < frozenFirst + frozenCount && i <= limit;
         i = next(i + 1)) {
        const int size = sizeOf(i);
        axis.lines.push_back({i, pos, size});
        pos += size;
    }
    axis.frozen = static_cast<int>(axis.lines.size());
    axis.scrollStart = pos;
    axis.firstScroll = scrollFirst;
    // Testing only where a line starts lets the last one be cut off by the edge. In a window of
    // 100, a line at 90 with size 17 is included, but lastFull stays at the one before.
    for (int i = scrollFirst >= 1 ? next(scrollFirst) : 0; i >= 1 && i <= limit && pos < extent; i = next(i + 1)) {
        const int size = sizeOf(i);
        axis.lines.push_back({i, pos, size});
        pos += size;
    }
    for (const GridLine &line : axis.lines)
        if (line.pos + line.size <= extent)
            axis.lastFull = line.index;
}

} // namespace

int GridLayout::VisibleRow(const Sheet &sheet, int row, bool backward)
{
    return SkipHidden(sheet.RowInfo(), row, sheet.rowsInUse, backward);
}

int GridLayout::VisibleCol(const Sheet &sheet, int col, bool backward)
{
    return SkipHidden(sheet.ColInfo(), col, sheet.colsInUse, backward);
}

// Each line gets at least 1 pixel, so the position keeps growing and the loop ends when the window
// is full. Lines of size 0 that are not marked hidden would otherwise be walked up to the limit.
void GridLayout::Build(const Sheet &sheet, int zoom, int width, int height, int headerWidth, int headerHeight)
{
    // Hidden runs are stepped over through the map of lines, not line by line.
    BuildAxis(rows, headerHeight, height, sheet.frozenTopRow, sheet.frozenRows, ScrollTopRow(sheet),
              std::min(sheet.rowsInUse, WB_MAX_ROW), [&](int r) { return VisibleRow(sheet, r); },
              [&](int r) { return std::max(RowPixels(sheet, r, zoom), 1); });
    BuildAxis(cols, headerWidth, width, sheet.frozenLeftCol, sheet.frozenCols, ScrollLeftCol(sheet),
              std::min(sheet.colsInUse, WB_MAX_COL), [&](int c) { return VisibleCol(sheet, c); },
              [&](int c) { return std::max(ColPixels(sheet, c, zoom), 1); });
}

// Leaves the output arguments untouched when the cell's row or column is not laid out.
bool GridLayout::CellRect(int row, int col, int &x, int &y, int &w, int &h) const
{
    const GridLine *r = rows.Find(row);
    const GridLine *c = cols.Find(col);
    if (!r || !c)
        return false;
    x = c->pos;
    y = r->pos;
    w = c->size;
    h = r->size;
    return true;
}
