// A query run into a range through the ODBC driver manager and the SQLite
// driver, with private driver settings and a database made in a temporary
// folder (the driver creates stray files in the working folder when a
// connect string goes wrong, so the test works there too).
#include "outside/workbook/cf1book.h"
#include "outside/workbook/odbc_source.h"
#include "common/test_util.h"
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

const char *const DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Runs statements through a plain ODBC connection.
void Execute(const std::string &connect, const std::vector<std::string> &statements)
{
    SQLHENV env;
    SQLHDBC dbc;
    SQLHSTMT stmt;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string in = connect;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(in.data()), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT)));
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    for (std::string s : statements)
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(s.data()), SQL_NTS))) << s;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

class Odbc : public testing::Test {
protected:
    void SetUp() override
    {
        if (access(DRIVER, R_OK) != 0)
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        std::ofstream(dir.File("odbcinst.ini")) << "[SQLite3]\nDriver=" << DRIVER << "\n";
        std::ofstream(dir.File("odbc.ini")) << "";
        setenv("ODBCSYSINI", dir.Path().c_str(), 1);
        setenv("ODBCINI", dir.File("odbc.ini").c_str(), 1);
        char buf[4096];
        oldFolder = getcwd(buf, sizeof buf) ? buf : "/";
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
        connect = "DRIVER={SQLite3};Database=" + dir.File("shop.db") + ";";
        Execute(connect, {"CREATE TABLE items (name TEXT, price REAL, qty INTEGER)",
                          "INSERT INTO items VALUES ('pen', 2.5, 10)", "INSERT INTO items VALUES ('ink', NULL, 3)",
                          "INSERT INTO items VALUES ('caf\xC3\xA9', 1.25, 7)"});
    }
    void TearDown() override
    {
        if (!oldFolder.empty()) {
            EXPECT_EQ(chdir(oldFolder.c_str()), 0);
        }
    }
    kvtest::TempFolder dir;
    std::string oldFolder;
    std::string connect;
};

TEST_F(Odbc, QueryFillsARangeAndTheRowsInUse)
{
    CF1Book b;
    b.SetText(9, 9, "beyond");
    b.ConnectDataSource(connect);
    const CellRange filled = b.QueryIntoRange("SELECT name, price, qty FROM items ORDER BY qty DESC", 5, 4, QueryOptions{});
    b.CloseDataSource();
    EXPECT_EQ(filled, (CellRange{5, 4, 7, 6}));
    EXPECT_EQ(b.Text(5, 4), "pen");
    EXPECT_EQ(b.Number(5, 5), 2.5);
    EXPECT_EQ(b.CellType(5, 6), WB_TYPE_NUMBER);
    EXPECT_EQ(b.Text(6, 4), "caf\xE9"); // kept in the book's code page
    EXPECT_EQ(b.CellType(7, 5), WB_TYPE_EMPTY); // NULL
    EXPECT_EQ(b.RowsInUse(), 7);
    EXPECT_EQ(b.ColsInUse(), 6);

    b.ConnectDataSource(connect);
    QueryOptions named;
    named.columnNames = true;
    named.setRowsInUse = false;
    EXPECT_EQ(b.QueryIntoRange("SELECT qty FROM items WHERE qty > 100", 1, 1, named), (CellRange{1, 1, 1, 1}));
    EXPECT_EQ(b.Text(1, 1), "qty");
    EXPECT_EQ(b.RowsInUse(), 7);
}

TEST_F(Odbc, FailuresAreReported)
{
    CF1Book b;
    EXPECT_THROW(b.QueryIntoRange("SELECT 1", 1, 1, QueryOptions{}), WorkbookError); // not connected
    EXPECT_THROW(b.ConnectDataSource("DSN=NoSuchSource;"), WorkbookError);
    EXPECT_THROW(b.ConnectDataSource(std::string("DRIVER=") + DRIVER + ";Database=x.db"), WorkbookError);
    EXPECT_THROW(b.ConnectDataSource("FILEDSN=/tmp/x.dsn"), WorkbookError);
    b.ConnectDataSource(connect);
    b.SetText(1, 1, "kept");
    EXPECT_THROW(b.QueryIntoRange("SELECT nothing FROM nowhere", 1, 1, QueryOptions{}), WorkbookError);
    EXPECT_THROW(b.QueryIntoRange("SELECT name FROM items", 65535, 1, QueryOptions{}), WorkbookError); // 3 rows do not fit
    EXPECT_EQ(b.Text(1, 1), "kept");
    EXPECT_EQ(b.CellType(65535, 1), WB_TYPE_EMPTY);
}

// A connect string comes from a stored book: items that make the driver
// load a library or write a file are refused before anything is connected.
TEST_F(Odbc, ConnectStringsThatLoadCodeOrWriteFilesAreRefused)
{
    const std::string trace = dir.File("trace.txt");
    const std::string refused[] = {
        connect + "Tracefile=" + trace,
        connect + "LoadExt=" + dir.File("ext.so"),
        connect + "PWD={x;Tracefile=" + trace + "}", // this driver does not read braces
        "DRIVER=libsqlite3odbc.so;Database=" + dir.File("shop.db"),
    };
    for (const std::string &text : refused) {
        CF1Book b;
        try {
            b.ConnectDataSource(text);
            ADD_FAILURE() << "connected: " << text;
        } catch (const WorkbookError &error) {
            EXPECT_NE(std::string(error.what()).find("connect string"), std::string::npos) << error.what();
        }
        EXPECT_NE(access(trace.c_str(), F_OK), 0) << text;
    }
    CF1Book b;
    b.ConnectDataSource(connect + "Timeout=2000;PWD={Tracefile=" + trace + "}"); // braces hold a value only
    EXPECT_EQ(b.QueryIntoRange("SELECT COUNT(*) FROM items", 1, 1, QueryOptions{}), (CellRange{1, 1, 1, 1}));
    EXPECT_EQ(b.Number(1, 1), 3);
    EXPECT_NE(access(trace.c_str(), F_OK), 0);
}

} // namespace
