#include "simulation_rng.h"
#include <cmath>
#include <limits>

SIMULATION_RNG g_simulationRng;

void SIMULATION_RNG::Init()
{
    int32_t half = 1;
    while (half <= std::numeric_limits<int32_t>::max() / 2)
        half *= 2;
    halfModulus = half;
    multiplier = 8 * int32_t(double(half) * std::atan(1.0) / 8.0) + 5;
    increment = 2 * int32_t(double(half) * (0.5 - std::sqrt(3.0) / 6.0)) + 1;
    overflowBound = int32_t(2 * int64_t(half) - increment);
    scale = 0.5f / float(half);
}

// The arithmetic wraps at 32 bits and is then reduced to 31, which is
// (multiplier x state + increment) mod 2^31 for any state of 31 bits.
double SIMULATION_RNG::Next()
{
    const uint32_t product = uint32_t(multiplier) * uint32_t(state) + uint32_t(increment);
    state = int32_t(product & 0x7FFFFFFFu);
    return double(state) * double(scale);
}

int32_t SIMULATION_RNG::Draw()
{
    return rangeLow + int32_t(Next() * double(rangeWidth));
}

void SIMULATION_RNG::SetRange(int32_t low, int32_t high)
{
    rangeLow = low;
    rangeHigh = high;
    rangeWidth = high - low + 1;
}
