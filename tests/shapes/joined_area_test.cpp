/*
 * Follows a join from its two operands to a combined region, then to the outlines traced around
 * that region and on to the calls that draw it. Operands are marked by operandFlag and then
 * neither draw nor take hits themselves. ProgramScope selects editor or drawing-program behaviour
 * and the output device, so it has to exist before a join is built or drawn. The later tests cover
 * copying, scaling, storing and reordering, where a join must find its operands again in its own
 * shape's list, and the tracer and the outline clean-up on their own.
 */
#include "shape_fixtures.h"
#include "shapes/region_tracer.h"
#include "shapes/shape_globals.h"
#include "shapes/draw_globals.h"
#include "platform/archive.h"
#include "platform/gdi/recording_dc.h"
#include "platform/mem_file.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Copies the points out of the outline list. A join without a list gives an empty result, so a
// test that must tell untraced from empty asks GetOutlines itself.
std::vector<std::vector<POINT>> OutlinesOf(const JOINED_AREA &join)
{
    std::vector<std::vector<POINT>> result;
    if (join.GetOutlines()) {
        for (OUTLINE_POLYGON *p : Elements<OUTLINE_POLYGON>(*join.GetOutlines()))
            result.push_back(p->points);
    }
    return result;
}

// Needs at least one point, as it starts from the first. Outlines run through pixels, so right and
// bottom are the last pixels covered: a rectangle ending at 20 gives 19.
RECT BoundsOf(const std::vector<POINT> &pts)
{
    RECT r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const POINT &p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

TEST(JoinedArea, ModesCombineAMinusBAndEmptyResultsDoNotBind)
{
    ProgramScope editor(true);
    SHAPE shape;
    auto *a = Add(shape, new RECTANGLE_AREA({0, 0, 10, 10}));
    auto *b = Add(shape, new RECTANGLE_AREA({5, 5, 15, 15}));
    struct Case {
        int mode;
        std::vector<RECT> rects;
    };
    const Case cases[] = {
        {JOIN_AND, {{5, 5, 10, 10}}},
        {JOIN_DIFF, {{0, 0, 10, 5}, {0, 5, 5, 10}}}, // A minus B, never B minus A
        {JOIN_XOR, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
    };
    for (const Case &c : cases) {
        JOINED_AREA join;
        join.Build(a, b, c.mode);
        EXPECT_EQ(RectsOf(join.GetRegion()), c.rects);
        // The rectangle spans both operands in each mode, even for JOIN_AND, whose region is just
        // 5 to 10.
        EXPECT_EQ(join.rect, (RECT{0, 0, 15, 15}));
        // Building must leave the operand's origin at zero, since the same two areas go into the
        // next case.
        EXPECT_EQ(POINT(b->originX, b->originY), (POINT{0, 0}));
    }

    SHAPE apart;
    auto *c = Add(apart, new RECTANGLE_AREA({0, 0, 10, 10}));
    auto *d = Add(apart, new RECTANGLE_AREA({20, 0, 30, 10}));
    // The rectangles are 10 units apart, so their intersection is empty. In the editor such a join
    // lets go of its operands, which would otherwise vanish from the drawing with nothing in their
    // place.
    JOINED_AREA *empty = Join(apart, c, d, JOIN_AND);
    EXPECT_EQ(empty->GetRegion(), nullptr);
    EXPECT_EQ(empty->operandA, nullptr);
    EXPECT_EQ(c->operandFlag, 0); // the rectangles stay visible
    EXPECT_FALSE(empty->ContainsPoint({5, 5}));
    RecordingDC dc;
    apart.Draw(dc);
    EXPECT_EQ(dc.CallsNamed("Rectangle").size(), 2u);
}

// The counterpart of the editor's rule: outside the editor the join stays bound although its
// region is empty, so the operands stay hidden and the shape draws no rectangle at all.
TEST(JoinedArea, DrawingProgramsKeepAnEmptyResultBound)
{
    ProgramScope viewer(false);
    SHAPE shape;
    auto *c = Add(shape, new RECTANGLE_AREA({0, 0, 10, 10}));
    auto *d = Add(shape, new RECTANGLE_AREA({20, 0, 30, 10}));
    JOINED_AREA *join = Join(shape, c, d, JOIN_AND);
    EXPECT_EQ(join->operandA, c);
    EXPECT_EQ(c->operandFlag, 1);
    RecordingDC dc;
    shape.Draw(dc);
    EXPECT_TRUE(dc.CallsNamed("Rectangle").empty());
}

TEST(JoinedArea, OnlyClosedFiguresBuild)
{
    ProgramScope editor(true);
    SHAPE shape;
    auto *r = Add(shape, new RECTANGLE_AREA({0, 0, 10, 10}));
    AREA_OBJECT *others[] = {Add(shape, Line({{0, 0}, {20, 20}}, POINTS_POLYGON)),
                             Add(shape, new PICTURE_AREA({0, 0, 10, 10})),
                             Add(shape, TextArea({{0, 0}, {9, 0}, {9, 9}}))};
    for (AREA_OBJECT *other : others) {
        JOINED_AREA join;
        join.Build(r, other, JOIN_OR);
        EXPECT_EQ(join.GetRegion(), nullptr);
        // The refused area is tried on both sides, since the check must cover operand B as well as
        // operand A.
        join.Build(other, r, JOIN_OR);
        EXPECT_EQ(join.GetRegion(), nullptr);
    }
    // A refused build must not mark the rectangle, or it would no longer be drawn.
    EXPECT_EQ(r->operandFlag, 0);
}

TEST(JoinedArea, OutlinesTraceTheBoundaryAndTheHoles)
{
    ProgramScope editor(true);
    SHAPE shape;
    auto *a = Add(shape, new RECTANGLE_AREA({0, 0, 20, 10}));
    auto *b = Add(shape, new RECTANGLE_AREA({10, 5, 30, 15}));
    JOINED_AREA *join = Join(shape, a, b, JOIN_OR);
    auto outlines = OutlinesOf(*join);
    ASSERT_EQ(outlines.size(), 1u);
    // The union ends at y = 15, so its bottom pixel row is 14, and there the second rectangle
    // starts at x = 10.
    EXPECT_EQ(outlines[0].front(), (POINT{10, 14})); // leftmost of the bottom row
    EXPECT_EQ(outlines[0].back(), outlines[0].front());
    EXPECT_EQ(BoundsOf(outlines[0]), (RECT{0, 0, 29, 14}));

    SHAPE ring;
    auto *outer = Add(ring, new RECTANGLE_AREA({0, 0, 40, 30}));
    auto *inner = Add(ring, new RECTANGLE_AREA({10, 10, 20, 20}));
    // The inner rectangle lies wholly within the outer one, so the exclusive-or leaves a ring: one
    // outer boundary followed by one hole.
    JOINED_AREA *xorJoin = Join(ring, outer, inner, JOIN_XOR);
    outlines = OutlinesOf(*xorJoin);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(BoundsOf(outlines[0]), (RECT{0, 0, 39, 29}));
    EXPECT_EQ(BoundsOf(outlines[1]), (RECT{10, 10, 19, 19})); // the hole's own pixels

    RecordingDC dc;
    ring.Draw(dc);
    // In the editor the fill comes from a single PaintRgn and the border from one Polyline for
    // each outline, two for the ring.
    EXPECT_EQ(dc.CallsNamed("PaintRgn").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("Polyline").size(), 2u);
    EXPECT_TRUE(dc.CallsNamed("FrameRgn").empty());
}

// A traced hole is taken out of what remains together with copies of its
// region moved to fixed positions next to it ((1, 0) ... (-4, 1) ... (-2, 1),
// one unit at a time): a neighbouring hole a few units away is still traced
// whole.
TEST(JoinedArea, HoleShiftsStayNextToTheTracedHole)
{
    ProgramScope editor(true);
    SHAPE shape;
    auto *plate = Add(shape, new RECTANGLE_AREA({0, 0, 80, 60}));
    auto *low = Add(shape, new RECTANGLE_AREA({40, 20, 50, 40}));  // lowest: traced first
    // Moved 4 to the left, the region of the first hole starts at 36, while this hole's last pixel
    // is at 33. The shifted copies therefore do not touch it.
    auto *side = Add(shape, new RECTANGLE_AREA({26, 30, 34, 38})); // 6 units to its left
    JOINED_AREA *holes = Join(shape, low, side, JOIN_OR);
    JOINED_AREA *join = Join(shape, plate, holes, JOIN_DIFF);
    const auto outlines = OutlinesOf(*join);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(BoundsOf(outlines[1]), (RECT{40, 20, 49, 39}));
    EXPECT_EQ(BoundsOf(outlines[2]), (RECT{26, 30, 33, 37}));
}

TEST(JoinedArea, OnScreenTheDrawingProgramsFrameAndTraceOnlyForPaper)
{
    SHAPE_LIST list;
    SHAPE *shape = NewShape(list);
    {
        // Joined for the screen, the shape gets no outlines and its border is drawn with FrameRgn
        // instead.
        ProgramScope screen(false, DRAW_SCREEN);
        auto *a = Add(*shape, new RECTANGLE_AREA({0, 0, 60, 48}));
        auto *b = Add(*shape, new RECTANGLE_AREA({36, 0, 96, 24}));
        JOINED_AREA *join = Join(*shape, a, b, JOIN_OR);
        EXPECT_EQ(join->GetOutlines(), nullptr);
        RecordingDC dc;
        list.DrawShape(dc, {0, 0, 96, 48}, 0, RGB(0, 0, 255), 3);
        const auto frames = dc.CallsNamed("FrameRgn");
        ASSERT_EQ(frames.size(), 1u);
        // FrameRgn ends with the frame's width and height, so the last argument but one is the
        // width, which must be the 3 given to DrawShape.
        EXPECT_EQ(frames[0].args[frames[0].args.size() - 2], 3);
        EXPECT_TRUE(dc.CallsNamed("Polyline").empty());
    }
    // The same shape, joined under the screen scope, is now drawn for print. The outline has to be
    // traced for this drawing, and the L-shaped union has one boundary.
    ProgramScope print(false, DRAW_PRINT);
    RecordingDC dc;
    list.DrawShape(dc, {0, 0, 96, 48}, 0, RGB(0, 0, 255), 3);
    EXPECT_TRUE(dc.CallsNamed("FrameRgn").empty());
    EXPECT_EQ(dc.CallsNamed("Polyline").size(), 1u);
}

TEST(JoinedArea, CopiesAndScalingRebuildFromTheOperands)
{
    ProgramScope editor(true);
    SHAPE source;
    auto *a = Add(source, new RECTANGLE_AREA({0, 0, 48, 48}));
    auto *b = Add(source, new ELLIPSE_AREA({24, 0, 96, 48}));
    auto *c = Add(source, new RECTANGLE_AREA({40, 20, 56, 28}));
    JOINED_AREA *inner = Join(source, a, b, JOIN_OR);
    // The list now holds a, b, c, inner and outer at positions 0 to 4. The copy is checked by
    // these positions below.
    JOINED_AREA *outer = Join(source, inner, c, JOIN_DIFF);

    SHAPE copy;
    copy.CopyFrom(source);
    AREA_OBJECT *const *areas = copy.Areas().GetArray();
    auto *innerCopy = static_cast<JOINED_AREA *>(areas[3]);
    auto *outerCopy = static_cast<JOINED_AREA *>(areas[4]);
    // The copied joins must point at the copy's own areas. Pointers into the source would tie the
    // two shapes together.
    EXPECT_EQ(innerCopy->operandA, areas[0]);
    EXPECT_EQ(outerCopy->operandA, innerCopy);
    EXPECT_EQ(outerCopy->operandB, areas[2]);
    EXPECT_EQ(RectsOf(outerCopy->GetRegion()), RectsOf(outer->GetRegion()));
    EXPECT_EQ(OutlinesOf(*outerCopy), OutlinesOf(*outer));
    EXPECT_EQ(innerCopy->GetOutlines(), nullptr); // nested joins are not traced

    // Scaled to twice the size, the join matches a join built at that size.
    g_scaleX = 2.0;
    g_scaleY = 2.0;
    copy.ScaleIntoRect(10, 20);
    SHAPE big;
    // Each coordinate is doubled and then moved by (10, 20): 48 becomes 106 across and 116 down,
    // and the ellipse's 24 becomes 58. Equal regions show that the join was rebuilt from scaled
    // operands, as enlarging the old region would give the ellipse coarser steps.
    auto *ba = Add(big, new RECTANGLE_AREA({10, 20, 106, 116}));
    auto *bb = Add(big, new ELLIPSE_AREA({58, 20, 202, 116}));
    auto *bc = Add(big, new RECTANGLE_AREA({90, 60, 122, 76}));
    JOINED_AREA *bigJoin = Join(big, Join(big, ba, bb, JOIN_OR), bc, JOIN_DIFF);
    EXPECT_EQ(RectsOf(outerCopy->GetRegion()), RectsOf(bigJoin->GetRegion()));
    EXPECT_EQ(outerCopy->rect, bigJoin->rect);

    // The editor's scale by 6 and back leaves the shape as it was.
    copy.CopyFrom(source);
    copy.MultiplyAll();
    // Fetched again after CopyFrom has filled the copy anew. The rectangle then measures 96 * 6 =
    // 576 by 48 * 6 = 288.
    auto *grown = static_cast<JOINED_AREA *>(copy.Areas().GetArray()[4]);
    EXPECT_EQ(grown->rect, (RECT{0, 0, 576, 288}));
    copy.DivideAll();
    EXPECT_EQ(RectsOf(grown->GetRegion()), RectsOf(outer->GetRegion()));

    // Hits go to the join, never to its operands; moving it moves the region alone.
    EXPECT_EQ(source.HitTest({10, 10}), outer);
    // The point lies inside both a hidden rectangle and the ellipse, but the join has a hole there
    // and the operands do not answer for it.
    EXPECT_EQ(source.HitTest({48, 24}), nullptr); // in the cut-out
    outer->Offset(100, 0);
    EXPECT_EQ(source.HitTest({110, 10}), outer);
    EXPECT_EQ(outer->rect, (RECT{100, 0, 196, 48}));
    // The operand keeps its place although the join has moved by 100.
    EXPECT_EQ(a->rect, (RECT{0, 0, 48, 48}));
}

TEST(JoinedArea, StoredPositionsRebuildOnLoad)
{
    ProgramScope editor(true);
    SHAPE source;
    auto *a = Add(source, new RECTANGLE_AREA({0, 0, 20, 10}));
    auto *b = Add(source, new ELLIPSE_AREA({10, 0, 30, 10}));
    JOINED_AREA *join = Join(source, a, b, JOIN_XOR);

    MemFile file;
    {
        Archive ar(file, Archive::store);
        join->Store(ar);
        // Closed before the bytes are compared, so that nothing is left in the archive's buffer.
        ar.Close();
    }
    // Two 32-bit positions, low byte first, name the operands by their place in the shape's list
    // (0 and 1), followed by the mode in two bytes.
    EXPECT_EQ(file.Data(), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, JOIN_XOR, 0}));

    auto load = [&](SHAPE &target) {
        // The join is added to the shape before it loads, because the stored positions are looked
        // up in that shape's list.
        auto *loaded = Add(target, new JOINED_AREA());
        file.SeekToBegin();
        Archive ar(file, Archive::load);
        loaded->Load(ar);
        return loaded;
    };
    SHAPE target;
    AREA_OBJECT *ta = Add(target, new RECTANGLE_AREA({0, 0, 20, 10}));
    Add(target, new ELLIPSE_AREA({10, 0, 30, 10}));
    JOINED_AREA *loaded = load(target);
    EXPECT_EQ(RectsOf(loaded->GetRegion()), RectsOf(join->GetRegion()));
    EXPECT_EQ(ta->operandFlag, 1);

    // Stored with positions 3 and 4 while it is the third element: empty.
    file = MemFile(std::vector<uint8_t>{3, 0, 0, 0, 4, 0, 0, 0, JOIN_OR, 0});
    SHAPE early;
    Add(early, new RECTANGLE_AREA({0, 0, 20, 10}));
    Add(early, new RECTANGLE_AREA({10, 0, 30, 10}));
    JOINED_AREA *empty = load(early);
    // These fill positions 3 and 4 after the join was loaded. The join looked for its operands
    // while loading and does not pick them up later.
    Add(early, new RECTANGLE_AREA({0, 0, 5, 5}));
    Add(early, new RECTANGLE_AREA({0, 0, 5, 5}));
    EXPECT_EQ(empty->GetRegion(), nullptr);
    EXPECT_EQ(empty->operandA, nullptr);
}

