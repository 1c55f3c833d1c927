// The metafile player's state: placement, objects, mapping, world
// transform, clipping and saved levels. Drawing is in player_figures.cpp.
#include "metafile_player.h"
#include "enh_metafile_dc.h"
#include "metafile_records.h"
#include "win_metafile_dc.h"
#include "../gdi/stock_objects.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Clamping to 262144 either way before rounding keeps the results well inside a LONG.
constexpr double TARGET_LIMIT = double(1 << 18); // coordinates beyond are clamped
// Half the side of the square that stands for no clip in CombineClip. It lies beyond TARGET_LIMIT,
// so it encloses any region that TargetRegion makes.
constexpr LONG EVERYWHERE = 1 << 23;

// Unions rectangles pairwise, so that many of them cost n log n.
Region UnionOf(std::vector<Region> parts)
{
    // An empty list gives a region without area, not a missing one, so a clip built from it hides
    // everything.
    if (parts.empty()) {
        Region empty;
        empty.SetRectRgn(0, 0, 0, 0);
        return empty;
    }
    while (parts.size() > 1) {
        std::vector<Region> joined;
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            Region both;
            both.CombineRgn(&parts[i], &parts[i + 1], RGN_OR);
            joined.push_back(std::move(both));
        }
        // With an odd count the last region has no partner and moves on to the next round: five
        // parts become three, then two, then one.
        if (parts.size() % 2)
            joined.push_back(std::move(parts.back()));
        parts = std::move(joined);
    }
    return std::move(parts.front());
}

} // namespace

// Puts the context into a known state and remembers how to undo it. If the context cannot save its
// state, saved stays empty, which later turns SaveDC, RestoreDC and the destructor's restore into
// no-ops.
MetafilePlayer::MetafilePlayer(DeviceContext &dc, const RECT &rect) : dc(dc)
{
    // A recording context plays in its own logical units, so that the
    // picture keeps the precision it has there.
    recordsEnhanced = dynamic_cast<EnhMetaFileDC *>(&dc) != nullptr;
    logicalTarget = recordsEnhanced || dynamic_cast<MetaFileDC *>(&dc) != nullptr;
    targetRect = rect;
    if (!logicalTarget) {
        // The rectangle must be converted while the caller's mapping is still in force, because
        // the identity mapping set further down would change the result.
        dc.LPtoDP(&targetRect);
        Region clip;
        if (dc.GetClipRgn(&clip))
            initialClip = std::move(clip);
    }
    if (dc.SaveDC() <= 0)
        return;
    saved.push_back(state); // the caller's level, restored at the end
    if (!logicalTarget) {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
    }
    // The state holds objects by value, not by pointer. Its scales start at -1 and brushSet at
    // false, so the first Realise builds the real ones.
    state.pen = static_cast<Pen *>(GetStockObject(BLACK_PEN))->Value();
    state.brush = static_cast<Brush *>(GetStockObject(WHITE_BRUSH))->Value();
    state.font = static_cast<Font *>(GetStockObject(SYSTEM_FONT))->Value();
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetROP2(R2_COPYPEN);
    dc.SetPolyFillMode(ALTERNATE);
}

// Each entry in saved matches one saved level of the context, so its size leads back to the
// caller's level even if the records left levels open: with two open, saved holds three entries
// and the context goes back by three. This runs before the members are destroyed, so the caller's
// objects are selected again before the player's pen, brush and font are freed.
MetafilePlayer::~MetafilePlayer()
{
    if (!saved.empty())
        dc.RestoreDC(-static_cast<int>(saved.size()));
}

