/*
 * Shows the data fields of the "Data" sheet in a two-column grid, names beside the current box's
 * values, and writes edited values back to the box's row there. Loading goes through Empty and
 * LoadValues, which sets rowsShown; storing goes through StoreValues, which does nothing unless
 * editStarted is set. Cell edits, paste, erase and reset raise editStarted, while rowsShown bounds
 * the rows that can be edited, reset or stored. Inserting, changing and deleting fields is left to
 * the worksheet view, after which the page reloads.
 */
#include "boxinfo_data_page.h"
#include "date_correction.h"
#include "document/vanto_doc.h"
#include "document/warning_once.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/menu.h"
#include "platform/ui/cursors.h"
#include "settings/preferences.h"
#include "views/main_ss_view.h"
#include <algorithm>
#include <cmath>

KV_IMPLEMENT_DYNAMIC(BOXINFO_DATA_PAGE, BOXINFO_GRID_PAGE)

namespace {

// Several of these must keep the numbers BOXINFO_DLG sends: 1151 is its WMU_TO_DATA_PAGE, 2093 its
// WMU_TO_PAGE, and 1156 is what it sends for menu command 33307.
constexpr UINT WMU_DATA_STORE_VALUES = 1136, WMU_DATA_RESET_VALUE = 1156, WMU_DATA_RELOAD = 1151,
               WMU_PAGE_END_EDIT = 2093, WMU_DATA_FIX_DATE = 1172;
// The page grid's cell that evaluates a corrected date.
constexpr int DATE_CELL_ROW = 1, DATE_CELL_COL = 255;
constexpr UINT IDS_NO_DATA_FIELDS = 1355;
constexpr int WARNING_MODE = 2;

// The "Data" sheet current with the sheet events off, for one operation.
class DATA_SHEET_SCOPE {
public:
    explicit DATA_SHEET_SCOPE(MAIN_SS_VIEW &owner) : view(owner), previous(owner.GetCurrentSheet()), notify(owner.notify)
    {
        // The events go off before the sheet changes, so that the switch itself is covered too.
        view.notify = 0;
        view.SelectSheet(1);
    }
    ~DATA_SHEET_SCOPE()
    {
        // The reverse order of the constructor: the old sheet returns while notify is still 0, and
        // only then does notify get its former value back.
        view.SelectSheet(previous);
        view.notify = notify;
    }
    // A copy would restore the sheet and notify a second time from its own destructor.
    DATA_SHEET_SCOPE(const DATA_SHEET_SCOPE &) = delete;
    DATA_SHEET_SCOPE &operator=(const DATA_SHEET_SCOPE &) = delete;

private:
    MAIN_SS_VIEW &view;
    int previous;
    int notify;
};

// False for a null box and for a row outside FIRST_BOX_ROW to WB_MAX_ROW, so callers may use
// box->sheetRow as a row of the sheet once this is true.
bool HasBoxRow(const BOX *box)
{
    return box && box->sheetRow >= FIRST_BOX_ROW && box->sheetRow <= WB_MAX_ROW;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(BOXINFO_DATA_PAGE, BOXINFO_GRID_PAGE)
    MapMessage(WMU_PAGE_SHOW_BOX, &BOXINFO_DATA_PAGE::OnShowBox),
    MapMessage(WMU_PAGE_EMPTY, &BOXINFO_DATA_PAGE::OnEmpty),
#ifndef KV_VIEWER
    MapMessage(WMU_PAGE_APPLY, &BOXINFO_DATA_PAGE::OnApply),
    MapMessage(WMU_PAGE_PASTE, &BOXINFO_DATA_PAGE::OnPaste),
    MapMessage(WMU_PAGE_ERASE_CELLS, &BOXINFO_DATA_PAGE::OnErase),
    MapMessage(WMU_PAGE_END_EDIT, &BOXINFO_DATA_PAGE::OnEndEditAndStore),
    MapMessage(WMU_DATA_STORE_VALUES, &BOXINFO_DATA_PAGE::OnStoreValues),
    MapMessage(WMU_DATA_RESET_VALUE, &BOXINFO_DATA_PAGE::OnReset),
    MapMessage(WMU_DATA_RELOAD, &BOXINFO_DATA_PAGE::OnReload),
    MapMessage(WMU_DATA_FIX_DATE, &BOXINFO_DATA_PAGE::OnFixDate),
    MapCommand(BOXINFO_DATA_PAGE::IDC_INSERT, &BOXINFO_DATA_PAGE::OnInsertButton),
    MapCommand(BOXINFO_DATA_PAGE::IDC_CHANGE, &BOXINFO_DATA_PAGE::OnChangeButton),
    MapCommand(BOXINFO_DATA_PAGE::IDC_DELETE, &BOXINFO_DATA_PAGE::OnDeleteButton),
#endif
KV_END_MESSAGE_MAP()

BOOL BOXINFO_DATA_PAGE::OnInitDialog()
{
    BOXINFO_GRID_PAGE::OnInitDialog();
    // Enter then goes to IDC_DUMMY, for which this page maps no command, instead of to Insert,
    // Change or Delete.
    SetDefID(IDC_DUMMY);
    UpdateButtons();
    // FALSE tells the dialog manager not to set the keyboard focus itself.
    return FALSE;
}

// A view without a workbook counts as no view, so callers that get a non-null result dereference
// Book() without a further test.
MAIN_SS_VIEW *BOXINFO_DATA_PAGE::SheetView()
{
    VANTO_DOC *document = Document();
    auto *view = document ? dynamic_cast<MAIN_SS_VIEW *>(document->FindView(VIEW_KIND_SHEET)) : nullptr;
    return view && view->Book() ? view : nullptr;
}

// Having no worksheet view gives 0, the same as a sheet without fields; the empty text and the
// buttons treat both alike.
int BOXINFO_DATA_PAGE::FieldCount() const
{
    MAIN_SS_VIEW *view = SheetView();
    return view ? view->CountDataFields() : 0;
}

void BOXINFO_DATA_PAGE::LoadDefaultBook()
{
    LoadBook("data.vts", {{1314, 4500}, {1315, 3600}}, 1);
}

// The buttons at the right edge (Insert, Delete, Change from the top);
// column 2 takes the width column 1 leaves.
void BOXINFO_DATA_PAGE::Layout(int width, int height)
{
    UpdateEmptyText();
    const int ids[] = {IDC_INSERT, IDC_DELETE, IDC_CHANGE};
    // The Insert button's size serves for all three. With width 300 and a button of 75 by 23 they
    // stand at x = 218, with tops at 7, 37 and 67.
    RECT button{};
    if (Window *first = GetDlgItem(IDC_INSERT))
        first->GetClientRect(&button);
    for (int i = 0; i < 3; ++i)
        if (Window *each = GetDlgItem(ids[i]))
            each->MoveWindow(width - button.right - 7, i * (button.bottom + 7) + 7, button.right, button.bottom);
    // The 21 is three gaps of 7: left of the grid, between grid and buttons, and right of the
    // buttons. Width 300 and a 75 wide button leave 204.
    const int gridWidth = std::max(0, width - button.right - 21);
    if (grid)
        grid->MoveWindow(7, 7, gridWidth, std::max(0, height - 14));
    if (Window *text = GetDlgItem(IDC_EMPTY_TEXT))
        text->MoveWindow(7, 7, gridWidth, std::max(0, height - 14));
    // The values take the width the names leave; in a narrow window the
    // names give up half of it, so that the values stay in sight.
    if (CF1Book *book = Book(); book && grid) {
        // Column widths are in twips, 1440 to the inch, taken here at 96 pixels to the inch: 200
        // pixels give 3000.
        const int total = grid->CellsWidth(gridWidth) * 1440 / 96;
        // The values must keep at least a third. With 3000 in all and names at 2500, only 500
        // would be left, less than 1000, so the names shrink to 1500. This step can only narrow
        // column 1, since it applies just when that column has more than two thirds.
        if (total - book->ColWidth(1) < total / 3 && total > 0)
            book->SetColWidth(1, 1, total / 2);
        // The 15 twips held back are one pixel at 96 to the inch; in the example above column 2
        // gets 1485.
        const int twips = total - book->ColWidth(1) - 15;
        if (twips > 0)
            book->SetColWidth(2, 2, twips);
    }
}

void BOXINFO_DATA_PAGE::Empty()
{
    CF1Book *book = Book();
    if (!book)
        return;
    // Clears at least row 1, even when the book reports no used row.
    book->ClearRange(1, 1, std::max(1, book->LastUsedRow()), 2, 1);
    book->SetRowsInUse(1);
    book->MakeActive(1, 1);
    // With 0 rows shown StoreValues and ResetToInitialValues return at once, and every attempt to
    // start a cell edit is cancelled.
    rowsShown = 0;
}

// Names and values keep the number formats, alignment and fonts of their
// cells on the "Data" sheet (the names those of cell (2, 1)).
void BOXINFO_DATA_PAGE::LoadValues(LPARAM item)
{
    MAIN_SS_VIEW *view = SheetView();
    CF1Book *book = Book();
    if (!view || !book)
        return;
    // Expects Empty to have run before: on an early return the grid stays blank and rowsShown
    // stays 0.
    const BOX *box = PageBox(item);
    const int fields = view->CountDataFields();
    if (!HasBoxRow(box) || fields == 0)
        return;
    CF1Book &data = *view->Book();
    DATA_SHEET_SCOPE scope(*view);
    // Taken after the scope has selected the "Data" sheet and put back before the scope ends, so
    // it is that sheet's own selection that is kept.
    const std::string selection = data.SelectionText();
    for (int i = 1; i <= fields; ++i) {
        const int col = FIRST_FIELD_COL + i - 1;
        // The copy comes first because it brings the source cell's content along with its format;
        // SetText then replaces that content with the heading. Grid row 1 stands for column
        // FIRST_FIELD_COL, row 3 for FIRST_FIELD_COL + 2.
        book->CopyRangeFromBook(i, 1, i, 1, data, DATA_INITIAL_ROW, 1);
        book->SetText(i, 1, data.Text(DATA_HEADER_ROW, col));
        book->CopyRangeFromBook(i, 2, i, 2, data, box->sheetRow, col);
    }
    if (!selection.empty())
        data.SetSelectionText(selection);
    rowsShown = fields;
    book->SetRowsInUse(fields);
    if (GetProgramPreferences().dataDialogs.autoRowHeight)
        book->FitRowHeights(1, fields);
}

LRESULT BOXINFO_DATA_PAGE::OnShowBox(WPARAM, LPARAM lParam)
{
    // Clearing rowsShown and editStarted before the load keeps edits typed for the former box from
    // being stored in the new box's row.
    Empty();
    editStarted = false;
    FormatFromPreferences();
    LoadValues(lParam);
    // Reported after the load, so the window starts out unmodified for this box.
    ReportModified(0);
    UpdateEmptyText();
    UpdateButtons();
#ifdef KV_VIEWER
    if (CF1Book *book = Book())
        book->SetEditSwitch(false); // the viewer's values are read only
#endif
    if (grid)
        grid->Refresh();
    return 0;
}

LRESULT BOXINFO_DATA_PAGE::OnEmpty(WPARAM, LPARAM)
{
    Empty();
    UpdateEmptyText();
    UpdateButtons();
    return 0;
}

// Re-reads names and values from the sheet. The modified state is not reported here, unlike in
// OnShowBox, so the window's Apply button stays as it was.
LRESULT BOXINFO_DATA_PAGE::OnReload(WPARAM, LPARAM lParam)
{
    Empty();
    LoadValues(lParam);
    UpdateEmptyText();
    UpdateButtons();
    if (grid)
        grid->Refresh();
    return 0;
}

LRESULT BOXINFO_DATA_PAGE::OnApply(WPARAM, LPARAM)
{
    OnLeave(0, 0);
    StoreValues();
    return 0;
}

LRESULT BOXINFO_DATA_PAGE::OnEndEditAndStore(WPARAM, LPARAM)
{
    OnLeave(0, 0);
    StoreValues();
    return 0;
}

// Stores without calling OnLeave first, which OnApply and OnEndEditAndStore both do.
LRESULT BOXINFO_DATA_PAGE::OnStoreValues(WPARAM, LPARAM)
{
    StoreValues();
    return 0;
}

// Each value goes to the column whose heading is its field's name; a name
// that heads no column ends the storing. The whole store is one change of
// the worksheet.
bool BOXINFO_DATA_PAGE::StoreValues()
{
    MAIN_SS_VIEW *view = SheetView();
    CF1Book *book = Book();
    const BOX *box = PageBox(0);
    // Without an edit the sheet is not even marked as changed, so an Apply that concerns only
    // another page leaves the worksheet alone.
    if (!editStarted || !view || !book || !HasBoxRow(box) || rowsShown == 0)
        return false;
    view->MarkChanged();
    CF1Book &data = *view->Book();
    DATA_SHEET_SCOPE scope(*view);
    const std::string selection = data.SelectionText();
    for (int i = 1; i <= rowsShown; ++i) {
        const int col = view->FindDataField(book->Text(i, 1));
        // Columns before FIRST_FIELD_COL hold no field. Values of the rows above the unknown name
        // are already stored by then, and the method still returns true.
        if (col < FIRST_FIELD_COL)
            break;
        data.CopyRangeFromBook(box->sheetRow, col, box->sheetRow, col, *book, i, 2);
    }
    if (!selection.empty())
        data.SetSelectionText(selection);
    // A second call without a new edit returns false and writes nothing.
    editStarted = false;
    return true;
}

void BOXINFO_DATA_PAGE::ResetToInitialValues()
{
    MAIN_SS_VIEW *view = SheetView();
    CF1Book *book = Book();
    if (!view || !book || rowsShown == 0 || book->SelectionCount() == 0)
        return;
    // Only the first range of a selection is used, and its columns do not matter: column 2 is
    // reset in each row.
    const CellRange range = book->SelectionRange(0);
    CF1Book &data = *view->Book();
    DATA_SHEET_SCOPE scope(*view);
    // The rows are cut to those shown: a selection of rows 3 to 10 with 5 fields resets rows 3 to
    // 5. Row 1 takes its value from FIRST_FIELD_COL, as in LoadValues.
    for (int row = std::max(1, range.r1); row <= std::min(range.r2, rowsShown); ++row)
        book->CopyRangeFromBook(row, 2, row, 2, data, DATA_INITIAL_ROW, FIRST_FIELD_COL + row - 1);
    // Only the grid has changed so far; this flag lets the next StoreValues carry the values to
    // the sheet.
    editStarted = true;
    ReportModified(1);
    if (grid)
        grid->Refresh();
}

LRESULT BOXINFO_DATA_PAGE::OnReset(WPARAM, LPARAM)
{
    ResetToInitialValues();
    return 0;
}

LRESULT BOXINFO_DATA_PAGE::OnPaste(WPARAM, LPARAM)
{
    if (CF1Book *book = Book()) {
        book->EditPaste();
        // Pasting is not an in-cell edit, so the flag is raised here; without it StoreValues would
        // skip the pasted values.
        editStarted = true;
        ReportModified(1);
    }
    return 0;
}

LRESULT BOXINFO_DATA_PAGE::OnErase(WPARAM, LPARAM)
{
    if (CF1Book *book = Book()) {
        book->EditClear(3);
        editStarted = true;
        ReportModified(1);
    }
    return 0;
}

void BOXINFO_DATA_PAGE::UpdateEmptyText()
{
    ShowEmptyText(FieldCount() == 0, IDC_EMPTY_TEXT, IDS_NO_DATA_FIELDS);
}

// The viewer shows the values and changes no field.
void BOXINFO_DATA_PAGE::UpdateButtons()
{
#ifdef KV_VIEWER
    for (int id : {IDC_INSERT, IDC_CHANGE, IDC_DELETE})
        if (Window *button = GetDlgItem(id)) {
            button->EnableWindow(FALSE);
            button->ShowWindow(SW_HIDE);
        }
#else
    // Insert is left out of the loop because it must work with no fields yet, to make the first
    // one.
    const bool any = FieldCount() > 0;
    for (int id : {IDC_CHANGE, IDC_DELETE})
        if (Window *button = GetDlgItem(id))
            button->EnableWindow(any);
#endif
}

// The worksheet view runs the field dialogs; the page then shows the
// fields again. Insert first stores the values typed so far.
void BOXINFO_DATA_PAGE::RunFieldOperation(int mode)
{
    const int fields = FieldCount();
    // Modes are 1 insert, 2 change and 3 delete; the last two need an existing field.
    if (mode != 1 && fields == 0)
        return;
    // A negative answer gives up the operation before anything is stored or changed.
    if (ShowWarningOnce(WARNING_DATA_FIELDS, WARNING_MODE) < 0)
        return;
    // The reload below replaces the grid's contents, so typed values must be on the sheet by now.
    if (mode == 1)
        StoreValues();
    if (MAIN_SS_VIEW *view = SheetView()) {
        CF1Book *book = Book();
        // The field's index counts from 0: a selection starting at row 3 gives 2. Without fields
        // or a selection it is -1.
        const int index = fields > 0 && book && book->SelectionCount() ? book->SelectionRange(0).r1 - 1 : -1;
        // Sent rather than posted, so the view has finished when OnReload reads the sheet again.
        view->SendMessage(WMU_EDIT_DATA_FIELDS, WPARAM(mode), LPARAM(index));
    }
    OnReload(0, 0);
    if (mode == 1)
        FormatFromPreferences();
}

void BOXINFO_DATA_PAGE::ShowContextMenu()
{
    Menu menu;
    if (!menu.LoadMenu(IDR_MENU))
        return;
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The last two entries of the loaded menu are not offered on this page.
    for (int k = 0; k < 2 && popup->GetMenuItemCount() > 0; ++k)
        popup->DeleteMenu(UINT(popup->GetMenuItemCount() - 1), MF_BYPOSITION);
    CF1Book *book = Book();
    const CellRange s = book && book->SelectionCount() ? book->SelectionRange(0) : CellRange{};
    const bool shows = rowsShown > 0;
    // The selection must lie wholly in the value column; one that also takes in the names leaves
    // 33282 and 33284 grayed.
    const bool valueColumn = s.c1 == 2 && s.c2 == 2;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        bool enable = false;
        if (id == 33282 || id == 33284)
            enable = shows && valueColumn;
        else if (id == 33283)
            enable = shows;
        else if (id == 33307 || id == 33306)
            enable = true;
        // Separators have id 0 and are left as they are; an id not named above is grayed.
        if (id != 0)
            popup->EnableMenuItem(UINT(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
    POINT at{};
    GetCursorPos(&at);
    // The parent window gets the chosen command, and its OnPageCommand turns it into a message for
    // the current page.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, GetParent());
}

void BOXINFO_DATA_PAGE::OnBookEvent(BookControl &control, BookEvent &event)
{
    switch (event.id) {
    case BOOK_EVENT_DBL_CLICK:
        if (event.col >= 2)
            control.StartEdit(false, true, false);
        break;
    case BOOK_EVENT_RIGHT_CLICK:
        ShowContextMenu();
        break;
    case BOOK_EVENT_START_EDIT:
        // Names in column 1 and rows below the last field cannot be edited. A refused edit leaves
        // editStarted alone.
        event.cancel = control.Book().ActiveCol() == 1 || control.Book().ActiveRow() > rowsShown;
        if (!event.cancel)
            editStarted = true;
        break;
    case BOOK_EVENT_END_EDIT:
        if (GetProgramPreferences().dataDialogs.autoRowHeight)
            PostMessage(1144);
        // Posted, so that the correction runs after the book has returned from this event. The
        // parameter is 1 when the typed year needs no completing.
        if (!event.cancel)
            PostMessage(WMU_DATA_FIX_DATE, WPARAM(DATE_CORRECTION::YearComplete(event.text)));
        ReportModified(1);
        break;
    default:
        break;
    }
}

// The time of day a date carried is kept (the corrected text holds the
// date only); the evaluating cell is emptied again.
LRESULT BOXINFO_DATA_PAGE::OnFixDate(WPARAM yearComplete, LPARAM)
{
    BookControl *control = GetGrid();
    // A complete year is left as typed.
    if (!control || yearComplete == 1)
        return 0;
    CF1Book &book = control->Book();
    const int row = book.ActiveRow(), col = book.ActiveCol();
    const std::string text = DATE_CORRECTION::CorrectedText(book.FormatOf(row, col).numberFormat, book.FormattedText(row, col));
    // Empty text means there is nothing to correct, and the cell stays untouched.
    if (text.empty())
        return 0;
    book.SetFormula(DATE_CELL_ROW, DATE_CELL_COL, "DATEVALUE (\"" + text + "\")");
    const double date = book.Number(DATE_CELL_ROW, DATE_CELL_COL);
    book.ClearRange(DATE_CELL_ROW, DATE_CELL_COL, DATE_CELL_ROW, DATE_CELL_COL, WB_CLEAR_CONTENTS);
    // A result of 0 is taken as no date, and the cell keeps its value.
    if (date != 0) {
        const double old = book.Number(row, col);
        // The fraction of a date number is its time of day: with a corrected date of 45000 and an
        // old value of 8475.75 the cell gets 45000.75, still 18:00.
        book.SetActiveCellNumber(date + (old - std::floor(old)));
    }
    return 0;
}
