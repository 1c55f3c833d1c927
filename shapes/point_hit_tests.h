// The hit tests of point-list elements, with a tolerance of 3 units.
#pragma once
#include "platform/win_types.h"

// Within 3 units of any segment between consecutive points.
bool HitSegments(const POINT *points, int count, POINT p);
// Inside the polygon, filled ALTERNATE.
bool HitPolygon(const POINT *points, int count, POINT p);
// Within 3 units of the cubic Bezier curve through the first four points.
bool HitBezier(const POINT *points, int count, POINT p);
