// Which connect strings may reach the ODBC driver manager.
#include "platform/odbc_connect_string.h"
#include <gtest/gtest.h>

namespace {

// No item is required: the empty string passes, and so do empty items between semicolons and keys
// with an empty value. Keys match in any letter case, with blanks around the key and the value.
TEST(ConnectString, AllowsNamesCredentialsDatabasesAndPlainOptions)
{
    const char *const allowed[] = {
        "",
        "DSN=Shop",
        ";;DSN=Shop;;UID=me;PWD=secret;",
        "dsn = Shop ; uid = me",
        "DRIVER={SQLite3};Database=/home/me/shop.db;",
        "Driver={MySQL ODBC 8.0 Unicode Driver};DBQ=C:\\data\\shop.mdb",
        "DSN=Shop;Timeout=5000;NoCreat=1;FKSupport=0;BigInt=1;SyncPragma=NORMAL;JournalMode=WAL",
        "DSN=Shop;PWD={se;cret};UID=me",         // ';' inside braces does not split
        "DSN=Shop;PWD={LoadExt=/tmp/evil.so}",   // a key inside braces is text of the value
        "DSN=Shop;PWD={a}}b;c}",                 // "}}" stands for '}'
        "DSN=;DRIVER=;PWD=",
    };
    for (const char *text : allowed) {
        std::string why;
        EXPECT_TRUE(IsConnectStringAllowed(text, &why)) << text << ": " << why;
    }
}

TEST(ConnectString, RefusesWhatLoadsCodeOrWritesFiles)
{
    // Held as std::string, not as C strings, because the last entry has a zero byte in the middle.
    // Its length of 30 is 8 for DSN=Shop, 1 for the zero and 21 for the rest, so the item after
    // the zero reaches the check.
    const std::string refused[] = {
        "DSN=Shop;LoadExt=/tmp/evil.so",
        "DSN=Shop;LoadExt=",
        "DSN=Shop;Tracefile=/tmp/trace.txt",
        "DSN=Shop; traceFILE = /tmp/trace.txt",
        "DSN=Shop;Trace=Yes",
        "FILEDSN=/tmp/x.dsn",
        "DSN=Shop;SAVEFILE=/tmp/x.dsn",
        "DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=x.db",
        "DRIVER={libsqlite3odbc.so};Database=x.db",     // searched on the library path
        "DRIVER=libevil.so.1",
        "DRIVER={..\\evil}",
        "DSN=../shop",
        "DSN=Shop;PWD={x;Tracefile=/tmp/trace.txt}",     // drivers that do not read braces split here
        "DSN=Shop;PWD={x}};LoadExt=/tmp/evil.so}",
        "DSN=Shop;JournalMode={WAL; ATTACH DATABASE 'x' AS y}",
        "DSN=Shop;SyncPragma=OFF ATTACH",
        "DSN=Shop;Timeout={100}",
        "DSN=Shop;PWD={never closed",
        "DSN=Shop;PWD={x}y",
        "DSN=Shop;garbage;UID=me",
        "=x",
        "DSN=Sh\nop",
        std::string("DSN=Shop\0;LoadExt=/tmp/evil.so", 30),
    };
    for (const std::string &text : refused) {
        std::string why;
        EXPECT_FALSE(IsConnectStringAllowed(text, &why)) << text;
        // A refusal has to come with a reason, since that text is what a caller can show.
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(ConnectString, ReasonsNameTheKeyButNeverAValue)
{
    std::string why;
    EXPECT_FALSE(IsConnectStringAllowed("DSN=Shop;LoadExt=/tmp/evil.so", &why));
    EXPECT_NE(why.find("\"LoadExt\" is not allowed"), std::string::npos) << why;
    EXPECT_EQ(why.find("evil"), std::string::npos) << why;
    // Read with braces this is one PWD item; split at every semicolon it holds a second key,
    // Secretkey. That piece may be part of the password, so the reason must not quote it even as a
    // key name.
    EXPECT_FALSE(IsConnectStringAllowed("DSN=Shop;PWD={hunter2;Secretkey=1}", &why));
    EXPECT_EQ(why.find("hunter2"), std::string::npos) << why;
    EXPECT_EQ(why.find("Secretkey"), std::string::npos) << why;
    EXPECT_FALSE(IsConnectStringAllowed("DRIVER=/opt/x.so", &why));
    EXPECT_NE(why.find("not a file"), std::string::npos) << why;
}

TEST(ConnectString, KeepsTheAllowedItemsOfADriversCompletedString)
{
    const std::string completed =
        "DSN=Shop;Database=/tmp/shop.db;StepAPI=;Timeout=100000;SyncPragma=NORMAL;NoTXN=;ShortNames=;LongNames=;"
        "NoCreat=;NoWCHAR=;FKSupport=;Tracefile=;JournalMode=;LoadExt=;BigInt=;JDConv=;PWD={se;cret}";
    const std::string kept = KeepAllowedConnectItems(completed);
    // Items keep their order and spelling, and each kept one ends with a semicolon, even the last,
    // which had none in the input. Keys outside the allowed set, such as StepAPI and Tracefile, go
    // even when their value is empty.
    EXPECT_EQ(kept, "DSN=Shop;Database=/tmp/shop.db;Timeout=100000;SyncPragma=NORMAL;NoCreat=;FKSupport=;JournalMode=;"
                    "BigInt=;PWD={se;cret};");
    EXPECT_TRUE(IsConnectStringAllowed(kept));
    // PWD is an allowed key, yet the item goes as a whole because a plain split inside its braces
    // would give a Tracefile item. The password {se;cret} above stays, as its second piece holds
    // no key.
    EXPECT_EQ(KeepAllowedConnectItems("LoadExt=/tmp/evil.so;DSN=Shop;PWD={x;Tracefile=/t}"), "DSN=Shop;");
}

// The password item is found in any letter case and in braces, and a new
// password is written so that a driver reads exactly it back.
TEST(ConnectString, ThePasswordItemIsReadAndReplaced)
{
    // No password item gives nullopt, which is not the same as an item with an empty password.
    EXPECT_EQ(ConnectPassword("DSN=Shop;UID=ann"), std::nullopt);
    EXPECT_EQ(ConnectPassword("DSN=Shop;pwd = {a;b}}c} ;UID=ann"), "a;b}c");
    const struct {
        // Braces are added only where the plain form would read back differently: for a semicolon,
        // a closing brace (written twice) or a leading blank. The key keeps its spelling, and a
        // string without a password item is returned unchanged rather than given one.
        const char *connect, *password, *result;
    } cases[] = {
        {"DSN=Shop;PWD=#1;UID=ann", "plain", "DSN=Shop;PWD=plain;UID=ann"},
        {"DSN=Shop;Pwd={#1}", "a;b}c", "DSN=Shop;Pwd={a;b}}c}"},
        {"DSN=Shop;PWD=#1", " lead", "DSN=Shop;PWD={ lead}"},
        {"DSN=Shop;PWD=#1", "", "DSN=Shop;PWD="},
        {"DSN=Shop", "x", "DSN=Shop"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WithConnectPassword(c.connect, c.password), c.result) << c.connect;
        // The last case has no item to read back; the one before it must read back as an empty
        // password, not as nullopt.
        if (ConnectPassword(c.connect)) {
            EXPECT_EQ(ConnectPassword(c.result), c.password) << c.result;
        }
    }
}

} // namespace
