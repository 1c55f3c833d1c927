// The metafile player's drawing: lines and figures, regions, text, bitmaps
// and paths, in the target's units.
#include "metafile_player.h"
#include "metafile_records.h"
#include "../gdi/qt_device.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// Replays drawing calls given in the metafile's own coordinates as calls on dc in target units.
// Points pass through ToTarget; curved shapes that dc cannot take directly are traced as point
// lists by the outline methods and go on to DrawFigure or the path. While inPath is set, AddToPath
// collects lines and figures instead, until DrawPath or SelectClipPath uses the collection up.
// path, pathClosed and pathPoints describe that one collection and must change together. The
// current position is kept twice, unmapped in position and mapped in dc.
constexpr double PI = 3.14159265358979323846;

// A mirroring transform can map left beyond right, so the sides are picked by size: (30, 20) and
// (10, 50) give left 10, top 20, right 30, bottom 50.
RECT Ordered(POINT a, POINT b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

// --- Lines

void MetafilePlayer::MoveTo(POINT p)
{
    position = p;
    const POINT t = ToTarget(p);
    dc.MoveTo(t.x, t.y);
}

void MetafilePlayer::LineTo(POINT p)
{
    const POINT from = ToTarget(position), to = ToTarget(p);
    position = p;
    if (inPath) {
        AddToPath({from, to}, false, true);
        // Nothing was drawn, so dc's own position has to be moved separately.
        dc.MoveTo(to.x, to.y);
        return;
    }
    Realise();
    dc.LineTo(to.x, to.y);
}

void MetafilePlayer::Polyline(const std::vector<POINT> &points)
{
    if (points.size() < 2)
        return;
    DrawFigure(ToTarget(points), false);
}

void MetafilePlayer::PolylineTo(const std::vector<POINT> &points)
{
    if (points.empty())
        return;
    // The current position leads the list. A path takes the whole list, whereas dc starts from its
    // own position and gets the points after the first.
    Figure figure{ToTarget(position)};
    for (const POINT &p : points)
        figure.push_back(ToTarget(p));
    position = points.back();
    if (inPath)
        AddToPath(figure, false, true);
    else {
        Realise();
        dc.PolylineTo(figure.data() + 1, static_cast<int>(figure.size() - 1));
    }
    dc.MoveTo(figure.back().x, figure.back().y);
}

void MetafilePlayer::PolyBezier(const std::vector<POINT> &points)
{
    // One starting point and three more per curve: 4, 7 or 10 points pass, 6 are dropped whole.
    if (points.size() < 4 || (points.size() - 1) % 3 != 0)
        return;
    const Figure controls = ToTarget(points);
    if (inPath) {
        AddToPath(BezierOutline(controls), false, false);
        return;
    }
    Realise();
    dc.PolyBezier(controls.data(), static_cast<int>(controls.size()));
}

void MetafilePlayer::PolyBezierTo(const std::vector<POINT> &points)
{
    if (points.empty() || points.size() % 3 != 0)
        return;
    Figure controls{ToTarget(position)};
    for (const POINT &p : points)
        controls.push_back(ToTarget(p));
    position = points.back();
    if (inPath)
        AddToPath(BezierOutline(controls), false, true);
    else {
        Realise();
        dc.PolyBezierTo(controls.data() + 1, static_cast<int>(controls.size() - 1));
    }
    dc.MoveTo(controls.back().x, controls.back().y);
}

void MetafilePlayer::PolyPolygon(const std::vector<POINT> &points, const std::vector<INT> &counts)
{
    // The counts serve as offsets below, so they are checked first. One count under 2, or a sum
    // other than the number of points, drops the whole record.
    size_t total = 0;
    for (INT n : counts) {
        if (n < 2)
            return;
        total += static_cast<size_t>(n);
    }
    if (counts.empty() || total != points.size())
        return;
    const Figure all = ToTarget(points);
    if (inPath) {
        // With counts 4 and 3 the slices are points 0 to 3 and 4 to 6; first moves on by the count
        // just used.
        for (size_t i = 0, first = 0; i < counts.size(); first += counts[i++])
            AddToPath(Figure(all.begin() + first, all.begin() + first + counts[i]), true, false);
        return;
    }
    Realise();
    dc.PolyPolygon(all.data(), counts.data(), static_cast<int>(counts.size()));
}

void MetafilePlayer::PolyPolyline(const std::vector<POINT> &points, const std::vector<INT> &counts)
{
    size_t total = 0;
    for (INT n : counts)
        total += static_cast<size_t>(std::max(0, n));
    if (total != points.size())
        return;
    for (size_t i = 0, first = 0; i < counts.size(); first += counts[i++])
        Polyline(std::vector<POINT>(points.begin() + first, points.begin() + first + counts[i]));
}

// --- Figures

void MetafilePlayer::Rectangle(RECT r)
{
    // Two corners cannot describe a rotated rectangle, so here the four are mapped singly. The
    // direct way below bypasses the path, so Direct() has to be false while one is open.
    if (!Direct()) {
        DrawFigure(ToTarget({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}), true);
        return;
    }
    Realise();
    const RECT t = Ordered(ToTarget(r.left, r.top), ToTarget(r.right, r.bottom));
    dc.Rectangle(t.left, t.top, t.right, t.bottom);
}

void MetafilePlayer::RoundRect(RECT r, SIZE corner)
{
    if (!Direct()) {
        DrawFigure(RoundRectOutline(r, corner), true);
        return;
    }
    Realise();
    const Affine &m = Transform();
    const RECT t = Ordered(ToTarget(r.left, r.top), ToTarget(r.right, r.bottom));
    dc.RoundRect(t.left, t.top, t.right, t.bottom, static_cast<int>(std::lround(std::fabs(corner.cx * m.a))),
                 static_cast<int>(std::lround(std::fabs(corner.cy * m.d))));
}

void MetafilePlayer::Ellipse(RECT r)
{
    if (!Direct()) {
        DrawFigure(ArcOutline(r, {}, {}, CHORD, true), true);
        return;
    }
    Realise();
    const RECT t = Ordered(ToTarget(r.left, r.top), ToTarget(r.right, r.bottom));
    dc.Ellipse(t.left, t.top, t.right, t.bottom);
}

// Arcs run counter-clockwise as the target shows them; a mirroring world
// transform or a clockwise arc direction swaps the radials.
void MetafilePlayer::ArcFigure(ArcKind kind, RECT r, POINT start, POINT end)
{
    // Two reversals cancel out: a mirrored world with a clockwise direction needs no swap, while
    // either one alone does.
    const bool swap = (state.world.Determinant() < 0) != (state.arcDirection == AD_CLOCKWISE);
    if (swap)
        std::swap(start, end);
    if (kind == ARC_TO || !Direct()) {
        Figure outline = ArcOutline(r, start, end, kind, false);
        // With the radials swapped, ArcOutline ran from the recorded end to the recorded start.
        // Turning the points round restores the recorded order; a pie's centre stays last, where
        // it joins both ends of the arc.
        if (swap)
            std::reverse(outline.begin(), outline.end() - (kind == PIE ? 1 : 0));
        if (kind != ARC_TO) {
            DrawFigure(std::move(outline), kind != ARC);
            return;
        }
        outline.insert(outline.begin(), ToTarget(position));
        position = swap ? start : end;
        if (inPath)
            AddToPath(outline, false, true);
        else {
            Realise();
            dc.PolylineTo(outline.data() + 1, static_cast<int>(outline.size() - 1));
        }
        dc.MoveTo(outline.back().x, outline.back().y);
        return;
    }
    Realise();
    const RECT t = Ordered(ToTarget(r.left, r.top), ToTarget(r.right, r.bottom));
    const POINT s = ToTarget(start), e = ToTarget(end);
    if (kind == ARC)
        dc.Arc(t.left, t.top, t.right, t.bottom, s.x, s.y, e.x, e.y);
    else if (kind == CHORD)
        dc.Chord(t.left, t.top, t.right, t.bottom, s.x, s.y, e.x, e.y);
    else
        dc.Pie(t.left, t.top, t.right, t.bottom, s.x, s.y, e.x, e.y);
}

// Points along the ellipse in r from the radial through start counter-
// clockwise to the radial through end (the whole ellipse when whole or when
// the radials meet); a pie adds the centre.
MetafilePlayer::Figure MetafilePlayer::ArcOutline(RECT r, POINT start, POINT end, ArcKind kind, bool whole)
{
    // In floating point: a stored rectangle may span more than an int holds.
    const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    // The radii are divisors below, so a flat or empty rectangle gets at least half a unit.
    const double rx = std::max(0.5, std::fabs(right - left) / 2.0), ry = std::max(0.5, std::fabs(bottom - top) / 2.0);
    const double t0 = std::atan2(-(start.y - cy) / ry, (start.x - cx) / rx);
    const double t1 = std::atan2(-(end.y - cy) / ry, (end.x - cx) / rx);
    // The difference lies between -2 PI and 2 PI, and fmod keeps the sign of its argument, so 4 PI
    // is added first. From 90 degrees to 0, the difference of -90 becomes a sweep of 270.
    double sweep = whole ? 2 * PI : std::fmod(t1 - t0 + 4 * PI, 2 * PI);
    if (sweep < 1e-9)
        sweep = 2 * PI;
    const Affine &m = Transform();
    const double size = std::max(rx * m.ScaleX(), ry * m.ScaleY());
    // 4 to 720 steps: a size beyond an int (or none, from a damaged transform) takes the nearest.
    const double wanted = std::ceil(sweep * std::sqrt(size) * 2);
    // A quarter circle of radius 100 pixels wants 1.571 * 10 * 2 = 31.4, rounded up to 32 steps.
    // The first test is negated because NaN fails wanted > 4 and so ends at 4 instead of reaching
    // the cast.
    const int steps = !(wanted > 4) ? 4 : wanted > 720 ? 720 : static_cast<int>(wanted);
    Figure outline;
    for (int i = 0; i <= steps; ++i) {
        const double angle = t0 + sweep * i / steps;
        outline.push_back(ToTarget(cx + rx * std::cos(angle), cy - ry * std::sin(angle)));
    }
    if (kind == PIE)
        outline.push_back(ToTarget(cx, cy));
    return outline;
}

// Four quarter ellipses of the corner's size, joined by the straight sides.
MetafilePlayer::Figure MetafilePlayer::RoundRectOutline(RECT r, SIZE corner)
{
    const double left = std::min(r.left, r.right), right = std::max(r.left, r.right);
    const double top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
    // Corners larger than the rectangle are cut to half a side, so that quarters meet but do not
    // cross. On a 20 by 10 rectangle, a corner of 30 by 4 gives a = 10 and b = 2.
    const double a = std::min(std::fabs(corner.cx) / 2.0, (right - left) / 2), b = std::min(std::fabs(corner.cy) / 2.0, (bottom - top) / 2);
    const double centres[4][2] = {{right - a, top + b}, {left + a, top + b}, {left + a, bottom - b}, {right - a, bottom - b}};
    Figure outline;
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= 8; ++i) {
            const double angle = (q + i / 8.0) * PI / 2;
            outline.push_back(ToTarget(centres[q][0] + a * std::cos(angle), centres[q][1] - b * std::sin(angle)));
        }
    return outline;
}

