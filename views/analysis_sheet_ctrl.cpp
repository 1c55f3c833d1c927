// The "Analysis" sheet's controller: path rows, their selection and their
// sync with the path list.
#include "analysis_sheet_ctrl.h"
#include "main_ss_view.h"
#include "path_sheet_ctrl.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/path_list.h"
#include "model/path_record.h"
#include "model/path_texts.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/cmd_ui.h"
#include "settings/preferences.h"
#include <algorithm>
#include <functional>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

// Keeps one sheet row per path: id in column 1, sync state, name and description in columns 2 to
// 4, and one total per data field from column 5 on. The id cell is the link to the model, so
// methods read it through PathIdOfRow and look the record up in the path list. ListMissingPaths
// adds rows for new paths, and SyncWithPathList then drops paths that have no row left. Totals are
// computed while the Data sheet is selected and written after this sheet is selected again.
bool ANALYSIS_SHEET_CTRL::InEditableArea() const
{
    CellRange range;
    // The whole range must fit: a selection of columns 3 to 5 fails because its last column is a
    // total.
    return FirstRange(range) && range.c1 >= 3 && range.c2 <= 4 && range.r1 >= FIRST_PATH_ROW;
}

void ANALYSIS_SHEET_CTRL::UpdateClipboardCommand(CmdUI *cmdUI)
{
    CellRange range;
    const bool selected = FirstRange(range);
    switch (cmdUI->id) {
    case ID_SHEET_COPY:
        cmdUI->Enable(TRUE);
        break;
    case ID_SHEET_PASTE:
        // Clipboard text may only go into names and descriptions; content without text needs no
        // more than the book's consent.
        cmdUI->Enable(book && book->CanPaste() && (!ClipboardHasText() || InEditableArea()));
        break;
    case ID_SHEET_CUT:
    case ID_SHEET_DELETE_CELLS:
        cmdUI->Enable(!selected || InEditableArea());
        break;
    default:
        break;
    }
}

void ANALYSIS_SHEET_CTRL::UpdateClearCommand(CmdUI *cmdUI)
{
    cmdUI->Enable(InEditableArea());
}

// Rows past the last used one are refused, so no name can be typed where there is no path. The
// book must exist.
bool ANALYSIS_SHEET_CTRL::CanEditCell(int row, int col)
{
    return row >= FIRST_PATH_ROW && row <= book->LastUsedRow() && (col == 3 || col == 4);
}

void ANALYSIS_SHEET_CTRL::SetupHeaders()
{
    SetupCommon(true);
    book->SetText(1, 1, "Path ID");
    book->SetText(1, 2, "In Sync");
    book->SetText(1, 3, "Path Name");
    book->SetText(1, 4, "Description");
}

void ANALYSIS_SHEET_CTRL::ApplyPreferences()
{
    // Hiding leaves the ids in their cells, where PathIdOfRow still needs them.
    book->SetColHidden(1, !GetProgramPreferences().analysis.showPathIds);
}

// Gives -1 for the heading row, a row out of range, a blank cell or a number that cannot be an id.
int32_t ANALYSIS_SHEET_CTRL::PathIdOfRow(int row)
{
    if (row <= 1 || row > WB_MAX_ROW)
        return -1;
    const std::string text = book->TextOnSheet(sheet, row, 1);
    if (text.find_first_not_of(' ') == std::string::npos)
        return -1;
    const double value = book->NumberOnSheet(sheet, row, 1);
    // Only whole numbers from 0 to 2147483646 pass, which also keeps the cast in range: 7 gives 7,
    // while 7.5 and -2 give -1.
    return value == std::floor(value) && value >= 0 && value < 2147483647.0 ? int32_t(value) : -1;
}

int32_t ANALYSIS_SHEET_CTRL::SelectedPathId()
{
    CellRange range;
    // The selection may span several columns but only one row, or there is no single path to name.
    if (!FirstRange(range) || range.r1 != range.r2 || range.r1 <= 1)
        return -1;
    return PathIdOfRow(range.r1);
}