void MetafilePlayer::PlaceFrame(double left, double top, double right, double bottom, SIZE devicePixels,
                                SIZE millimetres)
{
    // A reference device beyond any real one is damage: the screen's stays,
    // so that the extents of the mapping modes fit an int.
    constexpr LONG MAX_PIXELS = 1 << 20, MAX_MILLIMETRES = 100000;
    // With these limits the largest product in SetMapMode is 100000 * 14400 = 1440000000, which
    // still fits a 32-bit LONG.
    if (devicePixels.cx > 0 && devicePixels.cy > 0 && millimetres.cx > 0 && millimetres.cy > 0 &&
        devicePixels.cx <= MAX_PIXELS && devicePixels.cy <= MAX_PIXELS && millimetres.cx <= MAX_MILLIMETRES &&
        millimetres.cy <= MAX_MILLIMETRES) {
        referencePixels = devicePixels;
        referenceMillimetres = millimetres;
    }
    // The target may span more than an int holds.
    const double width = static_cast<double>(targetRect.right) - targetRect.left;
    const double height = static_cast<double>(targetRect.bottom) - targetRect.top;
    // Frame edges that coincide would divide by zero, so that axis gets scale 1. As an example, a
    // frame from 100 to 300 shown in a target from 50 to 150 has scale 0.5 and shift 50 - 100 *
    // 0.5 = 0, so 300 lands on 150.
    const double sx = right != left ? width / (right - left) : 1.0;
    const double sy = bottom != top ? height / (bottom - top) : 1.0;
    frameToTarget = {sx, 0, 0, sy, targetRect.left - left * sx, targetRect.top - top * sy};
    Changed();
    MoveTo({0, 0});
}

// Here the viewport is the target rectangle itself. The page mapping therefore already ends in
// target units and frameToTarget must be the identity, or the placement would be applied twice.
// The windowMapping flag makes SetMapMode, SetViewportOrg and SetViewportExt ignore their records,
// so that the picture cannot leave its rectangle.
void MetafilePlayer::PlaceWindow(POINT origin, SIZE extent)
{
    windowMapping = true;
    state.mapMode = MM_ANISOTROPIC;
    state.windowOrg = origin;
    state.windowExt = extent;
    state.viewportOrg = {targetRect.left, targetRect.top};
    // The difference of two LONGs can overflow a LONG, so it is taken in 64 bits and clamped.
    auto span = [](LONG from, LONG to) { return static_cast<LONG>(std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX)); };
    state.viewportExt = {span(targetRect.left, targetRect.right), span(targetRect.top, targetRect.bottom)};
    // Without a usable window extent, the window takes the viewport's size and one logical unit
    // becomes one target unit.
    if (state.windowExt.cx == 0 || state.windowExt.cy == 0)
        state.windowExt = state.viewportExt;
    frameToTarget = Affine();
    Changed();
    MoveTo({0, 0});
}

// --- Transform

Affine MetafilePlayer::Page() const
{
    // Text mode has no scale, so only the difference of the origins counts.
    if (!windowMapping && state.mapMode == MM_TEXT)
        return Affine::Translation(state.viewportOrg.x - state.windowOrg.x, state.viewportOrg.y - state.windowOrg.y);
    // A zero extent counts as 1, which avoids a division by zero here and a scale of zero below.
    const double wx = state.windowExt.cx ? state.windowExt.cx : 1, wy = state.windowExt.cy ? state.windowExt.cy : 1;
    const double sx = (state.viewportExt.cx ? state.viewportExt.cx : 1) / wx;
    const double sy = (state.viewportExt.cy ? state.viewportExt.cy : 1) / wy;
    return {sx, 0, 0, sy, state.viewportOrg.x - state.windowOrg.x * sx, state.viewportOrg.y - state.windowOrg.y * sy};
}

// Builds the whole chain on demand and keeps it until Changed is called: world transform first,
// then page mapping, then placement in the target. Code that alters one of these parts must call
// Changed, or figures keep using the old result. If the product is not finite or collapses the
// plane to a line, the placement alone is used.
const Affine &MetafilePlayer::Transform()
{
    if (!transformValid) {
        transform = state.world.Then(Page()).Then(frameToTarget);
        if (!transform.Finite() || transform.Determinant() == 0)
            transform = frameToTarget;
        transformValid = true;
    }
    return transform;
}

POINT MetafilePlayer::ToTarget(double x, double y)
{
    double tx, ty;
    Transform().Map(x, y, tx, ty);
    tx = std::clamp(tx, -TARGET_LIMIT, TARGET_LIMIT);
    ty = std::clamp(ty, -TARGET_LIMIT, TARGET_LIMIT);
    return {static_cast<LONG>(std::lround(tx)), static_cast<LONG>(std::lround(ty))};
}

MetafilePlayer::Figure MetafilePlayer::ToTarget(const std::vector<POINT> &points)
{
    Figure out;
    out.reserve(points.size());
    for (const POINT &p : points)
        out.push_back(ToTarget(p));
    return out;
}

