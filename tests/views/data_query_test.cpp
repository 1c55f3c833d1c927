// Data queries in a document's worksheet, run against an SQLite database
// through the ODBC driver manager: where a query may be placed, a query
// placed, saved, reopened and refreshed where its range name points,
// Refresh All across sheets, and Manage Data Queries' renumbering.
#include "sheet_document_fixture.h"
#include "common/wizard_script.h"
#include "document/diagram_command_ids.h"
#include "document/worksheet_link.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "views/query_password.h"
#include "sql_statements.h"
#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace kvtest;

namespace {

const char *const DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

void Execute(const std::string &connect, const std::vector<std::string> &statements)
{
    std::string failed;
    ASSERT_TRUE(RunSqlStatements(connect, statements, failed)) << failed;
}

// The driver list, in a folder kept while the test program runs: once the
// wizard has listed the data sources, the driver manager keeps to the
// folder it read the drivers from.
const std::string &DriverFolder()
{
    static TempFolder folder;
    static const bool written = static_cast<bool>(std::ofstream(folder.File("odbcinst.ini"))
                                                  << "[SQLite3]\nDriver=" << DRIVER << "\n");
    (void)written;
    return folder.Path();
}

constexpr int WORK = 5;
const std::string SQL = "SELECT name, qty FROM items ORDER BY name";

class DataQueryTest : public SheetDocumentTest {
protected:
    void SetUp() override
    {
        if (access(DRIVER, R_OK) != 0)
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        // A data source whose entry holds a password.
        std::ofstream(dir.File("odbc.ini")) << "[QwLocked]\nDriver=SQLite3\nDatabase=" << dir.File("shop.db")
                                            << "\nPWD=s3cret\n";
        setenv("ODBCSYSINI", DriverFolder().c_str(), 1);
        setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
        connect = "DRIVER={SQLite3};Database=" + dir.File("shop.db") + ";";
        Execute(connect, {"CREATE TABLE items (name TEXT, qty INTEGER)", "INSERT INTO items VALUES ('ink', 3)",
                          "INSERT INTO items VALUES ('pen', 10)"});
        SheetDocumentTest::SetUp();
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxScript(nullptr);
        VANTO_DOC::SetManageQueriesDialog(nullptr);
        if (view)
            SheetDocumentTest::TearDown();
    }
    // Runs the query at the active cell of the sheet and records it.
    int Place(int sheet, int row, int col, const std::string &sql = SQL)
    {
        view->SelectSheet(sheet);
        Book().MakeActive(row, col);
        std::string range;
        if (view->RunQuery(connect, sql, range) != 1)
            return -1;
        return doc.AddQuery(connect, sql, "", range, sheet);
    }

