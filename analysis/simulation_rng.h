// The simulation's random generator: a linear congruential generator over
// 31 bits, state = (843314861 x state + 453816693) mod 2^31, value =
// state / 2^31. One instance serves the whole program; it starts from 0
// and is never seeded from the clock, so that every run can be reproduced
// from the state it started with (a saved simulation path keeps it).
#pragma once
#include <cstdint>

struct SIMULATION_RNG {
    // Computes the constants from the word size, as the published URAND
    // generator does: the half modulus 2^30 is the largest power of two
    // doubling reaches before a 32-bit overflow, multiplier = 8 x
    // trunc(half x atan(1) / 8) + 5, increment = 2 x trunc(half x (0.5 -
    // sqrt(3) / 6)) + 1. The state is left alone.
    void Init();
    // The next value in [0, 1), exact in double precision. The arithmetic
    // wraps at 32 bits and is then reduced to 31, which is (multiplier x
    // state + increment) mod 2^31 for any state of 31 bits.
    double Next()
    {
        const uint32_t product = uint32_t(multiplier) * uint32_t(state) + uint32_t(increment);
        state = int32_t(product & 0x7FFFFFFFu);
        return double(state) * double(scale);
    }
    // The integer draw low + trunc(Next() x width) over the range set.
    int32_t Draw() { return rangeLow + int32_t(Next() * double(rangeWidth)); }
    // The range of Draw: low to high, width high - low + 1.
    void SetRange(int32_t low, int32_t high);

    int32_t state = 0;
    int32_t multiplier = 843314861;
    int32_t increment = 453816693;
    int32_t overflowBound = 1693666955; // 2^31 - increment
    int32_t halfModulus = 1073741824;   // 2^30
    float scale = 1.0f / 2147483648.0f; // 2^-31
    int32_t rangeLow = 0;
    int32_t rangeHigh = 100;
    int32_t rangeWidth = 101;
};

// The program's generator, state 0 at start.
extern SIMULATION_RNG g_simulationRng;
