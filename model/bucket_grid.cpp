#include "bucket_grid.h"
#include "box_list.h"
#include "platform/win_math.h"
#include "point_list.h"
#include "sized_item.h"
#include <algorithm>

namespace {

constexpr int CELL = BUCKET_GRID::BUCKET_CELL_SIZE;
// Coordinates read from a damaged file can ask for an absurd grid; past these
// limits every box goes into one cell. Queries stay exact, since boxes and
// segments are limited to the grid alike; only the speed is lost.
constexpr int64_t MAX_CELLS = int64_t(1) << 22;
constexpr int64_t MAX_ENTRIES_PER_BOX = 64;
constexpr int64_t MIN_ENTRY_BUDGET = int64_t(1) << 20;

// A bounding rectangle with every negative coordinate raised to 0.
RECT Clipped(RECT r)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::max(r.right, 0);
    r.bottom = std::max(r.bottom, 0);
    return r;
}

RECT SegmentExtent(POINT p1, POINT p2)
{
    return {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

// Whether the rectangle lies beside the segment's extent (right and bottom
// edges included): most boxes of a cell do, and are passed over first.
inline bool Beside(const RECT &r, const RECT &extent)
{
    return r.right < extent.left || r.left > extent.right || r.bottom < extent.top || r.top > extent.bottom;
}

bool AnyCoordinateAtOrBelowZero(POINT p1, POINT p2)
{
    return p1.x <= 0 || p1.y <= 0 || p2.x <= 0 || p2.y <= 0;
}

// Moves `end` onto the edge of the box that faces `other`, when it lies inside.
void CutBackToEdge(POINT &end, POINT other, const BOX *box)
{
    if (!box)
        return;
    const RECT r = box->GetBoundingRect();
    if (!PtInRect(&r, end))
        return;
    if (other.x == end.x)
        end.y = other.y < end.y ? r.top : r.bottom;
    else
        end.x = other.x < end.x ? r.left : r.right;
}

} // namespace

void BUCKET_GRID::FreeCells()
{
    cellStart.clear();
    entries.clear();
    cellStart.shrink_to_fit();
    entries.shrink_to_fit();
    taken = {};
    builtCount = 0;
    columns = rows = 0;
}

void BUCKET_GRID::Build(BOX_LIST &boxList)
{
    Start(boxList);
    for (const BOX *box : boxList.Boxes())
        Take(*box);
    Finish();
}

void BUCKET_GRID::Start(BOX_LIST &boxList)
{
    FreeCells();
    list = &boxList;
    taken.reserve(boxList.Boxes().size());
    takenBounds = {};
}

void BUCKET_GRID::Take(const BOX &box)
{
    const int32_t position = static_cast<int32_t>(taken.size());
    taken.push_back({box.GetBoundingRect(), &box, position, box.attributes.IsVisible()});
    const RECT own = box.GetRect();
    UnionRect(&takenBounds, &takenBounds, &own);
}

void BUCKET_GRID::Finish()
{
    // The snapshots go into the cells; the list of them is not kept.
    const std::vector<SNAPSHOT> snapshots = std::move(taken);
    taken = {};
    if (snapshots.empty())
        return;
    builtCount = snapshots.size();
    const RECT bounds = takenBounds;
    const int64_t wantColumns = std::max(bounds.right / CELL + 2, 1);
    const int64_t wantRows = std::max(bounds.bottom / CELL + 2, 1);
    columns = static_cast<int>(wantColumns);
    rows = static_cast<int>(wantRows);

    int64_t total = 0;
    const int64_t budget = std::max(MIN_ENTRY_BUDGET, MAX_ENTRIES_PER_BOX * int64_t(snapshots.size()));
    if (wantColumns * wantRows <= MAX_CELLS) {
        for (const SNAPSHOT &box : snapshots) {
            const CellRange c = RangeOf(Clipped(box.bounds));
            total += int64_t(c.lastRow - c.firstRow + 1) * (c.lastColumn - c.firstColumn + 1);
        }
    }
    if (wantColumns * wantRows > MAX_CELLS || total > budget)
        columns = rows = 1;

    // First pass counts each cell's boxes, the second lists them.
    cellStart.assign(size_t(columns) * rows + 1, 0);
    for (const SNAPSHOT &box : snapshots) {
        const CellRange c = RangeOf(Clipped(box.bounds));
        for (int row = c.firstRow; row <= c.lastRow; ++row)
            for (int column = c.firstColumn; column <= c.lastColumn; ++column)
                ++cellStart[size_t(row) * columns + column + 1];
    }
    for (size_t k = 1; k < cellStart.size(); ++k)
        cellStart[k] += cellStart[k - 1];
    entries.resize(size_t(cellStart.back()));
    std::vector<int32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < snapshots.size(); ++i) {
        const CellRange c = RangeOf(Clipped(snapshots[i].bounds));
        for (int row = c.firstRow; row <= c.lastRow; ++row)
            for (int column = c.firstColumn; column <= c.lastColumn; ++column)
                entries[size_t(fill[size_t(row) * columns + column]++)] = snapshots[i];
    }
}

