// The cubic Bezier curve of a connection line's four control points.
#pragma once
#include "platform/win_types.h"
#include <algorithm>
#include <cstdint>

// B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3, truncated (and
// kept within the coordinate range for a t outside 0 to 1).
inline POINT BezierPoint(const POINT *c, double t)
{
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
    auto coordinate = [](double v) {
        return static_cast<LONG>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
    };
    return {coordinate(w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x),
            coordinate(w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y)};
}
