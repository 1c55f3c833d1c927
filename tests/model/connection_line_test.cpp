/*
 * Exercises one flow line at a time: written to an archive record and read back, copied, moved,
 * rerouted and hidden. In the record tests a fixture fills the line, a helper turns it into bytes,
 * and the bytes are read back whole, cut short or with one 32-bit field overwritten. Box ends are
 * stored as indexes, so reading needs a model whose boxes carry the same numbers. The geometry
 * tests change a line in place and compare coordinates.
 */
#include "model/connection_line.h"
#include "model/connection_list.h"
#include "model/line_label.h"
#include "platform/win_math.h"
#include "archive_bytes.h"
#include "line_fixture.h"
#include <gtest/gtest.h>

namespace {

using kvtest::Bytes;

// Two boxes and a labelled flow line with every field set.
struct RecordFixture : kvtest::LineDiagram {
    RecordFixture() : LineDiagram({{100, 100}, {100, 300}})
    {
        line = Flow(0, 1, {{100, 124}, {100, 200}, {100, 276}});
        // From here on the values differ from the defaults checked below (colour 40, end word
        // 0x0101, layer 0, 100 percent, group 0), so a field lost in the archive shows up.
        line->attrs.lineColor = 12;
        line->attrs.endWord = 0x0603;
        line->bendA = {1, 2};
        line->bendB = {3, 4};
        // The temporary vector lives only until this statement ends, so its pointer is good for
        // the call alone. It must hold four points, one for each element of control.
        line->SetControlPoints(std::vector<POINT>{{100, 100}, {90, 150}, {110, 250}, {100, 300}}.data());
        line->SetText("Yes");
        line->GetLabel()->x = 104;
        line->GetLabel()->y = 128;
        line->layer = 3;
        line->branchPercent = 40;
        line->branchGroup = 2;
    }
    CONNECTION_LINE *line;
};

// Gives the bare record with no count before it, so offsets in these tests start at 0; in a list's
// section the first record starts 4 bytes later.
Bytes Record(const CONNECTION_LINE &line)
{
    return kvtest::Stored([&](Archive &ar) { WriteConnectionLine(ar, line); });
}

TEST(ConnectionLine, RecordRoundTripsByteForByte)
{
    RecordFixture f;
    const Bytes bytes = Record(*f.line);
    // 10 look, 8 boxes, 4 + 24 points, 16 bends, 4 flag, 16 + 4 + 4 label,
    // 32 control points, 3 bytes.
    EXPECT_EQ(bytes.size(), 10u + 8 + 28 + 16 + 4 + 24 + 32 + 3);

    CONNECTION_LINE read;
    EXPECT_EQ(kvtest::Loaded(bytes, [&](Archive &ar) { ReadConnectionLine(ar, read, &f.model); }), 0u);
    EXPECT_EQ(read.GetFromBox(), f.boxes[0]);
    EXPECT_EQ(read.GetToBox(), f.boxes[1]);
    EXPECT_STREQ(read.GetText(), "Yes");
    EXPECT_EQ(read.GetLabel()->line, &read);
    // Writing the read line again also covers fields that have no check of their own here, such as
    // bends, layer and label position.
    EXPECT_EQ(Record(read), bytes);
}

TEST(ConnectionLine, OlderRecordsReadByVersion)
{
    RecordFixture f;
    f.line->SetText(nullptr);
    // The stored bit is off, yet the line is expected to read back as shown: for this version the
    // reader turns it on itself.
    f.line->attrs.SetShownByUser(false);
    Bytes bytes = Record(*f.line);
    bytes.resize(bytes.size() - 35); // no control points, layer, percentage, group

    CONNECTION_LINE read;
    kvtest::ReadingVersion older(6259);
    EXPECT_EQ(kvtest::Loaded(bytes, [&](Archive &ar) { ReadConnectionLine(ar, read, &f.model); }), 0u);
    for (const POINT &p : read.control)
        EXPECT_EQ(p, (POINT{-1, -1}));
    EXPECT_EQ(read.layer, 0);
    EXPECT_TRUE(read.attrs.IsShownByUser());
    EXPECT_EQ(read.branchPercent, 100);
    EXPECT_EQ(read.branchGroup, 0);
    EXPECT_EQ(read.attrs.lineColor, 12);

    kvtest::ReadingVersion unknown(-1);
    CONNECTION_LINE defaults;
    kvtest::Loaded(bytes, [&](Archive &ar) { ReadConnectionLine(ar, defaults, &f.model); });
    EXPECT_EQ(defaults.attrs.lineColor, 40);
    EXPECT_EQ(defaults.attrs.endWord, 0x0101);
}

TEST(ConnectionLine, BoxIndexThatNamesNoBoxGivesNone)
{
    RecordFixture f;
    Bytes bytes = Record(*f.line);
    // The 10 look bytes come first, so offset 10 is the from-box index. Only 0 and 1 name boxes
    // here; 7 must give a null start while the to-box still resolves.
    kvtest::PutInt32(bytes, 10, 7); // from-box
    CONNECTION_LINE read;
    EXPECT_EQ(kvtest::Loaded(bytes, [&](Archive &ar) { ReadConnectionLine(ar, read, &f.model); }), 0u);
    EXPECT_EQ(read.GetFromBox(), nullptr);
    EXPECT_EQ(read.GetToBox(), f.boxes[1]);
    read.SetEndsFromBoxes(); // keeps the start rather than failing on it
    EXPECT_EQ(read.control[0], (POINT{100, 100}));
}

TEST(ConnectionLine, DamagedRecordsAreRefused)
{
    RecordFixture f;
    const Bytes good = Record(*f.line);
    // Offsets follow the fixture's record: the point count is at 10 + 8 = 18, then 28 bytes of
    // count and points, 16 of bends and 4 of flag put the label at 66 and its text length at 82.
    // Another number of points would shift them.
    struct Case {
        const char *what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"negative point count", 18, -1},
        {"point count past the end", 18, 0x7FFFFFFF},
        {"label text past the end", 18 + 28 + 16 + 4 + 16, 1000},
        {"a point far beyond the diagram", 18 + 4, -0x40000000},
        {"a bend far beyond the diagram", 18 + 28 + 4, 0x40000000},
        {"a label far beyond the diagram", 18 + 28 + 16 + 4, 0x40000000},
    };
    for (const Case &c : cases) {
        Bytes bytes = good;
        kvtest::PutInt32(bytes, c.at, c.value);
        CONNECTION_LINE read;
        EXPECT_THROW(kvtest::Loaded(bytes, [&](Archive &ar) { ReadConnectionLine(ar, read, &f.model); }),
                     ArchiveException)
            << c.what;
    }
}

