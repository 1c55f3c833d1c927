#include "model/connection_line.h"
#include "model/connection_list.h"
#include "line_fixture.h"
#include "shapes/line_area.h"
#include "shapes/rect_area.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Box shapes: 0 a plain rectangle, 1 a diamond, 2 an ellipse, each filling
// the 96 by 48 design box.
struct ShapeLibrary {
    ShapeLibrary()
    {
        Add(new RECTANGLE_AREA({0, 0, 96, 48}));
        Add(new POLYGON_AREA(AREA_POINTS({{0, 24}, {48, 0}, {96, 24}, {48, 48}}, POINTS_POLYGON)));
        Add(new ELLIPSE_AREA({0, 0, 96, 48}));
    }
    void Add(AREA_OBJECT *area)
    {
        auto *shape = new SHAPE();
        shape->number = library.shapes.GetCount();
        shape->Areas().AddTail(area);
        library.shapes.AddTail(shape);
    }
    SHAPE_LIBRARY library;
    kvtest::LibraryScope scope{&library};
};

// How far the point lies outside (> 1) or inside (< 1) the outline of a
// 96 by 48 shape centred at c: |dx| / 48 + |dy| / 24 for the diamond, the
// ellipse's equation for the ellipse.
double OutlineMeasure(int shape, POINT p, POINT c)
{
    const double dx = std::abs(p.x - c.x) / 48.0, dy = std::abs(p.y - c.y) / 24.0;
    return shape == 1 ? dx + dy : std::sqrt(dx * dx + dy * dy);
}

// Both ends of a diagonal line land on the outlines of their boxes' shapes,
// in the point array and in the control points alike.
TEST(LineShapeFit, EndsLandOnDiamondAndEllipse)
{
    ShapeLibrary shapes;
    for (int shape : {1, 2}) {
        kvtest::LineDiagram d({{100, 100}, {300, 300}});
        for (BOX *box : d.boxes)
            box->attributes.shape = static_cast<uint16_t>(shape);
        CONNECTION_LINE *line = d.Flow(0, 1, {{100, 100}, {300, 300}});
        line->SetEndsFromBoxes();
        line->control[1] = line->control[0];
        line->control[2] = line->control[3];
        d.model.flowConnections.FitAllLineEnds();

        const POINT start = line->points.front(), end = line->points.back();
        EXPECT_EQ(start.x - 100, start.y - 100) << "shape " << shape;
        EXPECT_NEAR(OutlineMeasure(shape, start, {100, 100}), 1.0, 0.07) << "shape " << shape;
        EXPECT_NEAR(OutlineMeasure(shape, end, {300, 300}), 1.0, 0.07) << "shape " << shape;
        EXPECT_EQ(line->control[0], start);
        EXPECT_EQ(line->control[3], end);
        EXPECT_TRUE(line->attrs.IsStartFitted() && line->attrs.HasPassMark());
    }
}

TEST(LineShapeFit, StraightEndsStopAtTheShapeEdge)
{
    ShapeLibrary shapes;
    kvtest::LineDiagram d({{100, 100}, {400, 100}});
    d.boxes[0]->attributes.shape = 1; // diamond: the right vertex at the box edge
    d.boxes[1]->attributes.shape = 2; // ellipse: the left end at the box edge
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 100}, {400, 100}});
    d.model.flowConnections.FitAllLineEnds();
    EXPECT_NEAR(line->points.front().x, 148, 1);
    EXPECT_EQ(line->points.front().y, 100);
    EXPECT_NEAR(line->points.back().x, 352, 1);
}

// A nearly vertical slanted or curved line into a wide box meets the box's
// top, not the middle of its side: its run is less than a design unit.
TEST(LineShapeFit, NearlyVerticalEndsMeetTheTop)
{
    ShapeLibrary shapes;
    for (int type : {LINE_SLANTED, LINE_CURVED}) {
        kvtest::LineDiagram d({{100, 100}, {101, 300}});
        d.boxes[1]->width = 150; // 300 wide: one unit across is no design unit
        CONNECTION_LINE *line = d.Flow(0, 1, {{100, 100}, {101, 300}});
        line->attrs.SetLineType(type);
        line->SetDefaultCurve();
        d.model.flowConnections.FitAllLineEnds();
        EXPECT_NEAR(line->control[3].x, 101, 2) << "type " << type;
        EXPECT_NEAR(line->control[3].y, 276, 1) << "type " << type;
        EXPECT_NEAR(line->control[0].y, 124, 1) << "type " << type;
    }
}

// A manually routed line keeps its points; its control points are fitted.
TEST(LineShapeFit, ManualRouteKeepsItsPoints)
{
    ShapeLibrary shapes;
    kvtest::LineDiagram d({{100, 100}, {300, 300}});
    d.boxes[0]->attributes.shape = 1;
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 100}, {300, 300}});
    line->SetEndsFromBoxes();
    line->attrs.SetManualRoute(true);
    d.model.flowConnections.FitAllLineEnds();
    EXPECT_EQ(line->points.front(), (POINT{100, 100}));
    EXPECT_NE(line->control[0], (POINT{100, 100}));
}

TEST(LineShapeFit, NothingWithoutShapes)
{
    SHAPE_LIBRARY empty;
    kvtest::LibraryScope scope(&empty);
    kvtest::LineDiagram d({{100, 100}, {300, 300}});
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 100}, {300, 300}});
    d.model.flowConnections.FitAllLineEnds();
    EXPECT_EQ(line->points.front(), (POINT{100, 100}));
    EXPECT_FALSE(line->attrs.IsStartFitted());
}

} // namespace
