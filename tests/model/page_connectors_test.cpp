// The printed page connectors: a pair of lettered connector shapes at each
// place a line leaves its page, letters running a to z and round again, a
// hidden line's crossing using up its letter, and nothing unless the
// diagram is paged.
#include "line_fixture.h"
#include "model/page_layout.h"
#include "model/program_shapes.h"
#include "platform/gdi/recording_dc.h"
#include <gtest/gtest.h>

namespace {

class PageConnectors : public testing::Test {
protected:
    PageConnectors() { LoadProgramShapes(KV_PALETTE_DIR); }
    ~PageConnectors() override { FreeProgramShapes(); }

    // The letters written, in order (each pair writes its letter twice).
    std::string Letters()
    {
        RecordingDC dc;
        d.model.pageLayout.DrawPageConnectors(dc);
        std::string letters;
        for (const RecordingDC::Call &call : dc.CallsNamed("TextOut"))
            letters += call.text;
        return letters;
    }

    kvtest::LineDiagram d{{{50, 50}, {250, 50}}};
};

// A straight line from page 1 to page 3 of a row crosses two edges.
TEST_F(PageConnectors, LineAcrossAPageRowGetsConsecutiveLetters)
{
    d.Flow(0, 1, {{50, 50}, {250, 50}});
    d.model.settings.avoidPageBreaks = 1;
    d.model.pageLayout.crossings.Build(100, 100);
    ASSERT_EQ(d.model.pageLayout.crossings.Entries().size(), 2u);
    for (int size : {0, 1, 2}) { // the small shapes' text area is lower than a letter
        d.model.pageLayout.settings.connectors.size = size;
        EXPECT_EQ(Letters(), "aabb") << size;
    }

    d.model.settings.avoidPageBreaks = 0; // not paged: nothing on paper
    EXPECT_EQ(Letters(), "");
}

TEST_F(PageConnectors, HiddenCrossingsUseUpTheirLetterAndLettersWrap)
{
    // A hidden line's crossing first ('a'), then a line across 29 pages.
    CONNECTION_LINE *hidden = d.Flow(0, 1, {{50, 150}, {150, 150}});
    hidden->attrs.SetVisible(false);
    d.Flow(0, 1, {{50, 50}, {2850, 50}});
    d.model.settings.avoidPageBreaks = 1;
    d.model.pageLayout.crossings.Build(100, 100);
    ASSERT_EQ(d.model.pageLayout.crossings.Entries().size(), 29u);
    const std::string letters = Letters();
    ASSERT_EQ(letters.size(), 56u);
    EXPECT_EQ(letters.substr(0, 4), "bbcc");
    EXPECT_EQ(letters.substr(letters.size() - 8), "zzaabbcc");
}

TEST(PageCrossing, ShapeSizesAndOriginsPerEdge)
{
    EXPECT_EQ(PAGE_CROSSING::GetShapeSize(0, false), (SIZE{32, 16}));
    EXPECT_EQ(PAGE_CROSSING::GetShapeSize(1, false), (SIZE{40, 20}));
    EXPECT_EQ(PAGE_CROSSING::GetShapeSize(2, true), (SIZE{32, 32}));
    struct Case {
        int edge;
        POINT first, second;
    } cases[] = {
        {0, {100 - 32 - 2 + 1, 92}, {100 + 2 + 1, 92}},
        {1, {100 - 32 - 2 - 2, 92}, {100, 92}},
        {2, {84, 100 - 16 - 2}, {84, 100}},
        {3, {84, 100 - 16 - 2}, {84, 100}},
    };
    for (const Case &c : cases) {
        const PAGE_CROSSING crossing{{100, 100}, c.edge, true};
        POINT origins[2];
        crossing.GetShapeOrigins(SIZE{32, 16}, 2, origins);
        EXPECT_EQ(origins[0], c.first) << c.edge;
        EXPECT_EQ(origins[1], c.second) << c.edge;
        EXPECT_EQ(crossing.GetShapeNumber(2), c.edge + 8);
    }
}

} // namespace
