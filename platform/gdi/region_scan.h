// Scan conversion of ellipse and rounded-rectangle regions into banded
// rectangles, shared by the region's creation calls.
#pragma once
#include "../win_types.h"
#include <vector>

// The rounded rectangle `box` (normalised, not empty) with corner ellipse
// diameters w and h (0 < w <= width, 0 < h <= height); w = width and
// h = height give the ellipse inscribed in the box. With a window, only the
// part of the region within it.
std::vector<RECT> ScanRoundRect(const RECT &box, int64_t w, int64_t h, const RECT *within = nullptr);
