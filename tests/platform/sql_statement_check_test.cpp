// The check every stored query passes before it runs.
#include "platform/sql_statement_check.h"
#include <gtest/gtest.h>

// Only one SELECT statement runs; quoted runs may hold anything.
TEST(SqlStatementCheck, OnlyASingleSelectRuns)
{
    // A backslash before a quote can be read as plain text or as an escape. Read as an escape in
    // 'a\' FROM t WHERE b = ';', it moves the string's end to the next quote and exposes the
    // semicolon, so such statements are refused. 'C:\x\y' has no such pair and runs.
    const struct {
        const char *sql;
        bool runs;
    } cases[] = {
        {"SELECT name FROM items", true},
        {"  select \"a;b\" FROM [x;y] WHERE n = 'it''s; -- not a comment'", true},
        {"SELECT 1 FROM t WHERE d = 'a/*b'", true},
        {"SELECT 1; DROP TABLE items", false},
        {"DELETE FROM items", false},
        {"UPDATE items SET qty = 0", false},
        {"SELECT 1 -- comment", false},
        {"SELECT 1 /* comment */", false},
        {"SELECT 'unclosed", false},
        {"SELECT 'a\\'' ; DELETE FROM t; -- '", false},
        {"SELECT 'a\\' FROM t WHERE b = ';'", false},
        {"SELECT 'C:\\x\\y' FROM t", true},
        {"SELECT name INTO copy FROM items", false},
        {"select name\ninto\tcopy from items", false},
        {"SELECT \"INTO\", 'into', into_x, onto FROM [into]", true},
        {"SELEC", false},
        {"", false},
    };
    // EXPECT lets the remaining cases run after a mismatch.
    for (const auto &c : cases)
        EXPECT_EQ(IsSingleSelect(c.sql), c.runs) << c.sql;
}
