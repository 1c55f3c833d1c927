// Data-field codes of SHOW_ITEMS follow their fields when the fields are
// inserted, deleted or edited as a whole.
#include "model/show_item_renumber.h"
#include "model/show_items.h"
#include <gtest/gtest.h>

namespace {

SHOW_ITEMS Items(std::vector<uint8_t> codes)
{
    SHOW_ITEMS items;
    items.codes = std::move(codes);
    return items;
}

using Codes = std::vector<uint8_t>;

struct Case {
    const char *what;
    Codes before;
    int field;
    Codes after;
};

TEST(ShowItemRenumber, InsertMovesTheFieldsAfterTheNewOne)
{
    const Case cases[] = {
        {"after field 0: fields 1 and 2 move up", {2, 10, 11, 5, 12}, 0, {2, 10, 12, 5, 13}},
        {"in front of all: every field moves", {10, 11}, -1, {11, 12}},
        {"after the last: nothing moves", {1, 10, 11}, 1, {1, 10, 11}},
        {"built-in codes only: left alone", {1, 2, 3}, -1, {1, 2, 3}},
        {"an empty list stays empty", {}, -1, {}},
    };
    for (const Case &c : cases) {
        SHOW_ITEMS items = Items(c.before);
        RenumberShowItemsForInsert(items, c.field);
        EXPECT_EQ(items.codes, c.after) << c.what;
    }
}

TEST(ShowItemRenumber, DeleteKeepsEveryOtherFieldOnItsField)
{
    const Case cases[] = {
        {"the deleted code goes, later ones move down", {2, 10, 11, 12}, 1, {2, 10, 11}},
        {"a lone later field still names the same field", {13}, 1, {12}},
        {"a lone earlier field stays", {10}, 2, {10}},
        // The box keeps one code: its text, not whatever field moves in.
        {"a box showing only the deleted field shows its text", {11}, 1, {2}},
        {"built-in codes stay in place", {1, 11, 4}, 1, {1, 4}},
    };
    for (const Case &c : cases) {
        SHOW_ITEMS items = Items(c.before);
        RenumberShowItemsForDelete(items, c.field);
        EXPECT_EQ(items.codes, c.after) << c.what;
    }
}

// Three adjacent fields deleted by sending the same index three times: the
// codes of the field after them land on the index of the first.
TEST(ShowItemRenumber, RepeatedDeleteOfOneIndexRemovesAdjacentFields)
{
    SHOW_ITEMS items = Items({10, 11, 12, 13, 14});
    for (int i = 0; i < 3; ++i)
        RenumberShowItemsForDelete(items, 1);
    EXPECT_EQ(items.codes, (Codes{10, 11}));
}

// Editing all fields at once: old fields 0 Cost, 1 Risk, 2 Time became
// Time, New, Price (Cost renamed and moved last, Risk deleted).
TEST(ShowItemRenumber, RemapFollowsTheFieldsThroughAWholeEdit)
{
    const std::vector<int> map = NewIndexOfOldFields({2, -1, 0}, 3);
    EXPECT_EQ(map, (std::vector<int>{2, -1, 0}));

    const Case cases[] = {
        {"kept fields move, built-ins stay", {1, 12, 2, 10}, 0, {1, 10, 2, 12}},
        {"fields that are gone are dropped", {11, 5, 12}, 0, {5, 10}},
        {"a code that named no field is dropped", {2, 19}, 0, {2}},
        {"a list left without codes shows the text", {11}, 0, {2}},
    };
    for (const Case &c : cases) {
        SHOW_ITEMS items = Items(c.before);
        RemapShowItems(items, map);
        EXPECT_EQ(items.codes, c.after) << c.what;
    }
}

} // namespace
