// Line ends fitted to the outlines of their boxes' shapes. A box's shape is
// drawn black on white at its design size (96 by 48, or 48 by 48 for a
// square shape) into a 97 by 49 bitmap, and each end is walked from the
// box's edge toward the box until it meets a drawn pixel. The bitmap's
// pixels are read once per shape drawn, not once per step of a walk.
#include "box.h"
#include "connection_line.h"
#include "connection_list.h"
#include "shapes/draw_globals.h"
#include "line_label.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "shapes/shape_library.h"
#include <array>
#include <cstdlib>
#include <unordered_map>

// The design width of the box's shape: 48 when the shape at exactly its
// number is square, else 96.
static int DesignWidth(const BOX &box)
{
    SHAPE_LIST *shapes = g_shapeLibrary ? &g_shapeLibrary->shapes : nullptr;
    const int n = box.attributes.shape;
    if (!shapes || n >= shapes->GetArrayCount())
        return 96;
    return shapes->GetArray()[n]->square ? 48 : 96;
}

namespace {

// Canvas and design coordinates of one box.
struct DESIGN_MAP {
    int w, h;   // design width and its half
    int cx, cy; // box centre
    int bw, bh; // bounding rectangle size

    POINT ToDesign(POINT p) const { return {MulDiv(p.x - cx, w, bw) + h, MulDiv(p.y - cy, 48, bh) + 24}; }
    POINT ToCanvas(POINT d) const { return {MulDiv(d.x - h, bw, w) + cx, MulDiv(d.y - 24, bh, 48) + cy}; }
};

// The black pixels of the 97 by 49 design bitmap, as the context holds it.
class SHAPE_PIXELS {
public:
    static constexpr int WIDTH = 97, HEIGHT = 49;

    explicit SHAPE_PIXELS(const DeviceContext &dc)
    {
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                black[size_t(y * WIDTH + x)] = dc.GetPixel(x, y) == 0;
    }
    bool IsBlack(POINT d) const
    {
        return d.x >= 0 && d.x < WIDTH && d.y >= 0 && d.y < HEIGHT && black[size_t(d.y * WIDTH + d.x)];
    }

private:
    std::array<bool, WIDTH * HEIGHT> black{};
};

// Along the ray from the design centre toward b, inward from the edge of
// the design box until the walk meets the shape.
POINT DiagonalWalk(const DESIGN_MAP &m, const SHAPE_PIXELS &pixels, POINT b, POINT v)
{
    const int ax = MulDiv(std::abs(v.x - b.x), m.w, m.bw), ay = MulDiv(std::abs(v.y - b.y), 48, m.bh);
    const float s = ax != 0 ? float(ay) / float(ax) : 0.0f;
    const int sx = v.x < b.x ? -1 : 1, sy = v.y < b.y ? -1 : 1;
    const bool byX = 48.0f / float(m.w) > s;
    const float r = byX ? 0.0f : 1.0f / s;
    int X = byX ? m.h : static_cast<int>(24 / s);
    int Y = byX ? static_cast<int>(s * float(m.h)) : 24;
    while (!pixels.IsBlack({m.h - X * sx, 24 - Y * sy})) {
        if (byX) {
            if (X <= 1)
                break;
            --X;
            Y = static_cast<int>(s * float(X));
        } else {
            if (Y <= 1)
                break;
            --Y;
            X = static_cast<int>(float(Y) * r);
        }
    }
    return {m.cx + MulDiv(-X * sx, m.bw, m.w), m.cy + MulDiv(-Y * sy, m.bh, 48)};
}

// From the box edge that faces b, one design unit at a time toward v.
POINT StraightWalk(const DESIGN_MAP &m, const SHAPE_PIXELS &pixels, const RECT &box, POINT b, POINT v, bool vertical)
{
    const POINT target = m.ToDesign(v);
    POINT d = m.ToDesign(b);
    if (vertical)
        d.y = m.ToDesign({v.x, v.y < b.y ? box.bottom : box.top}).y;
    else
        d.x = m.ToDesign({v.x < b.x ? box.right : box.left, v.y}).x;
    LONG &moving = vertical ? d.y : d.x;
    const LONG goal = vertical ? target.y : target.x;
    const int step = goal > moving ? 1 : -1;
    while (moving != goal && !pixels.IsBlack(d))
        moving += step;
    // The end moves along the segment only: the other coordinate, read back
    // from design units, could come back a unit off and slant the segment.
    POINT end = m.ToCanvas(d);
    if (vertical)
        end.x = v.x;
    else
        end.y = v.y;
    return end;
}

// Where the line from b to the end v inside the box meets the box's shape.
POINT ShapeEdgePoint(const BOX &box, const SHAPE_PIXELS &pixels, POINT b, POINT v)
{
    const RECT r = box.GetBoundingRect();
    if (v == b || !PtInRect(&r, v))
        return v;
    const int w = DesignWidth(box);
    const DESIGN_MAP m{w, w / 2, box.x, box.y, RectWidth(r), RectHeight(r)};
    // A segment so steep that its run is no design unit wide is walked as a
    // vertical one: its slope would read as 0, a walk to the side's middle.
    const bool vertical = v.x == b.x || MulDiv(std::abs(v.x - b.x), m.w, m.bw) == 0;
    if (!vertical && v.y != b.y)
        return DiagonalWalk(m, pixels, b, v);
    return StraightWalk(m, pixels, r, b, v, vertical);
}

// The ends of the line at boxes drawn with the shape whose pixels are given.
void FitEnds(CONNECTION_LINE &line, const SHAPE_PIXELS &pixels, int shape)
{
    const bool manual = line.attrs.IsManualRoute();
    std::vector<POINT> &points = line.points;
    POINT *control = line.control;
    const BOX *from = line.GetFromBox(), *to = line.GetToBox();
    if (from && from->attributes.shape == shape && !line.attrs.IsStartFitted()) {
        if (!manual && points.size() >= 2)
            points[0] = ShapeEdgePoint(*from, pixels, points[1], points[0]);
        control[0] = ShapeEdgePoint(*from, pixels, control[3], control[0]);
        line.attrs.SetStartFitted(true);
    }
    if (to && to->attributes.shape == shape && !line.attrs.HasPassMark()) {
        if (!manual && points.size() >= 2)
            points.back() = ShapeEdgePoint(*to, pixels, points[points.size() - 2], points.back());
        control[3] = ShapeEdgePoint(*to, pixels, control[0], control[3]);
        line.attrs.SetPassMark(true);
    }
    line.DropLabelLines();
}

} // namespace

