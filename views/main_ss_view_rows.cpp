// The worksheet view's box rows on the "Data" sheet: adding, marking gone,
// compaction, the conversions of column A around a write, and the workbook
// block.
#include "main_ss_view.h"
#include "analysis_sheet_ctrl.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/outline_item.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/wb_types.h"
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Makes the "Data" sheet current for the length of an operation.
class DataSheetScope {
public:
    // The sheet to return to is noted before the switch in the body. Scopes may nest:
    // AppendMissingBoxRows calls AddBoxRow, whose inner scope goes back to sheet 1 and the outer
    // one to the user's sheet.
    explicit DataSheetScope(MAIN_SS_VIEW &owner) : view(owner), previous(owner.GetCurrentSheet())
    {
        view.SelectSheet(1);
    }
    ~DataSheetScope() { view.SelectSheet(previous); }
    DataSheetScope(const DataSheetScope &) = delete;
    DataSheetScope &operator=(const DataSheetScope &) = delete;

private:
    MAIN_SS_VIEW &view;
    int previous;
};

} // namespace

int MAIN_SS_VIEW::ColumnAValue(int row) const
{
    CF1Book *book = Book();
    return book ? ColumnAValue(*book, row) : -1;
}

// Reads column A as a whole number from -1 up to the largest int. Text, an empty cell, 2.5 or -7
// all give -1, so -1 alone doesn't prove that a row was marked gone; IsGoneRow tells the two
// apart.
int MAIN_SS_VIEW::ColumnAValue(CF1Book &book, int row)
{
    if (book.CellType(row, 1) != WB_TYPE_NUMBER)
        return -1;
    const double value = book.Number(row, 1);
    // The range is tested before the cast, as converting a double that doesn't fit an int is
    // undefined.
    if (value != std::floor(value) || value < -1 || value > 2147483647.0)
        return -1;
    return int(value);
}

bool MAIN_SS_VIEW::IsGoneRow(CF1Book &book, int row)
{
    return book.CellType(row, 1) == WB_TYPE_NUMBER && book.Number(row, 1) == -1;
}

// Maps boxId to box for matching rows. Should two boxes share an id, emplace keeps the first.
std::unordered_map<int, BOX *> MAIN_SS_VIEW::BoxesByReference() const
{
    std::unordered_map<int, BOX *> boxes;
    if (DIAGRAM_MODEL *model = GetModel())
        for (BOX *box : model->Boxes())
            boxes.emplace(box->boxId, box);
    return boxes;
}

// A line's position in this vector is the number that column A holds in analysis mode, so title
// and other boxless lines must stay in it.
std::vector<OUTLINE_ITEM *> MAIN_SS_VIEW::OutlineLines() const
{
    std::vector<OUTLINE_ITEM *> lines;
    if (DIAGRAM_MODEL *model = GetModel())
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(model->outline))
            lines.push_back(line);
    return lines;
}

BOX *MAIN_SS_VIEW::BoxOfLine(const std::vector<OUTLINE_ITEM *> &lines, int index)
{
    return index >= 0 && size_t(index) < lines.size() ? lines[size_t(index)]->GetBox() : nullptr;
}

// Works on the current sheet, which the callers here have set to "Data". An empty sheet still
// keeps one row in use.
void MAIN_SS_VIEW::SetRowsInUse()
{
    if (CF1Book *book = Book())
        book->SetRowsInUse(std::max(1, book->LastUsedRow()));
}

// The new row follows the last used one, never before row 5; the fields'
// initial values are copied within the workbook, so that the user's
// clipboard is left alone.
int MAIN_SS_VIEW::AddBoxRow(BOX *box)
{
    CF1Book *book = Book();
    if (!book || !box)
        return -1;
    DataSheetScope scope(*this);
    const int row = std::max(book->LastUsedRow() + 1, FIRST_BOX_ROW);
    // On a full sheet the box keeps the sheetRow it had and nothing is written.
    if (row > WB_MAX_ROW)
        return -1;
    book->SetNumber(row, 1, box->boxId);
    if (fieldCount > 0) {
        // The last column is inclusive: three fields end at FIRST_FIELD_COL + 2.
        const int lastCol = FIRST_FIELD_COL + fieldCount - 1;
        book->CopyRangeFromSheet(1, row, FIRST_FIELD_COL, row, lastCol, 1, DATA_INITIAL_ROW, FIRST_FIELD_COL);
    }
    box->sheetRow = row;
    SetRowsInUse();
    return row;
}