// Cubic pieces as line segments, a few pixels long.
MetafilePlayer::Figure MetafilePlayer::BezierOutline(const Figure &c)
{
    Figure outline{c.front()};
    for (size_t i = 0; i + 3 < c.size(); i += 3) {
        double length = 0;
        for (size_t k = i; k < i + 3; ++k)
            length += std::hypot(double(c[k + 1].x - c[k].x), double(c[k + 1].y - c[k].y));
        // length is measured along the control lines, which are never shorter than the curve. 100
        // pixels give 25 steps; the lower bound keeps tiny pieces bent, the upper one limits the
        // points of long ones.
        const int steps = std::clamp(static_cast<int>(length / 4), 2, 64);
        for (int s = 1; s <= steps; ++s) {
            const double t = double(s) / steps, u = 1 - t;
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            outline.push_back({static_cast<LONG>(std::lround(w0 * c[i].x + w1 * c[i + 1].x + w2 * c[i + 2].x + w3 * c[i + 3].x)),
                               static_cast<LONG>(std::lround(w0 * c[i].y + w1 * c[i + 1].y + w2 * c[i + 2].y + w3 * c[i + 3].y))});
        }
    }
    return outline;
}

void MetafilePlayer::DrawFigure(Figure figure, bool closed)
{
    if (figure.size() < 2)
        return;
    if (inPath) {
        AddToPath(std::move(figure), closed, false);
        return;
    }
    Realise();
    if (closed)
        dc.Polygon(figure.data(), static_cast<int>(figure.size()));
    else
        dc.Polyline(figure.data(), static_cast<int>(figure.size()));
}

