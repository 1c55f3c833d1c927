#include "model/line_label.h"
#include "archive_bytes.h"
#include "line_fixture.h"
#include "platform/gdi/recording_dc.h"
#include "platform/win_math.h"
#include <gtest/gtest.h>

namespace {

constexpr int W = 30, H = 10; // the block placed in every case

// From-box at (100, 100) (rectangle 52, 76 to 149, 125 with the extra unit),
// to-box at (300, 300); the label block is W by H.
struct Placement {
    int type;
    std::vector<POINT> points; // the point array, or the end control points
    int position;
    bool atEnd;
    POINT expected;
    const char *what;
};

POINT Place(const Placement &c)
{
    kvtest::LineDiagram d({{100, 100}, {300, 300}});
    CONNECTION_LINE *line = d.Flow(0, 1);
    line->attrs.SetLineType(c.type);
    line->attrs.SetField(line->attrs.startWord, 11, 2, c.position);
    line->attrs.SetField(line->attrs.startWord, 13, 1, c.atEnd);
    if (c.type == LINE_RIGHT_ANGLED) {
        line->points = c.points;
    } else {
        line->control[0] = c.points.front();
        line->control[3] = c.points.back();
    }
    line->SetText("x");
    LINE_LABEL &label = *line->GetLabel();
    label.blockWidth = W;
    label.blockHeight = H;
    label.Place();
    return {label.x, label.y};
}

TEST(LineLabel, PlacementByTable)
{
    const Placement cases[] = {
        {1, {{100, 124}, {100, 200}}, 2, false, {104, 128}, "down, right of the line"},
        {1, {{100, 124}, {100, 200}}, 0, false, {66, 128}, "down, left"},
        {1, {{100, 124}, {100, 200}}, 1, false, {85, 128}, "down, on the line"},
        {1, {{100, 76}, {100, 0}}, 2, false, {104, 62}, "up"},
        {1, {{148, 100}, {300, 100}}, 0, false, {152, 86}, "right, above"},
        {1, {{148, 100}, {300, 100}}, 2, false, {152, 104}, "right, below"},
        {1, {{52, 100}, {0, 100}}, 0, false, {18, 86}, "left, above"},
        {1, {{100, 124}, {300, 200}, {300, 276}}, 2, true, {304, 262}, "at the end"},
        {2, {{100, 100}, {300, 200}}, 1, false, {153, 95}, "diagonal, right edge, on the line"},
        {2, {{100, 100}, {300, 200}}, 2, false, {124, 129}, "diagonal, right edge, below"},
        {2, {{100, 100}, {300, 200}}, 0, false, {153, 110}, "diagonal, right edge, above"},
        {2, {{100, 100}, {150, 300}}, 2, false, {113, 129}, "steep, bottom edge, right"},
        {2, {{100, 100}, {150, 300}}, 0, false, {72, 129}, "steep, bottom edge, left"},
        {2, {{100, 100}, {100, 300}}, 2, false, {104, 104}, "slanted but vertical"},
        {3, {{100, 100}, {300, 200}}, 0, false, {153, 95}, "curve, outside its exit edge"},
        {3, {{100, 100}, {100, 100}}, 0, false, {100, 100}, "curve without an exit"},
    };
    for (const Placement &c : cases)
        EXPECT_EQ(Place(c), c.expected) << c.what;
}

// Lines that leave one box along one track: each is labelled by its own
// part, where it leaves the track of the other labelled lines: beside its
// own corner and drop, on the side away from the junction, whether it goes
// straight on past the other drops or turns off first; never just past the
// junction, against another line's drop.
TEST(LineLabel, LinesOnOneTrackAreLabelledWhereTheyLeaveIt)
{
    struct Track {
        std::vector<int> order; // the lines in list order, by their drop x
        std::vector<POINT> expected;
        const char *what;
    };
    const Track cases[] = {
        {{300, 450, 600}, {{304, 104}, {454, 104}, {604, 104}}, "nearest first: the others go on past the drops"},
        {{600, 300}, {{604, 104}, {304, 104}}, "farthest first: the nearer turns off the track"},
    };
    for (const Track &c : cases) {
        kvtest::LineDiagram d({{100, 100}, {300, 200}, {450, 200}, {600, 200}, {750, 200}});
        // A line without text on the same track moves no label.
        d.Flow(0, 4, {{148, 100}, {750, 100}, {750, 176}});
        std::vector<CONNECTION_LINE *> lines;
        for (int x : c.order) {
            CONNECTION_LINE *line = d.Flow(0, x == 300 ? 1 : x == 450 ? 2 : 3, {{148, 100}, {x, 100}, {x, 176}});
            line->SetText("x");
            line->GetLabel()->blockWidth = W;
            line->GetLabel()->blockHeight = H;
            lines.push_back(line);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            lines[i]->GetLabel()->Place();
            EXPECT_EQ((POINT{lines[i]->GetLabel()->x, lines[i]->GetLabel()->y}), c.expected[i]) << c.what << " " << i;
        }
    }
}

TEST(LineLabel, MeasuredLinesMakeTheBlock)
{
    kvtest::LineDiagram d({{100, 100}, {100, 300}});
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 124}, {100, 276}});
    RecordingDC dc;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);

    line->SetText("Yes||No|");
    LINE_LABEL &label = *line->GetLabel();
    label.Measure(dc);
    ASSERT_EQ(label.Lines().size(), 2u);
    EXPECT_EQ(label.Lines()[1].yOffset, metrics.tmHeight + metrics.tmExternalLeading);
    EXPECT_EQ(label.height, 2 * metrics.tmHeight + metrics.tmExternalLeading);
    EXPECT_EQ(label.width, std::max(dc.GetTextExtent("Yes").cx, dc.GetTextExtent("No").cx));
    EXPECT_EQ(label.y, 128); // placed below the start

    line->SetText("|");
    line->GetLabel()->Measure(dc);
    EXPECT_EQ(line->GetLabel()->width, 0);
    EXPECT_EQ(line->GetLabel()->height, 0);

    // Drawing centres each line in the block.
    line->SetText("Yes|No");
    dc.Clear();
    line->GetLabel()->Draw(dc);
    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 2u);
    const int widest = line->GetLabel()->width;
    EXPECT_EQ(texts[1].args[0], line->GetLabel()->x + (widest - dc.GetTextExtent("No").cx) / 2);
}

