// The worksheet commands of the analysis menu and the sheets' popup menus:
// clipboard, clear, insert and delete, fill, formats, hiding, freezing,
// zoom, print settings, the control's own dialogs and saving the workbook
// in another format. Every command that changes cells first saves an undo
// state (MarkChanged).
#include "main_ss_view.h"
#include "data_sheet_ctrl.h"
#include "worksheet_command_ids.h"
#include "sheet_controller.h"
#include "document/vanto_doc.h"
#include "document/worksheet_link.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>

namespace {

// Set together with the copy-format mode in RunDialogCommand, so the pointer shows that the mode
// is on.
constexpr int COPY_FORMAT_POINTER = 99;   // the control's custom pointer
constexpr int FORMAT_PAGES_FIELDS = 30;   // number, alignment, font, border
// Used on the History and Work sheets, where the Format Cells dialog also offers the fill page.
// The Data, Path and Analysis sheets get FORMAT_PAGES_FIELDS, without it.
constexpr int FORMAT_PAGES_FREE = 31;     // and fill
constexpr int WORKSHEET_PAGES = 40960;
// The Excel files written are .xlsx workbooks.
constexpr const char *EXCEL_FILTER = "Microsoft Excel Workbook (*.xlsx)|*.xlsx|";

// Maps a zoom command id to its percentage, both for setting the zoom and for checking the menu
// item that matches it. An id outside the five gives 100.
int ZoomOf(UINT id)
{
    switch (id) {
    case 33074: return 200;
    case 33075: return 100;
    case 33076: return 75;
    case 33077: return 50;
    case 33078: return 25;
    default: return 100;
    }
}

} // namespace

// The current sheet's controller decides, but it is asked under the document's command ids: a view
// id is swapped for its counterpart during the call. Any other id passes through as it is.
void MAIN_SS_VIEW::OnUpdateClipboard(CmdUI *cmdUI)
{
    const UINT asked = cmdUI->id;
    // The view's own clipboard commands follow the same rules as the
    // document's.
    cmdUI->id = asked == ID_WS_CUT ? ID_SHEET_CUT : asked == ID_WS_COPY ? ID_SHEET_COPY
              : asked == ID_WS_PASTE ? ID_SHEET_PASTE : asked;
    // Enabled first, so a controller that leaves the command alone leaves it available.
    cmdUI->Enable(TRUE);
    CurrentController().UpdateClipboardCommand(cmdUI);
    // The original id has to come back, because the caller still holds this object and knows the
    // command by that id.
    cmdUI->id = asked;
}

void MAIN_SS_VIEW::OnUpdateClear(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
    CurrentController().UpdateClearCommand(cmdUI);
}

// Sheets 4 and 5 are History and Work.
void MAIN_SS_VIEW::OnUpdateListSheetsOnly(CmdUI *cmdUI)
{
    cmdUI->Enable(currentSheet == 4 || currentSheet == 5);
}

// Book() is null without the control window, so the command is grey only then.
void MAIN_SS_VIEW::OnUpdateAlways(CmdUI *cmdUI)
{
    cmdUI->Enable(Book() != nullptr);
}

void MAIN_SS_VIEW::OnMenuPasteSpecial()
{
    OnEditCommand(ID_WS_PASTE_SPECIAL);
}

void MAIN_SS_VIEW::OnPageBreak()
{
    if (CF1Book *book = Book()) {
        book->InsertPageBreak();
        MarkChanged();
    }
}

// Dialog commands are tried first and end the call when they recognise the id, so the refresh at
// the end is reached only after a cell command, an unknown id or an exception. An exception from
// either group is shown as a message and goes no further.
void MAIN_SS_VIEW::OnEditCommand(UINT id)
{
    BookControl *control = GetControl();
    if (!control)
        return;
    CF1Book &book = control->Book();
    CellRange range;
    // Only the first range of a multiple selection is passed on. Without a selection the range
    // keeps its default value.
    const bool selected = book.SelectionCount() > 0;
    if (selected)
        range = book.SelectionRange(0);
    try {
        if (RunDialogCommand(id, *control))
            return;
        // Copy runs even without a selection, since its case never reads the range. The other cell
        // commands are skipped then.
        if (selected || id == ID_WS_COPY || id == ID_SHEET_COPY)
            RunCellCommand(id, book, range);
    } catch (const std::exception &error) {
        control->ShowMessage(error.what());
    }
    control->Refresh();
}

