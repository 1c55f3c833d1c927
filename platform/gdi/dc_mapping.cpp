// Device context: mapping modes and the conversions between logical and
// device coordinates, rounded half away from zero as MulDiv rounds.
#include "device_context.h"
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// value * numerator / denominator, rounded half away from zero, in 128
// bits and held within 2^62 either way.
long long ScaleWide(long long value, int numerator, int denominator)
{
    if (denominator == 0)
        return value;
    const __int128 product = static_cast<__int128>(value) * numerator;
    __int128 quotient = product / denominator;
    const __int128 rest = product % denominator;
    // Division truncates toward zero, so the remainder decides the rounding: 5 / 2 gives 2 rest 1
    // and becomes 3. The sign comes from the operands because a quotient of 0 has none: -1 / 2
    // becomes -1.
    if (2 * (rest < 0 ? -rest : rest) >= std::llabs(static_cast<long long>(denominator)))
        quotient += (product < 0) != (denominator < 0) ? -1 : 1;
    // The bound leaves room for MapAxis to add an int origin without overflowing 64 bits.
    constexpr __int128 reach = static_cast<__int128>(1) << 62;
    return static_cast<long long>(quotient < -reach ? -reach : quotient > reach ? reach : quotient);
}

int Held(long long v)
{
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

int Scale(int value, int numerator, int denominator)
{
    return Held(ScaleWide(value, numerator, denominator));
}

// One axis from one space to the other: the offset from one origin, scaled,
// from the other; a point at the end of the int range stays at its end.
int MapAxis(int value, int fromOrigin, int toOrigin, int numerator, int denominator)
{
    // The value is widened before the subtraction, which could overflow an int. The offset is
    // rounded before the other origin is added: 30 from origin 10 at a scale of 3 / 2 is 30, and
    // 35 with a target origin of 5.
    return Held(ScaleWide(static_cast<long long>(value) - fromOrigin, numerator, denominator) + toOrigin);
}

int Sign(int v) { return v < 0 ? -1 : 1; }

} // namespace

int DeviceContext::SetMapMode(int mode)
{
    // 0 is not a mode, so it marks a refused call, which leaves the state as it was.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = std::exchange(state.mapMode, mode);
    const int mmX = caps.millimetresX, mmY = caps.millimetresY, pxX = caps.pixelsX, pxY = caps.pixelsY;
    switch (mode) {
    case MM_TEXT: state.windowExt = {1, 1}, state.viewportExt = {1, 1}; break;
    case MM_LOMETRIC:
    // The full width in tenths of a millimetre maps to the full width in pixels: at 300 mm and
    // 1200 pixels, 100 units become 40. The negative height makes y grow upwards. MM_ISOTROPIC
    // only starts from these extents, which its callers may replace.
    case MM_ISOTROPIC: state.windowExt = {mmX * 10, mmY * 10}, state.viewportExt = {pxX, -pxY}; break;
    case MM_HIMETRIC: state.windowExt = {mmX * 100, mmY * 100}, state.viewportExt = {pxX, -pxY}; break;
    // Both extents carry a factor of 10 so that 25.4 mm to the inch stays whole: at 254 mm and
    // 1000 pixels, 100 units, one inch, become 100 pixels. The next two modes work alike with
    // finer units.
    case MM_LOENGLISH: state.windowExt = {mmX * 1000, mmY * 1000}, state.viewportExt = {pxX * 254, -pxY * 254}; break;
    case MM_HIENGLISH: state.windowExt = {mmX * 10000, mmY * 10000}, state.viewportExt = {pxX * 254, -pxY * 254}; break;
    case MM_TWIPS: state.windowExt = {mmX * 14400, mmY * 14400}, state.viewportExt = {pxX * 254, -pxY * 254}; break;
    default: break; // MM_ANISOTROPIC keeps the extents it finds
    }
    return previous;
}

POINT DeviceContext::SetWindowOrg(int x, int y)
{
    return std::exchange(state.windowOrg, POINT{x, y});
}

POINT DeviceContext::SetViewportOrg(int x, int y)
{
    return std::exchange(state.viewportOrg, POINT{x, y});
}

SIZE DeviceContext::SetWindowExt(int cx, int cy)
{
    const SIZE previous = state.windowExt;
    // A zero extent would end up as a divisor, and the other modes do not let the caller choose
    // extents. A refusal returns the current extent just as a success does.
    if (cx == 0 || cy == 0 || (state.mapMode != MM_ISOTROPIC && state.mapMode != MM_ANISOTROPIC))
        return previous;
    state.windowExt = {cx, cy};
    // This may shrink the viewport extent at once, so in MM_ISOTROPIC set the window extent before
    // the viewport's.
    FixIsotropicExtents();
    return previous;
}

