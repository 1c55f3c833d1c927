#include "page_breaks.h"
#include "doc_file_version.h"
#include "platform/archive.h"
#include <algorithm>
#include <cstdint>

// The first file version whose section 1 carries the gap lists.
constexpr int32_t GAPS_VERSION = 6268;

PAGE_BREAKS::~PAGE_BREAKS()
{
    DeleteGaps(horizontalGaps);
    DeleteGaps(verticalGaps);
}

void PAGE_BREAKS::DeleteGaps(LINKED_LIST &gaps)
{
    for (PAGE_GAP *gap : Elements<PAGE_GAP>(gaps))
        delete gap;
}

// Page sizes and extents from a file may be anything: counts are taken in
// 64 bits and held within int32.
static int Clamped(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void PAGE_BREAKS::LimitPageGrid(int64_t across, int64_t down, int32_t &limitedAcross, int32_t &limitedDown)
{
    across = std::clamp<int64_t>(across, 1, MAX_GRID_PAGES);
    down = std::clamp<int64_t>(down, 1, MAX_GRID_PAGES);
    down = std::min<int64_t>(down, MAX_PAGE_COUNT / across);
    limitedAcross = int32_t(across);
    limitedDown = int32_t(down);
}

int PAGE_BREAKS::GridPageCount() const
{
    const int64_t pages = int64_t{std::max(1, pagesAcross)} * std::max(1, pagesDown);
    return int(std::min<int64_t>(pages, MAX_PAGE_COUNT));
}

void PAGE_BREAKS::UpdatePageCounts(int width, int height)
{
    if (pageWidth <= 0 || pageHeight <= 0)
        return; // no page grid to count
    LimitPageGrid(int64_t{width} / pageWidth + 1, int64_t{height} / pageHeight + 1, pagesAcross, pagesDown);
    pageCount = pagesAcross * pagesDown;
}

bool PAGE_BREAKS::SetExtent(int width, int height)
{
    extent = {width, height};
    if (width == pageWidth && height == pageHeight)
        return false;
    const int across = pagesAcross, down = pagesDown;
    UpdatePageCounts(width, height);
    return across != pagesAcross || down != pagesDown;
}

void PAGE_BREAKS::AddGap(int x, int y, int dx, int dy)
{
    if (y != 0)
        verticalGaps.AddTail(new PAGE_GAP(dy, y));
    else
        horizontalGaps.AddTail(new PAGE_GAP(dx, x));
}

// Each gap is compared with the value left after the later gaps came off.
static int WithoutGaps(const LINKED_LIST &gaps, int value)
{
    for (const LIST_LINK *link = gaps.GetTail(); link; link = link->GetPrev()) {
        const auto *gap = static_cast<const PAGE_GAP *>(link);
        if (gap->size != 0 && gap->position < value)
            value = Clamped(int64_t{value} - gap->size);
    }
    return value;
}

POINT PAGE_BREAKS::RemoveGaps(int x, int y) const
{
    return {WithoutGaps(horizontalGaps, x), WithoutGaps(verticalGaps, y)};
}

// 44 bytes of int32, then each gap list as a count and (size, position) pairs.
static void WriteGaps(Archive &ar, const LINKED_LIST &gaps)
{
    int32_t n = 0;
    for (const LIST_LINK *link = gaps.GetHead(); link; link = link->GetNext())
        ++n;
    ar << n;
    for (const PAGE_GAP *gap : Elements<PAGE_GAP>(gaps))
        ar << int32_t(gap->size) << int32_t(gap->position);
}

void WritePageBreaks(Archive &ar, const PAGE_BREAKS &b)
{
    ar << int32_t(b.pageCount) << int32_t(b.pagesAcross) << int32_t(b.pagesDown);
    ar << int32_t(b.pageWidth) << int32_t(b.pageHeight);
    ar << int32_t(b.spareA) << int32_t(b.spareB) << int32_t(b.sparePair[0]) << int32_t(b.sparePair[1]);
    ar << int32_t(b.extent.cx) << int32_t(b.extent.cy);
    WriteGaps(ar, b.horizontalGaps);
    WriteGaps(ar, b.verticalGaps);
}

static void ReadGaps(Archive &ar, LINKED_LIST &gaps)
{
    const int32_t n = ar.ReadElementCount(8);
    for (int32_t i = 0; i < n; ++i) {
        int32_t size = 0, position = 0;
        ar >> size >> position;
        gaps.AddTail(new PAGE_GAP(size, position));
    }
}

void PAGE_BREAKS::SetPageSize(SIZE size)
{
    pageWidth = std::clamp<int>(size.cx, 1, MAX_PAGE_SIZE);
    pageHeight = std::clamp<int>(size.cy, 1, MAX_PAGE_SIZE);
}

void ReadPageBreaks(Archive &ar, PAGE_BREAKS &b)
{
    int32_t v[11];
    for (int32_t &value : v)
        ar >> value;
    // The grid drives printing and export: it is held within the largest
    // grid; a count beyond the grid's pages becomes the grid's.
    PAGE_BREAKS::LimitPageGrid(v[1], v[2], b.pagesAcross, b.pagesDown);
    b.pageCount = v[0] >= 0 && v[0] <= b.pagesAcross * b.pagesDown ? v[0] : b.pagesAcross * b.pagesDown;
    // A page size of 0 or less would leave no page grid to divide by; one
    // past the largest page would carry page corners past 32 bits.
    b.SetPageSize({v[3] > 0 ? v[3] : PAGE_BREAKS::DEFAULT_PAGE_WIDTH, v[4] > 0 ? v[4] : PAGE_BREAKS::DEFAULT_PAGE_HEIGHT});
    b.spareA = v[5];
    b.spareB = v[6];
    b.sparePair[0] = v[7];
    b.sparePair[1] = v[8];
    b.extent = {v[9], v[10]};
    // The section describes all gaps of the diagram: none stay from before.
    PAGE_BREAKS::DeleteGaps(b.horizontalGaps);
    PAGE_BREAKS::DeleteGaps(b.verticalGaps);
    if (b.diagram && g_readingVersion >= GAPS_VERSION) {
        ReadGaps(ar, b.horizontalGaps);
        ReadGaps(ar, b.verticalGaps);
    }
}
