/*
 * Builds the shapes of the palette files piece by piece. A ShapeBuilder puts a new shape into the
 * caller's list, and its drawing methods append areas to that shape and return them, so that Join
 * and Union can combine them further. Arc, Star and the free Join only compute point lists, which
 * feed the polygon, line and text area methods. AddPalette groups shapes by number.
 */
#include "palette_builder.h"
#include "shapes/line_area.h"
#include "shapes/rect_area.h"
#include "shapes/text_area.h"
#include <cmath>
#include <numbers>
#include <stdexcept>

// The number is the list's count before the shape is added, so the first shape gets 0 and the
// sixth 5. Numbers therefore follow the order of construction, and a shape put in earlier shifts
// all later ones.
ShapeBuilder::ShapeBuilder(SHAPE_LIST &list, bool square) : shape(new SHAPE())
{
    shape->number = list.GetCount();
    shape->square = square ? 1 : 0;
    shape->flags = square ? SHAPE_SQUARE : 0;
    list.AddTail(shape);
    shape->Areas();
    shape->TextAreas();
}

AREA_OBJECT *ShapeBuilder::Append(AREA_OBJECT *object)
{
    shape->Areas().AddTail(object);
    return object;
}

AREA_OBJECT *ShapeBuilder::Rect(LONG l, LONG t, LONG r, LONG b) { return Append(new RECTANGLE_AREA({l, t, r, b})); }
AREA_OBJECT *ShapeBuilder::RoundRect(LONG l, LONG t, LONG r, LONG b) { return Append(new ROUND_RECT_AREA({l, t, r, b})); }
AREA_OBJECT *ShapeBuilder::Ellipse(LONG l, LONG t, LONG r, LONG b) { return Append(new ELLIPSE_AREA({l, t, r, b})); }

AREA_OBJECT *ShapeBuilder::Polygon(Points pts)
{
    return Append(new POLYGON_AREA(AREA_POINTS(std::move(pts), POINTS_POLYGON)));
}

AREA_OBJECT *ShapeBuilder::Polyline(Points pts)
{
    return Append(new LINE_AREA(AREA_POINTS(std::move(pts), POINTS_POLYLINE)));
}

AREA_OBJECT *ShapeBuilder::Bezier(Points pts)
{
    return Append(new LINE_AREA(AREA_POINTS(std::move(pts), POINTS_BEZIER)));
}

// Takes areas that earlier calls returned. A join without a region throws with the shape's number,
// so the caller never gets an empty one.
AREA_OBJECT *ShapeBuilder::Join(int mode, AREA_OBJECT *a, AREA_OBJECT *b)
{
    auto *join = new JOINED_AREA();
    Append(join);
    join->Build(a, b, mode);
    if (!join->GetRegion())
        throw std::runtime_error("a join of shape " + std::to_string(shape->number) + " is empty");
    return join;
}

// Folds from the left: {a, b, c} becomes Join(Join(a, b), c). A single part comes back unchanged;
// an empty list throws from at(0).
AREA_OBJECT *ShapeBuilder::Union(std::vector<AREA_OBJECT *> parts)
{
    AREA_OBJECT *result = parts.at(0);
    for (size_t i = 1; i < parts.size(); ++i)
        result = Join(JOIN_OR, result, parts[i]);
    return result;
}

void ShapeBuilder::TextArea(Points pts)
{
    shape->TextAreas().AddTail(new TEXT_AREA(AREA_POINTS(std::move(pts), POINTS_POLYGON)));
    shape->TextAreas().Renumber();
}

void ShapeBuilder::TextRect(LONG l, LONG t, LONG r, LONG b)
{
    TextArea({{l, t}, {r, t}, {r, b}, {l, b}});
}

// Angles are in degrees and grow counterclockwise on screen, because y runs down and the sine is
// subtracted. Both ends are included, giving steps + 1 points; steps must be at least 1, as it
// divides. Arc(24, 24, 24, 24, 0, 90, 2) gives (48, 24), (41, 7), (24, 0).
Points Arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps)
{
    Points pts;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
        pts.push_back({static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                       static_cast<LONG>(std::lround(cy - ry * std::sin(a)))});
    }
    return pts;
}

// With a positive inner radius, odd points lie on it and even ones on r: 5 corners give 10 points,
// 36 degrees apart. Otherwise the result is a regular polygon. The first point is not repeated at
// the end.
Points Star(double cx, double cy, double r, double inner, int corners, double startDegrees)
{
    Points pts;
    const int steps = inner > 0 ? 2 * corners : corners;
    for (int i = 0; i < steps; ++i) {
        const double radius = inner > 0 && i % 2 ? inner : r;
        const double a = (startDegrees + 360.0 * i / steps) * std::numbers::pi / 180.0;
        pts.push_back({static_cast<LONG>(std::lround(cx + radius * std::cos(a))),
                       static_cast<LONG>(std::lround(cy - radius * std::sin(a)))});
    }
    return pts;
}

// Keeps the order of the parts and drops no duplicates, so an end point shared by two parts
// appears twice.
Points Join(std::initializer_list<Points> parts)
{
    Points all;
    for (const Points &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

void AddPalette(PALETTE_LIST &palettes, const char *name, std::vector<int32_t> shapes)
{
    auto *palette = new PALETTE();
    palette->number = palettes.NextFreeNumber();
    palette->SetName(name);
    for (int32_t n : shapes)
        palette->AddShape(n);
    palettes.AddTail(palette);
}