// Every change of the line's geometry drops the measured lines, so that the
// next measure places the label beside the new route, however often the
// label was measured and dropped before.
TEST(LineLabel, EachMoveOfTheLinePlacesTheLabelAgain)
{
    kvtest::LineDiagram d({{100, 100}, {100, 300}});
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 124}, {100, 276}});
    RecordingDC dc;
    line->SetText("Yes");
    LINE_LABEL &label = *line->GetLabel();
    for (int step = 1; step <= 3; ++step) {
        label.Measure(dc);
        ASSERT_TRUE(label.IsMeasured());
        const POINT before{label.x, label.y};
        line->OffsetBy(10, 20);
        EXPECT_FALSE(label.IsMeasured()) << step;
        label.Measure(dc);
        EXPECT_EQ((POINT{label.x, label.y}), (POINT{before.x + 10, before.y + 20})) << step;
        line->SetDefaultCurve();
        EXPECT_FALSE(label.IsMeasured()) << step;
    }
}

// Something in the way of every spot but one, far off.
struct ALL_TAKEN_BUT : LABEL_OBSTACLES {
    RECT free;
    bool Blocker(const RECT &r, RECT &blocker) const override
    {
        if (r.left >= free.left && r.top >= free.top && r.right <= free.right && r.bottom <= free.bottom)
            return false;
        blocker = r;
        return true;
    }
};

// The boxes the drawn arrowheads cover: the arrowhead's length back from
// the tip along the end segment and half its width to each side, by size.
TEST(LineLabel, ArrowheadAreasFollowTheArrowSize)
{
    const struct {
        int size;
        RECT expected;
    } cases[] = {{0, {96, 260, 105, 277}}, {1, {94, 252, 107, 277}}, {2, {88, 228, 113, 277}}, {3, {96, 260, 105, 277}}};
    for (const auto &c : cases) {
        kvtest::LineDiagram d({{100, 100}, {100, 300}});
        CONNECTION_LINE *line = d.Flow(0, 1, {{100, 124}, {100, 276}});
        line->attrs.endWord = uint16_t((line->attrs.endWord & ~0xFF) | 1);
        line->attrs.startWord = uint16_t(line->attrs.startWord & ~0xFF);
        line->attrs.SetArrowSize(c.size);
        RECT areas[2];
        ASSERT_EQ(ArrowheadAreas(*line, areas), 1) << c.size;
        EXPECT_EQ(areas[0], c.expected) << c.size;
        line->attrs.SetPenStyle(5); // no pen: nothing drawn
        EXPECT_EQ(ArrowheadAreas(*line, areas), 0);
    }
}

// A line down from one box to the box below it, "Yes" measured on it and
// placed beside its start.
class LineLabelSpot : public testing::Test {
protected:
    void SetUp() override
    {
        line->SetText("Yes");
        Label().Measure(dc);
        placed = {Label().x, Label().y};
    }
    LINE_LABEL &Label() { return *line->GetLabel(); }

    kvtest::LineDiagram d{std::vector<POINT>{{100, 100}, {100, 300}}};
    CONNECTION_LINE *line = d.Flow(0, 1, {{100, 124}, {100, 276}});
    RecordingDC dc;
    POINT placed{};
};

