// The worksheet view's Chart command (a chart object of the control over
// the cells the sheet calls for) and the loading of a data template's
// fields into the "Data" sheet.
#include "main_ss_view.h"
#include "worksheet_command_ids.h"
#include "document/vanto_doc.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include <algorithm>
#include <set>

namespace {

MAIN_SS_VIEW::DataTemplatePicker dataTemplatePicker = nullptr;

constexpr int CHART_COLS = 4, CHART_ROWS = 10;

} // namespace

std::array<double, 4> MAIN_SS_VIEW::ChartPlace(int sheet, const CellRange &s)
{
    if (sheet == 1 || sheet == 2)
        return {double(s.c1 - 1), double(s.r1 - 1), double(s.c2), double(s.r2)};
    // Kept on the sheet when the selection ends near its last row or column.
    const double x1 = std::min(s.c2, WB_MAX_COL - CHART_COLS), y1 = std::min(s.r2, WB_MAX_ROW - CHART_ROWS);
    return {x1, y1, x1 + CHART_COLS, y1 + CHART_ROWS};
}

void MAIN_SS_VIEW::OnUpdateChart(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(doc && doc->analysisMode && !doc->IsWalking() && !doc->simulationRunning && GetControl());
}

// With nothing selected the chart is placed as for A1.
void MAIN_SS_VIEW::OnChart()
{
    BookControl *control = GetControl();
    if (!control)
        return;
    CF1Book &book = control->Book();
    const CellRange selection = book.SelectionCount() > 0 ? book.SelectionRange(0) : CellRange{1, 1, 1, 1};
    const std::array<double, 4> place = ChartPlace(currentSheet, selection);
    MarkChanged();
    if (control->ChartDlg(place[0], place[1], place[2], place[3]) == 0)
        AcceptChange();
}

void MAIN_SS_VIEW::SetDataTemplatePicker(DataTemplatePicker picker) { dataTemplatePicker = picker; }

void MAIN_SS_VIEW::OnUpdateLoadDataTemplate(CmdUI *cmdUI)
{
    VANTO_DOC *doc = GetDoc();
    cmdUI->Enable(doc && doc->analysisMode && !doc->IsWalking() && !doc->simulationRunning && currentSheet == 1 &&
                  dataTemplatePicker);
}

void MAIN_SS_VIEW::OnLoadDataTemplate()
{
    if (dataTemplatePicker && Book())
        dataTemplatePicker(*this);
}

// The initial value is copied with its own format, so a value such as 2.5,
// $1,200 or a text stays what the template holds; fields whose name the
// sheet already has are left out (a second column of one name could never
// be told apart), as are fields beyond the last column.
void MAIN_SS_VIEW::LoadDataTemplate(CF1Book &source, int count, bool replace)
{
    CF1Book *book = Book();
    if (!book)
        return;
    const int previous = currentSheet;
    const int wasNotifying = notify;
    notify = 0;
    SelectSheet(1);
    CountDataFields();
    if (replace && fieldCount > 0)
        book->DeleteRange(-1, FIRST_FIELD_COL, -1, FIRST_FIELD_COL + fieldCount - 1, WB_SHIFT_COLS);
    CountDataFields();
    std::set<std::string> names;
    for (int col = FIRST_FIELD_COL; col < FIRST_FIELD_COL + fieldCount; ++col)
        names.insert(UpperCase(book->Text(DATA_HEADER_ROW, col)));
    source.SetCurrentSheet(1);
    int target = FIRST_FIELD_COL + fieldCount, skipped = 0;
    for (int k = 0; k < count; ++k) {
        const int from = FIRST_FIELD_COL + k;
        const std::string name = source.Text(DATA_HEADER_ROW, from);
        if (name.empty() || target > LAST_FIELD_COL || !names.insert(UpperCase(name)).second) {
            skipped += name.empty() ? 0 : 1;
            continue;
        }
        book->SetText(DATA_HEADER_ROW, target, name);
        book->Select(-1, target, -1, target);
        book->SetNumberFormat(source.FormatOf(DATA_INITIAL_ROW, from).numberFormat);
        book->CopyRangeFromBook(DATA_INITIAL_ROW, target, DATA_INITIAL_ROW, target, source, DATA_INITIAL_ROW, from);
        ApplyInitialValue(target);
        ++target;
    }
    book->Select(DATA_INITIAL_ROW, FIRST_FIELD_COL, DATA_INITIAL_ROW, FIRST_FIELD_COL);
    UpdateDataColumns();
    SelectSheet(previous);
    notify = wasNotifying;
    if (skipped > 0)
        AppMessageBox((std::to_string(skipped) +
                       " data field(s) of the template were not loaded: the Data worksheet already has a field of "
                       "that name, or has no room for more fields.")
                          .c_str(),
                      MB_OK | MB_ICONINFORMATION);
}
