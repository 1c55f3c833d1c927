/*
 * Combines the regions of two operands into one joined region and turns it into outline polygons
 * where those are wanted. Build is the center: loading, copying and scaling all go through it once
 * the operands have been found, cloned or scaled. It needs operands whose own regions can be made,
 * so nested joins have to be built from the inside out. Tracing follows the outer edge first and
 * then peels the holes off what is left inside it.
 */
#include "joined_area.h"
#include "area_list.h"
#include "line_area.h"
#include "region_tracer.h"
#include "shape_globals.h"
#include "draw_globals.h"
#include "platform/archive.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>

namespace {

// A hole search that keeps finding tiny polygons ends after this many.
constexpr int MAX_HOLE_TRACES = 1000;

// The positions a traced hole's region is moved to, one unit at a time, and
// taken out of what remains: they cover the right column and the bottom
// row that the polygon's own region leaves out.
constexpr POINT HOLE_SHIFTS[] = {{1, 0},  {2, 0},  {2, 1},  {1, 1},  {0, 1}, {-1, 1},
                                 {-2, 1}, {-3, 1}, {-4, 1}, {-3, 1}, {-2, 1}};

// Without a buffer GetRegionData returns the size it needs: the header plus 16 bytes for each
// rectangle. The header alone means no rectangles, and the 0 of a failed call counts as empty too.
bool IsEmptyRegion(const Region &r) { return r.GetRegionData(0, nullptr) <= sizeof(RGNDATAHEADER); }

RECT OperandBounds(const AREA_OBJECT &object)
{
    // Whatever is not based on a rectangle is read as a LINE_AREA, so only kinds that
    // OperandRegion accepts may come here. Build calls this after both regions were made.
    RECT r = object.IsRectBased() ? static_cast<const RECT_AREA &>(object).rect
                                  : static_cast<const LINE_AREA &>(object).GetBounds();
    NormalizeRect(&r);
    return r;
}

// The element at position n of the chain that starts at the list's head,
// provided it stands before `limit`; null otherwise.
AREA_OBJECT *ElementBefore(const LIST_LINK *limit, int n)
{
    if (n < 0)
        return nullptr;
    // The walk starts at the head of the chain that limit is linked into, so a join must stand in
    // its list, behind its operands, before Load or CopyBinding runs.
    LIST_LINK *link = const_cast<LIST_LINK *>(limit)->First();
    for (int i = 0; link && link != limit; ++i, link = link->GetNext()) {
        if (i == n)
            return static_cast<AREA_OBJECT *>(link);
    }
    return nullptr;
}

std::unique_ptr<Region> PolygonRegion(const std::vector<POINT> &closed)
{
    // The closing point repeats the first and is left out: 5 traced points make a region of 4
    // corners.
    auto r = std::make_unique<Region>();
    if (closed.size() < 2 || !r->CreatePolygonRgn(closed.data(), static_cast<int>(closed.size()) - 1, WINDING))
        return nullptr;
    return r;
}

} // namespace

// The caller owns the result and may change it; Build combines into the first one in place. A kind
// without a case below gives null, which makes Build stop.
std::unique_ptr<Region> JOINED_AREA::OperandRegion(const AREA_OBJECT *object)
{
    if (!object)
        return nullptr;
    auto r = std::make_unique<Region>();
    bool made = false;
    switch (object->kind) {
    case AREA_RECTANGLE: {
        RECT b = static_cast<const RECT_AREA *>(object)->rect;
        NormalizeRect(&b);
        // The curved shapes and polygons hand the window to the region call, but a rectangle is
        // clipped here. If the two do not meet, the region is empty yet still made.
        if (g_regionWindow)
            IntersectRect(&b, &b, g_regionWindow);
        made = r->CreateRectRgn(b.left, b.top, b.right, b.bottom);
        break;
    }
    case AREA_ROUND_RECT: {
        const auto *rr = static_cast<const ROUND_RECT_AREA *>(object);
        const int w = rr->CornerDiameter();
        const RECT &b = rr->rect;
        made = g_regionWindow ? r->CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, w, w, *g_regionWindow)
                              : r->CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, w, w);
        break;
    }
    case AREA_ELLIPSE: {
        const RECT &b = static_cast<const RECT_AREA *>(object)->rect;
        made = g_regionWindow ? r->CreateEllipticRgn(b.left, b.top, b.right, b.bottom, *g_regionWindow)
                              : r->CreateEllipticRgn(b.left, b.top, b.right, b.bottom);
        break;
    }
    case AREA_POLYGON: {
        const auto *poly = static_cast<const LINE_AREA *>(object);
        if (poly->points && g_regionWindow)
            made = r->CreatePolygonRgn(poly->points->points.data(), poly->points->Count(), WINDING, *g_regionWindow);
        else if (poly->points)
            made = r->CreatePolygonRgn(poly->points->points.data(), poly->points->Count(), WINDING);
        break;
    }
    case AREA_JOINED: {
        // A copy is needed because the caller combines in place and would otherwise change the
        // inner join.
        const Region *own = static_cast<const JOINED_AREA *>(object)->region.get();
        made = own && r->CombineRgn(own, nullptr, RGN_COPY) != ERROR;
        break;
    }
    default:
        break;
    }
    return made ? std::move(r) : nullptr;
}

