/*
 * Exercises a diagram's box list: numbering and deletion, the stored section in its current and an
 * older form, state and snapshots read over existing boxes, sizes of the selection, and the push
 * past a page boundary. Each test builds its own boxes, mostly from indented text in which deeper
 * indentation makes a child, and ids count up from 1 in text order. Written bytes are read back,
 * and sections are compared byte for byte, so a change of record layout shows up here.
 */
#include "archive_bytes.h"
#include "tree_fixture.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

std::vector<int> Ids(BOX_LIST &list)
{
    std::vector<int> ids;
    for (const BOX *box : list.Boxes())
        ids.push_back(box->boxId);
    return ids;
}

TEST(BoxList, AddNumberAndDeleteBoxes)
{
    TreeFixture t("A\n  B\n    C\n      G\n  D\nE\n");
    EXPECT_EQ(Ids(t.model), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.model.nextBoxId, 7);
    // The id stays with a box, while the index is its place in the list, counted from 0 and
    // renewed by Renumber. D keeps id 5, but its index goes from 4 to 3 once B is deleted.
    EXPECT_EQ(t.model.Renumber(), 6);
    EXPECT_EQ(t.Box("D")->index, 4);

    // The node goes with its box; its children wait without a parent until
    // the tree is built again, and go with their own boxes.
    BOX_NODE *c = t.Node("C");
    t.model.DeleteBox(t.Box("B"));
    EXPECT_EQ(Shape(&t.model.treeRoot), "A(D) E");
    EXPECT_EQ(c->parent, nullptr);
    EXPECT_EQ(Shape(c), "G");
    EXPECT_EQ(t.model.GetCount(), 5);
    EXPECT_EQ(t.model.Renumber(), 5);
    EXPECT_EQ(t.Box("D")->index, 3);
    t.model.DeleteBox(t.Box("C")); // G's node is left without a parent in turn
    EXPECT_EQ(t.Node("G")->parent, nullptr);
    // Deleting null changes nothing. Of the ids left, 4 is G, which is still in the list though
    // its node hangs outside the tree.
    t.model.DeleteBox(nullptr);
    EXPECT_EQ(Ids(t.model), (std::vector<int>{1, 4, 5, 6}));

    t.model.AddBox(new BOX("F"));
    EXPECT_EQ(Ids(t.model).back(), 7); // ids are never reused
    EXPECT_EQ(Shape(&t.model.treeRoot), "A(D) E F");
}

