/*
 * Derives the generator's constants and sets the range of its integer draws.
 */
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
    // Widened to 64 bits because 2 x 2^30 does not fit in int32_t.
    overflowBound = int32_t(2 * int64_t(half) - increment);
    scale = 0.5f / float(half);
}

void SIMULATION_RNG::SetRange(int32_t low, int32_t high)
{
    rangeLow = low;
    rangeHigh = high;
    rangeWidth = high - low + 1;
}