// Rows 1 to 4 are the sheet's own: a box claiming one of them has no row.
void MAIN_SS_VIEW::DropBoxRow(BOX &box)
{
    CF1Book *book = Book();
    const int row = box.sheetRow;
    // Cleared ahead of the tests, so the box gives up its row even when there is no workbook to
    // mark.
    box.sheetRow = 0;
    if (!book || row < FIRST_BOX_ROW)
        return;
    DataSheetScope scope(*this);
    // The row is marked, not deleted, so the sheetRow of the other boxes stays right until
    // OnCompactBoxRows. A row past the last used one is left alone, as writing there would extend
    // the sheet.
    if (row <= book->LastUsedRow())
        book->SetNumber(row, 1, -1);
}

void MAIN_SS_VIEW::OnCompactBoxRows()
{
    CF1Book *book = Book();
    if (!book)
        return;
    DataSheetScope scope(*this);
    int last = book->LastUsedRow();
    if (last < FIRST_BOX_ROW)
        return;
    // Sorting on column A brings the -1 rows together at the top, so that one range delete removes
    // them. For example 12, -1, 7, -1 in rows 5 to 8 becomes -1, -1, 7, 12; lastGone is 6, and 7
    // and 12 move up to rows 5 and 6.
    book->Sort(FIRST_BOX_ROW, 1, last, std::max(fieldCount + 3, 1), true, 1, 0, 0);
    int lastGone = 0;
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        if (IsGoneRow(*book, row))
            lastGone = row;
    if (lastGone >= FIRST_BOX_ROW)
        book->DeleteRange(FIRST_BOX_ROW, -1, lastGone, -1, WB_SHIFT_ROWS);
    // The delete shifted the rows, so the last row is read again. The sort and the delete both
    // moved boxes, hence each matched box gets its new sheetRow.
    last = book->LastUsedRow();
    const std::unordered_map<int, BOX *> boxes = BoxesByReference();
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        if (auto found = boxes.find(ColumnAValue(*book, row)); found != boxes.end())
            found->second->sheetRow = row;
    SetRowsInUse();
}

void MAIN_SS_VIEW::DeleteBoxRows()
{
    CF1Book *book = Book();
    if (!book)
        return;
    DataSheetScope scope(*this);
    const int last = book->LastUsedRow();
    if (last >= FIRST_BOX_ROW) {
        book->DeleteRange(FIRST_BOX_ROW, -1, last, -1, WB_SHIFT_ROWS);
        book->Select(1, 1, 1, 1);
    }
    // Runs even when the sheet had no box rows, so that no box keeps a stale row.
    if (DIAGRAM_MODEL *model = GetModel())
        for (BOX *box : model->Boxes())
            box->sheetRow = 0;
    SetRowsInUse();
}

// Turns column A from run-time ids into box indexes for a write; BoxNumbersToRefs turns them back.
// A box with id 40 and index 2 has its cell go from 40 to 2 and then to 40 again.
void MAIN_SS_VIEW::BoxRefsToNumbers()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model)
        return;
    DataSheetScope scope(*this);
    // The indexes written below must be current, so the boxes are numbered first.
    model->Renumber();
    const std::unordered_map<int, BOX *> boxes = BoxesByReference();
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row) {
        const int value = ColumnAValue(*book, row);
        if (value == -1)
            continue;
        const auto found = boxes.find(value);
        // A row whose id matches no box is marked gone.
        book->SetNumber(row, 1, found != boxes.end() ? found->second->index : -1);
    }
}

// Each box takes the first row naming its number; a second row naming the
// same box, and any number out of range, become -1.
void MAIN_SS_VIEW::BoxNumbersToRefs()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model)
        return;
    SelectSheet(1);
    const int count = model->Renumber();
    if (count == 0)
        return;
    const std::span<BOX *const> boxes = model->Boxes();
    std::vector<bool> claimed(size_t(count), false);
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row) {
        const int value = ColumnAValue(*book, row);
        // Rows already gone are passed over. An unreadable cell also has the value -1 but isn't
        // gone, so it goes on to the test below and is marked.
        if (IsGoneRow(*book, row))
            continue;
        // With three boxes and 2, 0, 2, 7 in rows 5 to 8, row 5 goes to box 2 and row 6 to box 0,
        // while rows 7 and 8 become -1.
        if (value < 0 || value >= count || claimed[size_t(value)]) {
            book->SetNumber(row, 1, -1);
            continue;
        }
        claimed[size_t(value)] = true;
        BOX *box = boxes[size_t(value)];
        book->SetNumber(row, 1, box->boxId);
        box->sheetRow = row;
    }
}

// In analysis mode column A holds outline line indexes; this replaces them with box indexes for a
// write. An index past the outline, or a line without a box, gives -1. Sheet 1 stays current
// afterwards.
void MAIN_SS_VIEW::AnalysisRowsToNumbers()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model)
        return;
    SelectSheet(1);
    model->Renumber();
    const std::vector<OUTLINE_ITEM *> lines = OutlineLines();
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row) {
        const int value = ColumnAValue(*book, row);
        if (value == -1)
            continue;
        BOX *box = BoxOfLine(lines, value);
        book->SetNumber(row, 1, box ? box->index : -1);
    }
}

