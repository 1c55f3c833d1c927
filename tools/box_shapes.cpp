// The delivered box shapes ("shape001.shp") and their palettes. The first
// numbers are fixed by the default box looks: flow step 0, If head 1,
// Assistant and Tree 2, Stop 3, Start 4, Case head 6; the attachment mark
// is shape 59. Each shape's comment gives its number.
#include "palette_builder.h"
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

// The points of a wave from x0 to x1 around height y: one full sine period.
Points Wave(LONG x0, LONG x1, LONG y, double amplitude)
{
    // Thirteen points, both ends included. With x0 greater than x1 the wave runs right to left,
    // which lets it serve as the bottom edge of an outline going clockwise. Wave(0, 96, 6, 5)
    // starts at (0, 6), reaches (24, 11) at i = 3 and (72, 1) at i = 9, and ends at (96, 6).
    Points pts;
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        // The offsets are rounded, not cut, so the tiny remainder of the sine at a full period
        // becomes 0 and the last point lies exactly at height y, where the next edge joins.
        pts.push_back({x0 + static_cast<LONG>(std::lround((x1 - x0) * t)),
                       y + static_cast<LONG>(std::lround(amplitude * std::sin(2 * std::numbers::pi * t)))});
    }
    return pts;
}

// A page outline whose bottom edge waves: down on the left, up on the right.
Points Document(LONG x, LONG y, LONG w, LONG h)
{
    // The wave is walked from right to left, so the negative amplitude lifts the right half and
    // lowers the left. For a 96 by 48 page the middle height is 41, the crest is (72, 36) and the
    // trough (24, 46); text has to end above the crest.
    return Join({{{x, y}, {x + w, y}}, Wave(x + w, x, y + h - 7, -5)});
}

// A shape's number is its position in the list, and the palettes refer to it by that number. Each
// group after the first checks the count before adding its own, so a shape added to or dropped
// from an earlier group stops the build with an exception instead of shifting all later numbers.
void Expect(SHAPE_LIST &shapes, int next)
{
    if (shapes.GetCount() != next)
        throw std::runtime_error("box shape " + std::to_string(next) + " is out of place");
}

// Sets the pattern for the wide shapes: the outline is laid out in a design box of 96 by 48 with y
// growing downwards, and the text area is kept a few units inside it.
void Process(SHAPE_LIST &s) // 0, flow step
{
    ShapeBuilder b(s);
    b.Rect(0, 0, 96, 48);
    b.TextRect(4, 3, 92, 45);
}

void Decision(SHAPE_LIST &s) // 1, If head
{
    ShapeBuilder b(s);
    b.Polygon({{48, 0}, {96, 24}, {48, 48}, {0, 24}});
    // The text diamond has the same 2 to 1 slope as the outline, so the gap stays even along all
    // four sides.
    b.TextArea({{48, 5}, {86, 24}, {48, 43}, {10, 24}});
}

void AlternateProcess(SHAPE_LIST &s) // 2, Assistant and Tree
{
    ShapeBuilder b(s);
    b.RoundRect(0, 0, 96, 48);
    b.TextRect(6, 4, 90, 44);
}

void Terminator(SHAPE_LIST &s) // 3, Stop
{
    ShapeBuilder b(s);
    // The rectangle runs from the centre of one circle to the centre of the other, x 24 to 72, so
    // its top and bottom edges meet the round ends without a step.
    b.Union({b.Ellipse(0, 0, 48, 48), b.Rect(24, 0, 72, 48), b.Ellipse(48, 0, 96, 48)});
    b.TextRect(16, 4, 80, 44);
}

void StartOval(SHAPE_LIST &s) // 4, Start
{
    ShapeBuilder b(s);
    b.Ellipse(0, 0, 96, 48);
    // A hexagon stands in for the oval here; its corners must stay inside the ellipse or text
    // would run over the edge.
    b.TextArea({{20, 6}, {76, 6}, {90, 24}, {76, 42}, {20, 42}, {6, 24}});
}

