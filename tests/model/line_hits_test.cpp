#include "model/connection_line.h"
#include "model/line_label.h"
#include "line_fixture.h"
#include <gtest/gtest.h>

namespace {

using kvtest::FakeCanvas;
using kvtest::LineDiagram;

// A line of the given type through the points (its point array, or its
// control points for slanted and curved lines), on a canvas at a zoom.
struct HitFixture : LineDiagram {
    HitFixture(int type, std::vector<POINT> pts, int zoom = 100) : LineDiagram({{0, 0}, {0, 0}}), canvas(zoom)
    {
        model.canvas = &canvas;
        line = Flow(0, 1);
        line->attrs.SetLineType(type);
        if (type == LINE_SLANTED || type == LINE_CURVED) {
            if (pts.size() == 2)
                pts = {pts[0], pts[0], pts[1], pts[1]};
            line->SetControlPoints(pts.data());
        } else {
            line->points = pts;
        }
    }
    ~HitFixture() { model.canvas = nullptr; }

    FakeCanvas canvas;
    CONNECTION_LINE *line;
};

TEST(LineHits, DistancesAtTwoZooms)
{
    struct Case {
        int zoom;
        POINT at;
        bool hit;
    } cases[] = {
        {100, {50, 2}, true},  {100, {50, 3}, false}, {100, {50, -2}, true}, {100, {100, 0}, true},
        {100, {101, 0}, false}, {100, {-3, 0}, false},
        {50, {50, 3}, true},   {50, {50, 5}, true},   {50, {50, 6}, false},  {50, {50, -5}, true},
        {25, {50, 11}, true},  {25, {50, 12}, false},
    };
    for (int type : {LINE_RIGHT_ANGLED, LINE_SLANTED}) {
        for (const Case &c : cases) {
            HitFixture f(type, {{0, 0}, {100, 0}}, c.zoom);
            EXPECT_EQ(f.line->HitTest(c.at), c.hit) << "type " << type << " zoom " << c.zoom << " at " << c.at.x
                                                    << "," << c.at.y;
        }
    }
}

TEST(LineHits, SegmentIndexOfAPolyline)
{
    HitFixture f(LINE_RIGHT_ANGLED, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_EQ(f.line->HitSegmentIndex({100, 50}), 1);
    EXPECT_EQ(f.line->HitSegmentIndex({50, 99}), 2);
    EXPECT_EQ(f.line->HitSegmentIndex({50, 50}), -1);
    // A segment shorter than the tolerance is hit near its ends.
    HitFixture dot(LINE_RIGHT_ANGLED, {{10, 10}, {11, 10}});
    EXPECT_TRUE(dot.line->HitTest({12, 12}));
    EXPECT_FALSE(dot.line->HitTest({10, 14}));
}

TEST(LineHits, CurvesAreHitAlongTheirPath)
{
    HitFixture f(LINE_CURVED, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_TRUE(f.line->HitTest({50, 75}));  // B(0.5)
    EXPECT_TRUE(f.line->HitTest({99, 2}));   // near the end
    EXPECT_FALSE(f.line->HitTest({50, 50})); // inside the bow
    EXPECT_FALSE(f.line->HitTest({50, 80}));

    // Within the tolerance of the first control point counts, wherever the
    // curve runs.
    HitFixture start(LINE_CURVED, {{0, 0}, {300, 300}, {300, 300}, {0, 300}});
    EXPECT_TRUE(start.line->HitTest({2, -2}));
}

// Curves whose points coincide or lie on one line end their walk.
TEST(LineHits, DegenerateCurvesReturn)
{
    struct Case {
        const char *what;
        std::vector<POINT> control;
        POINT on, off;
    } cases[] = {
        {"unset", {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, {0, 0}, {50, 50}},
        {"one point", {{40, 40}, {40, 40}, {40, 40}, {40, 40}}, {41, 39}, {40, 44}},
        {"standing at its start", {{0, 0}, {0, 0}, {0, 0}, {100, 0}}, {60, 1}, {60, 5}},
        {"standing at its end", {{0, 0}, {100, 0}, {100, 0}, {100, 0}}, {97, 0}, {50, 4}},
        {"turning back on itself", {{0, 0}, {200, 0}, {-100, 0}, {100, 0}}, {30, 0}, {30, 10}},
        {"vertical", {{5, 0}, {5, 10}, {5, 20}, {5, 400}}, {5, 300}, {12, 300}},
    };
    for (const Case &c : cases) {
        HitFixture f(LINE_CURVED, c.control);
        EXPECT_TRUE(f.line->HitTest(c.on)) << c.what;
        EXPECT_FALSE(f.line->HitTest(c.off)) << c.what;
    }
}

TEST(LineHits, PolygonsByTheirInside)
{
    HitFixture f(LINE_POLYGON, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    f.line->kind = ITEM_TOOL_LINE;
    EXPECT_TRUE(f.line->HitTest({50, 50}));
    EXPECT_FALSE(f.line->HitTest({150, 50}));
    EXPECT_EQ(f.line->HitTestGrip({50, 50}), -2);
    EXPECT_EQ(f.line->HitTestGrip({101, 99}), 2);
    EXPECT_EQ(f.line->HitTestGrip({150, 50}), -1);
}

TEST(LineHits, GripsByType)
{
    HitFixture polyline(LINE_RIGHT_ANGLED, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(polyline.line->HitTestGrip({98, 1}), 1);
    EXPECT_EQ(polyline.line->HitTestGrip({102, 100}), -1); // right edge of the grip box is out
    EXPECT_EQ(polyline.line->HitTestGrip({50, 0}), -1);    // the body is no grip of a flow line

    HitFixture curve(LINE_CURVED, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(curve.line->HitTestGrip({1, 99}), 1);
    HitFixture slanted(LINE_SLANTED, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    EXPECT_EQ(slanted.line->HitTestGrip({1, 99}), -1); // its handles are no grips
    EXPECT_EQ(slanted.line->HitTestGrip({101, 1}), 3);
}

TEST(LineHits, LabelIsHitFirst)
{
    HitFixture f(LINE_RIGHT_ANGLED, {{0, 0}, {100, 0}});
    f.line->SetText("Yes");
    LINE_LABEL &label = *f.line->GetLabel();
    label.x = 200;
    label.y = 200;
    label.width = 30;
    label.height = 10;
    EXPECT_TRUE(f.line->HitTest({210, 205}));
}

TEST(LineHits, RectanglesAndOtherItems)
{
    HitFixture f(LINE_RIGHT_ANGLED, {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_TRUE(f.line->IntersectsRect({90, 40, 110, 60}));
    EXPECT_FALSE(f.line->IntersectsRect({10, 10, 50, 50}));
    // A box touches a line that ends in it.
    BOX box("box");
    box.x = 100;
    box.y = 110;
    EXPECT_TRUE(f.line->Touches(&box));
    box.y = 300;
    EXPECT_FALSE(f.line->Touches(&box));

    // A polygon drawing-tool line touches by its rectangle, both ways.
    HitFixture polygon(LINE_POLYGON, {{200, 200}, {300, 200}, {250, 300}});
    polygon.line->kind = ITEM_TOOL_LINE;
    box.x = 320;
    box.y = 280;
    EXPECT_TRUE(polygon.line->Touches(&box));
    EXPECT_TRUE(box.Touches(polygon.line));
    HitFixture into(LINE_RIGHT_ANGLED, {{0, 250}, {260, 250}});
    EXPECT_TRUE(into.line->Touches(polygon.line));
}

} // namespace