TEST(BoxList, SectionRoundTripAndOlderFiles)
{
    BOX_LIST empty;
    // An empty list writes no bytes at all, not even a count.
    EXPECT_TRUE(Stored([&](Archive &ar) { empty.Write(ar); }).empty());

    TreeFixture t("A\nB\nC\n");
    // With A gone the ids start at 2, so the round trip shows that they are read from the section
    // and not counted anew.
    t.model.DeleteBox(t.Box("A"));
    t.Box("C")->x = 500;
    const Bytes section = Stored([&](Archive &ar) { t.model.Write(ar); });
    DIAGRAM_MODEL back;
    EXPECT_EQ(Loaded(section, [&](Archive &ar) { back.Read(ar); }), 0u);
    EXPECT_EQ(Ids(back), (std::vector<int>{2, 3}));
    EXPECT_EQ(back.nextBoxId, 4);
    EXPECT_EQ(Stored([&](Archive &ar) { back.Write(ar); }), section);

    // Before 6270 neither the next id nor the box ids were stored.
    Bytes old;
    {
        ReadingVersion version(6269);
        BOX_LIST source;
        for (int i = 0; i < 3; ++i)
            source.AddTail(new BOX("x"));
        const Bytes records = Stored([&](Archive &ar) {
            ar << int32_t(3);
            for (BOX *box : source.Boxes())
                WriteBoxRecord(ar, *box);
        });
        // Current records carry later fields; cut each back to a 6269 record.
        DIAGRAM_MODEL older;
        // The first 4 bytes are the count; the rest divides evenly because the three equal boxes
        // give records of one length. Record i therefore starts at 4 + i * current.
        const size_t current = (records.size() - 4) / 3;
        const size_t cut = current - 4 - 4; // box id and lane cell
        old = {records.begin(), records.begin() + 4};
        for (int i = 0; i < 3; ++i)
            old.insert(old.end(), records.begin() + 4 + i * current, records.begin() + 4 + i * current + cut);
        EXPECT_EQ(Loaded(old, [&](Archive &ar) { older.Read(ar); }), 0u);
        // Without stored ids the boxes are numbered in list order, and the next id follows the
        // last one given.
        EXPECT_EQ(Ids(older), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(older.nextBoxId, 4);
    }

    // A count the section cannot hold fails before anything is made.
    Bytes huge = section;
    PutInt32(huge, 0, 1000000);
    DIAGRAM_MODEL damaged;
    EXPECT_THROW(Loaded(huge, [&](Archive &ar) { damaged.Read(ar); }), ArchiveException);
    EXPECT_EQ(damaged.GetCount(), 0);
}

TEST(BoxList, SavedStateReadsOnlyOverTheSameBoxes)
{
    TreeFixture t("A\nB\n");
    t.Box("B")->y = 70;
    const Bytes state = Stored([&](Archive &ar) { t.model.Write(ar); });
    t.Box("B")->y = 0;
    Loaded(state, [&](Archive &ar) { t.model.ReadBoxBodies(ar); });
    EXPECT_EQ(t.Box("B")->y, 70);

    // The state holds two boxes and the list now three, so reading must fail.
    t.model.AddBox(new BOX("C"));
    EXPECT_THROW(Loaded(state, [&](Archive &ar) { t.model.ReadBoxBodies(ar); }), ArchiveException);
}

TEST(BoxList, SnapshotsApplyOnlyToBoxesTheyName)
{
    TreeFixture t("A\nB\n");
    t.Box("A")->laneRow = 3;
    BOX_SNAPSHOT snapshots[3];
    snapshots[0].FromBox(t.Box("B"));
    // Index 1 is B, the second of two boxes, so 2 lies just past the end and -1 before the start.
    // Both carry B's values, yet must be skipped without an error.
    snapshots[0].index = 1;
    snapshots[0].x = 40;
    snapshots[0].laneRow = 2;
    snapshots[1] = snapshots[0];
    snapshots[1].index = 2; // names no box
    snapshots[2] = snapshots[0];
    snapshots[2].index = -1;
    const Bytes block = Stored([&](Archive &ar) {
        ar << int32_t(3);
        for (const BOX_SNAPSHOT &s : snapshots)
            WriteBoxSnapshot(ar, s);
    });
    // The count takes 4 bytes and each snapshot 49, which makes 151.
    EXPECT_EQ(block.size(), 4u + 3 * 49);
    Loaded(block, [&](Archive &ar) { t.model.ReadSnapshots(ar); });
    EXPECT_EQ(t.Box("B")->x, 40);
    EXPECT_EQ(t.Box("B")->laneRow, 2);
    EXPECT_EQ(t.Box("A")->laneRow, -1); // every lane cell is reset first
    EXPECT_EQ(t.Box("A")->x, 0);
}

TEST(BoxList, SelectionSizes)
{
    TreeFixture t("A\nB\n");
    t.Box("A")->Select(1);
    // Sizes here are halves: a new box has width 48 and is 96 wide.
    t.model.SetSelectionSize({60, 30}, 0);
    t.model.SetSelectionSize({70, 35}, 0);
    EXPECT_EQ(t.Box("A")->width, 70);
    EXPECT_EQ(t.Box("A")->savedHalfSize, (SIZE{48, 24})); // the first saved size stays
    EXPECT_TRUE(t.Box("A")->attributes.IsFixedSize());
    EXPECT_EQ(t.Box("B")->width, 48);

    // The reset applies the size passed in, not the saved one, and ends the fixed size.
    EXPECT_EQ(t.model.ResetSelectionSize({40, 20}), 1);
    EXPECT_FALSE(t.Box("A")->attributes.IsFixedSize());
    EXPECT_EQ(t.Box("A")->height, 20);
}

TEST(BoxList, PushingBoxesPastAPageBoundary)
{
    TreeFixture t("Above\nAcross\nBelow\n");
    SetItemRect(t.Box("Above"), {0, 800, 96, 848});
    SetItemRect(t.Box("Across"), {0, 980, 96, 1030});
    SetItemRect(t.Box("Below"), {0, 1100, 96, 1148});
    // Across straddles y 1000 and its top goes from 980 to 1020. Below moves by the same 40, from
    // 1100 to 1140, and Above, which ends at 848, stays. The 40 is also recorded as a vertical gap
    // at 977, just above the old top of Across.
    EXPECT_FALSE(t.model.PushBeyondBoundary(0, 1000, 10));
    EXPECT_EQ(t.Box("Above")->GetRect().top, 800);
    EXPECT_EQ(t.Box("Across")->GetRect().top, 1020);
    EXPECT_EQ(t.Box("Below")->GetRect().top, 1140);
    const auto *gap = static_cast<const PAGE_GAP *>(t.model.pageBreaks.verticalGaps.GetHead());
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->size, 40);
    EXPECT_EQ(gap->position, 1000 - 23);
    EXPECT_TRUE(t.model.pageBreaks.horizontalGaps.IsEmpty());
    EXPECT_FALSE(t.Box("Below")->attributes.HasMoveMark());

    // Nothing beyond the line: a gap of 0 at the boundary itself.
    EXPECT_TRUE(t.model.PushBeyondBoundary(5000, 0, 10));
    gap = static_cast<const PAGE_GAP *>(t.model.pageBreaks.horizontalGaps.GetHead());
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->size, 0);
    EXPECT_EQ(gap->position, 5000);

    EXPECT_FALSE(t.model.MarkBeyond(0, 0, false, false));
    // Below now starts at 1140, past the line at 1000, and is marked; Above ends before it.
    EXPECT_TRUE(t.model.MarkBeyond(0, 1000, false, true));
    EXPECT_FALSE(t.Box("Above")->attributes.HasMoveMark());
    EXPECT_TRUE(t.Box("Below")->attributes.HasMoveMark());

    t.model.UpdateExtent(); // a right edge of 96, a bottom of 1188
    // The extent is in whole pages of 800 by 1000, edge / page + 1 of them: 96 gives one across,
    // 1188 gives two down, and an edge of exactly 800 gives two across.
    EXPECT_EQ(t.model.GetExtent(), (SIZE{800, 2000}));
    SetItemRect(t.Box("Above"), {0, 0, 800, 48});
    t.model.UpdateExtent();
    EXPECT_EQ(t.model.GetExtent().cx, 1600); // a whole page gains one more
}

} // namespace