bool MetafilePlayer::Direct()
{
    return !inPath && Transform().AxisAligned();
}

// --- Objects

void MetafilePlayer::SetObject(uint32_t index, Object object)
{
    objects[index] = std::move(object);
}

void MetafilePlayer::DeleteObject(uint32_t index)
{
    objects.erase(index);
}

const MetafilePlayer::Object *MetafilePlayer::FindObject(uint32_t index) const
{
    const auto found = objects.find(index);
    return found == objects.end() ? nullptr : &found->second;
}

// Copies the object's value into the state and leaves the context alone until Realise, so deleting
// the table entry afterwards does not affect the selection. Resetting the scale or brushSet is
// what makes Realise build a new object. A region takes effect at once as the clip, and an unknown
// index changes nothing.
void MetafilePlayer::SelectObject(uint32_t index)
{
    if (index & ENHMETA_STOCK_OBJECT) {
        SelectStockObject(static_cast<int>(index & ~ENHMETA_STOCK_OBJECT));
        return;
    }
    const Object *object = FindObject(index);
    if (!object)
        return;
    switch (object->kind) {
    case Object::PEN: state.pen = object->pen, state.penScale = -1; break;
    case Object::BRUSH: state.brush = object->brush, state.brushSet = false; break;
    case Object::FONT: state.font = object->font, state.fontScale = -1; break;
    case Object::REGION: SelectClipRegion(&object->region, RGN_COPY); break;
    default: break;
    }
}

void MetafilePlayer::SelectStockObject(int index)
{
    // Stock fonts this layer does not have stand in as their nearest kin.
    if (index == 10 || index == 16)
        index = ANSI_FIXED_FONT;
    else if (index == 14)
        index = SYSTEM_FONT;
    const GdiObject *object = GetStockObject(index);
    if (!object)
        return;
    switch (object->Kind()) {
    case GdiKind::Pen: state.pen = static_cast<const Pen *>(object)->Value(), state.penScale = -1; break;
    case GdiKind::Brush: state.brush = static_cast<const Brush *>(object)->Value(), state.brushSet = false; break;
    case GdiKind::Font: state.font = static_cast<const Font *>(object)->Value(), state.fontScale = -1; break;
    default: break;
    }
}

// Pens and fonts scaled to the target; brushes as they are.
void MetafilePlayer::Realise()
{
    // Works lazily: the pen is rebuilt when the horizontal scale differs from the one it was made
    // for, the font when the vertical scale does, and the brush once after each selection.
    const Affine &t = Transform();
    const double sx = t.ScaleX(), sy = t.ScaleY();
    if (state.penScale != sx) {
        LOGPEN value = state.pen;
        // Width 0 is left alone, as it means the thinnest line at any scale. Other widths stay at
        // 1 or more: 3 at scale 0.1 rounds to 0 and becomes 1.
        if (value.lopnWidth.x > 0)
            value.lopnWidth.x = static_cast<LONG>(std::clamp(std::lround(value.lopnWidth.x * sx), 1L, 2048L));
        value.lopnWidth.y = 0;
        auto made = std::make_unique<Pen>();
        if (made->CreatePenIndirect(&value)) {
            dc.SelectObject(made.get());
            pen = std::move(made);
        }
        // The scale is recorded even when creation fails. The context then keeps its previous pen,
        // and no new attempt follows until the scale or the selection changes.
        state.penScale = sx;
    }
    if (!state.brushSet) {
        auto made = std::make_unique<Brush>();
        if (made->CreateBrushIndirect(&state.brush)) {
            dc.SelectObject(made.get());
            brush = std::move(made);
        }
        state.brushSet = true;
    }
    if (state.fontScale != sy) {
        LOGFONT value = state.font;
        auto scale = [](LONG v, double s) {
            const long scaled = std::clamp(std::lround(v * s), -2048L, 2048L);
            // A height that rounds to 0 would ask for the default size, so the smallest result is
            // 1 with the original sign: -12 at scale 0.01 becomes -1. The sign matters because it
            // tells character height from cell height.
            return static_cast<LONG>(v != 0 && scaled == 0 ? (v < 0 ? -1 : 1) : scaled);
        };
        value.lfHeight = scale(value.lfHeight, sy);
        value.lfWidth = std::abs(scale(value.lfWidth, sx));
        if (!t.AxisAligned()) {
            // Font angles are tenths of a degree, counted anticlockwise, while y grows downwards
            // in the target, hence the minus. If the x axis maps to (0, -1), then a = 0 and b =
            // -1, and the turn is 900.
            const LONG turn = static_cast<LONG>(std::lround(std::atan2(-t.b, t.a) * 1800.0 / 3.14159265358979323846));
            value.lfEscapement += turn;
            value.lfOrientation += turn;
        }
        auto made = std::make_unique<Font>();
        if (made->CreateFontIndirect(&value)) {
            dc.SelectObject(made.get());
            font = std::move(made);
        }
        state.fontScale = sy;
    }
}

