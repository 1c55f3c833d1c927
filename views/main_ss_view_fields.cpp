// The worksheet view's data fields (the headers of row 1 of the "Data"
// sheet from column D on) and the undo bracket of workbook changes.
#include "main_ss_view.h"
#include "data_sheet_ctrl.h"
#include "sheet_controller.h"
#include "worksheet_command_ids.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Makes a sheet current for the length of an operation, with the sheet
// events off.
class SheetScope {
public:
    // The members are initialized in declaration order, so the current sheet and the notify flag
    // are both saved before the body changes either.
    SheetScope(MAIN_SS_VIEW &owner, int sheet) : view(owner), previous(owner.GetCurrentSheet()), notify(owner.notify)
    {
        // Events go off before the sheet changes: with notify at 0, OnControlSelectionChange
        // returns before it records a sheet or posts a message.
        view.notify = 0;
        view.SelectSheet(sheet);
    }
    ~SheetScope()
    {
        // The old sheet comes back while events are still off. A nested scope finds notify at 0
        // and puts 0 back, so events stay off until the outermost scope ends.
        view.SelectSheet(previous);
        view.notify = notify;
    }
    SheetScope(const SheetScope &) = delete;
    SheetScope &operator=(const SheetScope &) = delete;

private:
    MAIN_SS_VIEW &view;
    int previous;
    int notify;
};

} // namespace

// The fields are the headers from column D up to the first empty one.
int MAIN_SS_VIEW::CountDataFields()
{
    CF1Book *book = Book();
    if (!book)
        return fieldCount = 0;
    SheetScope scope(*this, 1);
    // With D1 and E1 filled, F1 empty and G1 filled, col stops at 6 and the count is 2; the header
    // in G1 is not reached.
    int col = FIRST_FIELD_COL;
    while (col <= LAST_FIELD_COL && !book->Text(DATA_HEADER_ROW, col).empty())
        ++col;
    fieldCount = col - FIRST_FIELD_COL;
    // Each field starts as shown; the hidden format of its DATA_SHOWN_ROW cell, not the cell's
    // text, then clears the flag.
    fieldShown.assign(size_t(fieldCount), 1);
    for (int i = 0; i < fieldCount; ++i)
        fieldShown[size_t(i)] = book->FormatOf(DATA_SHOWN_ROW, FIRST_FIELD_COL + i).hidden ? 0 : 1;
    return fieldCount;
}

bool MAIN_SS_VIEW::FieldShownInAnalysis(int index) const
{
    return index >= 0 && index < fieldCount && size_t(index) < fieldShown.size() && fieldShown[size_t(index)];
}

bool MAIN_SS_VIEW::GetDataFieldName(int index, std::string &name)
{
    CF1Book *book = Book();
    if (!book || index < 0 || index >= fieldCount)
        return false;
    name = book->TextOnSheet(1, DATA_HEADER_ROW, FIRST_FIELD_COL + index);
    return true;
}

// Gives a column, not a field index, and 0 for no match. Text reads the current sheet, so the Data
// sheet must be current on entry; case counts in the comparison.
int MAIN_SS_VIEW::FindDataField(const std::string &name)
{
    CF1Book *book = Book();
    if (!book)
        return 0;
    const int lastCol = std::min(std::max(book->ColsInUse(), book->LastUsedCol()), LAST_FIELD_COL);
    for (int col = FIRST_FIELD_COL; col <= lastCol; ++col) {
        const std::string header = book->Text(DATA_HEADER_ROW, col);
        if (header.empty())
            break;
        if (header == name)
            return col;
    }
    return 0;
}

void MAIN_SS_VIEW::UpdateDataColumns()
{
    CF1Book *book = Book();
    if (!book)
        return;
    {
        SheetScope scope(*this, 1);
        CountDataFields();
        // Three columns stand before the fields, so two fields give 5 columns in use, A to E, on
        // sheet 1 and on sheet 2.
        book->SetColsInUse(fieldCount + 3);
        SelectSheet(2);
        book->SetColsInUse(fieldCount + 3);
        SelectSheet(1);
        RebuildPathAndAnalysis();
    }
    if (BookControl *control = GetControl())
        control->Refresh();
}

bool MAIN_SS_VIEW::GetBoxFieldText(const BOX &box, int index, std::string &text)
{
    CF1Book *book = Book();
    if (!book || box.sheetRow < FIRST_BOX_ROW || box.sheetRow > WB_MAX_ROW || index < 0 || index >= fieldCount)
        return false;
    SheetScope scope(*this, 1);
    text = book->FormattedText(box.sheetRow, FIRST_FIELD_COL + index);
    return true;
}

// A text that reads as a non-zero integer is written as a number.
void MAIN_SS_VIEW::FillFieldColumn(int col, const std::string &value)
{
    CF1Book *book = Book();
    if (!book || col < FIRST_FIELD_COL || col > LAST_FIELD_COL)
        return;
    SheetScope scope(*this, 1);
    const int last = book->LastUsedRow();
    if (last < FIRST_BOX_ROW)
        return;
    // "12" and "007" become the numbers 12 and 7; "2.5" leaves ".5" unread and stays a text, as
    // does "0".
    char *end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    const bool integer = !value.empty() && end && *end == '\0' && number != 0;
    for (int row = FIRST_BOX_ROW; row <= last; ++row) {
        if (integer)
            book->SetNumber(row, col, double(number));
        else
            book->SetText(row, col, value);
    }
}