void PredefinedProcess(SHAPE_LIST &s) // 5
{
    ShapeBuilder b(s);
    b.Rect(0, 0, 96, 48);
    b.Polyline({{10, 0}, {10, 48}});
    b.Polyline({{86, 0}, {86, 48}});
    b.TextRect(14, 3, 82, 45);
}

void Preparation(SHAPE_LIST &s) // 6, Case head
{
    ShapeBuilder b(s);
    b.Polygon({{16, 0}, {80, 0}, {96, 24}, {80, 48}, {16, 48}, {0, 24}});
    // At y = 3 the slanted sides have reached x 14 and 82, so the upper corners of this rectangle
    // just touch the outline. Making it wider needs a lower top and a higher bottom.
    b.TextRect(14, 3, 82, 45);
}

void FlowchartBasics(SHAPE_LIST &s)
{
    Process(s);
    Decision(s);
    AlternateProcess(s);
    Terminator(s);
    StartOval(s);
    PredefinedProcess(s);
    Preparation(s);
}

// The blocks run in number order, and each has a builder of its own that is gone before the next
// one starts.
void DataShapes(SHAPE_LIST &s)
{
    Expect(s, 7);
    { // 7, data
        ShapeBuilder b(s);
        b.Polygon({{20, 0}, {96, 0}, {76, 48}, {0, 48}});
        b.TextRect(22, 3, 74, 45);
    }
    { // 8, document
        ShapeBuilder b(s);
        b.Polygon(Document(0, 0, 96, 48));
        b.TextRect(4, 3, 92, 34);
    }
    { // 9, manual input
        ShapeBuilder b(s);
        b.Polygon({{0, 14}, {96, 0}, {96, 48}, {0, 48}});
        // The top edge slopes from y 14 on the left to 0 on the right; the text starts 3 below its
        // lowest point.
        b.TextRect(4, 17, 92, 45);
    }
    { // 10, manual operation
        ShapeBuilder b(s);
        b.Polygon({{0, 0}, {96, 0}, {80, 48}, {16, 48}});
        b.TextRect(16, 3, 80, 45);
    }
    { // 11, delay
        ShapeBuilder b(s);
        // The ellipse is centred at x = 60, where the rectangle ends, so only its right half shows
        // as the rounded end.
        b.Union({b.Rect(0, 0, 60, 48), b.Ellipse(24, 0, 96, 48)});
        b.TextRect(4, 3, 80, 45);
    }
    { // 12, database
        ShapeBuilder b(s);
        b.Union({b.Rect(0, 6, 96, 42), b.Ellipse(0, 0, 96, 12), b.Ellipse(0, 36, 96, 48)});
        // This is the front rim of the lid. At its middle the curve is at 0.25 * 6 + 0.75 * 14 =
        // 12, the bottom of the upper ellipse, so it follows that ellipse closely. The text starts
        // below it at 15.
        b.Bezier({{0, 6}, {0, 14}, {96, 14}, {96, 6}});
        b.TextRect(4, 15, 92, 42);
    }
}

