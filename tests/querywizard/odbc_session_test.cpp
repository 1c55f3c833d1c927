// The session against the SQLite ODBC driver through private data sources.
#include "querywizard/odbc_session.h"
#include "querywizard/query_messages.h"
#include "querywizard/sql_exception.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "odbc_fixture.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// Each test gets a fresh set-up with two data sources: QwShop with four tables and QwEmpty with
// none. The session is a member, so it exists before SetUp but stays unopened until a test opens
// it.
class Session : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwShop", "shop.db");
        odbc->AddDataSource("QwEmpty", "empty.db");
        std::string failed;
        // A_B and AXB belong together: in a catalogue search pattern the underscore stands for any
        // one character, so an unescaped A_B also finds AXB.
        ASSERT_TRUE(odbc->Execute("QwShop",
                                  {"CREATE TABLE Orders (OrderId INTEGER, CustId INTEGER, Amount NUMERIC(10,2))",
                                   "CREATE TABLE Customers (CustId INTEGER, Name TEXT, \"Home Town\" TEXT)",
                                   "CREATE TABLE \"A_B\" (x INTEGER)", "CREATE TABLE AXB (z INTEGER)",
                                   "INSERT INTO Customers VALUES (1, 'O''Brien', 'Cork')"},
                                  failed))
            << failed;
        ASSERT_TRUE(odbc->Execute("QwEmpty", {}, failed)) << failed;
    }

    std::vector<std::string> TableNames() const
    {
        std::vector<std::string> names;
        for (const CSQLTable *table : session.GetTables())
            names.push_back(table->GetName());
        return names;
    }

    std::unique_ptr<qwtest::OdbcFixture> odbc;
    qwtest::MessageRecorder messages;
    // Declared last, so destroyed first: the session goes while the data sources, their folder and
    // the message recorder still exist.
    CODBCSession session;
};

TEST_F(Session, ListsTheDataSources)
{
    std::vector<std::string> names;
    std::string name, description;
    // 0 and 1 are the ODBC results for success and success with information; any other result,
    // such as the one at the end of the list, stops the loop.
    for (int result = session.GetFirstDataSource(name, description); result == 0 || result == 1;
         result = session.GetNextDataSource(name, description))
        names.push_back(name + "/" + description);
    EXPECT_EQ(names, (std::vector<std::string> {"QwShop/SQLite3", "QwEmpty/SQLite3"}));
}

TEST_F(Session, OpensADataSourceWithItsTablesInNameOrder)
{
    EXPECT_EQ(session.OpenDataSource("QwShop", nullptr, nullptr), 0);
    EXPECT_TRUE(session.IsOpen());
    EXPECT_FALSE(session.IsSourceChanged());
    // The order is by byte value: X (0x58) comes before the underscore (0x5F), so AXB precedes
    // A_B.
    EXPECT_EQ(TableNames(), (std::vector<std::string> {"AXB", "A_B", "Customers", "Orders"}));
    std::vector<std::string> aliases;
    for (const CSQLTable *table : session.GetTables())
        aliases.push_back(table->GetAlias());
    // Aliases are numbered as the tables are loaded, which need not be the name order of the list,
    // so they are sorted before the comparison.
    std::sort(aliases.begin(), aliases.end());
    EXPECT_EQ(aliases, (std::vector<std::string> {"T0", "T1", "T2", "T3"})); // one per table, in load order

    EXPECT_EQ(session.GetQuoteText(), "\"");
    EXPECT_EQ(session.GetDBMSName(), "SQLite");
    EXPECT_EQ(session.GetDataSourceTitle(), "QwShop");
    EXPECT_NE(session.GetCorrelationNames(), 0);
    EXPECT_EQ(session.GetFullConnectString().rfind("DSN=QwShop;", 0), 0u);
    EXPECT_NE(session.GetDatabaseNameMember().find("shop.db"), std::string::npos);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Session, LoadsTheColumnsOfOneTableOnly)
{
    ASSERT_EQ(session.OpenDataSource("QwShop", nullptr, nullptr), 0);
    CSQLTable *pattern = session.FindTable("a_b"); // names compare without regard to case
    ASSERT_NE(pattern, nullptr);
    // EnsureColumns reports success with 1, where OpenDataSource and ExecuteDirect report it with
    // 0.
    EXPECT_EQ(session.EnsureColumns(pattern), 1);
    ASSERT_EQ(pattern->GetColumnCount(), 1); // "AXB" matches the unescaped pattern, and is left out
    size_t position = 0;
    EXPECT_EQ(pattern->GetFirstColumn(position)->GetName(), "x");

    CSQLTable *customers = session.FindTable("Customers");
    ASSERT_EQ(session.EnsureColumns(customers), 1);
    std::vector<std::string> columns;
    // Name, type, qualified name and select reference are joined by colons, so one comparison
    // checks all four. The qualified name uses the table's name, the select reference its alias.
    for (const CSQLField *field : customers->GetFields())
        columns.push_back(field->GetName() + ":" + field->GetTypeName() + ":" + field->GetQualifiedName() + ":" +
                          field->GetSelectReference());
    const std::string alias = customers->GetAlias();
    EXPECT_EQ(columns, (std::vector<std::string> {
                           "CustId:INTEGER:\"Customers\".\"CustId\":\"" + alias + "\".\"CustId\"",
                           "Name:TEXT:\"Customers\".\"Name\":\"" + alias + "\".\"Name\"",
                           "Home Town:TEXT:\"Customers\".\"Home Town\":\"" + alias + "\".\"Home Town\"",
                       }));
}