    TempFolder dir;
    std::string connect;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(DataQueryTest, QueriesArePlacedOnlyOnTheWorkSheetAndTheDataFieldCells)
{
    const struct {
        int sheet, row, col, can;
    } cases[] = {{WORK, 1, 1, 1}, {1, FIRST_BOX_ROW, FIRST_FIELD_COL, 1}, {1, FIRST_BOX_ROW - 1, FIRST_FIELD_COL, 0},
                 {1, FIRST_BOX_ROW, FIRST_FIELD_COL - 1, 0}, {2, 9, 9, 0}, {3, 9, 9, 0}, {4, 9, 9, 0}};
    for (const auto &c : cases) {
        view->SelectSheet(c.sheet);
        Book().MakeActive(c.row, c.col);
        EXPECT_EQ(view->CanRunQuery(), c.can) << c.sheet << " " << c.row << "," << c.col;
    }
}

// The result fills from the active cell with the column names first; the
// query and its range get the first names and the workbook the range name.
TEST_F(DataQueryTest, APlacedQueryIsSavedReopenedAndRefreshedWhereItsNamePoints)
{
    ASSERT_EQ(Place(WORK, 2, 2), 0);
    const QUERY_RECORD &placed = *doc.model.queries.Get(0);
    EXPECT_EQ(placed.range, "Work!$B$2:$C$4");
    EXPECT_EQ(placed.queryName, "KestrovaQueryName_1");
    EXPECT_EQ(placed.rangeName, "KestrovaRangeName_1");
    EXPECT_EQ(placed.sheet, WORK);
    EXPECT_EQ(Book().DefinedName("KestrovaRangeName_1"), "Work!$B$2:$C$4");
    EXPECT_EQ(Book().TextOnSheet(WORK, 2, 2), "name");
    EXPECT_EQ(Book().NumberOnSheet(WORK, 4, 3), 10);

    const std::string path = dir.File("shop.kvm");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    SheetDocumentTest::TearDown();
    view = nullptr;

    VANTO_DOC reopened;
    reopened.autoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    FrameWnd *frame2 = nullptr;
    MAIN_SS_VIEW *view2 = OpenSheetView(reopened, frame2);
    CF1Book &book = *view2->Book();
    ASSERT_EQ(reopened.model.queries.GetCount(), 1);
    EXPECT_EQ(reopened.model.queries.Get(0)->connectString, connect);
    EXPECT_EQ(reopened.model.queries.Get(0)->sqlText, SQL);
    EXPECT_EQ(book.DefinedName("KestrovaRangeName_1"), "Work!$B$2:$C$4");
    EXPECT_EQ(reopened.model.commandFlags.Get(COMMAND_FLAGS::HAS_QUERIES), 1); // Refresh All is offered

    // Rows inserted above move the name; the refresh follows it.
    view2->SelectSheet(WORK);
    book.InsertRange(1, 1, 2, WB_MAX_COL, WB_SHIFT_ROWS);
    Execute(connect, {"INSERT INTO items VALUES ('cap', 7)"});
    view2->SelectSheet(1);
    reopened.OnCmdMsg(ID_REFRESH_ALL, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(view2->GetCurrentSheet(), 1);
    EXPECT_EQ(reopened.model.queries.Get(0)->range, "Work!$B$4:$C$7");
    EXPECT_EQ(book.DefinedName("KestrovaRangeName_1"), "Work!$B$4:$C$7");
    EXPECT_EQ(book.TextOnSheet(WORK, 5, 2), "cap");
    EXPECT_EQ(book.NumberOnSheet(WORK, 7, 3), 10);
    EXPECT_TRUE(messages.empty());
    frame2->DestroyWindow();
    PumpWaitingMessages();
}

TEST_F(DataQueryTest, FailuresAreToldAndPlaceNothing)
{
    const struct {
        const char *connect, *sql, *message;
    } cases[] = {
        {"DRIVER={SQLite3};LoadExt=/tmp/x.so;", "SELECT 1", "Invalid Connection Spec\nFailed to connect."},
        {nullptr, "SELECT nothing FROM nowhere", "Invalid Query Spec\nFailed to run the query."},
        {nullptr, "DELETE FROM items", "Invalid Query Spec\nFailed to run the query."},
    };
    view->SelectSheet(WORK);
    for (const auto &c : cases) {
        messages.clear();
        std::string range;
        EXPECT_EQ(view->RunQuery(c.connect ? c.connect : connect, c.sql, range), 0) << c.message;
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(range.empty());
    }
    std::string range = "Nowhere!$A$1:$B$2";
    messages.clear();
    EXPECT_EQ(view->RunQuery(connect, SQL, range), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid Range"});
}

// A password the wizard masked is asked for when the query runs, once per
// source while the program runs; the document keeps only the mask, and a
// refused connection asks again next time.
TEST_F(DataQueryTest, AMaskedPasswordIsAskedForOncePerSource)
{
    std::vector<std::string> asked;
    bool answer = true;
    SetQueryPasswordAsker([&](const std::string &source, std::string &password) {
        asked.push_back(source);
        password = "se;cret";
        return answer;
    });
    const std::string masked = connect + "UID=ann;PWD=#1;";
    std::string forRun;
    ASSERT_TRUE(ConnectStringForRun(masked, forRun));
    EXPECT_EQ(forRun, connect + "UID=ann;PWD={se;cret};");
    ForgetQueryPassword(masked);
    asked.clear();

    view->SelectSheet(WORK);
    std::string range;
    answer = false; // Cancel runs nothing and tells nothing
    EXPECT_EQ(view->RunQuery(masked, SQL, range), 0);
    answer = true;
    for (int run = 0; run < 2; ++run) {
        range.clear();
        EXPECT_EQ(view->RunQuery(masked, SQL, range), 1);
    }
    EXPECT_EQ(asked, std::vector<std::string>(2, connect + "UID=ann;PWD=;"));
    EXPECT_TRUE(messages.empty());
    // Another source, and a string without a mask, ask nothing more.
    EXPECT_TRUE(ConnectStringForRun(connect, forRun));
    EXPECT_EQ(forRun, connect);
    EXPECT_EQ(asked.size(), 2u);
    // A refused connection forgets the password.
    const std::string refused = "DRIVER={NoSuchDriver};UID=ann;PWD=#2;";
    EXPECT_EQ(view->RunQuery(refused, SQL, range), 0);
    EXPECT_EQ(view->RunQuery(refused, SQL, range), 0);
    EXPECT_EQ(asked.size(), 4u);
    SetQueryPasswordAsker(nullptr);
    ForgetQueryPassword(masked);
}

// The whole New Query command on a data source whose entry holds a
// password: the wizard finishes, the password is asked for and the result
// placed; the command ends, unloading the wizard library with its password
// table, and the program goes on to run the command again.
TEST_F(DataQueryTest, ANewQueryOnASourceWithAPasswordRunsToItsEndAndTheProgramGoesOn)
{
    std::vector<std::string> asked;
    SetQueryPasswordAsker([&](const std::string &source, std::string &password) {
        asked.push_back(source);
        password = "s3cret";
        return true;
    });
    view->SelectSheet(WORK);
    for (int run = 0; run < 2; ++run) {
        Book().MakeActive(1, 1 + 4 * run);
        WizardScript({[] { ChooseDataSource("QwLocked"); }, [] { PressWizardButton(ID_WIZNEXT); }, PickFirstTable,
                      [] { PressWizardButton(ID_WIZNEXT); }, [] { PressWizardButton(ID_WIZNEXT); },
                      [] { PressWizardButton(ID_WIZNEXT); }, [] { PressWizardButton(ID_WIZFINISH); }});
        doc.OnCmdMsg(ID_NEW_QUERY, CN_COMMAND, nullptr, nullptr);
    }
    ASSERT_EQ(doc.model.queries.GetCount(), 2);
    const QUERY_RECORD &placed = *doc.model.queries.Get(0);
    EXPECT_NE(placed.connectString.find("PWD=#1"), std::string::npos) << placed.connectString;
    EXPECT_EQ(placed.connectString.find("s3cret"), std::string::npos) << placed.connectString;
    EXPECT_EQ(placed.sqlText.rfind("SELECT ", 0), 0u) << placed.sqlText;
    EXPECT_EQ(asked.size(), 1u); // once for the source while the program runs
    EXPECT_EQ(placed.range, "Work!$A$1:$B$3");
    EXPECT_EQ(doc.model.queries.Get(1)->range, "Work!$E$1:$F$3");
    EXPECT_TRUE(messages.empty()) << messages.front();
    SetQueryPasswordAsker(nullptr);
    ForgetQueryPassword(placed.connectString);
}

// The first of three queries deleted: the others keep their query names,
// take the range names 1 and 2, and the workbook holds exactly those.
TEST_F(DataQueryTest, ManagingRenumbersTheRangeNames)
{
    for (int row : {1, 10, 20})
        ASSERT_GE(Place(WORK, row, 1), 0);
    VANTO_DOC::SetManageQueriesDialog([](VANTO_DOC &, QUERY_LIST &copy, int sheet) {
        EXPECT_EQ(sheet, WORK);
        copy.Clear(0);
        copy.Get(2)->queryName = "Stock";
        copy.RemoveEmpty();
        return true;
    });
    doc.OnCmdMsg(ID_MANAGE_QUERIES, CN_COMMAND, nullptr, nullptr);
    const QUERY_LIST &list = doc.model.queries;
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(0)->queryName, "KestrovaQueryName_2");
    EXPECT_EQ(list.Get(1)->queryName, "Stock");
    EXPECT_EQ(list.Get(0)->rangeName, "KestrovaRangeName_1");
    EXPECT_EQ(list.Get(1)->rangeName, "KestrovaRangeName_2");
    EXPECT_EQ(Book().DefinedNames(), (std::vector<std::string>{"KestrovaRangeName_1", "KestrovaRangeName_2"}));
    EXPECT_EQ(Book().DefinedName("KestrovaRangeName_2"), "Work!$A$20:$B$22");
    EXPECT_EQ(doc.model.commandFlags.Get(COMMAND_FLAGS::HAS_QUERIES), 1);
}

// A range name the user removed: the query refreshes where it last lay
// and gets its name back; one without any range is not run at all, so its
// rows never land on the active cell.
TEST_F(DataQueryTest, ARefreshWithoutItsRangeNameKeepsToItsLastRange)
{
    ASSERT_EQ(Place(WORK, 3, 3), 0);
    Book().DeleteDefinedName("KestrovaRangeName_1");
    Execute(connect, {"INSERT INTO items VALUES ('cap', 7)"});
    Book().MakeActive(1, 1);
    EXPECT_EQ(view->RefreshQuery(0), 1);
    EXPECT_EQ(doc.model.queries.Get(0)->range, "Work!$C$3:$D$6");
    EXPECT_EQ(Book().DefinedName("KestrovaRangeName_1"), "Work!$C$3:$D$6");
    EXPECT_EQ(Book().TextOnSheet(WORK, 6, 3), "pen");

    Book().DeleteDefinedName("KestrovaRangeName_1");
    doc.model.queries.Get(0)->range.clear();
    EXPECT_EQ(view->RefreshQuery(0), 0);
    EXPECT_EQ(Book().TextOnSheet(WORK, 1, 1), "");
}
