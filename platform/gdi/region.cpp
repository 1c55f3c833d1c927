// Regions keep their rectangles in the canonical banded form: sorted by top
// and then left, one top and bottom per band, no touching rectangles in a
// band, and no two adjacent bands with the same spans. Joins and polygons go
// through QRegion, which uses the same model; its results are re-coalesced
// so that equal regions always have equal rectangle lists.
#include "region.h"
#include "region_scan.h"
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

static_assert(sizeof(RGNDATAHEADER) == 32, "region data header is 32 bytes");

namespace {

RECT Normalised(LONG left, LONG top, LONG right, LONG bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

int64_t Magnitude(int v)
{
    return v < 0 ? -int64_t{v} : int64_t{v};
}

bool IsEmpty(const RECT &r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

bool SameSpans(const std::vector<RECT> &v, size_t a, size_t aEnd, size_t b, size_t bEnd)
{
    if (aEnd - a != bEnd - b)
        return false;
    for (; a < aEnd; ++a, ++b)
        if (v[a].left != v[b].left || v[a].right != v[b].right)
            return false;
    return true;
}

// Appends the band of `rects` starting at i to `out`, joining touching
// rectangles and dropping empty ones; returns the index after the band.
size_t CopyBand(const std::vector<RECT> &rects, size_t i, std::vector<RECT> &out)
{
    const size_t bandStart = out.size();
    const LONG top = rects[i].top;
    for (; i < rects.size() && rects[i].top == top; ++i) {
        const RECT &r = rects[i];
        if (IsEmpty(r))
            continue;
        if (out.size() > bandStart && out.back().right >= r.left)
            out.back().right = std::max(out.back().right, r.right);
        else
            out.push_back(r);
    }
    return i;
}

// Brings banded rectangles to the canonical form.
void Coalesce(std::vector<RECT> &rects)
{
    std::vector<RECT> out;
    out.reserve(rects.size());
    size_t prev = 0, prevEnd = 0; // the last band kept in out
    for (size_t i = 0; i < rects.size();) {
        const size_t band = out.size();
        i = CopyBand(rects, i, out);
        if (out.size() == band)
            continue;
        if (prevEnd > prev && out[prev].bottom == out[band].top && SameSpans(out, prev, prevEnd, band, out.size())) {
            for (size_t k = prev; k < prevEnd; ++k)
                out[k].bottom = out[band].bottom;
            out.resize(band);
        } else {
            prev = band;
            prevEnd = out.size();
        }
    }
    rects.swap(out);
}

// Whether the non-empty rectangles already keep the banding rules.
bool IsBanded(const std::vector<RECT> &rects)
{
    const RECT *prev = nullptr;
    for (const RECT &r : rects) {
        if (IsEmpty(r))
            continue;
        if (prev) {
            bool sameBand = r.top == prev->top;
            if (sameBand ? (r.bottom != prev->bottom || r.left < prev->right) : r.top < prev->bottom)
                return false;
        }
        prev = &r;
    }
    return true;
}

RECT BoundsOf(const std::vector<RECT> &rects)
{
    if (rects.empty())
        return RECT{};
    RECT box{rects.front().left, rects.front().top, rects.front().right, rects.back().bottom};
    for (const RECT &r : rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

QRect ToQt(const RECT &r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QRegion ToQt(const std::vector<RECT> &rects)
{
    std::vector<QRect> q;
    q.reserve(rects.size());
    for (const RECT &r : rects)
        q.push_back(ToQt(r));
    QRegion region;
    region.setRects(q.data(), static_cast<int>(q.size()));
    return region;
}

// The extent from one edge to the other, as far as an int holds it.
int Span(LONG from, LONG to)
{
    return static_cast<int>(std::min<int64_t>(int64_t{to} - from, INT32_MAX));
}

// A rectangle may span more than an int holds: its exclusive right and
// bottom are taken from its last column and row, kept within the range.
std::vector<RECT> FromQt(const QRegion &region)
{
    auto after = [](int last) { return static_cast<LONG>(std::min<int64_t>(int64_t{last} + 1, INT32_MAX)); };
    std::vector<RECT> rects;
    rects.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect &q : region)
        rects.push_back(RECT{q.left(), q.top(), after(q.right()), after(q.bottom())});
    Coalesce(rects);
    return rects;
}

// Union of rectangles in any order, halving so that the work stays near n log n.
QRegion UnionAll(const std::vector<RECT> &rects, size_t begin, size_t end)
{
    if (end - begin == 1)
        return IsEmpty(rects[begin]) ? QRegion() : QRegion(ToQt(rects[begin]));
    size_t mid = begin + (end - begin) / 2;
    return UnionAll(rects, begin, mid).united(UnionAll(rects, mid, end));
}

QRegion Apply(const QRegion &a, const QRegion &b, int mode)
{
    switch (mode) {
    case RGN_AND: return a.intersected(b);
    case RGN_OR: return a.united(b);
    case RGN_XOR: return a.xored(b);
    default: return a.subtracted(b);
    }
}

// All polygons as one closed outline: each is closed and followed by a
// return to the first polygon's first point, so the connecting edges are
// walked once each way and cancel in both fill rules.
QPolygon JoinPolygons(const POINT *points, const INT *counts, int polygons)
{
    QPolygon joined;
    const QPoint anchor(points[0].x, points[0].y);
    for (int k = 0; k < polygons; ++k) {
        const POINT *p = points;
        for (INT i = 0; i < counts[k]; ++i)
            joined << QPoint(p[i].x, p[i].y);
        joined << QPoint(p[0].x, p[0].y) << anchor;
        points += counts[k];
    }
    return joined;
}

// A polygon cut to a window one edge at a time (Sutherland-Hodgman): where
// it leaves the window it goes along the edge instead, which keeps the fill
// of every point inside the window in both fill rules.
class WindowClipper {
public:
    explicit WindowClipper(const RECT &window) : window(window) {}

    std::vector<POINT> Clip(const POINT *points, int count) const
    {
        std::vector<POINT> polygon(points, points + count);
        for (int edge = 0; edge < 4 && !polygon.empty(); ++edge)
            polygon = ClipEdge(polygon, edge);
        return polygon;
    }

private:
    // Edges 0-3: left, right, top, bottom.
    bool Inside(const POINT &p, int edge) const
    {
        switch (edge) {
        case 0: return p.x >= window.left;
        case 1: return p.x <= window.right;
        case 2: return p.y >= window.top;
        default: return p.y <= window.bottom;
        }
    }

    POINT Crossing(const POINT &a, const POINT &b, int edge) const
    {
        const bool vertical = edge < 2;
        const double at = edge == 0 ? window.left : edge == 1 ? window.right : edge == 2 ? window.top : window.bottom;
        const double a0 = vertical ? a.x : a.y, b0 = vertical ? b.x : b.y;
        const double a1 = vertical ? a.y : a.x, b1 = vertical ? b.y : b.x;
        const auto other = static_cast<LONG>(std::lround(a1 + (b1 - a1) * (at - a0) / (b0 - a0)));
        return vertical ? POINT{static_cast<LONG>(at), other} : POINT{other, static_cast<LONG>(at)};
    }

    std::vector<POINT> ClipEdge(const std::vector<POINT> &polygon, int edge) const
    {
        std::vector<POINT> out;
        out.reserve(polygon.size() + 4);
        const POINT *previous = &polygon.back();
        for (const POINT &p : polygon) {
            const bool in = Inside(p, edge);
            if (in != Inside(*previous, edge))
                out.push_back(Crossing(*previous, p, edge));
            if (in)
                out.push_back(p);
            previous = &p;
        }
        return out;
    }

    RECT window;
};

} // namespace

BOOL Region::CreateRectRgn(int left, int top, int right, int bottom)
{
    SetRectRgn(left, top, right, bottom);
    return TRUE;
}

BOOL Region::CreateRectRgnIndirect(const RECT *rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL Region::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    RECT box = Normalised(left, top, right, bottom);
    return CreateRoundRectRgn(box.left, box.top, box.right, box.bottom, Span(box.left, box.right),
                              Span(box.top, box.bottom));
}

BOOL Region::CreateEllipticRgnIndirect(const RECT *rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

BOOL Region::CreateEllipticRgn(int left, int top, int right, int bottom, const RECT &within)
{
    RECT box = Normalised(left, top, right, bottom);
    return CreateRoundRectRgn(box.left, box.top, box.right, box.bottom, Span(box.left, box.right),
                              Span(box.top, box.bottom), within);
}

BOOL Region::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return MakeRoundRect(left, top, right, bottom, width, height, nullptr);
}

BOOL Region::CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height, const RECT &within)
{
    return MakeRoundRect(left, top, right, bottom, width, height, &within);
}

// Diameters are taken as their size and clipped to the box; a zero
// diameter leaves square corners.
BOOL Region::MakeRoundRect(int left, int top, int right, int bottom, int width, int height, const RECT *within)
{
    RECT box = Normalised(left, top, right, bottom);
    int64_t w = std::min(Magnitude(width), int64_t{box.right} - box.left);
    int64_t h = std::min(Magnitude(height), int64_t{box.bottom} - box.top);
    if (IsEmpty(box) || w == 0 || h == 0) {
        if (within)
            box = {std::max(box.left, within->left), std::max(box.top, within->top),
                   std::min(box.right, within->right), std::min(box.bottom, within->bottom)};
        SetRectRgn(box.left, box.top, std::max(box.left, box.right), std::max(box.top, box.bottom));
        return TRUE;
    }
    rects = ScanRoundRect(box, w, h, within);
    valid = true;
    return TRUE;
}

BOOL Region::CreatePolygonRgn(const POINT *points, int count, int fillMode)
{
    INT counts[1] = {count};
    return CreatePolyPolygonRgn(points, counts, 1, fillMode);
}

BOOL Region::CreatePolygonRgn(const POINT *points, int count, int fillMode, const RECT &within)
{
    if (!points || count < 2)
        return FALSE;
    std::vector<POINT> clipped = WindowClipper(within).Clip(points, count);
    if (clipped.size() >= 2)
        return CreatePolygonRgn(clipped.data(), static_cast<int>(clipped.size()), fillMode);
    if (fillMode != ALTERNATE && fillMode != WINDING)
        return FALSE;
    SetRectRgn(0, 0, 0, 0);
    return TRUE;
}

// Fails, leaving the region as it was, for a bad fill mode or a polygon of
// fewer than two points.
BOOL Region::CreatePolyPolygonRgn(const POINT *points, const INT *counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons < 1 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    for (int k = 0; k < polygons; ++k)
        if (counts[k] < 2)
            return FALSE;
    Qt::FillRule rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    rects = FromQt(QRegion(JoinPolygons(points, counts, polygons), rule));
    valid = true;
    return TRUE;
}

void Region::SetRectRgn(int left, int top, int right, int bottom)
{
    RECT r = Normalised(left, top, right, bottom);
    rects.clear();
    if (!IsEmpty(r))
        rects.push_back(r);
    valid = true;
}

int Region::CombineRgn(const Region *a, const Region *b, int mode)
{
    if (mode < RGN_AND || mode > RGN_COPY || !a || !a->valid)
        return ERROR;
    if (mode == RGN_COPY) {
        rects = a->rects;
        valid = true;
        return Complexity();
    }
    if (!b || !b->valid)
        return ERROR;
    rects = FromQt(Apply(ToQt(a->rects), ToQt(b->rects), mode));
    valid = true;
    return Complexity();
}

int Region::CopyRgn(const Region *src)
{
    return CombineRgn(src, nullptr, RGN_COPY);
}

int Region::OffsetRgn(int dx, int dy)
{
    if (!valid)
        return ERROR;
    for (RECT &r : rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return Complexity();
}

int Region::GetRgnBox(RECT *box) const
{
    if (!valid || !box)
        return ERROR;
    *box = BoundsOf(rects);
    return Complexity();
}

BOOL Region::PtInRegion(int x, int y) const
{
    for (const RECT &r : rects) {
        if (r.top > y)
            break;
        if (y < r.bottom && x >= r.left && x < r.right)
            return TRUE;
    }
    return FALSE;
}

// TRUE when any part of the rectangle lies in the region.
BOOL Region::RectInRegion(const RECT *rect) const
{
    if (!rect)
        return FALSE;
    RECT q = Normalised(rect->left, rect->top, rect->right, rect->bottom);
    for (const RECT &r : rects) {
        if (r.top >= q.bottom)
            break;
        if (r.bottom > q.top && r.left < q.right && r.right > q.left)
            return TRUE;
    }
    return FALSE;
}

BOOL Region::EqualRgn(const Region *other) const
{
    return other && valid && other->valid && rects == other->rects;
}

// Layout: the 32-byte header (size, type, count, rectangle bytes, bounds),
// then the rectangles, 16 bytes each.
DWORD Region::GetRegionData(DWORD size, RGNDATA *data) const
{
    if (!valid)
        return 0;
    const DWORD rectBytes = static_cast<DWORD>(rects.size() * sizeof(RECT));
    const DWORD needed = sizeof(RGNDATAHEADER) + rectBytes;
    if (!data)
        return needed;
    if (size < needed)
        return 0;
    RGNDATAHEADER header;
    header.nCount = static_cast<DWORD>(rects.size());
    header.nRgnSize = rectBytes;
    header.rcBound = BoundsOf(rects);
    char *bytes = reinterpret_cast<char *>(data);
    std::memcpy(bytes, &header, sizeof header);
    if (rectBytes)
        std::memcpy(bytes + sizeof header, rects.data(), rectBytes);
    return size;
}

int Region::Complexity() const
{
    if (!valid)
        return ERROR;
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Rectangles that break the banding rules are joined into a banded union.
void Region::SetRects(std::vector<RECT> banded)
{
    if (IsBanded(banded)) {
        Coalesce(banded);
        rects = std::move(banded);
    } else {
        rects = FromQt(UnionAll(banded, 0, banded.size()));
    }
    valid = true;
}

int CombineRgn(Region *dst, const Region *a, const Region *b, int mode)
{
    return dst ? dst->CombineRgn(a, b, mode) : ERROR;
}

BOOL PtInRegion(const Region *rgn, int x, int y)
{
    return rgn && rgn->PtInRegion(x, y);
}

int OffsetRgn(Region *rgn, int dx, int dy)
{
    return rgn ? rgn->OffsetRgn(dx, dy) : ERROR;
}

int GetRgnBox(const Region *rgn, RECT *box)
{
    return rgn ? rgn->GetRgnBox(box) : ERROR;
}

BOOL EqualRgn(const Region *a, const Region *b)
{
    return a && a->EqualRgn(b);
}

namespace {

// The pixels p of the region with p + k * step in the region for every k
// in [-n, n]: runs of doubling length are intersected, so the work grows
// with log n.
Region ErodeAlong(const Region &rgn, int64_t n, int stepX, int stepY)
{
    const int64_t length = 2 * n + 1;
    Region run = rgn, shifted;
    int64_t cover = 1; // run holds the pixels starting a run of `cover`
    auto intersectShifted = [&](int64_t by) {
        shifted.CopyRgn(&run);
        shifted.OffsetRgn(static_cast<int>(-by * stepX), static_cast<int>(-by * stepY));
        run.CombineRgn(&run, &shifted, RGN_AND);
    };
    for (; cover * 2 <= length; cover *= 2)
        intersectShifted(cover);
    if (cover < length)
        intersectShifted(length - cover);
    run.OffsetRgn(static_cast<int>(n * stepX), static_cast<int>(n * stepY));
    return run;
}

} // namespace

// A pixel is inside the border when it lies within w columns to the left or
// right, or within h rows above or below, of a pixel outside the region;
// the border is the region minus the pixels that are not.
Region FrameRegion(const Region &rgn, int w, int h)
{
    Region frame;
    if (!rgn.IsValid())
        return frame;
    Region inner = ErodeAlong(rgn, Magnitude(w), 1, 0);
    Region upright = ErodeAlong(rgn, Magnitude(h), 0, 1);
    inner.CombineRgn(&inner, &upright, RGN_AND);
    frame.CombineRgn(&rgn, &inner, RGN_DIFF);
    return frame;
}
