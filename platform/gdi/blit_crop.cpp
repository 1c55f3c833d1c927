#include "blit_crop.h"
#include <algorithm>
#include <cmath>

namespace {

// One axis: the source interval from `source` over `sourceLength` (either
// way) cut to [lo, hi), the destination interval mapped along with it.
bool CropAxis(int64_t &dest, int64_t &destLength, int64_t &source, int64_t &sourceLength, int64_t lo, int64_t hi)
{
    if (sourceLength == 0)
        return false;
    const int64_t a = source, b = source + sourceLength;
    const int64_t s0 = std::max(std::min(a, b), lo), s1 = std::min(std::max(a, b), hi);
    if (s0 >= s1)
        return false;
    if (s0 == std::min(a, b) && s1 == std::max(a, b))
        return true;
    // Where the cut starts and ends along the source, from a toward b.
    const double span = double(sourceLength);
    const double u0 = (sourceLength > 0 ? double(s0 - a) : double(a - s1)) / std::fabs(span);
    const double u1 = (sourceLength > 0 ? double(s1 - a) : double(a - s0)) / std::fabs(span);
    const int64_t d0 = dest + std::llround(u0 * double(destLength));
    const int64_t d1 = dest + std::llround(u1 * double(destLength));
    dest = d0;
    destLength = d1 - d0;
    source = sourceLength > 0 ? s0 : s1;
    sourceLength = sourceLength > 0 ? s1 - s0 : s0 - s1;
    return destLength != 0;
}

} // namespace

bool CropBlitToSource(BLIT_RECTS &blit, const RECT &sourceBox)
{
    return CropAxis(blit.x, blit.width, blit.xSource, blit.sourceWidth, sourceBox.left, sourceBox.right) &&
           CropAxis(blit.y, blit.height, blit.ySource, blit.sourceHeight, sourceBox.top, sourceBox.bottom);
}