void ANALYSIS_SHEET_CTRL::SelectionChanged()
{
    // The view's notify switch lets selections made by code pass without reaction.
    if (!doc || !view->notify)
        return;
    CellRange range;
    if (!FirstRange(range))
        return;
    firstRow = range.r1;
    firstCol = range.c1;
    book->SetEditSwitch(InEditableArea());
    // Only a single cell changes the view's selected path; a larger range just updates the
    // remembered position, the edit switch and lastSelection.
    if (range.r1 == range.r2 && range.c1 == range.c2) {
        const int32_t id = PathIdOfRow(range.r1);
        PATH_RECORD *record = id >= 0 ? model->paths.FindById(id) : nullptr;
        // During a walk the view's selected path stays as it was, so HighlightPath below gets the
        // earlier id again.
        if (doc->IsWalking()) {
            view->redrawFromWalk = true;
        } else {
            // A row whose id is not in the path list stores -1 as id and type. Only a path in sync
            // is shown on the Path sheet.
            view->selectedPathRow = range.r1;
            view->selectedPathId = record ? id : -1;
            view->selectedPathType = record ? record->type : -1;
            view->selectedInSync = record && record->IsInSync();
            if (record && record->IsInSync())
                view->PathController().ShowPath(id);
        }
        doc->HighlightPath(view->selectedPathId);
    }
    lastSelection = book->SelectionText();
}

// Gives each data field its column here: heading, number format and visibility. With 3 fields,
// columns 5 to 7 are set and everything from column 8 on is deleted.
void ANALYSIS_SHEET_CTRL::RebuildFieldColumns(const std::vector<std::string> &formats)
{
    const OwnSheet own(*this);
    const std::string data = book->SheetName(1);
    const int fields = view->DataFieldCount();
    const int lastRow = std::max(book->LastUsedRow(), 1);
    for (int i = 0; i < fields; ++i) {
        const int col = 5 + i;
        // The heading is a formula pointing at the Data sheet's row 1, so a renamed field shows
        // here without another rebuild.
        book->SetEntry(1, col, "=" + data + "!" + book->ReferenceText(1, FIRST_FIELD_COL + i, true));
        const size_t at = size_t(i + 1); // the formats begin at column C
        // The number format applies to the selection, so the column is selected first, from the
        // heading to the last used row.
        book->Select(1, col, lastRow, col);
        book->SetNumberFormat(at < formats.size() ? formats[at] : "General");
        book->SetColHidden(col, !view->FieldShownInAnalysis(i));
    }
    // Columns left over from a time with more fields would otherwise keep old totals.
    const int firstGone = 5 + fields;
    if (firstGone <= WB_MAX_COL && book->LastUsedCol() >= firstGone)
        book->DeleteRange(-1, firstGone, -1, WB_MAX_COL, WB_SHIFT_COLS);
    book->Select(1, 1, 1, 1);
}

namespace {

// For a repeated id the first record wins, because emplace does not overwrite. The pointers belong
// to the list, so the map must not be used for records deleted after it was built.
std::unordered_map<int32_t, PATH_RECORD *> PathsById(PATH_LIST &paths)
{
    std::unordered_map<int32_t, PATH_RECORD *> byId;
    for (PATH_RECORD *record : paths.Records())
        byId.emplace(record->id, record);
    return byId;
}

} // namespace

// Works in both directions, and the order matters: new paths get their rows first, or they would
// be deleted as unlisted. A path whose row was deleted is still in listedIds, so it gets no new
// row, stays unmarked and leaves the path list.
void ANALYSIS_SHEET_CTRL::SyncWithPathList()
{
    if (!model || !book)
        return;
    const OwnSheet own(*this);
    ListMissingPaths();
    // Marks from an earlier pass would keep paths whose rows are gone by now.
    model->paths.SetKeepMarks(false);
    const std::unordered_map<int32_t, PATH_RECORD *> byId = PathsById(model->paths);
    const int last = book->LastUsedRow();
    for (int row = FIRST_PATH_ROW; row <= last; ++row)
        if (auto found = byId.find(PathIdOfRow(row)); found != byId.end())
            found->second->flags |= PATH_RECORD::KEEP_MARK;
    model->paths.DeleteUnmarked();
}