void ConnectorShapes(SHAPE_LIST &s)
{
    Expect(s, 13);
    { // 13, connector
        // The second argument is true for the shapes drawn in a 48 by 48 box instead of 96 by 48;
        // their coordinates must stay within 0 to 48 both ways.
        ShapeBuilder b(s, true);
        b.Ellipse(0, 0, 48, 48);
        b.TextRect(10, 10, 38, 38);
    }
    { // 14, off-page connector
        ShapeBuilder b(s, true);
        b.Polygon({{0, 0}, {48, 0}, {48, 32}, {24, 48}, {0, 32}});
        b.TextRect(6, 4, 42, 30);
    }
    { // 15, merge
        ShapeBuilder b(s);
        b.Polygon({{0, 0}, {96, 0}, {48, 48}});
        b.TextArea({{16, 3}, {80, 3}, {48, 35}});
    }
    { // 16, extract
        ShapeBuilder b(s);
        b.Polygon({{48, 0}, {96, 48}, {0, 48}});
        b.TextArea({{48, 12}, {80, 45}, {16, 45}});
    }
    { // 17, sort
        ShapeBuilder b(s);
        b.Polygon({{48, 0}, {96, 24}, {48, 48}, {0, 24}});
        b.Polyline({{0, 24}, {96, 24}});
        // Two text areas, one on each side of the dividing line, the upper one first.
        b.TextArea({{48, 5}, {84, 22}, {12, 22}});
        b.TextArea({{12, 26}, {84, 26}, {48, 43}});
    }
    { // 18, collate
        ShapeBuilder b(s);
        // The point order makes the outline cross itself at (48, 24), which gives two triangles
        // meeting at their tips. Only the upper one takes text.
        b.Polygon({{0, 0}, {96, 0}, {0, 48}, {96, 48}});
        b.TextArea({{14, 2}, {82, 2}, {48, 19}});
    }
    { // 19, summing junction
        ShapeBuilder b(s, true);
        b.Ellipse(0, 0, 48, 48);
        // The circle's radius is 24, and 24 * 0.707 is about 17, so 24 - 17 = 7 and 24 + 17 = 41
        // put the ends of the cross on the circle.
        b.Polyline({{7, 7}, {41, 41}});
        b.Polyline({{41, 7}, {7, 41}});
    }
    { // 20, or
        ShapeBuilder b(s, true);
        b.Ellipse(0, 0, 48, 48);
        b.Polyline({{24, 0}, {24, 48}});
        b.Polyline({{0, 24}, {48, 24}});
    }
}

void StorageShapes(SHAPE_LIST &s)
{
    Expect(s, 21);
    { // 21, display
        ShapeBuilder b(s);
        b.Polygon(Join({{{0, 24}, {18, 0}}, Arc(76, 24, 20, 24, 90, -90, 12), {{18, 48}}}));
        b.TextRect(20, 4, 82, 44);
    }
    { // 22, stored data
        ShapeBuilder b(s);
        // The left arc bulges out to x 0 while the right one curves inwards to x 80, so the text
        // has to stop at 78.
        b.Polygon(Join({Arc(16, 24, 16, 24, 90, 270, 12), Arc(96, 24, 16, 24, -90, -270, 12)}));
        b.TextRect(18, 3, 78, 45);
    }
    { // 23, internal storage
        ShapeBuilder b(s);
        b.Rect(0, 0, 96, 48);
        b.Polyline({{12, 0}, {12, 48}});
        b.Polyline({{0, 10}, {96, 10}});
        b.TextRect(16, 13, 92, 45);
    }
    { // 24, multiple documents
        ShapeBuilder b(s);
        // The sheets are added from back to front, each 6 further left and 6 lower than the one
        // before; the text belongs to the last.
        b.Polygon(Document(12, 0, 84, 36));
        b.Polygon(Document(6, 6, 84, 36));
        b.Polygon(Document(0, 12, 84, 36));
        b.TextRect(4, 15, 80, 38);
    }
    { // 25, card
        ShapeBuilder b(s);
        b.Polygon({{16, 0}, {96, 0}, {96, 48}, {0, 48}, {0, 16}});
        b.TextArea({{18, 3}, {92, 3}, {92, 45}, {4, 45}, {4, 18}});
    }
    { // 26, punched tape
        ShapeBuilder b(s);
        Points tape = Wave(0, 96, 6, 5);
        // Walked the other way, the bottom needs the opposite amplitude to run parallel to the
        // top. At x = 24 the edges are at 11 and 47, at x = 72 at 1 and 37: 36 apart in both
        // places. The text fits between 11 and 37.
        const Points bottom = Wave(96, 0, 42, -5);
        tape.insert(tape.end(), bottom.begin(), bottom.end());
        b.Polygon(tape);
        b.TextRect(4, 12, 92, 36);
    }
    { // 27, annotation
        ShapeBuilder b(s);
        b.Polyline({{24, 0}, {0, 0}, {0, 48}, {24, 48}});
        b.TextRect(6, 3, 92, 45);
    }
    { // 28, loop limit
        ShapeBuilder b(s);
        b.Polygon({{16, 0}, {80, 0}, {96, 16}, {96, 48}, {0, 48}, {0, 16}});
        b.TextArea({{16, 3}, {80, 3}, {92, 17}, {92, 45}, {4, 45}, {4, 17}});
    }
    { // 29, direct access storage
        ShapeBuilder b(s);
        b.Union({b.Rect(12, 0, 84, 48), b.Ellipse(0, 0, 24, 48), b.Ellipse(72, 0, 96, 48)});
        // The curve's middle is at x = 0.25 * 84 + 0.75 * 68 = 72, the left edge of the right
        // ellipse, so it closes the drum's visible end. The text stops short of it.
        b.Bezier({{84, 0}, {68, 0}, {68, 48}, {84, 48}});
        b.TextRect(14, 3, 68, 45);
    }
    { // 30, sequential access storage
        ShapeBuilder b(s, true);
        b.Union({b.Ellipse(0, 0, 48, 48), b.Rect(24, 42, 48, 48)});
        b.TextRect(10, 10, 38, 38);
    }
}

