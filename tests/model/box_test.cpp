/*
 * Checks how a box, its look and its show list are built, changed, copied and stored as bytes. The
 * attribute tests move values between the packed words and a change set, and the box tests cover
 * new, copied and snapshotted boxes. The record tests share one pattern: FillBox sets known
 * values, BoxBytes writes them, and the bytes are then compared, cut short or patched at fixed
 * offsets before ReadBoxRecord reads them into another box. Those offsets hold only for FillBox's
 * texts and show codes, so changing their lengths moves everything stored behind them.
 */
#include "archive_bytes.h"
#include "model/box.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

Bytes AttributeBytes(const ITEM_ATTRIBUTES &a)
{
    return Stored([&](Archive &ar) { WriteItemAttributes(ar, a); });
}

TEST(ItemAttributes, DefaultRecordBytes)
{
    // Words are stored low byte first: 0x01, 0xC4 is the default line word 0xC401, followed by
    // flag word 0x0002 and state word 0x0001. The later tests rely on these three defaults.
    const Bytes expected{0x00, 0x00, 0x01, 0x28, 0x2B, 0x00, 0x28, 0x00, 0x01,
                         0x01, 0xC4, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(AttributeBytes(ITEM_ATTRIBUTES{}), expected);
    // Ties the constant to the 17 bytes above, so a field added to the record has to change both.
    ASSERT_EQ(expected.size(), size_t(ITEM_ATTRIBUTES::STORED_SIZE));

    ITEM_ATTRIBUTES back;
    // A value that differs from the default, so the comparison below proves that reading
    // overwrites the shape.
    back.shape = 99;
    Loaded(expected, [&](Archive &ar) { ReadItemAttributes(ar, back); });
    EXPECT_EQ(back, ITEM_ATTRIBUTES{});
}

TEST(ItemAttributes, ChangeSetUnpacksAndAppliesEveryBitField)
{
    ITEM_ATTRIBUTES source;
    source.shape = 0x1234;
    source.fillColor = 5;
    source.lineColor = 6;
    source.shadowColor = 7;
    source.fontIndex = 2;
    source.textColor = 9;
    source.palette = 3;
    source.lineWord = 0xA5B7;              // every line word field non-default
    source.flagWord = (19 << 11) | 0x07FF; // fill pattern 19 and all box flags
    source.stateWord = 0xFFFE;             // text setting 2 and every other bit

    ATTRIBUTE_CHANGES set;
    set.FromAttributes(source);
    // Values 7 to 15 come from the line word, lowest bits first. 0xA5B7 gives 7 from the low four
    // bits, 3 from the next three, 3 from the field at bit 7, then bits 10 to 15 singly as 1, 0,
    // 0, 1, 0, 1. Value 16 is the low two bits of the state word, value 17 the top five of the
    // flag word.
    const int32_t expected[ATTRIBUTE_CHANGES::COUNT] = {0x1234, 5, 6, 7, 2, 9, 3, 7, 3, 3, 1, 0, 0, 1, 0, 1, 2, 19};
    for (int i = 0; i < ATTRIBUTE_CHANGES::COUNT; ++i)
        EXPECT_EQ(set.values[i], expected[i]) << "value " << i;

    // Applied to a default record, the set brings over the edited fields
    // only: the construct type, the box flags and the other state bits stay.
    ITEM_ATTRIBUTES target;
    // True means the text must be fitted again; here the shape, the font and the text setting each
    // change.
    EXPECT_TRUE(target.ApplyChanges(set));
    EXPECT_EQ(target.lineWord, source.lineWord);
    // 19 << 11 is 0x9800. The low eleven bits keep the target's default 0x0002 although the source
    // had all of them set.
    EXPECT_EQ(target.flagWord, (19 << 11) | 0x0002);
    EXPECT_EQ(target.stateWord, 0x0002);
    EXPECT_EQ(target.constructType, BOX_FLOW_STEP);
    EXPECT_EQ(target.shape, 0x1234);
    EXPECT_EQ(target.palette, 3);
}

TEST(ItemAttributes, ApplyChangesKeepsUnchangedValuesAndMasksToWidth)
{
    ATTRIBUTE_CHANGES mine, theirs;
    mine.FromAttributes(ITEM_ATTRIBUTES{});
    theirs.FromAttributes(ITEM_ATTRIBUTES{});
    // Values equal on both sides become ATTR_UNCHANGED. Two default records differ nowhere, so the
    // whole set becomes a blank one, which the cases below copy and fill with a single value.
    mine.KeepDifferences(theirs);
    for (int32_t value : mine.values)
        EXPECT_EQ(value, ATTR_UNCHANGED);
    ITEM_ATTRIBUTES record;
    EXPECT_FALSE(record.ApplyChanges(mine));
    EXPECT_EQ(record, ITEM_ATTRIBUTES{});

    ATTRIBUTE_CHANGES pattern = mine;
    pattern.values[17] = 3;
    // All box flags are set first, to show that writing the pattern clears none of them. A fill
    // pattern alone asks for no new text fit.
    record.flagWord = 0x07FF;
    EXPECT_FALSE(record.ApplyChanges(pattern));
    EXPECT_EQ(record.flagWord, (3 << 11) | 0x07FF);

    // Values wider than their field are cut to it; shape, font and text
    // setting each ask for a new text fit.
    struct Case { int index; int32_t value; bool refit; uint16_t ITEM_ATTRIBUTES::*word; uint16_t want; } cases[] = {
        {7, 0x13, false, &ITEM_ATTRIBUTES::lineWord, 0xC403},
        {9, 9, false, &ITEM_ATTRIBUTES::lineWord, 0xC481},
        {16, 6, true, &ITEM_ATTRIBUTES::stateWord, 0x0002},
        {4, 2, true, nullptr, 0},
        {0, 7, true, nullptr, 0},
    };
    // Each case starts from a default record. In line word 0xC401, 0x13 keeps only 3 and gives
    // 0xC403; 9 is cut to 1 at bit 7, which adds 0x80 and gives 0xC481. Text setting 6 is cut to
    // its low two bits, 2.
    for (const Case &k : cases) {
        ATTRIBUTE_CHANGES one = mine;
        one.values[k.index] = k.value;
        ITEM_ATTRIBUTES a;
        EXPECT_EQ(a.ApplyChanges(one), k.refit) << "value " << k.index;
        // Shape and font are not packed in a word, so for them only the result of ApplyChanges is
        // checked.
        if (k.word) {
            EXPECT_EQ(a.*k.word, k.want) << "value " << k.index;
        }
    }
}

TEST(ItemAttributes, Presets)
{
    ITEM_ATTRIBUTES title;
    // Starting with all bits set shows which ones the preset clears. In 0xF3D1 the low four bits
    // are 1, the next three are 5 and bits 10 and 11 are zero; the other bits stay set.
    title.lineWord = 0xFFFF;
    title.ApplyTitlePreset();
    EXPECT_TRUE(title.IsVisible());
    EXPECT_EQ(title.shape, 0);
    EXPECT_EQ(title.fillColor, 0);
    EXPECT_EQ(title.fontIndex, 1);
    EXPECT_EQ(title.textColor, 40);
    EXPECT_EQ(title.lineWord, 0xF3D1); // width 1, style 5, no shadow, no stack

    struct Case { int type; int cluster; bool assistant; } cases[] = {
        {BOX_IF, 9, false}, {BOX_CASE, 21, false}, {BOX_ASSISTANT, 0, true}, {BOX_TREE, 0, false}};
    for (const Case &k : cases) {
        ITEM_ATTRIBUTES a;
        a.ApplyConstructPreset(k.type);
        EXPECT_EQ(a.GetClusterKind(), k.cluster) << k.type;
        EXPECT_EQ(a.IsAssistant(), k.assistant) << k.type;
    }
}

TEST(ShowItems, AssignReportsWhetherTheBoxMustBeRecalculated)
{
    SHOW_ITEMS mine, same, other;
    mine.codes = {2, 11};
    same.codes = {2, 11};
    other.codes = {1};
    other.flag = 0;
    // False means the contents were already the same, so nothing needs recalculating.
    EXPECT_FALSE(mine.Assign(same));
    EXPECT_TRUE(mine.Assign(other));
    EXPECT_TRUE(mine.IsEqual(other));

    SHOW_ITEMS emptyA, emptyB;
    emptyA.Free();
    emptyB.Free();
    // Two freed lists still report true, so a caller cannot take true as proof that the contents
    // differ.
    EXPECT_TRUE(emptyA.Assign(emptyB));

    // The list holds the single code 1 at this point. The 0 expected in front of 12 shows that
    // SetLength does not carry old codes over.
    mine.SetLength(2);
    mine.SetAt(1, 12);
    mine.SetAt(2, 13); // past the end: ignored
    EXPECT_EQ(mine.codes, (std::vector<uint8_t>{0, 12}));
    // A negative length gives an empty list.
    mine.SetLength(-1);
    EXPECT_EQ(mine.GetLength(), 0);
}

TEST(Box, NewAndCopiedBoxes)
{
    BOX box("Start");
    EXPECT_EQ(box.kind, ITEM_BOX);
    // Width and height are half sizes around the centre: 48 and 24 at the origin make a rectangle
    // of 96 by 48.
    EXPECT_EQ(box.GetRect(), (RECT{-48, -24, 48, 24}));
    EXPECT_EQ(box.attributes, ITEM_ATTRIBUTES{});
    EXPECT_EQ(box.showItems.codes, std::vector<uint8_t>{2});
    EXPECT_EQ(box.pictureId, -1);
    EXPECT_EQ(box.boxId, -1);
    EXPECT_EQ(box.laneRow, -1);

    box.x = 300;
    box.y = 200;
    box.width = 60;
    box.ownOffset = {3, 4};
    box.branchOffset = {5, 6};
    box.boxId = 12;
    box.layer = 4;
    box.attributes.fillColor = 9;
    box.SetNotes("n");
    box.SetAttachments("a.doc");
    // A copy takes over texts, size, offsets and look, but not what ties a box to its place in a
    // diagram: position, id and layer are those of a new box, and the copy is not linked.
    const BOX copy(box);
    EXPECT_STREQ(copy.GetText(), "Start");
    EXPECT_STREQ(copy.GetNotes(), "n");
    EXPECT_STREQ(copy.GetAttachments(), "a.doc");
    EXPECT_EQ(copy.width, 60);
    EXPECT_EQ(copy.ownOffset, (SIZE{3, 4}));
    EXPECT_EQ(copy.branchOffset, (SIZE{5, 6}));
    EXPECT_EQ(copy.attributes.fillColor, 9);
    EXPECT_EQ(copy.x, 0);
    EXPECT_EQ(copy.boxId, -1);
    EXPECT_EQ(copy.layer, 0);
    EXPECT_FALSE(copy.IsLinked());

    // The item kind decides the starting look: a title gets the title preset with font 1, while a
    // row label keeps the default attributes.
    const BOX title(ITEM_TITLE);
    EXPECT_EQ(title.attributes.fontIndex, 1);
    EXPECT_EQ(BOX(ITEM_ROW_LABEL_LEFT).attributes, ITEM_ATTRIBUTES{});
}

TEST(BoxSnapshot, TakesPositionOffsetsLaneAndLook)
{
    BOX_SNAPSHOT snapshot;
    // A null box is allowed and leaves the snapshot with -1 as its index and lane row.
    snapshot.FromBox(nullptr);
    EXPECT_EQ(snapshot.index, -1);
    EXPECT_EQ(snapshot.laneRow, -1);

    BOX box;
    box.index = 3;
    box.x = 10;
    box.branchOffset = {1, 2};
    box.laneColumn = 4;
    box.attributes.shape = 8;
    snapshot.FromBox(&box);
    EXPECT_EQ(snapshot.index, 3);
    EXPECT_EQ(snapshot.x, 10);
    EXPECT_EQ(snapshot.branchOffset, (SIZE{1, 2}));
    EXPECT_EQ(snapshot.laneColumn, 4);
    EXPECT_EQ(snapshot.attributes.shape, 8);
    // Afterwards the index is -1 again, as for a null box, and the look is the default one.
    snapshot.Reset();
    EXPECT_EQ(snapshot.index, -1);
    EXPECT_EQ(snapshot.attributes, ITEM_ATTRIBUTES{});
}

// ---- the box record -----------------------------------------------------

// A box that differs from a new box in every stored field.
void FillBox(BOX &box)
{
    box.x = 150;
    box.y = -20;
    box.width = 60;
    box.height = 30;
    box.ownOffset = {4, -6};
    box.savedHalfSize = {50, 25};
    box.pictureId = 7;
    box.attributes.fillColor = 12;
    box.attributes.stateWord = 0x0011; // placement mode 1
    box.SetOwnText("Go");
    box.SetAttachments("a.doc");
    box.showItems.codes = {2, 11};
    box.showItems.flag = 0;
    box.layer = 3;
    box.branchOffset = {10, 20};
    box.boxId = 77;
    box.laneRow = 2;
    box.laneColumn = 3;
}

Bytes BoxBytes(BOX &box)
{
    return Stored([&](Archive &ar) { WriteBoxRecord(ar, box); });
}

TEST(BoxRecord, CurrentRecordLayoutAndByteIdenticalRoundTrip)
{
    BOX box;
    FillBox(box);
    const Bytes bytes = BoxBytes(box);
    // 34 bytes of geometry and picture id, 17 of attributes, 7 of text, 4 of empty notes, 10 of
    // attachments, 5 of show list, then 1 for the layer, 8 for the branch offset, 4 for the id and
    // 4 for the lane.
    ASSERT_EQ(bytes.size(), 94u);
    EXPECT_EQ(bytes[32], 7);                            // picture id
    EXPECT_EQ(bytes[36], 12);                           // attributes: fill colour
    // The stored length counts the closing zero byte, so "Go" has length 3.
    EXPECT_EQ(Bytes(bytes.begin() + 51, bytes.begin() + 58), (Bytes{3, 0, 0, 0, 'G', 'o', 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 58, bytes.begin() + 62), (Bytes{0, 0, 0, 0})); // no notes
    // The flag byte comes first, then a two-byte count of 2, then the codes 2 and 11.
    EXPECT_EQ(Bytes(bytes.begin() + 72, bytes.begin() + 77), (Bytes{0, 2, 0, 2, 11}));
    EXPECT_EQ(bytes[77], 3);                            // layer

    BOX back;
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadBoxRecord(ar, back); }), 0u);
    // Writing the box again compares every stored field at once, including those without a check
    // of their own.
    EXPECT_EQ(BoxBytes(back), bytes);
    EXPECT_EQ(back.GetNotes(), nullptr);
}

