// The query wizard library found in the program folder by its entry table.
#include "document/query_runner.h"
#include <gtest/gtest.h>

// The built library answers for its wizard and query-file entries; an
// empty path reads nothing.
TEST(QueryRunner, LoadsTheLibraryFromTheProgramFolder)
{
    QUERY_RUNNER runner;
    ASSERT_EQ(runner.Load(), 1);
    EXPECT_EQ(runner.LoadQueryFile(""), nullptr);
}