// --- Pixels, regions, text, bitmaps

void MetafilePlayer::SetPixel(POINT p, COLORREF color)
{
    const POINT t = ToTarget(p);
    dc.SetPixel(t.x, t.y, color);
}

void MetafilePlayer::PaintRegion(RegionOp op, const std::vector<RECT> &rects, const Object *brushObject, SIZE stroke)
{
    const Region region = TargetRegion(rects, Transform());
    // INVERT and PAINT return before the brush is examined, so they work with brushObject null;
    // the other operations need one of kind BRUSH.
    if (op == INVERT) {
        dc.InvertRgn(&region);
        return;
    }
    if (op == PAINT) {
        Realise();
        dc.PaintRgn(&region);
        return;
    }
    if (!brushObject || brushObject->kind != Object::BRUSH)
        return;
    Brush fill;
    if (!fill.CreateBrushIndirect(&brushObject->brush))
        return;
    if (op == FILL) {
        dc.FillRgn(&region, &fill);
        return;
    }
    const Affine &m = Transform();
    dc.FrameRgn(&region, &fill, std::max(1, static_cast<int>(std::lround(std::fabs(stroke.cx * m.ScaleX())))),
                std::max(1, static_cast<int>(std::lround(std::fabs(stroke.cy * m.ScaleY())))));
}

