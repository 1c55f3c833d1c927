// The "Data" sheet's controller: enabling, menus, editable cells, and the
// box rows in analysis mode.
#include "data_sheet_ctrl.h"
#include "main_ss_view.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/item_text_parser.h"
#include "model/outline_item.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/cmd_ui.h"
#include "settings/preferences.h"
#include <algorithm>

namespace {

// The row part of a selection text: what follows its last "$".
std::string RowPart(const std::string &selection)
{
    // "$C$3" gives "3" and "$C$3:$D$8" gives "8"; a text without "$" is returned whole.
    const size_t dollar = selection.rfind('$');
    return dollar == std::string::npos ? selection : selection.substr(dollar + 1);
}

constexpr int TOTALS_MARK_BIT = 12; // box state bit: changed for the totals

} // namespace

// True when the selection starts right of column C and below row 1; only its first cell is tested.
// False without a selection.
bool DATA_SHEET_CTRL::InFieldCells() const
{
    CellRange range;
    return FirstRange(range) && range.c1 > 3 && range.r1 > 1;
}

void DATA_SHEET_CTRL::UpdateClipboardCommand(CmdUI *cmdUI)
{
    CellRange range;
    const bool selected = FirstRange(range);
    switch (cmdUI->id) {
    case ID_SHEET_COPY:
        cmdUI->Enable(TRUE);
        break;
    case ID_SHEET_PASTE:
        // Text may be pasted only into field cells; for other clipboard content CanPaste() alone
        // decides.
        cmdUI->Enable(book && book->CanPaste() && (!ClipboardHasText() || InFieldCells()));
        break;
    case ID_SHEET_CUT:
    case ID_SHEET_DELETE_CELLS:
        // Without a selected range these stay enabled.
        cmdUI->Enable(!selected || InFieldCells());
        break;
    default:
        break;
    }
}

void DATA_SHEET_CTRL::UpdateClearCommand(CmdUI *cmdUI)
{
    cmdUI->Enable(InFieldCells());
}

// From column D on, a selection of row 1 alone gets the header menu and one from row 1 to the last
// row, a whole column, the field menu; the rest gets the cell menu. In columns A to C only the
// single cell C3 has the cell menu. 0 means no menu.
int DATA_SHEET_CTRL::GetMenuId()
{
    CellRange range;
    if (!FirstRange(range))
        return 0;
    if (range.c1 > 3) {
        if (range.r1 > 1)
            return MENU_DATA_CELLS;
        if (range.r2 == 1)
            return MENU_DATA_HEADERS;
        return range.r2 == WB_MAX_ROW ? MENU_DATA_FIELDS : MENU_DATA_CELLS;
    }
    return book->SelectionText() == "$C$3" ? MENU_DATA_CELLS : MENU_DATA_HEADERS;
}

// Columns A and B and the header and shown rows are locked. Column C is open only in the condition
// row, later columns in the remaining rows.
bool DATA_SHEET_CTRL::CanEditCell(int row, int col)
{
    if (row == DATA_HEADER_ROW || row == DATA_SHOWN_ROW || col <= 2)
        return false;
    return col > 3 || row == DATA_CONDITION_ROW;
}

// Follows the user's selection in analysis mode: moving to another row makes that row's box
// current. Nothing happens while view->notify is 0, which ShowRow() uses for its own selecting.
void DATA_SHEET_CTRL::SelectionChanged()
{
    if (!doc || !doc->analysisMode || !view->notify)
        return;
    CellRange range;
    if (!FirstRange(range))
        return;
    firstRow = range.r1;
    firstCol = range.c1;
    // A selection over several rows leaves the edit switch as it was.
    if (range.r1 == range.r2)
        book->SetEditSwitch(range.c1 > 3 && range.r1 != 1);
    const std::string selection = book->SelectionText();
    // A move within the row changes only the column part, so the box is not made current again.
    if (RowPart(selection) != RowPart(lastSelection)) {
        const std::vector<OUTLINE_ITEM *> lines = view->OutlineLines();
        if (BOX *box = MAIN_SS_VIEW::BoxOfLine(lines, view->ColumnAValue(range.r1)))
            doc->MakeCurrent(0, box);
    }
    lastSelection = selection;
}

void DATA_SHEET_CTRL::ShowRow(int row)
{
    if (!book || row < 1 || row > WB_MAX_ROW)
        return;
    // A selection already in the row stays where it is: the user's click
    // in a field cell, or the cell Enter moved to, keeps its column.
    CellRange range;
    if (!FirstRange(range) || range.r1 != row) {
        // The old value is put back, not a fixed 1, so a caller that had already turned
        // notification off keeps it off.
        const int notify = view->notify;
        view->notify = 0;
        book->Select(row, 1, row, 1);
        view->notify = notify;
    }
    // Recorded here so that a later move within this row does not count as a new row in
    // SelectionChanged().
    lastSelection = book->SelectionText();
}