void OrganizationShapes(SHAPE_LIST &s)
{
    Expect(s, 31);
    { // 31, double-bordered box
        ShapeBuilder b(s);
        b.Rect(0, 0, 96, 48);
        b.Rect(4, 4, 92, 44);
        b.TextRect(8, 6, 88, 42);
    }
    { // 32, box with a heading
        ShapeBuilder b(s);
        b.RoundRect(0, 0, 96, 48);
        b.Polyline({{0, 16}, {96, 16}});
        // The heading's text area comes first, then the body's below the line at 16.
        b.TextRect(8, 2, 88, 14);
        b.TextRect(6, 19, 90, 44);
    }
}

void BasicShapes(SHAPE_LIST &s)
{
    Expect(s, 33);
    { // 33, right triangle
        ShapeBuilder b(s);
        b.Polygon({{0, 0}, {96, 48}, {0, 48}});
        b.TextArea({{4, 12}, {70, 45}, {4, 45}});
    }
    { // 34, pentagon
        ShapeBuilder b(s);
        b.Polygon({{48, 0}, {96, 18}, {78, 48}, {18, 48}, {0, 18}});
        b.TextArea({{48, 5}, {86, 20}, {72, 44}, {24, 44}, {10, 20}});
    }
    { // 35, octagon
        ShapeBuilder b(s);
        b.Polygon({{28, 0}, {68, 0}, {96, 14}, {96, 34}, {68, 48}, {28, 48}, {0, 34}, {0, 14}});
        b.TextArea({{28, 3}, {68, 3}, {92, 15}, {92, 33}, {68, 45}, {28, 45}, {4, 33}, {4, 15}});
    }
    { // 36, square
        ShapeBuilder b(s, true);
        b.Rect(0, 0, 48, 48);
        b.TextRect(4, 4, 44, 44);
    }
    { // 37, cross
        ShapeBuilder b(s);
        b.Polygon({{32, 0}, {64, 0}, {64, 16}, {96, 16}, {96, 32}, {64, 32},
                   {64, 48}, {32, 48}, {32, 32}, {0, 32}, {0, 16}, {32, 16}});
        b.TextRect(4, 18, 92, 30);
    }
    { // 38, five-pointed star
        ShapeBuilder b(s, true);
        b.Polygon(Star(24, 25, 24, 10, 5, 90));
        b.TextRect(17, 18, 31, 32);
    }
    { // 39, four-pointed star
        ShapeBuilder b(s);
        b.Polygon({{48, 0}, {58, 14}, {96, 24}, {58, 34}, {48, 48}, {38, 34}, {0, 24}, {38, 14}});
        b.TextRect(36, 16, 60, 32);
    }
    { // 40, cube
        ShapeBuilder b(s);
        b.Rect(0, 12, 84, 48);
        b.Polygon({{0, 12}, {12, 0}, {96, 0}, {84, 12}});
        b.Polygon({{84, 12}, {96, 0}, {96, 36}, {84, 48}});
        b.TextRect(4, 15, 80, 45);
    }
    { // 41, frame
        ShapeBuilder b(s);
        // The inner rectangle lies wholly inside the outer one, so exclusive-or removes the part
        // they share and leaves a border 8 wide.
        b.Join(JOIN_XOR, b.Rect(0, 0, 96, 48), b.Rect(8, 8, 88, 40));
        b.TextRect(10, 10, 86, 38);
    }
    { // 42, ring
        ShapeBuilder b(s, true);
        b.Join(JOIN_XOR, b.Ellipse(0, 0, 48, 48), b.Ellipse(12, 12, 36, 36));
        b.TextRect(15, 17, 33, 31);
    }
    { // 43, plaque: a rectangle with its corners cut round
        ShapeBuilder b(s);
        AREA_OBJECT *plaque = b.Rect(0, 0, 96, 48);
        // Each circle is centred on a corner, so only a quarter of it cuts into the rectangle. The
        // result goes back into plaque so that the next cut builds on the earlier ones.
        for (POINT corner : {POINT{0, 0}, POINT{96, 0}, POINT{0, 48}, POINT{96, 48}})
            plaque = b.Join(JOIN_DIFF, plaque, b.Ellipse(corner.x - 8, corner.y - 8, corner.x + 8, corner.y + 8));
        b.TextRect(8, 4, 88, 44);
    }
}