// The commands that need a selection; false for any other id.
bool MAIN_SS_VIEW::RunCellCommand(UINT id, CF1Book &book, const CellRange &range)
{
    // Sorting, fitting, hiding and unhiding work on the range passed in. The remaining cases leave
    // it to the book to use its own selection.
    switch (id) {
    case ID_WS_CUT:
    case ID_SHEET_CUT:
        // The undo state must be saved before the edit, or undoing would bring back the cells as
        // already changed.
        MarkChanged();
        book.EditCut();
        return true;
    case ID_WS_COPY:
    case ID_SHEET_COPY:
        book.EditCopy();
        return true;
    case ID_WS_PASTE:
    case ID_SHEET_PASTE:
        MarkChanged();
        book.EditPaste();
        // Rows of the Data sheet belong to boxes, so the boxes of the selected rows are marked
        // once the new values are in.
        if (currentSheet == 1)
            DataController().MarkSelectedBoxes();
        return true;
    case ID_SHEET_CLEAR_ALL:
    case ID_SHEET_CLEAR_FORMATS:
    case ID_SHEET_CLEAR_CONTENTS:
        MarkChanged();
        // The three clear ids must stay consecutive and in the order of the WB_CLEAR_ constants:
        // ID_SHEET_CLEAR_ALL gives offset 0 and so WB_CLEAR_ALL, and an id one higher gives
        // WB_CLEAR_ALL + 1.
        book.EditClear(int(id - ID_SHEET_CLEAR_ALL) + WB_CLEAR_ALL);
        if (currentSheet == 1)
            DataController().MarkSelectedBoxes();
        return true;
    case ID_WS_INSERT_COLUMNS:
    case ID_WS_INSERT_ROWS:
        MarkChanged();
        book.EditInsert(id == ID_WS_INSERT_COLUMNS ? WB_SHIFT_COLS : WB_SHIFT_ROWS);
        return true;
    case ID_WS_DELETE_COLUMNS:
    case ID_WS_DELETE_ROWS:
        MarkChanged();
        book.EditDelete(id == ID_WS_DELETE_COLUMNS ? WB_SHIFT_COLS : WB_SHIFT_ROWS);
        return true;
    case ID_WS_FILL_DOWN:
        book.FillDown();
        return true;
    case ID_WS_FILL_RIGHT:
        book.FillRight();
        return true;
    case ID_WS_SORT_FIRST_COLUMN:
        // The first selected column is the only sort key. For a selection of B2:D9 the key is
        // column 2, and the two further keys are passed as 0.
        book.Sort(range.r1, range.c1, range.r2, range.c2, true, range.c1, 0, 0);
        return true;
    case ID_WS_AUTO_FIT:
        book.FitColWidths(range.c1, range.c2);
        return true;
    case ID_WS_HIDE_ROWS:
    case ID_WS_UNHIDE_ROWS:
        MarkChanged();
        book.SetRowsHidden(range.r1, range.r2, id == ID_WS_HIDE_ROWS);
        return true;
    case ID_WS_HIDE_COLUMNS:
    case ID_WS_UNHIDE_COLUMNS:
        MarkChanged();
        book.SetColsHidden(range.c1, range.c2, id == ID_WS_HIDE_COLUMNS);
        return true;
    case ID_WS_SET_TITLES:
        book.SetPrintTitlesFromSelection();
        return true;
    case ID_WS_SET_AREA:
        book.SetPrintAreaFromSelection();
        return true;
    default:
        return false;
    }
}