// --- Attributes and mapping

void MetafilePlayer::SetPolyFillMode(int mode)
{
    if (mode == ALTERNATE || mode == WINDING) {
        state.fillMode = mode;
        dc.SetPolyFillMode(mode);
    }
}

void MetafilePlayer::SetArcDirection(int direction)
{
    if (direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE)
        state.arcDirection = direction;
}

// The extents each mode implies, as the reference device gives them.
void MetafilePlayer::SetMapMode(int mode)
{
    // With windowMapping the window always maps onto the rectangle, so a mode record has no effect
    // there.
    if (windowMapping || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    const LONG mmX = referenceMillimetres.cx, mmY = referenceMillimetres.cy;
    const LONG pxX = referencePixels.cx, pxY = referencePixels.cy;
    state.mapMode = mode;
    switch (mode) {
    case MM_TEXT: state.windowExt = {1, 1}, state.viewportExt = {1, 1}; break;
    case MM_LOMETRIC:
    // A unit is a tenth of a millimetre, so ten times the width in millimetres spans the device's
    // width in pixels. The negative height makes y grow upwards.
    case MM_ISOTROPIC: state.windowExt = {mmX * 10, mmY * 10}, state.viewportExt = {pxX, -pxY}; break;
    case MM_HIMETRIC: state.windowExt = {mmX * 100, mmY * 100}, state.viewportExt = {pxX, -pxY}; break;
    // An inch is 25.4 mm; multiplying both extents by the same factor keeps them whole numbers.
    // With 1024 pixels on 271 mm, the extents are 271000 and 260096, so 100 units, one inch, cover
    // about 96 pixels.
    case MM_LOENGLISH: state.windowExt = {mmX * 1000, mmY * 1000}, state.viewportExt = {pxX * 254, -pxY * 254}; break;
    case MM_HIENGLISH: state.windowExt = {mmX * 10000, mmY * 10000}, state.viewportExt = {pxX * 254, -pxY * 254}; break;
    case MM_TWIPS: state.windowExt = {mmX * 14400, mmY * 14400}, state.viewportExt = {pxX * 254, -pxY * 254}; break;
    // MM_ANISOTROPIC keeps the extents of the mode before it until the records set their own.
    default: break;
    }
    Changed();
}

void MetafilePlayer::SetWindowOrg(POINT p)
{
    state.windowOrg = p;
    Changed();
}

void MetafilePlayer::OffsetWindowOrg(int dx, int dy)
{
    state.windowOrg.x += dx;
    state.windowOrg.y += dy;
    Changed();
}

void MetafilePlayer::SetViewportOrg(POINT p)
{
    if (windowMapping)
        return;
    state.viewportOrg = p;
    Changed();
}

namespace {

// In MM_ISOTROPIC both axes take the smaller scale.
void FixIsotropic(SIZE &window, SIZE &viewport)
{
    // Only the viewport is shrunk, on the axis with the larger scale, and its sign is kept so that
    // the direction of the axis survives. A window of 100 by 100 with a viewport of 200 by -100
    // has scales 2 and 1, so the viewport becomes 100 by -100. The window extents must not be
    // zero; the setters refuse such values.
    const double sx = std::fabs(double(viewport.cx) / window.cx), sy = std::fabs(double(viewport.cy) / window.cy);
    if (sx > sy)
        viewport.cx = static_cast<LONG>(std::lround((viewport.cx < 0 ? -1 : 1) * std::fabs(double(window.cx)) * sy));
    else if (sy > sx)
        viewport.cy = static_cast<LONG>(std::lround((viewport.cy < 0 ? -1 : 1) * std::fabs(double(window.cy)) * sx));
}

} // namespace

void MetafilePlayer::SetWindowExt(SIZE s)
{
    // The other modes have fixed scales, so extents are ignored in them unless windowMapping is
    // on.
    const bool scalable = windowMapping || state.mapMode == MM_ISOTROPIC || state.mapMode == MM_ANISOTROPIC;
    if (s.cx == 0 || s.cy == 0 || !scalable)
        return;
    state.windowExt = s;
    if (!windowMapping && state.mapMode == MM_ISOTROPIC)
        FixIsotropic(state.windowExt, state.viewportExt);
    Changed();
}

void MetafilePlayer::SetViewportExt(SIZE s)
{
    if (windowMapping || s.cx == 0 || s.cy == 0 || (state.mapMode != MM_ISOTROPIC && state.mapMode != MM_ANISOTROPIC))
        return;
    state.viewportExt = s;
    if (state.mapMode == MM_ISOTROPIC)
        FixIsotropic(state.windowExt, state.viewportExt);
    Changed();
}

void MetafilePlayer::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    if (xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0)
        return;
    // The product is formed in 64 bits before the division, which truncates: 3 * 1 / 4 gives 0,
    // and SetWindowExt then leaves the old extents in place.
    SetWindowExt({static_cast<LONG>(int64_t(state.windowExt.cx) * xNum / xDenom),
                  static_cast<LONG>(int64_t(state.windowExt.cy) * yNum / yDenom)});
}

