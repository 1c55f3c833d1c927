// The query command text cut into the connect string and the statement.
#include "platform/capture_command.h"
#include <gtest/gtest.h>

// The connect string is made of the quoted runs before the /SELECT that stands outside quotes. The
// statement runs from there to a full stop outside quotes that ends its line or comes before
// VARIABLE LABELS, so the stops in t.x and 1.5 stay.
TEST(CaptureCommand, CutsTheConnectStringAndTheStatement)
{
    // Each row gives a label for failures, the command text and the two expected results. In
    // PWD=a''b the second quote closes the run and the third opens a new one, so the result is
    // PWD=ab without a quote. A CR LF pair in the statement gives one blank, but inside the
    // connect string's quotes it gives nothing. A missing part yields an empty string.
    const struct {
        const char *what, *text, *connect, *sql;
    } cases[] = {
        {"plain", "GET CAPTURE ODBC /CONNECT='DSN=Shop;UID=ann' /SELECT name FROM items.", "DSN=Shop;UID=ann",
         "SELECT name FROM items"},
        {"a doubled quote only toggles", "GET CAPTURE ODBC /CONNECT='PWD=a''b' /SELECT x FROM t.", "PWD=ab",
         "SELECT x FROM t"},
        {"quoted runs are joined", "/CONNECT='DSN=A;' 'UID=b' /SELECT x FROM t.", "DSN=A;UID=b", "SELECT x FROM t"},
        {"a slash is kept", "/CONNECT='DSN=A' /SELECT a/b FROM t WHERE d = '1/2/05'.", "DSN=A",
         "SELECT a/b FROM t WHERE d = '1/2/05'"},
        {"a column named VARIABLE_X", "/CONNECT='DSN=A' /SELECT VARIABLE_X FROM t.", "DSN=A",
         "SELECT VARIABLE_X FROM t"},
        {"the labels after the statement go", "/CONNECT='DSN=A' /SELECT x FROM t.\nVARIABLE LABELS x 'The x'.",
         "DSN=A", "SELECT x FROM t"},
        {"labels on the statement's line go", "/CONNECT='DSN=A' /SELECT x FROM t. VARIABLE LABELS x 'The x'.",
         "DSN=A", "SELECT x FROM t"},
        {"labels words in a string stay", "/CONNECT='DSN=A' /SELECT x FROM t WHERE a = '. VARIABLE LABELS'.",
         "DSN=A", "SELECT x FROM t WHERE a = '. VARIABLE LABELS'"},
        {"Execute after the statement is no part of it",
         "* The password appearing in this syntax\r\n* may not work after this session.\r\n"
         "GET CAPTURE ODBC /CONNECT='DSN=A' /SELECT t.x FROM t.\r\nExecute.\nVARIABLE LABELS x \"X\" .\n",
         "DSN=A", "SELECT t.x FROM t"},
        {"full stops inside a line stay", "/CONNECT='DSN=A' /SELECT \"T0\".\"x\" FROM t WHERE n > 1.5.", "DSN=A",
         "SELECT \"T0\".\"x\" FROM t WHERE n > 1.5"},
        {"a full stop in a string is no end", "/CONNECT='DSN=A' /SELECT x FROM t WHERE n = 'Mr.'", "DSN=A",
         "SELECT x FROM t WHERE n = 'Mr.'"},
        {"line breaks become blanks", "/CONNECT='DSN=A' /SELECT x\r\nFROM\tt.", "DSN=A", "SELECT x FROM t"},
        {"line breaks inside quotes are left out", "/CONNECT='DSN=A;\r\nUID=b' /SELECT x FROM t.", "DSN=A;UID=b",
         "SELECT x FROM t"},
        {"the marker in the connect string's quotes", "/CONNECT='DSN=/SELECT' /SELECT x FROM t.", "DSN=/SELECT",
         "SELECT x FROM t"},
        {"SELECT in a folder's name", "/CONNECT='DSN=A;Database=/d/SELECTED/s.db' /SELECT x FROM t.",
         "DSN=A;Database=/d/SELECTED/s.db", "SELECT x FROM t"},
        {"no /SELECT", "/CONNECT='DSN=A'", "DSN=A", ""},
        {"no full stop", "/CONNECT='DSN=A' /SELECT x FROM t", "DSN=A", "SELECT x FROM t"},
        {"nothing", "", "", ""},
    };
    // Both functions receive the whole command text, so each is tested on finding the /SELECT
    // marker for itself.
    for (const auto &c : cases) {
        EXPECT_EQ(CaptureConnectString(c.text), c.connect) << c.what;
        EXPECT_EQ(CaptureSqlText(c.text), c.sql) << c.what;
    }
}