// Lines in the way: the nearest spot clear of every line wins; where lines
// leave none beside the line, a spot clear of fewer of them, down to the
// first spot clear of the boxes alone.
struct LINES_IN_THE_WAY : LABEL_OBSTACLES {
    RECT band;      // where every line is in the way
    int blocksUpTo; // the last care that still counts them
    bool Blocker(const RECT &, RECT &) const override { return false; }
    bool LineBlocker(const LINE_LABEL &, const RECT &text, int care, RECT &blocker) const override
    {
        RECT common;
        if (care > blocksUpTo || !IntersectRect(&common, &text, &band))
            return false;
        blocker = band;
        return true;
    }
};

TEST_F(LineLabelSpot, LinesInTheWayGiveWayInTurn)
{
    LINE_LABEL &label = Label();
    LINES_IN_THE_WAY room;
    room.band = {0, 0, 1000, 160};
    room.blocksUpTo = LABEL_OBSTACLES::ARROWHEADS;
    ASSERT_TRUE(label.MoveToFreeSpot(room));
    EXPECT_EQ(label.x, placed.x);
    EXPECT_GE(label.y, 160); // walked down past the band
    room.band = {0, 0, 1000, 1000};
    for (int care : {LABEL_OBSTACLES::ALL_LINES, LABEL_OBSTACLES::SIBLING_LINES, LABEL_OBSTACLES::ARROWHEADS}) {
        room.blocksUpTo = care;
        ASSERT_TRUE(label.MoveToFreeSpot(room));
        EXPECT_EQ((POINT{label.x, label.y}), placed) << care; // beside the line's end, as placed
    }
}

// The free spot the layout found for a label is where the label is drawn
// again after its lines were dropped (a click or a repaint of its line),
// also when the whole line moved; a line of another shape places it anew,
// and so does the next layout's search.
// A label read from a record stands where the record has it.
TEST_F(LineLabelSpot, AFreeSpotFoundIsKeptWhileTheLineKeepsItsShape)
{
    LINE_LABEL &label = Label();
    ALL_TAKEN_BUT room;
    room.free = {130, 0, 1000, 1000};
    ASSERT_TRUE(label.MoveToFreeSpot(room));
    const POINT kept{label.x, label.y};
    EXPECT_GE(kept.x, 130);
    EXPECT_NE(kept, placed);
    const kvtest::Bytes bytes = kvtest::Stored([&](Archive &ar) { WriteLineLabel(ar, label); });

    line->DropLabelLines();
    label.Measure(dc);
    EXPECT_EQ((POINT{label.x, label.y}), kept);
    line->OffsetBy(10, 20);
    label.Measure(dc);
    EXPECT_EQ((POINT{label.x, label.y}), (POINT{kept.x + 10, kept.y + 20}));
    // A layout searches afresh: with the way clear the label goes back
    // beside the line's end.
    ALL_TAKEN_BUT clear;
    clear.free = {-1000, -1000, 1000, 1000};
    ASSERT_TRUE(label.MoveToFreeSpot(clear));
    EXPECT_EQ((POINT{label.x, label.y}), (POINT{placed.x + 10, placed.y + 20}));
    line->points = {{110, 144}, {160, 144}, {160, 296}};
    line->DropLabelLines();
    label.Measure(dc);
    EXPECT_NE((POINT{label.x, label.y}), (POINT{kept.x + 10, kept.y + 20}));

    // Written at the free spot and read back into a line of the first shape.
    CONNECTION_LINE *again = d.Flow(0, 1, {{100, 124}, {100, 276}});
    again->EnsureLabel();
    kvtest::Loaded(bytes, [&](Archive &ar) { ReadLineLabel(ar, *again->GetLabel()); });
    again->GetLabel()->Measure(dc);
    EXPECT_EQ((POINT{again->GetLabel()->x, again->GetLabel()->y}), kept);
}

TEST(LineLabel, RecordWithAndWithoutText)
{
    LINE_LABEL label;
    label.x = 5;
    label.y = -6;
    label.width = 30;
    label.height = 12;
    label.SetText("Yes");
    const kvtest::Bytes bytes = kvtest::Stored([&](Archive &ar) { WriteLineLabel(ar, label); });
    EXPECT_EQ(bytes.size(), 16u + 4 + 4);
    LINE_LABEL read;
    kvtest::Loaded(bytes, [&](Archive &ar) { ReadLineLabel(ar, read); });
    EXPECT_STREQ(read.GetText(), "Yes");
    EXPECT_EQ(read.y, -6);

    kvtest::Bytes empty(bytes.begin(), bytes.begin() + 16);
    empty.insert(empty.end(), 4, 0);
    kvtest::Loaded(empty, [&](Archive &ar) { ReadLineLabel(ar, read); });
    EXPECT_EQ(read.GetText(), nullptr);
    EXPECT_EQ(read.width, 30);
}

} // namespace
