/*
 * Lets the user name one data field and set its initial value, for a new field or for an existing
 * column of the sheet. The sheet and, for an existing field, SetChangeMode must be set before the
 * window opens, because OnInitDialog reads both. PrepareGrid turns the grid into a single cell
 * filled from the sheet. OnOK ends a running cell edit, takes the controls into the members,
 * copies the cell out and lets CheckName decide whether the dialog may close; the sheet itself is
 * not written here.
 */
#include "new_field_dlg.h"
#include "data_field_sheet.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(NEW_FIELD_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(NEW_FIELD_DLG, TOOL_DIALOG)
    MapCommand(NEW_FIELD_DLG::IDC_FORMAT, &NEW_FIELD_DLG::OnFormat),
KV_END_MESSAGE_MAP()

namespace {

constexpr int TWIPS_PER_INCH = 1440, PIXELS_PER_INCH = 96;

// Spaces and tabs alone count as blank, and so does an empty string, since all_of is true for an
// empty range.
bool Blank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

NEW_FIELD_DLG::NEW_FIELD_DLG(Window *parent) : TOOL_DIALOG(IDD, parent, 1)
{
    name = LoadResourceString(IDS_NEW_NAME);
}

void NEW_FIELD_DLG::SetChangeMode(int fieldColumn)
{
    changeMode = 1;
    column = fieldColumn;
    insertFlag = 0;
}

BookControl *NEW_FIELD_DLG::Grid() const
{
    return dynamic_cast<BookControl *>(GetDlgItem(IDC_GRID));
}

BOOL NEW_FIELD_DLG::OnInitDialog()
{
    // The members are filled before the base call because nothing after it in this method moves
    // them into the controls. A hidden format on the switch cell marks a field left out of the
    // totals.
    if (changeMode && sheet) {
        CF1Book &book = sheet->Book();
        name = book.Text(DataFieldSheet::NAME_ROW, column);
        showInTotals = book.FormatOf(DataFieldSheet::SWITCH_ROW, column).hidden ? 0 : 1;
    }
    TOOL_DIALOG::OnInitDialog();
    SetWindowText(LoadResourceString(changeMode ? IDS_CHANGE_CAPTION : IDS_INSERT_CAPTION).c_str());
    PrepareGrid();
    if (Window *edit = GetDlgItem(IDC_NAME)) {
        edit->SendMessage(EM_SETSEL, 0, -1);
        GotoDlgCtrl(edit);
    }
    return FALSE;
}

// The grid shows one cell that fills it: for a new field a copy of the empty
// cell right of the last field (the sheet's default format there), for a
// change the field's initial-value cell with its number format.
void NEW_FIELD_DLG::PrepareGrid()
{
    BookControl *grid = Grid();
    if (!grid)
        return;
    grid->SetEventSink(this);
    grid->ShowFrame(false, false, false);
    CF1Book &book = grid->Book();
    if (sheet) {
        CF1Book &data = sheet->Book();
        const int source = changeMode ? column : sheet->CountDataFields() + DataFieldSheet::FIRST_FIELD_COLUMN;
        book.CopyRangeFromBook(1, 1, 1, 1, data, DataFieldSheet::INITIAL_ROW, source);
        // Only the contents go, so a new field keeps the format that came with the copy.
        if (!changeMode)
            book.ClearRange(1, 1, 1, 1, WB_CLEAR_CONTENTS);
    }
    book.SetRowsInUse(1);
    book.SetColsInUse(1);
    RECT client{};
    grid->GetClientRect(&client);
    // At 1440 twips and 96 pixels to the inch a pixel is 15 twips, so a client area 200 pixels
    // wide gives a column of 3000; an empty area still gives 1.
    book.SetColWidth(1, 1, std::max(1, static_cast<int>((client.right - client.left) * TWIPS_PER_INCH / PIXELS_PER_INCH)));
    book.SetRowHeight(1, 1, std::max(1, static_cast<int>((client.bottom - client.top) * TWIPS_PER_INCH / PIXELS_PER_INCH)));
    book.MakeActive(1, 1);
    grid->Refresh();
}

void NEW_FIELD_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeText(dx, IDC_NAME, name);
    ExchangeCheck(dx, IDC_SHOW, showInTotals);
}

void NEW_FIELD_DLG::OnFormat()
{
    BookControl *grid = Grid();
    if (!grid)
        return;
    if (grid->Editing())
        grid->EndEdit();
    grid->FormatCellsDlg(0);
    grid->SetFocus();
}

// Enter in the value cell presses OK, as it would in an edit box.
void NEW_FIELD_DLG::OnBookEvent(BookControl &control, BookEvent &event)
{
    if (event.id == BOOK_EVENT_DBL_CLICK)
        control.StartEdit(false, true, false);
    if (event.id == BOOK_EVENT_KEY_DOWN && event.key == VK_RETURN) {
        event.cancel = true;
        // Posted, not sent, so OnOK runs after this handler has returned to the grid.
        PostMessage(WM_COMMAND, IDOK);
    }
}

// Another field's name is refused; a field's own name in change mode is not.
UINT NEW_FIELD_DLG::CheckName()
{
    if (Blank(name))
        return IDS_NO_NAME;
    if (name.size() > MAX_NAME)
        return IDS_TOO_LONG;
    if (!sheet)
        return 0;
    // With column 5 in change mode, a match at 5 passes and a match at 7 is refused; 0 means no
    // match.
    const int found = FindFieldColumn(sheet->Book(), name);
    return found != 0 && !(changeMode && found == column) ? IDS_EXISTS : 0;
}

void NEW_FIELD_DLG::OnOK()
{
    BookControl *grid = Grid();
    // An edit that the grid will not end keeps the dialog open, with the members untouched.
    if (grid && grid->Editing() && !grid->EndEdit())
        return;
    if (!UpdateData(TRUE))
        return;
    if (grid) {
        CF1Book &book = grid->Book();
        cell.CopyRangeFromBook(1, 1, 1, 1, book, 1, 1);
        numberFormat = book.FormatOf(1, 1).numberFormat;
        valueText = book.Text(1, 1);
    }
    if (const UINT refusal = CheckName()) {
        AppMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        if (Window *edit = GetDlgItem(IDC_NAME))
            GotoDlgCtrl(edit);
        return;
    }
    EndDialog(IDOK);
}
