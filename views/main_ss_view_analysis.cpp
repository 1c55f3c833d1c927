// The worksheet view on the way into and out of analysis mode, and the
// rebuild of the Path sheet and the Analysis columns from the data fields.
#include "main_ss_view.h"
#include "analysis_sheet_ctrl.h"
#include "data_sheet_ctrl.h"
#include "path_sheet_ctrl.h"
#include "document/vanto_doc.h"
#include "document/warning_once.h"
#include "document/worksheet_link.h"
#include "model/box.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "settings/preferences.h"

namespace {

constexpr int WARNING_ONCE_MODE = 2;

// The sheet events off for the length of a rebuild.
class NotifyOff {
public:
    explicit NotifyOff(MAIN_SS_VIEW &owner) : view(owner), previous(owner.notify) { view.notify = 0; }
    ~NotifyOff() { view.notify = previous; }
    NotifyOff(const NotifyOff &) = delete;
    NotifyOff &operator=(const NotifyOff &) = delete;

private:
    MAIN_SS_VIEW &view;
    int previous;
};

} // namespace

LRESULT MAIN_SS_VIEW::OnEnterAnalysis(WPARAM, LPARAM)
{
    CF1Book *book = Book();
    VANTO_DOC *doc = GetDoc();
    if (!book || !doc)
        return 0;
    OnPrepareAnalysis();
    // The diagram may have changed under the saved paths since they were listed.
    RefreshInSync();
    auto *box = dynamic_cast<BOX *>(doc->currentObject.Get());
    OnShowRow(WPARAM(box && box->sheetRow >= FIRST_BOX_ROW ? box->sheetRow : 1));
    CountDataFields();
    book->SetChanged(false);
    if (fieldCount == 0)
        ShowWarningOnce(WARNING_NO_DATA_FIELDS, WARNING_ONCE_MODE);
    return 1;
}

LRESULT MAIN_SS_VIEW::OnPrepareAnalysis(WPARAM, LPARAM)
{
    if (!Book())
        return 0;
    {
        const NotifyOff off(*this);
        SelectSheet(1);
        OnCompactBoxRows();
        CountDataFields();
        DataController().RowsForAnalysis();
        UpdateDataColumns();
        SetRowsInUse();
        AnalysisController().ListMissingPaths();
        SelectSheet(1);
    }
    if (BookControl *control = GetControl()) {
        RECT client{};
        GetClientRect(&client);
        control->MoveWindow(0, 0, client.right - client.left, client.bottom - client.top);
        control->Refresh();
    }
    notify = 1;
    return 1;
}

LRESULT MAIN_SS_VIEW::OnLeaveAnalysis(WPARAM, LPARAM)
{
    CF1Book *book = Book();
    VANTO_DOC *doc = GetDoc();
    if (!book || !doc)
        return 0;
    if (book->Changed())
        doc->SetModified();
    OnEndAnalysis();
    AnalysisController().SyncWithPathList();
    AcceptAllChanges();
    book->SetChanged(false);
    return 1;
}

LRESULT MAIN_SS_VIEW::OnEndAnalysis(WPARAM, LPARAM)
{
    if (!Book())
        return 0;
    {
        const NotifyOff off(*this);
        SelectSheet(1);
        DataController().ToBoxReferences();
        DataController().ClearBoxTexts();
    }
    notify = 1;
    return 1;
}

LRESULT MAIN_SS_VIEW::OnShowRow(WPARAM wParam, LPARAM)
{
    CurrentController().ShowRow(int(wParam));
    return 0;
}

LRESULT MAIN_SS_VIEW::OnSheetSelectionChanged(WPARAM, LPARAM)
{
    CurrentController().SelectionChanged();
    return 0;
}

// Only in analysis mode: the Path sheet's rows follow the Data sheet's box
// rows, the Analysis sheet's columns its fields.
void MAIN_SS_VIEW::RebuildPathAndAnalysis()
{
    CF1Book *book = Book();
    VANTO_DOC *doc = GetDoc();
    if (!book || !doc || !doc->analysisMode)
        return;
    const NotifyOff off(*this);
    SelectSheet(1);
    const std::vector<std::string> formats = DataController().RowTwoFormats();
    const int lastDataRow = book->LastUsedRow();
    SelectSheet(2);
    PathController().Rebuild(FIRST_BOX_ROW, lastDataRow, formats);
    book->Select(2, 1, 2, 1);
    SetRowsInUse();
    SelectSheet(3);
    AnalysisController().RebuildFieldColumns(formats);
    SelectSheet(1);
}

int MAIN_SS_VIEW::AddToPathCounter(BOX &box, int delta)
{
    if (!Book() || box.sheetRow < FIRST_BOX_ROW)
        return -1;
    return PathController().AddToCounter(box.sheetRow, delta);
}

void MAIN_SS_VIEW::ClearPathCounters()
{
    if (Book())
        PathController().ClearCounters();
}

bool MAIN_SS_VIEW::HasTerminationCondition()
{
    CF1Book *book = Book();
    return book && !book->FormulaOnSheet(1, DATA_CONDITION_ROW, 3).empty();
}

// The formula's value on the totals as they stand (the control brings the
// formulas a change touched up to date as they are read): it holds when it
// is exactly 1. Runs ask this at every step.
bool MAIN_SS_VIEW::TerminationConditionHolds()
{
    return TerminationConditionState() > 0;
}

void MAIN_SS_VIEW::RefreshInSync()
{
    DIAGRAM_MODEL *model = GetModel();
    if (!Book() || !model || model->paths.IsEmpty())
        return;
    const NotifyOff off(*this);
    AnalysisController().RefreshInSync();
    if (BookControl *control = GetControl())
        control->Refresh();
}

void MAIN_SS_VIEW::ShowNewPaths()
{
    ShowNewPathNamed(-1, {}, {});
}

void MAIN_SS_VIEW::ShowNewPathNamed(int32_t id, const std::string &name, const std::string &description)
{
    if (!Book())
        return;
    const NotifyOff off(*this);
    AnalysisController().DropRowsOfMissingPaths();
    const std::vector<int> rows = AnalysisController().ListMissingPaths();
    if (id >= 0 && (!name.empty() || !description.empty()))
        NamePathRow(id, name, description);
    if (GetProgramPreferences().analysis.saveToHistory)
        for (int row : rows)
            LogToHistory(row, HISTORY_TITLE_NONE);
    AnalysisController().RefreshInSync();
    if (BookControl *control = GetControl())
        control->Refresh();
}
