// The wizard's grids scroll across as well as down: in a grid too narrow
// for its columns the horizontal bar shows, moves the columns by whole
// columns and follows the current cell; in a wide one it is hidden.
#include "querywizard/variable_grid.h"
#include "querywizard/where_grid.h"
#include "platform/ui/window.h"
#include "platform/ui/window_messages.h"
#include <gtest/gtest.h>

namespace {

bool BarNeeded(const Window &grid, int bar)
{
    SCROLLINFO info;
    grid.GetScrollInfo(bar, &info, SIF_ALL);
    return info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
}

// The column under a point of the first row, counted from the grid's left edge.
int ColumnAt(CGridBase &grid, int x)
{
    POINT point {x, CGridBase::ROW_HEIGHT + 5};
    grid.ClientToScreen(&point);
    int row = 0, col = 0;
    return grid.CellFromScreen(point, row, col) ? col : 0;
}

TEST(GridScroll, ANarrowGridScrollsAcrossByWholeColumns)
{
    Window parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, RECT {0, 0, 600, 400}, nullptr, 0));
    CWhereGrid wide;
    ASSERT_TRUE(wide.CreateGrid(RECT {0, 0, 560, 200}, &parent, 1));
    EXPECT_FALSE(BarNeeded(wide, SB_HORZ));

    CWhereGrid grid;
    ASSERT_TRUE(grid.CreateGrid(RECT {0, 200, 150, 400}, &parent, 2));
    ASSERT_TRUE(BarNeeded(grid, SB_HORZ));
    const int first = CGridBase::HEADER_WIDTH + 5;
    EXPECT_EQ(ColumnAt(grid, first), WHERE_CONNECTOR);
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(ColumnAt(grid, first), WHERE_EXPRESSION1);
    grid.SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    grid.SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0); // stops with the last column in view
    EXPECT_EQ(ColumnAt(grid, first + 40), WHERE_EXPRESSION2);
    grid.SendMessage(WM_HSCROLL, SB_THUMBPOSITION, 0); // position 0: back to the first
    EXPECT_EQ(ColumnAt(grid, first), WHERE_CONNECTOR);

    // Moving the current cell brings its column into view.
    ASSERT_TRUE(grid.SetCurrentCell(1, WHERE_EXPRESSION2));
    EXPECT_NE(ColumnAt(grid, first + 40), 0);
    EXPECT_EQ(ColumnAt(grid, first + 40), WHERE_EXPRESSION2);
    ASSERT_TRUE(grid.SetCurrentCell(1, WHERE_EXPRESSION1));
    EXPECT_EQ(ColumnAt(grid, first), WHERE_EXPRESSION1);
}

} // namespace