void JOINED_AREA::Build(AREA_OBJECT *a, AREA_OBJECT *b, int joinMode)
{
    // Dropping the region first means that every early return leaves the join without one.
    // Operands, mode and rectangle change only after the combine has succeeded.
    region.reset();
    std::unique_ptr<Region> ra = OperandRegion(a);
    if (!ra)
        return;
    std::unique_ptr<Region> rb = OperandRegion(b);
    if (!rb)
        return;
    // The order of the operands matters for JOIN_DIFF, which keeps the part of a that lies outside
    // b.
    const int result = ra->CombineRgn(ra.get(), rb.get(), joinMode);
    // The shape editor refuses an empty result; the drawing programs keep it
    // bound, so that a join scaled down to nothing does not show its operands.
    if (result == ERROR || (result == NULLREGION && g_shapeEditor))
        return;
    region = std::move(ra);
    operandA = a;
    operandB = b;
    mode = static_cast<BYTE>(joinMode);
    a->operandFlag = 1;
    b->operandFlag = 1;

    // The rectangle spans both operands whatever the mode: for 0 to 10 and 5 to 20 it runs from 0
    // to 20, though JOIN_AND keeps only 5 to 10.
    const RECT ba = OperandBounds(*a), bb = OperandBounds(*b);
    rect = {std::min(ba.left, bb.left), std::min(ba.top, bb.top), std::max(ba.right, bb.right),
            std::max(ba.bottom, bb.bottom)};
    // Each operand remembers this join's corner, from which ScaleIntoRect works out where a nested
    // join lies inside it.
    for (AREA_OBJECT *operand : {a, b}) {
        operand->originX = rect.left;
        operand->originY = rect.top;
    }
    if (operandFlag)
        return; // the outer join traces
    // On screen the drawing programs frame the region instead.
    if (g_shapeEditor || g_drawTarget != DRAW_SCREEN) {
        outlines.reset();
        TraceOutlines();
    }
}

void JOINED_AREA::TraceOutlines()
{
    outlines = std::make_unique<OUTLINE_POLYGON_LIST>();
    REGION_TRACER outer(*region, true);
    // The list stays empty after a failed trace, so Draw falls back to the frame outside the shape
    // editor.
    if (!outer.Trace())
        return;
    outlines->AddTail(new OUTLINE_POLYGON(outer.Points()));
    if (IsEmptyRegion(*region))
        return;
    std::unique_ptr<Region> remaining = PolygonRegion(outer.Points());
    if (!remaining || remaining->CombineRgn(remaining.get(), region.get(), RGN_DIFF) == ERROR)
        return;
    TraceHoles(*remaining);
}

// What lies inside the outer outline but outside the region are the holes;
// each is traced and then taken out of what remains.
void JOINED_AREA::TraceHoles(Region &remaining)
{
    for (int round = 0; round < MAX_HOLE_TRACES && !IsEmptyRegion(remaining); ++round) {
        REGION_TRACER hole(remaining, false, outlines.get());
        if (!hole.Trace())
            return;
        outlines->AddTail(new OUTLINE_POLYGON(hole.Points()));
        // With the closing point repeated, 3 points are at most two corners and enclose no area,
        // so subtracting them would not shrink the region. They stay in the list until Tidy drops
        // them.
        if (hole.Count() <= 3)
            continue; // its vertices are skipped as start points from now on
        std::unique_ptr<Region> traced = PolygonRegion(hole.Points());
        if (!traced)
            return;
        remaining.CombineRgn(&remaining, traced.get(), RGN_DIFF);
        POINT at{0, 0};
        for (const POINT &shift : HOLE_SHIFTS) {
            // OffsetRgn moves by a distance while the table holds positions, so the step is the
            // difference: from (2, 1) to (1, 1) it is (-1, 0).
            traced->OffsetRgn(shift.x - at.x, shift.y - at.y);
            at = shift;
            remaining.CombineRgn(&remaining, traced.get(), RGN_DIFF);
        }
    }
}

void JOINED_AREA::TidyOutlines()
{
    if (outlines)
        outlines->Tidy();
}

