// The "Analysis" sheet's controller: path rows, their selection and their
// sync with the path list.
#include "analysis_sheet_ctrl.h"
#include "main_ss_view.h"
#include "path_sheet_ctrl.h"
#include "document/vanto_doc.h"
#include "model/path_list.h"
#include "model/path_record.h"
#include "model/path_texts.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/cmd_ui.h"
#include "settings/preferences.h"
#include <cmath>
#include <unordered_map>
#include <unordered_set>

bool ANALYSIS_SHEET_CTRL::InEditableArea() const
{
    CellRange range;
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
    book->SetColHidden(1, !GetProgramPreferences().analysis.showPathIds);
}

int32_t ANALYSIS_SHEET_CTRL::PathIdOfRow(int row)
{
    if (row <= 1 || row > WB_MAX_ROW)
        return -1;
    const std::string text = book->TextOnSheet(sheet, row, 1);
    if (text.find_first_not_of(' ') == std::string::npos)
        return -1;
    const double value = book->NumberOnSheet(sheet, row, 1);
    return value == std::floor(value) && value >= 0 && value < 2147483647.0 ? int32_t(value) : -1;
}

int32_t ANALYSIS_SHEET_CTRL::SelectedPathId()
{
    CellRange range;
    if (!FirstRange(range) || range.r1 != range.r2 || range.r1 <= 1)
        return -1;
    return PathIdOfRow(range.r1);
}

void ANALYSIS_SHEET_CTRL::SelectionChanged()
{
    if (!doc || !view->notify)
        return;
    CellRange range;
    if (!FirstRange(range))
        return;
    firstRow = range.r1;
    firstCol = range.c1;
    book->SetEditSwitch(InEditableArea());
    if (range.r1 == range.r2 && range.c1 == range.c2) {
        const int32_t id = PathIdOfRow(range.r1);
        PATH_RECORD *record = id >= 0 ? model->paths.FindById(id) : nullptr;
        if (doc->IsWalking()) {
            view->redrawFromWalk = true;
        } else {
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

void ANALYSIS_SHEET_CTRL::RebuildFieldColumns(const std::vector<std::string> &formats)
{
    const OwnSheet own(*this);
    const std::string data = book->SheetName(1);
    const int fields = view->DataFieldCount();
    const int lastRow = std::max(book->LastUsedRow(), 1);
    for (int i = 0; i < fields; ++i) {
        const int col = 5 + i;
        book->SetEntry(1, col, "=" + data + "!" + book->ReferenceText(1, FIRST_FIELD_COL + i, true));
        const size_t at = size_t(i + 1); // the formats begin at column C
        book->Select(1, col, lastRow, col);
        book->SetNumberFormat(at < formats.size() ? formats[at] : "General");
        book->SetColHidden(col, !view->FieldShownInAnalysis(i));
    }
    const int firstGone = 5 + fields;
    if (firstGone <= WB_MAX_COL && book->LastUsedCol() >= firstGone)
        book->DeleteRange(-1, firstGone, -1, WB_MAX_COL, WB_SHIFT_COLS);
    book->Select(1, 1, 1, 1);
}

namespace {

std::unordered_map<int32_t, PATH_RECORD *> PathsById(PATH_LIST &paths)
{
    std::unordered_map<int32_t, PATH_RECORD *> byId;
    for (PATH_RECORD *record : paths.Records())
        byId.emplace(record->id, record);
    return byId;
}

} // namespace

void ANALYSIS_SHEET_CTRL::SyncWithPathList()
{
    if (!model || !book)
        return;
    const OwnSheet own(*this);
    model->paths.SetKeepMarks(false);
    const std::unordered_map<int32_t, PATH_RECORD *> byId = PathsById(model->paths);
    const int last = book->LastUsedRow();
    for (int row = FIRST_PATH_ROW; row <= last; ++row)
        if (auto found = byId.find(PathIdOfRow(row)); found != byId.end())
            found->second->flags |= PATH_RECORD::KEEP_MARK;
    model->paths.DeleteUnmarked();
}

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
    book->SetText(row, 2, record.IsInSync() ? "Yes" : "No");
    book->SetText(row, 3, name.empty() ? FormatPathLabel(record.type, record.id) : name);
    book->SetText(row, 4, name.empty() ? FormatPathDescription(record) : description);
    for (size_t i = 0; i < totals.size() && 5 + i <= size_t(WB_MAX_COL); ++i) {
        const int col = 5 + int(i);
        book->SetNumber(row, col, totals[i]);
        book->Select(row, col, row, col);
        book->SetNumberFormat(i < formats.size() ? formats[i] : "General");
    }
    book->Select(row, 1, row, 1);
    return row;
}

void ANALYSIS_SHEET_CTRL::ListMissingPaths()
{
    if (!model || !book || model->paths.IsEmpty())
        return;
    const OwnSheet own(*this);
    std::unordered_set<int32_t> listed;
    const int last = book->LastUsedRow();
    for (int row = FIRST_PATH_ROW; row <= last; ++row)
        listed.insert(PathIdOfRow(row));
    PATH_SHEET_CTRL &pathSheet = view->PathController();
    for (PATH_RECORD *record : model->paths.Records()) {
        if (listed.count(record->id))
            continue;
        pathSheet.ShowPath(record->id);
        book->Recalc();
        std::vector<double> totals;
        std::vector<std::string> formats;
        pathSheet.CurrentTotals(totals, formats);
        AppendPathRow(*record, totals, formats);
    }
    pathSheet.ClearCounters();
    book->Recalc();
}
