// The palette files the build ships, read from where the build put them
// and drawn, so that a broken generator shows.
#include "shapes/shape_library.h"
#include "shapes/text_area.h"
#include "platform/folders.h"
#include "platform/gdi/qt_device.h"
#include "platform/pixel_probe.h"
#include <gtest/gtest.h>
#include <QImage>
#include <cmath>
#include <set>

namespace {

constexpr QRgb WHITE = 0xFFFFFFFF;
constexpr COLORREF FILL = RGB(128, 128, 128);

class DeliveredPalettes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library = new SHAPE_LIBRARY();
        library->LoadArrows(JoinPath(KV_PALETTE_DIR, "arrow001.shp"));
        library->LoadConnectors(JoinPath(KV_PALETTE_DIR, "conn001.shp"));
        library->LoadShapes(JoinPath(KV_PALETTE_DIR, "shape001.shp"));
    }
    static void TearDownTestSuite() { delete library; }
    static SHAPE_LIBRARY *library;
};
SHAPE_LIBRARY *DeliveredPalettes::library = nullptr;

// White paper with a black one-pixel pen and a grey brush selected.
struct Paper {
    Paper() : image(160, 100, QImage::Format_RGB32), dc(&image)
    {
        image.fill(WHITE);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
    }
    bool Inked(int x, int y) const { return image.pixel(x, y) != WHITE; }
    bool Filled(int x, int y) const { return image.pixel(x, y) == qRgb(128, 128, 128); }
    // Counts the pixels that are not white, inside and outside the rectangle.
    void Count(const RECT &r, int *inside, int *outside) const
    {
        *inside = *outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!Inked(x, y))
                    continue;
                const bool in = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                ++*(in ? inside : outside);
            }
        }
    }

    QImage image;
    Pen pen{PS_SOLID, 1, RGB(0, 0, 0)};
    Brush brush{FILL};
    SurfaceDC dc;
};

// The design box of shape n drawn at (20, 20) at its design size.
RECT DesignBox(SHAPE *shape)
{
    return {20, 20, 20 + (shape->square ? 48 : 96), 68};
}

TEST_F(DeliveredPalettes, AllThreeFilesAreReadWhole)
{
    EXPECT_EQ(library->status, 0);
    EXPECT_EQ(library->shapes.GetCount(), 60);
    EXPECT_EQ(library->arrows.GetCount(), 12);
    EXPECT_EQ(library->connectors.GetCount() % 4, 0);
    EXPECT_GE(library->connectors.GetCount(), 8);

    std::vector<std::string> names;
    for (PALETTE *palette : Elements<PALETTE>(library->palettes)) {
        names.push_back(palette->name.value_or(""));
        EXPECT_GT(palette->Count(), 0);
        for (int32_t n : palette->indexes) {
            EXPECT_GE(n, 0);
            EXPECT_LT(n, 60) << palette->name.value_or("");
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Flowchart", "Basic Shapes", "Block Arrows", "Callouts",
                                               "Organization"}));
}

// Every box shape fills a good part of its box and stays inside it; its
// text areas lie in the design grid with their middle on the figure.
TEST_F(DeliveredPalettes, EveryBoxShapeDrawsIntoItsBox)
{
    const std::set<int> unfilled{27};        // the annotation bracket is a line
    const std::set<int> textInHole{41, 42};  // frame and ring carry text in their hole
    const std::set<int> withoutText{19, 20, 53, 59};
    for (int n = 0; n < library->shapes.GetCount(); ++n) {
        SHAPE *shape = library->shapes.GetAt(n);
        Paper paper;
        const RECT box = DesignBox(shape);
        library->shapes.DrawShape(paper.dc, box, n);
        int inside = 0, outside = 0;
        paper.Count(box, &inside, &outside);
        const int area = (box.right - box.left) * (box.bottom - box.top);
        EXPECT_EQ(outside, 0) << "shape " << n;
        EXPECT_GT(inside, unfilled.count(n) ? 64 : area / 3) << "shape " << n;

        EXPECT_EQ(shape->FirstTextArea(), !withoutText.count(n)) << "shape " << n;
        for (TEXT_AREA *area : Elements<TEXT_AREA>(shape->TextAreas())) {
            const RECT b = area->GetBounds();
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= box.right - box.left && b.bottom <= 48) << n;
            const bool onFigure = paper.Filled(box.left + (b.left + b.right) / 2, box.top + (b.top + b.bottom) / 2);
            if (!unfilled.count(n)) {
                EXPECT_EQ(onFigure, !textInHole.count(n)) << "text area of shape " << n;
            }
        }
    }
}

