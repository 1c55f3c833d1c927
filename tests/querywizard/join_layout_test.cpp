// The table windows of the join editor stand in rows.
#include "querywizard/join_layout_manager.h"
#include <gtest/gtest.h>

namespace {

std::vector<std::pair<LONG, LONG>> Corners(LONG clientWidth, const std::vector<SIZE> &sizes)
{
    std::vector<std::pair<LONG, LONG>> corners;
    for (const POINT &at : CJoinLayoutManager::Arrange(RECT {0, 0, clientWidth, 300}, sizes))
        corners.emplace_back(at.x, at.y);
    return corners;
}

TEST(JoinLayout, RowsWithThePitchOfTheFirstWindow)
{
    const std::vector<SIZE> three(3, SIZE {100, 50});
    using Corners3 = std::vector<std::pair<LONG, LONG>>;
    // Just wider than two windows and the gap: the third would end beyond
    // a quarter width past the edge (340 > 230 + 57), so it starts row two.
    EXPECT_EQ(Corners(230, three), (Corners3 {{0, 0}, {120, 0}, {0, 60}}));
    // Within a quarter width past the edge (340 <= 280 + 70): one row.
    EXPECT_EQ(Corners(280, three), (Corners3 {{0, 0}, {120, 0}, {240, 0}}));
    // Larger windows after the first keep the first one's pitch.
    EXPECT_EQ(Corners(100, {SIZE {100, 50}, SIZE {300, 200}}), (Corners3 {{0, 0}, {0, 60}}));
    EXPECT_TRUE(Corners(100, {}).empty());
}

} // namespace
