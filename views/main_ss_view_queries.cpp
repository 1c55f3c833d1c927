// The data queries of the worksheet view: whether a query may be placed at
// the active cell, running a query into the current sheet through the
// control's data source, and keeping each query's range and its defined
// name in step.
#include "main_ss_view.h"
#include "query_password.h"
#include "document/vanto_doc.h"
#include "document/worksheet_link.h"
#include "model/diagram_model.h"
#include "outside/workbook/cf1book.h"
#include "platform/sql_statement_check.h"
#include "platform/ui/message_box.h"
#include <algorithm>

namespace {

constexpr const char *MSG_BAD_CONNECTION = "Invalid Connection Spec\nFailed to connect.";
constexpr const char *MSG_BAD_QUERY = "Invalid Query Spec\nFailed to run the query.";
constexpr const char *MSG_BAD_RANGE = "Invalid Range";
constexpr int WORK_SHEET = 5;

} // namespace

// On "Data" only the box rows' data-field cells take a query; on "Work"
// any cell does.
int MAIN_SS_VIEW::CanRunQuery()
{
    CF1Book *book = Book();
    if (!book || (currentSheet != 1 && currentSheet != WORK_SHEET))
        return 0;
    if (currentSheet == WORK_SHEET)
        return 1;
    return book->ActiveRow() >= FIRST_BOX_ROW && book->ActiveCol() >= FIRST_FIELD_COL ? 1 : 0;
}

int MAIN_SS_VIEW::ParseRange(const std::string &range, int &r1, int &c1, int &r2, int &c2)
{
    CF1Book &book = *Book();
    const CellRange held = book.SelectionRange(0);
    try {
        book.SetSelectionText(range);
    } catch (const WorkbookError &) {
        AppMessageBox(MSG_BAD_RANGE);
        return 0;
    }
    const CellRange read = book.SelectionRange(0);
    r1 = read.r1, c1 = read.c1, r2 = read.r2, c2 = read.c2;
    book.Select(held.r1, held.c1, held.r2, held.c2);
    return 1;
}

// Only a single SELECT statement runs; a password the wizard masked is
// asked for (query_password.h). The result goes to the active cell,
// or to the first cell of the range given. The run leaves the last filled row and column as the rows and
// columns in use; those are put back afterwards and bound the range.
int MAIN_SS_VIEW::RunQuery(const std::string &connect, const std::string &sql, std::string &range)
{
    CF1Book *book = Book();
    if (!book || connect.empty() || sql.empty())
        return 0;
    if (!IsSingleSelect(sql)) {
        AppMessageBox(MSG_BAD_QUERY);
        return 0;
    }
    std::string forRun;
    if (!ConnectStringForRun(connect, forRun))
        return 0;
    try {
        book->ConnectDataSource(forRun);
    } catch (const WorkbookError &) {
        std::fill(forRun.begin(), forRun.end(), '\0');
        ForgetQueryPassword(connect);
        AppMessageBox(MSG_BAD_CONNECTION);
        return 0;
    }
    std::fill(forRun.begin(), forRun.end(), '\0');
    const int result = RunConnectedQuery(*book, sql, range);
    book->CloseDataSource();
    if (result)
        AcceptAllChanges();
    return result;
}

int MAIN_SS_VIEW::RunConnectedQuery(CF1Book &book, const std::string &sql, std::string &range)
{
    try {
        const int rowsInUse = book.RowsInUse(), colsInUse = book.ColsInUse();
        int row = book.ActiveRow(), col = book.ActiveCol();
        if (!range.empty()) {
            int r2 = 0, c2 = 0;
            if (!ParseRange(range, row, col, r2, c2))
                return 0;
            if (row > rowsInUse || col > colsInUse)
                return 0;
        }
        QueryOptions options;
        options.columnNames = true;
        book.QueryIntoRange(sql, row, col, options);
        const int lastRow = std::min(book.RowsInUse(), rowsInUse);
        const int lastCol = std::min(book.ColsInUse(), colsInUse);
        book.SetRowsInUse(rowsInUse);
        book.SetColsInUse(colsInUse);
        range = book.SheetName(currentSheet) + "!" + book.ReferenceText(row, col, true) + ":" +
                book.ReferenceText(lastRow, lastCol, true);
        return 1;
    } catch (const WorkbookError &) {
        AppMessageBox(MSG_BAD_QUERY);
        return 0;
    }
}

void MAIN_SS_VIEW::SyncQueryNames(int mode)
{
    CF1Book *book = Book();
    DIAGRAM_MODEL *model = GetModel();
    if (!book || !model)
        return;
    QUERY_LIST &list = model->queries;
    for (int i = 0; i < list.GetCount(); ++i) {
        QUERY_RECORD *record = list.Get(i);
        if (!record || record->rangeName.empty())
            continue;
        try {
            if (mode == QUERY_NAMES_READ) {
                // A name the user removed leaves the range the query had.
                if (std::string reference = book->DefinedName(record->rangeName); !reference.empty())
                    record->range = reference;
            }
            else if (mode == QUERY_NAMES_DEFINE)
                book->SetDefinedName(record->rangeName, record->range);
            else if (mode == QUERY_NAMES_DELETE)
                book->DeleteDefinedName(record->rangeName);
        } catch (const WorkbookError &) {
            // A name the workbook refuses leaves that record as it is.
        }
    }
}

int MAIN_SS_VIEW::RefreshQuery(int index)
{
    DIAGRAM_MODEL *model = GetModel();
    CF1Book *book = Book();
    if (!model || !book || index < 0 || index >= model->queries.GetCount())
        return 0;
    SyncQueryNames(QUERY_NAMES_READ);
    QUERY_RECORD *record = model->queries.Get(index);
    if (!record)
        return 0;
    // Without a range the result would land on whatever cell is active,
    // over the user's data: such a query is not run.
    std::string range = record->range;
    if (range.empty())
        return 0;
    if (RunQuery(record->connectString, record->sqlText, range) != 1)
        return 0;
    const bool named = !book->DefinedName(record->rangeName).empty();
    if (range != record->range || !named) {
        record->range = range;
        try {
            if (named)
                book->DeleteDefinedName(record->rangeName);
            book->SetDefinedName(record->rangeName, range);
        } catch (const WorkbookError &) {
            // A name the workbook refuses keeps the record's own range.
        }
    }
    return 1;
}