void MetafilePlayer::Text(POINT at, UINT options, const RECT *rect, const std::string &text, const std::vector<INT> &dx)
{
    if (inPath)
        return;
    Realise();
    const POINT origin = ToTarget(at);
    RECT box{};
    if (rect)
        box = Ordered(ToTarget(rect->left, rect->top), ToTarget(rect->right, rect->bottom));
    // Each advance scaled from the running total, so that rounding does not add up.
    std::vector<INT> spacing;
    if (!dx.empty() && dx.size() >= text.size()) {
        const double scale = Transform().ScaleX();
        double sum = 0;
        long previous = 0;
        // Advances 3, 3, 3 at scale 0.5 have the totals 1.5, 3, 4.5, rounded to 2, 3, 5. The
        // results 2, 1, 2 end at 5, where rounding them singly would end at 6.
        for (size_t i = 0; i < text.size(); ++i) {
            sum += dx[i];
            // The bound of 1e9 keeps lround in range and the difference of two totals, at most
            // 2e9, within an INT.
            const long next = std::lround(std::clamp(sum * scale, -1e9, 1e9));
            spacing.push_back(static_cast<INT>(next - previous));
            previous = next;
        }
    }
    dc.ExtTextOut(origin.x, origin.y, options, rect ? &box : nullptr, text.data(), static_cast<UINT>(text.size()),
                  spacing.empty() ? nullptr : spacing.data());
}