// Writes the row below the last used one and returns its number, or -1 when the sheet is full. An
// empty name means that both name and description are generated, and a description passed along
// with it is ignored.
int ANALYSIS_SHEET_CTRL::AppendPathRow(const PATH_RECORD &record, const std::vector<double> &totals,
                                       const std::vector<std::string> &formats, const std::string &name,
                                       const std::string &description)
{
    const OwnSheet own(*this);
    const int last = book->LastUsedRow();
    const int row = last >= FIRST_PATH_ROW - 1 ? last + 1 : FIRST_PATH_ROW;
    if (row > WB_MAX_ROW)
        return -1;
    book->SetNumber(row, 1, record.id);
    // Remembered even after the row is deleted, so that ListMissingPaths does not bring the row
    // back.
    listedIds.insert(record.id);
    book->SetText(row, 2, record.IsInSync() ? "Yes" : "No");
    book->SetText(row, 3, name.empty() ? FormatPathLabel(record.type, record.id) : name);
    book->SetText(row, 4, name.empty() ? FormatPathDescription(record) : description);
    // Totals that would fall beyond the last column are left out, and a field without a format
    // gets "General".
    for (size_t i = 0; i < totals.size() && 5 + i <= size_t(WB_MAX_COL); ++i) {
        const int col = 5 + int(i);
        book->SetNumber(row, col, totals[i]);
        book->Select(row, col, row, col);
        book->SetNumberFormat(i < formats.size() ? formats[i] : "General");
    }
    book->Select(row, 1, row, 1);
    return row;
}

// The totals are those the Path sheet's SUM row gives for the path (each
// box row's values times its visits, text counting 0), computed from the
// Data sheet directly rather than by showing every path there.
std::vector<double> ANALYSIS_SHEET_CTRL::PathTotals(const PATH_RECORD &record)
{
    constexpr int MAX_COUNTER_ROW = 32000;
    const int fields = view->DataFieldCount();
    // Keyed by row, so that a box met several times in the path is read only once below.
    std::unordered_map<int, int> visits; // Data sheet row -> counter
    for (size_t i = 0; i < record.boxes.size(); ++i) {
        const BOX *box = record.boxes[i];
        if (!box || box->sheetRow < FIRST_BOX_ROW || box->sheetRow > MAX_COUNTER_ROW)
            continue;
        // A stored value replaces the count, with 0 taken as 1; without values each occurrence
        // adds 1. A path A, B, A without values counts A twice and B once, so field values 10 and
        // 3 total 23.
        if (record.HasValues() && i < record.values.size())
            visits[box->sheetRow] = record.values[i] == 0 ? 1 : record.values[i];
        else
            ++visits[box->sheetRow];
    }
    std::vector<double> totals(size_t(fields), 0.0);
    // Cells are read from the selected sheet, so the caller must have selected the Data sheet
    // before the call.
    for (const auto &[row, count] : visits)
        for (int i = 0; i < fields; ++i)
            if (book->CellType(row, FIRST_FIELD_COL + i) == WB_TYPE_NUMBER)
                totals[size_t(i)] += count * book->Number(row, FIRST_FIELD_COL + i);
    return totals;
}

// Appends a row for each path that was never listed and returns the new row numbers.
std::vector<int> ANALYSIS_SHEET_CTRL::ListMissingPaths()
{
    std::vector<int> rows;
    if (!model || !book || model->paths.IsEmpty())
        return rows;
    const OwnSheet own(*this);
    // Rows already present count as listed, however they got there.
    const int last = book->LastUsedRow();
    for (int row = FIRST_PATH_ROW; row <= last; ++row)
        listedIds.insert(PathIdOfRow(row));
    std::vector<const PATH_RECORD *> fresh;
    for (PATH_RECORD *record : model->paths.Records())
        if (!listedIds.count(record->id))
            fresh.push_back(record);
    if (fresh.empty())
        return rows;
    std::vector<std::vector<double>> totals;
    std::vector<std::string> formats;
    {
        // Totals and formats are gathered for all new paths in one visit to the Data sheet, before
        // any row is written.
        view->SelectSheet(1);
        for (const PATH_RECORD *record : fresh)
            totals.push_back(PathTotals(*record));
        // These formats start at the first field, unlike those given to RebuildFieldColumns, which
        // start one column earlier.
        for (int i = 0; i < view->DataFieldCount(); ++i)
            formats.push_back(book->FormatOf(DATA_INITIAL_ROW, FIRST_FIELD_COL + i).numberFormat);
        // AppendPathRow writes to the selected sheet, so this one has to be back first.
        view->SelectSheet(sheet);
    }
    for (size_t i = 0; i < fresh.size(); ++i)
        if (const int row = AppendPathRow(*fresh[i], totals[i], formats); row > 0)
            rows.push_back(row);
    return rows;
}

