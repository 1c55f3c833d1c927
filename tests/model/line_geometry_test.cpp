#include "model/connection_line.h"
#include "line_fixture.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/recording_dc.h"
#include "shapes/line_area.h"
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using kvtest::LineDiagram;

std::vector<std::string> Ops(const RecordingDC &dc)
{
    std::vector<std::string> ops;
    for (const RecordingDC::Call &call : dc.Calls())
        ops.push_back(call.op);
    return ops;
}

TEST(LineGeometry, DefaultCurveByTable)
{
    struct Case {
        POINT from, to, second, third;
    } cases[] = {
        {{0, 0}, {100, 0}, {52, 12}, {72, 12}},   // level: pushed sideways by a quarter
        {{0, 0}, {0, 100}, {0, 40}, {0, 60}},     // straight above: no push
        {{0, 0}, {100, 100}, {57, 23}, {77, 43}}, // diagonal
        {{100, 0}, {0, 50}, {54, 7}, {34, 17}},   // right to left
    };
    for (const Case &c : cases) {
        LineDiagram d({c.from, c.to});
        CONNECTION_LINE *line = d.Flow(0, 1);
        line->SetDefaultCurve();
        EXPECT_EQ(line->control[0], c.from);
        EXPECT_EQ(line->control[1], c.second) << c.to.x << "," << c.to.y;
        EXPECT_EQ(line->control[2], c.third) << c.to.x << "," << c.to.y;
        EXPECT_EQ(line->control[3], c.to);
    }
}

TEST(LineGeometry, EndsClippedToTheBoxRectangle)
{
    LineDiagram d({{100, 100}, {300, 300}});
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 100}, {100, 200}, {300, 200}, {300, 300}});
    POINT start, next, end, previous;
    ASSERT_TRUE(line->ClipStartToBox(start, next));
    EXPECT_EQ(start, (POINT{100, 124}));
    EXPECT_EQ(next, (POINT{100, 200}));
    ASSERT_TRUE(line->ClipEndToBox(end, previous));
    EXPECT_EQ(end, (POINT{300, 276}));
    line->points = {{100, 100}, {300, 100}};
    line->ClipStartToBox(start, next);
    EXPECT_EQ(start, (POINT{148, 100}));
    EXPECT_EQ(line->points.front(), (POINT{100, 100})); // the line itself stays
}

// A goto connection leaves and enters its boxes by free sides.
TEST(LineGeometry, GotoRouteTakesFreeSides)
{
    LineDiagram d({{100, 100}, {100, 400}, {300, 400}});
    CONNECTION_LINE *gotoLine = d.model.gotoConnections.AddLine(d.boxes[0], d.boxes[1]);
    gotoLine->RouteGoto();
    // Mostly vertical, downwards: the right sides, 23 / 2 + 48 out.
    EXPECT_EQ(gotoLine->points, (std::vector<POINT>{{100, 100}, {159, 100}, {159, 400}, {100, 400}}));

    // A flow line leaving the to-box to the right takes that side: the top.
    d.Flow(1, 2, {{100, 400}, {300, 400}});
    gotoLine->RouteGoto();
    EXPECT_EQ(gotoLine->points[2], (POINT{100, 365}));

    // Boxes on one spot: the straight join of the centres.
    d.boxes[1]->x = 100;
    d.boxes[1]->y = 100;
    gotoLine->RouteGoto();
    EXPECT_EQ(gotoLine->points, (std::vector<POINT>{{100, 100}, {100, 100}, {100, 100}, {100, 100}}));

    gotoLine->attrs.SetManualRoute(true);
    gotoLine->points.clear();
    gotoLine->RouteGoto();
    EXPECT_TRUE(gotoLine->points.empty());
}

TEST(LineGeometry, CornersByTable)
{
    struct Case {
        const char *what;
        std::vector<POINT> points;
        int corners;
        std::vector<std::string> ops;
    } cases[] = {
        {"two points", {{0, 0}, {0, 50}}, 1, {"Polyline"}},
        {"square", {{0, 0}, {50, 0}, {50, 50}}, 0, {"Polyline"}},
        {"first leg of 9", {{0, 0}, {9, 0}, {9, 100}}, 1, {"MoveTo", "LineTo", "LineTo"}},
        {"first leg of 10", {{0, 0}, {10, 0}, {10, 100}}, 1,
         {"MoveTo", "LineTo", "Arc", "MoveTo", "LineTo", "MoveTo", "LineTo"}},
        {"middle leg of 19", {{0, 0}, {50, 0}, {50, 19}, {100, 19}}, 1, {"MoveTo", "LineTo", "LineTo", "LineTo"}},
        {"slanted", {{0, 0}, {50, 0}, {50, 50}}, 2, {"MoveTo", "LineTo", "LineTo", "LineTo"}},
    };
    for (const Case &c : cases) {
        LineDiagram d({{0, 0}, {0, 0}});
        CONNECTION_LINE *line = d.Flow(0, 1, c.points);
        line->attrs.SetCorners(c.corners);
        RecordingDC dc;
        line->DrawCornerPolyline(dc);
        EXPECT_EQ(Ops(dc), c.ops) << c.what;
    }
}