TEST(BoxRecord, EmptyTextDiffersFromNoText)
{
    BOX empty("");
    BOX none;
    const Bytes a = BoxBytes(empty), b = BoxBytes(none);
    // An empty text is stored as length 1 and its zero byte, a missing one as length 0 and nothing
    // more. This keeps "" and null apart after reading.
    EXPECT_EQ(Bytes(a.begin() + 51, a.begin() + 56), (Bytes{1, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 51, b.begin() + 55), (Bytes{0, 0, 0, 0}));

    BOX back("old");
    Loaded(a, [&](Archive &ar) { ReadBoxRecord(ar, back); });
    ASSERT_NE(back.GetText(), nullptr);
    EXPECT_STREQ(back.GetText(), "");
    // Reading over a box that had a text: a record without one clears it.
    Loaded(b, [&](Archive &ar) { ReadBoxRecord(ar, back); });
    EXPECT_EQ(back.GetText(), nullptr);
}

// Each newer file version appends fields, so an older record is a prefix of
// the current one.
TEST(BoxRecord, EveryFileVersionReadsItsOwnFields)
{
    BOX box;
    FillBox(box);
    const Bytes full = BoxBytes(box);
    // The cases sit on both sides of each version at which the record grew: 6260, 6262, 6265, 6270
    // and 6274. The lengths follow the added fields: 72 + 5 = 77, + 1 = 78, + 8 = 86, + 4 = 90, +
    // 4 = 94. Version -1 reads like the oldest layout.
    struct Case { int32_t version; size_t length; bool show, layer, branch, id, lane; } cases[] = {
        {-1, 72, false, false, false, false, false},  {6259, 72, false, false, false, false, false},
        {6260, 77, true, false, false, false, false}, {6261, 77, true, false, false, false, false},
        {6262, 78, true, true, false, false, false},  {6264, 78, true, true, false, false, false},
        {6265, 86, true, true, true, false, false},   {6269, 86, true, true, true, false, false},
        {6270, 90, true, true, true, true, false},    {6273, 90, true, true, true, true, false},
        {6274, 94, true, true, true, true, true},     {6276, 94, true, true, true, true, true},
    };
    for (const Case &k : cases) {
        // Must be in place before the read below, because the version decides how many fields
        // ReadBoxRecord expects.
        ReadingVersion version(k.version);
        BOX back;
        const Bytes record(full.begin(), full.begin() + static_cast<long>(k.length));
        EXPECT_EQ(Loaded(record, [&](Archive &ar) { ReadBoxRecord(ar, back); }), 0u) << k.version;
        // A field the version does not have keeps the value of a new box, here the show code 2.
        EXPECT_EQ(back.showItems.codes, k.show ? box.showItems.codes : std::vector<uint8_t>{2}) << k.version;
        EXPECT_EQ(back.layer, k.layer ? 3 : 0) << k.version;
        // Before branch offsets the one stored offset, with a placement mode
        // set, was the branch offset.
        EXPECT_EQ(back.branchOffset, k.branch ? (SIZE{10, 20}) : (SIZE{4, -6})) << k.version;
        // Before 6265 the stored offset has moved to the branch offset, so the own offset must be
        // zero and not a second copy of it.
        EXPECT_EQ(back.ownOffset, k.branch ? (SIZE{4, -6}) : (SIZE{})) << k.version;
        EXPECT_EQ(back.boxId, k.id ? 77 : -1) << k.version;
        EXPECT_EQ(back.laneRow, k.lane ? 2 : -1) << k.version;
        // The attachments end at byte 72, inside even the shortest record.
        EXPECT_STREQ(back.GetAttachments(), "a.doc");
    }
}

TEST(BoxRecord, OldOffsetWithoutPlacementModeIsDropped)
{
    BOX box;
    FillBox(box);
    // The same text setting as in FillBox but without bit 4, so the placement mode is 0.
    box.attributes.stateWord = 0x0001;
    const Bytes full = BoxBytes(box);
    ReadingVersion version(6262);
    BOX back;
    // 78 bytes is the full record of version 6262, ending with the layer.
    Loaded(Bytes(full.begin(), full.begin() + 78), [&](Archive &ar) { ReadBoxRecord(ar, back); });
    EXPECT_EQ(back.ownOffset, (SIZE{}));
    EXPECT_EQ(back.branchOffset, (SIZE{}));
}

TEST(BoxRecord, DamagedRecordsFailCleanly)
{
    BOX box;
    FillBox(box);
    const Bytes full = BoxBytes(box);
    auto read = [](const Bytes &bytes) {
        BOX back;
        return Loaded(bytes, [&](Archive &ar) { ReadBoxRecord(ar, back); });
    };

    // Byte 60 lies in the middle of the notes length, which occupies bytes 58 to 61.
    EXPECT_THROW(read(Bytes(full.begin(), full.begin() + 60)), ArchiveException);
    Bytes hugeText = full;
    // The text length field starts at byte 51. The read must end in an ArchiveException; an
    // exception of another type would fail the check as well.
    PutInt32(hugeText, 51, 0x7FFFFFF0); // no such text follows
    EXPECT_THROW(read(hugeText), ArchiveException);
    Bytes hugeShowList = full;
    hugeShowList[73] = 0x30;            // count 12290 codes
    hugeShowList[74] = 0x30;
    EXPECT_THROW(read(hugeShowList), ArchiveException);
    // Geometry beyond the diagram's coordinate space: a centre, a half size
    // (its text overflowed when fitted), an own offset.
    for (const auto &[at, value] : {std::pair{0, 0x40000000}, {12, 0x00200000}, {16, -0x40000000}}) {
        // A fresh copy for each case, so that one bad value alone causes the exception. Offset 0
        // is x, 12 the half height and 16 the horizontal part of the own offset.
        Bytes far = full;
        PutInt32(far, size_t(at), value);
        EXPECT_THROW(read(far), ArchiveException) << at;
    }

    // A negative length is no text; a text without its zero byte still ends.
    Bytes odd = full;
    PutInt32(odd, 51, -5);
    // Removes the three text bytes as well. With no text to read, the reader goes straight on to
    // the notes length, which would otherwise be taken from 'G', 'o' and 0.
    odd.erase(odd.begin() + 55, odd.begin() + 58);
    BOX back;
    EXPECT_EQ(Loaded(odd, [&](Archive &ar) { ReadBoxRecord(ar, back); }), 0u);
    EXPECT_EQ(back.GetText(), nullptr);
    Bytes unterminated = full;
    // Byte 57 is the zero byte of "Go". With the length still 3, all three characters belong to
    // the text, and the string must end after them.
    unterminated[57] = '!';
    Loaded(unterminated, [&](Archive &ar) { ReadBoxRecord(ar, back); });
    EXPECT_STREQ(back.GetText(), "Go!");
}

} // namespace
