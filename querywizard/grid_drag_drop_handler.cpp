/*
 * Turns a drop at a screen point into an insertion in the attached criteria grid; ExpressionCellAt
 * decides the target for all three drop calls, and Attach must have succeeded before any of them
 * can accept.
 */
#include "grid_drag_drop_handler.h"
#include "platform/ui/cursors.h"
#include "sql_item.h"
#include "where_grid.h"

Window *CGridDragDropHandler::GetAttachedWindow() const { return grid; }

BOOL CGridDragDropHandler::Attach(Window *window)
{
    auto *where = dynamic_cast<CWhereGrid *>(window);
    // A refused window leaves the earlier attachment in place.
    if (!where)
        return FALSE;
    grid = where;
    return TRUE;
}

bool CGridDragDropHandler::ExpressionCellAt(int x, int y, int &row, int &col) const
{
    // False without a grid, so callers may use the grid after true.
    return grid && grid->CellFromScreen(POINT {x, y}, row, col) && CWhereGrid::IsExpressionColumn(col);
}

BOOL CGridDragDropHandler::CanDrop(int x, int y, CSQLItem *item)
{
    int row = 0, col = 0;
    if (!ExpressionCellAt(x, y, row, col)) {
        SetCursor(LoadCursor(nullptr, IDC_NO));
        return FALSE;
    }
    // A null item is accepted here, though Drop itself refuses one.
    return !item || item->GetImage() == 1; // a field or a text; never a table
}

BOOL CGridDragDropHandler::Drop(int x, int y, CSQLItem *item)
{
    int row = 0, col = 0;
    if (!item || item->GetImage() != 1 || !ExpressionCellAt(x, y, row, col))
        return FALSE;
    return grid->InsertField(row, col, item->GetFullDisplayName());
}

BOOL CGridDragDropHandler::DropText(int x, int y, const std::string &text)
{
    int row = 0, col = 0;
    if (!ExpressionCellAt(x, y, row, col))
        return FALSE;
    return grid->InsertText(row, col, text);
}
