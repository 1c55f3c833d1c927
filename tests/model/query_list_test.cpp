// The data-query list: its running number, copies, range names, and
// section 28 written and read back, with damaged sections refused.
#include "model/query_list.h"
#include "archive_bytes.h"
#include "platform/exceptions.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

std::unique_ptr<QUERY_RECORD> Record(const std::string &name, int sheet)
{
    auto record = std::make_unique<QUERY_RECORD>();
    record->connectString = "DRIVER={SQLite3};Database=/tmp/shop.db;";
    record->sqlText = "SELECT name FROM items";
    record->range = "Work!$A$1:$A$4";
    record->queryName = name;
    record->rangeName = "KestrovaRangeName_1";
    record->sheet = sheet;
    return record;
}

Bytes Int32s(std::initializer_list<int32_t> values)
{
    return Stored([&](Archive &ar) {
        for (int32_t v : values)
            ar << v;
    });
}

Bytes Written(const QUERY_LIST &list)
{
    return Stored([&](Archive &ar) { WriteQueryList(ar, list); });
}

bool SameRecords(const QUERY_LIST &a, const QUERY_LIST &b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        const QUERY_RECORD &x = *a.Get(i), &y = *b.Get(i);
        if (x.connectString != y.connectString || x.sqlText != y.sqlText || x.range != y.range ||
            x.queryFile != y.queryFile || x.queryName != y.queryName || x.rangeName != y.rangeName ||
            x.sheet != y.sheet)
            return false;
    }
    return true;
}

} // namespace

TEST(QueryList, TheRunningNumberWrapsPast1024)
{
    QUERY_LIST list;
    list.SetRunningNumber(1023);
    list.Add(Record("a", 5));
    EXPECT_EQ(list.RunningNumber(), 1024);
    list.Add(Record("b", 5));
    EXPECT_EQ(list.RunningNumber(), 0);
}

TEST(QueryList, ACopyHoldsItsOwnRecordsAndTheOthersNumber)
{
    QUERY_LIST list, copy;
    list.Add(Record("a", 1));
    list.Add(Record("b", 5));
    list.SetRunningNumber(40);
    copy.Add(Record("stale", 1));
    copy.CopyFrom(list);
    EXPECT_TRUE(SameRecords(list, copy));
    EXPECT_EQ(copy.RunningNumber(), 40);
    copy.Get(0)->queryName = "renamed";
    EXPECT_EQ(list.Get(0)->queryName, "a");
}

// The slots Delete empties keep the other indexes; they go before the list
// is taken back, and the names are made anew in list order.
TEST(QueryList, EmptiedSlotsAreRemovedAndTheRangeNamesRenumbered)
{
    QUERY_LIST list;
    for (const char *name : {"a", "b", "c"})
        list.Add(Record(name, 5));
    list.Clear(0);
    EXPECT_EQ(list.Get(2)->queryName, "c");
    list.RemoveEmpty();
    list.RenumberRangeNames();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(0)->queryName, "b");
    EXPECT_EQ(list.Get(0)->rangeName, MakeRangeName(1));
    EXPECT_EQ(list.Get(1)->rangeName, MakeRangeName(2));
}

// Written and read back, the records are the same and the running number
// is the stored one raised once per record read; writing again gives the
// same bytes but that number.
TEST(QueryList, SectionRoundTrip)
{
    QUERY_LIST list;
    list.Add(Record("first", 1));
    list.Add(Record("second", 5));
    list.Get(1)->queryFile = "orders.kmq";
    list.SetRunningNumber(7);
    const Bytes bytes = Written(list);

    QUERY_LIST read;
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadQueryList(ar, read); }), 0u);
    EXPECT_TRUE(SameRecords(list, read));
    EXPECT_EQ(read.RunningNumber(), 9);
    read.SetRunningNumber(7);
    EXPECT_EQ(Written(read), bytes);
}

TEST(QueryList, AnEmptyTextIsItsLengthAlone)
{
    QUERY_LIST list;
    list.Add(std::make_unique<QUERY_RECORD>());
    list.Get(0)->sheet = 5;
    EXPECT_EQ(Written(list), Int32s({1, 1, 0, 0, 0, 0, 0, 0, 5}));
    EXPECT_TRUE(Written(QUERY_LIST{}).empty());
}

// A text ends at its first zero byte; a length below 1 leaves it empty.
TEST(QueryList, StoredTextsAreTakenUpToTheirFirstZero)
{
    Bytes bytes = Int32s({1, 0, 4});
    for (uint8_t b : {uint8_t('a'), uint8_t('b'), uint8_t(0), uint8_t('c'), uint8_t(0)})
        bytes.push_back(b);
    const Bytes rest = Int32s({-5, 0, 0, 0, 0, 2});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    QUERY_LIST read;
    Loaded(bytes, [&](Archive &ar) { ReadQueryList(ar, read); });
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.Get(0)->connectString, "ab");
    EXPECT_EQ(read.Get(0)->sqlText, "");
    EXPECT_EQ(read.Get(0)->sheet, 2);
}

TEST(QueryList, DamagedSectionsAreRefused)
{
    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"more records than bytes", Int32s({1000000, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"a text longer than the section", Int32s({1, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 1})},
        {"a record cut short", Int32s({1, 0, 0, 0, 0, 0, 0, 0})},
        {"no running number", Int32s({1})},
    };
    for (const auto &c : cases) {
        QUERY_LIST read;
        EXPECT_THROW(Loaded(c.bytes, [&](Archive &ar) { ReadQueryList(ar, read); }), ArchiveException) << c.what;
    }
}
