// The "History" and "Work" sheets' controllers.
#include "history_sheet_ctrl.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/cmd_ui.h"

void LIST_SHEET_CTRL::UpdateClipboardCommand(CmdUI *cmdUI)
{
    if (cmdUI->id == ID_SHEET_PASTE)
        cmdUI->Enable(book && book->CanPaste());
    else
        cmdUI->Enable(TRUE);
}

void LIST_SHEET_CTRL::UpdateClearCommand(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
}

// Whole rows span the columns in use, whole columns the rows in use.
int LIST_SHEET_CTRL::GetMenuId()
{
    CellRange range;
    if (!FirstRange(range))
        return 0;
    const bool rows = range.c1 == 1 && range.c2 >= book->ColsInUse();
    const bool cols = range.r1 == 1 && range.r2 >= book->RowsInUse();
    if (rows && cols)
        return 0;
    if (rows)
        return MENU_LIST_ROWS;
    return cols ? MENU_LIST_COLUMNS : MENU_LIST_CELLS;
}
