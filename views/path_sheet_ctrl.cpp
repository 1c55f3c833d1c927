// The "Path" sheet's controller: counters, formulas and totals.
#include "path_sheet_ctrl.h"
#include "main_ss_view.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/canvas_link.h"
#include "model/path_record.h"
#include "model/path_trace.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/cmd_ui.h"
#include <algorithm>

namespace {

constexpr int MAX_COUNTER_ROW = 32000; // rows of a saved path's boxes beyond it are not counted

// Restores the current selection when the operation ends.
class SelectionKeeper {
public:
    explicit SelectionKeeper(CF1Book &owner) : book(owner), text(owner.SelectionText()) {}
    ~SelectionKeeper()
    {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program; a selection that cannot be set again is dropped.
        try {
            if (text.empty())
                book.SelectNone();
            else
                book.SetSelectionText(text);
        } catch (const std::exception &) {
        }
    }
    SelectionKeeper(const SelectionKeeper &) = delete;
    SelectionKeeper &operator=(const SelectionKeeper &) = delete;

private:
    CF1Book &book;
    std::string text;
};

} // namespace

void PATH_SHEET_CTRL::UpdateClipboardCommand(CmdUI *cmdUI)
{
    CellRange range;
    const bool selected = FirstRange(range);
    switch (cmdUI->id) {
    case ID_SHEET_COPY:
        cmdUI->Enable(TRUE);
        break;
    case ID_SHEET_PASTE:
        cmdUI->Enable(book && book->CanPaste() && !ClipboardHasText());
        break;
    case ID_SHEET_CUT:
    case ID_SHEET_DELETE_CELLS:
        cmdUI->Enable(!selected);
        break;
    default:
        break;
    }
}

void PATH_SHEET_CTRL::UpdateClearCommand(CmdUI *cmdUI)
{
    cmdUI->Enable(FALSE);
}

void PATH_SHEET_CTRL::SelectionChanged()
{
    if (!doc || !doc->analysisMode || !doc->IsWalking())
        return;
    // The flag defers a recount to the next selection change during a walk; RedrawFromWalk clears
    // it, so one request gives one recount.
    if (view->redrawFromWalk) {
        RedrawFromWalk();
        if (model->canvas)
            model->canvas->InvalidateRect(nullptr, TRUE);
    }
    const int last = LastRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        if (book->Number(row, 1) != 0)
            book->SetRowHidden(row, false);
}

void PATH_SHEET_CTRL::ShowRow(int row)
{
    if (doc && doc->IsWalking() && row >= 1 && row <= WB_MAX_ROW && !book->RowHidden(row))
        book->Select(row, 1, row, 1);
}

void PATH_SHEET_CTRL::SetupHeaders()
{
    SetupCommon(true);
    book->SetText(1, 1, "Counter");
    book->SetText(1, 3, "Box Text");
    book->SetText(2, 3, "TOTALS:");
    book->SetColHidden(2, true);
}

// The box rows of the Path sheet follow those of the Data sheet.
int PATH_SHEET_CTRL::LastRow() const
{
    // Without box rows this gives the row before the first (4 when they start at row 5), so loops
    // from FIRST_BOX_ROW do nothing.
    return std::max(book->LastUsedRow(), FIRST_BOX_ROW - 1);
}

// Counter and visibility go together: a row at 0 is hidden, and AddToCounter and SetCounter keep
// to this. ShowPath and RedrawFromWalk call this first because they add to whatever the counters
// hold.
void PATH_SHEET_CTRL::ClearCounters()
{
    const OwnSheet own(*this);
    const int last = LastRow();
    if (last < FIRST_BOX_ROW)
        return;
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        book->SetNumberOnSheet(sheet, row, 1, 0);
    book->SetRowsHidden(FIRST_BOX_ROW, last, true);
}

int PATH_SHEET_CTRL::AddToCounter(int row, int delta)
{
    const OwnSheet own(*this);
    if (row < FIRST_BOX_ROW || row > WB_MAX_ROW)
        return -1;
    // A counter of 1 with delta -2 ends at 0 and its row is hidden. Since no result here is
    // negative, the -1 above can only mean a row out of range.
    const int counter = std::max(0, int(book->NumberOnSheet(sheet, row, 1)) + delta);
    book->SetNumberOnSheet(sheet, row, 1, counter);
    book->SetRowHidden(row, counter == 0);
    return counter;
}

void PATH_SHEET_CTRL::SetCounter(int row, int n)
{
    const OwnSheet own(*this);
    if (row < FIRST_BOX_ROW || row > WB_MAX_ROW)
        return;
    // The 1 for 0 lets a shown row count once in the totals. Other values are written as they are,
    // without AddToCounter's floor of 0.
    book->SetNumberOnSheet(sheet, row, 1, n == 0 ? 1 : n);
    book->SetRowHidden(row, false);
}