// An id in "only" picks that path alone, in sync or not, and overrules "all". With "only"
// negative, "all" takes every path, otherwise just those in sync: (false, 7) rewrites path 7,
// (false, -1) the paths in sync. Paths without a row are passed over.
void ANALYSIS_SHEET_CTRL::RewriteTotals(bool all, int32_t only)
{
    if (!model || !book || model->paths.IsEmpty())
        return;
    const OwnSheet own(*this);
    std::unordered_map<int32_t, int> rowOf;
    const int last = book->LastUsedRow();
    for (int row = FIRST_PATH_ROW; row <= last; ++row)
        if (const int32_t id = PathIdOfRow(row); id >= 0)
            rowOf.emplace(id, row);
    // Collected first, because reading needs the Data sheet selected and writing needs this one.
    std::vector<std::pair<int, std::vector<double>>> rewrites;
    view->SelectSheet(1);
    for (const PATH_RECORD *record : model->paths.Records())
        if (only >= 0 ? record->id == only : all || record->IsInSync())
            if (const auto found = rowOf.find(record->id); found != rowOf.end())
                rewrites.emplace_back(found->second, PathTotals(*record));
    view->SelectSheet(sheet);
    for (const auto &[row, totals] : rewrites)
        for (size_t i = 0; i < totals.size() && 5 + i <= size_t(WB_MAX_COL); ++i)
            book->SetNumber(row, 5 + int(i), totals[i]);
}

// Returns -1 when there are no path rows at all, but 1, the heading row, when the id is not among
// them. It also moves the selection to the first cell.
int ANALYSIS_SHEET_CTRL::RowOfPathId(int32_t id)
{
    const OwnSheet own(*this);
    const int last = book->LastUsedRow();
    if (last < FIRST_PATH_ROW)
        return -1;
    book->Select(1, 1, 1, 1);
    for (int row = FIRST_PATH_ROW; row <= last; ++row)
        if (PathIdOfRow(row) == id)
            return row;
    return 1;
}

void ANALYSIS_SHEET_CTRL::SelectPathId(int32_t id)
{
    // Both "not found" answers end at the heading row, as -1 is raised to 1.
    const int row = std::max(RowOfPathId(id), 1);
    const OwnSheet own(*this);
    book->Select(row, 1, row, 1);
}

void ANALYSIS_SHEET_CTRL::RefreshInSync()
{
    if (!model)
        return;
    constexpr uint32_t RED = 255;
    const OwnSheet own(*this);
    const std::unordered_map<int32_t, PATH_RECORD *> byId = PathsById(model->paths);
    // The loop selects cells to work on them, so the user's selection is kept here and put back at
    // the end.
    const std::string selection = book->SelectionText();
    const int last = book->LastUsedRow();
    for (int row = FIRST_PATH_ROW; row <= last; ++row) {
        const auto found = byId.find(PathIdOfRow(row));
        // A row without a listed path keeps its text and colours.
        if (found == byId.end())
            continue;
        book->Select(row, 1, row, 1);
        int pattern = 0;
        uint32_t foreground = 0, background = 0;
        book->Fill(pattern, foreground, background);
        if (found->second->IsInSync()) {
            book->SetText(row, 2, "Yes");
            book->Select(row, 2, row, 2);
            book->SetFill(pattern, foreground, background);
        } else {
            book->SetText(row, 2, "No");
            book->SetFill(1, RED, RED);
            outOfSyncListed = 1;
        }
    }
    if (selection.empty())
        book->SelectNone();
    else
        book->SetSelectionText(selection);
}