TEST_F(Session, RunsAStatementAndCarriesTheDriversError)
{
    ASSERT_EQ(session.OpenDataSource("QwShop", nullptr, nullptr), 0);
    EXPECT_EQ(session.ExecuteDirect("SELECT Name FROM Customers WHERE CustId = 1"), 0);

    qwtest::ScriptedAsker asker({"O'Brien"});
    // The prompt is resolved before the statement reaches the driver. The quote in the typed
    // O'Brien has to be doubled on the way, since a lone one would end the literal and the
    // statement would fail.
    EXPECT_EQ(session.ExecuteDirect("SELECT Name FROM Customers WHERE Name = PROMPT(\"Who?\", \"x\", String)"), 0);
    EXPECT_EQ(asker.asked.size(), 1u);

    try {
        session.ExecuteDirect("SELECT Name FROM Nowhere");
        // FAIL leaves the test at once, so a missing exception is not followed by the checks
        // below.
        FAIL() << "no exception";
    } catch (const CSQLException &error) {
        EXPECT_NE(error.GetErrorMessage().find("no such table: Nowhere"), std::string::npos) << error.GetErrorMessage();
        EXPECT_EQ(error.GetSqlState().size(), 5u);
    }
    // The session is still usable.
    EXPECT_EQ(session.ExecuteDirect("SELECT 1"), 0);
}

