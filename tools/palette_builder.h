// A small vocabulary for writing shapes in code: each call appends one
// element in design units (96 by 48, or 48 by 48 for a square shape).
#pragma once
#include "shapes/area_points.h"
#include "shapes/joined_area.h"
#include "shapes/palette.h"
#include "shapes/shape_list.h"
#include <string>
#include <vector>

using Points = std::vector<POINT>;

class ShapeBuilder {
public:
    // Appends a new shape to the list. Delivered shapes are not marked new.
    explicit ShapeBuilder(SHAPE_LIST &list, bool square = false);

    AREA_OBJECT *Rect(LONG l, LONG t, LONG r, LONG b);
    AREA_OBJECT *RoundRect(LONG l, LONG t, LONG r, LONG b);
    AREA_OBJECT *Ellipse(LONG l, LONG t, LONG r, LONG b);
    AREA_OBJECT *Polygon(Points pts);
    AREA_OBJECT *Polyline(Points pts);
    // A cubic Bezier through 3k + 1 points.
    AREA_OBJECT *Bezier(Points pts);
    // A join of two elements already in the shape; fails loudly when the
    // regions do not combine, so that a broken shape is never shipped.
    AREA_OBJECT *Join(int mode, AREA_OBJECT *a, AREA_OBJECT *b);
    // Joins the elements left to right with OR.
    AREA_OBJECT *Union(std::vector<AREA_OBJECT *> parts);
    void TextArea(Points pts);
    void TextRect(LONG l, LONG t, LONG r, LONG b);

    SHAPE &Shape() { return *shape; }

private:
    AREA_OBJECT *Append(AREA_OBJECT *object);
    SHAPE *shape;
};

// The points of an elliptic arc around (cx, cy) with radii rx, ry from
// angle a0 to a1 (degrees, counter-clockwise with y down as on screen:
// 0 points right, 90 up), in `steps` steps, rounded to whole units.
Points Arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps);
// A regular star or polygon: `corners` outer points on radius r and, for a
// star, as many inner points on radius inner (0 for none).
Points Star(double cx, double cy, double r, double inner, int corners, double startDegrees);
Points Join(std::initializer_list<Points> parts);

void AddPalette(PALETTE_LIST &palettes, const char *name, std::vector<int32_t> shapes);

// The three delivered palette files.
void BuildBoxShapes(SHAPE_LIST &shapes, PALETTE_LIST &palettes);
void BuildArrowheads(SHAPE_LIST &arrows);
void BuildConnectors(SHAPE_LIST &connectors);