// The row-2 cell is copied within the workbook, not through the user's
// clipboard.
void MAIN_SS_VIEW::ApplyInitialValue(int col)
{
    CF1Book *book = Book();
    if (!book || col < FIRST_FIELD_COL || col > LAST_FIELD_COL)
        return;
    SheetScope scope(*this, 1);
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        book->CopyRangeFromSheet(1, row, col, row, col, 1, DATA_INITIAL_ROW, col);
}

void MAIN_SS_VIEW::DeleteAllDataFields()
{
    CF1Book *book = Book();
    if (!book)
        return;
    {
        SheetScope scope(*this, 1);
        // A fresh count sets the range to delete, since the headers may have changed since the
        // last one; -1 for the rows takes whole columns.
        CountDataFields();
        if (fieldCount > 0)
            book->DeleteRange(-1, FIRST_FIELD_COL, -1, FIRST_FIELD_COL + fieldCount - 1, WB_SHIFT_COLS);
    }
    UpdateDataColumns();
}

// Opens one undo level. Call it before the change, since the state saved here is what UndoChange
// restores. undoDepth and undoActions grow together, and the new action stays empty until
// AlsoOnUndo sets it.
void MAIN_SS_VIEW::MarkChanged()
{
    CF1Book *book = Book();
    if (!book)
        return;
    if (VANTO_DOC *doc = GetDoc())
        doc->SetModified();
    book->SaveUndoState();
    ++undoDepth;
    undoActions.emplace_back();
}

// The action belongs to the newest level. A second call on the same level replaces the first
// action, and without an open level the action is dropped.
void MAIN_SS_VIEW::AlsoOnUndo(std::function<void()> action)
{
    if (!undoActions.empty())
        undoActions.back() = std::move(action);
}

void MAIN_SS_VIEW::UndoChange()
{
    CF1Book *book = Book();
    if (!book || undoDepth <= 0)
        return;
    book->RestoreUndoState();
    --undoDepth;
    if (!undoActions.empty()) {
        // The action is taken off the list before it runs, so it may itself open or close a level
        // without disturbing this one.
        const std::function<void()> action = std::move(undoActions.back());
        undoActions.pop_back();
        if (action)
            action();
    }
    // The restored workbook may have another sheet current, so this is read back before the fields
    // are counted and the controller is told.
    currentSheet = book->CurrentSheet();
    CountDataFields();
    CurrentController().SelectionChanged();
    if (BookControl *control = GetControl())
        control->Refresh();
    if (App *app = GetApp(); app && app->GetMainWnd())
        app->GetMainWnd()->PostMessage(WMU_SELECTION_CHANGED, 0);
}

void MAIN_SS_VIEW::AcceptChange()
{
    CF1Book *book = Book();
    if (!book || undoDepth <= 0)
        return;
    book->DropUndoState();
    --undoDepth;
    if (!undoActions.empty())
        undoActions.pop_back();
}

void MAIN_SS_VIEW::AcceptAllChanges()
{
    while (undoDepth > 0)
        AcceptChange();
}

bool MAIN_SS_VIEW::CanUndoChange() const
{
    const BookControl *control = GetControl();
    return control && !control->Editing() && !editing && undoDepth > 0;
}

namespace {

// Shared by all views. While it is null OnEditDataFields answers 0, which OnDataFieldCommand takes
// as a refusal.
MAIN_SS_VIEW::DataFieldEditor dataFieldEditor = nullptr;

} // namespace

void MAIN_SS_VIEW::SetDataFieldEditor(DataFieldEditor editor)
{
    dataFieldEditor = editor;
}

LRESULT MAIN_SS_VIEW::OnEditDataFields(WPARAM mode, LPARAM index)
{
    return dataFieldEditor ? dataFieldEditor(*this, mode, index) : 0;
}

// The field is the one of the selection's first column (index -1 left of
// the fields); Delete asks once per selected column with the same index, so
// that adjacent fields go one after the other.
void MAIN_SS_VIEW::OnDataFieldCommand(UINT id)
{
    CF1Book *book = Book();
    if (!book)
        return;
    if (id == ID_WS_DATA_FIELDS) {
        SendMessage(WMU_EDIT_DATA_FIELDS, 0, 0);
        return;
    }
    int col = 3, count = 1;
    if (book->SelectionCount() > 0) {
        // Only the first selected range counts. For columns E to G, col is 5 and count is 3, so
        // Delete asks up to three times about index 1.
        const CellRange range = book->SelectionRange(0);
        col = std::max(range.c1, 3);
        count = range.Cols();
    }
    if (col < FIRST_FIELD_COL)
        col = 3;
    const WPARAM mode = id == ID_WS_INSERT_FIELD ? 1 : id == ID_WS_FIELD_PROPERTIES ? 2 : 3;
    const int times = mode == 3 ? count : 1;
    for (int i = 0; i < times; ++i)
        if (!SendMessage(WMU_EDIT_DATA_FIELDS, mode, col - FIRST_FIELD_COL))
            break; // refused: the same field is not asked about again
    // Inserting and deleting change the number of columns. The update also follows a refusal,
    // since fields may have gone before it.
    if (mode != 2)
        UpdateDataColumns();
}

void MAIN_SS_VIEW::OnUpdateDataFieldCommand(CmdUI *cmdUI)
{
    cmdUI->Enable(currentSheet == 1 && Book() && DataController().GetMenuId() == MENU_DATA_FIELDS);
}
