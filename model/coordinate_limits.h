// The coordinate space of a diagram. The layout places boxes within 2^29
// canvas units; positions stay within MODEL_COORD_LIMIT, half again as
// much, so that lines routed round boxes at the layout's limit fit and the
// difference of two positions stays within an int. Sizes of items stay
// within MODEL_SIZE_LIMIT, so that a position plus a few sizes does too.
// Stored values beyond them come only from damage: the readers refuse them.
#pragma once
#include <algorithm>
#include <cstdint>

constexpr int64_t MODEL_COORD_LIMIT = int64_t{3} << 28;
constexpr int64_t MODEL_SIZE_LIMIT = int64_t{1} << 20;

inline bool IsModelCoordinate(int64_t value)
{
    return value >= -MODEL_COORD_LIMIT && value <= MODEL_COORD_LIMIT;
}

// A position taken to the nearest edge of the space: where a value is not
// a stored item's place (a page origin printing sets) and may lie far out.
inline int32_t ToModelCoordinate(int64_t value)
{
    return static_cast<int32_t>(std::clamp(value, -MODEL_COORD_LIMIT, MODEL_COORD_LIMIT));
}

inline bool IsModelSize(int64_t value)
{
    return value >= -MODEL_SIZE_LIMIT && value <= MODEL_SIZE_LIMIT;
}

// A computed position (a crossing, an offset along a slope) held within the
// coordinate space: a nearly flat or steep line puts it far beyond an int.
inline int ClampToModel(double value)
{
    if (value != value)
        return 0;
    return static_cast<int>(std::clamp<double>(value, -MODEL_COORD_LIMIT, MODEL_COORD_LIMIT));
}
