// The hit test of a polygon's area: only the point's neighbourhood decides,
// so a polygon far larger than any shape is tested as fast as a small one,
// and a shape-sized one answers exactly as its whole region does.
#include "shapes/point_hit_tests.h"
#include "platform/gdi/region.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

bool InWholeRegion(const std::vector<POINT> &polygon, POINT p)
{
    Region region;
    return region.CreatePolygonRgn(polygon.data(), int(polygon.size()), ALTERNATE) && region.PtInRegion(p.x, p.y);
}

} // namespace

TEST(PointHitTests, AShapeSizedPolygonAnswersAsItsWholeRegion)
{
    // A star whose arms cross: the even-odd rule leaves its middle out.
    const std::vector<POINT> star{{50, 0}, {80, 100}, {0, 35}, {100, 35}, {20, 100}};
    for (LONG y = -2; y <= 102; y += 3)
        for (LONG x = -2; x <= 102; x += 3)
            EXPECT_EQ(HitPolygon(star.data(), int(star.size()), {x, y}), InWholeRegion(star, {x, y}))
                << x << "," << y;
}

// A damaged palette's polygon spans the whole coordinate space with slanted
// edges: its whole region would take a band per row, billions of them.
TEST(PointHitTests, AHugePolygonIsTestedAroundThePointOnly)
{
    const std::vector<POINT> huge{{-2000000000, -2000000000}, {2000000000, -1900000000}, {-1900000000, 2000000000}};
    EXPECT_TRUE(HitPolygon(huge.data(), int(huge.size()), {0, 0}));
    EXPECT_TRUE(HitPolygon(huge.data(), int(huge.size()), {-1999999000, -1999999000}));
    EXPECT_FALSE(HitPolygon(huge.data(), int(huge.size()), {1500000000, 1500000000}));
    EXPECT_FALSE(HitPolygon(huge.data(), int(huge.size()), {2100000000, 0}));
}