// The shapes with fixed numbers, told apart by a few pixels.
TEST_F(DeliveredPalettes, DefaultBoxShapesHaveTheirFixedNumbers)
{
    struct Probe {
        int shape;
        POINT point; // design units
        bool filled;
    };
    const Probe probes[] = {
        {0, {2, 2}, true},    {0, {94, 46}, true},  // flow step: a rectangle
        {1, {8, 4}, false},   {1, {48, 24}, true},  // If head: a diamond
        {1, {92, 24}, true},  {2, {1, 1}, false},   // Assistant and Tree: rounded corners
        {2, {48, 2}, true},   {3, {3, 3}, false},   // Stop: round ends, straight top
        {3, {48, 2}, true},   {3, {48, 45}, true},  {4, {10, 4}, false},  // Start: an oval
        {4, {48, 24}, true},  {6, {3, 3}, false},   {6, {3, 24}, true},   // Case head: a hexagon
        {6, {48, 2}, true},   {5, {10, 24}, false}, // predefined process: its inner bars
    };
    for (const Probe &p : probes) {
        Paper paper;
        library->shapes.DrawShape(paper.dc, {20, 20, 116, 68}, p.shape);
        EXPECT_EQ(paper.Filled(20 + p.point.x, 20 + p.point.y), p.filled)
            << "shape " << p.shape << " at " << p.point.x << "," << p.point.y;
    }
}

// Each arrowhead points along the line with its tip on the line's end.
TEST_F(DeliveredPalettes, ArrowheadsPointAlongTheLine)
{
    for (int n = 0; n < library->arrows.GetCount(); ++n) {
        for (int direction : {1, -1}) {
            Paper paper;
            const POINT tip{80, 50};
            const POINT from{tip.x - direction * 60, tip.y};
            library->arrows.DrawShapeTransformed(paper.dc, {tip.x, tip.y, tip.x + 48, tip.y + 24}, n, tip.x, tip.y,
                                                 from.x, from.y, tip.x, tip.y);
            int beyond = 0, behind = 0, nearTip = 0;
            for (int y = 0; y < paper.image.height(); ++y) {
                for (int x = 0; x < paper.image.width(); ++x) {
                    if (!paper.Inked(x, y))
                        continue;
                    const int along = (x - tip.x) * direction;
                    beyond += along > 1;
                    behind += along <= 0 && along >= -48;
                    nearTip += std::abs(x - tip.x) <= 2 && std::abs(y - tip.y) <= 2;
                }
            }
            EXPECT_EQ(beyond, 0) << "arrowhead " << n << " direction " << direction;
            EXPECT_GT(behind, 20) << "arrowhead " << n;
            EXPECT_GT(nearTip, 0) << "arrowhead " << n;
        }
    }
}

// A filled arrowhead, drawn as flow lines draw it (pen and brush in the
// line's colour, 16 by 8 at 100 %), is solid whichever way the line runs,
// on the screen's smooth context and on exact ones.
TEST_F(DeliveredPalettes, FilledArrowheadsAreSolid)
{
    const int convex[] = {0, 2, 3, 5, 7, 10}; // filled, without a notch or a second part
    const POINT tip{40, 40};
    for (int n : convex)
        for (int degrees = 0; degrees < 360; degrees += 10) {
            const double a = degrees * 3.14159265358979 / 180;
            const POINT from{tip.x - static_cast<LONG>(std::lround(30 * std::cos(a))),
                             tip.y - static_cast<LONG>(std::lround(30 * std::sin(a)))};
            for (bool smooth : {false, true}) {
                QImage image(80, 80, QImage::Format_RGB32);
                image.fill(WHITE);
                SurfaceDC dc(&image);
                dc.SetSmoothing(smooth);
                Pen pen(PS_SOLID, 0, RGB(0, 0, 0));
                Brush brush(RGB(0, 0, 0));
                dc.SelectObject(&pen);
                dc.SelectObject(&brush);
                library->arrows.DrawShapeTransformed(dc, {tip.x, tip.y, tip.x + 16, tip.y + 8}, n, tip.x, tip.y, from.x,
                                                     from.y, tip.x, tip.y);
                EXPECT_TRUE(DarkRunsUnbroken(image)) << "arrowhead " << n << " at " << degrees << " degrees, smooth "
                                                     << smooth;
            }
        }
}

TEST_F(DeliveredPalettes, ConnectorShapesCarryTheirLetterArea)
{
    for (int n = 0; n < library->connectors.GetCount(); ++n) {
        SHAPE *shape = library->connectors.GetAt(n);
        Paper paper;
        const RECT box{20, 20, 20 + (shape->square ? 32 : 64), 52};
        library->connectors.DrawShape(paper.dc, box, n);
        int inside = 0, outside = 0;
        paper.Count(box, &inside, &outside);
        EXPECT_EQ(outside, 0) << "connector " << n;
        EXPECT_GT(inside, (box.right - box.left) * 32 / 3) << "connector " << n;
        EXPECT_TRUE(shape->FirstTextArea()) << "connector " << n;
    }
    // The four sides of a type share their squareness.
    for (int type = 0; type * 4 < library->connectors.GetCount(); ++type) {
        for (int side = 1; side < 4; ++side)
            EXPECT_EQ(library->connectors.GetAt(4 * type + side)->square, library->connectors.GetAt(4 * type)->square);
    }
}

} // namespace