void BlockArrows(SHAPE_LIST &s)
{
    Expect(s, 44);
    // One row for each arrow that is a single polygon with a single text rectangle. The flag goes
    // to the builder and must match the box the outline is drawn in.
    struct Arrow {
        bool square;
        Points outline;
        RECT text;
    };
    // The order of the rows gives the shapes their numbers, 44 to 52; a row added or moved here
    // renumbers those after it.
    const Arrow arrows[] = {
        // 44 right, 45 left, 46 up, 47 down
        {false, {{0, 12}, {60, 12}, {60, 0}, {96, 24}, {60, 48}, {60, 36}, {0, 36}}, {4, 14, 64, 34}},
        {false, {{0, 24}, {36, 0}, {36, 12}, {96, 12}, {96, 36}, {36, 36}, {36, 48}}, {32, 14, 92, 34}},
        {true, {{24, 0}, {48, 24}, {36, 24}, {36, 48}, {12, 48}, {12, 24}, {0, 24}}, {13, 26, 35, 46}},
        {true, {{12, 0}, {36, 0}, {36, 24}, {48, 24}, {24, 48}, {0, 24}, {12, 24}}, {13, 2, 35, 22}},
        // 48 left and right, 49 up and down
        {false, {{0, 24}, {24, 0}, {24, 12}, {72, 12}, {72, 0}, {96, 24}, {72, 48}, {72, 36}, {24, 36}, {24, 48}},
         {24, 14, 72, 34}},
        {true, {{24, 0}, {44, 12}, {32, 12}, {32, 36}, {44, 36}, {24, 48}, {4, 36}, {16, 36}, {16, 12}, {4, 12}},
         {17, 13, 31, 35}},
        // 50 chevron, 51 pentagon arrow, 52 notched right arrow
        {false, {{0, 0}, {72, 0}, {96, 24}, {72, 48}, {0, 48}, {24, 24}}, {28, 6, 74, 42}},
        {false, {{0, 0}, {72, 0}, {96, 24}, {72, 48}, {0, 48}}, {4, 4, 76, 44}},
        {false, {{0, 12}, {60, 12}, {60, 0}, {96, 24}, {60, 48}, {60, 36}, {0, 36}, {12, 24}}, {14, 14, 62, 34}},
    };
    for (const Arrow &a : arrows) {
        ShapeBuilder b(s, a.square);
        b.Polygon(a.outline);
        b.TextRect(a.text.left, a.text.top, a.text.right, a.text.bottom);
    }
    { // 53, four-way arrow
        ShapeBuilder b(s, true);
        // The same arm four times, a quarter turn apart: shaft from 20 to 28, head from 14 to 34.
        // A change to one arm has to be repeated in the other three to keep it even.
        b.Polygon({{24, 0}, {34, 10}, {28, 10}, {28, 20}, {38, 20}, {38, 14}, {48, 24}, {38, 34},
                   {38, 28}, {28, 28}, {28, 38}, {34, 38}, {24, 48}, {14, 38}, {20, 38}, {20, 28},
                   {10, 28}, {10, 34}, {0, 24}, {10, 14}, {10, 20}, {20, 20}, {20, 10}, {14, 10}});
    }
}