void MetafilePlayer::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    if (xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0)
        return;
    SetViewportExt({static_cast<LONG>(int64_t(state.viewportExt.cx) * xNum / xDenom),
                    static_cast<LONG>(int64_t(state.viewportExt.cy) * yNum / yDenom)});
}

void MetafilePlayer::SetWorldTransform(const Affine &world)
{
    if (!world.Finite())
        return;
    state.world = world;
    Changed();
}

// The order of the factors decides which transform acts first. With a shift by 10 in place and a
// scale by 2 coming in, x = 5 becomes (5 * 2) + 10 = 20 under MWT_LEFTMULTIPLY and (5 + 10) * 2 =
// 30 under MWT_RIGHTMULTIPLY. MWT_IDENTITY is handled before the finite test because it does not
// use the given matrix, and an unknown mode leaves the transform as it was.
void MetafilePlayer::ModifyWorldTransform(const Affine &world, DWORD mode)
{
    if (mode == MWT_IDENTITY)
        state.world = Affine();
    else if (!world.Finite())
        return;
    else if (mode == MWT_LEFTMULTIPLY)
        state.world = world.Then(state.world);
    else if (mode == MWT_RIGHTMULTIPLY)
        state.world = state.world.Then(world);
    else if (mode == MWT_SET)
        state.world = world;
    Changed();
}

// --- Clipping

Region MetafilePlayer::TargetRegion(const std::vector<RECT> &rects, const Affine &t)
{
    // Each rectangle is mapped by its four corners, in order around the edge, because under a
    // rotation or shear two corners would not describe it.
    std::vector<Region> parts;
    parts.reserve(rects.size());
    for (const RECT &r : rects) {
        double x[4], y[4];
        t.Map(r.left, r.top, x[0], y[0]);
        t.Map(r.right, r.top, x[1], y[1]);
        t.Map(r.right, r.bottom, x[2], y[2]);
        t.Map(r.left, r.bottom, x[3], y[3]);
        POINT corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = {static_cast<LONG>(std::lround(std::clamp(x[i], -TARGET_LIMIT, TARGET_LIMIT))),
                          static_cast<LONG>(std::lround(std::clamp(y[i], -TARGET_LIMIT, TARGET_LIMIT)))};
        Region part;
        // Opposite corners are enough for an upright rectangle, but a mirrored axis swaps them, so
        // they are sorted first. Otherwise the corners form a polygon.
        if (t.AxisAligned())
            part.CreateRectRgn(std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
                               std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y));
        else
            part.CreatePolygonRgn(corners, 4, ALTERNATE);
        parts.push_back(std::move(part));
    }
    return UnionOf(std::move(parts));
}