void JOINED_AREA::Draw(DeviceContext &dc)
{
    if (region)
        dc.PaintRgn(region.get());
    if (outlines && !outlines->IsEmpty()) {
        // Polyline does not close a figure by itself; the repeated last point does.
        for (OUTLINE_POLYGON *polygon : Elements<OUTLINE_POLYGON>(*outlines))
            dc.Polyline(polygon->points.data(), polygon->Count());
    } else if (region && !g_shapeEditor) {
        Brush frame(g_frameColor);
        dc.FrameRgn(region.get(), &frame, g_frameWidth, g_frameWidth);
    }
    if (selected)
        DrawGrips(dc);
}

BOOL JOINED_AREA::ContainsPoint(POINT pt) const
{
    return !operandFlag && region && region->PtInRegion(pt.x, pt.y);
}

void JOINED_AREA::Offset(int dx, int dy)
{
    // Painting and hit tests use the region, not the rectangle, so both have to move together.
    RECT_AREA::Offset(dx, dy);
    if (region)
        region->OffsetRgn(dx, dy);
}

void JOINED_AREA::ScaleIntoRect(int x, int y)
{
    if (!operandA || !operandB)
        return;
    for (AREA_OBJECT *operand : {operandA, operandB}) {
        if (operand->IsJoined()) {
            // A nested join keeps its place inside this one: with originX 100, rect.left 130 and
            // g_scaleX 0.5, the offset 30 becomes 15. It is worked out before the call, whose
            // rebuild may replace the inner rectangle.
            const auto *inner = static_cast<const JOINED_AREA *>(operand);
            operand->ScaleIntoRect(OffsetScaled(x, (static_cast<double>(inner->rect.left) - inner->originX) * g_scaleX),
                                   OffsetScaled(y, (static_cast<double>(inner->rect.top) - inner->originY) * g_scaleY));
        } else {
            operand->ScaleIntoRect(x, y);
        }
        operand->originX = x;
        operand->originY = y;
    }
    // Runs last because it reads the scaled operands; a successful build sets their origins again
    // from the new rectangle.
    Rebuild();
}

bool JOINED_AREA::GetOperandPositions(int *a, int *b) const
{
    int length = 0;
    *a = *b = -1;
    // The two tests are separate, so one element may be both operands. In a list of 5 a missing
    // operand gets position 5, for which ElementBefore returns null.
    for (LIST_LINK *link = const_cast<JOINED_AREA *>(this)->First(); link; link = link->GetNext(), ++length) {
        if (*a < 0 && link == operandA)
            *a = length;
        if (*b < 0 && link == operandB)
            *b = length;
    }
    if (*a < 0)
        *a = length;
    if (*b < 0)
        *b = length;
    return true;
}

void JOINED_AREA::Store(Archive &ar) const
{
    int a = 0, b = 0;
    GetOperandPositions(&a, &b);
    ar << static_cast<int32_t>(a) << static_cast<int32_t>(b) << mode << static_cast<BYTE>(operandFlag);
}

void JOINED_AREA::Load(Archive &ar)
{
    int32_t a = 0, b = 0;
    BYTE flag = 0;
    ar >> a >> b >> mode >> flag;
    // Build reads the flag to decide whether to trace, so it must be set first.
    operandFlag = flag;
    Build(ElementBefore(this, a), ElementBefore(this, b), mode);
}

// The positions fit only if the same elements stand in the same order ahead of the join in both
// lists.
void JOINED_AREA::CopyBinding(const JOINED_AREA &source)
{
    rect = source.rect;
    mode = source.mode;
    operandFlag = source.operandFlag;
    int a = 0, b = 0;
    source.GetOperandPositions(&a, &b);
    Build(ElementBefore(this, a), ElementBefore(this, b), mode);
}

void JOINED_AREA::CopyInto(const JOINED_AREA &source, AREA_LIST &target)
{
    rect = source.rect;
    mode = source.mode;
    operandFlag = source.operandFlag;
    AREA_OBJECT *copies[2] = {nullptr, nullptr};
    const AREA_OBJECT *operands[2] = {source.operandA, source.operandB};
    for (int i = 0; i < 2; ++i) {
        if (!operands[i])
            continue;
        copies[i] = Clone(*operands[i]);
        // A nested copy appends itself at the end of its own CopyInto, so only plain copies are
        // added here. For a join of A and K, where K joins B and C, the target receives A, B, C, K
        // and then this join.
        if (copies[i]->IsJoined())
            static_cast<JOINED_AREA *>(copies[i])->CopyInto(static_cast<const JOINED_AREA &>(*operands[i]), target);
        else
            target.AddTail(copies[i]);
    }
    // Both copies are complete by now, a nested one having been built in its own call. Appending
    // this join after them keeps operands ahead of it, as Load requires.
    Build(copies[0], copies[1], mode);
    target.AddTail(this);
}