void DATA_SHEET_CTRL::SetupHeaders()
{
    SetupCommon(true);
    book->SetText(1, 1, "Line #");
    book->SetText(1, 2, "Box ID");
    book->SetText(1, 3, "Box Text");
    book->SetText(2, 3, "Initial Field Values");
}

// Replaces the outline-line indexes in column A with box ids; RowsForAnalysis() writes the indexes
// back. A row whose index finds no box keeps its value.
void DATA_SHEET_CTRL::ToBoxReferences()
{
    const std::vector<OUTLINE_ITEM *> lines = view->OutlineLines();
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        if (BOX *box = MAIN_SS_VIEW::BoxOfLine(lines, view->ColumnAValue(row)))
            book->SetNumber(row, 1, box->boxId);
}

void DATA_SHEET_CTRL::ClearBoxTexts()
{
    const int last = book->LastUsedRow();
    // With no box rows the range would run backwards from FIRST_BOX_ROW to last.
    if (last >= FIRST_BOX_ROW)
        book->ClearRange(FIRST_BOX_ROW, 3, last, 3, WB_CLEAR_CONTENTS);
}

// The box's display text; a branch step's "(Yes) " taken off leaves no
// blank in front.
std::string DATA_SHEET_CTRL::RowText(const BOX &box)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(box.GetText() ? box.GetText() : "");
    return parser.GetShownText();
}

// Column A takes the outline-line index of each box's line and B the box
// id; the rows follow the outline's order; rows of lines under collapsed
// heads are hidden, the others show the box's display text.
void DATA_SHEET_CTRL::RowsForAnalysis()
{
    const std::vector<OUTLINE_ITEM *> lines = view->OutlineLines();
    // sheetRow still names the rows from before the sort. Each box's row is shown again and gets
    // its new line index as sort key; boxes without a row are passed over.
    for (size_t i = 0; i < lines.size(); ++i) {
        BOX *box = lines[i]->GetBox();
        if (!box || box->sheetRow < FIRST_BOX_ROW)
            continue;
        book->SetRowHidden(box->sheetRow, false);
        book->SetNumber(box->sheetRow, 1, double(i));
        book->SetNumber(box->sheetRow, 2, box->boxId);
    }
    const int last = book->LastUsedRow();
    if (last < FIRST_BOX_ROW) {
        view->SetRowsInUse();
        return;
    }
    // Sorts the whole width, columns A to C and the fields, so the field values travel with their
    // box. The sheetRow values are stale afterwards, and RowsToBoxes() must renew them before the
    // loop below writes texts and hides rows.
    book->Sort(FIRST_BOX_ROW, 1, last, view->DataFieldCount() + 3, true, 1, 0, 0);
    RowsToBoxes();
    for (OUTLINE_ITEM *line : lines) {
        BOX *box = line->GetBox();
        if (!box || box->sheetRow < FIRST_BOX_ROW)
            continue;
        if (line->visible) {
            book->SetText(box->sheetRow, 3, RowText(*box));
        } else {
            book->SetRowHidden(box->sheetRow, true);
        }
    }
}

// Reads each row's box back from column A, which must hold outline-line indexes at this point, not
// the box ids of ToBoxReferences().
void DATA_SHEET_CTRL::RowsToBoxes()
{
    const std::vector<OUTLINE_ITEM *> lines = view->OutlineLines();
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        if (BOX *box = MAIN_SS_VIEW::BoxOfLine(lines, view->ColumnAValue(row)))
            box->sheetRow = row;
}

void DATA_SHEET_CTRL::ApplyPreferences()
{
    const ANALYSIS_SETTINGS &prefs = GetProgramPreferences().analysis;
    book->SetColHidden(2, !prefs.showBoxIds);
    book->SetColHidden(1, !prefs.showLineNumbers);
    book->SetRowHidden(DATA_INITIAL_ROW, !prefs.showInitialFieldValues);
}

// Entry 0 belongs to column C and entry k to column k + 3, so there is one more than there are
// fields.
std::vector<std::string> DATA_SHEET_CTRL::RowTwoFormats()
{
    std::vector<std::string> formats;
    const int lastCol = view->DataFieldCount() + 3;
    for (int col = 3; col <= lastCol; ++col)
        formats.push_back(book->FormatOf(DATA_INITIAL_ROW, col).numberFormat);
    return formats;
}

void DATA_SHEET_CTRL::MarkSelectedBoxes()
{
    CellRange range;
    if (!model || model->paths.IsEmpty() || !FirstRange(range))
        return;
    const std::vector<OUTLINE_ITEM *> lines = view->OutlineLines();
    // A selected whole column reaches down to the sheet's last row; the loop stops at the last
    // used one.
    const int last = std::min(range.r2, book->LastUsedRow());
    for (int row = range.r1; row <= last; ++row)
        if (BOX *box = MAIN_SS_VIEW::BoxOfLine(lines, view->ColumnAValue(row)))
            ITEM_ATTRIBUTES::SetBit(box->attributes.stateWord, TOTALS_MARK_BIT, true);
}