void BOX::GetShapeEdgePoint(POINT &result, const DeviceContext &dc, POINT b, POINT v) const
{
    result = ShapeEdgePoint(*this, SHAPE_PIXELS(dc), b, v);
}

void CONNECTION_LINE::FitEndsToShape(DeviceContext &dc, int shape)
{
    FitEnds(*this, SHAPE_PIXELS(dc), shape);
}

namespace {

// The bitmap the shapes are drawn into, one shape at a time.
struct SHAPE_CANVAS {
    SHAPE_CANVAS()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 97, 49);
        dc.SelectObject(&bitmap);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
    }
    // Shape n (shape 0 past the end) at the design size of a box with it.
    void Draw(const BOX &box)
    {
        const RECT all{0, 0, 97, 49};
        dc.FillSolidRect(&all, RGB(255, 255, 255));
        const RECT design{0, 0, DesignWidth(box), 48};
        g_shapeLibrary->shapes.DrawShape(dc, design, box.attributes.shape);
    }

    DeviceContext dc;
    Bitmap bitmap;
    Pen pen{PS_SOLID, 1, RGB(0, 0, 0)};
    Brush brush{RGB(0, 0, 0)};
};

bool FullyFitted(const CONNECTION_LINE &line)
{
    return line.attrs.IsStartFitted() && line.attrs.HasPassMark();
}

} // namespace

// Each shape is drawn once: the first line that needs it has every later
// line with that shape at an unfitted end fitted too.
void CONNECTION_LIST::FitAllLineEnds()
{
    if (!g_shapeLibrary || g_shapeLibrary->shapes.GetArrayCount() == 0)
        return;
    CONNECTION_LINE *const *lines = GetArray();
    const int count = GetArrayCount();
    std::unordered_map<int, std::vector<int>> byShape; // line positions, ascending
    for (int i = 0; i < count; ++i) {
        lines[i]->attrs.SetStartFitted(false);
        lines[i]->attrs.SetPassMark(false);
        const BOX *from = lines[i]->GetFromBox(), *to = lines[i]->GetToBox();
        if (from)
            byShape[from->attributes.shape].push_back(i);
        if (to && (!from || to->attributes.shape != from->attributes.shape))
            byShape[to->attributes.shape].push_back(i);
    }
    SHAPE_CANVAS canvas;
    auto fitWith = [&](const BOX &box, int first) {
        canvas.Draw(box);
        const SHAPE_PIXELS pixels(canvas.dc);
        for (int j : byShape[box.attributes.shape])
            if (j >= first && !FullyFitted(*lines[j]))
                FitEnds(*lines[j], pixels, box.attributes.shape);
    };
    for (int i = 0; i < count; ++i) {
        CONNECTION_LINE &line = *lines[i];
        if (!line.attrs.IsStartFitted() && line.GetFromBox())
            fitWith(*line.GetFromBox(), i);
        if (!line.attrs.HasPassMark() && line.GetToBox())
            fitWith(*line.GetToBox(), i);
    }
}