TEST(AreaList, MoveToHeadBringsTheOperandsAlong)
{
    ProgramScope editor(true);
    SHAPE shape;
    auto *x = Add(shape, new RECTANGLE_AREA({0, 0, 50, 50}));
    auto *a1 = Add(shape, new RECTANGLE_AREA({0, 0, 10, 10}));
    auto *a2 = Add(shape, new RECTANGLE_AREA({5, 5, 15, 15}));
    JOINED_AREA *inner = Join(shape, a1, a2, JOIN_OR);
    auto *b = Add(shape, new ELLIPSE_AREA({10, 0, 30, 20}));
    JOINED_AREA *outer = Join(shape, inner, b, JOIN_OR);
    // Puts x behind the joins, leaving a1, a2, inner, b, outer, x.
    shape.Areas().MoveToTail(x);

    shape.Areas().MoveToHead(outer);
    std::vector<AREA_OBJECT *> order;
    for (AREA_OBJECT *o : Elements<AREA_OBJECT>(shape.Areas()))
        order.push_back(o);
    // Had outer moved alone, it would stand before its operands, and a stored join finds no
    // operand that comes after it in the list. Instead the operands travel too, down to those of
    // the nested join, each ahead of the join that uses it.
    EXPECT_EQ(order, (std::vector<AREA_OBJECT *>{a1, a2, inner, b, outer, x}));

    // GetJoinOperandPositions works on the list's current element, so Seek has to come first. For
    // an element that is no join, such as x, it returns false.
    shape.Areas().Seek(outer);
    int pa = -1, pb = -1;
    EXPECT_TRUE(SHAPE::GetJoinOperandPositions(shape.Areas(), &pa, &pb));
    EXPECT_EQ(pa, 2);
    EXPECT_EQ(pb, 3);
    shape.Areas().Seek(x);
    EXPECT_FALSE(SHAPE::GetJoinOperandPositions(shape.Areas(), &pa, &pb));
}