TEST(ConnectionLine, CopyTakesGeometryAndLookOnly)
{
    RecordFixture f;
    const CONNECTION_LINE copy(*f.line);
    EXPECT_EQ(copy.GetFromBox(), nullptr);
    EXPECT_EQ(copy.GetLabel(), nullptr);
    EXPECT_EQ(copy.layer, 0);
    EXPECT_EQ(copy.branchPercent, 100);
    EXPECT_EQ(copy.points, f.line->points);
    EXPECT_EQ(copy.attrs, f.line->attrs);
    EXPECT_EQ(copy.bendB, f.line->bendB);
    EXPECT_EQ(copy.control[1], f.line->control[1]);
}

TEST(ConnectionLine, OffsetOfAManualRouteMovesOnlyItsControlPoints)
{
    RecordFixture f;
    f.line->attrs.SetManualRoute(true);
    const std::vector<POINT> before = f.line->points;
    f.line->OffsetBy(5, 7);
    EXPECT_EQ(f.line->points, before);
    EXPECT_EQ(f.line->control[0], (POINT{105, 107}));
    EXPECT_EQ(f.line->bendA, (POINT{1, 2})); // bends move only while the start is fitted

    f.line->attrs.SetManualRoute(false);
    f.line->attrs.SetStartFitted(true);
    f.line->OffsetBy(1, 1);
    EXPECT_EQ(f.line->points.front(), (POINT{101, 125}));
    EXPECT_EQ(f.line->bendA, (POINT{2, 3}));
}

TEST(ConnectionLine, ShiftBeyondMovesOnlyWhatLiesPast)
{
    RecordFixture f;
    // The limits are x 0 and y 150, the shift (0, 50): points at y 200 and 276 go to 250 and 326,
    // while 124 stays. Control points follow the same rule, so 300 becomes 350.
    f.line->ShiftBeyond(0, 150, 0, 50);
    EXPECT_EQ(f.line->points, (std::vector<POINT>{{100, 124}, {100, 250}, {100, 326}}));
    EXPECT_EQ(f.line->control[0], (POINT{100, 100}));
    EXPECT_EQ(f.line->control[3], (POINT{100, 350}));
}