std::vector<int> BUCKET_GRID::CellBoxes(int row, int column) const
{
    if (row < 0 || row >= rows || column < 0 || column >= columns || cellStart.empty())
        return {};
    const size_t k = size_t(row) * columns + column;
    std::vector<int> positions;
    for (int32_t e = cellStart[k]; e < cellStart[k + 1]; ++e)
        positions.push_back(entries[size_t(e)].position);
    return positions;
}

size_t BUCKET_GRID::Limit() const
{
    return list ? std::min(builtCount, list->Boxes().size()) : 0;
}

template <class TEST>
const BUCKET_GRID::SNAPSHOT *BUCKET_GRID::FindInCells(const RECT &extent, TEST test) const
{
    const CellRange c = RangeOf(extent);
    for (int row = c.firstRow; row <= c.lastRow; ++row)
        for (int column = c.firstColumn; column <= c.lastColumn; ++column) {
            const size_t k = size_t(row) * columns + column;
            const SNAPSHOT *end = entries.data() + cellStart[k + 1];
            for (const SNAPSHOT *s = entries.data() + cellStart[k]; s != end; ++s)
                if (test(*s))
                    return s;
        }
    return nullptr;
}

// A box hidden, deleted since the build or at an end of the segment is never
// in the way.
bool BUCKET_GRID::InTheWay(const SNAPSHOT &s, POINT p1, POINT p2, size_t limit, const BOX *from, const BOX *to)
{
    return s.visible && size_t(s.position) < limit && s.box != from && s.box != to &&
           RectIntersectsSegment(s.bounds, p1, p2);
}

bool BUCKET_GRID::CellHitsSegment(int cell, size_t limit, POINT p1, POINT p2, const BOX *from, const BOX *to) const
{
    if (AnyCoordinateAtOrBelowZero(p1, p2) || cellStart.empty())
        return false;
    const RECT extent = SegmentExtent(p1, p2);
    const SNAPSHOT *end = entries.data() + cellStart[size_t(cell) + 1];
    for (const SNAPSHOT *s = entries.data() + cellStart[size_t(cell)]; s != end; ++s)
        if (!Beside(s->bounds, extent) && InTheWay(*s, p1, p2, limit, from, to))
            return true;
    return false;
}

bool BUCKET_GRID::LineHitsBoxes(POINT_LIST *route, const BOX *from, const BOX *to) const
{
    if (!route)
        return false;
    route->flags &= ~POINT_LIST::CROSSES_BOX;
    if (cellStart.empty())
        return false;
    const size_t limit = Limit();
    for (const ROUTE_POINT *p = route->Head(); p && p->GetNext(); p = static_cast<const ROUTE_POINT *>(p->GetNext())) {
        const auto *q = static_cast<const ROUTE_POINT *>(p->GetNext());
        if (SegmentHitsCells(limit, {p->x, p->y}, {q->x, q->y}, from, to)) {
            route->flags |= POINT_LIST::CROSSES_BOX;
            return true;
        }
    }
    return false;
}

