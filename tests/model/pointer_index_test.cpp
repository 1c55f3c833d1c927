/*
 * Builds an index over a list of pointers and checks that looking up a key gives the positions
 * where it stood. The same index is then rebuilt from a single key and finally cleared, and after
 * each step the earlier keys must find nothing.
 */
#include "model/pointer_index.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Copies the span into a vector, because std::span has no equality operator to compare with.
std::vector<int> Positions(const POINTER_INDEX &index, const void *key)
{
    const std::span<const int> found = index.Of(key);
    return {found.begin(), found.end()};
}

// Keys that repeat, a null key, and enough keys that the table probes past
// taken slots: each key gives exactly its positions, ascending.
TEST(PointerIndex, EachKeyGivesItsPositionsInOrder)
{
    std::vector<int> objects(3000);
    std::vector<const void *> keys;
    for (size_t i = 0; i < objects.size(); ++i)
        keys.push_back(&objects[i]);
    // The 3000 objects take positions 0 to 2999, so the nulls land on 3000 and 3002, objects[7]
    // again on 3001 and objects[0] on 3003.
    keys.push_back(nullptr);
    keys.push_back(&objects[7]);
    keys.push_back(nullptr);
    keys.push_back(&objects[0]);
    POINTER_INDEX index;
    index.Build(keys);
    for (size_t i = 0; i < objects.size(); ++i) {
        std::vector<int> expected{int(i)};
        if (i == 7)
            expected.push_back(3001);
        if (i == 0)
            expected.push_back(3003);
        ASSERT_EQ(Positions(index, &objects[i]), expected) << i;
    }
    EXPECT_EQ(Positions(index, nullptr), (std::vector<int>{3000, 3002}));
    const int stranger = 0;
    EXPECT_TRUE(index.Of(&stranger).empty());

    // The key vector is a temporary, gone before the lookups below.
    index.Build(std::vector<const void *>{&objects[1]});
    EXPECT_EQ(Positions(index, &objects[1]), std::vector<int>{0});
    EXPECT_TRUE(index.Of(&objects[7]).empty());
    EXPECT_TRUE(index.Of(nullptr).empty());
    index.Clear();
    EXPECT_TRUE(index.Of(&objects[1]).empty());
}

} // namespace