// The commands that need no selection; false for any other id.
bool MAIN_SS_VIEW::RunDialogCommand(UINT id, BookControl &control)
{
    CF1Book &book = control.Book();
    // A case returns true even when it refuses or the user cancels, because true means only that
    // the id was recognised. False sends the id on to RunCellCommand.
    switch (id) {
    case ID_WS_PASTE_SPECIAL:
        control.PasteSpecialDlg();
        return true;
    case ID_WS_INSERT_CELLS:
        // Saved before the dialog opens, because the cells may already have changed when it
        // returns.
        MarkChanged();
        control.InsertDlg();
        return true;
    case ID_WS_DELETE_CELLS:
        MarkChanged();
        control.DeleteDlg();
        return true;
    case ID_WS_FORMAT_CELLS: {
        const bool fields = currentSheet <= 3;
        // On the first three sheets a selection reaching the last column, such as whole rows, is
        // refused with a beep, before any undo state is saved.
        if (fields && book.SelectionCount() > 0 && book.SelectionRange(0).c2 == WB_MAX_COL) {
            MessageBeep(0);
            return true;
        }
        MarkChanged();
        control.FormatCellsDlg(fields ? FORMAT_PAGES_FIELDS : FORMAT_PAGES_FREE);
        return true;
    }
    case ID_WS_SAVE_EXCEL:
        SaveAsExcel();
        return true;
    case ID_WS_DESIGNER:
        control.LaunchDesigner();
        return true;
    case ID_WS_PRINT:
    case ID_WS_PRINT_REPORT:
        CurrentController().Print();
        return true;
    case ID_WS_PREVIEW:
        CurrentController().PrintPreview();
        return true;
    case ID_WS_PAGE_SETUP:
        control.PageSetupDlg();
        return true;
    case ID_WS_GOTO:
        control.GotoDlg();
        return true;
    case ID_WS_ROW_HEIGHT:
        control.RowHeightDlg();
        return true;
    case ID_WS_COLUMN_WIDTH:
        control.ColWidthDlg();
        return true;
    case ID_WS_CLEAR_TITLES:
        book.SetPrintTitles("");
        return true;
    case ID_WS_CLEAR_AREA:
        book.SetPrintArea("");
        return true;
    case ID_WS_WORKSHEET:
        control.WorksheetDlg(WORKSHEET_PAGES, 0);
        return true;
    case ID_WS_NAME:
        // The data queries' names stay out of the user's reach meanwhile.
        SyncQueryNames(QUERY_NAMES_READ);
        // The order matters: the ranges are read from the names before the names are deleted, and
        // after the dialog the names are defined again from those ranges.
        SyncQueryNames(QUERY_NAMES_DELETE);
        control.DefineNameDlg();
        SyncQueryNames(QUERY_NAMES_DEFINE);
        return true;
    case ID_WS_COPY_FORMAT:
        // This only switches the mode and the pointer. No cell changes here, so no undo state is
        // saved.
        book.SetCopyFormatMode(true);
        book.SetMousePointer(COPY_FORMAT_POINTER);
        return true;
    case ID_WS_SAVE_AS:
        SaveWorkbookAs();
        return true;
    case ID_WS_CLEAR_HISTORY:
        MarkChanged();
        book.ClearRange(1, -1, WB_MAX_ROW, -1, WB_CLEAR_ALL);
        return true;
    case ID_WS_SORT:
        SortCommand(control);
        return true;
    case ID_WS_FREEZE:
        ToggleFreezePanes();
        return true;
    case ID_WS_FORMULA_BAR:
        ToggleFormulaBar();
        return true;
    default:
        return false;
    }
}

// The file is written as WB_FILE_EXCEL whatever extension the user types; SaveWorkbookAs is the
// command that offers a choice of type. Without a book the dialog does not open.
void MAIN_SS_VIEW::SaveAsExcel()
{
    CF1Book *book = Book();
    FileDialog dialog(FALSE, "xlsx", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, EXCEL_FILTER, this);
    if (!book || dialog.DoModal() != IDOK)
        return;
    book->WriteFile(dialog.GetPathName(), WB_FILE_EXCEL);
}

