#include "archive_bytes.h"
#include "model/diagram_model.h"
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

TEST(PageBreaks, ExtentGivesPageCounts)
{
    PAGE_BREAKS breaks;
    EXPECT_TRUE(breaks.SetExtent(1700, 2500));
    EXPECT_EQ(breaks.pagesAcross, 3);
    EXPECT_EQ(breaks.pagesDown, 3);
    EXPECT_EQ(breaks.pageCount, 9);
    EXPECT_FALSE(breaks.SetExtent(1700, 2500));
    EXPECT_FALSE(breaks.SetExtent(800, 1000)); // the page size itself counts nothing
    EXPECT_EQ(breaks.pageCount, 9);
    EXPECT_EQ(breaks.extent, (SIZE{800, 1000}));
    EXPECT_TRUE(breaks.SetExtent(799, 999));
    EXPECT_EQ(breaks.pageCount, 1);

    // A page of one unit over the largest extent a file can hold: the
    // counts stop at the largest grid.
    breaks.pageWidth = breaks.pageHeight = 1;
    EXPECT_TRUE(breaks.SetExtent(INT32_MAX, INT32_MAX));
    EXPECT_EQ(breaks.pagesAcross, PAGE_BREAKS::MAX_GRID_PAGES);
    EXPECT_EQ(breaks.pagesDown, PAGE_BREAKS::MAX_PAGE_COUNT / PAGE_BREAKS::MAX_GRID_PAGES);
    EXPECT_EQ(breaks.pageCount, PAGE_BREAKS::MAX_PAGE_COUNT);
}

TEST(PageBreaks, RemoveGapsTakesOutTheGapsBeforeAPosition)
{
    PAGE_BREAKS breaks;
    breaks.AddGap(100, 0, 50, 0);
    breaks.AddGap(400, 0, 30, 0);
    breaks.AddGap(0, 200, 0, 15); // y not 0: a gap down the page
    breaks.AddGap(0, 90, 0, 0);   // size 0 takes nothing
    struct Case { POINT in, out; } cases[] = {
        {{500, 0}, {420, 0}}, {{300, 0}, {250, 0}}, {{100, 0}, {100, 0}}, {{101, 300}, {51, 285}},
        {{0, 200}, {0, 200}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(breaks.RemoveGaps(k.in.x, k.in.y), k.out) << k.in.x << "," << k.in.y;

    // Gaps of any size a file holds take a position no further than int32 goes.
    PAGE_BREAKS huge;
    huge.AddGap(-10, 0, INT32_MAX, 0);
    huge.AddGap(0, -10, 0, INT32_MIN);
    EXPECT_EQ(huge.RemoveGaps(-5, 5), (POINT{INT32_MIN, INT32_MAX}));
}

Bytes SectionOf(const PAGE_BREAKS &breaks)
{
    return Stored([&](Archive &ar) { WritePageBreaks(ar, breaks); });
}

TEST(PageBreaks, SectionRoundTripAndVersions)
{
    DIAGRAM_MODEL diagram;
    PAGE_BREAKS &breaks = diagram.pageBreaks;
    breaks.SetExtent(1700, 2500);
    breaks.spareA = 5;
    breaks.sparePair[1] = -6;
    breaks.AddGap(100, 0, 50, 0);
    breaks.AddGap(0, 300, 0, 40);
    const Bytes bytes = SectionOf(breaks);
    ASSERT_EQ(bytes.size(), 44u + 4 + 8 + 4 + 8);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes{9, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0}));

    DIAGRAM_MODEL other;
    other.pageBreaks.AddGap(7, 0, 7, 0); // replaced by what the section holds
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadPageBreaks(ar, other.pageBreaks); }), 0u);
    EXPECT_EQ(SectionOf(other.pageBreaks), bytes);

    {
        ReadingVersion version(6267);
        DIAGRAM_MODEL old;
        EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadPageBreaks(ar, old.pageBreaks); }), 24u);
        EXPECT_TRUE(old.pageBreaks.horizontalGaps.IsEmpty());
        EXPECT_EQ(old.pageBreaks.pageCount, 9);
    }
    PAGE_BREAKS alone; // no diagram: no gaps are read
    EXPECT_EQ(Loaded(bytes, [&](Archive &ar) { ReadPageBreaks(ar, alone); }), 24u);

    const Bytes empty = SectionOf(PAGE_BREAKS{});
    EXPECT_EQ(empty.size(), 52u);
}