SIZE DeviceContext::SetViewportExt(int cx, int cy)
{
    const SIZE previous = state.viewportExt;
    if (cx == 0 || cy == 0 || (state.mapMode != MM_ISOTROPIC && state.mapMode != MM_ANISOTROPIC))
        return previous;
    state.viewportExt = {cx, cy};
    FixIsotropicExtents();
    return previous;
}

// In MM_ISOTROPIC both axes get the smaller of the two scales: the viewport
// extent of the other axis shrinks.
void DeviceContext::FixIsotropicExtents()
{
    if (state.mapMode != MM_ISOTROPIC)
        return;
    SIZE &w = state.windowExt, &v = state.viewportExt;
    // Cross-multiplying compares v.cx / w.cx with v.cy / w.cy without a division. A window of 100
    // by 100 and a viewport of 200 by -100 give 20000 and 10000, so v.cx drops to 100 and keeps
    // its sign.
    const long long scaleX = std::llabs(static_cast<long long>(v.cx) * w.cy);
    const long long scaleY = std::llabs(static_cast<long long>(v.cy) * w.cx);
    if (scaleX > scaleY)
        v.cx = Sign(v.cx) * std::abs(Scale(w.cx, v.cy, w.cy));
    else if (scaleY > scaleX)
        v.cy = Sign(v.cy) * std::abs(Scale(w.cy, v.cx, w.cx));
}

POINT DeviceContext::ToDevice(int x, int y) const
{
    return {MapAxis(x, state.windowOrg.x, state.viewportOrg.x, state.viewportExt.cx, state.windowExt.cx),
            MapAxis(y, state.windowOrg.y, state.viewportOrg.y, state.viewportExt.cy, state.windowExt.cy)};
}

RECT DeviceContext::ToDeviceRect(int left, int top, int right, int bottom) const
{
    const POINT a = ToDevice(left, top), b = ToDevice(right, bottom);
    // Sorted, unlike LPtoDP for a RECT, because a negative extent swaps the edges.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DeviceContext::WidthToDevice(int width) const
{
    return std::abs(Scale(width, state.viewportExt.cx, state.windowExt.cx));
}

int DeviceContext::HeightToDevice(int height) const
{
    return std::abs(Scale(height, state.viewportExt.cy, state.windowExt.cy));
}

int DeviceContext::WidthToLogical(int width) const
{
    return std::abs(Scale(width, state.windowExt.cx, state.viewportExt.cx));
}

int DeviceContext::HeightToLogical(int height) const
{
    return std::abs(Scale(height, state.windowExt.cy, state.viewportExt.cy));
}

int DeviceContext::PenDeviceWidth() const
{
    const int width = state.pen.value.lopnWidth.x;
    const int device = width == 0 ? 0 : WidthToDevice(width);
    // 0 stands for a one-pixel pen: 3 units at a quarter scale round to 1 and give 0, while at
    // double scale they give 6.
    return device <= 1 ? 0 : device;
}

void DeviceContext::LPtoDP(POINT *points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = ToDevice(points[i].x, points[i].y);
}

void DeviceContext::LPtoDP(RECT *rect) const
{
    const POINT a = ToDevice(rect->left, rect->top), b = ToDevice(rect->right, rect->bottom);
    *rect = {a.x, a.y, b.x, b.y};
}

void DeviceContext::LPtoDP(SIZE *size) const
{
    // Absolute extents drop the axis's direction but keep the sign of the size itself, which
    // WidthToDevice loses; CharacterStarts needs it for steps that run backwards.
    size->cx = Scale(size->cx, std::abs(state.viewportExt.cx), std::abs(state.windowExt.cx));
    size->cy = Scale(size->cy, std::abs(state.viewportExt.cy), std::abs(state.windowExt.cy));
}

void DeviceContext::DPtoLP(POINT *points, int count) const
{
    for (int i = 0; points && i < count; ++i) {
        POINT &p = points[i];
        // The inverse of ToDevice, with origins and extents swapped, but only up to rounding: at 3
        // units to the pixel, 4 becomes 1 and comes back as 3.
        p = {MapAxis(p.x, state.viewportOrg.x, state.windowOrg.x, state.windowExt.cx, state.viewportExt.cx),
             MapAxis(p.y, state.viewportOrg.y, state.windowOrg.y, state.windowExt.cy, state.viewportExt.cy)};
    }
}

void DeviceContext::DPtoLP(RECT *rect) const
{
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void DeviceContext::DPtoLP(SIZE *size) const
{
    size->cx = Scale(size->cx, std::abs(state.windowExt.cx), std::abs(state.viewportExt.cx));
    size->cy = Scale(size->cy, std::abs(state.windowExt.cy), std::abs(state.viewportExt.cy));
}