void Callouts(SHAPE_LIST &s)
{
    Expect(s, 54);
    // The base at y = 30 lies inside the bodies that end at 36, so the union leaves no line
    // between body and pointer.
    const Points pointer{{16, 30}, {36, 30}, {10, 48}};
    { // 54, rectangular callout
        ShapeBuilder b(s);
        b.Union({b.Rect(0, 0, 96, 36), b.Polygon(pointer)});
        b.TextRect(4, 3, 92, 33);
    }
    { // 55, rounded callout
        ShapeBuilder b(s);
        b.Union({b.RoundRect(0, 0, 96, 36), b.Polygon(pointer)});
        b.TextRect(6, 3, 90, 33);
    }
    { // 56, oval callout
        ShapeBuilder b(s);
        // The oval curves away at the bottom, so it has a pointer of its own with a slanted base,
        // both ends of which lie inside the ellipse.
        b.Union({b.Ellipse(0, 0, 96, 38), b.Polygon({{22, 30}, {42, 34}, {10, 48}})});
        b.TextArea({{24, 5}, {72, 5}, {88, 19}, {72, 33}, {24, 33}, {8, 19}});
    }
    { // 57, cloud
        ShapeBuilder b(s);
        b.Union({b.Ellipse(0, 14, 34, 42), b.Ellipse(14, 2, 54, 30), b.Ellipse(42, 0, 82, 28),
                 b.Ellipse(62, 12, 96, 42), b.Ellipse(20, 20, 76, 48), b.Ellipse(8, 8, 88, 44)});
        b.TextRect(18, 12, 78, 38);
    }
    { // 58, note with a folded corner
        ShapeBuilder b(s);
        b.Polygon({{0, 0}, {80, 0}, {96, 16}, {96, 48}, {0, 48}});
        b.Polyline({{80, 0}, {80, 16}, {96, 16}});
        b.TextArea({{4, 3}, {78, 3}, {92, 17}, {92, 45}, {4, 45}});
    }
}

void AttachmentMark(SHAPE_LIST &s) // 59: drawn 13 by 10 at a box's top-right corner
{
    Expect(s, 59);
    ShapeBuilder b(s);
    b.Polygon({{16, 0}, {64, 0}, {80, 14}, {80, 48}, {16, 48}});
}

// Both ends are included: Range(0, 30) gives 31 numbers. A first above last gives an empty list.
std::vector<int32_t> Range(int32_t first, int32_t last)
{
    std::vector<int32_t> numbers;
    for (int32_t n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

} // namespace

// Expects an empty shape list, since the first check wants exactly 7 shapes after the basics. The
// calls must stay in this order because it sets the numbers. If a check throws, the shapes added
// so far stay in the list and no palette has been added.
void BuildBoxShapes(SHAPE_LIST &shapes, PALETTE_LIST &palettes)
{
    FlowchartBasics(shapes);
    DataShapes(shapes);
    ConnectorShapes(shapes);
    StorageShapes(shapes);
    OrganizationShapes(shapes);
    BasicShapes(shapes);
    BlockArrows(shapes);
    Callouts(shapes);
    AttachmentMark(shapes);

    // A shape may appear in several palettes, as 0 does in three of them. Shape 59 is in none,
    // being a mark put on boxes and not a box to choose.
    AddPalette(palettes, "Flowchart", Range(0, 30));
    AddPalette(palettes, "Basic Shapes",
               {0, 2, 4, 1, 16, 33, 7, 10, 34, 6, 35, 13, 36, 37, 38, 39, 40, 41, 42, 43, 12, 58});
    AddPalette(palettes, "Block Arrows", Range(44, 53));
    AddPalette(palettes, "Callouts", {54, 55, 56, 57, 27, 58});
    AddPalette(palettes, "Organization", {0, 2, 31, 32, 3, 4, 13});
}