TEST(PageBreaks, DamagedSections)
{
    DIAGRAM_MODEL diagram;
    Bytes bytes = SectionOf(diagram.pageBreaks);
    PutInt32(bytes, 44, 0x10000000); // far more gaps than bytes
    EXPECT_THROW(Loaded(bytes, [&](Archive &ar) { ReadPageBreaks(ar, diagram.pageBreaks); }), ArchiveException);
    EXPECT_THROW(Loaded(Bytes(bytes.begin(), bytes.begin() + 30), [&](Archive &ar) { ReadPageBreaks(ar, diagram.pageBreaks); }),
                 ArchiveException);

    // A page size of 0 would leave nothing to divide by: the default returns.
    Bytes zero = SectionOf(PAGE_BREAKS{});
    PutInt32(zero, 12, 0);
    PutInt32(zero, 16, -3);
    DIAGRAM_MODEL other;
    Loaded(zero, [&](Archive &ar) { ReadPageBreaks(ar, other.pageBreaks); });
    EXPECT_EQ(other.pageBreaks.pageWidth, 800);
    EXPECT_EQ(other.pageBreaks.pageHeight, 1000);
    EXPECT_TRUE(other.pageBreaks.SetExtent(2000, 100));
    EXPECT_EQ(other.pageBreaks.pagesAcross, 3);

    // A page past the largest is held to it, so that a page's far corner on
    // the largest grid stays inside 32-bit coordinates.
    Bytes huge = SectionOf(PAGE_BREAKS{});
    PutInt32(huge, 4, PAGE_BREAKS::MAX_GRID_PAGES);
    PutInt32(huge, 12, INT32_MAX);
    PutInt32(huge, 16, 1500000000);
    DIAGRAM_MODEL large;
    Loaded(huge, [&](Archive &ar) { ReadPageBreaks(ar, large.pageBreaks); });
    EXPECT_EQ(large.pageBreaks.pageWidth, PAGE_BREAKS::MAX_PAGE_SIZE);
    EXPECT_EQ(large.pageBreaks.pageHeight, PAGE_BREAKS::MAX_PAGE_SIZE);
    EXPECT_LT(int64_t{large.pageBreaks.pagesAcross} * large.pageBreaks.pageWidth + large.pageBreaks.pageWidth,
              int64_t{INT32_MAX});
}

// The grid drives printing and export: whatever a file holds or an extent
// on a tiny page gives, it stays within the largest grid, its product
// taken in 64 bits.
TEST(PageBreaks, TheGridStaysWithinTheLargestGrid)
{
    const struct {
        int32_t across, down;
        int32_t keptAcross, keptDown;
    } cases[] = {
        {3, 2, 3, 2},
        {0, -5, 1, 1},
        {20000, 20000, PAGE_BREAKS::MAX_GRID_PAGES, PAGE_BREAKS::MAX_PAGE_COUNT / PAGE_BREAKS::MAX_GRID_PAGES},
        {2, INT32_MAX, 2, PAGE_BREAKS::MAX_PAGE_COUNT / 2},
        {INT32_MAX, 1, PAGE_BREAKS::MAX_GRID_PAGES, 1},
    };
    for (const auto &c : cases) {
        Bytes bytes = SectionOf(PAGE_BREAKS{});
        PutInt32(bytes, 0, 2000000000);
        PutInt32(bytes, 4, c.across);
        PutInt32(bytes, 8, c.down);
        DIAGRAM_MODEL diagram;
        Loaded(bytes, [&](Archive &ar) { ReadPageBreaks(ar, diagram.pageBreaks); });
        EXPECT_EQ(diagram.pageBreaks.pagesAcross, c.keptAcross) << c.across << " x " << c.down;
        EXPECT_EQ(diagram.pageBreaks.pagesDown, c.keptDown) << c.across << " x " << c.down;
        EXPECT_EQ(diagram.pageBreaks.pageCount, c.keptAcross * c.keptDown);
    }
}

} // namespace