// Removes rows from the sheet only; the path records stay until SyncWithPathList finds them
// without a row.
void ANALYSIS_SHEET_CTRL::DeleteSelectedRows()
{
    CellRange range;
    if (!model || !FirstRange(range))
        return;
    // One row with an id is enough for the whole range to go; a range without any is left alone.
    bool namesPath = false;
    for (int row = range.r1; row <= range.r2 && !namesPath; ++row)
        namesPath = PathIdOfRow(row) >= 0;
    if (namesPath)
        book->DeleteRange(range.r1, -1, range.r2, -1, WB_SHIFT_ROWS);
    lastSelection.clear();
    outOfSyncListed = 0;
    for (PATH_RECORD *record : model->paths.Records())
        if (!record->IsInSync())
            outOfSyncListed = 1;
    // The rows below have moved up under the selection, so the view must learn which path is
    // selected now.
    SelectionChanged();
}

// Commands 33070 to 33072 stand for path types 0 to 2, found by subtracting 33070, so 33071
// deletes the rows of type 1. Numbers outside 33069 to 33073 do nothing.
void ANALYSIS_SHEET_CTRL::DeletePathRows(unsigned command)
{
    constexpr unsigned ALL = 33069, ANALYSIS = 33070, OUT_OF_SYNC = 33073;
    if (!model || command < ALL || command > OUT_OF_SYNC)
        return;
    const OwnSheet own(*this);
    const int last = book->LastUsedRow();
    if (last < FIRST_PATH_ROW)
        return;
    // Takes every row from FIRST_PATH_ROW down, including those that name no listed path, without
    // touching the path list.
    if (command == ALL) {
        book->DeleteRange(FIRST_PATH_ROW, -1, last, -1, WB_SHIFT_ROWS);
        book->Select(1, 1, 1, 1);
        return;
    }
    const std::unordered_map<int32_t, PATH_RECORD *> byId = PathsById(model->paths);
    const std::vector<int32_t> dropped = DeleteRowsWhere([&](int32_t id) {
        const auto found = byId.find(id);
        // Rows without a matching record stay, as there is no type or sync state to judge them by.
        if (found == byId.end())
            return false;
        const PATH_RECORD &record = *found->second;
        return command == OUT_OF_SYNC ? !record.IsInSync() : record.type == int32_t(command - ANALYSIS);
    });
    // Only this command also deletes the paths themselves, and not while "identifying" is set. The
    // records in byId are gone afterwards, so the map must not be used past this point.
    if (command == OUT_OF_SYNC && !identifying)
        for (int32_t id : dropped)
            model->paths.DeleteById(id);
    if (command == OUT_OF_SYNC)
        outOfSyncListed = 0;
}

void ANALYSIS_SHEET_CTRL::Print()
{
    const OwnSheet own(*this);
    const std::string selection = book->SelectionText();
    const int lastRow = std::max(book->LastUsedRow(), 1);
    // Four fixed columns and one per field: 3 fields print columns 1 to 7.
    const int lastCol = std::min(view->DataFieldCount() + 4, WB_MAX_COL);
    book->SetPrintArea(book->ReferenceText(1, 1, true) + ":" + book->ReferenceText(lastRow, lastCol, true));
    SHEET_CONTROLLER::Print();
    if (!selection.empty())
        book->SetSelectionText(selection);
}

// The print area is set anew here as in Print, because rows and fields may have changed since the
// last time.
void ANALYSIS_SHEET_CTRL::PrintPreview()
{
    const OwnSheet own(*this);
    const int lastRow = std::max(book->LastUsedRow(), 1);
    const int lastCol = std::min(view->DataFieldCount() + 4, WB_MAX_COL);
    book->SetPrintArea(book->ReferenceText(1, 1, true) + ":" + book->ReferenceText(lastRow, lastCol, true));
    SHEET_CONTROLLER::PrintPreview();
}

