#include "model/item_attributes.h"
#include "model/line_attrs.h"
#include "archive_bytes.h"
#include <gtest/gtest.h>

namespace {

TEST(LineAttrs, DefaultsAreStoredAsTenBytes)
{
    const kvtest::Bytes bytes = kvtest::Stored([](Archive &ar) { WriteLineAttrs(ar, LINE_ATTRS{}); });
    EXPECT_EQ(bytes, (kvtest::Bytes{40, 40, 0, 40, 0x10, 0x01, 0x00, 0x80, 0x01, 0x01}));
    LINE_ATTRS read;
    read.lineColor = 1;
    EXPECT_EQ(kvtest::Loaded(bytes, [&](Archive &ar) { ReadLineAttrs(ar, read); }), 0u);
    EXPECT_EQ(read, LINE_ATTRS{});
}

// Each value of the change set lands in its own field, masked to its width,
// and leaves every other bit as it was.
TEST(LineAttrs, ChangeSetFieldsByTable)
{
    struct Case {
        int index;
        int32_t value;
        LINE_ATTRS expected;
    };
    auto with = [](auto change) {
        LINE_ATTRS a;
        change(a);
        return a;
    };
    const Case cases[] = {
        {0, 12, with([](LINE_ATTRS &a) { a.lineColor = 12; })},
        {3, 300, with([](LINE_ATTRS &a) { a.textColor = 300 & 0xFF; })},
        {4, 2, with([](LINE_ATTRS &a) { a.styleWord = 0x0112; })},
        {5, 7, with([](LINE_ATTRS &a) { a.styleWord = 0x0170; })},
        {6, 17, with([](LINE_ATTRS &a) { a.styleWord = 0x0110; })}, // 17 masks to 1
        {6, 3, with([](LINE_ATTRS &a) { a.styleWord = 0x0310; })},
        {11, 2, with([](LINE_ATTRS &a) { a.styleWord = 0x2110; })},
        {8, 5, with([](LINE_ATTRS &a) { a.startWord = 0x8005; })},
        {9, 0, with([](LINE_ATTRS &a) { a.endWord = 0x0100; })},
        {10, 0, with([](LINE_ATTRS &a) { a.startWord = 0x0000; })},
        {14, 2, with([](LINE_ATTRS &a) { a.startWord = 0x8400; })},
        {15, 1, with([](LINE_ATTRS &a) { a.startWord = 0x8800; })},
        {16, 1, with([](LINE_ATTRS &a) { a.startWord = 0xA000; })},
        {17, 1, with([](LINE_ATTRS &a) { a.endWord = 0x0501; })},
    };
    for (const Case &c : cases) {
        LINE_ATTR_SET set;
        for (int32_t &v : set.values)
            v = ATTR_UNCHANGED;
        set.values[c.index] = c.value;
        LINE_ATTRS a;
        a.ApplyChanges(set);
        EXPECT_EQ(a, c.expected) << "field " << c.index;
    }
}

TEST(LineAttrs, UnchangedSetLeavesTheLookAndUnpackRoundTrips)
{
    LINE_ATTRS look;
    look.lineColor = 7;
    look.styleWord = 0x2325;
    look.startWord = 0xBE42;
    look.endWord = 0x0803;
    LINE_ATTR_SET unchanged;
    for (int32_t &v : unchanged.values)
        v = ATTR_UNCHANGED;
    LINE_ATTRS copy = look;
    copy.ApplyChanges(unchanged);
    EXPECT_EQ(copy, look);

    // The bits without a field (pass mark, start fitted, shown by the user,
    // manual route) stay when a whole unpacked set goes back.
    LINE_ATTR_SET set;
    set.Unpack(look);
    LINE_ATTRS target;
    target.startWord = 0x4100;
    target.endWord = 0x0300;
    target.ApplyChanges(set);
    EXPECT_EQ(target.styleWord, look.styleWord);
    EXPECT_EQ(target.startWord, 0xFF42);
    EXPECT_EQ(target.endWord, 0x0B03);
}

TEST(LineAttrs, KeepDifferences)
{
    LINE_ATTR_SET a, b;
    a.Unpack(LINE_ATTRS{});
    LINE_ATTRS other;
    other.lineColor = 3;
    b.Unpack(other);
    a.KeepDifferences(b);
    EXPECT_EQ(a.values[0], 3);
    EXPECT_EQ(a.values[1], ATTR_UNCHANGED);
    EXPECT_EQ(a.values[7], ATTR_UNCHANGED); // unmapped, 0 in both
}

// The style and type setters write the style word, never the colour bytes.
TEST(LineAttrs, StyleAndTypeSettersWriteTheStyleWord)
{
    LINE_ATTRS a;
    a.SetPenStyle(0x12);
    a.SetLineType(3);
    EXPECT_EQ(a.styleWord, 0x0312);
    EXPECT_EQ(a.lineColor, 40);
    EXPECT_EQ(a.arrowColor, 40);
}

} // namespace
