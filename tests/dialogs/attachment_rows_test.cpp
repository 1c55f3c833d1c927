// The attachments text of a box and the rows of the Attachments page: what
// the page shows stores back as it came, and rows without a target vanish.
#include "dialogs/attachment_rows.h"
#include <gtest/gtest.h>

namespace {

TEST(AttachmentRows, TextsReadAndStoreBack)
{
    const struct {
        const char *text;
        size_t rows;
        int defaultRow;
        const char *stored; // null: the text itself
    } cases[] = {
        {"", 0, 0, nullptr},
        {"a.doc&&&-p&&&Spec&&&#;http://b&&&&&&&&&;", 2, 1, nullptr},
        {"a&&&&&&&&&;b&&&x y&&&tag&&&#;", 2, 2, nullptr},
        {";;a&&&&&&&&&;;", 1, 0, "a&&&&&&&&&;"},  // empty entries are skipped
        {"a&&&p", 1, 0, "a&&&p&&&&&&;"},          // missing separators read as empty texts
    };
    for (const auto &c : cases) {
        const ATTACHMENT_ROWS rows = ATTACHMENT_ROWS::Parse(c.text);
        EXPECT_EQ(rows.rows.size(), c.rows) << c.text;
        EXPECT_EQ(rows.defaultRow, c.defaultRow) << c.text;
        EXPECT_EQ(rows.Build(), c.stored ? c.stored : c.text) << c.text;
    }
}

TEST(AttachmentRows, RowsWithoutTargetAreLeftOut)
{
    ATTACHMENT_ROWS rows = ATTACHMENT_ROWS::Parse("a&&&1&&&t&&&;b&&&2&&&u&&&#;");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[1].parameters, "2");
    EXPECT_EQ(rows.rows[1].launchTag, "u");
    rows.rows[0].target.clear();
    EXPECT_EQ(rows.Build(), "b&&&2&&&u&&&#;");
    rows.rows[1].target.clear();
    EXPECT_EQ(rows.Build(), "");
}

} // namespace
