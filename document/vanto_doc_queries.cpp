// The document's data-query commands: a query built in the query wizard
// library is run into the worksheet and kept in the document's list, where
// Manage Data Queries and Refresh All find it again.
#include "vanto_doc.h"
#include "diagram_command_ids.h"
#include "query_runner.h"
#include "worksheet_link.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/cursors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace {

constexpr UINT IDS_QUERY_FILE_FILTER = 355;
constexpr const char *QUERY_FILE_FILTER = "Database Query(*.kmq)|*.kmq|";
constexpr const char *MSG_NO_WIZARD = "Problem with init KELM wizard";

VANTO_DOC::ManageQueriesDialog g_manageQueriesDialog = nullptr;

// The query file the user picks; "" when cancelled.
std::string ChooseQueryFile()
{
    std::string filter;
    if (!LoadResourceString(IDS_QUERY_FILE_FILTER, filter))
        filter = QUERY_FILE_FILTER;
    FileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter.c_str());
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}

} // namespace

void VANTO_DOC::SetManageQueriesDialog(ManageQueriesDialog dialog)
{
    g_manageQueriesDialog = dialog;
}

void VANTO_DOC::OnUpdateNewQuery(CmdUI *cmdUI)
{
    cmdUI->Enable(analysisMode && worksheet && worksheet->CanRunQuery());
}

void VANTO_DOC::OnNewQuery(UINT id)
{
    if (!worksheet || !worksheet->CanRunQuery())
        return;
    worksheet->SyncQueryNames(QUERY_NAMES_READ);
    QUERY_RUNNER runner;
    if (!runner.Load()) {
        AppMessageBox(MSG_NO_WIZARD);
        return;
    }
    void *prior = nullptr;
    if (id == ID_RUN_QUERY_FILE) {
        const std::string path = ChooseQueryFile();
        if (path.empty() || !(prior = runner.LoadQueryFile(path)))
            return;
    }
    if (runner.RunWizard(prior) != 0)
        return;
    std::string range;
    if (worksheet->RunQuery(runner.GetConnectString(), runner.GetSqlText(), range) == 1 && !range.empty()) {
        AddQuery(runner.GetConnectString(), runner.GetSqlText(), runner.GetQueryFile(), range,
                 worksheet->GetCurrentSheet());
        SetModifiedFlag(TRUE);
    }
    model.commandFlags.Set(COMMAND_FLAGS::HAS_QUERIES, model.queries.IsEmpty() ? 0 : 1);
}

// The query name follows the running number, the range name the count.
int VANTO_DOC::AddQuery(const std::string &connect, const std::string &sql, const std::string &queryFile,
                        const std::string &range, int sheet)
{
    auto record = std::make_unique<QUERY_RECORD>();
    record->connectString = connect;
    record->sqlText = sql;
    record->queryFile = queryFile;
    record->range = range;
    record->sheet = sheet;
    QUERY_RECORD &added = *record;
    const int index = model.queries.Add(std::move(record));
    added.queryName = MakeQueryName(model.queries.RunningNumber());
    added.rangeName = MakeRangeName(model.queries.GetCount());
    if (worksheet)
        worksheet->DefineName(added.rangeName, range);
    return index;
}

// The dialog works on a copy; with OK the copy replaces the list and the
// workbook's names are made anew, numbered in list order.
void VANTO_DOC::OnManageQueries()
{
    if (worksheet)
        worksheet->SyncQueryNames(QUERY_NAMES_READ);
    QUERY_LIST copy;
    copy.CopyFrom(model.queries);
    const int sheet = worksheet ? worksheet->GetCurrentSheet() : 1;
    if (g_manageQueriesDialog && g_manageQueriesDialog(*this, copy, sheet)) {
        if (worksheet)
            worksheet->SyncQueryNames(QUERY_NAMES_DELETE);
        model.queries.DeleteAll();
        copy.RemoveEmpty();
        model.queries.CopyFrom(copy);
        model.queries.RenumberRangeNames();
        if (worksheet)
            worksheet->SyncQueryNames(QUERY_NAMES_DEFINE);
        SetModifiedFlag(TRUE);
    }
    model.commandFlags.Set(COMMAND_FLAGS::HAS_QUERIES, model.queries.IsEmpty() ? 0 : 1);
}

// Each query runs on its own sheet; a failed one does not stop the rest,
// and the sheet that was current comes back.
void VANTO_DOC::OnRefreshAll()
{
    if (!worksheet)
        return;
    const int count = model.queries.GetCount();
    WaitCursor wait;
    const int kept = worksheet->GetCurrentSheet();
    for (int i = 0; i < count; ++i) {
        if (const QUERY_RECORD *record = model.queries.Get(i))
            worksheet->SelectSheet(record->sheet);
        worksheet->RefreshQuery(i);
    }
    worksheet->SelectSheet(kept);
}
