/*
 * Edits the field columns of the Data sheet and shows them as list rows, field f being row f and
 * column FIRST + f. Insert, Change and Delete pick their field with TargetField, write to the
 * sheet's book, and then bring the list, fieldCount and originalFields into step. They serve both
 * the buttons and OnRunOperation, which closes the dialog with the result. SetSheet must come
 * before the dialog opens, since the list is filled from its count.
 */
#include "data_fields_dlg.h"
#include "data_field_sheet.h"
#include "new_field_dlg.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(DATA_FIELDS_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(DATA_FIELDS_DLG, TOOL_DIALOG)
    MapMessage(DATA_FIELDS_DLG::WMU_RUN_OPERATION, &DATA_FIELDS_DLG::OnRunOperation),
    MapCommand(DATA_FIELDS_DLG::IDC_INSERT, &DATA_FIELDS_DLG::OnInsert),
    MapCommand(DATA_FIELDS_DLG::IDC_CHANGE, &DATA_FIELDS_DLG::OnChange),
    MapCommand(DATA_FIELDS_DLG::IDC_DELETE, &DATA_FIELDS_DLG::OnDelete),
    MapNotify(LVN_ITEMCHANGED, DATA_FIELDS_DLG::IDC_LIST, &DATA_FIELDS_DLG::OnItemChanged),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_HEADINGS[] = {1330, 1331, 1414, 1332};
constexpr UINT IDS_YES = 1415, IDS_NO = 1416;
constexpr UINT IDB_BUTTONS = 2035, DISABLED_OFFSET = 1000;
constexpr int BUTTONS[] = {DATA_FIELDS_DLG::IDC_INSERT, DATA_FIELDS_DLG::IDC_CHANGE, DATA_FIELDS_DLG::IDC_DELETE};
constexpr int FIRST = DataFieldSheet::FIRST_FIELD_COLUMN;

} // namespace

DATA_FIELDS_DLG::DATA_FIELDS_DLG(Window *parent) : TOOL_DIALOG(IDD, parent, 1) {}

void DATA_FIELDS_DLG::SetSheet(DataFieldSheet *view)
{
    sheet = view;
    fieldCount = sheet ? sheet->CountDataFields() : 0;
    originalCount = fieldCount;
    originalFields.resize(static_cast<size_t>(fieldCount));
    // At the start each field is its own original: three fields give {0, 1, 2}.
    for (int i = 0; i < fieldCount; ++i)
        originalFields[static_cast<size_t>(i)] = i;
}

BOOL DATA_FIELDS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    list.SubclassDlgItem(IDC_LIST, this);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    RECT bounds{};
    list.GetWindowRect(&bounds);
    // Four equal columns, less 4 pixels: a list 404 pixels wide gets columns of 100.
    const int width = (bounds.right - bounds.left - 4) / 4;
    for (int column = 0; column < 4; ++column)
        list.InsertColumn(column, LoadResourceString(IDS_HEADINGS[column]).c_str(), LVCFMT_LEFT, width);
    FillList();
    SelectRow(0);
    // Posted rather than called, so the operation starts from the message loop after this setup is
    // done; with OP_NONE the handler returns at once and the dialog stays open.
    PostMessage(WMU_RUN_OPERATION);
    UpdateButtons();
    GotoDlgCtrl(&list);
    // FALSE tells the dialog manager that the focus was set here.
    return FALSE;
}

void DATA_FIELDS_DLG::FillList()
{
    for (int f = 0; f < fieldCount; ++f)
        SetRowTexts(f, FIRST + f, true);
}

// Name, number format, "Yes"/"No" for the totals and the initial value as shown.
void DATA_FIELDS_DLG::SetRowTexts(int row, int column, bool insert)
{
    CF1Book &book = sheet->Book();
    const std::string name = book.Text(DataFieldSheet::NAME_ROW, column);
    if (insert)
        list.InsertItem(row, name.c_str());
    else
        list.SetItemText(row, 0, name.c_str());
    list.SetItemText(row, 1, book.FormatOf(DataFieldSheet::INITIAL_ROW, column).numberFormat.c_str());
    const bool shown = !book.FormatOf(DataFieldSheet::SWITCH_ROW, column).hidden;
    list.SetItemText(row, 2, LoadResourceString(shown ? IDS_YES : IDS_NO).c_str());
    list.SetItemText(row, 3, book.FormattedText(DataFieldSheet::INITIAL_ROW, column).c_str());
}

