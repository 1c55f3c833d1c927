// The line of a join between two table windows.
#include "querywizard/join_line.h"
#include <gtest/gtest.h>

namespace {

TEST(JoinLine, EndsOnTheFacingEdgesAtTheRows)
{
    const RECT a {0, 0, 100, 100}, b {200, 50, 300, 150};
    JoinLine line = JoinLine::Between(a, RECT {0, 20, 100, 30}, b, RECT {200, 80, 300, 90});
    EXPECT_EQ(line.left, (POINT {100, 25}));
    EXPECT_EQ(line.right, (POINT {200, 85}));
    EXPECT_FALSE(line.secondIsLeft);
    // Rows scrolled out of sight put their ends on the window's edges.
    line = JoinLine::Between(b, RECT {200, 10, 300, 20}, a, RECT {0, 300, 100, 310});
    EXPECT_TRUE(line.secondIsLeft);
    EXPECT_EQ(line.left, (POINT {100, 99}));
    EXPECT_EQ(line.right, (POINT {200, 50}));
    // Equal left edges: the second field's window is the left one.
    EXPECT_TRUE(JoinLine::Between(a, a, a, a).secondIsLeft);
}

TEST(JoinLine, HitsWithinFourPixels)
{
    JoinLine line;
    line.left = POINT {100, 50};
    line.right = POINT {200, 50};
    struct Case {
        POINT at;
        bool hit;
    } cases[] = {
        {{150, 46}, true}, {{150, 54}, true}, {{150, 45}, false}, {{150, 55}, false},
        {{100, 50}, true}, {{200, 50}, true}, {{99, 50}, false},  {{201, 50}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(line.HitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
    line.right = POINT {200, 150}; // sloping: y follows the line
    EXPECT_TRUE(line.HitTest(POINT {150, 100}));
    EXPECT_FALSE(line.HitTest(POINT {150, 50}));
    line.right = POINT {100, 150}; // one x: never hit
    EXPECT_FALSE(line.HitTest(POINT {100, 100}));
}

} // namespace