// A line whose start was fitted to its box's shape has the start-fitted bit
// set but no bends recorded. Moving either box reroutes it near its boxes,
// never through the page corner where the unrecorded bends lie; a move of
// the whole line leaves the bends unrecorded.
TEST(ConnectionLine, FittedStartWithoutBendsReroutesNearItsBoxes)
{
    enum How { SHIFT_END, SHIFT_START, PASS_TO, PASS_FROM, WHOLE_THEN_END };
    struct Case {
        const char *name;
        How how;
        SIZE move;
    } const cases[] = {
        {"to-box moved", SHIFT_END, {30, 60}},
        {"from-box moved", SHIFT_START, {-20, -40}},
        {"pass, to-box moved", PASS_TO, {0, 80}},
        {"pass, from-box moved", PASS_FROM, {40, 20}},
        {"line moved whole, then to-box", WHOLE_THEN_END, {0, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::LineDiagram d({{100, 100}, {300, 300}});
        CONNECTION_LINE *line = d.Flow(0, 1, {{148, 100}, {300, 100}, {300, 276}});
        line->SetEndsFromBoxes();
        line->attrs.SetStartFitted(true); // fitted to the shape; bends stay (0, 0)
        ASSERT_FALSE(line->HasRecordedBends());
        BOX *from = d.boxes[0], *to = d.boxes[1];
        CONNECTION_LIST &flow = d.model.flowConnections;
        switch (c.how) {
        case SHIFT_END:
            to->OffsetBy(c.move.cx, c.move.cy);
            flow.ShiftEndsAt(to, c.move.cx, c.move.cy);
            break;
        case SHIFT_START:
            from->OffsetBy(c.move.cx, c.move.cy);
            flow.ShiftStartsAt(from, c.move.cx, c.move.cy);
            break;
        case PASS_TO:
        case PASS_FROM:
            (c.how == PASS_TO ? to : from)->OffsetBy(c.move.cx, c.move.cy);
            line->attrs.SetPassMark(true);
            line->Reroute();
            break;
        case WHOLE_THEN_END:
            for (BOX *box : d.boxes)
                box->OffsetBy(20, 20);
            // OffsetBy moves bends while the start is fitted, but bends at (0, 0) must be exempt:
            // moved to (20, 20) they would pass for recorded ones and pull the next route there.
            line->OffsetBy(20, 20);
            EXPECT_FALSE(line->HasRecordedBends());
            to->OffsetBy(c.move.cx, c.move.cy);
            flow.ShiftEndsAt(to, c.move.cx, c.move.cy);
            break;
        }
        // Every point within the two boxes' span, widened by a spacing.
        RECT span;
        const RECT fr = from->GetBoundingRect(), tr = to->GetBoundingRect();
        UnionRect(&span, &fr, &tr);
        // The case nearest the page corner is the from-box moved to (80, 60): the widened span
        // then begins near (8, 12), so a route through (0, 0) still fails.
        InflateRect(&span, 24, 24);
        ASSERT_GE(line->points.size(), 2u);
        for (POINT p : line->points)
            EXPECT_TRUE(PtInRect(&span, p)) << p.x << "," << p.y;
        // The ends on their boxes, edges included.
        RECT fromEdge = fr, toEdge = tr;
        // PtInRect leaves out the right and bottom edges, so a start lying exactly on its box's
        // right edge needs the extra unit.
        InflateRect(&fromEdge, 1, 1);
        InflateRect(&toEdge, 1, 1);
        EXPECT_TRUE(PtInRect(&fromEdge, line->points.front()));
        EXPECT_TRUE(PtInRect(&toEdge, line->points.back()));
    }
}

TEST(ConnectionLine, HidingSetsBothVisibleBits)
{
    RecordFixture f;
    kvtest::FakeCanvas canvas;
    f.model.canvas = &canvas;
    f.line->SetVisible(false);
    EXPECT_FALSE(f.line->attrs.IsVisible());
    EXPECT_FALSE(f.line->attrs.IsShownByUser());
    EXPECT_EQ(f.line->selected, 0);
    ASSERT_EQ(canvas.invalidated.size(), 1u); // the whole window
    f.line->SetVisible(true);
    EXPECT_TRUE(f.line->attrs.IsVisible() && f.line->attrs.IsShownByUser());
    // The canvas is destroyed before the fixture, being declared after it, so the model must let
    // go of the pointer first.
    f.model.canvas = nullptr;
}

} // namespace