TEST(RegionTracer, SinglePixelAndLongBoundaries)
{
    Region pixel;
    pixel.CreateRectRgn(5, 7, 6, 8);
    REGION_TRACER one(pixel, true);
    ASSERT_TRUE(one.Trace());
    // Even a single pixel gives a closed outline: the start point is repeated as the end.
    EXPECT_EQ(one.Points(), (std::vector<POINT>{{5, 7}, {5, 7}}));

    Region empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    REGION_TRACER none(empty, true);
    EXPECT_FALSE(none.Trace());

    // A boundary longer than an outline holds is closed early, within the limit.
    Region big;
    // The boundary runs through 2 * (10000 + 8000) - 4 = 35996 pixels. The count stops at exactly
    // CAPACITY with the closing point included, so the outline is still closed.
    big.CreateRectRgn(0, 0, 10000, 8000);
    REGION_TRACER longOne(big, true);
    ASSERT_TRUE(longOne.Trace());
    EXPECT_EQ(longOne.Count(), REGION_TRACER::CAPACITY);
    EXPECT_EQ(longOne.Points().back(), longOne.Points().front());
}

TEST(OutlinePolygon, TidyDropsStraightRunsAndFlattensStairs)
{
    const std::vector<POINT> square{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
    // The midpoint of each side goes and the corners stay, with the closing point kept: nine
    // points become five.
    EXPECT_EQ(DropStraightRuns(square), (std::vector<POINT>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));

    // Steps of (1 down, 3 right) repeated become one slanted segment.
    const std::vector<POINT> stairs{{0, 0}, {3, 0}, {3, 1}, {6, 1}, {6, 2}, {9, 2}, {9, 3}, {9, 9}};
    // Two equal steps lead from (0, 0) to (9, 2) and become one segment. The last drop to (9, 3)
    // has no run of 3 after it and stays, and the straight run to (9, 9) is left for the other
    // function.
    EXPECT_EQ(FlattenStairs(stairs), (std::vector<POINT>{{0, 0}, {9, 2}, {9, 3}, {9, 9}}));

    OUTLINE_POLYGON_LIST list;
    // An outline of two equal points encloses nothing and is dropped by Tidy, which leaves the
    // square with its five points.
    list.AddTail(new OUTLINE_POLYGON(std::vector<POINT>{{1, 1}, {1, 1}}));
    list.AddTail(new OUTLINE_POLYGON(square));
    list.Tidy();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(static_cast<OUTLINE_POLYGON *>(list.GetHead())->Count(), 5);
}

} // namespace
