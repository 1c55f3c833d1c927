// The delivered arrowheads ("arrow001.shp"). Each is drawn pointing right
// with its tip at the design point (96, 24), the centre it is turned about
// onto a line's end; lines refer to them by arrowhead code minus 1. Only
// point lists and ellipses are drawn turned.
#include "palette_builder.h"

void BuildArrowheads(SHAPE_LIST &arrows)
{
    { // 0: filled triangle, the default end of flow lines
        ShapeBuilder b(arrows);
        b.Polygon({{0, 0}, {96, 24}, {0, 48}});
    }
    { // 1: open arrow
        ShapeBuilder b(arrows);
        b.Polyline({{0, 0}, {96, 24}, {0, 48}});
    }
    { // 2: slim triangle
        ShapeBuilder b(arrows);
        b.Polygon({{0, 12}, {96, 24}, {0, 36}});
    }
    { // 3: short wide triangle
        ShapeBuilder b(arrows);
        b.Polygon({{40, 0}, {96, 24}, {40, 48}});
    }
    { // 4: notched arrow
        ShapeBuilder b(arrows);
        b.Polygon({{0, 0}, {96, 24}, {0, 48}, {28, 24}});
    }
    { // 5: diamond
        ShapeBuilder b(arrows);
        b.Polygon({{0, 24}, {48, 0}, {96, 24}, {48, 48}});
    }
    { // 6: dot touching the line's end
        ShapeBuilder b(arrows);
        b.Ellipse(48, 0, 96, 48);
    }
    { // 7: square
        ShapeBuilder b(arrows);
        b.Polygon({{48, 0}, {96, 0}, {96, 48}, {48, 48}});
    }
    { // 8: double triangle
        ShapeBuilder b(arrows);
        b.Polygon({{0, 0}, {48, 24}, {0, 48}});
        b.Polygon({{48, 0}, {96, 24}, {48, 48}});
    }
    { // 9: bar across the line's end
        ShapeBuilder b(arrows);
        b.Polyline({{96, 0}, {96, 48}});
    }
    { // 10: half arrow
        ShapeBuilder b(arrows);
        b.Polygon({{0, 0}, {96, 24}, {0, 24}});
    }
    { // 11: arrow with a bar behind it
        ShapeBuilder b(arrows);
        b.Polygon({{24, 0}, {96, 24}, {24, 48}});
        b.Polyline({{0, 0}, {0, 48}});
    }
}
