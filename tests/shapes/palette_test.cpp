/*
 * Checks palettes and their list through small tables of cases. Each case builds fresh objects,
 * makes one call and compares the number or the index vector that results. The expected vectors
 * also pin the order of the entries, since the comparison is element by element. Fill supplies the
 * numbered lists that the lookup and copy tests start from.
 */
#include "shapes/palette.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using Indexes = std::vector<int32_t>;

// A list of palettes numbered as given.
void Fill(PALETTE_LIST &list, std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        // The list receives the raw pointer, and nothing here deletes the palette afterwards.
        auto *p = new PALETTE();
        p->number = n;
        list.AddTail(p);
    }
}

TEST(PaletteList, NextFreeNumberWalksInListOrder)
{
    struct Case {
        std::initializer_list<int> numbers;
        int expected;
    };
    // The results fit one pass that raises a candidate from 1 whenever it meets it. {1, 2, 4} goes
    // 1, 2, 3 and 4 does not match. {2, 1} passes the 2 while the candidate is still 1, so it ends
    // at 2.
    const Case cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2, 1}, 2}, {{1, 2, 3}, 4}};
    for (const Case &c : cases) {
        PALETTE_LIST list;
        Fill(list, c.numbers);
        EXPECT_EQ(list.NextFreeNumber(), c.expected);
    }
}

TEST(PaletteList, FindByNumberGivesTheLastMatchAndGetAtIsBounded)
{
    PALETTE_LIST list;
    EXPECT_EQ(list.FindByNumber(1), -1);
    Fill(list, {3, 1, 3});
    // Number 3 sits at positions 0 and 2, and the later one is expected.
    EXPECT_EQ(list.FindByNumber(3), 2);
    EXPECT_EQ(list.FindByNumber(1), 1);
    EXPECT_EQ(list.FindByNumber(7), -1);
    EXPECT_EQ(list.GetAt(1)->number, 1);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(Palette, RemoveShapesWithAndWithoutRenumbering)
{
    struct Case {
        Indexes before;
        std::vector<int> deleted;
        bool renumber;
        Indexes after;
    };
    // With renumbering, a kept index drops by the count of deleted indexes below it. Deleting 1, 2
    // and 5 turns 4 into 2, 6 into 3 and 8 into 5. Neither the deleted list nor the palette has to
    // be in step: {9, 3, 0} without 0 and 3 leaves 9 - 2 = 7.
    const Case cases[] = {
        {{5, 7, 9}, {7}, true, {5, 8}},
        {{5, 7, 9}, {7}, false, {5, 9}},
        {{0, 2, 4, 6, 8}, {1, 2, 5}, true, {0, 2, 3, 5}},
        {{9, 3, 0}, {0, 3}, true, {7}},
        {{4}, {}, true, {4}},
    };
    for (const Case &c : cases) {
        PALETTE p;
        p.indexes = c.before;
        p.RemoveShapes(c.deleted.data(), static_cast<int>(c.deleted.size()), c.renumber);
        EXPECT_EQ(p.indexes, c.after);
    }
}

TEST(Palette, MoveShapeIndexFollowsTheMovedShape)
{
    struct Case {
        int a, b;
        Indexes after;
    };
    // The target counts positions before the move. Moving 5 to 2 pushes 2 and 3 up to 3 and 4.
    // Moving 2 to 5 puts it in front of old shape 5, so it lands on 4, 3 drops to 2 and 5 stays. A
    // -1 on either side changes nothing.
    const Case cases[] = {
        {5, 2, {3, 4, 2, 6}},
        {2, 5, {4, 2, 5, 6}},
        {-1, 2, {2, 3, 5, 6}},
        {3, -1, {2, 3, 5, 6}},
    };
    for (const Case &c : cases) {
        PALETTE p;
        p.indexes = {2, 3, 5, 6};
        p.MoveShapeIndex(c.a, c.b);
        EXPECT_EQ(p.indexes, c.after) << c.a << " -> " << c.b;
    }
}

TEST(Palette, CopyFromTakesTheOtherListsFreeNumberOnlyWhenAsked)
{
    PALETTE_LIST list;
    Fill(list, {1, 2});
    PALETTE *source = list.GetAt(0);
    source->SetName("Flow");
    source->AddShape(4);
    source->AddShape(1);

    PALETTE renumbered, kept;
    kept.number = 9;
    // The source's list holds 1 and 2, so the copy that asks for a number gets 3.
    renumbered.CopyFrom(*source, true);
    kept.CopyFrom(*source, false);
    EXPECT_EQ(renumbered.number, 3);
    EXPECT_EQ(kept.number, 9);
    EXPECT_EQ(kept.name, "Flow");
    EXPECT_EQ(kept.indexes, (Indexes{4, 1}));
    EXPECT_TRUE(kept.Contains(1));
    EXPECT_FALSE(kept.Contains(2));

    // A null name leaves the old one in place, while copying from an unnamed palette clears it.
    kept.SetName(nullptr);
    EXPECT_EQ(kept.name, "Flow");
    PALETTE unnamed;
    kept.CopyFrom(unnamed, false);
    EXPECT_FALSE(kept.name.has_value());
}

} // namespace