void MetafilePlayer::Blit(const RECT &dest, const QImage *image, const RECT &src, DWORD rop)
{
    if (inPath)
        return;
    Realise();
    // The corners are not put in order: a mirroring transform gives a negative width or height,
    // which asks StretchBlt for a mirrored picture.
    const POINT a = ToTarget(dest.left, dest.top), b = ToTarget(dest.right, dest.bottom);
    if (!image) {
        dc.BitBlt(a.x, a.y, b.x - a.x, b.y - a.y, nullptr, 0, 0, rop);
        return;
    }
    DeviceContext source;
    Bitmap pixels;
    SetBitmapImage(pixels, *image);
    if (!source.CreateCompatibleDC(nullptr) || !source.SelectObject(&pixels))
        return;
    // The source may span more than an int holds.
    auto span = [](LONG from, LONG to) { return static_cast<int>(std::clamp<int64_t>(int64_t{to} - from, INT32_MIN, INT32_MAX)); };
    dc.StretchBlt(a.x, a.y, b.x - a.x, b.y - a.y, &source, src.left, src.top, span(src.left, src.right),
                  span(src.top, src.bottom), rop);
}

// --- Paths

void MetafilePlayer::BeginPath()
{
    inPath = true;
    path.clear();
    pathClosed.clear();
    pathPoints = 0;
}

void MetafilePlayer::AbortPath()
{
    inPath = false;
    path.clear();
    pathClosed.clear();
    pathPoints = 0;
}

void MetafilePlayer::CloseFigure()
{
    // back() on an empty list is undefined, hence the second test. Only a flag is set here; the
    // closing side is added when DrawPath strokes the figure.
    if (inPath && !path.empty())
        pathClosed.back() = true;
}

// A figure that continues from the end of the open figure before it joins it.
void MetafilePlayer::AddToPath(Figure figure, bool closed, bool continues)
{
    // A figure that would pass the limit is left out whole and not counted. As empty figures are
    // refused too, front() and back() are valid on those that path holds.
    if (figure.empty() || pathPoints + figure.size() > MAX_PATH_POINTS)
        return;
    pathPoints += figure.size();
    // (0,0)-(10,0) and (10,0)-(10,5) become one figure of three points, though pathPoints counts
    // the shared point twice. closed is ignored when joining, so a caller that continues must pass
    // false.
    if (continues && !path.empty() && !pathClosed.back() && path.back().back() == figure.front()) {
        path.back().insert(path.back().end(), figure.begin() + 1, figure.end());
        return;
    }
    path.push_back(std::move(figure));
    pathClosed.push_back(closed);
}

void MetafilePlayer::DrawPath(bool fill, bool stroke)
{
    inPath = false;
    Realise();
    if (fill) {
        std::vector<POINT> points;
        std::vector<INT> counts;
        for (const Figure &f : path)
            if (f.size() >= 2) {
                points.insert(points.end(), f.begin(), f.end());
                counts.push_back(static_cast<INT>(f.size()));
            }
        if (!counts.empty()) {
            // PolyPolygon would draw outlines as well, so the pen is taken away for the fill;
            // restoring the saved state brings it back for the lines below.
            dc.SaveDC();
            dc.SelectStockObject(NULL_PEN);
            dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
            dc.RestoreDC(-1);
        }
    }
    for (size_t i = 0; stroke && i < path.size(); ++i) {
        Figure f = path[i];
        // Filling closes open figures, so their outline gets the closing side too. f is a copy, as
        // the extra point is for drawing only.
        if (pathClosed[i] || fill)
            f.push_back(f.front());
        if (f.size() >= 2)
            dc.Polyline(f.data(), static_cast<int>(f.size()));
    }
    path.clear();
    pathClosed.clear();
    pathPoints = 0;
}

void MetafilePlayer::SelectClipPath(int mode)
{
    inPath = false;
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Figure &f : path)
        if (f.size() >= 3) {
            points.insert(points.end(), f.begin(), f.end());
            counts.push_back(static_cast<INT>(f.size()));
        }
    Region region;
    // A path without any area is not skipped: it reaches CombineClip as an empty region instead of
    // leaving the clip as it was.
    if (counts.empty())
        region.SetRectRgn(0, 0, 0, 0);
    else
        region.CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), state.fillMode);
    path.clear();
    pathClosed.clear();
    pathPoints = 0;
    // The path is used up even when mode is out of range; the clip is then left alone.
    if (mode >= RGN_AND && mode <= RGN_COPY)
        CombineClip(region, mode);
}
