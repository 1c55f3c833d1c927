// The simulation's generator: its constants, its first values from the
// program's start state, and its integer draws.
#include "analysis/simulation_rng.h"
#include <gtest/gtest.h>

TEST(SimulationRngTest, InitComputesTheConstantsOfTheWordSize)
{
    SIMULATION_RNG rng;
    rng.multiplier = rng.increment = rng.overflowBound = rng.halfModulus = 0;
    rng.scale = 0;
    rng.Init();
    EXPECT_EQ(rng.halfModulus, 1073741824);
    EXPECT_EQ(rng.multiplier, 843314861);
    EXPECT_EQ(rng.increment, 453816693);
    EXPECT_EQ(rng.overflowBound, 1693666955);
    EXPECT_EQ(rng.scale, 1.0f / 2147483648.0f);
    EXPECT_EQ(rng.state, 0);
}

TEST(SimulationRngTest, FromStateZeroTheFirstValuesAreFixed)
{
    SIMULATION_RNG rng;
    rng.Init();
    const struct {
        int32_t state;
        double value;
    } expected[] = {
        {453816693, 0.2113248654}, {1623591814, 0.7560438541}, {474883, 0.0002211346},
        {709372028, 0.3303270917}, {1428895041, 0.6653811042},
    };
    for (const auto &e : expected) {
        const double value = rng.Next();
        EXPECT_EQ(rng.state, e.state);
        EXPECT_NEAR(value, e.value, 1e-10);
        EXPECT_EQ(value, double(e.state) / 2147483648.0); // exact
    }
}

// The state before the largest one gives the value closest to 1, and its
// draw over 0 to 100 is still 100.
TEST(SimulationRngTest, TheLargestValueDrawsTheTopOfTheRange)
{
    SIMULATION_RNG rng;
    uint32_t inverse = uint32_t(rng.multiplier); // of the odd multiplier, mod 2^32
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - uint32_t(rng.multiplier) * inverse;
    rng.state = int32_t((0x7FFFFFFFu - uint32_t(rng.increment)) * inverse & 0x7FFFFFFFu);
    rng.SetRange(0, 100);
    EXPECT_EQ(rng.rangeWidth, 101);
    EXPECT_EQ(rng.Draw(), 100);
    EXPECT_EQ(rng.state, 0x7FFFFFFF);

    rng.SetRange(5, 7);
    rng.state = 0; // the next value is 0.2113...
    EXPECT_EQ(rng.Draw(), 5);
}
