#include "model/attachment_list.h"
#include <gtest/gtest.h>

// Only the start of a target makes it an address: a local folder may be
// named like a web host.
TEST(AttachmentListTest, WebAddressesBeginWithASchemeOrAHostName)
{
    const struct {
        const char *text;
        int web;
        const char *scheme;
    } cases[] = {
        {"HTTP://EXAMPLE.COM", 1, "http"},
        {"https://example.com", 1, "https"},
        {"  Ftp.Example.org", 1, ""},
        {"www.example.com", 1, ""},
        {"gopher.example", 1, ""},
        {"ftp://host/file", 1, "ftp"},
        {"mailto:ann@example.org", 1, "mailto"},
        {"file:///usr/bin/tool", 1, "file"},
        {"x-foo+bar.1://thing", 1, "x-foo+bar.1"},
        {"see www.example.com here", 0, ""},
        {"/home/ann/www.example/plan.kvm", 0, ""},
        {"/srv/http://x", 0, ""},
        {"/home/ann/plan.kvm", 0, ""},
        {"C:\\Docs\\report.doc", 0, ""},
        {"c:/docs", 0, ""},
        {"-rf", 0, ""},
        {"", 0, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
        EXPECT_EQ(AddressScheme(c.text), c.scheme) << c.text;
    }
}

TEST(AttachmentListTest, TakeFirstAttachmentWalksCompleteEntriesOnly)
{
    std::string list = "a.doc&&&-p&&&Doc&&&#;www.x.com;tail&&&&&&&&&";
    EXPECT_EQ(TakeFirstAttachment(list), "a.doc");
    EXPECT_EQ(list, "www.x.com;tail&&&&&&&&&");
    EXPECT_EQ(TakeFirstAttachment(list), "www.x.com"); // an entry without separators is all target
    EXPECT_EQ(TakeFirstAttachment(list), "");          // the last entry lacks its ";"
    EXPECT_EQ(list, "tail&&&&&&&&&");
}

TEST(AttachmentListTest, EntriesSplitIntoTheirFourFields)
{
    const std::vector<ATTACHMENT_ENTRY> entries = ParseAttachments("a.doc&&&-p x&&&  My Doc &&&#;b.txt&&&&&&&&&;c");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, "a.doc");
    EXPECT_EQ(entries[0].parameters, "-p x");
    EXPECT_EQ(entries[0].MenuText(), "My Doc");
    EXPECT_EQ(entries[0].defaultMark, "#");
    EXPECT_EQ(entries[1].MenuText(), "b.txt"); // no launch tag: the target
    EXPECT_EQ(entries[1].defaultMark, "");
}

// The attach directive writes three fields, the default mark ending the
// last: the mark is no part of the launch tag, so the menu names the target.
TEST(AttachmentListTest, AShortEntryKeepsItsDefaultMarkApart)
{
    const std::vector<ATTACHMENT_ENTRY> entries = ParseAttachments("x&&& &&& #;y&&& &&& ;Plan &&& &&& Tag#;");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].MenuText(), "x");
    EXPECT_EQ(entries[0].defaultMark, "#");
    EXPECT_EQ(entries[1].MenuText(), "y");
    EXPECT_EQ(entries[1].defaultMark, "");
    EXPECT_EQ(entries[2].MenuText(), "Tag");
    EXPECT_EQ(entries[2].defaultMark, "#");
}