TEST_F(Session, FailuresToConnect)
{
    try {
        session.OpenDataSource("QwMissing", nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const CSQLException &error) {
        EXPECT_EQ(error.GetSqlState(), "IM002");
        EXPECT_NE(error.GetErrorMessage().find("Data source name not found"), std::string::npos);
    }
    // QwEmpty does connect, but a source without tables counts as cancelled: the result says so,
    // and a message takes the place of an exception.
    EXPECT_EQ(session.OpenDataSource("QwEmpty", nullptr, nullptr), CONNECT_CANCELLED);
    EXPECT_TRUE(session.GetTables().IsEmpty());
    EXPECT_EQ(messages.texts, (std::vector<std::string> {"There were no tables found in the selected data source."}));
    EXPECT_THROW(CODBCSession().ExecuteDirect("SELECT 1"), CSQLException); // no statement yet
}

// The names and password typed (and, later, query files) end up in the
// connect string: items that make the driver load a library or write a file
// are refused before the driver sees them.
TEST_F(Session, RefusesConnectStringsThatLoadCodeOrWriteFiles)
{
    const std::string trace = odbc->Folder() + "/trace.txt";
    // What follows the semicolon would become an item of its own: the first name would put
    // DSN=QwShop;Tracefile=... into the connect string.
    const std::string names[] = {"QwShop;Tracefile=" + trace, "QwShop;LoadExt=" + odbc->Folder() + "/ext.so"};
    for (const std::string &name : names) {
        try {
            session.OpenDataSource(name.c_str(), nullptr, nullptr);
            ADD_FAILURE() << "connected: " << name;
        } catch (const CSQLException &error) {
            EXPECT_NE(error.GetErrorMessage().find("is not allowed in a connect string"), std::string::npos)
                << error.GetErrorMessage();
        }
    }
    // The password goes into the connect string like the name, so an item hidden behind its
    // semicolon is refused too.
    EXPECT_THROW(session.OpenDataSource("QwShop", "me", ("x;Tracefile=" + trace).c_str()), CSQLException);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(access(trace.c_str(), F_OK), -1);

    // What the driver reports back keeps only the allowed items, so that a
    // reconnect with it passes the same check.
    ASSERT_EQ(session.OpenDataSource("QwShop", nullptr, nullptr), 0);
    const std::string full = session.GetFullConnectString();
    EXPECT_EQ(full.find("LoadExt"), std::string::npos) << full;
    EXPECT_EQ(full.find("Tracefile"), std::string::npos) << full;
    EXPECT_NE(full.find("Database="), std::string::npos) << full;
    session.Disconnect();
    EXPECT_EQ(session.Connect(), 0);
    EXPECT_TRUE(messages.texts.empty());
}

// The driver speaks UTF-8, the library Windows-1252: names come in
// converted, and statements built from them go out converted back.
TEST_F(Session, NamesAndStatementsCrossTheDriverInItsEncoding)
{
    odbc->AddDataSource("QwText", "text.db");
    std::string failed;
    // The literals are split before the e because it is a hex digit and would otherwise be read as
    // part of the \x escape before it. The UTF-8 pairs C3 B6 and C3 9F are the Windows-1252 bytes
    // F6 and DF expected below.
    ASSERT_TRUE(odbc->Execute("QwText", {"CREATE TABLE \"Gr\xC3\xB6\xC3\x9F" "e\" (\"Ma\xC3\x9F\" TEXT)",
                                         "INSERT INTO \"Gr\xC3\xB6\xC3\x9F" "e\" VALUES ('gro\xC3\x9F')"},
                              failed))
        << failed;
    ASSERT_EQ(session.OpenDataSource("QwText", nullptr, nullptr), 0);
    EXPECT_EQ(TableNames(), (std::vector<std::string> {"Gr\xF6\xDF" "e"}));
    CSQLTable *table = session.FindTable("Gr\xF6\xDF" "e");
    ASSERT_TRUE(table);
    ASSERT_EQ(session.EnsureColumns(table), 1);
    const CSQLField *field = table->GetFields().GetAt(0);
    EXPECT_EQ(field->GetName(), "Ma\xDF");

    const std::string query = "SELECT " + field->GetQuotedName() + " FROM " + table->GetQuotedName() +
                              " WHERE " + field->GetQuotedName() + " = 'gro\xDF'";
    // Success shows the way out: with the bytes F6 and DF sent unconverted, the name would match
    // no table of the database.
    EXPECT_EQ(session.ExecuteDirect(query), 0) << query;
    try {
        session.ExecuteDirect("SELECT 1 FROM \"Gr\xF6\xDF" "er\"");
        FAIL() << "no exception";
    } catch (const CSQLException &error) {
        EXPECT_NE(error.GetErrorMessage().find("no such table: Gr\xF6\xDF" "er"), std::string::npos)
            << error.GetErrorMessage();
    }
}

// Records the change notices the session sends its owner.
class Owner : public SessionOwner {
public:
    LRESULT OnQueryChanged(WPARAM code, LPARAM) override
    {
        codes.push_back(code);
        return 0;
    }
    std::vector<WPARAM> codes;
};

TEST_F(Session, AReconnectKeepsTheTablesOfTheSameDatabase)
{
    Owner owner;
    session.SetOwnerWindow(&owner);
    ASSERT_EQ(session.OpenDataSource("QwShop", nullptr, nullptr), 0);
    // The pointer is kept over the disconnect: finding the same object again shows that the tables
    // were not loaded anew, so pointers held to them stay valid.
    CSQLTable *first = session.FindTable("Orders");
    session.Disconnect();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.Connect(), 0);
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.FindTable("Orders"), first);
    // No notice came, neither for the first opening nor for the reconnect to the same database.
    EXPECT_TRUE(owner.codes.empty());
}

TEST(SessionText, ConnectStringsAndTheDatabaseItem)
{
    CODBCSession session;
    std::string out;
    // The empty user leaves out the UID item altogether. The result is the length: 9 for DSN=Shop;
    // and 7 for PWD=pw; make 16.
    EXPECT_EQ(session.BuildConnectString(out, "Shop", "", "pw"), 16);
    EXPECT_EQ(out, "DSN=Shop;PWD=pw;");

    std::string connect = "DSN=x;DBQ=C:\\data\\shop.mdb;UID=a";
    // The item goes with its semicolon, so no empty item is left behind, and the session keeps the
    // string as it was before the cut.
    EXPECT_EQ(session.ExtractDatabaseFile(connect, TRUE), "C:\\data\\shop.mdb");
    EXPECT_EQ(connect, "DSN=x;UID=a");
    EXPECT_EQ(session.GetFullConnectString(), "DSN=x;DBQ=C:\\data\\shop.mdb;UID=a");
    connect = "DSN=y;UID=b";
    // Without a DBQ item the string is left alone and the file name is empty.
    EXPECT_EQ(session.ExtractDatabaseFile(connect, TRUE), "");
    EXPECT_EQ(connect, "DSN=y;UID=b");
}

} // namespace
