// The spatial index with which routing tests line segments against the boxes
// of one box list: 400 by 400 cells, each listing the boxes (by position in
// the list's array) whose bounding rectangle touches it. Cell (row r, column
// c) covers x from 400 c to 400 c + 399 and y from 400 r to 400 r + 399. The
// grid is a snapshot built for one layout pass: it keeps each box's bounding
// rectangle and visibility as they were then, so that its tests read no box,
// and later edits of the list are not followed (positions past the list's
// end, after deletions, are passed over).
#pragma once
#include "platform/win_types.h"
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

class BOX;
class BOX_LIST;
class POINT_LIST;

class BUCKET_GRID {
public:
    static constexpr int BUCKET_CELL_SIZE = 400;

    void Build(BOX_LIST &boxList);
    // The same build in steps, for a walk over the boxes that does more:
    // Start, Take every box of the list in list order, then Finish.
    void Start(BOX_LIST &boxList);
    void Take(const BOX &box);
    void Finish();
    // The union of the rectangles of the boxes taken so far.
    RECT TakenBounds() const { return takenBounds; }
    void FreeCells();
    // Whether a route segment crosses a visible box other than the two end
    // boxes; sets the route's crossing flag when one does.
    bool LineHitsBoxes(POINT_LIST *route, const BOX *from, const BOX *to) const;
    // The same test of a route held as an array of points, without a flag.
    bool LineHitsBoxes(std::span<const POINT> route, const BOX *from, const BOX *to) const;
    // Unites into the rectangle every visible box other than the end boxes
    // that the segment (cut back to the end boxes' edges) crosses; true
    // when the rectangle grew.
    bool GrowRectByHits(POINT p1, POINT p2, RECT &rect, const BOX *from, const BOX *to) const;

    // Whether the segment meets a visible box other than the end boxes,
    // whatever its coordinates: the same answer as a test of every box of
    // the list, for a grid built over the list as it stands.
    bool SegmentMeetsBox(POINT p1, POINT p2, const BOX *from, const BOX *to) const;
    // Whether the rectangle shares an inner point with a visible box; the
    // first such box's rectangle goes to met.
    bool RectMeetsBox(const RECT &rect, RECT &met) const;
    // Whether the grid was built over this list and the list has as many
    // boxes as then.
    bool IsBuiltFor(BOX_LIST &boxList) const;

    int GetColumnCount() const { return columns; }
    int GetRowCount() const { return rows; }
    // The box positions listed in a cell (empty outside the grid).
    std::vector<int> CellBoxes(int row, int column) const;

private:
    struct CellRange {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    // The cells of a rectangle or a segment's extent, limited to the grid;
    // every query asks it first, so it is inline.
    CellRange RangeOf(RECT extent) const
    {
        return {CellOf(extent.top, rows), CellOf(extent.bottom, rows), CellOf(extent.left, columns),
                CellOf(extent.right, columns)};
    }
    static int CellOf(int value, int count) { return std::clamp(value / BUCKET_CELL_SIZE, 0, count - 1); }
    bool CellHitsSegment(int cell, size_t limit, POINT p1, POINT p2, const BOX *from, const BOX *to) const;
    // Whether a cell of the segment's extent holds a box the segment crosses.
    bool SegmentHitsCells(size_t limit, POINT p1, POINT p2, const BOX *from, const BOX *to) const;
    // A box as the grid was built: its bounding rectangle and visibility,
    // kept in each cell that lists it, so that a cell's boxes are read in
    // one sweep.
    struct SNAPSHOT {
        RECT bounds;
        const BOX *box;   // compared with the end boxes only, never read
        int32_t position; // in the list's array
        bool visible;
    };
    // Whether the box of a cell entry meets the segment and is in the way of
    // a line between the end boxes; positions from limit on no longer name a
    // box.
    static bool InTheWay(const SNAPSHOT &s, POINT p1, POINT p2, size_t limit, const BOX *from, const BOX *to);
    // The number of positions that still name a box of the list.
    size_t Limit() const;
    // The first entry of the cells of the extent that passes the test.
    template <class TEST>
    const SNAPSHOT *FindInCells(const RECT &extent, TEST test) const;

    int columns = 0;
    int rows = 0;
    // The cells in row order; the entries of cell k are
    // entries[cellStart[k] .. cellStart[k + 1]).
    std::vector<int32_t> cellStart;
    std::vector<SNAPSHOT> entries;
    size_t builtCount = 0; // boxes in the list when the grid was built
    std::vector<SNAPSHOT> taken; // while built in steps
    RECT takenBounds{};
    BOX_LIST *list = nullptr;
};