// The rows are in outline order in analysis mode: the lines' indexes go
// back into column A in that order.
void MAIN_SS_VIEW::AnalysisRowsFromItems()
{
    CF1Book *book = Book();
    if (!book)
        return;
    SelectSheet(1);
    const std::vector<OUTLINE_ITEM *> lines = OutlineLines();
    int row = FIRST_BOX_ROW;
    for (size_t i = 0; i < lines.size() && row <= WB_MAX_ROW; ++i)
        if (lines[i]->GetBox())
            book->SetNumber(row++, 1, double(i));
}

// The control writes the book as it stands: nothing of it changes.
int32_t MAIN_SS_VIEW::SaveWorkbookToMemory()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model)
        return 0;
    std::vector<uint8_t> block = book->WriteToBlock();
    // The first four bytes don't count as content, so a block this short is dropped. A block of
    // 1004 bytes is kept whole and reported as 1000; LoadWorkbookBlock applies the same limit.
    if (block.size() <= 4) {
        model->FreeWorkbookBlob();
        return 0;
    }
    model->workbookBlock = std::move(block);
    return int32_t(model->workbookBlock.size() - 4);
}

// Puts the book into the form that is written. FinishWrite must follow with the same analysis
// value, or column A keeps the written numbers.
void MAIN_SS_VIEW::PrepareWrite(bool analysis)
{
    if (!Book())
        return;
    if (analysis) {
        AnalysisController().SyncWithPathList();
        // FinishWrite returns to this sheet, because the conversions on either side of the write
        // leave sheet 1 current.
        sheetBeforeWrite = currentSheet;
        SelectSheet(1);
        AnalysisRowsToNumbers();
    } else {
        // Compaction matches rows to boxes by boxId, so it has to run before the ids are replaced
        // by indexes.
        OnCompactBoxRows();
        BoxRefsToNumbers();
    }
}

void MAIN_SS_VIEW::FinishWrite(bool analysis)
{
    CF1Book *book = Book();
    if (!book)
        return;
    if (analysis) {
        AnalysisRowsFromItems();
        SelectSheet(sheetBeforeWrite);
    } else {
        BoxNumbersToRefs();
    }
    // Converting column A back writes cells too, so the changed flag is cleared only after it.
    book->SetChanged(false);
    if (DIAGRAM_MODEL *model = GetModel())
        model->FreeWorkbookBlob();
}

// Returns true only when a book was read. Once reading is tried the block is freed, whether it
// succeeds or fails, so it can be loaded once.
bool MAIN_SS_VIEW::LoadWorkbookBlock()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model || model->workbookBlock.size() <= 4)
        return false;
    try {
        book->ReadFromBlock(model->workbookBlock.data(), model->workbookBlock.size());
    } catch (const std::exception &) {
        model->FreeWorkbookBlob();
        return false;
    }
    model->FreeWorkbookBlob();
    if (book->SheetCount() != SHEET_COUNT)
        NameSheets();
    // The remembered sheet belonged to the replaced book, so it is reset before sheet 1 is
    // selected.
    currentSheet = 0;
    SelectSheet(1);
    return true;
}

// An undo snapshot holds the rows with their run-time references, which
// the restored boxes keep: rows naming no box are marked gone.
void MAIN_SS_VIEW::ReloadWorkbook()
{
    CF1Book *book = Book();
    if (!book || !LoadWorkbookBlock())
        return;
    // Held at 0 while rows are marked and added, then put back to its earlier value.
    const int notifyBefore = notify;
    notify = 0;
    const std::unordered_map<int, BOX *> boxes = BoxesByReference();
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row) {
        const int value = ColumnAValue(*book, row);
        if (auto found = boxes.find(value); found != boxes.end())
            found->second->sheetRow = row;
        else if (!IsGoneRow(*book, row))
            book->SetNumber(row, 1, -1);
    }
    // Comes after the matching, so that boxes the restored rows don't name get a row of their own.
    AppendMissingBoxRows();
    CountDataFields();
    SetRowsInUse();
    notify = notifyBefore;
}

void MAIN_SS_VIEW::AppendMissingBoxRows()
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model)
        return;
    DataSheetScope scope(*this);
    // The ids are gathered before anything is added, because AddBoxRow extends the sheet. Running
    // this again adds no second row for a box.
    std::unordered_set<int> found;
    const int last = book->LastUsedRow();
    for (int row = FIRST_BOX_ROW; row <= last; ++row)
        found.insert(ColumnAValue(*book, row));
    for (BOX *box : model->Boxes())
        if (!found.count(box->boxId))
            AddBoxRow(box);
}