// The sheet is sorted in place and given back through an undo state; rows
// of paths that do not take part are passed over, not deleted.
int32_t ANALYSIS_SHEET_CTRL::FindExtremePaths(const std::vector<int> &fields, bool critical, const bool included[3],
                                              std::vector<std::string> &names)
{
    // Cleared before the early returns, so a result of -1 from them comes with no names.
    names.clear();
    if (!model || fields.empty())
        return -1;
    const OwnSheet own(*this);
    const int last = book->LastUsedRow();
    if (last < FIRST_PATH_ROW)
        return -1;
    const std::unordered_map<int32_t, PATH_RECORD *> byId = PathsById(model->paths);
    const auto takesPart = [&](int row) {
        const auto found = byId.find(PathIdOfRow(row));
        if (found == byId.end() || !found->second->IsInSync())
            return false;
        const int32_t type = found->second->type;
        // The type is checked first because "included" has just three entries.
        return type >= 0 && type <= 2 && included[type];
    };
    // Must precede the sort: the RestoreUndoState below puts the rows back into this order.
    book->SaveUndoState();
    std::vector<int> keys;
    // Field 0 is column 5. Fields 0 and 2 give keys 5 and 7, or -5 and -7 for critical, where the
    // sign reverses the sort order.
    for (int field : fields)
        keys.push_back(critical ? -(field + 5) : field + 5);
    book->SortByKeys(FIRST_PATH_ROW, 1, last, WB_MAX_COL, true, keys);
    int32_t winner = -1;
    int winnerRow = 0;
    for (int row = FIRST_PATH_ROW; row <= last; ++row) {
        if (!takesPart(row))
            continue;
        // The first row that takes part is the winner, since the sort has put the extreme on top;
        // 0 means none found yet.
        if (!winnerRow) {
            winnerRow = row;
            winner = PathIdOfRow(row);
            names.push_back(book->Text(row, 3));
            continue;
        }
        // Totals that show alike are a tie, as the sort took them.
        bool equal = true;
        for (int field : fields)
            equal = equal && CompareNumbers(book->Number(row, field + 5), book->Number(winnerRow, field + 5)) == 0;
        // Ties stand next to each other after the sort, so the first different row ends the
        // search: totals 9, 9, 4 give two names.
        if (!equal)
            break;
        names.push_back(book->Text(row, 3));
    }
    // Row numbers from the sorted sheet mean nothing after this, which is why the id is returned.
    book->RestoreUndoState();
    view->SelectSheet(sheet);
    return winner;
}

// From the bottom up, each run of rows that go in one deletion, so that the
// rows still to look at keep their numbers.
std::vector<int32_t> ANALYSIS_SHEET_CTRL::DeleteRowsWhere(const std::function<bool(int32_t)> &goes)
{
    std::vector<int32_t> dropped;
    const OwnSheet own(*this);
    // If rows 5, 6 and 8 of rows 4 to 8 go, row 8 is deleted first, row 7 is stepped over, then 5
    // and 6 go together; the result lists the ids of 8, 6, 5.
    for (int row = book->LastUsedRow(); row >= FIRST_PATH_ROW;) {
        const int runEnd = row;
        for (; row >= FIRST_PATH_ROW; --row) {
            const int32_t id = PathIdOfRow(row);
            // A row that stays after a run is asked about again on the next pass, so the test must
            // have no side effects. It gets -1 for a row without an id.
            if (!goes(id))
                break;
            dropped.push_back(id);
        }
        if (row < runEnd)
            book->DeleteRange(row + 1, -1, runEnd, -1, WB_SHIFT_ROWS);
        else
            --row;
    }
    return dropped;
}

// Rows of paths the list no longer holds (a run cleared them) go.
void ANALYSIS_SHEET_CTRL::DropRowsOfMissingPaths()
{
    if (!model || !book)
        return;
    const std::unordered_map<int32_t, PATH_RECORD *> byId = PathsById(model->paths);
    // Rows without an id are kept, as they never stood for a path.
    DeleteRowsWhere([&](int32_t id) { return id >= 0 && !byId.count(id); });
}
