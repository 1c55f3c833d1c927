// The delivered connector shapes ("conn001.shp") of printed page
// connectors: four shapes per connector type, one per side of the page
// boundary a line crosses, in the order left, right, top, bottom. Each
// carries a text area for the connector's letter.
#include "palette_builder.h"

namespace {

struct Connector {
    bool square;
    bool rounded; // a rounded rectangle instead of the outline
    Points outline;
    RECT text;
};

void Add(SHAPE_LIST &connectors, const Connector &c)
{
    ShapeBuilder b(connectors, c.square);
    if (c.rounded)
        b.RoundRect(0, 0, 96, 48);
    else if (c.outline.empty())
        b.Ellipse(0, 0, 48, 48);
    else
        b.Polygon(c.outline);
    b.TextRect(c.text.left, c.text.top, c.text.right, c.text.bottom);
}

} // namespace

void BuildConnectors(SHAPE_LIST &connectors)
{
    const Connector circle{true, false, {}, {8, 8, 40, 40}};
    const Connector label{false, true, {}, {6, 4, 90, 44}};
    const Connector types[][4] = {
        // 0: circles
        {circle, circle, circle, circle},
        // 1: off-page pentagons pointing at the boundary's side
        {{false, false, {{0, 24}, {24, 0}, {96, 0}, {96, 48}, {24, 48}}, {26, 4, 92, 44}},
         {false, false, {{0, 0}, {72, 0}, {96, 24}, {72, 48}, {0, 48}}, {4, 4, 70, 44}},
         {false, false, {{48, 0}, {96, 20}, {96, 48}, {0, 48}, {0, 20}}, {4, 21, 92, 45}},
         {false, false, {{0, 0}, {96, 0}, {96, 28}, {48, 48}, {0, 28}}, {4, 3, 92, 27}}},
        // 2: rounded labels
        {label, label, label, label},
        // 3: block arrows pointing at the boundary's side
        {{false, false, {{0, 24}, {36, 0}, {36, 12}, {96, 12}, {96, 36}, {36, 36}, {36, 48}}, {32, 13, 92, 35}},
         {false, false, {{0, 12}, {60, 12}, {60, 0}, {96, 24}, {60, 48}, {60, 36}, {0, 36}}, {4, 13, 64, 35}},
         {false, false, {{48, 0}, {96, 24}, {72, 24}, {72, 48}, {24, 48}, {24, 24}, {0, 24}}, {25, 25, 71, 46}},
         {false, false, {{24, 0}, {72, 0}, {72, 24}, {96, 24}, {48, 48}, {0, 24}, {24, 24}}, {25, 2, 71, 23}}},
    };
    for (const auto &type : types) {
        for (const Connector &side : type)
            Add(connectors, side);
    }
}
