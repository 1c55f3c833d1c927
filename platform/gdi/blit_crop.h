// Cutting a blit to the pixels its source has. A source rectangle that
// runs past them copies nothing there; cutting it, and the destination in
// proportion, before any pixels are copied keeps a source rectangle far
// larger than the source (a damaged metafile's bitmap record) from costing
// more than the source does. Drawing layer only.
#pragma once
#include "../win_types.h"
#include <cstdint>

// A blit's destination and source, in the logical units of their contexts;
// a negative size mirrors.
struct BLIT_RECTS {
    int64_t x, y, width, height;
    int64_t xSource, ySource, sourceWidth, sourceHeight;
};

// Cuts the source to the box (logical units of the source) and the
// destination in proportion; a source within the box is left as it is.
// False when no part of the source lies in the box.
bool CropBlitToSource(BLIT_RECTS &blit, const RECT &sourceBox);
