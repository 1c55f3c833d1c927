/*
 * Checks where objects may be placed and moves them when whole rows or columns are inserted or
 * deleted. ShiftObjects picks the axis once, then shifts each object's edges as fractional units
 * and its chart's source as whole line numbers, and last removes the objects left without an area.
 */
#include "outside/workbook/sheet_object.h"
#include <algorithm>
#include <cmath>

bool ValidObjectKind(int kind)
{
    return kind == OBJECT_CHART || kind == OBJECT_CHECK_BOX;
}

bool ValidObjectRect(double x1, double y1, double x2, double y2)
{
    for (double v : {x1, y1, x2, y2})
        if (!std::isfinite(v) || v < 0)
            return false;
    return x1 < x2 && y1 < y2 && x2 <= WB_MAX_COL && y2 <= WB_MAX_ROW;
}

namespace {

// A place in cell units along the shifted axis.
double ShiftUnit(double unit, int at, int count, int limit)
{
    const double start = at - 1;
    if (unit < start)
        return unit;
    if (count > 0)
        return std::min(unit + count, double(limit));
    return std::max(unit + count, start);
}

// A line number of a chart's data; a deleted line becomes the one that
// follows the deleted lines.
int ShiftLine(int line, int at, int count, int limit)
{
    if (line < at)
        return line;
    if (count > 0)
        return std::min(line + count, limit);
    return std::max(line + count, at);
}

} // namespace

void ShiftObjects(std::vector<SheetObject> &objects, bool rows, int at, int count)
{
    const int limit = rows ? WB_MAX_ROW : WB_MAX_COL;
    for (SheetObject &o : objects) {
        double &lo = rows ? o.y1 : o.x1, &hi = rows ? o.y2 : o.x2;
        lo = ShiftUnit(lo, at, count, limit);
        hi = ShiftUnit(hi, at, count, limit);
        // Both edges can be clamped to the limit, and the object would then be dropped below as
        // empty; it keeps one unit instead.
        if (count > 0 && hi - lo < 1e-9)
            lo = std::max(0.0, hi - 1); // pushed against the sheet's end
        int &first = rows ? o.source.r1 : o.source.c1, &last = rows ? o.source.r2 : o.source.c2;
        const bool allDeleted = count < 0 && first >= at && last < at - count;
        const bool lastDeleted = count < 0 && last >= at && last < at - count;
        first = ShiftLine(first, at, count, limit);
        last = allDeleted ? first : lastDeleted ? at - 1 : ShiftLine(last, at, count, limit);
    }
    std::erase_if(objects, [](const SheetObject &o) { return !(o.x1 < o.x2 && o.y1 < o.y2); });
}
