// The page grid of a diagram: the size of one printed page in canvas units,
// the pages across and down the diagram's extent needs, and the gaps the
// space commands inserted, which layout and routing take out of positions
// again.
#pragma once
#include "platform/linked_list.h"
#include "platform/win_types.h"
#include <cstdint>

class Archive;
class DIAGRAM_MODEL;

struct PAGE_GAP : LIST_LINK {
    PAGE_GAP(int gapSize, int gapPosition) : size(gapSize), position(gapPosition) {}
    int size;     // canvas units
    int position;
};

class PAGE_BREAKS {
public:
    static constexpr int DEFAULT_PAGE_WIDTH = 800;
    static constexpr int DEFAULT_PAGE_HEIGHT = 1000;
    // The largest page grid: at most MAX_GRID_PAGES across or down and
    // MAX_PAGE_COUNT pages in all, whatever a file holds or an extent on a
    // tiny page gives, so that printing and export stay bounded.
    static constexpr int MAX_GRID_PAGES = 1000;
    static constexpr int MAX_PAGE_COUNT = 1000;
    // The largest page side in canvas units (a hundred metres of paper at
    // one unit a hundredth of an inch): with the grid's bounds every page
    // corner stays far inside 32-bit coordinates.
    static constexpr int MAX_PAGE_SIZE = 400000;

    // The grid (taken in 64 bits) held within those bounds: each side 1 to
    // MAX_GRID_PAGES, and the pages down cut so that across x down stays
    // within MAX_PAGE_COUNT.
    static void LimitPageGrid(int64_t across, int64_t down, int32_t &limitedAcross, int32_t &limitedDown);

    PAGE_BREAKS() = default;
    ~PAGE_BREAKS();
    PAGE_BREAKS(const PAGE_BREAKS &) = delete;
    PAGE_BREAKS &operator=(const PAGE_BREAKS &) = delete;

    static void DeleteGaps(LINKED_LIST &gaps);
    void UpdatePageCounts(int width, int height);
    // The page size, each side held within 1 to MAX_PAGE_SIZE.
    void SetPageSize(SIZE size);
    // Pages across x pages down, each at least 1, taken in 64 bits and held
    // within MAX_PAGE_COUNT: the number of pages printing and export walk.
    int GridPageCount() const;
    // Stores the extent; true when the pages across or down changed.
    bool SetExtent(int width, int height);
    // A gap of dy at y down the page when y is not 0, else of dx at x across.
    void AddGap(int x, int y, int dx, int dy);
    // The position without the gaps inserted before it.
    POINT RemoveGaps(int x, int y) const;

    LINKED_LIST horizontalGaps; // PAGE_GAPs across (x positions), owned
    LINKED_LIST verticalGaps;   // PAGE_GAPs down (y positions), owned
    int pageCount = 1;          // pages across x pages down
    int pagesAcross = 1;
    int pagesDown = 1;
    int pageWidth = DEFAULT_PAGE_WIDTH;
    int pageHeight = DEFAULT_PAGE_HEIGHT;
    int spareA = 0, spareB = 0;  // kept for the file record only
    int sparePair[2] = {0, 0};   // likewise
    SIZE extent{};               // the last extent given to SetExtent
    DIAGRAM_MODEL *diagram = nullptr;
};

// File section 1.
void WritePageBreaks(Archive &ar, const PAGE_BREAKS &breaks);
void ReadPageBreaks(Archive &ar, PAGE_BREAKS &breaks);