TEST(LineGeometry, SlantedCornerCutsTenUnitsEachWay)
{
    LineDiagram d({{0, 0}, {0, 0}});
    CONNECTION_LINE *line = d.Flow(0, 1, {{0, 0}, {50, 0}, {50, 50}});
    line->attrs.SetCorners(2);
    RecordingDC dc;
    line->DrawCornerPolyline(dc);
    const auto lines = dc.CallsNamed("LineTo");
    EXPECT_EQ(lines[0].args, (std::vector<int>{40, 0}));
    EXPECT_EQ(lines[1].args, (std::vector<int>{50, 10}));
    EXPECT_EQ(lines[2].args, (std::vector<int>{50, 50}));
}

// The arched corner bends inside the turn: pixels near the corner's inner
// quarter are drawn, the opposite side of the arc's circle stays blank.
TEST(LineGeometry, ArchedCornerDrawsTheInnerQuarter)
{
    LineDiagram d({{0, 0}, {0, 0}});
    CONNECTION_LINE *line = d.Flow(0, 1, {{10, 30}, {60, 30}, {60, 80}});
    line->attrs.SetCorners(1);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    SurfaceDC dc(&image);
    line->DrawCornerPolyline(dc);
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(56, 32, 58, 34));  // on the arc, near the corner
    EXPECT_FALSE(inked(58, 28, 62, 32)); // the sharp corner is cut
    EXPECT_FALSE(inked(42, 38, 46, 46)); // the far side of the circle
}

// Shape 0 of the arrow list: a triangle designed pointing right with its
// tip at the pivot (96, 24).
struct ArrowLibrary {
    ArrowLibrary()
    {
        auto *shape = new SHAPE();
        shape->number = 0;
        shape->Areas().AddTail(new POLYGON_AREA(AREA_POINTS({{0, 0}, {96, 24}, {0, 48}}, POINTS_POLYGON)));
        library.arrows.AddTail(shape);
    }
    SHAPE_LIBRARY library;
    kvtest::LibraryScope scope{&library};
};

std::vector<POINT> ArrowPolygon(const RecordingDC &dc)
{
    std::vector<POINT> points;
    const std::vector<RecordingDC::Call> polygons = dc.CallsNamed("Polygon");
    if (polygons.empty())
        return points;
    const std::vector<int> &args = polygons.back().args;
    for (size_t i = 0; i + 1 < args.size(); i += 2)
        points.push_back({args[i], args[i + 1]});
    return points;
}

// The arrowhead's tip lands on the line's end, and its back corners lie
// behind the tip along the line, one on each side of it.
TEST(LineGeometry, ArrowheadsTurnOntoTheLineEnd)
{
    ArrowLibrary arrows;
    struct Case {
        POINT from, to;
        int size;
        int depth; // of the arrowhead along the line
    } cases[] = {
        {{0, 0}, {100, 0}, 0, 16},  {{0, 0}, {0, 100}, 0, 16},   {{100, 0}, {0, 0}, 0, 16},
        {{0, 100}, {0, 0}, 1, 24},  {{0, 0}, {100, 100}, 2, 48}, {{0, 0}, {100, 0}, 3, 16},
    };
    for (const Case &c : cases) {
        LineDiagram d({{0, 0}, {0, 0}});
        CONNECTION_LINE *line = d.Flow(0, 1, {c.from, c.to});
        line->attrs.styleWord = static_cast<uint16_t>(0x0110 | (c.size << 12));
        RecordingDC dc;
        line->DrawArrowheads(dc);
        const std::vector<POINT> arrow = ArrowPolygon(dc);
        ASSERT_EQ(arrow.size(), 3u);
        EXPECT_EQ(arrow[1], c.to);
        const double ux = c.to.x - c.from.x, uy = c.to.y - c.from.y, length = std::hypot(ux, uy);
        double side[2];
        for (int i = 0; i < 2; ++i) {
            const POINT corner = arrow[size_t(i * 2)];
            const double back = ((c.to.x - corner.x) * ux + (c.to.y - corner.y) * uy) / length;
            side[i] = ((corner.x - c.to.x) * uy - (corner.y - c.to.y) * ux) / length;
            EXPECT_NEAR(back, c.depth, 2.0) << c.to.x << "," << c.to.y << " size " << c.size;
        }
        EXPECT_LT(side[0] * side[1], 0);
        EXPECT_EQ(line->attrs.ArrowSize(), c.size > 2 ? 0 : c.size);
    }
}

TEST(LineGeometry, CurveArrowheadAimsFromNearTheEnd)
{
    ArrowLibrary arrows;
    LineDiagram d({{0, 0}, {0, 0}});
    CONNECTION_LINE *line = d.Flow(0, 1);
    line->attrs.SetLineType(LINE_CURVED);
    line->SetControlPoints(std::vector<POINT>{{0, 0}, {0, 200}, {200, 200}, {200, 0}}.data());
    const POINT near = line->CurvePointNearEnd();
    const int distance = std::max(std::abs(near.x - 200), std::abs(near.y));
    EXPECT_GE(distance, 8);
    EXPECT_LE(distance, 16);
    RecordingDC dc;
    line->DrawArrowheads(dc);
    const std::vector<POINT> arrow = ArrowPolygon(dc);
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_EQ(arrow[1], (POINT{200, 0}));
    EXPECT_GT(arrow[0].y, 0); // the curve arrives from below
}

} // namespace
