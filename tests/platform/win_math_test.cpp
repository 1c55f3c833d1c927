/*
 * Checks the integer scaling and the rectangle helpers against fixed numbers, with one rectangle,
 * r, as the common operand of the combinations.
 */
#include "platform/win_math.h"
#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsFailure)
{
    // 5 * 100 / 3 is 166.67 and rounds to 167. A zero divisor and a quotient too large for an int
    // both give -1, which is also the proper result of -1 * 1 / 2.
    struct Case { int a, b, c, want; } cases[] = {
        {1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, 2, 2}, {-3, 1, 2, -2}, {5, 100, 3, 167},
        {7, 3, -2, -11}, {100, 150, 100, 150}, {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1},
        {65536, 65536, 65536, 65536},
    };
    for (const Case &k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

TEST(RectHelpers, EdgesAndCombinations)
{
    RECT r{10, 20, 30, 40};
    EXPECT_TRUE(PtInRect(&r, {10, 20}));
    EXPECT_FALSE(PtInRect(&r, {30, 20}));
    EXPECT_FALSE(PtInRect(&r, {10, 40}));

    RECT out;
    RECT apart{50, 50, 60, 60};
    EXPECT_FALSE(IntersectRect(&out, &r, &apart));
    EXPECT_TRUE(IsRectEmpty(&out));
    RECT overlap{20, 30, 50, 50};
    EXPECT_TRUE(IntersectRect(&out, &r, &overlap));
    EXPECT_EQ(out, (RECT{20, 30, 30, 40}));

    RECT empty{};
    EXPECT_TRUE(UnionRect(&out, &r, &empty));
    EXPECT_EQ(out, r);
    EXPECT_TRUE(UnionRect(&out, &r, &apart));
    EXPECT_EQ(out, (RECT{10, 20, 60, 60}));

    RECT reversed{30, 40, 10, 20};
    NormalizeRect(&reversed);
    EXPECT_EQ(reversed, r);
    // Inflating gives {8, 17, 32, 43}; the offset then brings the right and bottom edges back to
    // 30 and 40.
    InflateRect(&reversed, 2, 3);
    OffsetRect(&reversed, -2, -3);
    EXPECT_EQ(reversed, (RECT{6, 14, 30, 40}));
}
