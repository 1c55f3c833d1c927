// Drops into the criteria grid: fields and dragged texts (function
// templates) land in the expression cells; tables and other cells refuse.
#pragma once
#include "drag_drop_handler.h"

class CWhereGrid;

class CGridDragDropHandler : public CDragDropHandler {
public:
    Window *GetAttachedWindow() const override;
    BOOL Attach(Window *window) override;
    BOOL CanDrop(int x, int y, CSQLItem *item) override;
    BOOL Drop(int x, int y, CSQLItem *item) override;
    BOOL DropText(int x, int y, const std::string &text) override;

private:
    // The expression cell under the screen point.
    bool ExpressionCellAt(int x, int y, int &row, int &col) const;

    CWhereGrid *grid = nullptr;
};
