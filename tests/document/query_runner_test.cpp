// The command text the query wizard library hands back, cut into the
// connect string and the SQL text; and the library found in the program
// folder by its entry table.
#include "document/query_runner.h"
#include <gtest/gtest.h>

namespace {

struct CUT_CASE {
    const char *what;
    const char *text;
    const char *connect;
    const char *sql;
};

const CUT_CASE CUTS[] = {
    {"plain", "GET CAPTURE ODBC /CONNECT='DSN=Shop;UID=ann' /SELECT name FROM items.",
     "DSN=Shop;UID=ann", "SELECT name FROM items"},
    {"a doubled quote only toggles", "GET CAPTURE ODBC /CONNECT='PWD=a''b' /SELECT x FROM t.", "PWD=ab",
     "SELECT x FROM t"},
    {"quoted runs are joined", "/CONNECT='DSN=A;' 'UID=b' /SELECT x FROM t.", "DSN=A;UID=b", "SELECT x FROM t"},
    {"a slash is kept", "/CONNECT='DSN=A' /SELECT a/b FROM t WHERE d = '1/2/05'.", "DSN=A",
     "SELECT a/b FROM t WHERE d = '1/2/05'"},
    {"a column named VARIABLE_X", "/CONNECT='DSN=A' /SELECT VARIABLE_X FROM t.", "DSN=A", "SELECT VARIABLE_X FROM t"},
    {"the labels after the statement go",
     "/CONNECT='DSN=A' /SELECT x FROM t.\nVARIABLE LABELS x 'The x'.", "DSN=A", "SELECT x FROM t"},
    {"labels words in a string stay", "/CONNECT='DSN=A' /SELECT x FROM t WHERE a = '. VARIABLE LABELS'.",
     "DSN=A", "SELECT x FROM t WHERE a = '. VARIABLE LABELS'"},
    {"the last full stop cuts", "/CONNECT='DSN=A' /SELECT t.x FROM t.\r\nExecute.", "DSN=A",
     "SELECT t.x FROM t. Execute"},
    {"a full stop in a string is no end", "/CONNECT='DSN=A' /SELECT x FROM t WHERE n = 'Mr.'", "DSN=A",
     "SELECT x FROM t WHERE n = 'Mr.'"},
    {"line breaks become blanks", "/CONNECT='DSN=A' /SELECT x\r\nFROM\tt.", "DSN=A", "SELECT x FROM t"},
    {"line breaks inside quotes are left out", "/CONNECT='DSN=A;\r\nUID=b' /SELECT x FROM t.", "DSN=A;UID=b",
     "SELECT x FROM t"},
    {"the marker in the connect string's quotes", "/CONNECT='DSN=/SELECT' /SELECT x FROM t.", "DSN=/SELECT",
     "SELECT x FROM t"},
    {"no /SELECT", "/CONNECT='DSN=A'", "DSN=A", ""},
    {"no full stop", "/CONNECT='DSN=A' /SELECT x FROM t", "DSN=A", "SELECT x FROM t"},
};

} // namespace

TEST(QueryRunner, CommandTextCuts)
{
    for (const CUT_CASE &c : CUTS) {
        EXPECT_EQ(QUERY_RUNNER::ParseConnectString(c.text), c.connect) << c.what;
        EXPECT_EQ(QUERY_RUNNER::ParseSqlText(c.text), c.sql) << c.what;
    }
    EXPECT_EQ(QUERY_RUNNER::ParseConnectString(nullptr), "");
    EXPECT_EQ(QUERY_RUNNER::ParseSqlText(nullptr), "");
}

// The built library answers for its wizard and query-file entries; an
// empty path reads nothing.
TEST(QueryRunner, LoadsTheLibraryFromTheProgramFolder)
{
    QUERY_RUNNER runner;
    ASSERT_EQ(runner.Load(), 1);
    EXPECT_EQ(runner.LoadQueryFile(""), nullptr);
}