void MAIN_SS_VIEW::SaveWorkbookAs()
{
    BookControl *control = GetControl();
    if (!control)
        return;
    // The type offered at first; the same variable then tells WriteFile the format. An empty path
    // means that nothing is written.
    int type = WB_FILE_EXCEL_BOOK;
    const std::string path = control->SaveFileDlg("Save Workbook As", type);
    if (!path.empty())
        control->Book().WriteFile(path, type);
}

bool MAIN_SS_VIEW::PanesFrozen() const
{
    const CF1Book *book = Book();
    return book && (book->FrozenRows() > 0 || book->FrozenCols() > 0);
}

void MAIN_SS_VIEW::ToggleFreezePanes()
{
    CF1Book *book = Book();
    if (!book)
        return;
    int top = book->TopRow(), left = book->LeftCol();
    int rows = book->FrozenRows(), cols = book->FrozenCols();
    if (rows > 0 || cols > 0) {
        // Releasing moves the origin back by the frozen count, but not above row 1 or left of
        // column 1: top row 8 with 3 frozen rows gives 5, top row 2 gives 1.
        top = std::max(1, top - rows);
        left = std::max(1, left - cols);
        rows = cols = 0;
    } else {
        if (book->SelectionCount() < 1)
            return;
        const CellRange range = book->SelectionRange(0);
        // What lies between the top-left visible cell and the selection is frozen. With top row 5
        // and a selection starting in row 8, rows 5 to 7 freeze. A selection starting at or above
        // the top row freezes no rows, and columns work the same way.
        rows = std::max(0, range.r1 - top);
        cols = std::max(0, range.c1 - left);
    }
    book->SetFrozenTopRow(top);
    book->SetFrozenLeftCol(left);
    book->SetFrozenRows(rows);
    book->SetFrozenCols(cols);
    book->SetTopRow(top);
    book->SetLeftCol(left);
}

// The bar follows the current sheet's state, the same on every sheet.
void MAIN_SS_VIEW::ToggleFormulaBar()
{
    CF1Book *book = Book();
    if (!book)
        return;
    // Read once before the loop, so that all sheets get the same value instead of each flipping
    // its own.
    const bool show = !book->ShowFormulaBar();
    const int previous = currentSheet;
    for (int sheet = 1; sheet <= SHEET_COUNT; ++sheet) {
        SelectSheet(sheet);
        book->SetShowFormulaBar(show);
        // Waiting messages are handled between the sheets, so their handlers can run while a sheet
        // other than the user's is current.
        PumpWaitingMessages();
    }
    // The loop ends on the last sheet, so the user's sheet and its controller are made current
    // again.
    SelectSheet(previous);
}

void MAIN_SS_VIEW::OnSheetCommand(UINT id)
{
    OnEditCommand(id);
}

void MAIN_SS_VIEW::OnZoomCommand(UINT id)
{
    if (CF1Book *book = Book())
        book->SetZoom(ZoomOf(id));
    if (BookControl *control = GetControl())
        control->Refresh();
}

// The item whose percentage equals the book's zoom is checked. At 75 that is 33076, and at a zoom
// such as 90 no item is checked.
void MAIN_SS_VIEW::OnUpdateZoom(CmdUI *cmdUI)
{
    const CF1Book *book = Book();
    cmdUI->Enable(book != nullptr);
    cmdUI->SetCheck(book && book->Zoom() == ZoomOf(cmdUI->id) ? 1 : 0);
}

void MAIN_SS_VIEW::OnUpdateFormulaBar(CmdUI *cmdUI)
{
    const CF1Book *book = Book();
    cmdUI->Enable(TRUE);
    cmdUI->SetCheck(book && book->ShowFormulaBar() ? 1 : 0);
}

// Available whether panes are frozen or not, because the same command freezes and releases them.
void MAIN_SS_VIEW::OnUpdateFreezePanes(CmdUI *cmdUI)
{
    cmdUI->Enable(Book() != nullptr);
}