// The clip in the state is the metafile's own. It is intersected with the one the context had at
// the start only here, so the records can widen or drop their clip but never draw outside the
// caller's. The clip is removed altogether only when neither exists.
void MetafilePlayer::ApplyClip()
{
    if (!state.clip && !initialClip) {
        dc.SelectClipRgn(nullptr);
        return;
    }
    Region clip;
    if (!state.clip || !initialClip)
        clip = state.clip ? *state.clip : *initialClip;
    else
        clip.CombineRgn(&*initialClip, &*state.clip, RGN_AND);
    if (recordsEnhanced) {
        // An enhanced-metafile context takes its clip in its device units.
        std::vector<RECT> rects = clip.Rects();
        for (RECT &r : rects) {
            dc.LPtoDP(&r);
            // The conversion can flip an axis, so the edges are put back in order before regions
            // are made from them.
            r = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
        }
        std::vector<Region> parts(rects.size());
        for (size_t i = 0; i < rects.size(); ++i)
            parts[i].CreateRectRgnIndirect(&rects[i]);
        clip = UnionOf(std::move(parts));
    }
    dc.SelectClipRgn(&clip);
}

// Combines in target units and then applies the result. Having no clip counts as a huge square,
// which gives RGN_DIFF something to cut from: excluding a rectangle at first leaves everything
// around it.
void MetafilePlayer::CombineClip(const Region &region, int mode)
{
    Region current;
    if (state.clip)
        current = *state.clip;
    else
        current.CreateRectRgn(-EVERYWHERE, -EVERYWHERE, EVERYWHERE, EVERYWHERE);
    Region result;
    // For a plain copy, or if combining fails, the new region alone becomes the clip.
    if (mode == RGN_COPY || result.CombineRgn(&current, &region, mode) == ERROR)
        result = region;
    state.clip = std::move(result);
    ApplyClip();
}

void MetafilePlayer::IntersectClipRect(RECT r)
{
    CombineClip(TargetRegion({r}, Transform()), RGN_AND);
}

void MetafilePlayer::ExcludeClipRect(RECT r)
{
    CombineClip(TargetRegion({r}, Transform()), RGN_DIFF);
}

void MetafilePlayer::SelectClipRegion(const std::vector<RECT> *rects, int mode)
{
    if (!rects) {
        // Null means no region at all, which makes sense only as a replacement; with other modes
        // it is ignored.
        if (mode == RGN_COPY) {
            state.clip.reset();
            ApplyClip();
        }
        return;
    }
    if (mode < RGN_AND || mode > RGN_COPY)
        return;
    // Windows metafiles give regions in logical units, enhanced ones in device units.
    CombineClip(TargetRegion(*rects, windowMapping ? Transform() : frameToTarget), mode);
}

void MetafilePlayer::OffsetClip(int dx, int dy)
{
    // Without a clip of the metafile's own there is nothing to move, and the caller's clip stays
    // where it is.
    if (!state.clip)
        return;
    const Affine &t = Transform();
    // An offset is a distance, not a point, so only the linear part of the transform applies: at
    // scale 2 an offset of 10 moves the clip by 20, whatever the origins are.
    state.clip->OffsetRgn(static_cast<int>(std::lround(std::clamp(t.a * dx + t.c * dy, -TARGET_LIMIT, TARGET_LIMIT))),
                          static_cast<int>(std::lround(std::clamp(t.b * dx + t.d * dy, -TARGET_LIMIT, TARGET_LIMIT))));
    ApplyClip();
}

// --- Saved levels

void MetafilePlayer::SaveDC()
{
    // The state is pushed only after the context has saved its own, so both stacks keep the same
    // depth, on which RestoreDC and the destructor rely. The caller's entry comes on top of the
    // MAX_SAVED nested levels.
    if (saved.empty() || saved.size() > MAX_SAVED || dc.SaveDC() <= 0)
        return;
    saved.push_back(state);
}

// Goes back several levels at once and drops those above. With the caller's entry and three saves,
// -2 takes the state stored by the second save and leaves the caller's entry and the first. Zero,
// positive and too distant levels are ignored.
void MetafilePlayer::RestoreDC(int relative)
{
    const int levels = -relative;
    // The first saved level is the caller's, never restored by the records.
    if (levels < 1 || levels >= static_cast<int>(saved.size()))
        return;
    // The state is copied out first, because the resize destroys the entry it comes from.
    state = saved[saved.size() - levels];
    saved.resize(saved.size() - levels);
    dc.RestoreDC(-levels);
    // The cached transform still belongs to the state just left.
    Changed();
}