bool BUCKET_GRID::LineHitsBoxes(std::span<const POINT> route, const BOX *from, const BOX *to) const
{
    if (cellStart.empty())
        return false;
    const size_t limit = Limit();
    for (size_t i = 0; i + 1 < route.size(); ++i)
        if (SegmentHitsCells(limit, route[i], route[i + 1], from, to))
            return true;
    return false;
}

bool BUCKET_GRID::SegmentHitsCells(size_t limit, POINT p1, POINT p2, const BOX *from, const BOX *to) const
{
    const CellRange c = RangeOf(SegmentExtent(p1, p2));
    for (int row = c.firstRow; row <= c.lastRow; ++row)
        for (int column = c.firstColumn; column <= c.lastColumn; ++column)
            if (CellHitsSegment(row * columns + column, limit, p1, p2, from, to))
                return true;
    return false;
}

bool BUCKET_GRID::GrowRectByHits(POINT p1, POINT p2, RECT &rect, const BOX *from, const BOX *to) const
{
    if (cellStart.empty() || AnyCoordinateAtOrBelowZero(p1, p2))
        return false;
    RECT grown = rect;
    const size_t limit = Limit();
    const CellRange c = RangeOf(SegmentExtent(p1, p2));
    // The ends are cut back to the edges of the boxes the segment joins, so
    // that those boxes do not count as being in the way.
    POINT a = p1, b = p2;
    CutBackToEdge(b, a, to);
    CutBackToEdge(a, b, from);
    const RECT cutExtent = SegmentExtent(a, b);
    for (int row = c.firstRow; row <= c.lastRow; ++row)
        for (int column = c.firstColumn; column <= c.lastColumn; ++column) {
            const size_t k = size_t(row) * columns + column;
            const SNAPSHOT *end = entries.data() + cellStart[k + 1];
            for (const SNAPSHOT *s = entries.data() + cellStart[k]; s != end; ++s) {
                if (Beside(s->bounds, cutExtent) || !InTheWay(*s, a, b, limit, from, to))
                    continue;
                const RECT hit = Clipped(s->bounds);
                if (IsRectEmpty(&grown))
                    grown = hit;
                else
                    UnionRect(&grown, &grown, &hit);
            }
        }
    const bool changed = !EqualRect(&grown, &rect);
    rect = grown;
    return changed;
}

bool BUCKET_GRID::IsBuiltFor(BOX_LIST &boxList) const
{
    return list == &boxList && !cellStart.empty() && builtCount == boxList.Boxes().size();
}

// A box that meets the segment shares a point with it; that point's cell
// lies in the box's cells and in the segment's, also where coordinates at
// or below 0 are raised into the first row or column.
bool BUCKET_GRID::SegmentMeetsBox(POINT p1, POINT p2, const BOX *from, const BOX *to) const
{
    if (cellStart.empty())
        return false;
    const size_t limit = Limit();
    const RECT extent = SegmentExtent(p1, p2);
    return FindInCells(extent, [&](const SNAPSHOT &s) {
        return !Beside(s.bounds, extent) && InTheWay(s, p1, p2, limit, from, to);
    });
}

bool BUCKET_GRID::RectMeetsBox(const RECT &rect, RECT &met) const
{
    if (cellStart.empty())
        return false;
    const size_t limit = Limit();
    const SNAPSHOT *found = FindInCells(rect, [&](const SNAPSHOT &s) {
        return s.visible && size_t(s.position) < limit && s.bounds.left < rect.right && rect.left < s.bounds.right &&
               s.bounds.top < rect.bottom && rect.top < s.bounds.bottom;
    });
    if (found)
        met = found->bounds;
    return found;
}