void DATA_FIELDS_DLG::SelectRow(int row)
{
    // Callers may pass row 0 of an empty list, or -1 after the only field is deleted; both end
    // here.
    if (row < 0 || row >= list.GetItemCount())
        return;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

// Change and Delete need a selected row; the pictures follow the state.
void DATA_FIELDS_DLG::UpdateButtons()
{
    const bool selected = list.GetSafeHwnd() && list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    for (size_t i = 0; i < std::size(BUTTONS); ++i) {
        Window *button = GetDlgItem(BUTTONS[i]);
        if (!button)
            continue;
        // Insert, at index 0, stays enabled, as it works without a selected row.
        if (i > 0)
            button->EnableWindow(selected);
        const UINT picture = IDB_BUTTONS + static_cast<UINT>(i) + (selected ? 0 : DISABLED_OFFSET);
        button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, picture);
    }
}

void DATA_FIELDS_DLG::OnItemChanged(NMHDR *, LRESULT *result)
{
    UpdateButtons();
    *result = 0;
}

int DATA_FIELDS_DLG::TargetField() const
{
    // An operation set at opening works on the given index, whatever row is selected. Otherwise no
    // selection, or no list window yet, gives -1, which Change and Delete refuse and Insert takes
    // as the front.
    if (operation != OP_NONE)
        return fieldIndex;
    return list.GetSafeHwnd() ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

LRESULT DATA_FIELDS_DLG::OnRunOperation(WPARAM, LPARAM)
{
    bool done = false;
    switch (operation) {
    case OP_INSERT: done = Insert(); break;
    case OP_CHANGE: done = Change(); break;
    case OP_DELETE: done = Delete(); break;
    default: return 0;
    }
    // A refusal, such as a full sheet or an index out of range, closes with IDCANCEL just as the
    // user's Cancel does.
    EndDialog(done ? IDOK : IDCANCEL);
    return 0;
}

void DATA_FIELDS_DLG::PutCell(NEW_FIELD_DLG &dialog, int row, int column)
{
    sheet->Book().CopyRangeFromBook(row, column, row, column, dialog.Cell(), 1, 1);
}

// The switch is the row-4 cell's hidden state: locked, and hidden when the
// field stays out of the totals.
void DATA_FIELDS_DLG::SetSwitch(int column, bool show)
{
    CF1Book &book = sheet->Book();
    // SetProtection works on the selection, so this moves it; InsertColumn and Change set the
    // selection again afterwards.
    book.Select(DataFieldSheet::SWITCH_ROW, column, DataFieldSheet::SWITCH_ROW, column);
    book.SetProtection(true, !show);
}

// The new column d: name, initial value, the value in every box row, and
// the totals switch; the sheet's selection stays.
void DATA_FIELDS_DLG::InsertColumn(NEW_FIELD_DLG &dialog, int d)
{
    CF1Book &book = sheet->Book();
    const std::string selection = book.SelectionText();
    book.InsertRange(-1, d, -1, d, WB_SHIFT_COLS);
    PutCell(dialog, DataFieldSheet::INITIAL_ROW, d);
    book.SetText(DataFieldSheet::NAME_ROW, d, dialog.name);
    const int last = book.LastUsedRow();
    // With no used row from 5 down there are no box values to fill.
    if (last >= DataFieldSheet::FIRST_BOX_ROW) {
        // Row 3 keeps the field's format for a threshold.
        PutCell(dialog, DataFieldSheet::CONDITION_ROW, d);
        book.ClearRange(DataFieldSheet::CONDITION_ROW, d, DataFieldSheet::CONDITION_ROW, d, WB_CLEAR_CONTENTS);
        for (int r = DataFieldSheet::FIRST_BOX_ROW; r <= last; ++r)
            PutCell(dialog, r, d);
    }
    SetSwitch(d, dialog.showInTotals != 0);
    if (!selection.empty())
        book.SetSelectionText(selection);
}

bool DATA_FIELDS_DLG::Insert()
{
    if (!sheet)
        return false;
    CF1Book &book = sheet->Book();
    // An insert shifts the later columns right, so a sheet used up to column 256 has no room for
    // one more.
    if (book.LastUsedCol() >= DataFieldSheet::LAST_COLUMN) {
        AppMessageBox(IDS_TOO_MANY, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    NEW_FIELD_DLG dialog(this);
    dialog.SetSheetView(sheet);
    if (dialog.DoModal() != IDOK)
        return false;
    sheet->SetModified();
    // Keeps the position between -1, before the first field, and the last field. With two fields,
    // index 1 gives column 6, index 9 is cut to 1, and -1 gives column 4.
    const int after = std::max(-1, std::min(TargetField(), fieldCount - 1));
    const int d = after + FIRST + 1;
    InsertColumn(dialog, d);
    // The new field has no original: inserting after field 0 turns {0, 1, 2} into {0, -1, 1, 2}.
    // This comes before Recount, whose resize could only add the -1 at the end.
    originalFields.insert(originalFields.begin() + (after + 1), -1);
    Recount();
    insertedAfter = after;
    SetRowTexts(after + 1, d, true);
    SelectRow(after + 1);
    sheet->UpdateDataColumns();
    UpdateButtons();
    GotoDlgCtrl(&list);
    return true;
}

// The tracking of the original fields never reads past the fields the
// sheet counts, whatever it counts.
void DATA_FIELDS_DLG::Recount()
{
    fieldCount = sheet->CountDataFields();
    originalFields.resize(static_cast<size_t>(fieldCount), -1);
}

bool DATA_FIELDS_DLG::Change()
{
    const int field = TargetField();
    if (!sheet || field < 0 || field >= fieldCount)
        return false;
    const int c = field + FIRST;
    NEW_FIELD_DLG dialog(this);
    dialog.SetSheetView(sheet);
    dialog.SetChangeMode(c);
    if (dialog.DoModal() != IDOK)
        return false;
    sheet->SetModified();
    CF1Book &book = sheet->Book();
    PutCell(dialog, DataFieldSheet::INITIAL_ROW, c);
    book.SetText(DataFieldSheet::NAME_ROW, c, dialog.name);
    // Every value of the field shares the initial value's number format.
    const int last = std::max(book.LastUsedRow(), static_cast<int>(DataFieldSheet::INITIAL_ROW));
    // Covers row 2 to the last used row, say 9, or row 2 alone when nothing lies below it; only
    // the number format of these cells is set.
    book.Select(DataFieldSheet::INITIAL_ROW, c, last, c);
    book.SetNumberFormat(dialog.numberFormat);
    SetSwitch(c, dialog.showInTotals != 0);
    SetRowTexts(field, c, false);
    // SetSwitch left row 4 selected, so the selection goes to the field's name.
    book.Select(DataFieldSheet::NAME_ROW, c, DataFieldSheet::NAME_ROW, c);
    Recount();
    GotoDlgCtrl(&list);
    return true;
}

bool DATA_FIELDS_DLG::Delete()
{
    const int field = TargetField();
    if (!sheet || field < 0 || field >= fieldCount)
        return false;
    CF1Book &book = sheet->Book();
    const int c = field + FIRST;
    std::string question = LoadResourceString(IDS_DELETE_QUESTION);
    const size_t at = question.find("%s");
    if (at != std::string::npos)
        question.replace(at, 2, book.Text(DataFieldSheet::NAME_ROW, c));
    if (AppMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    sheet->SetModified();
    list.DeleteItem(field);
    // The next field moves up into the gap; after the last of three, row 1 is selected, and after
    // the only one nothing is.
    SelectRow(field < list.GetItemCount() ? field : field - 1);
    book.DeleteRange(-1, c, -1, c, WB_SHIFT_COLS);
    // Dropping the entry takes the field's old index out: {0, 1, 2} becomes {0, 2} when field 1
    // goes, which shows that 1 has no place any more.
    originalFields.erase(originalFields.begin() + field);
    Recount();
    deletedField = field;
    book.Select(DataFieldSheet::INITIAL_ROW, c - 1, DataFieldSheet::INITIAL_ROW, c - 1);
    sheet->UpdateDataColumns();
    UpdateButtons();
    GotoDlgCtrl(&list);
    return true;
}