void PATH_SHEET_CTRL::ShowPath(int32_t id)
{
    const OwnSheet own(*this);
    ClearCounters();
    PATH_RECORD *record = model ? model->paths.FindById(id) : nullptr;
    if (!record)
        return;
    for (size_t i = 0; i < record->boxes.size(); ++i) {
        const BOX *box = record->boxes[i];
        if (!box || box->sheetRow < FIRST_BOX_ROW || box->sheetRow > MAX_COUNTER_ROW)
            continue;
        // A stored value replaces the counter, while a box without one adds a visit. Boxes at rows
        // 7, 9, 7 without values give counters 2 and 1; with the values 3, 1, 4, row 7 ends at 4,
        // the last one written.
        if (record->HasValues() && i < record->values.size())
            SetCounter(box->sheetRow, record->values[i]);
        else if (AddToCounter(box->sheetRow, 1) > 0)
            book->SetRowHidden(box->sheetRow, false);
    }
}

void PATH_SHEET_CTRL::RedrawFromWalk()
{
    const OwnSheet own(*this);
    // Cleared before the early return, so a walk without steps does not leave the request
    // standing.
    view->redrawFromWalk = false;
    if (!model || model->pathTrace.IsEmpty())
        return;
    ClearCounters();
    // The loop adds to the boxes' visitCount as well as to the sheet's counters, so both have to
    // start afresh or a second redraw would count the same steps twice.
    model->ResetVisits();
    for (PATH_STEP *step : Elements<PATH_STEP>(model->pathTrace)) {
        BOX *box = step->box;
        if (!box)
            continue;
        box->stateByte |= 1;
        ++box->visitCount;
        AddToCounter(box->sheetRow, 1);
        if (box->sheetRow >= FIRST_BOX_ROW)
            book->SetRowHidden(box->sheetRow, false);
    }
}

void PATH_SHEET_CTRL::StartNewPath()
{
    ClearCounters();
    if (model)
        model->pathTrace.Clear();
    view->SetRowsInUse();
}

void PATH_SHEET_CTRL::Rebuild(int startRow, int endRow, const std::vector<std::string> &formats)
{
    const OwnSheet own(*this);
    // Number formats are set below through the selection, so it is saved first. Being declared
    // after own, keeper is destroyed before it and restores the selection while own still exists,
    // also when a call throws.
    const SelectionKeeper keeper(*book);
    const std::string data = book->SheetName(1);
    const int fields = view->DataFieldCount();
    // Keeps the SUM range at one row or more: with startRow 5 and endRow 4 it covers row 5 alone
    // instead of running backwards.
    const int lastRow = std::max(endRow, startRow);
    const auto formatOf = [&](int col) {
        const size_t at = size_t(col - 3);
        return at < formats.size() ? formats[at] : std::string("General");
    };
    for (int i = 0; i < fields; ++i) {
        const int col = FIRST_FIELD_COL + i;
        book->SetFormula(1, col, data + "!" + book->ReferenceText(1, col, true));
        const std::string range =
            book->ReferenceText(startRow, col, true) + ":" + book->ReferenceText(lastRow, col, true);
        book->SetFormula(2, col, "SUM (" + range + ")");
        book->SetColHidden(col, !view->FieldShownInAnalysis(i));
    }
    for (int row = startRow; row <= endRow; ++row) {
        book->SetFormula(row, 3, data + "!" + book->ReferenceText(row, 3, true));
        const std::string counter = book->ReferenceText(row, 1, true);
        for (int i = 0; i < fields; ++i) {
            const std::string cell = data + "!" + book->ReferenceText(row, FIRST_FIELD_COL + i, true);
            // A Data value of 12.5 with counter 2 gives 25. Text or a blank gives 0 rather than an
            // error that would spread into the SUM, and counter 0 gives 0, so hidden rows add
            // nothing to the totals.
            book->SetFormula(row, FIRST_FIELD_COL + i, "IF (ISNUMBER (" + cell + "), " + cell + "*" + counter + ", 0)");
        }
    }
    for (int col = 3; col < FIRST_FIELD_COL + fields; ++col) {
        // Reaches at least row 2, so the totals cell gets the column's format too; CurrentTotals
        // reads it back from there.
        book->Select(1, col, std::max(lastRow, 2), col);
        book->SetNumberFormat(formatOf(col));
    }
    // Comes after the formulas because LastRow goes by the used rows: rows just filled for the
    // first time also get counter 0 and are hidden.
    ClearCounters();
    book->SetColHidden(2, true);
}

void PATH_SHEET_CTRL::CurrentTotals(std::vector<double> &totals, std::vector<std::string> &formats)
{
    const OwnSheet own(*this);
    totals.clear();
    formats.clear();
    const int fields = view->DataFieldCount();
    for (int i = 0; i < fields; ++i) {
        // Fields hidden in the analysis are included, so index i is field i in both vectors.
        totals.push_back(book->NumberOnSheet(sheet, 2, FIRST_FIELD_COL + i));
        formats.push_back(book->FormatOf(2, FIRST_FIELD_COL + i).numberFormat);
    }
}
