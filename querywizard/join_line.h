// Where a join's line runs between two table windows and whether a point
// is on it. All rectangles and points are in the join editor's client
// coordinates.
#pragma once
#include "platform/win_types.h"

struct JoinLine {
    POINT left;  // on the right edge of the left window
    POINT right; // on the left edge of the right window
    bool secondIsLeft = false; // the second field's window is the left one

    // The second field's window counts as the left one when its left edge
    // is not right of the first's. Each end lies at the middle of its field's
    // row, kept within its window (a row scrolled out of sight puts the end
    // on the window's top or bottom edge).
    static JoinLine Between(const RECT &firstWindow, const RECT &firstRow, const RECT &secondWindow,
                            const RECT &secondRow);
    // Within 4 pixels, measured vertically, between the two ends' x (both
    // included); a line whose ends share one x is never hit.
    bool HitTest(POINT point) const;
};
