// Small builders for shapes in tests: a shape is written as the list of its
// elements.
#pragma once
#include "shapes/joined_area.h"
#include "shapes/line_area.h"
#include "shapes/picture_area.h"
#include "shapes/rect_area.h"
#include "shapes/shape.h"
#include "shapes/shape_list.h"
#include "shapes/text_area.h"
#include "platform/gdi/region.h"
#include <vector>

namespace kvtest {

inline AREA_POINTS Points(std::vector<POINT> pts, int mode = POINTS_POLYLINE) { return AREA_POINTS(std::move(pts), mode); }

inline LINE_AREA *Line(std::vector<POINT> pts, int mode = POINTS_POLYLINE) { return new LINE_AREA(Points(std::move(pts), mode)); }
inline POLYGON_AREA *Polygon(std::vector<POINT> pts) { return new POLYGON_AREA(Points(std::move(pts), POINTS_POLYGON)); }
inline TEXT_AREA *TextArea(std::vector<POINT> pts) { return new TEXT_AREA(Points(std::move(pts), POINTS_POLYGON)); }

// Appends to the shape's area list and returns the element.
template <class T>
T *Add(SHAPE &shape, T *object)
{
    shape.Areas().AddTail(object);
    return object;
}

// A join of a and b appended to the shape, built with the given mode.
inline JOINED_AREA *Join(SHAPE &shape, AREA_OBJECT *a, AREA_OBJECT *b, int mode)
{
    auto *join = Add(shape, new JOINED_AREA());
    join->Build(a, b, mode);
    return join;
}

// Appends a new empty shape to the list.
inline SHAPE *NewShape(SHAPE_LIST &list, bool square = false)
{
    auto *shape = new SHAPE();
    shape->square = square ? 1 : 0;
    shape->number = list.GetCount();
    list.AddTail(shape);
    return shape;
}

// The region's rectangles, for comparing regions.
inline std::vector<RECT> RectsOf(const Region *region)
{
    return region ? region->Rects() : std::vector<RECT>{};
}

// Runs a test body as the shape editor (or as a drawing program) and
// switches back afterwards.
struct ProgramScope {
    explicit ProgramScope(bool editor, int target = 0);
    ~ProgramScope();
    bool savedEditor;
    int savedTarget;
};

} // namespace kvtest
